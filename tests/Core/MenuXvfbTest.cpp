// Menus on a real X server (an Xvfb of the test's own) under a window
// manager (openbox, started by the fixture) and without one, with another
// program's window beside the program's: a click on a title of the bar
// returns to the program's loop whatever the user does next. An empty
// menu returns at once; every kind of menu the program opens (the bar's,
// a context menu, a pop-up button's) ends on Escape, on a click elsewhere,
// on a quit signal and on the Quit key, which then quits; the bar's also
// when the focus leaves, and moving to another title of the bar opens
// that one. A quit signal also ends an alert and the dialog under it while
// the other program is active. Coming from another program into a menu of
// the bar or the Open dialog, the user sees the toolbar and the floaters
// drawn while it is open. Xvfb, Qt's X11 platform and openbox are
// installed by scripts/install-deps.
//
// A menu that never ends would hold the test inside the menu's wait: a
// watchdog there fails the test and closes the menu, and a last one ends
// the process should even that not return.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <X11/keysym.h>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "Core/Graphics/QtGrafPort.h"
#include "Core/Interface/ApplicationToolbar.h"
#include "Core/Interface/FloaterWindow.h"
#include "Core/Interface/PopupButtonView.h"
#include "Core/Interface/PortAlert.h"
#include "Core/Interface/PortMenu.h"
#include "Core/Interface/QtWindow.h"
#include "Core/Platform/PosixQuitSignals.h"
#include "Core/Platform/QtApplication.h"
#include "Core/Platform/QtFileDialogs.h"
#include "ShellTestSupport.h"
#include "support/XClient.h"
#include "support/Xvfb.h"

using namespace NSRavlin;
using shelltest::CRecordingApplication;
using shelltest::CRecordingWindow;

namespace {

testsupport::CXvfb* gServer = nullptr;
testsupport::CXClient* gUser = nullptr;
uint64_t gOtherProgram = 0;  // the other program's window

constexpr uint32_t kNewCommand = 101;
constexpr uint32_t kQuitCommand = 103;
constexpr uint32_t kUndoCommand = 104;

// Far beyond any stall of a loaded machine: only a menu that never ends
// meets it.
constexpr std::chrono::seconds kWatchdog{20};

enum class EWindowSystem { kBare, kOpenbox };

// Where the focus is when the user clicks a title.
enum class EFocus {
  kOtherProgram,  // the other program's window is active
  kDocument,      // a window of the program is active
};

// What the user does once the menu is open.
enum class EUserAction {
  kNothing,         // the menu is empty: it must return by itself
  kEscape,          // types Escape
  kClickElsewhere,  // clicks in the other program's window
  kClickTitle,      // clicks the open menu's title again
  kFocusLeaves,     // the other program is activated
  kQuitSignal,      // SIGTERM reaches the program
  kQuitKey,         // types Ctrl+Q
  kOtherTitle,      // moves the pointer onto the Edit title, then types Escape
};

// How the menu opens.
enum class EMenuKind {
  kBar,          // the user clicks its title in the menu bar
  kContext,      // a context menu in the document
  kPopUpButton,  // a pop-up button's menu in the document
};

struct SMenuRow {
  const char* fName;
  const char* fTitle;  // the bar's menu (kBar)
  EFocus fFocus;
  EUserAction fAction;
  EMenuKind fKind = EMenuKind::kBar;
};

class MenuXvfbTest : public ::testing::TestWithParam<EWindowSystem> {
 protected:
  static void SetUpTestSuite() {
    const shelltest::SXvfbReady ready = shelltest::StartQtOnXvfb(gServer, gUser);
    fReady = ready.fQt && ready.fUser;
    if (fReady) gOtherProgram = gUser->OpenWindow("Another program", 400, 300, 400, 300);
  }

  bool WantsWindowManager() const { return GetParam() == EWindowSystem::kOpenbox; }

  // Starts or ends the window manager; true once it manages windows, or
  // is gone, as asked.
  bool UseWindowManager(bool wanted) {
    if (wanted == gServer->HasWindowManager()) return true;
    if (!wanted) {
      gServer->StopWindowManager();
      gUser->ForgetActiveWindowHint();
      return true;
    }
    if (!gServer->StartWindowManager()) return false;
    return TurnUntil([] { return gUser->WindowManagerRunning(); }, std::chrono::seconds(15));
  }

