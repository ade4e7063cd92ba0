// Where a new patch window lies, the editor in this process on an Xvfb of
// the test's own, under openbox and without a window manager: File New
// opens the editor's own patch window at the place the preferences ask
// for (maximized, as at a first start, or at its default place), or the
// user clicks its zoom box. Its frame, the window manager's title bar
// included, lies below the toolbar from the moment it is shown, and never
// moves by itself, not when it is first activated either; maximized, it
// lies wholly on the screen. The first right-click on its canvas opens the
// canvas's context menu.

#include <gtest/gtest.h>

// Before Qt, whose keyword macros clash with names of the editor's.
#include "portable/Application/EditorApp.h"
#include "portable/Application/TBWindow.h"
#include "portable/Cables/PatchCanvas.h"
#include "portable/Cables/PatchView.h"
#include "portable/File/PrefManager.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "Core/Interface/QtWindow.h"
#include "Core/ShellTestSupport.h"
#include "support/TempHome.h"

using namespace NSRavlin;
using std::chrono::milliseconds;

namespace {

testsupport::CXvfb* gServer = nullptr;
testsupport::CXClient* gUser = nullptr;

// How the window comes to its place.
enum class EPlace {
  kFirstStart,   // the preferences of a first start: maximize windows on
  kMaximizeOff,  // the default place
  kZoomBox,      // opened as at a first start, then its zoom box clicked
};

struct SRow {
  const char* fName;
  EPlace fPlace;
  bool fOpenbox;
};

class CTestEditor : public CEditorApp {
 public:
  CTestEditor() : CEditorApp(&shelltest::CRecordingApplication::Info()) {}
  void BeginRunning() { SetRunState(kRunningEventLoop); }
};

class PatchWindowPlaceTest : public ::testing::TestWithParam<SRow> {
 protected:
  static void SetUpTestSuite() {
    const shelltest::SXvfbReady ready = shelltest::StartQtOnXvfb(gServer, gUser);
    fReady = ready.fQt && ready.fUser;
  }

  void SetUp() override {
    ASSERT_TRUE(fReady) << "no Xvfb or Qt X11 platform here";
    ASSERT_TRUE(UseWindowManager()) << "openbox did not start";
    gUser->MovePointer(1020, 760);
    // A first start: no preferences file.
    std::filesystem::remove_all(testsupport::TestHome() / ".config");
    shelltest::ApplicationResources();
    CEventQueue::Reset();
    MacInstallQtPlatform();
    fApp = std::make_unique<CTestEditor>();
    fApp->Initialize();
    fApp->BeginRunning();
  }
  void TearDown() override {
    if (fApp == nullptr) return;
    shelltest::DeleteAllWindows();
    fApp->CleanUp();
    fApp.reset();
    shelltest::DeleteAllWindows();
    MacRemoveQtPlatform();
    CEventQueue::Reset();
  }

  bool UseWindowManager() {
    const bool wanted = GetParam().fOpenbox;
    if (wanted == gServer->HasWindowManager()) return true;
    if (!wanted) {
      gServer->StopWindowManager();
      return true;
    }
    if (!gServer->StartWindowManager()) return false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!gUser->WindowManagerRunning()) {
      if (std::chrono::steady_clock::now() >= end) return false;
      std::this_thread::sleep_for(milliseconds(20));
    }
    return true;
  }

