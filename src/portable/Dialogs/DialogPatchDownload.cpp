/*
 * Gathers a bank and a source, then leaves the transfer to the port's CFlashDumper. Browsing fills
 * either fLocationFile or fLocationDir, StartDownload passes that source on with the bank and the
 * log, and SetupState reads the dumper's progress and enables the controls to match. The dumper is
 * looked up anew for each use and may be null, since the port can go away while the dialog is
 * open.
 */
#include "portable/Dialogs/DialogPatchDownload.h"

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

using namespace NSRavlin;
using namespace BankTransferDialogs;

CDialogPatchDownload::CDialogPatchDownload(TPortNumber port)
    : CModalDialog(CApplication::Get(), kNoContextHelp, kResourceID),
      fButtonExit(GetRootView(), GetDialogItemInfo(1)),
      fButtonBrowse(GetRootView(), GetDialogItemInfo(11)),
      fButtonBrowseFolder(GetRootView(), GetDialogItemInfo(14)),
      fButtonStartDownload(GetRootView(), GetDialogItemInfo(2)),
      fButtonStopDownload(GetRootView(), GetDialogItemInfo(3)),
      fButtonMore(GetRootView(), GetDialogItemInfo(4)),
      fStaticTextFile(GetRootView(), GetDialogItemInfo(10)),
      fStaticTextPatchName(GetRootView(), GetDialogItemInfo(9)),
      fStaticTextWarning(GetRootView(), GetDialogItemInfo(12)),
      fProgressBar(GetRootView(), GetDialogItemInfo(8)),
      fPopupBank(GetRootView(), GetDialogItemInfo(6)),
      fStaticTextToBankMac(GetRootView(), GetDialogItemInfo(5)),
      fStaticTextHeaderInfoMac(GetRootView(), GetDialogItemInfo(13)),
      kPort(port),
      fBank(0),
      fLog(100, 60),
      fFrameRect(GetDialogItemInfo(7)->fRect) {
  // The caller must pass an active port; the title and the bank menu below are built from it.
  if (!IsPortActive(kPort)) _Assert("DialogPatchDownload", __LINE__);
  SetTitle(("Bank Download To " + PortInfo(kPort)).c_str());
  fMenuBank = ConnectBankMenu(fPopupBank, kPort, fBank);
  // Exit is the default item as well as the cancel item, so the default key does not start a
  // transfer that erases the bank.
  SetDefaultItem(&fButtonExit);
  SetCancelItem(&fButtonExit);
  AddToEndOfTabOrder(&fButtonExit);
  AddToEndOfTabOrder(&fPopupBank);
  AddToEndOfTabOrder(&fButtonBrowse);
  AddToEndOfTabOrder(&fButtonBrowseFolder);
  AddToEndOfTabOrder(&fButtonStartDownload);
  AddToEndOfTabOrder(&fButtonStopDownload);
}

CDialogPatchDownload::~CDialogPatchDownload() { Dispose(); }

// The popup has to let go of the menu before the menu is deleted, or it would be left with a
// pointer to freed memory.
void CDialogPatchDownload::Dispose() {
  fPopupBank.DisconnectMenu();
  delete fMenuBank;
  fMenuBank = nullptr;
  fLocationFile.reset();
  fLocationDir.reset();
}

void CDialogPatchDownload::HandleChangeRequests() {
  TakeBankChoice(fPopupBank, kPort, fBank, fLog);
  if (fButtonBrowse.IsActionRequested()) HandleBrowseForFile();
  if (fButtonBrowseFolder.IsActionRequested()) HandleBrowseForFolder();
  if (fButtonExit.IsActionRequested()) TryClosing();
  if (fButtonStartDownload.IsActionRequested()) StartDownload();
  if (fButtonMore.IsActionRequested()) ShowLog();
  if (fButtonStopDownload.IsActionRequested()) StopDownload();
  CModalDialog::HandleChangeRequests();
}