  void SetUp() override {
    ASSERT_TRUE(fReady && gOtherProgram != 0)
        << "Xvfb, the X test extension and Qt's X11 platform must run here (scripts/install-deps)";
    ASSERT_TRUE(UseWindowManager(WantsWindowManager())) << "openbox must run here (scripts/install-deps)";
    fApp = shelltest::StartQtApplication();
    if (fBar == nullptr) MakeMenuBar();
    fApp->fMenuBar = fBar;
    fApp->fOnSetupMenus = [](CMenuBar* bar) {
      bar->SetMenuItemEnable(kNewCommand, true);
      bar->SetMenuItemEnable(kQuitCommand, true);
    };
  }

  void TearDown() override {
    if (fApp == nullptr) return;
    CQuitSignals::Remove();
    shelltest::EndQtApplication(&fApp);
  }

  // The bar stays for the whole test program, as the program's does.
  static void MakeMenuBar() {
    auto* file = new CMenu("File", 0, 0);
    shelltest::AppendCommand(file, "New", kNewCommand);
    shelltest::AppendCommand(file, "Quit", kQuitCommand, 'Q');
    auto* edit = new CMenu("Edit", 0, 0);
    edit->AppendItem("Undo", kUndoCommand);
    fBar = new CMenuBar;
    fBar->AppendMenu(file);
    fBar->AppendMenu(edit);
    fBar->AppendMenu(new CMenu("Window", 0, 0));  // no windows listed
    fBar->Enable();
  }

  static QWidget* Widget(CABCWindow* window) { return static_cast<CQtWindow*>(window->GetNative())->GetWidget(); }

