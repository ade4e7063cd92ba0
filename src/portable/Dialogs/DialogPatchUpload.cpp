/*
 * Turns button clicks into calls on the port's dumper in HandleChangeRequests, then reads the
 * dumper back in SetupState to show progress and enable the controls that fit. The chosen bank,
 * list file and log are handed to the dumper at the start, so the bank and file controls are
 * locked while a transfer runs. The dumper is looked up by port at each use and tested for null,
 * because the port can go away while the dialog is open.
 */
#include "portable/Dialogs/DialogPatchUpload.h"

#include <string>

#include "Core/Graphics/Canvas.h"
#include "Core/Foundation/Debug.h"
#include "Core/Interface/DialogResource.h"
#include "Core/Graphics/GraphicUtils.h"
#include "Core/Interface/PortApplication.h"
#include "Core/Interface/PortMenu.h"
#include "Core/Platform/QtFileDialogs.h"
#include "portable/Dialogs/BankTransferDialogs.h"
#include "portable/File/EditorFileTypes.h"
#include "portable/File/FlashDumper.h"
#include "portable/Utility/AssortedUtils.h"

using namespace NSRavlin;
using namespace BankTransferDialogs;

CDialogPatchUpload::CDialogPatchUpload(TPortNumber port)
    : CModalDialog(CApplication::Get(), kNoContextHelp, kResourceID),
      fButtonExit(GetRootView(), GetDialogItemInfo(1)),
      fButtonBrowse(GetRootView(), GetDialogItemInfo(11)),
      fButtonStartUpload(GetRootView(), GetDialogItemInfo(2)),
      fButtonStopUpload(GetRootView(), GetDialogItemInfo(3)),
      fButtonMore(GetRootView(), GetDialogItemInfo(4)),
      fStaticTextFile(GetRootView(), GetDialogItemInfo(10)),
      fStaticTextPatchName(GetRootView(), GetDialogItemInfo(9)),
      fProgressBar(GetRootView(), GetDialogItemInfo(8)),
      fPopupBank(GetRootView(), GetDialogItemInfo(6)),
      fStaticTextFromBankMac(GetRootView(), GetDialogItemInfo(5)),
      kPort(port),
      fBank(0),
      fLog(100, 60),
      fFrameRect(GetDialogItemInfo(7)->fRect) {
  if (!IsPortActive(kPort)) _Assert("DialogPatchUpload", __LINE__);
  SetTitle(("Bank Upload From " + PortInfo(kPort)).c_str());
  fMenuBank = ConnectBankMenu(fPopupBank, kPort, fBank);
  SetDefaultItem(&fButtonExit);
  SetCancelItem(&fButtonExit);
  AddToEndOfTabOrder(&fButtonExit);
  AddToEndOfTabOrder(&fPopupBank);
  AddToEndOfTabOrder(&fButtonBrowse);
  AddToEndOfTabOrder(&fButtonStartUpload);
  AddToEndOfTabOrder(&fButtonStopUpload);
}

CDialogPatchUpload::~CDialogPatchUpload() { Dispose(); }

void CDialogPatchUpload::Dispose() {
  // The pop-up lets go of the menu before it is deleted, so it is not left with a dangling
  // pointer. Clearing fMenuBank keeps the destructor from deleting it again after an explicit
  // Dispose.
  fPopupBank.DisconnectMenu();
  delete fMenuBank;
  fMenuBank = nullptr;
  fLocation.reset();
}

void CDialogPatchUpload::HandleChangeRequests() {
  // The bank is taken before the buttons are looked at, so a browse or start in the same pass
  // works with the new bank.
  TakeBankChoice(fPopupBank, kPort, fBank, fLog);
  if (fButtonBrowse.IsActionRequested()) HandleBrowseForFolder();
  if (fButtonExit.IsActionRequested()) TryClosing();
  if (fButtonStartUpload.IsActionRequested()) StartUpload();
  if (fButtonMore.IsActionRequested()) ShowLog();
  if (fButtonStopUpload.IsActionRequested()) StopUpload();
  CModalDialog::HandleChangeRequests();
}

void CDialogPatchUpload::SetupState() {
  fPopupBank.SetSelectedIndex(static_cast<int16_t>(fBank));
  CFlashDumper* dumper = GetDumper(kPort);
  if (dumper == nullptr) {
    ShowPortGone(fTransferRunning, fProgressBar, fStaticTextPatchName);
    // A running transfer may have disabled Exit in an earlier pass; without this line the dialog
    // could not be left once the port is gone.
    fButtonExit.SetEnabled(true);
    DisableAll({&fPopupBank, &fButtonBrowse, &fButtonStartUpload, &fButtonStopUpload, &fButtonMore});
    CModalDialog::SetupState();
    return;
  }
  ShowTransfer(*dumper, fTransferRunning, fProgressBar, fStaticTextPatchName);
  // Read only after ShowTransfer has brought the flag up to date, so the buttons match the
  // dumper's present state.
  const bool running = fTransferRunning;
  fPopupBank.SetEnabled(!running);
  fButtonBrowse.SetEnabled(!running);
  fButtonStartUpload.SetEnabled(!running && fLocation != nullptr);
  fButtonStopUpload.SetEnabled(running);
  fButtonExit.SetEnabled(!running);
  fButtonMore.SetEnabled(fLog.CountStrings() > 0);
  // One extra byte holds the terminator, and the zero fill gives an empty text while no file is
  // chosen.
  char name[kMaxFileNameLength + 1] = {};
  if (fLocation) fLocation->GetUserFriendlyFileName(name);
  fStaticTextFile.SetString(name);
  CModalDialog::SetupState();
}

void CDialogPatchUpload::HandleBrowseForFolder() {
  if (!BeginBrowse(kPort, fLog)) return;
  CFileSpec* chosen = nullptr;
  // fBank counts from 0 but the proposed name from 1, so bank index 0 offers "Bank1".
  const std::string name = "Bank" + Utils::IntToStr(fBank + 1);
  // An accepted file passes into fLocation, which frees the one before. After a cancel the earlier
  // choice stays, and deleting a null `chosen` does nothing.
  if (CSaveFileDialog::DoSaveDialogOneFileType(this, kPatchBankFileTitle, name.c_str(), kPatchListFileType, &chosen,
                                               nullptr) &&
      chosen != nullptr)
    fLocation.reset(chosen);
  else
    delete chosen;
}

void CDialogPatchUpload::StartUpload() {
  // SetupState keeps the start button disabled until a file is chosen, so arriving here without
  // one is a programming error.
  if (!fLocation) {
    _Assert("DialogPatchUpload", __LINE__);
    return;
  }
  if (CFlashDumper* dumper = GetDumper(kPort)) dumper->GetListFromFlash(*fLocation, fBank, fLog);
}

void CDialogPatchUpload::StopUpload() {
  if (CFlashDumper* dumper = GetDumper(kPort)) dumper->StopDump();
}

void CDialogPatchUpload::ShowLog() {
  // The qualifier is needed because the member ShowLog hides the free function of the same name.
  BankTransferDialogs::ShowLog(this, fLog, LogTitle(GetDumper(kPort), "Bank Upload Error Log", "Bank Upload log"));
}

void CDialogPatchUpload::Draw() {
  CModalDialog::Draw();
  CCanvas canvas(GetCanvasSpec());
  DrawInwardMetallicFrame(&canvas, &fFrameRect);
}
