// Platform windows over Qt widgets (offscreen): decoration by kind, pixels
// copied from the backing buffer, and what the widgets' handlers post: the
// close box, window-manager moves and sizes, mouse buttons, keys, drops.

#include <gtest/gtest.h>

#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolTip>
#include <QUrl>
#include <QWheelEvent>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <memory>

#include "Core/Graphics/QtGrafPort.h"
#include "Core/Interface/FloaterWindow.h"
#include "Core/Interface/QtControl.h"
#include "Core/Interface/QtWindow.h"
#include "Core/Interface/View.h"
#include "Core/Platform/QtApplication.h"
#include "Core/Platform/QtPixelGeometry.h"
#include "ShellTestSupport.h"
#include "support/TempHome.h"

using namespace NSRavlin;

namespace {

const auto* const gQt = ::testing::AddGlobalTestEnvironment(new shelltest::QtEnvironment);

class QtWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fApp = shelltest::StartQtApplication();
  }
  void TearDown() override {
    shelltest::EndQtApplication(&fApp);
  }

  static QWidget* Widget(CABCWindow* window) { return static_cast<CQtWindow*>(window->GetNative())->GetWidget(); }

  // Takes what Qt's handlers posted.
  static std::vector<EventRecord> Posted() {
    QCoreApplication::processEvents();
    std::vector<EventRecord> events;
    EventRecord event;
    while (CEventQueue::Get(kEveryEventMask & ~EventMaskBit(kActivateEvent), &event)) events.push_back(event);
    return events;
  }

  std::unique_ptr<shelltest::CRecordingApplication> fApp;
};