void CDialogPatchDownload::SetupState() {
  fPopupBank.SetSelectedIndex(static_cast<int16_t>(fBank));
  CFlashDumper* dumper = GetDumper(kPort);
  if (dumper == nullptr) {
    ShowPortGone(fTransferRunning, fProgressBar, fStaticTextPatchName);
    // With the port gone there is no transfer left to wait for, so Exit is enabled even if one was
    // running at the last pass.
    fButtonExit.SetEnabled(true);
    DisableAll({&fPopupBank, &fButtonBrowse, &fButtonBrowseFolder, &fButtonStartDownload, &fButtonStopDownload,
                &fButtonMore});
    CModalDialog::SetupState();
    return;
  }
  // Brings fTransferRunning up to date, so it has to come before the flag is read for the enabling
  // below.
  ShowTransfer(*dumper, fTransferRunning, fProgressBar, fStaticTextPatchName);
  const bool running = fTransferRunning;
  fPopupBank.SetEnabled(!running);
  fButtonBrowse.SetEnabled(!running);
  fButtonBrowseFolder.SetEnabled(!running);
  // Requiring a source here keeps StartDownload away from its assertion.
  fButtonStartDownload.SetEnabled(!running && (fLocationFile != nullptr || fLocationDir != nullptr));
  fButtonStopDownload.SetEnabled(running);
  fButtonExit.SetEnabled(!running);
  fButtonMore.SetEnabled(fLog.CountStrings() > 0);
  // Stays an empty string when a folder or nothing is chosen, which clears the file field.
  char name[kMaxFileNameLength + 1] = {};
  if (fLocationFile) fLocationFile->GetUserFriendlyFileName(name);
  fStaticTextFile.SetString(name);
  fStaticTextWarning.SetString(running ? "" : kWarningText);
  CModalDialog::SetupState();
}

// Takes ownership of the object. The folder has to go because StartDownload tests the file first
// and would ignore a folder kept beside it.
void CDialogPatchDownload::SetLocationFile(CFileSpec* file) {
  fLocationDir.reset();
  fLocationFile.reset(file);
}

void CDialogPatchDownload::SetLocationDir(CDirSpec* dir) {
  fLocationFile.reset();
  fLocationDir.reset(dir);
}

// The earlier choice survives when BeginBrowse refuses or the user cancels, because the location
// is replaced just on a confirmed choice. Deleting a null pointer in the other branch does
// nothing.
void CDialogPatchDownload::HandleBrowseForFile() {
  if (!BeginBrowse(kPort, fLog)) return;
  CFileSpec* chosen = nullptr;
  if (COpenFileDialog::DoOpenDialogOneFilterType(this, kPatchBankFileTitle, kPatchListFileType, &chosen, nullptr) &&
      chosen != nullptr)
    SetLocationFile(chosen);
  else
    delete chosen;
}

void CDialogPatchDownload::HandleBrowseForFolder() {
  if (!BeginBrowse(kPort, fLog)) return;
  CDirSpec* chosen = nullptr;
  if (DoFolderChooserDialog(this, kPatchBankFolderTitle, &chosen, nullptr) && chosen != nullptr)
    SetLocationDir(chosen);
  else
    delete chosen;
}

void CDialogPatchDownload::StartDownload() {
  CFlashDumper* dumper = GetDumper(kPort);
  // The port may have gone since the set-up pass that enabled the button.
  if (dumper == nullptr) return;
  if (fLocationFile)
    dumper->SendListToFlash(*fLocationFile, fBank, fLog);
  else if (fLocationDir)
    dumper->SendDirToFlash(*fLocationDir, fBank, fLog);
  else
    _Assert("DialogPatchDownload", __LINE__);
}

// Leaves fTransferRunning alone; the next set-up pass learns from the dumper whether the transfer
// has ended.
void CDialogPatchDownload::StopDownload() {
  if (CFlashDumper* dumper = GetDumper(kPort)) dumper->StopDump();
}

void CDialogPatchDownload::ShowLog() {
  // The namespace must be spelled out, since the plain name would find this member function
  // instead.
  BankTransferDialogs::ShowLog(this, fLog,
                               LogTitle(GetDumper(kPort), "Bank Download Error Log", "Bank Download log"));
}

void CDialogPatchDownload::Draw() {
  CModalDialog::Draw();
  CCanvas canvas(GetCanvasSpec());
  // Drawn after the base class so that the frame lies on top of the dialog's own drawing. Item 7
  // supplies just the rectangle and has no view.
  DrawInwardMetallicFrame(&canvas, &fFrameRect);
}
