#pragma once
// Test equipment of the application-shell tests: a Qt widget application
// made before any test runs (offscreen), the application's resource file
// with texts the tests add, an application object that records what
// reaches it, and windows that record clicks and may refuse to close.

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Core/Interface/EventQueue.h"
#include "Core/Interface/PortApplication.h"
#include "Core/Interface/PortMenu.h"
#include "Core/Foundation/PosixResourceFile.h"
#include "Core/Interface/QtMenu.h"
#include "Core/Foundation/StringResource.h"
#include "Core/Interface/View.h"
#include "Core/Interface/WindowKinds.h"
#include "Core/Platform/QtApplication.h"
#include "support/XClient.h"
#include "support/Xvfb.h"

namespace shelltest {

// A Qt widget application for the whole test program (offscreen unless
// the environment says otherwise).
inline QApplication* EnsureQApplication() {
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return app;
  if (QCoreApplication::instance() != nullptr) return nullptr;  // a plain one came first
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "shelltest";
  static char* argv[] = {name, nullptr};
  auto* app = new QApplication(argc, argv);
  QApplication::setStyle(QStringLiteral("Fusion"));
  return app;
}

// Qt's X11 platform on an Xvfb of the test program's own, and a second
// connection standing for the user. Made by the first suite that asks;
// every later suite of the same program gets the same server, user and
// answer. The application stays on its display until the process ends.
struct SXvfbReady {
  bool fQt = false;    // the widget application runs on the Xvfb
  bool fUser = false;  // the user's connection is open
};
inline SXvfbReady StartQtOnXvfb(testsupport::CXvfb*& server, testsupport::CXClient*& user) {
  static testsupport::CXvfb* sharedServer = nullptr;
  static testsupport::CXClient* sharedUser = nullptr;
  static SXvfbReady ready;
  static bool asked = false;
  if (!asked) {
    asked = true;
    if (QCoreApplication::instance() == nullptr) {
      sharedServer = new testsupport::CXvfb;
      if (sharedServer->Start()) {
        qputenv("DISPLAY", QByteArray::fromStdString(sharedServer->Display()));
        qputenv("QT_QPA_PLATFORM", "xcb");
        ready.fQt = EnsureQApplication() != nullptr && QGuiApplication::platformName() == "xcb";
        sharedUser = new testsupport::CXClient;
        ready.fUser = sharedUser->Open(sharedServer->Display());
      }
    }
  }
  server = sharedServer;
  user = sharedUser;
  return ready;
}

// The application's resource file, opened once.
inline int16_t ApplicationResources() {
  static const bool opened = NSRavlin::MacOpenApplicationResourceFile();
  EXPECT_TRUE(opened) << "QUORVEX_RESOURCE_DIR must name the built resources";
  return NSRavlin::MacGetApplicationResFile();
}

// Puts a text resource (Mac Roman) into the application's resource file.
inline void SetTextResource(const char* type, int16_t id, const std::string& text) {
  NSRavlin::MacSetResource(ApplicationResources(), type, id, text.data(), text.size());
}

// A menu script as the resource of string id 6 * 10^8 + id * 1000 + 1.
inline int32_t MenuScript(int16_t resourceID, const std::string& script) {
  SetTextResource("RMNU", resourceID, "1 {" + script + "}");
  return 600000000 + resourceID * 1000 + 1;
}

// Appends a command item to a menu, with its command key (none: 0).
inline void AppendCommand(NSRavlin::CMenu* menu, const char* name, uint32_t command, char key = 0) {
  menu->AppendItem(name, command);
  if (key == 0) return;
  const auto index = static_cast<uint16_t>(menu->CountItems() - 1);
  NSRavlin::CMenuItemInfo item;
  menu->GetItemInfo(index, &item);
  item.fShortCutKey = key;
  menu->SetItemInfo(index, &item);
}

// A string manager for the length of a test.
class CScopedStringManager {
 public:
  CScopedStringManager() : fSaved(NSRavlin::CStringManager::gStringMgr) {
    NSRavlin::CStringManager::gStringMgr = &fManager;
  }
  ~CScopedStringManager() { NSRavlin::CStringManager::gStringMgr = fSaved; }