  static QMenuBar* MenuBarWidget() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* bar = qobject_cast<QMenuBar*>(widget); bar != nullptr && bar->isVisible()) return bar;
    }
    return nullptr;
  }

  // The middle of a title of the bar on the screen.
  static QPoint TitlePoint(const char* title) {
    QMenuBar* bar = MenuBarWidget();
    if (bar == nullptr) return {};
    for (QAction* action : bar->actions()) {
      if (action->text() == QLatin1String(title)) return bar->mapToGlobal(bar->actionGeometry(action).center());
    }
    return {};
  }

  // The open menu, once the user can see it.
  static bool MenuShown() {
    QWidget* popUp = QApplication::activePopupWidget();
    return popUp != nullptr && popUp->windowHandle() != nullptr && popUp->windowHandle()->isExposed();
  }

  // Turns of the program's loop until `ready` holds (or the time is up).
  bool TurnUntil(const std::function<bool()>& ready, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!ready()) {
      if (std::chrono::steady_clock::now() >= end) return false;
      EventRecord event;
      if (CEventQueue::WaitNextEvent(kEveryEventMask, &event, 1) && fApp != nullptr)
        fApp->MacHandleNativeEvent(&event);
    }
    return true;
  }

  // Makes the window of `focus` the active one, as the user does.
  void GiveFocus(EFocus focus) {
    if (focus == EFocus::kDocument) {
      fDocument = new CRecordingWindow("Document");
      const CGlobalRect frame(20, 100, 320, 300);
      fDocument->PrimeAtPos(&frame);
      // The program shows a new window without taking the focus from
      // another program: the user activates it.
      ASSERT_TRUE(TurnUntil([this] { return Widget(fDocument)->windowHandle()->isExposed(); }));
      UserActivates(Widget(fDocument)->winId());
      ASSERT_TRUE(TurnUntil([this] { return QApplication::activeWindow() == Widget(fDocument); }));
      return;
    }
    UserActivates(gOtherProgram);
    ASSERT_TRUE(TurnUntil([] { return gUser->ActiveWindow() == gOtherProgram; }));
    ASSERT_TRUE(TurnUntil([] { return QGuiApplication::focusWindow() == nullptr; }));
  }

  // The user activates a window, through the window manager where one runs.
  void UserActivates(uint64_t window) {
    if (WantsWindowManager())
      gUser->ActivateThroughWindowManager(window);
    else
      gUser->Focus(window);
  }

  void Act(EUserAction action, QPoint title) {
    switch (action) {
      case EUserAction::kNothing: break;
      case EUserAction::kEscape: gUser->TypeKey(XK_Escape); break;
      case EUserAction::kClickElsewhere: gUser->Click(600, 450); break;
      case EUserAction::kClickTitle: gUser->Click(title.x(), title.y()); break;
      case EUserAction::kFocusLeaves: UserActivates(gOtherProgram); break;
      case EUserAction::kQuitSignal: std::raise(SIGTERM); break;
      case EUserAction::kQuitKey: gUser->TypeKey(XK_q, true); break;
      case EUserAction::kOtherTitle: {
        const QPoint other = TitlePoint("Edit");
        gUser->MovePointer(other.x(), other.y());
        break;
      }
    }
  }

  static QString OpenMenuTitle() {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return menu != nullptr ? menu->title() : QString();
  }

  // Opens the row's menu as the user or the program does, and returns once
  // it has ended (the bar's: once the click on the title was handled).
  void OpenMenu(const SMenuRow& row, QPoint title) {
    switch (row.fKind) {
      case EMenuKind::kBar: gUser->Click(title.x(), title.y()); break;
      case EMenuKind::kContext: {
        CMenu menu("Context", 0, 0);
        menu.AppendItem("Cut", 0u);
        menu.AppendItem("Copy", 0u);
        uint16_t index = 0;
        CMenu* chosen = nullptr;
        EXPECT_FALSE(menu.DoContextMenu(fDocument, 120, 200, &index, &chosen));
        break;
      }
      case EMenuKind::kPopUpButton: {
        CMenu items;
        items.AppendItem("Port 1", 0u);
        items.AppendItem("Port 2", 0u);
        CPopupButtonView popUp(fDocument->GetRootView());
        const CLocalRect place(10, 10, 160, 31);
        popUp.Position(&place);
        popUp.ConnectMenu(&items);
        popUp.Click(CClickSpec(CClickSpec::kClick, 50, 20, 0, CModifierKeyStatus()));
        int16_t index = 0;
        EXPECT_FALSE(popUp.GetRequestedSelection(&index)) << "chose item " << index;
        popUp.DisconnectMenu();
        break;
      }
    }
  }

  // The menu opens (the user clicks the title, or the program opens it),
  // and once it shows (at once for an empty menu) the user acts; the
  // opening must come back to the loop with no menu open, and what the
  // menu left queued must open none.
  void OpenAndAct(const SMenuRow& row) {
    // The bar is on the screen.
    ASSERT_TRUE(TurnUntil([] { return MenuBarWidget() != nullptr && MenuBarWidget()->windowHandle()->isExposed(); }));
    const bool byBar = row.fKind == EMenuKind::kBar;
    const QPoint title = byBar ? TitlePoint(row.fTitle) : QPoint();
    ASSERT_TRUE(!byBar || !title.isNull()) << "no title " << row.fTitle << " on the bar";
    const int setUps = fApp->fSetupMenusCount;
    bool acted = false;
    bool stopped = false;
    fSwitched = false;
    // What the user does while the menu is open, and the watchdog, run
    // inside the menu's wait.
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
      // Moved onto another title: once its menu shows, Escape.
      if (acted && row.fAction == EUserAction::kOtherTitle && !fSwitched && MenuShown() &&
          OpenMenuTitle() == QLatin1String("Edit")) {
        fSwitched = true;
        gUser->TypeKey(XK_Escape);
      }
      if (acted || (byBar && fApp->fSetupMenusCount == setUps)) return;
      if (row.fAction != EUserAction::kNothing && !MenuShown()) return;
      acted = true;
      Act(row.fAction, title);
    });
    user.start(10);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
      stopped = QApplication::activePopupWidget() != nullptr;
      while (QWidget* popUp = QApplication::activePopupWidget()) popUp->close();
    });
    watchdog.start(kWatchdog);
    CLastResort lastResort;
    OpenMenu(row, title);
    const bool back = TurnUntil([&] { return acted && QApplication::activePopupWidget() == nullptr; }, kWatchdog * 2) &&
                      TurnUntil([] { return CEventQueue::Count() == 0; });
    EXPECT_FALSE(stopped) << "the menu was still open after " << kWatchdog.count() << " s";
    EXPECT_TRUE(back) << "the click on the title was never handled";
  }

  // Ends the process when the menu's wait holds out against the watchdog.
  class CLastResort {
   public:
    CLastResort()
        : fThread([this] {
            std::unique_lock<std::mutex> lock(fMutex);
            if (fEnded.wait_for(lock, kWatchdog * 3, [this] { return fDone; })) return;
            std::fprintf(stderr, "The menu's wait outlasted its watchdog: stopped.\n");
            std::abort();
          }) {}
    ~CLastResort() {
      {
        std::lock_guard<std::mutex> lock(fMutex);
        fDone = true;
      }
      fEnded.notify_all();
      fThread.join();
    }

   private:
    std::mutex fMutex;
    std::condition_variable fEnded;
    bool fDone = false;
    std::thread fThread;
  };

  // What is wrong with the windows as the screen shows them (empty:
  // nothing): each is mapped, holds its pixels, and the screen shows its
  // own picture in its middle.
  static std::string Undrawn(const std::vector<std::pair<const char*, CABCWindow*>>& windows) {
    std::ostringstream wrong;
    for (const auto& [name, window] : windows) {
      auto* qt = static_cast<CQtWindow*>(window->GetNative());
      QWidget* widget = qt->GetWidget();
      if (!widget->isVisible() || !widget->testAttribute(Qt::WA_Mapped)) {
        wrong << name << " is not mapped" << (widget->isVisible() ? " (shown)" : "") << "; ";
        continue;
      }
      if (qt->HasGivenPixelsBack() || window->GetNative()->HasGivenPortPixelsBack()) {
        wrong << name << " gave its pixels back; ";
        continue;
      }
      const QPoint middle = widget->geometry().center();
      const uint32_t drawn = qt->GetPort()->GetPixelRGB(widget->width() / 2, widget->height() / 2);
      const uint32_t shown = gUser->ScreenPixel(middle.x(), middle.y());
      if (shown != drawn || shown == 0)
        wrong << name << " drew " << std::hex << drawn << " and the screen shows " << shown << std::dec
              << "; ";
    }
    return wrong.str();
  }

  static inline bool fReady = false;
  std::unique_ptr<CRecordingApplication> fApp;
  static inline CMenuBar* fBar = nullptr;
  CRecordingWindow* fDocument = nullptr;
  bool fSwitched = false;  // the menu of the other title opened
};