  // Turns of the main loop for `time`, calling `each` after every one.
  void TurnFor(milliseconds time, const std::function<void()>& each = nullptr) {
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
      fApp->DriveCompleteEventLoop();
      if (each) each();
    }
  }

  static QWidget* Widget(CABCWindow* window) { return static_cast<CQtWindow*>(window->GetNative())->GetWidget(); }

  // File New, as the menu command does it: the new patch window.
  CPatchView* NewPatchWindow() {
    std::vector<CABCWindow*> before;
    for (uint16_t i = 0; i < CABCWindow::CountWindows(); ++i) before.push_back(CABCWindow::GetEnumWindow(i));
    fApp->HandleMenuSelection(fApp->GetMenuBar(), CEditorApp::kCmdNew);
    CApplication::ForceSetup();
    for (uint16_t i = 0; i < CABCWindow::CountWindows(); ++i) {
      auto* view = dynamic_cast<CPatchView*>(CABCWindow::GetEnumWindow(i));
      if (view != nullptr && std::find(before.begin(), before.end(), view) == before.end()) return view;
    }
    return nullptr;
  }

  // The window as X shows it: framed by the window manager where one
  // runs (a title bar above the client), else mapped.
  bool Shown(CABCWindow* window) {
    QWidget* widget = Widget(window);
    if (!widget->isVisible()) return false;
    const auto frame = gUser->FrameRect(widget->winId());
    const int height = frame.fBottom - frame.fTop;
    return GetParam().fOpenbox ? height > widget->height() : height > 0;
  }

  // The user activates the window: through the window manager (a click on
  // its title bar), or without one as a click does.
  void UserActivates(CABCWindow* window) {
    QWidget* widget = Widget(window);
    if (GetParam().fOpenbox)
      gUser->ActivateThroughWindowManager(widget->winId());
    else
      widget->activateWindow();
  }

  static std::string Text(const testsupport::CXClient::SRect& rect) {
    std::ostringstream text;
    text << "(" << rect.fLeft << ", " << rect.fTop << ") - (" << rect.fRight << ", " << rect.fBottom << ")";
    return text.str();
  }

  static inline bool fReady = false;
  std::unique_ptr<CTestEditor> fApp;
};

TEST_P(PatchWindowPlaceTest, TheTitleBarLiesBelowTheToolbarAndTheWindowNeverJumps) {
  const SRow& row = GetParam();
  if (row.fPlace == EPlace::kMaximizeOff) CPrefManager::gPrefManager->fPrefData.fMaximizeWindows = false;
  CPatchView* window = NewPatchWindow();
  ASSERT_NE(window, nullptr);
  if (row.fPlace == EPlace::kZoomBox) {
    TurnFor(milliseconds(500));
    EventRecord click;
    click.what = kMouseDown;
    click.fWindow = window->GetNative();
    click.fPart = kInZoomOut;
    CEventQueue::Post(click);
  }
  // Every frame X shows the window with, from its first (after the zoom)
  // until well after the user first activated it from behind a second
  // window: one, whole below the toolbar.
  const uint64_t id = Widget(window)->winId();
  std::vector<testsupport::CXClient::SRect> frames;
  const auto follow = [&] {
    if (!Shown(window)) return;
    const auto frame = gUser->FrameRect(id);
    if (frames.empty() || Text(frames.back()) != Text(frame)) frames.push_back(frame);
  };
  TurnFor(milliseconds(1000), follow);
  ASSERT_FALSE(frames.empty()) << "the window was never shown";
  ASSERT_NE(NewPatchWindow(), nullptr);
  TurnFor(milliseconds(1000), follow);
  UserActivates(window);
  TurnFor(milliseconds(1500), follow);
  EXPECT_EQ(gUser->ActiveWindow(), id) << "the window was not activated";

  const auto bar = gUser->FrameRect(Widget(CTBWindow::gToolbar)->winId());
  ASSERT_GT(bar.fBottom, bar.fTop) << "no toolbar";
  std::string moves;
  for (const auto& frame : frames) moves += " " + Text(frame);
  EXPECT_EQ(frames.size(), 1U) << "the window moved:" << moves;
  EXPECT_GE(frames.front().fTop, bar.fBottom)
      << "the window's frame " << Text(frames.front()) << " lies under the toolbar " << Text(bar);
  if (row.fPlace == EPlace::kFirstStart) {
    // Maximized: the frame, the window manager's edges included, lies
    // wholly on the screen.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const auto& frame = frames.front();
    EXPECT_TRUE(frame.fLeft >= screen.left() && frame.fRight <= screen.right() + 1 &&
                frame.fBottom <= screen.bottom() + 1)
        << "the maximized window's frame " << Text(frame) << " leaves the screen " << screen.width()
        << " x " << screen.height();
  }
  if (row.fPlace == EPlace::kZoomBox) {
    int16_t width = 0, height = 0;
    window->GetApplicationRecommendedSize(&width, &height);
    EXPECT_EQ(Widget(window)->height(), height) << "the zoom box cut the window short";
    EXPECT_EQ(Widget(window)->width(), width);
  }
}

