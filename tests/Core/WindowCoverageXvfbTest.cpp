// Windows the screen shows nothing of, on a real X server (an Xvfb of the
// test's own, no window manager): a window covered whole by the windows in
// front of it, or hidden, gives its pixels back (Qt's backing store and
// its port) and is left out of the idle pass; brought to the front or shown
// again it takes them back and is drawn whole before it shows, so the
// screen holds its own picture. Skipped when Xvfb or Qt's X11 platform
// cannot be had.

#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QFocusEvent>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>

#include "Core/Graphics/QtGrafPort.h"
#include "Core/Interface/QtWindow.h"
#include "Core/Platform/QtApplication.h"
#include "ShellTestSupport.h"
#include "support/Xvfb.h"

using namespace NSRavlin;
using shelltest::CRecordingApplication;
using shelltest::CRecordingWindow;

namespace {

testsupport::CXvfb* gServer = nullptr;

// Fills itself with its own colour and counts its idle passes.
class CColourWindow : public CRecordingWindow {
 public:
  CColourWindow(const char* title, uint32_t rgb) : CRecordingWindow(title), fRgb(rgb) {}
  void Draw() override {
    CGrafPort* port = GetNative()->GetPort();
    const RGBColor saved = port->GetForeColor();
    port->SetForeColor(RGBColor{static_cast<uint16_t>(((fRgb >> 16) & 0xFF) * 257),
                                static_cast<uint16_t>(((fRgb >> 8) & 0xFF) * 257),
                                static_cast<uint16_t>((fRgb & 0xFF) * 257)});
    port->PaintRect(port->GetPortRect());
    port->SetForeColor(saved);
  }
  void Idle() override {
    ++fIdles;
    CRecordingWindow::Idle();
  }
  uint32_t fRgb;
  int fIdles = 0;
};

class WindowCoverageXvfbTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (QCoreApplication::instance() != nullptr) return;  // another platform already runs
    gServer = new testsupport::CXvfb;
    if (!gServer->Start()) return;
    qputenv("DISPLAY", QByteArray::fromStdString(gServer->Display()));
    qputenv("QT_QPA_PLATFORM", "xcb");
    fReady = shelltest::EnsureQApplication() != nullptr && QGuiApplication::platformName() == "xcb";
  }

  void SetUp() override {
    if (!fReady) GTEST_SKIP() << "no Xvfb or Qt X11 platform here";
    fApp = shelltest::StartQtApplication();
  }
  void TearDown() override {
    if (!fReady) return;
    shelltest::EndQtApplication(&fApp);
  }

  static CQtWindow* Qt(CABCWindow* window) { return static_cast<CQtWindow*>(window->GetNative()); }

  CColourWindow* Open(const char* title, uint32_t rgb) {
    auto* window = new CColourWindow(title, rgb);
    const CGlobalRect frame(100, 100, 400, 300);
    window->PrimeAtPos(&frame);
    return window;
  }

  // Turns of the event loop, each event handled and the idle pass run as
  // the main loop does, until `ready` holds (or 10 s have passed).
  bool TurnUntil(const std::function<bool()>& ready) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!ready()) {
      if (std::chrono::steady_clock::now() >= end) return false;
      EventRecord event;
      if (CEventQueue::WaitNextEvent(kEveryEventMask, &event, 1)) fApp->MacHandleNativeEvent(&event);
      CABCWindow::IdleAll();
    }
    return true;
  }

  // The screen's pixel (0xRRGGBB) as the X server holds it.
  static unsigned long ScreenPixel(int x, int y) {
    const QImage image = QGuiApplication::primaryScreen()->grabWindow(0, x, y, 1, 1).toImage();
    return image.isNull() ? 0xDEADBEEF : image.pixel(0, 0) & 0xFFFFFF;
  }

  // Qt's backing store as it is, whatever the window's flags say.
  static int StoreWidth(CABCWindow* window) {
    QBackingStore* store = Qt(window)->GetWidget()->backingStore();
    return store != nullptr ? store->size().width() : 0;
  }
  static bool GaveBack(CABCWindow* window) {
    return Qt(window)->HasGivenPixelsBack() && window->GetNative()->HasGivenPortPixelsBack() &&
           window->GetNative()->GetPort()->GetWidth() == 0 && StoreWidth(window) <= 1;
  }
  static bool Holds(CABCWindow* window) {
    return !Qt(window)->HasGivenPixelsBack() && !window->GetNative()->HasGivenPortPixelsBack();
  }

  static inline bool fReady = false;
  std::unique_ptr<CRecordingApplication> fApp;
};

