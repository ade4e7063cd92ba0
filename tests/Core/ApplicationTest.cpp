// The application object driven through its event queue: the idle pass and
// its rate, boosts, the quit path with windows that refuse, deferred
// closing, clicks and double clicks, keys and menu keys, the menu bar,
// activation, suspend and resume, contained exceptions and open-document
// requests.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "Core/Interface/ApplicationToolbar.h"
#include "Core/Foundation/Exceptions.h"
#include "Core/Interface/FloaterWindow.h"
#include "Core/Graphics/GraphicManager.h"
#include "Core/Interface/HeadlessWindow.h"
#include "Core/Interface/InputSource.h"
#include "Core/Foundation/PosixUtils.h"
#include "Core/Platform/QtApplication.h"
#include "Core/Interface/QtWindow.h"
#include "Core/Foundation/Timer.h"
#include "ShellTestSupport.h"
#include "SleepWatch.h"
#include "support/AssertionRecorder.h"
#include "support/TempHome.h"
#include "support/TestClock.h"

using namespace NSRavlin;
using shelltest::CRecordingApplication;
using shelltest::CRecordingWindow;

namespace {

const auto* const gQt = ::testing::AddGlobalTestEnvironment(new shelltest::QtEnvironment);

constexpr uint16_t kCommand = CModifierKeyStatus::kMacCommandKeyBit;
constexpr uint16_t kShift = CModifierKeyStatus::kMacShiftKeyBit;
constexpr uint16_t kOption = CModifierKeyStatus::kMacOptionKeyBit;
constexpr uint16_t kControl = CModifierKeyStatus::kMacControlKeyBit;

class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shelltest::ApplicationResources();
    CEventQueue::Reset();
    fApp = std::make_unique<CRecordingApplication>();
    fApp->Initialize();
    fApp->BeginRunning();
    CEventQueue::Reset();  // not the launch request
  }
  void TearDown() override {
    shelltest::DeleteAllWindows();
    fApp.reset();
    CEventQueue::Reset();
  }

  CRecordingWindow* OpenWindow(const char* title, int16_t left, int16_t top, int16_t right, int16_t bottom) {
    auto* window = new CRecordingWindow(title);
    const CGlobalRect frame(left, top, right, bottom);
    window->PrimeAtPos(&frame);
    return window;
  }

  // Turns until a turn found no event and ran the idle pass. A turn that
  // ran it after an event (on a loaded machine, once the quiet part has
  // waited long enough) leaves events to come.
  void Settle() {
    for (int i = 0; i < 50; ++i) {
      const int idles = fApp->fIdleCount;
      fApp->IdleNow();
      fApp->DriveCompleteEventLoop();
      if (fApp->fIdleCount > idles && fApp->LastTurnFoundNoEvent()) return;
    }
    ADD_FAILURE() << "the loop did not settle";
  }

  std::unique_ptr<CRecordingApplication> fApp;
};

// --- idle

TEST_F(ApplicationTest, IdleRunsOnlyWhenMoreThanTheRateHasPassed) {
  testsupport::TestClock clock;
  fApp->SetIdleRate(50);
  fApp->IdleNow();
  fApp->DriveIdle();
  EXPECT_EQ(fApp->fIdleCount, 1);
  fApp->DriveIdle();  // at once: not yet
  EXPECT_EQ(fApp->fIdleCount, 1);
  clock.AdvanceMS(50);  // the rate itself: not yet
  fApp->DriveIdle();
  EXPECT_EQ(fApp->fIdleCount, 1);
  clock.AdvanceMS(1);
  fApp->DriveIdle();
  EXPECT_EQ(fApp->fIdleCount, 2);
  fApp->IdleNow();  // due again at once
  fApp->DriveIdle();
  EXPECT_EQ(fApp->fIdleCount, 3);
}

TEST_F(ApplicationTest, BoostsAreCountedAndRemoveTheRate) {
  fApp->StartBoostIdle();
  fApp->StartBoostIdle();
  fApp->StopBoostIdle();
  EXPECT_TRUE(fApp->IsIdleBoosted());
  fApp->DriveIdle();
  fApp->DriveIdle();
  EXPECT_EQ(fApp->fIdleCount, 2);
  fApp->StopBoostIdle();
  EXPECT_FALSE(fApp->IsIdleBoosted());
  testsupport::AssertionRecorder rec;
  fApp->StopBoostIdle();
  EXPECT_EQ(rec.Count(), 1);
  EXPECT_FALSE(fApp->IsIdleBoosted());
}

TEST_F(ApplicationTest, ABoostedLoopIdlesOnEveryTurnWithoutSleeping) {
  fApp->SetIdleRate(shelltest::kAnHourMS);
  fApp->StartBoostIdle();
  shelltest::CSleepWatch watch;
  for (int i = 0; i < 5; ++i) fApp->DriveCompleteEventLoop();
  EXPECT_EQ(fApp->fIdleCount, 5);
  EXPECT_EQ(watch.Sleeps(), 0);
  fApp->StopBoostIdle();
}

TEST_F(ApplicationTest, IdleNowFromAnotherThreadEndsTheSleepWithAnIdlePass) {
  // A MIDI answer arrives on its own thread while the loop sleeps: the loop
  // wakes and idles at once instead of after its sleep, here an hour (the
  // watch fails the test if only its watchdog ended the sleep).
  fApp->SetIdleRate(shelltest::kAnHourMS);
  fApp->IdleNow();
  fApp->DriveCompleteEventLoop();  // the last pass: now
  const int idles = fApp->fIdleCount;
  ASSERT_EQ(idles, 1);
  shelltest::CSleepWatch watch;
  EXPECT_TRUE(watch.WakeOnceAsleep([this] { fApp->DriveCompleteEventLoop(); }, [this] { fApp->IdleNow(); }))
      << "the loop never slept";
  EXPECT_EQ(fApp->fIdleCount, idles + 1);
}

