// The framework's own alerts shown through the alert box: the assertion
// alert, the unsupported-screen and low-memory alerts of the application,
// and an alert shown while the application initialises, before its main
// loop runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Core/Foundation/Debug.h"
#include "Core/Interface/EventQueue.h"
#include "Core/Foundation/Exceptions.h"
#include "Core/Graphics/GraphicManager.h"
#include "Core/Interface/PortAlert.h"
#include "Core/Foundation/PosixUtils.h"
#include "Core/Interface/PushButtonView.h"
#include "Core/ShellTestSupport.h"
#include "Core/Interface/StaticTextView.h"
#include "support/AssertionRecorder.h"
#include "support/TraceRecorder.h"

using namespace NSRavlin;
using shelltest::CRecordingApplication;

namespace {

const auto* const gQt = ::testing::AddGlobalTestEnvironment(new shelltest::QtEnvironment);

// What an alert box showed.
struct SShownAlert {
  std::string fText;
  std::vector<std::string> fButtons;  // the default first
  CIconView::EIcon fIcon = CIconView::kNoIcon;
};

// The user in front of the screen: answers every alert box that shows, in
// the event wait (so also while the application is still being made or
// initialised), by pressing Return (answer 0) or clicking the second or
// third button (answers 1 and 2). An alert whose loop never ends fails the
// test instead of hanging it.
class CAlertAnswerer : public CEventSource {
 public:
  explicit CAlertAnswerer(std::deque<int> answers) : fAnswers(std::move(answers)) {
    fPrevious = CEventQueue::SetEventSource(this);
  }
  ~CAlertAnswerer() override { CEventQueue::SetEventSource(fPrevious); }
  CAlertAnswerer(const CAlertAnswerer&) = delete;
  CAlertAnswerer& operator=(const CAlertAnswerer&) = delete;

  void Pump() override {
    CAlertBox* box = FrontAlert();
    if (box == nullptr) {
      fWaits = 0;
      return;
    }
    if (++fWaits > kMaxWaits) {
      ADD_FAILURE() << "the alert's loop does not end";
      fWaits = 0;
      CABCWindow::CloseAllMarkedForClosing();
      return;
    }
    if (box->IsMarkedForClosing() || CEventQueue::IsPending(EventMaskBit(kKeyDown))) return;
    fShown.push_back(Describe(box));
    if (fOnAlert) fOnAlert();
    int answer = 0;
    if (fAnswers.empty()) {
      ADD_FAILURE() << "an alert nobody expected: " << fShown.back().fText;
    } else {
      answer = fAnswers.front();
      fAnswers.pop_front();
    }
    if (answer == 0) {
      EventRecord key;
      key.what = kKeyDown;
      key.message = (static_cast<uint32_t>(CKeySpec::kReturn) << 8) | '\r';
      CEventQueue::Post(key);
    } else {
      box->GetButton(answer)->Push(true);
      box->GetButton(answer)->Push(false);
    }
  }
  void Sleep(int32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(std::min(ms, 2))); }
  void Wake() override {}

  const std::vector<SShownAlert>& Shown() const { return fShown; }
  std::function<void()> fOnAlert;

 private:
  static constexpr int kMaxWaits = 2000;

  static CAlertBox* FrontAlert() {
    for (uint16_t i = 0; i < CABCWindow::CountWindows(); ++i) {
      auto* box = dynamic_cast<CAlertBox*>(CABCWindow::GetEnumWindow(i));
      if (box != nullptr && box->IsShown()) return box;
    }
    return nullptr;
  }

  static SShownAlert Describe(CAlertBox* box) {
    SShownAlert shown;
    char text[CStaticTextView::kMaxLength + 1] = {};
    if (box->GetTitleTextView() != nullptr) box->GetTitleTextView()->GetString(text);
    shown.fText = text;
    for (int i = 0; i < 3; ++i) {
      if (box->GetButton(i) == nullptr) continue;
      char title[256] = {};
      box->GetButton(i)->GetTitle(title);
      shown.fButtons.emplace_back(title);
    }
    shown.fIcon = box->GetIconView() != nullptr ? box->GetIconView()->GetIcon() : CIconView::kNoIcon;
    return shown;
  }

  std::deque<int> fAnswers;
  std::vector<SShownAlert> fShown;
  int fWaits = 0;
  CEventSource* fPrevious = nullptr;
};

