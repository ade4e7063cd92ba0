#pragma once
// Bank upload: copies one bank of a synthesizer's flash into patch files
// and a patch list file the user names. The port's transfer engine does
// the work in the background while the dialog stays open; the dialog
// chooses the bank and the file, starts and stops, and shows progress, the
// patch being moved, the result and the log.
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

class CDialogPatchUpload : public NSRavlin::CModalDialog {
 public:
  static constexpr int16_t kResourceID = 128;

  explicit CDialogPatchUpload(TPortNumber port);
  ~CDialogPatchUpload() override;

  void Draw() override;
  void HandleChangeRequests() override;
  void SetupState() override;

  // Chooses the list file to write.
  void HandleBrowseForFolder();
  void StartUpload();
  void StopUpload();
  void ShowLog();
  void Dispose();

  NSRavlin::CPushButtonView fButtonExit;
  NSRavlin::CPushButtonView fButtonBrowse;
  NSRavlin::CPushButtonView fButtonStartUpload;
  NSRavlin::CPushButtonView fButtonStopUpload;
  NSRavlin::CPushButtonView fButtonMore;
  NSRavlin::CStaticTextView fStaticTextFile;
  NSRavlin::CStaticTextView fStaticTextPatchName;
  NSRavlin::CProgressBarView fProgressBar;
  NSRavlin::CPopupButtonView fPopupBank;
  NSRavlin::CStaticTextView fStaticTextFromBankMac;
  NSRavlin::CMenu* fMenuBank = nullptr;  // owned
  const TPortNumber kPort;
  TFlashBank fBank;
  std::unique_ptr<NSRavlin::CFileSpec> fLocation;  // the list file to write
  NSRavlin::CStringList fLog;

 private:
  NSRavlin::CLocalRect fFrameRect;  // dialog item 7
  bool fTransferRunning = false;    // as the last set-up pass saw it
};