TEST_F(ApplicationTest, SleepTicksFollowTheIdleRate) {
  fApp->SetIdleRate(50);
  EXPECT_EQ(fApp->GetIdleSleepTicks(), 3u);
  fApp->SetIdleRate(16);
  EXPECT_EQ(fApp->GetIdleSleepTicks(), 0u);
}

TEST_F(ApplicationTest, TheMemoryReserveComesBackWhenThereIsRoom) {
  ASSERT_TRUE(fApp->HasMemoryReserve());
  MacSetLargestFreeBlockForTesting(1000);  // short of memory
  EXPECT_EQ(fApp->DoGrowZone(5000), 40000);
  EXPECT_FALSE(fApp->HasMemoryReserve());
  EXPECT_EQ(fApp->DoGrowZone(5000), 0);  // nothing left to give
  fApp->Idle();
  EXPECT_FALSE(fApp->HasMemoryReserve());
  MacSetLargestFreeBlockForTesting(-1);  // plenty again
  fApp->Idle();
  EXPECT_TRUE(fApp->HasMemoryReserve());
}

// --- quitting

TEST_F(ApplicationTest, AWindowThatRefusesCancelsTheQuit) {
  CRecordingWindow* back = OpenWindow("back", 0, 0, 100, 100);
  CRecordingWindow* front = OpenWindow("front", 20, 20, 120, 120);
  front->fCloseAnswer = false;
  Settle();
  fApp->RequestQuit();
  fApp->DriveCompleteEventLoop();
  EXPECT_EQ(fApp->GetRunState(), CApplication::kRunningEventLoop);
  EXPECT_EQ(front->fCloseAsked, 1);
  EXPECT_EQ(back->fCloseAsked, 0);  // asked front to back; the refusal stops it
  EXPECT_EQ(CABCWindow::CountWindows(), 2);

  // A later request tries again.
  front->fCloseAnswer = true;
  fApp->RequestQuit();
  fApp->DriveCompleteEventLoop();
  EXPECT_EQ(fApp->GetRunState(), CApplication::kQuitting);
  EXPECT_EQ(CABCWindow::CountWindows(), 0);
}

TEST_F(ApplicationTest, TheApplicationRefusingCancelsBeforeAnyWindowIsAsked) {
  CRecordingWindow* window = OpenWindow("w", 0, 0, 100, 100);
  fApp->fSaveAllAnswer = false;
  Settle();
  fApp->RequestQuit();
  fApp->DriveCompleteEventLoop();
  EXPECT_EQ(fApp->fSaveAllCount, 1);
  EXPECT_EQ(window->fCloseAsked, 0);
  EXPECT_EQ(fApp->GetRunState(), CApplication::kRunningEventLoop);
}

TEST_F(ApplicationTest, AQuitWaitsWhileEventsArrive) {
  testsupport::TestClock clock;  // stands still: the events come without a pause
  OpenWindow("w", 0, 0, 100, 100);
  Settle();
  shelltest::PostKey(kKeyDown, CKeySpec::kA, 'a');
  fApp->RequestQuit();
  fApp->DriveCompleteEventLoop();  // the key
  EXPECT_EQ(fApp->GetRunState(), CApplication::kRequestingQuit);
  EXPECT_EQ(CABCWindow::CountWindows(), 1);
  fApp->DriveCompleteEventLoop();  // a quiet turn: now
  EXPECT_EQ(fApp->GetRunState(), CApplication::kQuitting);
}

// An event source that never runs dry, as a window system answering the
// program's own requests round and round: every pump posts an event (a
// mouse move, which nobody handles), and the clock moves on by `stepMS`.
class CEndlessEventSource : public CEventSource {
 public:
  CEndlessEventSource(testsupport::TestClock* clock, uint32_t stepMS) : fClock(clock), fStepMS(stepMS) {
    fPrevious = CEventQueue::SetEventSource(this);
  }
  ~CEndlessEventSource() override { CEventQueue::SetEventSource(fPrevious); }
  void Pump() override {
    fClock->AdvanceMS(fStepMS);
    if (CEventQueue::PostEvent(kOSEvent, 0xFAu << 24)) ++fPosted;
  }
  void Sleep(int32_t) override { ++fSleeps; }
  void Wake() override {}

  int fPosted = 0;
  int fSleeps = 0;

 private:
  testsupport::TestClock* fClock;
  uint32_t fStepMS;
  CEventSource* fPrevious = nullptr;
};

TEST_F(ApplicationTest, AnEventSourceThatNeverRunsDryStillLetsTheIdlePassAndAQuitThrough) {
  testsupport::TestClock clock;
  OpenWindow("w", 0, 0, 100, 100);
  fApp->SetIdleRate(50);
  Settle();  // the last quiet turn for a while
  std::vector<int32_t> idles{clock.NowMS()};
  fApp->fOnIdle = [&] { idles.push_back(clock.NowMS()); };

  // Three seconds of events 10 ms apart: every turn gets one, none is
  // quiet, and still the idle pass runs at least every
  // kMaxQuietWaitMS (plus the step that passed it).
  constexpr uint32_t kStepMS = 10;
  CEndlessEventSource source(&clock, kStepMS);
  for (int turn = 0; turn < 300; ++turn) fApp->DriveCompleteEventLoop();
  EXPECT_EQ(source.fPosted, 300);
  EXPECT_EQ(source.fSleeps, 0);
  ASSERT_GE(idles.size(), 1u + 3000 / (CApplication::kMaxQuietWaitMS + kStepMS));
  for (size_t i = 1; i < idles.size(); ++i)
    EXPECT_LE(idles[i] - idles[i - 1], static_cast<int32_t>(CApplication::kMaxQuietWaitMS + kStepMS)) << i;

  // A quit asked for meanwhile (SIGTERM, File > Quit) is carried out
  // within the same time, between two events.
  fApp->RequestQuit();
  const int32_t asked = clock.NowMS();
  ASSERT_TRUE(fApp->TurnUntil([this] { return fApp->GetRunState() == CApplication::kQuitting; }, 100));
  EXPECT_LE(clock.NowMS() - asked, static_cast<int32_t>(CApplication::kMaxQuietWaitMS + kStepMS));
  EXPECT_EQ(CABCWindow::CountWindows(), 0);  // the window was asked and closed
}

