/*
 * Joins a dialog to the flash transfer engine of its port. The functions keep no state of their
 * own: the last result lives in the engine's fDumpResult, while the chosen bank, the log and the
 * running flag belong to the caller and come in by reference. The engine is looked up through
 * GetDumper, whose null for an inactive port the callers here test. A new choice clears the old
 * result, and ShowTransfer, called again and again with the same flag, turns the engine's state
 * into bar and text.
 */
#include "portable/Dialogs/BankTransferDialogs.h"

#include "Core/Foundation/Debug.h"
#include "Core/Interface/PopupButtonView.h"
#include "Core/Interface/PortMenu.h"
#include "Core/Interface/ProgressBarView.h"
#include "Core/Interface/StaticTextView.h"
#include "Core/Interface/TerminalView.h"
#include "portable/Dialogs/DialogLog.h"
#include "portable/File/FlashDumper.h"
#include "portable/Port/PortManager.h"
#include "portable/Synth/FlashData.h"
#include "portable/Synth/Synth.h"
#include "portable/Utility/AssortedUtils.h"

namespace BankTransferDialogs {

bool IsPortActive(TPortNumber port) {
  return CPortManager::gManager != nullptr && CPortManager::gManager->IsPortActive(port);
}

CFlashDumper* GetDumper(TPortNumber port) {
  return IsPortActive(port) ? CPortManager::gManager->GetFlashDumper(port) : nullptr;
}

// Needs the manager but not an active port, so a closed port is asked for its text too. The port
// indexes fPort directly and must be in range.
std::string PortInfo(TPortNumber port) {
  return CPortManager::gManager != nullptr ? CPortManager::gManager->fPort[port].GetInfo() : std::string();
}

NSRavlin::CMenu* NewBankMenu(TPortNumber port) {
  auto* menu = new NSRavlin::CMenu;
  CSynth* synth = IsPortActive(port) ? CPortManager::gManager->GetSynth(port) : nullptr;
  // With no synthesizer to ask, one bank is assumed, so the menu still has an item. Labels count
  // from 1 and indexes from 0.
  const int banks = synth != nullptr ? synth->GetFlashData()->kBankCount : 1;
  for (int bank = 0; bank < banks; ++bank) menu->AppendItem(Utils::IntToStr(bank + 1).c_str(), 0);
  return menu;
}

NSRavlin::CMenu* ConnectBankMenu(NSRavlin::CPopupButtonView& popup, TPortNumber port, TFlashBank& bank) {
  NSRavlin::CMenu* menu = NewBankMenu(port);
  popup.ConnectMenu(menu);
  // Without an engine `bank` keeps the caller's value.
  if (CFlashDumper* dumper = GetDumper(port)) {
    bank = dumper->fDumpIndex.fBank;
    dumper->fDumpResult = CFlashDumper::kNoResult;
  }
  return menu;
}

void TakeBankChoice(NSRavlin::CPopupButtonView& popup, TPortNumber port, TFlashBank& bank,
                    NSRavlin::CStringList& log) {
  int16_t index = 0;
  // No new choice: bank, result and log stay as they were.
  if (!popup.GetRequestedSelection(&index)) return;
  // The item's index is the bank number: choosing "3" gives 2.
  bank = static_cast<unsigned char>(index);
  if (CFlashDumper* dumper = GetDumper(port)) dumper->fDumpResult = CFlashDumper::kNoResult;
  log.Clear();
}

bool BeginBrowse(TPortNumber port, NSRavlin::CStringList& log) {
  CFlashDumper* dumper = GetDumper(port);
  if (dumper == nullptr) return false;
  dumper->fDumpResult = CFlashDumper::kNoResult;
  log.Clear();
  return true;
}

void ShowTransfer(const CFlashDumper& dumper, bool& running, NSRavlin::CProgressBarView& bar,
                  NSRavlin::CStaticTextView& patchName) {
  // Kept before the flag is overwritten: the end of a transfer shows only as a change from running
  // to idle between two calls.
  const bool wasRunning = running;
  running = dumper.fDumpAction != CFlashDumper::kNone;
  bar.SetPos(running ? static_cast<uint16_t>(dumper.GetProgress()) : 0);
  const std::string result = ResultText(&dumper);
  patchName.SetString((running ? dumper.GetLastPatchName() : result).c_str());
  if (wasRunning && !running) _Trace("Bank transfer ended: %s", result.c_str());
}

void ShowPortGone(bool& wasRunning, NSRavlin::CProgressBarView& bar, NSRavlin::CStaticTextView& patchName) {
  // Makes this a one-time step: further calls return here and leave the error text standing.
  if (!wasRunning) return;
  wasRunning = false;
  bar.SetPos(0);
  patchName.SetString(kDumpErrorText);
  _Trace("Bank transfer ended with its port: %s", kDumpErrorText);
}

void DisableAll(std::initializer_list<NSRavlin::CView*> views) {
  for (NSRavlin::CView* view : views) view->SetEnabled(false);
}

std::string ResultText(const CFlashDumper* dumper) {
  if (dumper == nullptr) return {};
  switch (dumper->fDumpResult) {
    case CFlashDumper::kDumpError: return kDumpErrorText;
    case CFlashDumper::kDumpOK: return kDumpOKText;
    // A cleared result gives an empty text, which also wipes the patch name once a transfer is
    // over.
    default: return {};
  }
}

// A missing engine and a cleared result both end at the plain "Log".
std::string LogTitle(const CFlashDumper* dumper, const char* errorTitle, const char* okTitle) {
  if (dumper != nullptr && dumper->fDumpResult == CFlashDumper::kDumpError) return errorTitle;
  if (dumper != nullptr && dumper->fDumpResult == CFlashDumper::kDumpOK) return okTitle;
  return "Log";
}

void ShowLog(NSRavlin::CABCWindow* parent, NSRavlin::CStringList& log, const std::string& title) {
  auto* dialog = new CDialogLog(parent, log, title);
  dialog->PrimeAtCentre();
  NSRavlin::CModalDialog::DoModalDialog(dialog);
}

}  // namespace BankTransferDialogs
