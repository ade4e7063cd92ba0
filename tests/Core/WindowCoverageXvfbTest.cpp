// Windows the screen shows nothing of, on a real X server (an Xvfb of the
// test's own, no window manager): a window covered whole by the windows in
// front of it, or hidden, gives its pixels back (Qt's backing store and
// its port) and still gets its idle pass; brought to the front or shown
// again it takes them back and is drawn whole before it shows, so the
// screen holds its own picture.
//
// Then, with no window manager and under a real one (openbox, started by
// the fixture), a window uncovered while the focus goes to a third one is
// drawn, however the window in front left: the screen's pixels read back
// from the server show its colour. Xvfb, Qt's X11 platform and openbox are
// installed by scripts/install-deps.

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
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Core/Graphics/QtGrafPort.h"
#include "Core/Interface/FloaterWindow.h"
#include "Core/Interface/QtWindow.h"
#include "Core/Platform/QtApplication.h"
#include "ShellTestSupport.h"
#include "support/XClient.h"
#include "support/Xvfb.h"

using namespace NSRavlin;
using shelltest::CRecordingApplication;
using shelltest::CRecordingWindow;

namespace {

testsupport::CXvfb* gServer = nullptr;
testsupport::CXClient* gUser = nullptr;

// Fills itself with its own colour and counts its idle passes.
class CColourWindow : public CRecordingWindow {
 public:
  CColourWindow(const char* title, uint32_t rgb, EStyle style = kFixedSizeDocument)
      : CRecordingWindow(title, style), fRgb(rgb) {}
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

// A floater that counts its idle passes.
class CCountingFloater : public CFloaterWindow {
 public:
  CCountingFloater() : CFloaterWindow("Floater", false, false) {}
  void Idle() override {
    ++fIdles;
    CFloaterWindow::Idle();
  }
  int fIdles = 0;
};

class WindowCoverageXvfbTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const shelltest::SXvfbReady ready = shelltest::StartQtOnXvfb(gServer, gUser);
    fReady = ready.fQt;
    fUserReady = ready.fUser;
  }

  virtual bool WantsWindowManager() const { return false; }