TEST_F(ApplicationTest, AnEventSourceThatNeverRunsDryStillLetsTheIdlePassThroughUnderAModalDialog) {
  // With or without a quit asked for while the dialog is open (SIGTERM):
  // the link goes on under the dialog, and the quit waits for the main
  // loop, that is for the dialog to close.
  for (const bool quitPending : {false, true}) {
    SCOPED_TRACE(quitPending ? "quit pending" : "no quit");
    testsupport::TestClock clock;
    fApp->SetIdleRate(50);
    Settle();
    if (quitPending) fApp->RequestQuit();
    const int idles = fApp->fIdleCount;
    {
      CEndlessEventSource source(&clock, 10);
      for (int turn = 0; turn < 100; ++turn) fApp->DriveEventLoop();  // one second
      EXPECT_EQ(source.fPosted, 100);
    }
    EXPECT_GE(fApp->fIdleCount - idles, 1000 / static_cast<int>(CApplication::kMaxQuietWaitMS + 10));
    EXPECT_EQ(fApp->GetRunState(),
              quitPending ? CApplication::kRequestingQuit : CApplication::kRunningEventLoop);
  }
  // The dialog closed: the main loop's next quiet turn quits.
  fApp->DriveCompleteEventLoop();
  EXPECT_EQ(fApp->GetRunState(), CApplication::kQuitting);
}

TEST_F(ApplicationTest, RequestingAQuitWhileQuittingIsReported) {
  fApp->RequestQuit();
  fApp->DriveCompleteEventLoop();
  ASSERT_EQ(fApp->GetRunState(), CApplication::kQuitting);
  testsupport::AssertionRecorder rec;
  fApp->RequestQuit();
  EXPECT_EQ(rec.Count(), 1);
  EXPECT_EQ(fApp->GetRunState(), CApplication::kQuitting);
  // The quit request from outside says nothing then.
  MacPostHighLevelEvent(kQuitApplicationEvent);
  EventRecord event;
  ASSERT_TRUE(CEventQueue::Get(kHighLevelEventMask, &event));
  fApp->MacHandleNativeEvent(&event);
  EXPECT_EQ(rec.Count(), 1);
}

TEST(ApplicationRun, AQuitDuringInitializeIsOverwrittenAndTheLoopRuns) {
  shelltest::ApplicationResources();
  CEventQueue::Reset();
  CRecordingApplication app;
  CApplication::ERunState stateAtFirstIdle = CApplication::kInitializing;
  app.fOnInitialize = [&app] { app.RequestQuit(); };
  app.fOnIdle = [&app, &stateAtFirstIdle] {
    if (app.fIdleCount == 1) stateAtFirstIdle = app.GetRunState();
    if (app.fIdleCount == 2) app.RequestQuit();
  };
  app.Run();
  EXPECT_EQ(stateAtFirstIdle, CApplication::kRunningEventLoop);
  EXPECT_EQ(app.GetRunState(), CApplication::kQuitting);
  EXPECT_GE(app.fIdleCount, 1);
  // The launch request ('oapp') was carried out once running.
  ASSERT_EQ(app.fOpened.size(), 1u);
  EXPECT_EQ(app.fOpened[0], "default");
  CEventQueue::Reset();
}

// --- deferred closing

TEST_F(ApplicationTest, WindowsCloseAtTheNextIdlePass) {
  CRecordingWindow* window = OpenWindow("w", 0, 0, 100, 100);
  window->TryClosing();
  window->TryClosing();  // twice: deleted once
  EXPECT_TRUE(CABCWindow::IsWindow(window));
  Settle();
  EXPECT_FALSE(CABCWindow::IsWindow(window));
  EXPECT_EQ(CABCWindow::CountWindows(), 0);
}

TEST_F(ApplicationTest, ARefusingWindowIsNotMarked) {
  CRecordingWindow* window = OpenWindow("w", 0, 0, 100, 100);
  window->fCloseAnswer = false;
  window->TryClosing();
  Settle();
  EXPECT_TRUE(CABCWindow::IsWindow(window));
}

TEST_F(ApplicationTest, TheCloseBoxAsksTheWindow) {
  CRecordingWindow* window = OpenWindow("w", 0, 0, 100, 100);
  window->fCloseAnswer = false;
  EventRecord closeBox;
  closeBox.what = kMouseDown;
  closeBox.fPart = kInGoAway;
  closeBox.fWindow = window->GetNative();
  CEventQueue::Post(closeBox);
  Settle();
  EXPECT_EQ(window->fCloseAsked, 1);
  EXPECT_TRUE(CABCWindow::IsWindow(window));
  window->fCloseAnswer = true;
  CEventQueue::Post(closeBox);
  Settle();
  EXPECT_FALSE(CABCWindow::IsWindow(window));
}

// --- clicks