INSTANTIATE_TEST_SUITE_P(Places, PatchWindowPlaceTest,
                         ::testing::Values(SRow{"FirstStartUnderOpenbox", EPlace::kFirstStart, true},
                                           SRow{"MaximizeOffUnderOpenbox", EPlace::kMaximizeOff, true},
                                           SRow{"ZoomBoxUnderOpenbox", EPlace::kZoomBox, true},
                                           SRow{"FirstStartWithoutWindowManager", EPlace::kFirstStart, false}),
                         [](const ::testing::TestParamInfo<SRow>& info) { return info.param.fName; });

// The first right-click on the empty canvas of the editor's own patch
// window opens the canvas's context menu: right after File New, with the
// pointer where choosing from the menu bar left it (on the toolbar), and
// after the user activated the window from behind a second one. The click
// comes the moment the pointer arrives, before an idle pass saw it there.
class PatchWindowFirstClickTest : public PatchWindowPlaceTest {
 protected:
  // Turns until X shows the window active, the framework has it in front
  // and Qt has it drawn (or the time is up). openbox activates a window it
  // maps before Qt has heard of the mapping; the activation the program
  // holds until then is made when Qt hears of it, so the user's next
  // activation waits for that, as the user waits to see the window.
  bool TurnUntilActive(CPatchView* window) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (gUser->ActiveWindow() != Widget(window)->winId() ||
           CABCWindow::GetNonFloatingSelected() != window || !Widget(window)->windowHandle()->isExposed()) {
      if (std::chrono::steady_clock::now() >= end) return false;
      TurnFor(milliseconds(20));
    }
    return true;
  }

  // Right-clicks the middle of the window's canvas; true when the canvas
  // asked for its context menu.
  bool RightClickOpensTheCanvasMenu(CPatchView* window) {
    CPatchCanvas* canvas = window->GetCanvas(kPoly);
    const CLocalRect place = canvas->GetRect();
    const auto x = static_cast<int16_t>((place.fLeft + place.fRight) / 2);
    const auto y = static_cast<int16_t>((place.fTop + place.fBottom) / 2);
    EXPECT_EQ(window->GetRootView()->GetViewAtCoord(x, y), canvas)
        << "the middle is not the empty canvas";
    CGlobalRect client;
    window->GetClientRect(&client);
    // Where the menu bar's menu left the pointer, followed by idle passes.
    gUser->MovePointer(185, 30);
    TurnFor(milliseconds(200));
    int asked = 0;
    const auto previous = CNativeMenuManager::SetMenuChooser([&asked](CNativeMenu*, CGlobalPoint) {
      ++asked;
      return 0;
    });
    gUser->Click(client.fLeft + x, client.fTop + y, 3);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (asked == 0 && std::chrono::steady_clock::now() < end) TurnFor(milliseconds(20));
    CNativeMenuManager::SetMenuChooser(previous);
    return asked == 1;
  }
};

TEST_P(PatchWindowFirstClickTest, TheFirstRightClickOnTheCanvasOpensItsContextMenu) {
  CPatchView* window = NewPatchWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(TurnUntilActive(window));
  EXPECT_TRUE(RightClickOpensTheCanvasMenu(window)) << "after File New";
  CPatchView* second = NewPatchWindow();
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(TurnUntilActive(second));
  UserActivates(window);
  ASSERT_TRUE(TurnUntilActive(window));
  EXPECT_TRUE(RightClickOpensTheCanvasMenu(window)) << "after the user activated it";
}

INSTANTIATE_TEST_SUITE_P(WindowSystems, PatchWindowFirstClickTest,
                         ::testing::Values(SRow{"Openbox", EPlace::kFirstStart, true},
                                           SRow{"WithoutWindowManager", EPlace::kFirstStart, false}),
                         [](const ::testing::TestParamInfo<SRow>& info) { return info.param.fName; });

}  // namespace
