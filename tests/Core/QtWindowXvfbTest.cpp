// Activation on a real X server (an Xvfb of the test's own, no window
// manager), where the window system answers an activation a turn or more
// after it was asked for: what the framework asked for itself posts
// nothing, so that windows opened together under a floater never post
// title-bar clicks to one another round and round (issue 57); what the
// framework did not ask for brings the window to the front once; a click
// in a background window still brings it to the front, the floater stays
// in front of the documents. Skipped when Xvfb or Qt's X11 platform
// cannot be had.

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "Core/Interface/FloaterWindow.h"
#include "Core/Interface/QtWindow.h"
#include "Core/Platform/QtApplication.h"
#include "ShellTestSupport.h"
#include "support/Xvfb.h"

using namespace NSRavlin;
using shelltest::CRecordingApplication;
using shelltest::CRecordingWindow;

namespace {

testsupport::CXvfb* gServer = nullptr;

class QtWindowXvfbTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (QCoreApplication::instance() != nullptr) return;  // another platform already runs
    gServer = new testsupport::CXvfb;
    if (!gServer->Start()) return;
    qputenv("DISPLAY", QByteArray::fromStdString(gServer->Display()));
    qputenv("QT_QPA_PLATFORM", "xcb");
    fReady = shelltest::EnsureQApplication() != nullptr && QGuiApplication::platformName() == "xcb";
    // The application stays on its display until the process ends.
  }

  void SetUp() override {
    if (!fReady) GTEST_SKIP() << "no Xvfb or Qt X11 platform here";
    shelltest::ApplicationResources();
    CEventQueue::Reset();
    MacInstallQtPlatform();
    fApp = std::make_unique<CRecordingApplication>();
    fApp->Initialize();
    fApp->BeginRunning();
    CEventQueue::Reset();
  }
  void TearDown() override {
    if (!fReady) return;
    shelltest::DeleteAllWindows();
    fApp.reset();
    MacRemoveQtPlatform();
    CEventQueue::Reset();
  }

  static QWidget* Widget(CABCWindow* window) { return static_cast<CQtWindow*>(window->GetNative())->GetWidget(); }

  CRecordingWindow* OpenDocument(const char* title, int16_t left, int16_t top) {
    auto* window = new CRecordingWindow(title);
    const CGlobalRect frame(left, top, static_cast<int16_t>(left + 300), static_cast<int16_t>(top + 200));
    window->PrimeAtPos(&frame);
    return window;
  }

  CFloaterWindow* OpenFloater() {
    auto* floater = new CFloaterWindow("Floater", false, false);
    const CGlobalRect frame(700, 500, 900, 650);
    floater->PrimeAtPos(&frame);
    return floater;
  }

  // Turns of the event loop for `time` (real time: the X server answers in
  // its own time), each event handled as the main loop does; the title-bar
  // clicks that activations posted are counted.
  int TurnFor(std::chrono::milliseconds time) {
    int clicks = 0;
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
      EventRecord event;
      if (!CEventQueue::WaitNextEvent(kEveryEventMask, &event, 1)) continue;
      if (event.what == kMouseDown && event.fPart == kInDrag) ++clicks;
      fApp->MacHandleNativeEvent(&event);
    }
    return clicks;
  }

  // Turns until `ready` holds (or the time is up); adds the title-bar
  // clicks that activations posted meanwhile to `clicks`.
  bool TurnUntil(const std::function<bool()>& ready, int* clicks = nullptr,
                 std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!ready()) {
      if (std::chrono::steady_clock::now() >= end) return false;
      const int posted = TurnFor(std::chrono::milliseconds(20));
      if (clicks != nullptr) *clicks += posted;
    }
    return true;
  }

  // Turns until Qt's active window is `window`'s (or the time is up).
  bool TurnUntilActive(CABCWindow* window, int* clicks = nullptr) {
    return TurnUntil([window] { return QApplication::activeWindow() == Widget(window); }, clicks);
  }

  static inline bool fReady = false;
  std::unique_ptr<CRecordingApplication> fApp;
};

TEST_F(QtWindowXvfbTest, WindowsOpenedTogetherUnderAFloaterPostNoClicksToOneAnother) {
  CFloaterWindow* floater = OpenFloater();
  TurnFor(std::chrono::milliseconds(200));
  // Four documents in one turn, as enabling a port opens its slots'.
  std::vector<CRecordingWindow*> documents;
  for (int i = 0; i < 4; ++i)
    documents.push_back(OpenDocument("Slot", static_cast<int16_t>(40 * i), static_cast<int16_t>(100 + 40 * i)));
  EXPECT_EQ(TurnFor(std::chrono::milliseconds(1500)), 0);
  EXPECT_EQ(CABCWindow::GetNonFloatingSelected(), documents.back());
  EXPECT_EQ(CABCWindow::GetSelected(), floater);
  EXPECT_TRUE(TurnUntilActive(documents.back()));
  EXPECT_EQ(TurnFor(std::chrono::milliseconds(300)), 0);
}

TEST_F(QtWindowXvfbTest, AClickInABackgroundWindowStillBringsItToTheFrontUnderTheFloater) {
  CFloaterWindow* floater = OpenFloater();
  CRecordingWindow* back = OpenDocument("Back", 0, 100);
  CRecordingWindow* front = OpenDocument("Front", 200, 200);
  ASSERT_TRUE(TurnUntilActive(front));
  TurnFor(std::chrono::milliseconds(200));
  // Where only the back window lies.
  shelltest::PostMouse(kMouseDown, 20, 120, 1);
  shelltest::PostMouse(kMouseUp, 20, 120, 2);
  EXPECT_EQ(TurnFor(std::chrono::milliseconds(1000)), 0);
  EXPECT_EQ(back->fClicks, "C");
  EXPECT_EQ(CABCWindow::GetNonFloatingSelected(), back);
  EXPECT_EQ(CABCWindow::GetSelected(), floater);
  EXPECT_TRUE(TurnUntilActive(back));
  EXPECT_EQ(front->fClicks, "");
}

TEST_F(QtWindowXvfbTest, AnActivationTheFrameworkDidNotAskForBringsTheWindowToTheFrontOnce) {
  CFloaterWindow* floater = OpenFloater();
  CRecordingWindow* back = OpenDocument("Back", 0, 100);
  CRecordingWindow* front = OpenDocument("Front", 200, 200);
  ASSERT_TRUE(TurnUntilActive(front));
  TurnFor(std::chrono::milliseconds(200));
  // The user, through a window manager, activates the floater, then the
  // front document: each is in front of its kind already (the document
  // behind the floater, as documents always are), so nothing moves.
  Widget(floater)->activateWindow();
  EXPECT_EQ(TurnFor(std::chrono::milliseconds(500)), 0);
  Widget(front)->activateWindow();
  EXPECT_TRUE(TurnUntilActive(front));
  EXPECT_EQ(TurnFor(std::chrono::milliseconds(500)), 0);
  EXPECT_EQ(CABCWindow::GetNonFloatingSelected(), front);
  // Then the back document: one click in its title bar brings it to the
  // front, and the activation that click asks for posts nothing more.
  Widget(back)->activateWindow();
  int clicks = 0;
  EXPECT_TRUE(TurnUntil([back] { return CABCWindow::GetNonFloatingSelected() == back; }, &clicks));
  EXPECT_TRUE(TurnUntilActive(back, &clicks));
  clicks += TurnFor(std::chrono::milliseconds(500));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(CABCWindow::GetNonFloatingSelected(), back);
  EXPECT_EQ(CABCWindow::GetSelected(), floater);
}

}  // namespace