TEST_F(ApplicationTest, ClicksAndDoubleClicks) {
  CRecordingWindow* window = OpenWindow("w", 100, 100, 300, 300);
  Settle();
  const uint32_t t = 1000;
  shelltest::PostMouse(kMouseDown, 150, 150, t);
  shelltest::PostMouse(kMouseDown, 150, 150, t + 2);
  shelltest::PostMouse(kMouseDown, 150, 150, t + 4);  // single again
  Settle();
  EXPECT_EQ(window->fClicks, "CDC");
  ASSERT_FALSE(window->fClickPoints.empty());
  EXPECT_EQ(window->fClickPoints[0], std::make_pair(50, 50));  // window-local

  window->fClicks.clear();
  shelltest::PostMouse(kMouseDown, 200, 200, t + 100);
  shelltest::PostMouse(kMouseDown, 204, 196, t + 101);  // 4 pixels: double
  shelltest::PostMouse(kMouseDown, 250, 250, t + 200);
  shelltest::PostMouse(kMouseDown, 255, 250, t + 201);  // 5 pixels: single
  Settle();
  EXPECT_EQ(window->fClicks, "CDCC");

  window->fClicks.clear();
  const uint32_t late = t + 300 + static_cast<uint32_t>(CMouse::GetDoubleClickTicks());
  shelltest::PostMouse(kMouseDown, 150, 150, t + 300);
  shelltest::PostMouse(kMouseDown, 150, 150, late);  // too late
  Settle();
  EXPECT_EQ(window->fClicks, "CC");
}

TEST_F(ApplicationTest, ClicksInTwoWindowsAreSingle) {
  CRecordingWindow* left = OpenWindow("left", 0, 0, 100, 100);
  CRecordingWindow* right = OpenWindow("right", 200, 0, 300, 100);
  Settle();
  shelltest::PostMouse(kMouseDown, 50, 50, 10);
  shelltest::PostMouse(kMouseDown, 250, 50, 11);
  Settle();
  EXPECT_EQ(left->fClicks, "C");
  EXPECT_EQ(right->fClicks, "C");
}

TEST_F(ApplicationTest, AControlClickOpensTheContextMenuAndIsNoClick) {
  CRecordingWindow* window = OpenWindow("w", 0, 0, 100, 100);
  Settle();
  shelltest::PostMouse(kMouseDown, 30, 30, 10);
  shelltest::PostMouse(kMouseDown, 30, 30, 11, kControl);
  shelltest::PostMouse(kMouseDown, 30, 30, 12);  // still a double click with the first
  Settle();
  EXPECT_EQ(window->fContextMenus, 1);
  EXPECT_EQ(window->fClicks, "CD");
}

TEST_F(ApplicationTest, AClickReachesABackgroundWindowBeforeItComesToTheFront) {
  CRecordingWindow* back = OpenWindow("back", 0, 0, 200, 200);
  CRecordingWindow* front = OpenWindow("front", 100, 100, 300, 300);
  Settle();
  ASSERT_EQ(CABCWindow::GetSelected(), front);
  shelltest::PostMouse(kMouseDown, 50, 50, 10);
  Settle();
  EXPECT_EQ(back->fClicks, "C");
  EXPECT_EQ(CABCWindow::GetSelected(), back);
  // The click in the overlap goes to the window in front.
  shelltest::PostMouse(kMouseDown, 150, 150, 100);
  Settle();
  EXPECT_EQ(back->fClicks, "CC");
  EXPECT_EQ(front->fClicks, "");
}

class CReleaseView : public CView {
 public:
  using CView::CView;
  void Release() override {
    ++fReleases;
    EndMouseCapture();
  }
  int fReleases = 0;
};

TEST_F(ApplicationTest, AMouseUpOutsideEveryWindowStillEndsTheCapture) {
  CRecordingWindow* window = OpenWindow("w", 0, 0, 100, 100);
  auto* view = new CReleaseView(window->GetRootView());
  Settle();
  ASSERT_TRUE(view->BeginMouseCapture());
  shelltest::PostMouse(kMouseUp, 500, 500, 10);
  Settle();
  EXPECT_EQ(view->fReleases, 1);
  EXPECT_EQ(CView::GetMouseCaptureOwner(), nullptr);
  EXPECT_EQ(window->fDrops, 0);
  shelltest::PostMouse(kMouseUp, 10, 10, 20);  // inside: a drop
  Settle();
  EXPECT_EQ(window->fDrops, 1);
  delete view;
}

// A view that counts the mouse coming to rest on it and leaving.
class CHoverView : public CView {
 public:
  using CView::CView;
  void MouseEntered() override { ++fEntered; }
  void MouseExited() override { ++fExited; }
  int fEntered = 0, fExited = 0;
};

TEST_F(ApplicationTest, TheReleaseShowsAtOnceWhatTheMouseLeftAndNowRestsOn) {
  CRecordingWindow* window = OpenWindow("w", 0, 0, 100, 100);
  auto* left = new CHoverView(window->GetRootView());
  auto* right = new CHoverView(window->GetRootView());
  const CLocalRect leftRect(0, 0, 50, 50), rightRect(50, 0, 100, 50);
  left->Position(&leftRect);
  right->Position(&rightRect);
  CScriptedInput mouse;
  mouse.MoveTo(10, 10);
  Settle();
  ASSERT_EQ(left->fEntered, 1);
  // A drag holds the mouse and carries it over to the other view.
  auto* holder = new CReleaseView(window->GetRootView());
  ASSERT_TRUE(holder->BeginMouseCapture());
  mouse.Press();
  mouse.MoveTo(70, 10);
  mouse.Release();
  EventRecord up;
  up.what = kMouseUp;
  up.where = CGlobalPoint(70, 10);
  const int idles = fApp->fIdleCount;
  fApp->MacHandleNativeEvent(&up);
  EXPECT_EQ(fApp->fIdleCount, idles);  // no idle pass needed
  EXPECT_EQ(left->fExited, 1);
  EXPECT_EQ(right->fEntered, 1);
  delete holder;
  delete right;
  delete left;
}