TEST_F(QtWindowTest, DecorationByKind) {
  auto* fixed = new CDocumentWindow(CDocumentWindow::kFixedSizeDocument, "Fixed");
  auto* free = new CDocumentWindow(CDocumentWindow::kFreeSizeableDocument, "Free");
  auto* floater = new CFloaterWindow("Floater", true, false);
  auto* modal = new CModalDialog(fApp.get(), CModalDialog::kNoContextHelp, "Modal");
  auto* frameless = new CNoFrameWindow();
  ASSERT_NE(dynamic_cast<CQtWindow*>(fixed->GetNative()), nullptr);

  EXPECT_TRUE(Widget(fixed)->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(Widget(fixed)->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(Widget(free)->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(Widget(floater)->windowType(), Qt::Tool);
  EXPECT_TRUE(Widget(floater)->testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_EQ(Widget(modal)->windowModality(), Qt::ApplicationModal);
  EXPECT_FALSE(Widget(modal)->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(Widget(frameless)->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(Widget(fixed)->windowTitle(), QStringLiteral("Fixed"));

  // A fixed window cannot be sized by the user; a sizeable one within its
  // limits.
  const CGlobalRect frame(40, 50, 240, 150);
  fixed->PrimeAtPos(&frame);
  free->PrimeAtPos(&frame);
  EXPECT_EQ(Widget(fixed)->minimumSize(), Widget(fixed)->maximumSize());
  EXPECT_EQ(Widget(free)->minimumSize(), QSize(60, 60));
  EXPECT_EQ(Widget(fixed)->geometry(), QRect(40, 50, 200, 100));  // the frame is the client area
}

TEST_F(QtWindowTest, TheModifiedMarkFollowsTheDocumentAndKeepsTheTitle) {
  auto* window = new CDocumentWindow(CDocumentWindow::kFreeSizeableDocument, "Bass [*] 1");
  QWidget* widget = Widget(window);
  EXPECT_FALSE(window->IsModified());
  EXPECT_FALSE(widget->isWindowModified());

  window->SetModified(true);
  EXPECT_TRUE(window->IsModified());
  EXPECT_TRUE(widget->isWindowModified());
  EXPECT_TRUE(widget->windowTitle().endsWith(QStringLiteral("[*]")));
  // A new title keeps the mark; the title's own "[*]" is not taken for it.
  window->SetTitle("Lead [*]");
  EXPECT_TRUE(widget->isWindowModified());
  EXPECT_EQ(widget->windowTitle(), QStringLiteral("Lead [*][*][*]"));

  window->SetModified(false);
  EXPECT_FALSE(widget->isWindowModified());
  EXPECT_EQ(widget->windowTitle(), QStringLiteral("Lead [*][*]"));
  char title[256];
  window->GetTitle(title);
  EXPECT_STREQ(title, "Lead [*]");
}

TEST_F(QtWindowTest, PaintingCopiesTheBackingBuffer) {
  auto* window = new CDocumentWindow(CDocumentWindow::kFixedSizeDocument, "Paint");
  const CGlobalRect frame(0, 0, 80, 60);
  window->PrimeAtPos(&frame);
  CGrafPort* port = window->MacGetGrafPort();
  port->SetForeColor(RGBColor{0xFFFF, 0, 0});
  port->PaintRect(CPixelRect(10, 10, 20, 20));
  MacShowDrawingNow(window);
  const QImage shown = Widget(window)->grab().toImage();
  EXPECT_EQ(QColor(shown.pixel(15, 15)), QColor(255, 0, 0));
  EXPECT_EQ(shown.pixel(50, 50), port->ToImage().pixel(50, 50));
}

// Pixels of `shown` that differ from the window's buffer, as "x,y" (the
// first few), or "size" when the sizes differ.
std::string DifferencesFromBuffer(const QImage& shown, const CGrafPort* port) {
  const QImage buffer = port->ToImage();
  if (shown.size() != buffer.size()) return "size";
  std::string differences;
  int count = 0;
  for (int y = 0; y < buffer.height(); ++y)
    for (int x = 0; x < buffer.width(); ++x)
      if ((shown.pixel(x, y) & 0xFFFFFF) != (buffer.pixel(x, y) & 0xFFFFFF) && count++ < 4)
        differences += std::to_string(x) + "," + std::to_string(y) + " ";
  return differences;
}

// The window keeps its screen image between repaints: a repaint of only
// the changed rectangle, and one after a new size, still show the buffer.
TEST_F(QtWindowTest, RepaintsShowTheBufferEachTime) {
  auto* window = new CDocumentWindow(CDocumentWindow::kFreeSizeableDocument, "Repaint");
  const CGlobalRect frame(0, 0, 120, 90);
  window->PrimeAtPos(&frame);
  CGrafPort* port = window->MacGetGrafPort();
  QWidget* widget = Widget(window);

  port->SetForeColor(RGBColor{0xFFFF, 0, 0});
  port->PaintRect(CPixelRect(10, 10, 40, 30));
  MacShowDrawingNow(window);
  QImage shown = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(DifferencesFromBuffer(shown, port), "");

  // Only the changed rectangle is painted again, over what was shown.
  port->SetForeColor(RGBColor{0, 0, 0xFFFF});
  port->PaintRect(CPixelRect(30, 20, 50, 40));
  port->SetForeColor(RGBColor{0x1234, 0x5678, 0x9ABC});
  port->PaintRect(CPixelRect(100, 70, 30, 30));  // partly outside the buffer
  const QRect dirty = ToQRect(port->TakeDirtyRect());
  ASSERT_FALSE(dirty.isEmpty());
  widget->render(&shown, dirty.topLeft(), QRegion(dirty));
  EXPECT_EQ(DifferencesFromBuffer(shown, port), "");
  EXPECT_EQ(QColor(shown.pixel(35, 25)), QColor(0, 0, 255));

  // A new size: the whole window is shown again from the new buffer.
  const CGlobalRect larger(0, 0, 150, 110);
  window->Position(&larger);
  port = window->MacGetGrafPort();
  ASSERT_EQ(port->GetWidth(), 150);
  port->SetForeColor(RGBColor{0, 0xFFFF, 0});
  port->PaintRect(CPixelRect(110, 80, 30, 20));
  MacShowDrawingNow(window);
  EXPECT_EQ(DifferencesFromBuffer(widget->grab().toImage().convertToFormat(QImage::Format_RGB32), port), "");
}

TEST_F(QtWindowTest, TheCloseBoxAsksTheFramework) {
  auto* window = new CDocumentWindow(CDocumentWindow::kFixedSizeDocument, "Close");
  const CGlobalRect frame(0, 0, 80, 60);
  window->PrimeAtPos(&frame);
  Posted();
  EXPECT_FALSE(Widget(window)->close());  // Qt does not close it
  const auto events = Posted();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].what, kMouseDown);
  EXPECT_EQ(events[0].fPart, kInGoAway);
  EXPECT_EQ(events[0].fWindow, window->GetNative());
}

TEST_F(QtWindowTest, WindowManagerMovesAndSizesReachTheFramework) {
  auto* window = new CDocumentWindow(CDocumentWindow::kNonFreeSizeableDocument, "Moved");
  const CGlobalRect frame(0, 0, 200, 100);
  window->PrimeAtPos(&frame);
  Posted();
  Widget(window)->setGeometry(30, 40, 250, 120);  // as a window manager would
  auto events = Posted();
  ASSERT_FALSE(events.empty());
  for (EventRecord& event : events) fApp->MacHandleNativeEvent(&event);
  CGlobalRect client;
  window->GetClientRect(&client);
  EXPECT_EQ(client.MacGetRect(), QRect(30, 40, 250, 120));
  EXPECT_EQ(window->GetInnerRect().GetWidth(), 250);  // the views follow

  // Smaller than the window's minimum: it gets its minimum back.
  Widget(window)->setMinimumSize(1, 1);
  Widget(window)->setGeometry(30, 40, 20, 20);
  events = Posted();
  for (EventRecord& event : events) fApp->MacHandleNativeEvent(&event);
  window->GetClientRect(&client);
  EXPECT_EQ(client.GetWidth(), 60);
  EXPECT_EQ(Widget(window)->geometry().width(), 60);
}

TEST_F(QtWindowTest, MouseButtonsAndKeysArePosted) {
  auto* window = new CDocumentWindow(CDocumentWindow::kFixedSizeDocument, "Input");
  const CGlobalRect frame(100, 100, 300, 200);
  window->PrimeAtPos(&frame);
  Posted();
  QWidget* widget = Widget(window);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 6), QPointF(105, 106), Qt::LeftButton,
                    Qt::LeftButton, Qt::ShiftModifier);
  QCoreApplication::sendEvent(widget, &press);
  QMouseEvent right(QEvent::MouseButtonPress, QPointF(5, 6), QPointF(105, 106), Qt::RightButton,
                    Qt::RightButton, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &right);
  QKeyEvent key(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
  QCoreApplication::sendEvent(widget, &key);
  const auto events = Posted();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].what, kMouseDown);
  EXPECT_EQ(events[0].fPart, kInContent);
  EXPECT_EQ(events[0].where.fX, 105);
  EXPECT_EQ(events[0].modifiers, CModifierKeyStatus::kMacShiftKeyBit);
  EXPECT_EQ(events[1].modifiers, CModifierKeyStatus::kMacControlKeyBit);  // a control-click
  EXPECT_EQ(events[2].what, kKeyDown);
  EXPECT_EQ(events[2].message >> 8, static_cast<uint32_t>(CKeySpec::kTab));  // Tab is a key, not Qt's focus move
}

TEST_F(QtWindowTest, DroppedFilesBecomeAnOpenRequest) {
  testsupport::TempDir dir;
  const auto file = dir / "dropped.pch";
  std::ofstream(file) << "x";
  auto* window = new CDocumentWindow(CDocumentWindow::kFixedSizeDocument, "Drop");
  const CGlobalRect frame(0, 0, 80, 60);
  window->PrimeAtPos(&frame);
  Posted();
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  // Straight to the widget: Qt's own delivery wants a drag in progress.
  static_cast<QObject*>(Widget(window))->event(&drop);
  auto events = Posted();
  ASSERT_EQ(events.size(), 1u);
  ASSERT_NE(events[0].fHighLevel, nullptr);
  EXPECT_EQ(events[0].fHighLevel->fEventID, kOpenDocumentsEvent);
  fApp->MacHandleNativeEvent(&events[0]);
  fApp->PollForDragNDropDocuments();
  ASSERT_EQ(fApp->fOpened.size(), 1u);
  EXPECT_EQ(fApp->fOpened[0], "file:" + std::filesystem::canonical(file).string());

  // Anything but local files is not taken.
  QMimeData remote;
  remote.setUrls({QUrl(QStringLiteral("https://example.invalid/x.pch"))});
  QDropEvent other(QPointF(10, 10), Qt::CopyAction, &remote, Qt::LeftButton, Qt::NoModifier);
  static_cast<QObject*>(Widget(window))->event(&other);
  EXPECT_TRUE(Posted().empty());
}

TEST_F(QtWindowTest, FloatersHideInTheBackgroundAndReturn) {
  auto* floater = new CFloaterWindow("Floater", false, false);
  const CGlobalRect frame(0, 0, 80, 60);
  floater->PrimeAtPos(&frame);
  ASSERT_TRUE(Widget(floater)->isVisible());
  fApp->Suspend();
  EXPECT_FALSE(Widget(floater)->isVisible());
  EXPECT_TRUE(floater->IsShown());  // the framework still counts it as shown
  fApp->Resume();
  EXPECT_TRUE(Widget(floater)->isVisible());
}

// A view that takes every wheel turn and notes it.
class WheelView : public CView {
 public:
  explicit WheelView(CGroupView* parent) : CView(parent) {}
  bool Wheel(const CWheelSpec& wheel) override {
    fTurns.push_back(wheel);
    return true;
  }
  std::vector<CWheelSpec> fTurns;
};

TEST_F(QtWindowTest, WheelTurnsAndSwipesReachTheViewUnderTheMouse) {
  auto* window = new CDocumentWindow(CDocumentWindow::kFixedSizeDocument, "Wheel");
  const CGlobalRect frame(100, 100, 300, 200);
  window->PrimeAtPos(&frame);
  WheelView view(window->GetRootView());
  const CLocalRect all(0, 0, 200, 100);
  view.Position(&all);
  Posted();
  auto turn = [&](QPoint pixels, QPoint angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWheelEvent wheel(QPointF(5, 6), QPointF(105, 106), pixels, angle, Qt::NoButton, modifiers, Qt::NoScrollPhase,
                      false);
    QCoreApplication::sendEvent(Widget(window), &wheel);
  };
  struct SCase {
    const char* fWhat;
    QPoint fPixels, fAngle;
    Qt::KeyboardModifiers fModifiers;
    int fRepeat;
    int16_t fX, fY;  // what reaches the framework, added up
  } const cases[] = {
      {"a notch toward the user", {}, {0, -120}, Qt::NoModifier, 1, 0, CWheelSpec::kPixelsPerNotch},
      {"a notch away", {}, {0, 120}, Qt::NoModifier, 1, 0, -CWheelSpec::kPixelsPerNotch},
      {"a sideways wheel to the left", {}, {120, 0}, Qt::NoModifier, 1, -CWheelSpec::kPixelsPerNotch, 0},
      {"Shift turns the wheel sideways", {}, {0, -120}, Qt::ShiftModifier, 1, CWheelSpec::kPixelsPerNotch, 0},
      {"a touchpad's pixels as they come", {3, -7}, {24, -56}, Qt::NoModifier, 1, -3, 7},
      {"four quarter notches make one", {}, {0, -30}, Qt::NoModifier, 4, 0, CWheelSpec::kPixelsPerNotch},
      {"a tiny turn waits for more", {}, {0, -1}, Qt::NoModifier, 1, 0, 0},
  };
  for (const SCase& c : cases) {
    for (int i = 0; i < c.fRepeat; ++i) turn(c.fPixels, c.fAngle, c.fModifiers);
    const auto events = Posted();
    if (c.fX == 0 && c.fY == 0) {
      EXPECT_TRUE(events.empty()) << c.fWhat;
      continue;
    }
    // Pieces that came while nothing took them out are one scroll.
    ASSERT_EQ(events.size(), 1u) << c.fWhat;
    EXPECT_EQ(events[0].what, kMouseWheel) << c.fWhat;
    EXPECT_EQ(events[0].fWheelX, c.fX) << c.fWhat;
    EXPECT_EQ(events[0].fWheelY, c.fY) << c.fWhat;
    EXPECT_EQ(events[0].where.fX, 105) << c.fWhat;
  }

  // The loop hands a turn to the view under the mouse, in window
  // coordinates.
  turn({}, {0, -240});
  auto events = Posted();
  ASSERT_EQ(events.size(), 1u);
  fApp->MacHandleNativeEvent(&events[0]);
  ASSERT_EQ(view.fTurns.size(), 1u);
  EXPECT_EQ(view.fTurns[0].fX, 5);
  EXPECT_EQ(view.fTurns[0].fY, 6);
  EXPECT_EQ(view.fTurns[0].fDeltaY, 2 * CWheelSpec::kPixelsPerNotch);

  // Not while a view holds the mouse (a drag, a tracked control).
  ASSERT_TRUE(view.BeginMouseCapture());
  fApp->MacHandleNativeEvent(&events[0]);
  EXPECT_EQ(view.fTurns.size(), 1u);
  view.EndMouseCapture();
}

TEST_F(QtWindowTest, ToolTipsShowInQtsTipBox) {
  CQtWindowSystem system;
  system.ShowToolTip(CGlobalPoint(150, 150), "Osc \xA5");  // Mac Roman bullet
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), QString::fromUtf8("Osc \u2022"));
  system.ShowToolTip(CGlobalPoint(150, 150), "show/hide cables");
  EXPECT_EQ(QToolTip::text(), QStringLiteral("show/hide cables"));
  system.HideToolTip();  // Qt fades it out by itself
}