  // Starts or ends the window manager; true once it manages windows, or
  // is gone, as asked.
  static bool UseWindowManager(bool wanted) {
    if (wanted == gServer->HasWindowManager()) return true;
    gServer->StopWindowManager();
    if (!wanted) return true;
    if (!fUserReady || !gServer->StartWindowManager()) return false;
    for (int i = 0; i < 750 && !gUser->WindowManagerRunning(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return gUser->WindowManagerRunning();
  }

  void SetUp() override {
    ASSERT_TRUE(fReady) << "Xvfb and Qt's X11 platform must run here (scripts/install-deps)";
    ASSERT_TRUE(UseWindowManager(WantsWindowManager())) << "openbox must run here (scripts/install-deps)";
    fApp = shelltest::StartQtApplication();
  }
  void TearDown() override {
    if (fApp == nullptr) return;
    shelltest::EndQtApplication(&fApp);
  }

  // For the rows where the user works beside the program: a second X
  // client is there, the pointer lies away from every window, and Qt has
  // learnt of a window manager just started before windows open.
  void SetUpWithUser() {
    WindowCoverageXvfbTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(fUserReady) << "a second X client must open on the Xvfb";
    gUser->MovePointer(1020, 760);
    TurnUntil([] { return false; }, std::chrono::milliseconds(300));
  }

  static CQtWindow* Qt(CABCWindow* window) { return static_cast<CQtWindow*>(window->GetNative()); }

  CColourWindow* Open(const char* title, uint32_t rgb, const CGlobalRect& frame = CGlobalRect(100, 100, 400, 300),
                      CDocumentWindow::EStyle style = CDocumentWindow::kFixedSizeDocument) {
    auto* window = new CColourWindow(title, rgb, style);
    window->PrimeAtPos(&frame);
    return window;
  }

  // Turns of the event loop, each event handled and the idle pass run as
  // the main loop does, until `ready` holds (or `limit` has passed).
  bool TurnUntil(const std::function<bool()>& ready, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!ready()) {
      if (std::chrono::steady_clock::now() >= end) return false;
      EventRecord event;
      if (CEventQueue::WaitNextEvent(kEveryEventMask, &event, 1)) fApp->MacHandleNativeEvent(&event);
      CABCWindow::IdleAll();
      CABCWindow::CloseAllMarkedForClosing();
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
  static inline bool fUserReady = false;
  std::unique_ptr<CRecordingApplication> fApp;
};

TEST_F(WindowCoverageXvfbTest, ACoveredWindowGivesItsPixelsBackAndIsDrawnAgainInFront) {
  CColourWindow* back = Open("Back", 0xC02020);
  CColourWindow* front = Open("Front", 0x2040C0);
  ASSERT_TRUE(TurnUntil([&] { return GaveBack(back); }));
  EXPECT_TRUE(Holds(front));
  EXPECT_TRUE(TurnUntil([&] { return ScreenPixel(250, 200) == 0x2040C0; }));

  // The covered window still gets its idle pass (its other work: a
  // floater's repeated note, a transfer polled), and keeps its pixels
  // given back through it.
  back->fIdles = front->fIdles = 0;
  EXPECT_TRUE(TurnUntil([&] { return front->fIdles >= 3; }));
  EXPECT_EQ(back->fIdles, front->fIdles);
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

// A floater hidden while the program is in the background gives its
// pixels back and keeps its idle pass (its repeated note goes on), when
// another floater lies in front of it too.
TEST_F(WindowCoverageXvfbTest, AFloaterHiddenInTheBackgroundKeepsItsIdlePass) {
  CColourWindow* document = Open("Document", 0x30A040);
  auto* floater = new CCountingFloater;
  const CGlobalRect frame(500, 100, 700, 250);
  floater->PrimeAtPos(&frame);
  auto* another = new CFloaterWindow("Another", false, false);
  const CGlobalRect below(500, 400, 700, 550);
  another->PrimeAtPos(&below);
  ASSERT_EQ(CABCWindow::GetSelected(), another);
  MacSetFloatingWindowsSuspended(true);
  ASSERT_TRUE(TurnUntil([&] { return GaveBack(floater); }));
  floater->fIdles = document->fIdles = 0;
  EXPECT_TRUE(TurnUntil([&] { return document->fIdles >= 3; }));
  EXPECT_EQ(floater->fIdles, document->fIdles);
  MacSetFloatingWindowsSuspended(false);
  EXPECT_TRUE(TurnUntil([&] { return Holds(floater); }));
}

// What Qt does to a covered window of its own accord leaves its store
// given back, or gives it back again on the next turn: the keyboard focus
// leaving or reaching it (the activation of the next one) and a repaint
// Qt asks itself (the palette of an activation change, an update asked
// before an exposure painted the window).
TEST_F(WindowCoverageXvfbTest, ACoveredWindowKeepsItsStoreGivenBackThroughQtsOwnRepaints) {
  const std::vector<std::pair<const char*, std::function<void(QWidget*)>>> kCases = {
      {"focus changes",
       [](QWidget* widget) {
         for (const QEvent::Type type : {QEvent::FocusIn, QEvent::FocusOut}) {
           QFocusEvent focus(type, Qt::ActiveWindowFocusReason);
           QApplication::sendEvent(widget, &focus);
         }
       }},
      {"a repaint of Qt's own", [](QWidget* widget) { widget->repaint(); }},
  };
  for (const auto& [name, qtDoes] : kCases) {
    SCOPED_TRACE(name);
    CColourWindow* back = Open("Back", 0xC02020);
    CColourWindow* front = Open("Front", 0x2040C0);
    ASSERT_TRUE(TurnUntil([&] { return GaveBack(back); }));
    QWidget* widget = Qt(back)->GetWidget();
    ASSERT_NE(widget->backingStore(), nullptr);
    qtDoes(widget);
    front->fIdles = 0;
    ASSERT_TRUE(TurnUntil([&] { return front->fIdles >= 5; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(GaveBack(back)) << "store " << StoreWidth(back) << " px wide";
    shelltest::DeleteAllWindows();
  }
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
  // One column of the back window in sight.
  CColourWindow* front = Open("Front", 0x2040C0, CGlobalRect(100, 100, 399, 300));
  ASSERT_TRUE(TurnUntil([&] { return ScreenPixel(399, 200) == 0xC02020 && ScreenPixel(398, 200) == 0x2040C0; }));
  EXPECT_TRUE(Holds(back));
  EXPECT_TRUE(Holds(front));
  EXPECT_FALSE(back->GetNative()->IsCoveredByWindowsInFront());
}

// ---------------------------------------------------------------- uncovered, the focus elsewhere

enum class EWindowSystem { kBare, kOpenbox };

// How the window in front of another leaves it in sight.
enum class EUncover { kMinimize, kMove, kResize, kClose, kHide };

struct SUncoverRow {
  EUncover fHow;
  EWindowSystem fSystem;
};

std::string RowName(const ::testing::TestParamInfo<SUncoverRow>& info) {
  static const char* const kHow[] = {"Minimized", "Moved", "Resized", "Closed", "Hidden"};
  return std::string(kHow[static_cast<int>(info.param.fHow)]) +
         (info.param.fSystem == EWindowSystem::kOpenbox ? "UnderOpenbox" : "WithoutWindowManager");
}

// Back (red) with Front (blue) exactly over it, and Other (green) beside
// them, activated before Front. Front leaves; the focus goes to Other
// (the window manager hands it on, or the user activates it): Back is
// drawn where the screen now shows it.
class WindowUncoveredTest : public WindowCoverageXvfbTest, public ::testing::WithParamInterface<SUncoverRow> {
 protected:
  bool WantsWindowManager() const override { return GetParam().fSystem == EWindowSystem::kOpenbox; }

  void SetUp() override { SetUpWithUser(); }

  static uint64_t Id(CABCWindow* window) { return Qt(window)->GetWidget()->winId(); }

  static std::string Where(CABCWindow* window) {
    CGlobalRect client;
    window->GetNative()->GetClientRect(&client);
    const QRect platform = Qt(window)->GetWidget()->geometry();
    std::ostringstream text;
    text << window->GetNative()->GetTitle() << " at " << client.fLeft << "," << client.fTop << " "
         << client.GetWidth() << "x" << client.GetHeight() << " (Qt " << platform.x() << "," << platform.y()
         << "), " << (window->GetNative()->IsCoveredByWindowsInFront() ? "covered, " : "")
         << (GaveBack(window) ? "given back" : "holding");
    return text.str();
  }

  // Which window X shows active and which the framework has in front.
  static std::string Focus() {
    const auto name = [](CABCWindow* window) {
      return window != nullptr ? window->GetNative()->GetTitle() : std::string("none");
    };
    CABCWindow* active = nullptr;
    for (uint16_t i = 0; i < CABCWindow::CountWindows(); ++i)
      if (Id(CABCWindow::GetEnumWindow(i)) == gUser->ActiveWindow()) active = CABCWindow::GetEnumWindow(i);
    return "X shows " + name(active) + " active, the framework has " + name(CABCWindow::GetNonFloatingSelected()) +
           " in front";
  }

  // The user activates the window, through the window manager where one
  // runs; true once X shows it active.
  bool Activate(CABCWindow* window) {
    if (WantsWindowManager())
      gUser->ActivateThroughWindowManager(Id(window));
    else
      Qt(window)->GetWidget()->activateWindow();
    return TurnUntil([&] { return gUser->ActiveWindow() == Id(window); });
  }
};

TEST_P(WindowUncoveredTest, TheWindowUncoveredIsDrawnWhereverTheFocusGoes) {
  CColourWindow* back = Open("Back", 0xC02020);
  CColourWindow* other = Open("Other", 0x20A040, CGlobalRect(500, 100, 800, 300));
  CColourWindow* front = Open("Front", 0x2040C0, CGlobalRect(100, 100, 400, 300), CDocumentWindow::kNonFreeSizeableDocument);
  // The activations the windows' showing asked for are answered first;
  // then the user works in Other (Qt's clock passes the user's last
  // action), then in Front.
  TurnUntil([] { return false; }, std::chrono::milliseconds(500));
  ASSERT_TRUE(Activate(other)) << Focus();
  gUser->TypeLetter('k');
  TurnUntil([] { return false; }, std::chrono::milliseconds(50));
  ASSERT_TRUE(Activate(front)) << Focus();
  ASSERT_TRUE(TurnUntil([&] {
    return CABCWindow::GetNonFloatingSelected() == front && GaveBack(back) && gUser->ScreenPixel(250, 200) == 0x2040C0;
  })) << Focus() << "; " << Where(back) << ", " << Where(front) << ", screen " << std::hex << gUser->ScreenPixel(250, 200);

  // Where Back shows once Front has left.
  int x = 250, y = 200;
  switch (GetParam().fHow) {
    case EUncover::kMinimize:
      gUser->Minimize(Id(front));
      break;
    case EUncover::kMove:
      gUser->MoveResize(Id(front), 300, 100, 300, 200);
      x = 150;
      break;
    case EUncover::kResize:
      gUser->MoveResize(Id(front), 100, 100, 100, 80);
      x = 350, y = 250;
      break;
    case EUncover::kClose:
      if (WantsWindowManager())
        gUser->CloseThroughWindowManager(Id(front));
      else
        front->TryClosing();
      break;
    case EUncover::kHide:
      front->Hide();
      break;
  }
  if (GetParam().fHow == EUncover::kMove || GetParam().fHow == EUncover::kResize) {
    ASSERT_TRUE(TurnUntil([&] { return gUser->ScreenPixel(x, y) != 0x2040C0; }));
    ASSERT_TRUE(Activate(other)) << Focus();
  } else {
    ASSERT_TRUE(TurnUntil([&] { return gUser->ActiveWindow() == Id(other); })) << Focus();
  }
  EXPECT_TRUE(TurnUntil([&] { return gUser->ScreenPixel(x, y) == 0xC02020; }))
      << "the screen shows " << std::hex << gUser->ScreenPixel(x, y) << " where Back lies; " << Focus() << "; "
      << Where(back);
  EXPECT_TRUE(Holds(back));
  EXPECT_NE(gUser->ActiveWindow(), Id(back)) << "Back was not to get the focus";
}

INSTANTIATE_TEST_SUITE_P(Rows, WindowUncoveredTest,
                         ::testing::Values(SUncoverRow{EUncover::kMove, EWindowSystem::kBare},
                                           SUncoverRow{EUncover::kResize, EWindowSystem::kBare},
                                           SUncoverRow{EUncover::kClose, EWindowSystem::kBare},
                                           SUncoverRow{EUncover::kHide, EWindowSystem::kBare},
                                           SUncoverRow{EUncover::kMinimize, EWindowSystem::kOpenbox},
                                           SUncoverRow{EUncover::kMove, EWindowSystem::kOpenbox},
                                           SUncoverRow{EUncover::kResize, EWindowSystem::kOpenbox},
                                           SUncoverRow{EUncover::kClose, EWindowSystem::kOpenbox},
                                           SUncoverRow{EUncover::kHide, EWindowSystem::kOpenbox}),
                         RowName);

// ---------------------------------------------------------------- minimized alone

// Under a window manager, a window minimized with nothing behind it gives
// its pixels back: no arrangement of the framework's changed and no window
// that gave its pixels back is exposed, only the window's own state tells.
// Restored, it is drawn again.
class WindowMinimizedTest : public WindowCoverageXvfbTest {
 protected:
  bool WantsWindowManager() const override { return true; }
  void SetUp() override { SetUpWithUser(); }
};

TEST_F(WindowMinimizedTest, AWindowMinimizedAloneGivesItsPixelsBackAndIsDrawnRestored) {
  CColourWindow* window = Open("Alone", 0x30A040);
  const uint64_t id = Qt(window)->GetWidget()->winId();
  ASSERT_TRUE(TurnUntil([&] { return gUser->ScreenPixel(250, 200) == 0x30A040; }));
  ASSERT_TRUE(Holds(window));
  gUser->Minimize(id);
  EXPECT_TRUE(TurnUntil([&] { return GaveBack(window); })) << "store " << StoreWidth(window) << " px wide";
  gUser->ActivateThroughWindowManager(id);
  EXPECT_TRUE(TurnUntil([&] { return Holds(window) && gUser->ScreenPixel(250, 200) == 0x30A040; }))
      << "the screen shows " << std::hex << gUser->ScreenPixel(250, 200);
}

// ---------------------------------------------------------------- opened one after another

// The program opens windows one after another (a port's four slots) under
// a window manager that focuses each window it maps: the program takes
// in the notices of those activations after X has moved on. The window
// opened last stays in front and active; none of the notices brings its
// window forward again.
class WindowsOpenedTogetherTest : public WindowCoverageXvfbTest {
 protected:
  bool WantsWindowManager() const override { return true; }
  void SetUp() override { SetUpWithUser(); }
};

TEST_F(WindowsOpenedTogetherTest, TheWindowOpenedLastStaysInFrontAndActive) {
  std::vector<CColourWindow*> windows;
  for (int i = 0; i < 4; ++i) {
    const std::string title = std::string("Slot ") + static_cast<char>('A' + i);
    windows.push_back(Open(title.c_str(), 0x203040u * static_cast<uint32_t>(i + 1), CGlobalRect(60, 80, 460, 380)));
  }
  CColourWindow* last = windows.back();
  const auto settled = [&] {
    return CABCWindow::GetNonFloatingSelected() == last &&
           gUser->ActiveWindow() == Qt(last)->GetWidget()->winId();
  };
  const auto front = [] { return CABCWindow::GetNonFloatingSelected()->GetNative()->GetTitle(); };
  EXPECT_TRUE(TurnUntil(settled)) << "the framework has " << front() << " in front";
  // And stays so once every notice is in.
  TurnUntil([] { return false; }, std::chrono::milliseconds(1000));
  EXPECT_TRUE(settled()) << "the framework has " << front() << " in front";
}

// ---------------------------------------------------------------- arranged in the background

// The user works in another program while the program arranges its
// windows on its own, as a port opens its four slots' maximized windows
// one on top of the other and brings the synthesizer's focused slot
// forward. No raise reaches X then, so X stacks them otherwise than the
// framework's order says. The window X shows on top is drawn and keeps
// its pixels (given back, the next exposure would show it white), and
// the other program keeps the focus.
enum class EBackgroundArrangement {
  kOpenedThenOneForward,  // the windows opened in the background, Slot A brought forward
  kOneForward,            // the windows opened before, Slot A brought forward in the background
  // Slot A hidden before and shown again in the background: a window
  // manager places it anew (on top), where without one X keeps its place.
  kOneShownAgain,
};

struct SBackgroundRow {
  EBackgroundArrangement fArrangement;
  EWindowSystem fSystem;
};

std::string BackgroundRowName(const ::testing::TestParamInfo<SBackgroundRow>& info) {
  static const char* const kArrangement[] = {"OpenedThenOneForward", "OneForward", "OneShownAgain"};
  return std::string(kArrangement[static_cast<int>(info.param.fArrangement)]) +
         (info.param.fSystem == EWindowSystem::kOpenbox ? "UnderOpenbox" : "WithoutWindowManager");
}

class WindowsArrangedInTheBackgroundTest : public WindowCoverageXvfbTest,
                                           public ::testing::WithParamInterface<SBackgroundRow> {
 protected:
  bool WantsWindowManager() const override { return GetParam().fSystem == EWindowSystem::kOpenbox; }

  void SetUp() override { SetUpWithUser(); }

  void TearDown() override {
    if (fOther != 0) gUser->CloseWindow(fOther);
    fOther = 0;
    WindowCoverageXvfbTest::TearDown();
  }

  // The user opens another program's window beside the program's (a
  // window manager activates it) and activates it; the window manager may
  // take a while to take it in. True once X shows it active.
  bool ActivateOther() {
    fOther = gUser->OpenWindow("Another program", 600, 450, 300, 200);
    for (int tries = 0; tries < 30 && gUser->ActiveWindow() != fOther; ++tries) {
      if (WantsWindowManager())
        gUser->ActivateThroughWindowManager(fOther);
      else
        gUser->FocusWindow(fOther);
      TurnUntil([this] { return gUser->ActiveWindow() == fOther; }, std::chrono::milliseconds(300));
    }
    return gUser->ActiveWindow() == fOther;
  }

  // What is wrong with the screen (empty: nothing): the window X has on
  // top of the others shows its colour and holds its pixels.
  static std::string Undrawn(const std::vector<CColourWindow*>& windows) {
    CColourWindow* top = nullptr;
    for (uint64_t id : gUser->StackingOrder())
      for (CColourWindow* window : windows)
        if (Qt(window)->GetWidget()->isVisible() && Qt(window)->GetWidget()->winId() == id) top = window;
    if (top == nullptr) return "no window of the program is stacked";
    const QRect client = Qt(top)->GetWidget()->geometry();
    for (const QPoint& point : {client.center(), client.topLeft() + QPoint(2, 2), client.bottomRight() - QPoint(2, 2)}) {
      const uint32_t shown = gUser->ScreenPixel(point.x(), point.y());
      if (shown != top->fRgb) {
        std::ostringstream text;
        text << top->GetNative()->GetTitle() << " lies on top in X and the screen shows " << std::hex << shown
             << " at " << std::dec << point.x() << "," << point.y() << " (the framework has "
             << CABCWindow::GetNonFloatingSelected()->GetNative()->GetTitle() << " in front; "
             << (GaveBack(top) ? "its pixels given back" : "holding its pixels") << ")";
        return text.str();
      }
    }
    if (!Holds(top)) return top->GetNative()->GetTitle() + " lies on top in X and gave its pixels back";
    return "";
  }

  uint64_t fOther = 0;
};

TEST_P(WindowsArrangedInTheBackgroundTest, TheWindowXShowsOnTopIsDrawn) {
  const EBackgroundArrangement arrangement = GetParam().fArrangement;
  const bool openedInTheBackground = arrangement == EBackgroundArrangement::kOpenedThenOneForward;
  if (openedInTheBackground) {
    ASSERT_TRUE(ActivateOther());
  }
  constexpr uint32_t kColours[] = {0xC02020, 0x2040C0, 0x20A040, 0xA08020};
  std::vector<CColourWindow*> windows;
  for (int i = 0; i < 4; ++i) {
    const std::string title = std::string("Slot ") + static_cast<char>('A' + i);
    windows.push_back(Open(title.c_str(), kColours[i], CGlobalRect(60, 80, 460, 380)));
  }
  if (arrangement == EBackgroundArrangement::kOneShownAgain) windows[0]->Hide();
  if (!openedInTheBackground) {
    ASSERT_TRUE(TurnUntil([&] { return Undrawn(windows).empty(); })) << Undrawn(windows);
    ASSERT_TRUE(ActivateOther());
  }
  if (arrangement == EBackgroundArrangement::kOneShownAgain)
    windows[0]->Show();
  else
    windows[0]->Select();
  std::string wrong;
  EXPECT_TRUE(TurnUntil([&] { return (wrong = Undrawn(windows)).empty(); })) << wrong;
  // And stays drawn.
  TurnUntil([] { return false; }, std::chrono::milliseconds(1500));
  EXPECT_EQ(Undrawn(windows), "");
  EXPECT_EQ(gUser->ActiveWindow(), fOther) << "the other program lost the focus";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, WindowsArrangedInTheBackgroundTest,
    ::testing::Values(SBackgroundRow{EBackgroundArrangement::kOpenedThenOneForward, EWindowSystem::kBare},
                      SBackgroundRow{EBackgroundArrangement::kOneForward, EWindowSystem::kBare},
                      SBackgroundRow{EBackgroundArrangement::kOpenedThenOneForward, EWindowSystem::kOpenbox},
                      SBackgroundRow{EBackgroundArrangement::kOneForward, EWindowSystem::kOpenbox},
                      SBackgroundRow{EBackgroundArrangement::kOneShownAgain, EWindowSystem::kOpenbox}),
    BackgroundRowName);

}  // namespace