// The mouse rested on the left view when an idle pass last looked; the
// press comes on the right one before the next pass: the right view is the
// one the mouse rests on for that click, whichever button.
TEST_F(ApplicationTest, AClickBeforeAnyIdlePassSawThePointerArriveReachesTheViewUnderIt) {
  CRecordingWindow* window = OpenWindow("w", 0, 0, 100, 100);
  shelltest::CRestingMouseView left(window->GetRootView()), right(window->GetRootView());
  const CLocalRect leftRect(0, 0, 50, 50), rightRect(50, 0, 100, 50);
  left.Position(&leftRect);
  right.Position(&rightRect);
  for (const uint16_t modifiers : {uint16_t{0}, kControl}) {
    SCOPED_TRACE(modifiers == 0 ? "left button" : "right button");
    CScriptedInput mouse;
    mouse.MoveTo(10, 10);
    Settle();
    ASSERT_EQ(CView::GetMouseView(), &left);
    mouse.MoveTo(70, 10);
    EventRecord down;
    down.what = kMouseDown;
    down.where = CGlobalPoint(70, 10);
    down.modifiers = modifiers;
    fApp->MacHandleNativeEvent(&down);
    EXPECT_EQ(right.fClicks + right.fContextMenus, 1);
    EXPECT_EQ(modifiers == 0 ? right.fClicks : right.fContextMenus, 1);
    EXPECT_EQ(left.fClicks + left.fContextMenus, 0);
    right.fClicks = right.fContextMenus = 0;
  }
}

class CThrowingWindow : public CRecordingWindow {
 public:
  using CRecordingWindow::CRecordingWindow;
  void Click(const CClickSpec&) override { throw XBase(); }
};

TEST_F(ApplicationTest, AnExceptionInAHandlerIsReportedAndTheLoopGoesOn) {
  auto* window = new CThrowingWindow("throws");
  const CGlobalRect frame(0, 0, 100, 100);
  window->PrimeAtPos(&frame);
  Settle();
  testsupport::AssertionRecorder rec;
  shelltest::PostMouse(kMouseDown, 10, 10, 10);
  shelltest::PostKey(kKeyDown, CKeySpec::kB, 'b');
  Settle();
  EXPECT_EQ(rec.Count(), 1);
  ASSERT_EQ(window->fKeys.size(), 1u);  // the next event was handled
  EXPECT_EQ(window->fKeys[0].fASCII, 'b');
}

// Handlers are public and also called from outside the loop (the file
// dialogs hand update events over): a missing record is reported, never
// read.
TEST_F(ApplicationTest, EveryHandlerReportsAMissingEventRecord) {
  using THandler = void (CApplication::*)(EventRecord*);
  const THandler handlers[] = {
      &CApplication::MacHandleNativeEvent,   &CApplication::MacHandleMouseDown,
      &CApplication::MacHandleMouseUp,       &CApplication::MacHandleKeyEvent,
      &CApplication::MacHandleUpdateEvent,   &CApplication::MacHandleActivateEvent,
      &CApplication::MacHandleOSEvent,       &CApplication::MacHandleDiskEvent,
      &CApplication::MacClickMenuBar,
  };
  auto* window = OpenWindow("target", 0, 0, 100, 100);
  int index = 0;
  for (const THandler handler : handlers) {
    testsupport::AssertionRecorder rec;
    (fApp.get()->*handler)(nullptr);
    EXPECT_EQ(rec.Count(), 1) << "handler " << index++;
  }
  testsupport::AssertionRecorder rec;
  fApp->MacClickInWindowContent(window, nullptr);
  fApp->MacClickInWindowContent(nullptr, nullptr);
  EXPECT_EQ(rec.Count(), 2);
  EXPECT_TRUE(window->fClicks.empty());
}

// --- keys and menus

class MenuApplicationTest : public ApplicationTest {
 protected:
  void SetUp() override {
    ApplicationTest::SetUp();
    auto item = [](const char* name, uint32_t id, char key) {
      CMenuItemInfo info;
      info.SetName(name);
      info.fCommandID = id;
      info.fShortCutKey = key;
      return info;
    };
    fFile = std::make_unique<CMenu>("File", 0, 0);
    const CMenuItemInfo open = item("Open", 101, 'O');
    const CMenuItemInfo close = item("Close", 102, 'W');
    fFile->AppendItem(&open);
    fFile->AppendItem(&close);
    fBar.AppendMenu(fFile.get());
    fBar.Enable();
    fApp->fMenuBar = &fBar;
    fApp->SetCloseMenuCommandID(102);
    // The application enables Open whenever it is asked.
    fApp->fOnSetupMenus = [](CMenuBar* bar) { bar->SetMenuItemEnable(101, true); };
  }
  void TearDown() override {
    fApp->fMenuBar = nullptr;
    ApplicationTest::TearDown();
  }

  CMenuBar fBar;
  std::unique_ptr<CMenu> fFile;
};

TEST_F(MenuApplicationTest, CommandKeysAreMenuKeys) {
  shelltest::PostKey(kKeyDown, CKeySpec::kO, 'o', kCommand);
  shelltest::PostKey(kKeyDown, CKeySpec::kO, 'o', kCommand | kControl);  // control does not matter
  Settle();
  EXPECT_EQ(fApp->fCommands, (std::vector<uint32_t>{101, 101}));
  EXPECT_TRUE(fApp->fKeys.empty());
}

TEST_F(MenuApplicationTest, CommandWithShiftOrOptionGoesToTheViews) {
  shelltest::PostKey(kKeyDown, CKeySpec::kO, 'o', kCommand | kShift);
  shelltest::PostKey(kKeyDown, CKeySpec::kO, 'o', kCommand | kOption);
  Settle();
  EXPECT_TRUE(fApp->fCommands.empty());
  EXPECT_EQ(fApp->fKeys.size(), 2u);
}