// The scroll bar as the style paints it whole: the track, its frame, the
// arrows and the thumb over them, each piece raised or pressed.
QImage StyledScrollBar(const CNativeControl& bar) {
  QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"));
  const CLocalRect bounds = bar.GetBounds();
  CLocalRect up, down, track, thumb;
  bar.GetScrollBarGeometry(&up, &down, &track, &thumb);
  const auto local = [&](const CLocalRect& r) {
    return QRect(r.fLeft - bounds.fLeft, r.fTop - bounds.fTop, r.GetWidth(), r.GetHeight());
  };
  QImage image(bounds.GetWidth(), bounds.GetHeight(), QImage::Format_RGB32);
  QPainter painter(&image);
  const QPalette palette = style->standardPalette();
  painter.fillRect(image.rect(), palette.color(QPalette::Window).darker(108));
  painter.setPen(palette.color(QPalette::Mid));
  painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
  const auto piece = [&](const CLocalRect& r, int16_t part, QStyle::PrimitiveElement arrow) {
    QStyleOption option;
    option.rect = local(r);
    option.state = bar.IsActive() ? QStyle::State_Enabled | QStyle::State_Active : QStyle::State_None;
    option.state |= bar.GetHilite() == part ? QStyle::State_Sunken : QStyle::State_Raised;
    option.palette = palette;
    option.palette.setCurrentColorGroup(bar.IsActive() ? QPalette::Active : QPalette::Disabled);
    style->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter);
    if (arrow == QStyle::PE_CustomBase) return;
    option.rect = option.rect.adjusted(3, 3, -3, -3);
    style->drawPrimitive(arrow, &option, &painter);
  };
  const bool vertical = bar.IsVerticalBar();
  piece(up, kControlUpButtonPart,
        vertical ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowLeft);
  piece(down, kControlDownButtonPart,
        vertical ? QStyle::PE_IndicatorArrowDown : QStyle::PE_IndicatorArrowRight);
  if (!thumb.IsEmpty() && bar.IsActive()) piece(thumb, kControlIndicatorPart, QStyle::PE_CustomBase);
  painter.end();
  delete style;
  return image;
}

