#pragma once
// What the lower layers ask of the editor application, filled in for them:
// the patch document's windows, alerts and update cycle; the port
// manager's view of the preferences; the dialogs' deferred alert; the
// module model's focused morph group; the browser's flash store; the
// patch window's dialogs. Made by the application at start-up,
// before the singletons, and removed last.

#include <cstdint>
#include <string>

#include "portable/Application/PatchWindowDialogs.h"
#include "portable/Browser/BrowserFlashStoreABC.h"
#include "portable/Dialogs/DialogsApplicationABC.h"
#include "portable/File/PrefManager.h"
#include "portable/Modules/ModuleOwnerInterfaces.h"
#include "portable/Patch/PatchAppABC.h"
#include "portable/Port/PortPreferencesABC.h"

// The hard-drive page's view of the bank transfer engine of each port.
class CFlashDumperStore : public CBrowserFlashStoreABC {
 public:
  bool IsTransferRunning(TPortNumber port) const override;
  EDumpResult GetDumpResult(TPortNumber port) const override;
  void ResetDumpResult(TPortNumber port) override;
  void SendPatchFileToFlash(TPortNumber port, const NSRavlin::CFileSpec& file, const CFlashEntry& place,
                            NSRavlin::CStringList* log) override;
};

class CEditorServices : public CPatchAppABC,
                        public CPortPreferencesABC,
                        public CDialogsApplicationABC,
                        public CModuleEditorInterface {
 public:
  // The alert of a preferences file that cannot be read, and of one read
  // only in part and set aside.
  static constexpr const char* kPrefsUnreadableScript =
      "[WARN][Preferences]The preferences file could not be read. The editor starts with its default "
      "settings.[OK]";
  static constexpr const char* kPrefsSetAsideScript =
      "[WARN][Preferences]The preferences file is damaged or was written by another version of the editor. "
      "The settings it could not give start at their defaults. The old file is kept in the preferences "
      "folder, with \" (damaged)\" added to its name.[OK]";

  CEditorServices();   // installs itself everywhere
  ~CEditorServices() override;  // and removes itself

  static void SetKnobMode(CPrefManager::EMouseMode mode);
  static void ShowPreferencesUnreadable(bool setAside);

  // CPatchAppABC
  CPatchBackground* CreatePatchArea(CPatch& patch, EContext context) override;
  CPatchViewABC* CreatePatchView(CPatch& patch, const CPatchViewABC* like) override;
  void ForceSetup() override;
  void DoDefaultAlert(int32_t alertID, const std::string& message) override;
  void DoScriptAlert(const std::string& script) override;
  void ActivateAlertBox(int32_t alertID) override;
  CPnlControl* GetMorphController(unsigned char group) override;
  bool IsRecycleWindows() const override;
  bool IsAutoUpload() const override;

  // CPortPreferencesABC
  bool IsMIDIPortOn(TPortNumber port) const override;
  std::string GetMIDIPortIn(TPortNumber port) const override;
  std::string GetMIDIPortOut(TPortNumber port) const override;
  void SetMIDIPort(TPortNumber port, bool on, const std::string& inName, const std::string& outName) override;
  void SaveFile() override;

  // CDialogsApplicationABC
  NSRavlin::CRavlinFileVersion GetVersion() const override;
  NSRavlin::TBitmapID GetAboutBitmap() const override;

  // CModuleEditorInterface
  bool GetFocusedMorphGroup(TMorphGroup& group) override;
  void RunMIDIControlDialog(const CCtrlMap& map, TMIDICtrlNumber& current, EMIDIControlAction& action) override;

 private:
  CFlashDumperStore fFlashStore;
  CPatchWindowDialogs fPatchWindowDialogs;
};