TEST_F(MenuApplicationTest, AKeyReleaseNeverGoesToTheMenus) {
  CEventQueue::SetSystemEventMask(kEveryEventMask);
  shelltest::PostKey(kKeyUp, CKeySpec::kO, 'o', kCommand);
  Settle();
  EXPECT_TRUE(fApp->fCommands.empty());
  ASSERT_EQ(fApp->fKeys.size(), 1u);
  EXPECT_EQ(fApp->fKeys[0].fState, CKeySpec::kUp);
}

TEST_F(MenuApplicationTest, ADisabledBarOrAKeyOfNoItemGoesToTheViews) {
  shelltest::PostKey(kKeyDown, CKeySpec::kZ, 'z', kCommand);  // no item
  Settle();
  fBar.Disable();
  shelltest::PostKey(kKeyDown, CKeySpec::kO, 'o', kCommand);
  Settle();
  fBar.Enable();
  EXPECT_TRUE(fApp->fCommands.empty());
  EXPECT_EQ(fApp->fKeys.size(), 2u);
}

TEST_F(MenuApplicationTest, AnItemNobodyEnablesIsNoCommand) {
  shelltest::PostKey(kKeyDown, CKeySpec::kW, 'w', kCommand);  // Close: no window wants it
  Settle();
  EXPECT_TRUE(fApp->fCommands.empty());
  EXPECT_EQ(fApp->fKeys.size(), 1u);
}

TEST_F(MenuApplicationTest, CommandsTravelFromTheFrontWindowToTheApplication) {
  CRecordingWindow* window = OpenWindow("w", 0, 0, 100, 100);
  Settle();
  // The document window enables Close and carries it out itself.
  shelltest::PostKey(kKeyDown, CKeySpec::kW, 'w', kCommand);
  shelltest::PostKey(kKeyDown, CKeySpec::kO, 'o', kCommand);
  Settle();
  EXPECT_EQ(fApp->fCommands, (std::vector<uint32_t>{101}));
  EXPECT_FALSE(CABCWindow::IsWindow(window));
}

TEST_F(MenuApplicationTest, AClickInTheMenuBarSetsUpAndCarriesOutTheChoice) {
  int32_t answer = (static_cast<int32_t>(fFile->MacGetMenuID()) << 16) | 1;
  const auto previous = CNativeMenuManager::SetMenuChooser([&answer](CNativeMenu*, CGlobalPoint) { return answer; });
  EventRecord click;
  click.what = kMouseDown;
  click.fPart = kInMenuBar;
  CEventQueue::Post(click);
  Settle();
  EXPECT_EQ(fApp->fCommands, (std::vector<uint32_t>{101}));
  EXPECT_EQ(fApp->fSetupMenusCount, 2);  // before the choice and again before the command
  answer = (static_cast<int32_t>(fFile->MacGetMenuID()) << 16) | 2;  // Close: disabled
  CEventQueue::Post(click);
  Settle();
  EXPECT_EQ(fApp->fCommands.size(), 1u);
  CNativeMenuManager::SetMenuChooser(previous);
}

TEST_F(MenuApplicationTest, ModalDialogsDisableTheBarForTheirLifetime) {
  auto* dialog = new CModalDialog(fApp.get(), CModalDialog::kNoContextHelp, "Modal");
  dialog->PrimeAtCentre();
  bool barEnabledInside = true;
  int turns = 0;
  fApp->fOnIdle = [&] {
    ++turns;
    barEnabledInside = fBar.IsEnabled();
    dialog->TryClosing();
  };
  CModalDialog::DoModalDialog(dialog);
  fApp->fOnIdle = nullptr;
  EXPECT_FALSE(barEnabledInside);
  EXPECT_TRUE(fBar.IsEnabled());
  EXPECT_EQ(turns, 1);
  EXPECT_FALSE(CABCWindow::IsWindow(dialog));
}

// --- keys to windows and floaters

class CTypingFloater : public CFloaterWindow {
 public:
  CTypingFloater(bool canType) : CFloaterWindow("floater", false, canType) {}
  void HandleKeyDownUp(const CKeySpec* key) override { fKeys.push_back(*key); }
  std::vector<CKeySpec> fKeys;
};

TEST_F(ApplicationTest, KeysReachAFloaterOnlyWhileItHoldsTheCaptureAndMayType) {
  CRecordingWindow* document = OpenWindow("doc", 0, 0, 200, 200);
  auto* floater = new CTypingFloater(true);
  const CGlobalRect frame(300, 0, 400, 100);
  floater->PrimeAtPos(&frame);
  Settle();
  shelltest::PostKey(kKeyDown, CKeySpec::kA, 'a');
  Settle();
  EXPECT_EQ(document->fKeys.size(), 1u);  // no capture yet
  shelltest::PostMouse(kMouseDown, 350, 50, 10);  // a click in the floater
  shelltest::PostKey(kKeyDown, CKeySpec::kB, 'b');
  Settle();
  ASSERT_EQ(floater->fKeys.size(), 1u);
  EXPECT_EQ(floater->fKeys[0].fASCII, 'b');
  shelltest::PostMouse(kMouseDown, 50, 50, 100);  // a click elsewhere ends it
  shelltest::PostKey(kKeyDown, CKeySpec::kC, 'c');
  Settle();
  EXPECT_EQ(floater->fKeys.size(), 1u);
  EXPECT_EQ(document->fKeys.size(), 2u);
}

TEST_F(ApplicationTest, AFloaterThatCannotTypeLeavesKeysToTheDocument) {
  CRecordingWindow* document = OpenWindow("doc", 0, 0, 200, 200);
  auto* floater = new CTypingFloater(false);
  const CGlobalRect frame(300, 0, 400, 100);
  floater->PrimeAtPos(&frame);
  Settle();
  shelltest::PostMouse(kMouseDown, 350, 50, 10);
  shelltest::PostKey(kKeyDown, CKeySpec::kB, 'b');
  Settle();
  EXPECT_EQ(CFloaterWindow::gFloaterKeyboardCapture, floater);
  EXPECT_TRUE(floater->fKeys.empty());
  EXPECT_EQ(document->fKeys.size(), 1u);
}