// The first pixel where the bar drawn into the port differs from the
// style's painting, as "x,y", or empty.
std::string ScrollBarDifference(const CNativeControl& bar, const CGrafPort& port) {
  const QImage expected = StyledScrollBar(bar);
  const CLocalRect bounds = bar.GetBounds();
  for (int y = 0; y < expected.height(); ++y)
    for (int x = 0; x < expected.width(); ++x)
      if (port.GetPixelRGB(bounds.fLeft + x, bounds.fTop + y) != (expected.pixel(x, y) & 0xFFFFFF))
        return std::to_string(x) + "," + std::to_string(y);
  return {};
}

// A press that goes up at once, where it went down.
class CClickSource : public CControlTrackingSource {
 public:
  bool NextTick(CABCWindow*, CLocalPoint*, bool* tickEnded) override {
    *tickEnded = false;
    return false;
  }
};

// Drawn pieces are kept and copied again: the bar must look as the style
// paints it in every state and place, the first time and every time after.
TEST_F(QtWindowTest, AScrollBarLooksAsTheStylePaintsItWhole) {
  auto* window = new CDocumentWindow(CDocumentWindow::kFixedSizeDocument, "Bars");
  const CGlobalRect frame(0, 0, 300, 300);
  window->PrimeAtPos(&frame);
  CGrafPort* port = window->MacGetGrafPort();
  struct SCase {
    const char* fWhat;
    CLocalRect fBounds;
    int16_t fValue;
    int32_t fViewSize;
    bool fActive;
    int16_t fPressed;  // the part held down while the bar is drawn
  } const cases[] = {
      {"vertical, thumb at the top", {10, 10, 25, 250}, 0, 50, true, kControlNoPart},
      {"the same thumb further down", {10, 10, 25, 250}, 60, 50, true, kControlNoPart},
      {"at the bottom", {10, 10, 25, 250}, 100, 50, true, kControlNoPart},
      {"a fixed thumb", {10, 10, 25, 250}, 30, 0, true, kControlNoPart},
      {"the up arrow held", {10, 10, 25, 250}, 30, 50, true, kControlUpButtonPart},
      {"the down arrow held", {10, 10, 25, 250}, 30, 50, true, kControlDownButtonPart},
      {"the thumb held", {10, 10, 25, 250}, 30, 50, true, kControlIndicatorPart},
      {"inactive: no thumb, dim arrows", {10, 10, 25, 250}, 30, 50, false, kControlNoPart},
      {"another bar of the same width", {40, 20, 55, 200}, 30, 50, true, kControlNoPart},
      {"a square fixed thumb across a vertical bar", {60, 20, 76, 200}, 30, 0, true, kControlNoPart},
      {"the same square along a horizontal bar: framed on its other edges",
       {30, 230, 280, 246},
       30,
       0,
       true,
       kControlNoPart},
      {"horizontal", {30, 270, 280, 285}, 40, 20, true, kControlNoPart},
      {"horizontal, right arrow held", {30, 270, 280, 285}, 40, 20, true, kControlDownButtonPart},
  };
  CClickSource clicks;
  CControlTrackingSource* saved = CNativeControl::InstallTrackingSource(&clicks);
  for (const SCase& c : cases) {
    for (int round = 0; round < 2; ++round) {
      CNativeControl bar(window, c.fBounds, "", 0, 0, 100, kControlScrollBarLiveProc, nullptr);
      bar.SetViewSize(c.fViewSize);
      bar.SetValue(c.fValue);
      if (!c.fActive) bar.Deactivate();
      port->EraseRect(port->GetPortRect());
      if (c.fPressed == kControlNoPart) {
        bar.Draw(port);
        EXPECT_EQ(ScrollBarDifference(bar, *port), "") << c.fWhat << ", round " << round;
        continue;
      }
      // Drawn while held: the tracking's first pass calls the action.
      static std::string* gDifference;
      static CGrafPort* gPort;
      std::string difference = "not drawn";
      gDifference = &difference;
      gPort = port;
      bar.SetAction([](CNativeControl* control, int16_t) {
        control->Draw(gPort);
        *gDifference = ScrollBarDifference(*control, *gPort);
      });
      CLocalRect up, down, track, thumb;
      bar.GetScrollBarGeometry(&up, &down, &track, &thumb);
      const CLocalRect& part = c.fPressed == kControlUpButtonPart     ? up
                               : c.fPressed == kControlDownButtonPart ? down
                                                                      : thumb;
      bar.Track(CLocalPoint(static_cast<int16_t>((part.fLeft + part.fRight) / 2),
                            static_cast<int16_t>((part.fTop + part.fBottom) / 2)));
      EXPECT_EQ(difference, "") << c.fWhat << ", round " << round;
    }
  }
  CNativeControl::InstallTrackingSource(saved);
}