 private:
  NSRavlin::CStringManager fManager;
  NSRavlin::CStringManager* fSaved;
};

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { EnsureQApplication(); }
};

inline NSRavlin::CFileSpec ProgramFile() {
  std::error_code error;
  return NSRavlin::CFileSpec::MacFromPath(std::filesystem::read_symlink("/proc/self/exe", error).string());
}

// An application that records what the framework hands it.
class CRecordingApplication : public NSRavlin::CApplication {
 public:
  CRecordingApplication() : CApplication(&Info()) {}

  static const NSRavlin::CApplicationStartupInfo& Info() {
    static const NSRavlin::CApplicationStartupInfo info("Shell Test", ProgramFile());
    return info;
  }

  bool SaveAllPriorToCloseAll() override {
    ++fSaveAllCount;
    return fSaveAllAnswer;
  }
  NSRavlin::CMenuBar* GetMenuBar() override { return fMenuBar; }
  void SetupMenus(NSRavlin::CMenuBar* menuBar) override {
    ++fSetupMenusCount;
    if (fOnSetupMenus) fOnSetupMenus(menuBar);
    CApplication::SetupMenus(menuBar);
  }
  void HandleMenuSelection(NSRavlin::CMenuBar* menuBar, uint32_t commandID) override {
    fCommands.push_back(commandID);
    CApplication::HandleMenuSelection(menuBar, commandID);
  }
  void HandleKeyDownUp(const NSRavlin::CKeySpec* key) override { fKeys.push_back(*key); }
  void OpenDragNDropFile(const NSRavlin::CFileSpec* file, const NSRavlin::CUnknownFileType*,
                         const NSRavlin::CFileCreator*) override {
    fOpened.push_back("file:" + file->MacGetPath());
    if (fOnOpen) fOnOpen();
  }
  void OpenDragNDropDirectory(const NSRavlin::CDirSpec* folder) override {
    fOpened.push_back("folder:" + folder->MacGetPath());
  }
  void OpenDefaultDocument() override { fOpened.push_back("default"); }
  void Initialize() override {
    CApplication::Initialize();
    if (fOnInitialize) fOnInitialize();
  }

  void Idle() override {
    ++fIdleCount;
    if (fOnIdle) fOnIdle();
    CApplication::Idle();
  }
  void BeginRunning() { SetRunState(kRunningEventLoop); }
  using CApplication::LastTurnFoundNoEvent;

  // Runs loop turns until the condition holds or the turns are used up.
  bool TurnUntil(const std::function<bool()>& condition, int turns = 200) {
    for (int i = 0; i < turns; ++i) {
      if (condition()) return true;
      DriveCompleteEventLoop();
    }
    return condition();
  }

  bool fSaveAllAnswer = true;
  int fSaveAllCount = 0;
  int fSetupMenusCount = 0;
  int fIdleCount = 0;
  NSRavlin::CMenuBar* fMenuBar = nullptr;
  std::vector<uint32_t> fCommands;
  std::vector<NSRavlin::CKeySpec> fKeys;
  std::vector<std::string> fOpened;
  std::function<void()> fOnOpen;
  std::function<void()> fOnInitialize;
  std::function<void()> fOnIdle;
  std::function<void(NSRavlin::CMenuBar*)> fOnSetupMenus;
};

// A document window that records clicks and keys and may refuse to close.
class CRecordingWindow : public NSRavlin::CDocumentWindow {
 public:
  explicit CRecordingWindow(const char* title, EStyle style = kFixedSizeDocument)
      : CDocumentWindow(style, title) {}