TEST_P(MenuXvfbTest, AMenuOfTheBarReturnsWhateverTheUserDoes) {
  const std::vector<SMenuRow> rows = {
      {"the focus leaves", "File", EFocus::kDocument, EUserAction::kFocusLeaves},
      {"the empty Window menu, the focus outside", "Window", EFocus::kOtherProgram, EUserAction::kNothing},
      {"the empty Window menu, a document active", "Window", EFocus::kDocument, EUserAction::kNothing},
      {"Escape, the focus outside", "File", EFocus::kOtherProgram, EUserAction::kEscape},
      {"Escape, a document active", "File", EFocus::kDocument, EUserAction::kEscape},
      {"a click elsewhere, the focus outside", "File", EFocus::kOtherProgram, EUserAction::kClickElsewhere},
      {"a click elsewhere, a document active", "File", EFocus::kDocument, EUserAction::kClickElsewhere},
      {"a click on the open menu's title, the focus outside", "File", EFocus::kOtherProgram,
       EUserAction::kClickTitle},
  };
  for (const SMenuRow& row : rows) {
    SCOPED_TRACE(row.fName);
    GiveFocus(row.fFocus);
    OpenAndAct(row);
    EXPECT_TRUE(fApp->fCommands.empty());
    shelltest::DeleteAllWindows();
    fDocument = nullptr;
    if (HasFailure()) return;
  }
}

TEST_P(MenuXvfbTest, AQuitSignalEndsAnOpenMenuAndTheProgramQuits) {
  ASSERT_TRUE(CQuitSignals::Install());
  GiveFocus(EFocus::kOtherProgram);
  OpenAndAct({"SIGTERM", "File", EFocus::kOtherProgram, EUserAction::kQuitSignal});
  EXPECT_TRUE(TurnUntil([this] { return fApp->GetRunState() == CApplication::kRequestingQuit; }));
}