// A frameless bar that is never the active window, as the application's
// toolbar is.
class CNeverActiveWindow : public CNoFrameWindow {
 public:
  bool WantsToBeActive() const override { return false; }
};

TEST_F(QtWindowTest, AWindowThatIsNeverActiveDoesNotTakeTheFrontWhenTheSystemActivatesIt) {
  auto* bar = new CNeverActiveWindow;
  const CGlobalRect barFrame(0, 0, 400, 40);
  bar->PrimeAtPos(&barFrame);
  auto* document = new CDocumentWindow(CDocumentWindow::kFixedSizeDocument, "Patch");
  const CGlobalRect frame(100, 100, 300, 200);
  document->PrimeAtPos(&frame);
  document->Select();
  for (EventRecord& event : Posted()) fApp->MacHandleNativeEvent(&event);
  ASSERT_EQ(CABCWindow::GetNonFloatingSelected(), document);

  // The window system hands the bar the focus (a menu closing gives it back
  // to where it was): the document stays in front, and a drag into it can
  // still take the keyboard.
  Widget(bar)->activateWindow();
  QCoreApplication::processEvents();
  ASSERT_TRUE(Widget(bar)->isActiveWindow());
  for (EventRecord& event : Posted()) fApp->MacHandleNativeEvent(&event);
  EXPECT_EQ(CABCWindow::GetNonFloatingSelected(), document);
  CView view(document->GetRootView());
  EXPECT_TRUE(view.BeginKeyboardCapture());
  if (view.DoesViewHaveKeyboardCapture()) view.EndKeyboardCapture();
}

}  // namespace
