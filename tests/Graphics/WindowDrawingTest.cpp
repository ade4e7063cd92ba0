// Drawing into windows: the canvas link and its reference counting, the
// offscreen attachment, clip scopes and the offscreen stacker, on a
// headless window's 32-bit port.

#include <gtest/gtest.h>

#include <memory>
#include <new>

#include "Core/Graphics/CanvasToWindowLink.h"
#include "Core/Interface/DrawInOffscreenStacker.h"
#include "Core/Interface/PortWindow.h"
#include "Core/Platform/QtPixelGeometry.h"
#include "Graphics/GraphicsTestSupport.h"
#include "support/AssertionRecorder.h"

using namespace NSRavlin;
using namespace gfxtest;

namespace {

// Tests where drawing through a canvas ends up: in the window's port, or in an offscreen bitmap
// attached to the window. Canvases reach their destination through a reference-counted link that
// the window hands out, so the lifetimes of canvases, attachments and stackers decide which link
// is current and when it disappears. Clip scopes and stackers change the window's state while they
// exist and put it back on destruction, which is why the tests use nested blocks and check again
// after each closes.
class DrawWindow : public CABCWindow {
 public:
  DrawWindow() {
    SNativeWindowSpec spec;
    spec.fTitle = "draw";
    CreateNative(spec);
    AddWindow();
  }
};

// Reads the window's own port, so drawing that went to an offscreen does not show up here.
uint32_t WindowPixel(const CABCWindow& w, int x, int y) { return w.MacGetGrafPort()->GetPixelRGB(x, y); }

class WindowDrawingTest : public GraphicsFixture {
 protected:
  void SetUp() override {
    // The base fixture is set up before the window is made and, in TearDown, torn down after the
    // window is gone.
    GraphicsFixture::SetUp();
    fWindow = std::make_unique<DrawWindow>();
    CGrafPort* port = fWindow->MacGetGrafPort();
    ASSERT_NE(port, nullptr);
    // The tests draw and read at coordinates up to 40. A fatal failure here makes gtest skip the
    // test body.
    ASSERT_GE(port->GetWidth(), 40);
    // Gives the port a known white content, which the later checks for untouched pixels rely on.
    port->EraseRect(port->GetPortRect());
  }
  void TearDown() override {
    fWindow.reset();
    GraphicsFixture::TearDown();
  }
  // Owned here so that TearDown can destroy the window at a chosen moment, before the base fixture
  // goes.
  std::unique_ptr<DrawWindow> fWindow;
};

}  // namespace

// The first canvas creates the link, a second one raises its count to 2 and shares the proxy, and
// the count falls back to 1 when that one is destroyed. When the last canvas goes, so does the
// link.
TEST_F(WindowDrawingTest, CanvasesShareOneLinkThatGoesWithTheLast) {
  EXPECT_EQ(fWindow->GetCanvasToWindowLink(), nullptr);
  {
    CCanvas a(fWindow->GetCanvasSpec());
    CCanvasToWindowLink* link = fWindow->GetCanvasToWindowLink();
    ASSERT_NE(link, nullptr);
    {
      CCanvas b(fWindow->GetCanvasSpec());
      EXPECT_EQ(fWindow->GetCanvasToWindowLink(), link);
      EXPECT_EQ(link->GetRefCount(), 2);
      EXPECT_EQ(a.GetProxy(), b.GetProxy());
      // A null destination bitmap means the canvas draws straight into the window.
      EXPECT_EQ(b.GetDestBitmap(), nullptr);
      EXPECT_EQ(b.GetBitDepth(), 32);
    }
    EXPECT_EQ(link->GetRefCount(), 1);
    CLocalRect r(2, 2, 5, 5);
    a.DrawRect(&r, CRGBColor::kRed);
  }
  EXPECT_EQ(fWindow->GetCanvasToWindowLink(), nullptr);
  EXPECT_EQ(WindowPixel(*fWindow, 3, 3), 0xFF0000u);
  // What was drawn is what the window will repaint.
  const QRect dirty = ToQRect(fWindow->MacGetGrafPort()->GetDirtyRect());
  // QRect takes a width and height, so edges 2 to 5 become 3 x 3. Containment is tested, since the
  // dirty area may be larger than this one drawing.
  EXPECT_TRUE(dirty.contains(QRect(2, 2, 3, 3)));
}