// A quit signal while the user works in another program and a dialog of
// the program waits under an alert: the alert ends as its Cancel would,
// then the dialog, then the program quits.
TEST_P(MenuXvfbTest, AQuitSignalEndsAnAlertAndTheDialogUnderItWhileAnotherProgramIsActive) {
  ASSERT_TRUE(CQuitSignals::Install());
  GiveFocus(EFocus::kDocument);
  const auto answer = [](CAlertBox::EResult result) {
    return result == CAlertBox::kResult2 ? "Cancel" : result == CAlertBox::kDefaultResult1 ? "the default" : "none";
  };
  const auto bothShown = [] {
    int shown = 0;
    for (uint16_t i = 0; i < CABCWindow::CountWindows(); ++i) {
      CABCWindow* window = CABCWindow::GetEnumWindow(i);
      shown += window->IsModal() && Widget(window)->windowHandle()->isExposed();
    }
    return shown == 2;
  };
  std::vector<std::string> answers;
  bool alertOpened = false;
  bool left = false;
  bool requested = false;
  // The dialog opens the alert; once both show, the user goes to the other
  // program, and once the program has seen that, SIGTERM comes.
  fApp->fOnIdle = [&] {
    if (!alertOpened) {
      alertOpened = true;
      const CAlertBox::EResult result = CAlertBox::DoDefaultAlert("[WARN]Port 1 does not answer.[Cancel][Retry]");
      answers.push_back(std::string("alert ") + answer(result));
      return;
    }
    if (requested || !bothShown()) return;
    if (!left) {
      left = true;
      UserActivates(gOtherProgram);
      return;
    }
    if (gUser->ActiveWindow() != gOtherProgram || fApp->IsActive()) return;
    requested = true;
    std::raise(SIGTERM);
  };
  bool stuck = false;
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [&] {
    stuck = true;
    for (uint16_t i = 0; i < CABCWindow::CountWindows(); ++i) {
      if (CABCWindow::GetEnumWindow(i)->IsModal()) CABCWindow::GetEnumWindow(i)->MarkForClosing();
    }
  });
  watchdog.start(kWatchdog);
  answers.push_back(std::string("dialog ") + answer(CAlertBox::DoDefaultAlert("[NOTE]Send the patch?[Cancel][Send]")));
  fApp->fOnIdle = nullptr;
  EXPECT_TRUE(requested);
  EXPECT_FALSE(stuck) << "still open " << kWatchdog.count() << " s after the quit signal";
  EXPECT_EQ(answers, (std::vector<std::string>{"alert Cancel", "dialog Cancel"}));
  EXPECT_TRUE(TurnUntil([this] { return fApp->GetRunState() == CApplication::kRequestingQuit; }));
}

TEST_P(MenuXvfbTest, TheQuitKeyEndsAnOpenMenuAndQuits) {
  GiveFocus(EFocus::kDocument);
  OpenAndAct({"Ctrl+Q", "File", EFocus::kDocument, EUserAction::kQuitKey});
  EXPECT_TRUE(TurnUntil([this] { return !fApp->fCommands.empty(); }));
  EXPECT_EQ(fApp->fCommands, std::vector<uint32_t>{kQuitCommand});
}

TEST_P(MenuXvfbTest, MovingToAnotherTitleOpensThatMenu) {
  GiveFocus(EFocus::kDocument);
  OpenAndAct({"to Edit", "File", EFocus::kDocument, EUserAction::kOtherTitle});
  EXPECT_TRUE(fSwitched) << "the Edit menu never opened";
  EXPECT_TRUE(fApp->fCommands.empty());
}

