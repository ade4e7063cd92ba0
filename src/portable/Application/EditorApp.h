#pragma once
// The editor's application object: names the program, shows the splash
// screen, builds the menu bar, makes and deletes the process-wide
// singletons in a fixed order, carries out the application commands, serves
// the port and patch managers from its idle pass, shows the one deferred
// alert and opens dropped files as patches.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Core/Interface/PortApplication.h"
#include "portable/Utility/EditorEnums.h"

namespace NSRavlin {
class CMenu;
class CMenuBar;
class CMacAppleMenu;
class CBitmap32;
}  // namespace NSRavlin

class CEditorServices;
class CPatchClipboard;

class CEditorApp : public NSRavlin::CApplication {
 public:
  static constexpr const char kApplicationName[] = "Zelk Quorvex Editor";

  // Menu command ids.
  enum : uint32_t {
    kCmdNew = 100,
    kCmdOpen = 101,
    kCmdClose = 102,
    kCmdCloseAll = 105,
    kCmdSaveAll = 106,
    kCmdQuit = 115,
    kCmdCut = 202,
    kCmdCopy = 203,
    kCmdPaste = 204,
    kCmdDelete = 205,
    kCmdSynthSettings = 400,
    kCmdOpenSlotPatch = 402,
    kCmdBankUpload = 403,
    kCmdBankDownload = 406,
    kCmdOptions = 500,
    kCmdMIDISetup = 501,
    kCmdAbout = 910,
    kCmdKnobFloater = 1000,
    kCmdKeyboardFloater = 1001,
    kCmdNotes = 1002,
    kCmdBrowser = 1003,
  };
  static constexpr int32_t kCommandFailedAlert = 500128006;
  static constexpr uint32_t kSplashBitmapID = 317;
  static constexpr int32_t kSplashTicks = 83;

  explicit CEditorApp(const NSRavlin::CApplicationStartupInfo* info);
  ~CEditorApp() override;

  static CEditorApp* GetApp();
  // Records the alert shown at the next idle pass, in place of any pending
  // one; 0 withdraws it.
  static void ActivateAlertBox(int32_t alertID) {
    gAlertID = alertID;
    gAlertScript.clear();
  }
  // Records the file-error alert with the error's own text, shown at the
  // next idle pass in place of any pending alert.
  static void ActivateFileErrorAlert(const std::string& message);
  static int32_t GetPendingAlert() { return gAlertID; }
  // The pending file-error alert's script; empty when none.
  static const std::string& GetPendingAlertScript() { return gAlertScript; }
  // The preferences could not be read; the alert shows at the next idle pass.
  bool IsPreferencesAlertPending() const { return fPrefsUnreadable; }

  void Idle() override;
  void Initialize() override;
  void CleanUp() override;
  bool SaveAllPriorToCloseAll() override;
  NSRavlin::CMenuBar* GetMenuBar() override { return fMenuBar; }
  void SetupMenus(NSRavlin::CMenuBar* menuBar) override;
  void HandleMenuSelection(NSRavlin::CMenuBar* menuBar, uint32_t commandID) override;
  void HandleKeyDownUp(const NSRavlin::CKeySpec* key) override;
  NSRavlin::CABCBitmap* GetBitmap(const NSRavlin::CBitmapDest* dest, NSRavlin::TBitmapID bitmapID) override;
  void OpenDragNDropFile(const NSRavlin::CFileSpec* file, const NSRavlin::CUnknownFileType* type,
                         const NSRavlin::CFileCreator* creator) override;
  void OpenDefaultDocument() override {}

  // File New and File Open; a failure passes on to the caller.
  void HandleMenuFileNew();
  void HandleMenuFileOpen();
  void Dispose();

  // Whether the command is enabled in the menu bar (after a set-up pass).
  bool IsCommandEnabled(uint32_t commandID);
  bool IsCommandChecked(uint32_t commandID);
  // Test equipment: called as each menu command starts; what it raises
  // counts as the command's failure.
  inline static std::function<void(uint32_t)> gBeforeCommand;

  // The focused port's bank dialog (upload or download), centred and modal.
  template <class TDialog>
  static void RunBankDialog();

 private:
  // One command, without the report of its failure.
  void DoMenuCommand(NSRavlin::CMenuBar* menuBar, uint32_t commandID);

  NSRavlin::CMenuBar* fMenuBar = nullptr;
  NSRavlin::CMacAppleMenu* fAppleMenu = nullptr;
  NSRavlin::CMenu* fFileMenu = nullptr;
  NSRavlin::CMenu* fEditMenu = nullptr;
  NSRavlin::CMenu* fPatchMenu = nullptr;
  NSRavlin::CMenu* fSynthMenu = nullptr;
  NSRavlin::CMenu* fSetupMenu = nullptr;
  NSRavlin::CMenu* fToolsMenu = nullptr;
  NSRavlin::CMenu* fWindowMenu = nullptr;
  std::unique_ptr<CEditorServices> fServices;
  std::unique_ptr<CPatchClipboard> fPatchClipboard;  // the patch windows' view of the clipboard
  bool fPrefsUnreadable = false;
  // Application bitmaps ("RVTB") read on first use.
  std::map<uint32_t, std::unique_ptr<NSRavlin::CBitmap32>> fAppBitmaps;

  inline static int32_t gAlertID = 0;
  inline static std::string gAlertScript;  // a pending file-error alert
};