TEST_F(WindowDrawingTest, OffscreenTakesTheDrawingUntilDetached) {
  CBitmap32 offscreen(20, 20);
  offscreen.Erase(CRGBColor::kWhite);
  fWindow->AttachOffscreen(&offscreen);
  {
    // Must be created after the attachment: the canvas takes the link that is current at
    // construction and keeps it.
    CCanvas c(fWindow->GetCanvasSpec());
    EXPECT_EQ(c.GetDestBitmap(), &offscreen);
    CLocalRect r(1, 1, 4, 4);
    c.DrawRect(&r, CRGBColor::kBlue);
    // Detaching changes what later canvases get, not this one. Its next line still lands in the
    // bitmap, as the black pixel at (0, 0) proves.
    fWindow->DetachOffscreen();
    // The canvas still holds the offscreen link.
    c.DrawLine(0, 0, 0, 0, CRGBColor::kBlack);
  }
  EXPECT_EQ(Rgb(offscreen, 2, 2), 0x0000FFu);
  EXPECT_EQ(Rgb(offscreen, 0, 0), 0x000000u);
  EXPECT_EQ(WindowPixel(*fWindow, 2, 2), 0xFFFFFFu);
  EXPECT_EQ(fWindow->GetCanvasToWindowLink(), nullptr);
  {
    // A canvas made after the detachment goes to the window again, so the same rectangle now
    // changes the window's pixel.
    CCanvas c(fWindow->GetCanvasSpec());
    EXPECT_EQ(c.GetDestBitmap(), nullptr);
    CLocalRect r(1, 1, 4, 4);
    c.DrawRect(&r, CRGBColor::kGreen);
  }
  EXPECT_EQ(WindowPixel(*fWindow, 2, 2), 0x00CC00u);
}

TEST_F(WindowDrawingTest, WindowLinkBelowAnOffscreenMayGoFirst) {
  CBitmap32 offscreen(10, 10);
  // Allocated by hand so that it can be destroyed in the middle of the test, out of the usual
  // reverse order.
  auto* below = new CCanvas(fWindow->GetCanvasSpec());
  fWindow->AttachOffscreen(&offscreen);
  CCanvasToWindowLink* top = fWindow->GetCanvasToWindowLink();
  delete below;  // the window's own link goes while the offscreen is on top
  // No canvas uses the top link, so it is the attachment that keeps it alive until the detachment.
  EXPECT_EQ(fWindow->GetCanvasToWindowLink(), top);
  fWindow->DetachOffscreen();
  // The link underneath has already gone, so detaching must leave null rather than bring back a
  // stale pointer.
  EXPECT_EQ(fWindow->GetCanvasToWindowLink(), nullptr);
}

TEST_F(WindowDrawingTest, ClipScopesNarrowAndRestoreInReverseOrder) {
  // Held by value, so it can be compared with the port's clip after the scopes have closed.
  const CPixelRegion original = fWindow->MacGetGrafPort()->GetClip();
  {
    CABCWindow::CClipRect outer(fWindow.get(), CLocalRect(10, 10, 30, 30));
    {
      // Clips intersect: 10..30 with 20..40 leaves 20..30. So (25, 25) is painted, while (15, 15),
      // inside the outer clip alone, and (35, 35), inside the inner one alone, are not.
      CABCWindow::CClipRect inner(fWindow.get(), CLocalRect(20, 20, 40, 40));
      CCanvas c(fWindow->GetCanvasSpec());
      CLocalRect all(0, 0, 40, 40);
      c.DrawRect(&all, CRGBColor::kBlack);
    }
    EXPECT_EQ(WindowPixel(*fWindow, 25, 25), 0u);
    EXPECT_EQ(WindowPixel(*fWindow, 15, 15), 0xFFFFFFu);
    EXPECT_EQ(WindowPixel(*fWindow, 35, 35), 0xFFFFFFu);
    // With the inner scope closed the outer clip applies again, so red reaches (15, 15) but not
    // (5, 5).
    CCanvas c(fWindow->GetCanvasSpec());
    CLocalRect all(0, 0, 40, 40);
    c.DrawRect(&all, CRGBColor::kRed);
    EXPECT_EQ(WindowPixel(*fWindow, 15, 15), 0xFF0000u);
    EXPECT_EQ(WindowPixel(*fWindow, 5, 5), 0xFFFFFFu);
  }
  EXPECT_EQ(fWindow->MacGetGrafPort()->GetClip(), original);
  {
    // Outside the current clip: nothing at all is drawn.
    CABCWindow::CClipRect outer(fWindow.get(), CLocalRect(0, 0, 5, 5));
    // 0..5 and 10..20 do not overlap, so the intersection is empty.
    CABCWindow::CClipRect inner(fWindow.get(), CLocalRect(10, 10, 20, 20));
    CCanvas c(fWindow->GetCanvasSpec());
    CLocalRect all(0, 0, 40, 40);
    c.DrawRect(&all, CRGBColor::kBlue);
    EXPECT_EQ(WindowPixel(*fWindow, 2, 2), 0xFFFFFFu);
    // Red is left from the block above, which shows that the blue did not get here.
    EXPECT_EQ(WindowPixel(*fWindow, 12, 12), 0xFF0000u);
  }
}