// Every kind of menu ends the same way: the table runs over the kinds the
// program opens inside a document besides the bar's.
TEST_P(MenuXvfbTest, EveryMenuEndsTheSameWay) {
  ASSERT_TRUE(CQuitSignals::Install());
  for (const EMenuKind kind : {EMenuKind::kContext, EMenuKind::kPopUpButton}) {
    const char* const kindName = kind == EMenuKind::kContext ? "context menu" : "pop-up button";
    for (const EUserAction action :
         {EUserAction::kEscape, EUserAction::kClickElsewhere, EUserAction::kQuitKey, EUserAction::kQuitSignal}) {
      SCOPED_TRACE(std::string(kindName) + ", action " + std::to_string(static_cast<int>(action)));
      GiveFocus(EFocus::kDocument);
      OpenAndAct({kindName, nullptr, EFocus::kDocument, action, kind});
      if (action == EUserAction::kQuitKey) {
        EXPECT_TRUE(TurnUntil([this] { return !fApp->fCommands.empty(); }));
        EXPECT_EQ(fApp->fCommands, std::vector<uint32_t>{kQuitCommand});
      } else if (action == EUserAction::kQuitSignal) {
        EXPECT_TRUE(TurnUntil([this] { return fApp->GetRunState() == CApplication::kRequestingQuit; }));
      } else {
        EXPECT_TRUE(fApp->fCommands.empty());
      }
      fApp->fCommands.clear();
      fApp->BeginRunning();
      shelltest::DeleteAllWindows();
      fDocument = nullptr;
      if (HasFailure()) return;
    }
  }
}

// ---------------------------------------------------------------- the toolbar and the floaters in sight

// The user works in another program, so the toolbar and the floaters are
// hidden; then comes back through a menu of the bar or a dialog of the
// program's (the Open dialog). While it is open, both are mapped and the
// screen shows what they drew.
enum class EWayBack { kBarMenu, kOpenDialog };

TEST_P(MenuXvfbTest, TheToolbarAndTheFloatersAreDrawnWhileTheUserWorksInAMenuOrADialog) {
  auto* toolbar = new CApplicationToolbar(40);
  fApp->SetToolbar(toolbar);
  auto* floater = new CFloaterWindow("Floater", false, false);
  const CGlobalRect place(830, 120, 1000, 260);
  floater->PrimeAtPos(&place);
  GiveFocus(EFocus::kDocument);  // the user worked in the program before
  for (const EWayBack way : {EWayBack::kBarMenu, EWayBack::kOpenDialog}) {
    SCOPED_TRACE(way == EWayBack::kBarMenu ? "a menu of the bar" : "the Open dialog");
    GiveFocus(EFocus::kOtherProgram);
    ASSERT_TRUE(TurnUntil([&] { return !fApp->IsActive() && !Widget(toolbar)->isVisible(); }))
        << "the program never went to the background";
    std::string wrong = "the menu or the dialog never showed";
    const auto drawnBy = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool activated = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (way == EWayBack::kBarMenu ? !MenuShown()
                                    : dialog == nullptr || !dialog->windowHandle()->isExposed())
        return;
      if (way == EWayBack::kOpenDialog && !activated) {
        activated = true;
        UserActivates(dialog->winId());
      }
      wrong = Undrawn({{"the toolbar", toolbar}, {"the floater", floater}});
      if (!wrong.empty() && std::chrono::steady_clock::now() < drawnBy) return;
      user.stop();
      if (way == EWayBack::kBarMenu)
        gUser->TypeKey(XK_Escape);
      else
        dialog->reject();
    });
    user.start(10);
    CLastResort lastResort;
    if (way == EWayBack::kBarMenu) {
      ASSERT_TRUE(TurnUntil(
          [] { return MenuBarWidget() != nullptr && MenuBarWidget()->windowHandle()->isExposed(); }));
      const QPoint title = TitlePoint("File");
      gUser->Click(title.x(), title.y());
      TurnUntil([&] { return !user.isActive() && QApplication::activePopupWidget() == nullptr; },
                kWatchdog);
    } else {
      SFileDialogRequest request;
      request.fKind = SFileDialogRequest::kOpenFile;
      request.fClientName = "Shell Test";
      CFileDialogChooser::Get()->Choose(request);
    }
    EXPECT_EQ(wrong, "");
    while (QWidget* popUp = QApplication::activePopupWidget()) popUp->close();
  }
}

INSTANTIATE_TEST_SUITE_P(WindowSystems, MenuXvfbTest,
                         ::testing::Values(EWindowSystem::kBare, EWindowSystem::kOpenbox),
                         [](const ::testing::TestParamInfo<EWindowSystem>& info) {
                           return info.param == EWindowSystem::kBare ? "NoWindowManager" : "Openbox";
                         });

}  // namespace