// Alerts on assertions turned on for one test.
class CAssertionAlertsOn {
 public:
  CAssertionAlertsOn() : fWas(DebugGetShowAlertOnAssertFlag()) { DebugSetShowAlertOnAssertFlag(true); }
  ~CAssertionAlertsOn() { DebugSetShowAlertOnAssertFlag(fWas); }

 private:
  bool fWas;
};

class FrameworkAlertsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shelltest::ApplicationResources();
    CEventQueue::Reset();
  }
  void TearDown() override {
    shelltest::DeleteAllWindows();
    CEventQueue::Reset();
  }

  // An application past its initialisation, in its main loop's state.
  static std::unique_ptr<CRecordingApplication> RunningApplication() {
    auto application = std::make_unique<CRecordingApplication>();
    application->Initialize();
    application->BeginRunning();
    CEventQueue::Reset();  // not the launch request
    return application;
  }
};

// --- an alert before the main loop runs

TEST_F(FrameworkAlertsTest, AnAlertShownFromInitializeEndsAndTheApplicationRunsOn) {
  CAlertAnswerer user({0});
  CRecordingApplication application;
  CAlertBox::EResult result = CAlertBox::kResultNotReady;
  int idlesDuringInitialize = -1;
  application.fOnInitialize = [&] {
    EXPECT_EQ(application.GetRunState(), CApplication::kInitializing);
    result = CAlertBox::DoDefaultAlert("[STOP][Start-up Error]The settings could not be read.[OK]");
    idlesDuringInitialize = application.fIdleCount;
  };
  // Quits once the launch request, kept waiting through the alert, is done.
  application.fOnIdle = [&] {
    if (application.IsRunningEventLoop() && (!application.fOpened.empty() || application.fIdleCount > 100))
      application.RequestQuit();
  };
  application.Run();

  EXPECT_EQ(result, CAlertBox::kDefaultResult1);
  ASSERT_EQ(user.Shown().size(), 1u);
  EXPECT_EQ(user.Shown()[0].fText, "Start-up Error");
  // The application's own idle waited for the main loop, which then ran
  // as ever: the launch request was carried out and the quit went through.
  EXPECT_EQ(idlesDuringInitialize, 0);
  EXPECT_GT(application.fIdleCount, 0);
  EXPECT_EQ(application.fOpened, std::vector<std::string>{"default"});
  EXPECT_EQ(application.GetRunState(), CApplication::kQuitting);
  EXPECT_EQ(CABCWindow::CountWindows(), 0);
}

// --- the assertion alert

TEST_F(FrameworkAlertsTest, AFailedAssertionShowsTheCautionAlertWithItsMessage) {
  auto application = RunningApplication();
  CAssertionAlertsOn alerts;
  CAlertAnswerer user({0});
  testsupport::AssertionRecorder rec;
  testsupport::TraceRecorder trace;
  _Assert("Widget.cpp", 42);

  ASSERT_EQ(user.Shown().size(), 1u);
  const SShownAlert& shown = user.Shown()[0];
  EXPECT_EQ(shown.fText, "Assertion failed: Widget.cpp, line 42 ");
  EXPECT_EQ(shown.fButtons, (std::vector<std::string>{"Continue", "Debug"}));
  EXPECT_EQ(shown.fIcon, CIconView::kWarnIcon);
  EXPECT_EQ(rec.Count(), 1);
  // Traced as well, and the box is gone.
  EXPECT_NE(std::find(trace.Lines().begin(), trace.Lines().end(), "Assertion failed: Widget.cpp, line 42"),
            trace.Lines().end());
  EXPECT_EQ(CABCWindow::CountWindows(), 0);
}

TEST_F(FrameworkAlertsTest, TheAnswerSaysWhetherTheFirstButtonWasChosen) {
  auto application = RunningApplication();
  CAlertAnswerer user({0, 1});
  EXPECT_TRUE(DoAssertionAlert("Assertion failed: A.cpp, line 1"));
  EXPECT_FALSE(DoAssertionAlert("Assertion failed: B.cpp, line 2"));  // "Debug"
  EXPECT_EQ(user.Shown().size(), 2u);
}

