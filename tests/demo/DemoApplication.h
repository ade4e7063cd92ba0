#pragma once
// A small program on the framework, for the tests only: it starts through
// the framework's main with the start-up record, shows its splash screen,
// builds its menus from the menu scripts in its resource file, opens a
// document window and a floater, runs a modal dialog built from a layout,
// routes menu commands along the chain (a view, its window, the
// application), opens documents handed to it, and quits (a document may
// refuse once). What happens is written to a transcript that the tests
// read (and, in the program, to standard output).

#include <cstdarg>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Core/Interface/FloaterWindow.h"
#include "Core/Interface/PortApplication.h"
#include "Core/Interface/PortMenu.h"
#include "Core/Interface/QtMenu.h"
#include "Core/Interface/WindowKinds.h"

namespace demo {

// Command ids of the demo's menu scripts.
enum : uint32_t {
  kAboutCommand = 1,
  kNewCommand = 101,
  kCloseCommand = 102,
  kQuitCommand = 103,
  kDialogCommand = 104,
  kFloaterCommand = 105,
  kCutCommand = 202,
  kCopyCommand = 203,
  kPasteCommand = 204,
  kFillCommand = 301,   // carried out by the document's view
  kClearCommand = 302,  // carried out by the document window
};

// String ids of the demo's resources.
constexpr int32_t kAboutStringID = 400128001;
constexpr int32_t kNameStringID = 400128002;
constexpr int32_t kFileMenuID = 600128001;
constexpr int32_t kEditMenuID = 600128002;
constexpr int32_t kWindowMenuID = 600128003;
constexpr uint32_t kSplashBitmapID = 128;
constexpr int16_t kDialogLayoutID = 300;

struct SDemoOptions {
  bool fRefuseOnce = false;       // the first document asked to close refuses
  std::string fScreenshotPath;    // a picture of the screen, then quit
  int32_t fSplashTicks = 30;      // the splash screen's minimum time
  bool fEcho = false;             // the transcript also to standard output

  // --refuse-once, --screenshot=PATH, --splash-ticks=N, --echo
  static SDemoOptions FromArguments(const std::vector<std::string>& arguments);
};

class CDemoApplication;

// What the document shows: stripes, its title, and a fill the Fill command
// switches on and off. It takes the keyboard focus, so menu commands reach
// it first.
class CDemoCanvasView : public NSRavlin::CView {
 public:
  CDemoCanvasView(NSRavlin::CGroupView* parent, CDemoApplication* application);
  void Draw() override;
  void SetupMenus(NSRavlin::CMenuBar* menuBar) override;
  void HandleMenuSelection(NSRavlin::CMenuBar* menuBar, uint32_t commandID) override;
  bool IsFilled() const { return fFilled; }

 private:
  CDemoApplication* fApplication;
  bool fFilled = false;
};

class CDemoDocument : public NSRavlin::CDocumentWindow {
 public:
  CDemoDocument(CDemoApplication* application, const char* title);
  ~CDemoDocument() override;
  void SetupMenus(NSRavlin::CMenuBar* menuBar) override;
  void HandleMenuSelection(NSRavlin::CMenuBar* menuBar, uint32_t commandID) override;
  bool IsCloseOK() override;
  void PositionSubViews() override;
  CDemoCanvasView* GetCanvas() const { return fCanvas; }

 private:
  CDemoApplication* fApplication;
  CDemoCanvasView* fCanvas;
};

class CDemoFloater : public NSRavlin::CFloaterWindow {
 public:
  explicit CDemoFloater(CDemoApplication* application);
  ~CDemoFloater() override;
  void PositionSubViews() override;

 private:
  CDemoApplication* fApplication;
  NSRavlin::CView* fPalette;
};

class CDemoApplication : public NSRavlin::CApplication {
 public:
  CDemoApplication(const NSRavlin::CApplicationStartupInfo* info, const SDemoOptions& options);
  ~CDemoApplication() override;

  void Initialize() override;
  void CleanUp() override;
  void Idle() override;
  bool SaveAllPriorToCloseAll() override;
  NSRavlin::CMenuBar* GetMenuBar() override { return fMenuBar.get(); }
  void SetupMenus(NSRavlin::CMenuBar* menuBar) override;
  void HandleMenuSelection(NSRavlin::CMenuBar* menuBar, uint32_t commandID) override;
  void OpenDragNDropFile(const NSRavlin::CFileSpec* file, const NSRavlin::CUnknownFileType* type,
                         const NSRavlin::CFileCreator* creator) override;
  void OpenDefaultDocument() override;

  void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));
  const std::vector<std::string>& GetTranscript() const { return fTranscript; }
  bool TranscriptHas(const std::string& line) const;

  CDemoDocument* NewDocument(const char* title);
  void ToggleFloater();
  CDemoFloater* GetFloater() const;
  // Runs the layout dialog; 1 for OK, 2 for Cancel.
  int RunDialog();
  // Asked once by a document: may it close?
  bool MayDocumentClose();

  NSRavlin::CMenu* GetFileMenu() const { return fFileMenu.get(); }
  NSRavlin::CMenu* GetEditMenu() const { return fEditMenu.get(); }
  int GetIdlePasses() const { return fIdlePasses; }
  const SDemoOptions& GetOptions() const { return fOptions; }

  // Tests: called on every idle pass.
  std::function<void(CDemoApplication&)> fIdleScript;

 private:
  void ScreenshotStep();

  SDemoOptions fOptions;
  std::vector<std::string> fTranscript;
  std::unique_ptr<NSRavlin::CMenuBar> fMenuBar;
  std::unique_ptr<NSRavlin::CMacAppleMenu> fAppleMenu;
  std::unique_ptr<NSRavlin::CMenu> fFileMenu;
  std::unique_ptr<NSRavlin::CMenu> fEditMenu;
  std::unique_ptr<NSRavlin::CMenu> fWindowMenu;
  CDemoFloater* fFloater = nullptr;
  bool fRefused = false;
  int fIdlePasses = 0;
  int fDocumentCount = 0;
};

}  // namespace demo