TEST_F(ApplicationTest, WithoutWindowsKeysReachTheApplication) {
  shelltest::PostKey(kKeyDown, CKeySpec::kTab, '\t');
  Settle();
  ASSERT_EQ(fApp->fKeys.size(), 1u);
  EXPECT_EQ(fApp->fKeys[0].fVirtualKey, CKeySpec::kTab);
}

// --- drawing, activation, foreground

TEST_F(ApplicationTest, UpdateEventsPaintThePendingArea) {
  CRecordingWindow* window = OpenWindow("w", 0, 0, 100, 100);
  EXPECT_TRUE(window->HasUpdateArea());
  Settle();
  EXPECT_FALSE(window->HasUpdateArea());
}

class CActivationWindow : public CRecordingWindow {
 public:
  using CRecordingWindow::CRecordingWindow;
  void Activate() override {
    ++fActivations;
    CRecordingWindow::Activate();
  }
  void Deactivate() override {
    ++fDeactivations;
    CRecordingWindow::Deactivate();
  }
  int fActivations = 0;
  int fDeactivations = 0;
};

TEST_F(ApplicationTest, TheFrontDocumentIsActivatedAndTheOldOneDeactivated) {
  auto* first = new CActivationWindow("first");
  const CGlobalRect frame(0, 0, 100, 100);
  first->PrimeAtPos(&frame);
  Settle();
  EXPECT_EQ(first->fActivations, 1);
  auto* second = new CActivationWindow("second");
  second->PrimeAtPos(&frame);
  Settle();
  EXPECT_EQ(first->fDeactivations, 1);
  EXPECT_EQ(second->fActivations, 1);
  EXPECT_FALSE(first->GetRootView()->IsEnabled());
  EXPECT_TRUE(second->GetRootView()->IsEnabled());
}

TEST_F(ApplicationTest, SuspendHidesTheToolbarAndResumeShowsIt) {
  auto* toolbar = new CApplicationToolbar(30);
  fApp->SetToolbar(toolbar);
  ASSERT_TRUE(toolbar->IsShown());
  EventRecord suspend;
  suspend.what = kOSEvent;
  suspend.message = kSuspendResumeMessage << 24;
  CEventQueue::Post(suspend);
  Settle();
  EXPECT_FALSE(fApp->IsActive());
  EXPECT_FALSE(toolbar->IsShown());
  EventRecord resume = suspend;
  resume.message |= kResumeFlag;
  CEventQueue::Post(resume);
  Settle();
  EXPECT_TRUE(fApp->IsActive());
  EXPECT_TRUE(toolbar->IsShown());
}

// The window system says the program is in front a little after the user
// clicked into it: the click brings it to the front first and reaches the
// view under it; the word that follows, and a repeated one, change
// nothing; the next suspend holds as ever.
TEST_F(ApplicationTest, AClickBringsTheProgramToTheFrontBeforeTheWindowSystemSaysSo) {
  auto* toolbar = new CApplicationToolbar(30);
  fApp->SetToolbar(toolbar);
  CRecordingWindow* window = OpenWindow("w", 0, 100, 100, 200);
  shelltest::CRestingMouseView view(window->GetRootView());
  const CLocalRect all(0, 0, 100, 100);
  view.Position(&all);
  EventRecord suspend;
  suspend.what = kOSEvent;
  suspend.message = kSuspendResumeMessage << 24;
  EventRecord resume = suspend;
  resume.message |= kResumeFlag;
  CEventQueue::Post(suspend);
  Settle();
  ASSERT_FALSE(fApp->IsActive());
  ASSERT_FALSE(window->GetRootView()->IsEnabled());
  shelltest::PostMouse(kMouseDown, 10, 110, 1, kControl);
  Settle();
  EXPECT_TRUE(fApp->IsActive());
  EXPECT_TRUE(toolbar->IsShown());
  EXPECT_EQ(view.fContextMenus, 1);
  CEventQueue::Post(resume);
  CEventQueue::Post(resume);
  Settle();
  EXPECT_TRUE(fApp->IsActive());
  EXPECT_TRUE(toolbar->IsShown());
  CEventQueue::Post(suspend);
  Settle();
  EXPECT_FALSE(fApp->IsActive());
  EXPECT_FALSE(toolbar->IsShown());
}

TEST_F(ApplicationTest, HidingFloatersNests) {
  auto* toolbar = new CApplicationToolbar(30);
  fApp->SetToolbar(toolbar);
  fApp->HideFloaters();
  fApp->HideFloaters();
  fApp->ShowFloaters();
  EXPECT_FALSE(toolbar->IsShown());
  fApp->ShowFloaters();
  EXPECT_TRUE(toolbar->IsShown());
  testsupport::AssertionRecorder rec;
  fApp->ShowFloaters();
  EXPECT_EQ(rec.Count(), 1);
}