TEST_F(WindowCoverageXvfbTest, ACoveredWindowGivesItsPixelsBackAndIsDrawnAgainInFront) {
  CColourWindow* back = Open("Back", 0xC02020);
  CColourWindow* front = Open("Front", 0x2040C0);
  ASSERT_TRUE(TurnUntil([&] { return GaveBack(back); }));
  EXPECT_TRUE(Holds(front));
  EXPECT_TRUE(TurnUntil([&] { return ScreenPixel(250, 200) == 0x2040C0; }));

  // The covered window sleeps at idle; the front one does not.
  back->fIdles = front->fIdles = 0;
  EXPECT_TRUE(TurnUntil([&] { return front->fIdles >= 3; }));
  EXPECT_EQ(back->fIdles, 0);
  EXPECT_TRUE(GaveBack(back)) << "store " << StoreWidth(back) << " px wide";

  // Brought to the front, the back window takes its pixels back, drawn
  // whole, and the screen shows its own colour; the other gives its back.
  back->Select();
  ASSERT_TRUE(TurnUntil([&] { return Holds(back) && GaveBack(front); }));
  CGrafPort* port = back->GetNative()->GetPort();
  ASSERT_EQ(port->GetWidth(), 300);
  ASSERT_EQ(port->GetHeight(), 200);
  EXPECT_EQ(port->GetPixelRGB(0, 0), 0xC02020u);
  EXPECT_EQ(port->GetPixelRGB(299, 199), 0xC02020u);
  EXPECT_TRUE(TurnUntil([&] { return ScreenPixel(250, 200) == 0xC02020; })) << std::hex << ScreenPixel(250, 200);
  EXPECT_TRUE(TurnUntil([&] { return ScreenPixel(101, 101) == 0xC02020 && ScreenPixel(398, 298) == 0xC02020; }));
}

TEST_F(WindowCoverageXvfbTest, AHiddenWindowGivesItsPixelsBackAndShowsItsPictureAgain) {
  CColourWindow* window = Open("Alone", 0x30A040);
  ASSERT_TRUE(TurnUntil([&] { return ScreenPixel(250, 200) == 0x30A040; }));
  EXPECT_TRUE(Holds(window));
  window->GetNative()->Hide();
  ASSERT_TRUE(TurnUntil([&] { return GaveBack(window); }));
  window->GetNative()->Show();
  ASSERT_TRUE(TurnUntil([&] { return Holds(window); }));
  EXPECT_EQ(window->GetNative()->GetPort()->GetPixelRGB(150, 100), 0x30A040u);
  EXPECT_TRUE(TurnUntil([&] { return ScreenPixel(250, 200) == 0x30A040; })) << std::hex << ScreenPixel(250, 200);
}

// Keyboard focus leaving or reaching a covered window (the activation
// of the next one) does not make Qt grow its given-back store again.
TEST_F(WindowCoverageXvfbTest, ACoveredWindowKeepsItsStoreGivenBackThroughFocusChanges) {
  CColourWindow* back = Open("Back", 0xC02020);
  CColourWindow* front = Open("Front", 0x2040C0);
  ASSERT_TRUE(TurnUntil([&] { return GaveBack(back); }));
  QWidget* widget = Qt(back)->GetWidget();
  ASSERT_NE(widget->backingStore(), nullptr);
  for (const QEvent::Type type : {QEvent::FocusIn, QEvent::FocusOut}) {
    QFocusEvent focus(type, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(widget, &focus);
  }
  front->fIdles = 0;
  ASSERT_TRUE(TurnUntil([&] { return front->fIdles >= 5; }));
  QCoreApplication::processEvents();
  EXPECT_TRUE(GaveBack(back)) << "store " << StoreWidth(back) << " px wide";
}

// Covered again before Qt painted it, a window gives its store back only
// after that paint: given back before, the paint would make it whole again.
TEST_F(WindowCoverageXvfbTest, AWindowCoveredBeforeQtPaintedItGivesItsStoreBackAfterThePaint) {
  CColourWindow* back = Open("Back", 0xC02020);
  CColourWindow* front = Open("Front", 0x2040C0);
  ASSERT_TRUE(TurnUntil([&] { return GaveBack(back); }));
  back->Select();
  MacFollowWindowCoverage();  // drawn whole, Qt's paint still to come
  front->Select();
  ASSERT_TRUE(TurnUntil([&] { return GaveBack(back) && Holds(front); }));
  front->fIdles = 0;
  ASSERT_TRUE(TurnUntil([&] { return front->fIdles >= 5; }));
  QCoreApplication::processEvents();
  EXPECT_TRUE(GaveBack(back)) << "store " << StoreWidth(back) << " px wide";
}

// A window partly in sight keeps its pixels, whatever lies over the rest.
TEST_F(WindowCoverageXvfbTest, APartlyCoveredWindowKeepsItsPixels) {
  CColourWindow* back = Open("Back", 0xC02020);
  auto* front = new CColourWindow("Front", 0x2040C0);
  const CGlobalRect frame(100, 100, 399, 300);  // one column of the back window in sight
  front->PrimeAtPos(&frame);
  ASSERT_TRUE(TurnUntil([&] { return ScreenPixel(399, 200) == 0xC02020 && ScreenPixel(398, 200) == 0x2040C0; }));
  EXPECT_TRUE(Holds(back));
  EXPECT_FALSE(back->GetNative()->IsCoveredByWindowsInFront());
}

}  // namespace
