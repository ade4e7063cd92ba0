#include "portable/Dialogs/BankTransferDialogs.h"

#include "Core/PortMenu.h"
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

std::string PortInfo(TPortNumber port) {
  return CPortManager::gManager != nullptr ? CPortManager::gManager->fPort[port].GetInfo() : std::string();
}

NSRavlin::CMenu* NewBankMenu(TPortNumber port) {
  auto* menu = new NSRavlin::CMenu;
  CSynth* synth = IsPortActive(port) ? CPortManager::gManager->GetSynth(port) : nullptr;
  const int banks = synth != nullptr ? synth->GetFlashData()->kBankCount : 1;
  for (int bank = 0; bank < banks; ++bank) menu->AppendItem(Utils::IntToStr(bank + 1).c_str(), 0);
  return menu;
}

std::string ResultText(const CFlashDumper* dumper) {
  if (dumper == nullptr) return {};
  switch (dumper->fDumpResult) {
    case CFlashDumper::kDumpError: return kDumpErrorText;
    case CFlashDumper::kDumpOK: return kDumpOKText;
    default: return {};
  }
}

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