TEST_F(ApplicationTest, TheToolbarSpansTheDesktopAndKeepsWindowsBelowIt) {
  CGraphicManager* graphics = CGraphicManager::gGraphicMgr;
  const CScreenInfo screen = graphics->GetScreenInfo(graphics->GetMainScreenIndex());
  auto* toolbar = new CApplicationToolbar(30);
  fApp->SetToolbar(toolbar);
  CGlobalRect bar;
  toolbar->GetFrameRect(&bar);
  EXPECT_EQ(bar.fTop, screen.fDesktopArea.fTop - 1);
  EXPECT_EQ(bar.GetHeight(), 30);
  EXPECT_EQ(bar.GetWidth(), screen.fDesktopArea.GetWidth());
  EXPECT_FALSE(toolbar->WantsToBeActive());

  CRecordingWindow* window = OpenWindow("w", 10, static_cast<int16_t>(bar.fTop + 5), 210, 300);
  MacAvoidIllegalWindowPositions(window);
  CGlobalRect frame;
  window->GetFrameRect(&frame);
  EXPECT_EQ(frame.fTop, bar.fBottom + 2);
  EXPECT_EQ(frame.fBottom, 300);  // the bottom edge stays

  // A taller toolbar pushes the window down again.
  toolbar->SetHeight(50);
  window->GetFrameRect(&frame);
  toolbar->GetFrameRect(&bar);
  EXPECT_EQ(frame.fTop, bar.fBottom + 2);
}

// --- open-document requests

class OpenRequestTest : public ApplicationTest {
 protected:
  std::string File(const std::string& name) {
    const auto path = fDir / name;
    std::ofstream(path) << "x";
    return path.string();
  }
  static std::string Canonical(const std::string& path) { return std::filesystem::canonical(path).string(); }
  testsupport::TempDir fDir;
};

TEST_F(OpenRequestTest, FilesFoldersAndLinksOpenInOrderAtTheNextIdlePass) {
  const std::string file = File("one.pch");
  const std::string target = File("target.pch");
  const std::string link = (fDir / "link.pch").string();
  std::filesystem::create_symlink(target, link);
  const std::string folder = (fDir / "bank").string();
  std::filesystem::create_directory(folder);
  MacPostHighLevelEvent(kOpenDocumentsEvent, {file, folder, link, (fDir / "missing.pch").string(), "/dev/null"});
  fApp->DriveCompleteEventLoop();  // the event queues the requests
  EXPECT_TRUE(fApp->fOpened.empty());
  EXPECT_EQ(fApp->CountOpenDocumentRequests(), 3u);
  Settle();
  ASSERT_EQ(fApp->fOpened.size(), 3u);
  EXPECT_EQ(fApp->fOpened[0], "file:" + Canonical(file));
  EXPECT_EQ(fApp->fOpened[1], "folder:" + Canonical(folder));
  EXPECT_EQ(fApp->fOpened[2], "file:" + Canonical(target));
}

TEST_F(OpenRequestTest, AnEmptyListQueuesNothingAndPrintingIsRefused) {
  MacPostHighLevelEvent(kOpenDocumentsEvent, {});
  MacPostHighLevelEvent(kPrintDocumentsEvent, {File("p.pch")});
  Settle();
  EXPECT_TRUE(fApp->fOpened.empty());
}

TEST_F(OpenRequestTest, RequestsWaitWhileAQuitIsPendingAndOpenWhenItIsCancelled) {
  CRecordingWindow* window = OpenWindow("w", 0, 0, 100, 100);
  window->fCloseAnswer = false;
  Settle();
  fApp->AddOpenDocumentRequestNone();
  fApp->RequestQuit();
  fApp->Idle();  // an idle pass while the quit is pending
  EXPECT_TRUE(fApp->fOpened.empty());
  fApp->DriveCompleteEventLoop();  // the quit is refused
  Settle();
  ASSERT_EQ(fApp->fOpened.size(), 1u);
  EXPECT_EQ(fApp->fOpened[0], "default");
}

TEST_F(OpenRequestTest, HighLevelEventsWaitWhileAModalDialogRuns) {
  auto* dialog = new CModalDialog(fApp.get(), CModalDialog::kNoContextHelp, "Modal");
  dialog->PrimeAtCentre();
  MacPostHighLevelEvent(kOpenDocumentsEvent, {File("during.pch")});
  int turns = 0;
  fApp->fOnIdle = [&] {
    if (++turns == 3) dialog->TryClosing();
  };
  CModalDialog::DoModalDialog(dialog);
  fApp->fOnIdle = nullptr;
  EXPECT_TRUE(fApp->fOpened.empty());
  EXPECT_TRUE(CEventQueue::IsPending(kHighLevelEventMask));
  Settle();
  EXPECT_EQ(fApp->fOpened.size(), 1u);
}

TEST_F(OpenRequestTest, AnOpeningThatOpensADialogDoesNotOpenTheNextDocumentInside) {
  MacPostHighLevelEvent(kOpenDocumentsEvent, {File("a.pch"), File("b.pch")});
  size_t openedInside = 0;
  fApp->fOnOpen = [&] {
    if (fApp->fOpened.size() != 1) return;
    auto* dialog = new CModalDialog(fApp.get(), CModalDialog::kNoContextHelp, "During open");
    dialog->PrimeAtCentre();
    int turns = 0;
    fApp->fOnIdle = [&, dialog] {
      if (++turns == 3) dialog->TryClosing();
    };
    CModalDialog::DoModalDialog(dialog);
    fApp->fOnIdle = nullptr;
    openedInside = fApp->fOpened.size();
  };
  Settle();
  Settle();
  EXPECT_EQ(openedInside, 1u);
  EXPECT_EQ(fApp->fOpened.size(), 2u);
}

TEST_F(OpenRequestTest, AFailingOpeningLosesOnlyItsOwnRequest) {
  MacPostHighLevelEvent(kOpenDocumentsEvent, {File("a.pch"), File("b.pch"), File("c.pch")});
  fApp->DriveCompleteEventLoop();
  fApp->fOnOpen = [this] {
    if (fApp->fOpened.size() == 1) throw XBase();
  };
  fApp->IdleNow();
  fApp->DriveCompleteEventLoop();
  EXPECT_EQ(fApp->fOpened.size(), 1u);
  EXPECT_EQ(fApp->CountOpenDocumentRequests(), 2u);  // the others wait
  Settle();
  EXPECT_EQ(fApp->fOpened.size(), 3u);
}

}  // namespace
