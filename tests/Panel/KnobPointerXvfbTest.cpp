// Real pointer motion over a knob: an Xvfb of our own, the pointer moved
// by the X server's test extension, the knob reading the window system's
// mouse (no scripted input). Xvfb, the test extension and Qt's X11
// platform are installed by scripts/install-deps.

#include <gtest/gtest.h>

#include <QCursor>
#include <dlfcn.h>

#include "Core/Platform/QtUserio.h"
#include "Panel/PanelItemTestSupport.h"
#include "support/Xvfb.h"

using namespace NSRavlin;
using namespace paneltest;
using testsupport::CXvfb;

namespace {

// The X test extension, loaded at run time (no development headers needed).
class CXTest {
 public:
  bool Open(const std::string& display) {
    fX11 = dlopen("libX11.so.6", RTLD_NOW);
    fXtst = dlopen("libXtst.so.6", RTLD_NOW);
    if (fX11 == nullptr || fXtst == nullptr) return false;
    fOpen = reinterpret_cast<void* (*)(const char*)>(dlsym(fX11, "XOpenDisplay"));
    fSync = reinterpret_cast<int (*)(void*, int)>(dlsym(fX11, "XSync"));
    fClose = reinterpret_cast<int (*)(void*)>(dlsym(fX11, "XCloseDisplay"));
    fMotion = reinterpret_cast<int (*)(void*, int, int, int, unsigned long)>(dlsym(fXtst, "XTestFakeMotionEvent"));
    if (fOpen == nullptr || fSync == nullptr || fClose == nullptr || fMotion == nullptr) return false;
    fDisplay = fOpen(display.c_str());
    return fDisplay != nullptr;
  }
  ~CXTest() {
    if (fDisplay != nullptr) fClose(fDisplay);
    if (fXtst != nullptr) dlclose(fXtst);
    if (fX11 != nullptr) dlclose(fX11);
  }
  // Moves the pointer and waits until the server has done it; the
  // program reads the pointer once per turn of its event loop, and a move
  // here stands for a new turn.
  void MoveTo(int x, int y) {
    fMotion(fDisplay, 0, x, y, 0);
    fSync(fDisplay, 0);
    MacForgetLiveInputState();
  }

 private:
  void* fX11 = nullptr;
  void* fXtst = nullptr;
  void* fDisplay = nullptr;
  void* (*fOpen)(const char*) = nullptr;
  int (*fSync)(void*, int) = nullptr;
  int (*fClose)(void*) = nullptr;
  int (*fMotion)(void*, int, int, int, unsigned long) = nullptr;
};

CXvfb* gServer = nullptr;
CXTest* gXTest = nullptr;

class KnobPointerXvfbTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (QCoreApplication::instance() != nullptr) return;  // another platform already runs
    gServer = new CXvfb;
    if (!gServer->Start()) return;
    gXTest = new CXTest;
    if (!gXTest->Open(gServer->Display())) return;
    qputenv("DISPLAY", QByteArray::fromStdString(gServer->Display()));
    qputenv("QT_QPA_PLATFORM", "xcb");
    ctltest::EnsureApplication();
    fReady = true;
  }
  static void TearDownTestSuite() {
    delete gXTest;
    gXTest = nullptr;
    // The application stays on its display until the process ends.
  }
  void SetUp() override {
    ASSERT_TRUE(fReady) << "Xvfb, the X test extension and Qt's X11 platform must run here (scripts/install-deps)";
    app = std::make_unique<CPainterTestApplication>();
    InstallSyntheticImages(*app);
    window = std::make_unique<ctltest::CTestWindow>(320, 200);
    box = std::make_unique<CRecordingContainer>(window->GetRootView());
  }
  void TearDown() override {
    box.reset();
    window.reset();
    app.reset();
    KnobGUI::DisposeBitmaps();
    ButtonGUI::DisposeBitmaps();
  }
  static inline bool fReady = false;
  std::unique_ptr<CPainterTestApplication> app;
  std::unique_ptr<ctltest::CTestWindow> window;
  std::unique_ptr<CRecordingContainer> box;
};

TEST_F(KnobPointerXvfbTest, RealPointerMotionDragsTheKnobByTheExpectedSteps) {
  ASSERT_EQ(nullptr, CInputSource::Get());  // the window system's mouse
  gXTest->MoveTo(400, 300);
  ASSERT_EQ(QPoint(400, 300), QCursor::pos());
  CPnlBigKnob knob(box.get(), 10, 10);
  knob.SetMaxVal(127);
  knob.fVal = 10;
  struct SCase {
    CPnlKnobABC::EMouseMode mode;
    int dx, dy;
    Calls calls;
  } const cases[] = {
      {CPnlKnobABC::kHorizontal, 1, 0, {}},
      {CPnlKnobABC::kHorizontal, 2, 0, {"value 0 11"}},
      {CPnlKnobABC::kHorizontal, 64, 0, {"value 0 73"}},
      {CPnlKnobABC::kHorizontal, 64, 90, {"value 0 73"}},  // vertical travel is ignored
      {CPnlKnobABC::kHorizontal, 500, 0, {"value 0 127"}},
      {CPnlKnobABC::kVertical, 0, -32, {"value 0 41"}},
      {CPnlKnobABC::kVertical, 0, 40, {"value 0 0"}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.mode) << ": " << c.dx << ", " << c.dy);
    CPnlKnobABC::gMouseMode = c.mode;
    knob.fVal = 10;
    gXTest->MoveTo(400, 300);
    ASSERT_TRUE(knob.OnClick(15, 15));
    gXTest->MoveTo(400 + c.dx, 300 + c.dy);
    knob.Idle();
    knob.Release();
    Calls expected{"click 0"};
    expected.insert(expected.end(), c.calls.begin(), c.calls.end());
    expected.push_back("release 0");
    // The knob does not set its own value: each case starts again from 10.
    EXPECT_EQ(expected, box->Take());
  }
}

}  // namespace
