// The pointer's place on a real X server (an Xvfb of the test's own): at
// rest over a window of the program it is read without asking the server
// each turn (the idle pass reads it every 50 ms), and once it has left the
// window its new place is asked at once. Skipped when Xvfb or Qt's X11
// platform cannot be had.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <QGuiApplication>
#include <chrono>
#include <memory>

#include "Core/Interface/PortUserio.h"
#include "Core/Platform/QtApplication.h"
#include "Core/Platform/QtUserio.h"
#include "ShellTestSupport.h"
#include "support/XClient.h"
#include "support/Xvfb.h"

using namespace NSRavlin;
using shelltest::CRecordingApplication;
using shelltest::CRecordingWindow;

namespace {

// The sequence number of the program's next request on its X connection,
// found by sending one (libxcb, loaded by Qt's X11 platform).
class CRequestCounter {
 public:
  bool Open() {
    auto* app = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    fConnection = app != nullptr ? app->connection() : nullptr;
    void* xcb = ::dlopen("libxcb.so.1", RTLD_NOW | RTLD_NOLOAD);
    if (xcb == nullptr || fConnection == nullptr) return false;
    fGetInputFocus = reinterpret_cast<TGetInputFocus>(::dlsym(xcb, "xcb_get_input_focus"));
    fDiscardReply = reinterpret_cast<TDiscardReply>(::dlsym(xcb, "xcb_discard_reply"));
    return fGetInputFocus != nullptr && fDiscardReply != nullptr;
  }
  unsigned int Next() {
    const SCookie cookie = fGetInputFocus(fConnection);
    fDiscardReply(fConnection, cookie.fSequence);
    return cookie.fSequence;
  }

 private:
  struct SCookie {
    unsigned int fSequence;
  };
  using TGetInputFocus = SCookie (*)(void*);
  using TDiscardReply = void (*)(void*, unsigned int);
  void* fConnection = nullptr;
  TGetInputFocus fGetInputFocus = nullptr;
  TDiscardReply fDiscardReply = nullptr;
};

testsupport::CXvfb* gServer = nullptr;
testsupport::CXClient* gUser = nullptr;

class PointerAtRestXvfbTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (QCoreApplication::instance() != nullptr) return;
    gServer = new testsupport::CXvfb;
    if (!gServer->Start()) return;
    qputenv("DISPLAY", QByteArray::fromStdString(gServer->Display()));
    qputenv("QT_QPA_PLATFORM", "xcb");
    fReady = shelltest::EnsureQApplication() != nullptr && QGuiApplication::platformName() == "xcb";
    gUser = new testsupport::CXClient;
    fReady = fReady && gUser->Open(gServer->Display());
  }
  void SetUp() override {
    if (!fReady || !fCounter.Open()) GTEST_SKIP() << "no Xvfb or Qt X11 platform here";
    fApp = shelltest::StartQtApplication();
  }
  void TearDown() override {
    if (fApp) shelltest::EndQtApplication(&fApp);
  }

  // Turns of the event loop for `time`, each event handled as the main
  // loop does.
  void TurnFor(std::chrono::milliseconds time) {
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
      EventRecord event;
      if (CEventQueue::WaitNextEvent(kEveryEventMask, &event, 1)) fApp->MacHandleNativeEvent(&event);
    }
  }

  static inline bool fReady = false;
  CRequestCounter fCounter;
  std::unique_ptr<CRecordingApplication> fApp;
};

TEST_F(PointerAtRestXvfbTest, APointerAtRestOverAWindowIsReadWithoutAskingTheServerAndAskedAgainOnceItLeft) {
  auto* window = new CRecordingWindow("Rest");
  const CGlobalRect frame(100, 100, 400, 300);
  window->PrimeAtPos(&frame);
  TurnFor(std::chrono::milliseconds(300));
  gUser->MovePointer(250, 200);
  TurnFor(std::chrono::milliseconds(300));

  // Twenty turns' reads after a first, each turn forgetting what the last
  // one read.
  MacForgetLiveInputState();
  CMouse::CGlobalState state = CMouse::GetState();
  const unsigned int before = fCounter.Next();
  for (int turn = 0; turn < 20; ++turn) {
    MacForgetLiveInputState();
    state = CMouse::GetState();
  }
  const unsigned int requests = fCounter.Next() - before - 1;
  EXPECT_EQ(requests, 0u);
  EXPECT_EQ(state.fX, 250);
  EXPECT_EQ(state.fY, 200);

  // Off the window onto the bare screen: the new place, read as soon as the
  // leaving is seen, well before a place at rest would be asked again.
  gUser->MovePointer(260, 210);
  TurnFor(std::chrono::milliseconds(100));
  gUser->MovePointer(700, 600);
  const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  do {
    TurnFor(std::chrono::milliseconds(20));
    MacForgetLiveInputState();
    state = CMouse::GetState();
  } while (state.fX != 700 && std::chrono::steady_clock::now() < limit);
  EXPECT_EQ(state.fX, 700);
  EXPECT_EQ(state.fY, 600);
}

}  // namespace