TEST_F(FrameworkAlertsTest, AnAssertionWhileTheAlertShowsIsOnlyTraced) {
  auto application = RunningApplication();
  CAssertionAlertsOn alerts;
  CAlertAnswerer user({0});
  testsupport::AssertionRecorder rec;
  testsupport::TraceRecorder trace;
  user.fOnAlert = [] { _Assert("Nested.cpp", 7); };
  _Assert("Outer.cpp", 3);

  EXPECT_EQ(user.Shown().size(), 1u);
  EXPECT_EQ(rec.Count(), 2);
  EXPECT_NE(std::find(trace.Lines().begin(), trace.Lines().end(), "Assertion failed: Nested.cpp, line 7"),
            trace.Lines().end());
}

TEST_F(FrameworkAlertsTest, NoAssertionAlertWhenOffOnAnotherThreadOrAfterCleanUp) {
  auto application = RunningApplication();
  CAlertAnswerer user({});
  testsupport::AssertionRecorder rec;
  _Assert("Off.cpp", 1);  // the setting is off
  {
    CAssertionAlertsOn alerts;
    int otherCount = 0;
    std::thread other([&otherCount] {
      testsupport::AssertionRecorder otherRec;
      _Assert("Thread.cpp", 2);
      otherCount = otherRec.Count();
    });
    other.join();
    EXPECT_EQ(otherCount, 1);
    application->CleanUp();
    _Assert("AfterCleanUp.cpp", 3);
  }
  EXPECT_TRUE(user.Shown().empty());
  EXPECT_EQ(rec.Count(), 2);
}

// --- the application's resource alerts

TEST_F(FrameworkAlertsTest, LowMemoryIsShownOnceAtTheNextIdlePass) {
  auto application = RunningApplication();
  CAlertAnswerer user({0});
  MacSetLargestFreeBlockForTesting(10000);  // room for the alert, not for the reserve
  application->DoGrowZone(5000);
  application->Idle();
  application->Idle();
  MacSetLargestFreeBlockForTesting(-1);

  ASSERT_EQ(user.Shown().size(), 1u);
  EXPECT_EQ(user.Shown()[0].fText.rfind("Memory is running low.", 0), 0u) << user.Shown()[0].fText;
  EXPECT_EQ(user.Shown()[0].fButtons, std::vector<std::string>{"OK"});
  EXPECT_EQ(user.Shown()[0].fIcon, CIconView::kWarnIcon);
  EXPECT_EQ(CABCWindow::CountWindows(), 0);
}

TEST_F(FrameworkAlertsTest, AnUnsupportedScreenDepthStopsTheStartAfterTheStopAlert) {
  CGDevice* screen = CGraphicManager::MacGetMainDevice();
  const uint8_t depth = screen->fPixelSize;
  screen->fPixelSize = 24;
  CAlertAnswerer user({0});
  EXPECT_THROW(CRecordingApplication application, XBase);
  screen->fPixelSize = depth;

  ASSERT_EQ(user.Shown().size(), 1u);
  EXPECT_EQ(user.Shown()[0].fText,
            "Shell Test cannot run!\rYour screen is set to an unsupported color depth. Please Quit, increase "
            "the color depth and try again. ");
  EXPECT_EQ(user.Shown()[0].fButtons, std::vector<std::string>{"Quit"});
  EXPECT_EQ(user.Shown()[0].fIcon, CIconView::kStopIcon);
  EXPECT_EQ(CABCWindow::CountWindows(), 0);
}

TEST_F(FrameworkAlertsTest, ResourceAlertsAnswerTheItemOfThePressedButton) {
  auto application = RunningApplication();
  CAlertAnswerer user({1, 0});
  EXPECT_EQ(DoResourceAlert(kAssertionAlertID, CIconView::kWarnIcon, "[x]^0"), 2);
  EXPECT_EQ(user.Shown()[0].fText, "(x)~0 ");  // the parameter stays text
  EXPECT_EQ(DoResourceAlert(kLowMemoryAlertID, CIconView::kNoteIcon, nullptr), 1);
  // A layout that does not exist shows nothing.
  testsupport::TraceRecorder trace;
  EXPECT_EQ(DoResourceAlert(12345, CIconView::kStopIcon, "x"), 0);
  EXPECT_EQ(user.Shown().size(), 2u);
}

TEST_F(FrameworkAlertsTest, WithoutAnApplicationNoAlertShows) {
  CAlertAnswerer user({});
  EXPECT_EQ(DoResourceAlert(kLowMemoryAlertID, CIconView::kWarnIcon, nullptr), 0);
  EXPECT_TRUE(DoAssertionAlert("Assertion failed: X.cpp, line 1"));
  EXPECT_TRUE(user.Shown().empty());
}

}  // namespace