  void Click(const NSRavlin::CClickSpec& click) override {
    fClicks.push_back(click.IsDoubleClick() ? 'D' : 'C');
    fClickPoints.emplace_back(click.GetX(), click.GetY());
    CDocumentWindow::Click(click);
  }
  void Drop(const NSRavlin::CDropSpec& drop) override {
    ++fDrops;
    CDocumentWindow::Drop(drop);
  }
  void DoContextMenu(const NSRavlin::CLocalPoint& point) override {
    ++fContextMenus;
    CDocumentWindow::DoContextMenu(point);
  }
  void HandleKeyDownUp(const NSRavlin::CKeySpec* key) override {
    fKeys.push_back(*key);
    CDocumentWindow::HandleKeyDownUp(key);
  }
  bool IsCloseOK() override {
    ++fCloseAsked;
    return fOnCloseAsked ? fOnCloseAsked() : fCloseAnswer;
  }

  bool fCloseAnswer = true;
  std::function<bool()> fOnCloseAsked;  // asks the user instead, when set
  int fCloseAsked = 0;
  int fDrops = 0;
  int fContextMenus = 0;
  std::string fClicks;
  std::vector<std::pair<int, int>> fClickPoints;
  std::vector<NSRavlin::CKeySpec> fKeys;
};

// A view that, as the patch canvas and the panels do, takes a click or a
// context-menu request as its own only while it is the view the mouse
// rests on (else it is for a view it holds); it counts those.
class CRestingMouseView : public NSRavlin::CView {
 public:
  using CView::CView;
  void Click(const NSRavlin::CClickSpec&) override {
    if (GetMouseView() == this) ++fClicks;
  }
  void DoContextMenu(const NSRavlin::CLocalPoint& point) override {
    if (GetMouseView() != this) return;
    ++fContextMenus;
    if (fOnContextMenu) fOnContextMenu(point);
  }

  int fClicks = 0;
  int fContextMenus = 0;
  std::function<void(const NSRavlin::CLocalPoint&)> fOnContextMenu;
};

// Posts a mouse-down or mouse-up at a screen point.
inline void PostMouse(uint16_t what, int16_t x, int16_t y, uint32_t when, uint16_t modifiers = 0) {
  NSRavlin::EventRecord event;
  event.what = what;
  event.where = NSRavlin::CGlobalPoint(x, y);
  event.when = when;
  event.modifiers = modifiers;
  NSRavlin::CEventQueue::Post(event);
}

// Posts a key event with a virtual key and character.
inline void PostKey(uint16_t what, NSRavlin::CKeySpec::EVirtualKey key, char character,
                    uint16_t modifiers = 0) {
  NSRavlin::EventRecord event;
  event.what = what;
  event.message = (static_cast<uint32_t>(key) << 8) | static_cast<uint8_t>(character);
  event.modifiers = modifiers;
  NSRavlin::CEventQueue::Post(event);
}

// Deletes every window left (a failed test must not leave windows to the
// next one).
inline void DeleteAllWindows() {
  while (NSRavlin::CABCWindow::CountWindows() > 0) delete NSRavlin::CABCWindow::GetEnumWindow(0);
}

// A recording application running on the Qt platform, its resources
// loaded, for tests of real windows.
inline std::unique_ptr<CRecordingApplication> StartQtApplication() {
  ApplicationResources();
  NSRavlin::CEventQueue::Reset();
  NSRavlin::MacInstallQtPlatform();
  auto app = std::make_unique<CRecordingApplication>();
  app->Initialize();
  app->BeginRunning();
  NSRavlin::CEventQueue::Reset();
  return app;
}

// Ends it with every window left.
inline void EndQtApplication(std::unique_ptr<CRecordingApplication>* app) {
  DeleteAllWindows();
  app->reset();
  NSRavlin::MacRemoveQtPlatform();
  NSRavlin::CEventQueue::Reset();
}

}  // namespace shelltest
