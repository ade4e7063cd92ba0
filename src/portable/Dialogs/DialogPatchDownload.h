#pragma once
// Bank download: sends the patches named in a patch list file, or the
// patch files of a folder, into one bank of a synthesizer's flash,
// replacing what the bank held (the dialog warns of it). The port's
// transfer engine does the work in the background while the dialog stays
// open.
//
// Made with new, centred and run with DoModalDialog for an active port;
// the framework deletes it when it closes. Exit is disabled while a
// transfer runs, so the log the engine writes into outlives the transfer.

#include <cstdint>
#include <memory>

#include "Core/Interface/PopupButtonView.h"
#include "Core/Foundation/PortFile.h"
#include "Core/Interface/ProgressBarView.h"
#include "Core/Interface/PushButtonView.h"
#include "Core/Foundation/Rect.h"
#include "Core/Interface/StaticTextView.h"
#include "Core/Interface/TerminalView.h"
#include "Core/Interface/WindowKinds.h"
#include "portable/Utility/CheckedEnum.h"

namespace NSRavlin {
class CMenu;
}

class CDialogPatchDownload : public NSRavlin::CModalDialog {
 public:
  static constexpr int16_t kResourceID = 129;
  static constexpr const char* kWarningText = "WARNING! All patches in the bank will be erased.";

  explicit CDialogPatchDownload(TPortNumber port);
  ~CDialogPatchDownload() override;

  void Draw() override;
  void HandleChangeRequests() override;
  void SetupState() override;

  void HandleBrowseForFile();
  void HandleBrowseForFolder();
  // A chosen list file discards a chosen folder, and the other way round.
  void SetLocationFile(NSRavlin::CFileSpec* file);
  void SetLocationDir(NSRavlin::CDirSpec* dir);
  void StartDownload();
  void StopDownload();
  void ShowLog();
  void Dispose();

  NSRavlin::CPushButtonView fButtonExit;
  NSRavlin::CPushButtonView fButtonBrowse;
  NSRavlin::CPushButtonView fButtonBrowseFolder;
  NSRavlin::CPushButtonView fButtonStartDownload;
  NSRavlin::CPushButtonView fButtonStopDownload;
  NSRavlin::CPushButtonView fButtonMore;
  NSRavlin::CStaticTextView fStaticTextFile;
  NSRavlin::CStaticTextView fStaticTextPatchName;
  NSRavlin::CStaticTextView fStaticTextWarning;
  NSRavlin::CProgressBarView fProgressBar;
  NSRavlin::CPopupButtonView fPopupBank;
  NSRavlin::CStaticTextView fStaticTextToBankMac;
  NSRavlin::CStaticTextView fStaticTextHeaderInfoMac;
  NSRavlin::CMenu* fMenuBank = nullptr;  // owned
  const TPortNumber kPort;
  TFlashBank fBank;
  std::unique_ptr<NSRavlin::CFileSpec> fLocationFile;  // the list file to send
  std::unique_ptr<NSRavlin::CDirSpec> fLocationDir;    // or the folder
  NSRavlin::CStringList fLog;

 private:
  NSRavlin::CLocalRect fFrameRect;  // dialog item 7
  bool fTransferRunning = false;    // as the last set-up pass saw it
};