TEST_F(WindowDrawingTest, StackerBuffersAnAreaAndBlastsIt) {
  CLocalRect area(10, 10, 30, 20);
  {
    // Attaches its own bitmap to the window for as long as it exists, so canvases created
    // meanwhile draw into that bitmap.
    CDrawInOffscreenStacker stacker(fWindow.get(), area);
    EXPECT_EQ(fWindow->GetOffscreen(), stacker.GetBitmap());
    {
      CCanvas c(fWindow->GetCanvasSpec());
      CLocalRect r(12, 12, 14, 14);  // window-local coordinates
      c.DrawRect(&r, CRGBColor::kBlack);
    }
    EXPECT_EQ(WindowPixel(*fWindow, 12, 12), 0xFFFFFFu);  // not on screen yet
    EXPECT_EQ(Rgb(*stacker.GetBitmap(), 12, 12), 0u);
    // Copies the buffered area to the window, so it has to come after the drawing and while the
    // stacker still exists.
    stacker.Blast();
  }
  EXPECT_EQ(WindowPixel(*fWindow, 12, 12), 0u);
  // The rest of the area took the window's background colour.
  const CRGBColor back = fWindow->GetBackgroundColor();
  // Packs the high byte of each 16-bit component into the 0xRRGGBB form that the port returns.
  const uint32_t backRgb = static_cast<uint32_t>((back.fRed >> 8) << 16 | (back.fGreen >> 8) << 8 |
                                                 (back.fBlue >> 8));
  // (20, 15) is inside the area 10..30 by 10..20 but outside the black square, so it shows what
  // the buffer held before drawing.
  EXPECT_EQ(WindowPixel(*fWindow, 20, 15), backRgb);
  EXPECT_EQ(fWindow->GetOffscreen(), nullptr);
  EXPECT_EQ(fWindow->GetCanvasToWindowLink(), nullptr);
}

TEST_F(WindowDrawingTest, AStackerWhoseBitmapCannotBeMadeLeavesRoomForTheNext) {
  // A reversed rectangle asks for a bitmap of negative size.
  EXPECT_THROW(CDrawInOffscreenStacker(fWindow.get(), CLocalRect(30, 20, 10, 10)), std::bad_alloc);
  // A constructor that throws gets no destructor call, so nothing may be left attached to the
  // window at this point.
  EXPECT_EQ(fWindow->GetOffscreen(), nullptr);
  {
    CDrawInOffscreenStacker stacker(fWindow.get(), CLocalRect(10, 10, 30, 20));
    stacker.Blast();
  }
  EXPECT_EQ(fWindow->GetCanvasToWindowLink(), nullptr);
}

TEST_F(WindowDrawingTest, CoordinatesBetweenScreenAndWindow) {
  // Puts the window's origin at (100, 50) on the screen. Going to global adds it, 5 + 100 = 105
  // and 6 + 50 = 56; going to local subtracts it, 110 - 100 = 10 and 70 - 50 = 20.
  fWindow->MacGetGrafPort()->SetGlobalPosition(CPixelPoint(100, 50));
  CCanvas c(fWindow->GetCanvasSpec());
  int16_t x = 0, y = 0;
  c.LocalToGlobal(5, 6, &x, &y);
  EXPECT_EQ(x, 105);
  EXPECT_EQ(y, 56);
  CGlobalRect g(110, 60, 120, 70);
  CLocalRect l;
  c.GlobalToLocal(&g, &l);
  EXPECT_EQ(l.fLeft, 10);
  EXPECT_EQ(l.fBottom, 20);
}
