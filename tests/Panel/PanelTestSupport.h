#pragma once
// Shared pieces of the painter tests: an application whose bitmap cache
// follows the editor's rule (application bitmaps from "RVTB" BMP data,
// framework bitmaps from "JPEG"), small synthetic images in the layouts the
// painters address, and pixel reads from a headless window.
//
// The synthetic images are made here rather than kept as files: JPEG is
// lossy, so the framework images are registered in the cache as exact
// 32-bit bitmaps, and the BMP resources are packed from the same bitmaps.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "Controls/ControlTestSupport.h"
#include "Core/Graphics/BMPUtils.h"
#include "Core/Graphics/Bitmap.h"
#include "Core/Graphics/BitmapCache.h"
#include "Core/Graphics/BitmapDest.h"
#include "Core/Foundation/Media.h"
#include "Core/Foundation/OpenResourceFile.h"
#include "Core/Foundation/PosixResourceFile.h"
#include "portable/Panel/ButtonUI.h"
#include "portable/Panel/KnobGUI.h"
#include "support/TestResources.h"

namespace paneltest {

using namespace NSRavlin;

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};
inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}
inline Rgb FromPacked(uint32_t v) { return {int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF)}; }
inline Rgb FromColor(const CRGBColor& c) { return {c.fRed >> 8, c.fGreen >> 8, c.fBlue >> 8}; }

// --- 32-bit bitmaps pixel by pixel

inline void Put(CBitmap32& b, int x, int y, Rgb c) {
  unsigned char* p = b.OpenEdit();
  unsigned char* px = p + y * b.GetRowBytes() + x * 4;
  px[0] = 0;
  px[1] = static_cast<unsigned char>(c.r);
  px[2] = static_cast<unsigned char>(c.g);
  px[3] = static_cast<unsigned char>(c.b);
  b.CloseEdit(&p);
}
inline Rgb Get(const CABCBitmap& b, int x, int y) {
  const CPixelPoint o = b.MacGetPixMapHandle()->GetOrigin();
  return FromPacked(b.MacGetPixMapHandle()->GetPixelRGB(x - o.fX, y - o.fY));
}
inline std::unique_ptr<CBitmap32> Filled(int w, int h, Rgb c) {
  auto b = std::make_unique<CBitmap32>(static_cast<int16_t>(w), static_cast<int16_t>(h));
  b->Erase(CRGBColor(uint16_t(c.r << 8), uint16_t(c.g << 8), uint16_t(c.b << 8)));
  return b;
}
inline void FillRect(CBitmap32& b, int x, int y, int w, int h, Rgb c) {
  for (int yy = y; yy < y + h; ++yy)
    for (int xx = x; xx < x + w; ++xx) Put(b, xx, yy, c);
}

// BMP data of a bitmap.
inline std::string BmpBytes(CBitmap32& b) {
  CMemoryMedia media(54 + ((b.GetWidth() * 3 + 3) & ~3) * b.GetHeight());
  CBMPUtils::PackTo24BitBMP(&media, &b);
  return std::string(reinterpret_cast<const char*>(media.GetBufferPtr()), size_t(media.GetSize()));
}

// --- the application

// Serves bitmaps by the editor's rule; tests register exact framework
// images up front, so no lossy JPEG stands between painter and test.
class CPainterTestApplication : public ctltest::CTestApplication {
 public:
  CPainterTestApplication() { CGraphicsClient::SetCurrent(this); }
  ~CPainterTestApplication() override {
    fCache.FlushAll();
    if (CGraphicsClient::GetCurrent() == this) CGraphicsClient::SetCurrent(nullptr);
  }
  CABCBitmap* GetBitmap(const CBitmapDest* dest, TBitmapID id) override {
    if (CABCBitmap* cached = fCache.Find(id)) return cached;
    if (id.GetForApp() != 0) {
      COpenResourceFile resources(MacGetApplicationResFile());
      std::unique_ptr<CMedia> media(resources.Read("RVTB", static_cast<int16_t>(id.GetID())));
      CBitmap32* bitmap = CBMPUtils::UnpackBMPTo32Bit(media.get());
      fCache.Register(bitmap, id);
      return bitmap;
    }
    return fCache.LoadAndRegisterFromJPEGResource(dest, id);
  }
  void FlushBitmap(TBitmapID id) override { fCache.Flush(id); }
  void Register(TBitmapID id, std::unique_ptr<CBitmap32> bitmap) {
    fCache.Flush(id);
    fCache.Register(bitmap.release(), id);
  }

  CBitmapCache fCache;
};

// The resource file's framework images decoded for a 32-bit screen, as the
// editor's own application does: for pictures of panels as they show.
class CScreenPainterApplication : public CPainterTestApplication {
 public:
  CABCBitmap* GetBitmap(const CBitmapDest* dest, TBitmapID id) override {
    static const CBitmapDest screen;
    return CPainterTestApplication::GetBitmap(dest != nullptr ? dest : &screen, id);
  }
};

// --- synthetic images in the painters' layouts

// The pointer of value v: a line from the centre of a 29 x 29 frame towards
// its rim, 270 degrees from lower left to lower right; only left of column
// 14 for v < 32 and on or right of it for v >= 32. Red is the intensity.
inline std::unique_ptr<CBitmap32> PointerFrames() {
  auto b = Filled(64 * 29, 29, {0, 0, 0});
  for (int v = 0; v < 64; ++v) {
    const double a = (-135.0 + 270.0 * v / 63.0) * M_PI / 180.0;
    const double dx = std::sin(a), dy = -std::cos(a);
    for (int y = 0; y < 29; ++y)
      for (int x = 0; x < 29; ++x) {
        if ((v < 32) != (x < 14)) continue;
        const double px = x - 14.0, py = y - 14.0;
        const double along = px * dx + py * dy;
        if (along < 4.0 || along > 13.0) continue;
        const double across = std::fabs(px * dy - py * dx);
        const int red = int(255.0 - 150.0 * across);
        if (across < 1.5 && red > 0) Put(*b, 29 * v + x, y, {red, red * 3 / 4, red / 2});
      }
  }
  return b;
}

// A knob bitmap of six N x N frames: the mask (green background outside
// the face, blue on a centre cap), the plain face and four tinted faces.
inline std::unique_ptr<CBitmap32> KnobFrames(int n) {
  auto b = Filled(6 * n, n, {0, 0, 0});
  const double c = (n - 1) / 2.0, radius = n / 2.0 - 0.5;
  const Rgb tints[5] = {{180, 180, 180}, {215, 160, 160}, {160, 205, 160}, {160, 165, 215}, {215, 205, 140}};
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const double d = std::hypot(x - c, y - c);
      if (d > radius) Put(*b, x, y, {0, 255, 0});
      else if (d < 2.0) Put(*b, x, y, {0, 0, 255});
      const int shade = int(30.0 * (y - c) / n);  // lighter at the top
      for (int f = 0; f < 5; ++f) {
        const Rgb t = tints[f];
        Put(*b, (f + 1) * n + x, y, {t.r - shade, t.g - shade, t.b - shade});
      }
    }
  return b;
}

// Four arrow images of w x h side by side, one column apart: hovered,
// focused, up held, down held.
inline std::unique_ptr<CBitmap32> ArrowStrip(int w, int h) {
  auto b = Filled(4 * (w + 1), h, {191, 191, 191});
  const Rgb ink[4][2] = {{{110, 110, 110}, {110, 110, 110}},
                         {{0, 0, 0}, {0, 0, 0}},
                         {{220, 0, 0}, {0, 0, 0}},
                         {{0, 0, 0}, {220, 0, 0}}};
  const int mid = w / 2;
  for (int k = 0; k < 4; ++k)
    for (int row = 0; row < 3 && row < h; ++row)
      for (int dx = -row; dx <= row; ++dx) {
        Put(*b, k * (w + 1) + mid - 4 + dx, std::min(h - 1, 1 + row), ink[k][0]);  // up
        Put(*b, k * (w + 1) + mid + 4 + dx, std::min(h - 1, 3 - row), ink[k][1]);   // down
      }
  return b;
}

// The button frame: sections of 50 pixels, 17 rows, light and dark bevel
// pieces tinted by the section's morph colour. Every section's blue is one
// step apart (section / 50), so a test sees which one was used.
inline std::unique_ptr<CBitmap32> ButtonFrame() {
  auto b = Filled(450, 17, {191, 191, 191});
  const Rgb tints[5] = {{0, 0, 0}, {40, -20, -20}, {-20, 30, -20}, {-20, -20, 40}, {30, 25, -30}};
  for (int s = 0; s < 450; s += 50) {
    const Rgb t = tints[s == 0 ? 0 : 1 + (s - 50) / 100];
    auto shade = [&](int level) {
      return Rgb{std::clamp(level + t.r, 0, 255), std::clamp(level + t.g, 0, 255),
                 std::clamp(level + t.b, 0, 250) + s / 50};
    };
    FillRect(*b, s + 0, 0, 2, 15, shade(245));    // raised left
    FillRect(*b, s + 3, 0, 3, 15, shade(95));     // raised right
    FillRect(*b, s + 7, 0, 3, 15, shade(75));     // pressed left
    FillRect(*b, s + 11, 0, 2, 15, shade(230));   // pressed right
    FillRect(*b, s + 14, 0, 36, 3, shade(235));   // raised top
    FillRect(*b, s + 14, 4, 36, 4, shade(105));   // raised bottom
    FillRect(*b, s + 14, 9, 36, 4, shade(85));    // pressed top
    FillRect(*b, s + 14, 14, 36, 3, shade(225));  // pressed bottom
  }
  return b;
}

// Stepper images: one 12-pixel block per section and state, each its own
// colour (block k has red 10k); `vertical` stacks them.
inline std::unique_ptr<CBitmap32> StepperStrip(bool vertical) {
  const int w = vertical ? 21 : 216, h = vertical ? 216 : 21;
  auto b = Filled(w, h, {0, 0, 0});
  for (int k = 0; k < 18; ++k) {
    const Rgb c{10 * k, 120, 200 - 10 * k};
    if (vertical) FillRect(*b, 0, 12 * k, 21, 12, c);
    else FillRect(*b, 12 * k, 0, 12, 21, c);
  }
  return b;
}

// The slider track: nine 11-column blocks (no group at 0, group g at
// 12(g + 1), its range at 12(g + 1) + 48); red tells the block, green the
// row (4 per row), so a test sees which part of the track was copied.
inline std::unique_ptr<CBitmap32> SliderTrack() {
  auto b = Filled(120, 63, {191, 191, 191});
  for (int k = 0; k < 9; ++k) {
    const int x = k == 0 ? 0 : (k <= 4 ? 12 * k : 12 * (k - 4) + 48);
    for (int y = 0; y < 63; ++y) FillRect(*b, x, y, 11, 1, {20 + 20 * k, 4 * y, 90});
  }
  return b;
}
inline Rgb SliderTrackPixel(int block, int row) { return {20 + 20 * block, 4 * row, 90}; }
inline constexpr Rgb kSliderHandle{250, 255, 250};

// Installs the knob resources and registers every framework image the
// painters draw; sets the button frame when none is loaded.
inline void InstallSyntheticImages(CPainterTestApplication& app) {
  testsupport::InstallResource("BBMP", 200, BmpBytes(*PointerFrames()));
  testsupport::InstallResource("BBMP", 199, BmpBytes(*KnobFrames(29)));
  testsupport::InstallResource("BBMP", 205, BmpBytes(*KnobFrames(21)));
  testsupport::InstallResource("BBMP", 204, BmpBytes(*KnobFrames(19)));
  app.Register(TBitmapID(230), ArrowStrip(29, 8));
  app.Register(TBitmapID(231), ArrowStrip(23, 8));
  app.Register(TBitmapID(233), ArrowStrip(21, 7));
  app.Register(TBitmapID(228), ArrowStrip(12, 16));
  app.Register(TBitmapID(223), SliderTrack());
  app.Register(TBitmapID(216), Filled(12, 3, kSliderHandle));
  app.Register(TBitmapID(249), StepperStrip(false));
  app.Register(TBitmapID(267), StepperStrip(true));
  auto ends = Filled(11, 21, {200, 200, 200});
  FillRect(*ends, 0, 0, 2, 21, {90, 90, 90});
  FillRect(*ends, 3, 0, 2, 21, {250, 250, 250});
  FillRect(*ends, 6, 0, 2, 21, {70, 70, 70});
  FillRect(*ends, 9, 0, 2, 21, {40, 40, 40});
  app.Register(TBitmapID(232), std::move(ends));
  // A framework image for the image buttons: 12 x 9, a dark square.
  auto image = Filled(12, 9, {255, 255, 255});
  FillRect(*image, 3, 2, 6, 5, {30, 60, 120});
  app.Register(TBitmapID(270), std::move(image));
  // Application icons: one 9 x 9 cross, and three stacked radio icons.
  auto icon = Filled(9, 9, {255, 255, 255});
  FillRect(*icon, 4, 0, 1, 9, {0, 0, 0});
  FillRect(*icon, 0, 4, 9, 1, {0, 0, 0});
  testsupport::InstallResource("RVTB", 300, BmpBytes(*icon));
  auto icons = Filled(9, 27, {255, 255, 255});
  for (int i = 0; i < 3; ++i) FillRect(*icons, 1 + 2 * i, 9 * i + 2, 3, 5, {0, 0, 0});
  testsupport::InstallResource("RVTB", 301, BmpBytes(*icons));
  auto split = Filled(9, 9, {200, 220, 255});
  FillRect(*split, 2, 4, 5, 1, {0, 0, 0});
  testsupport::InstallResource("RVTB", 188, BmpBytes(*split));
  if (CABCButtonBaseGUI::fSmallFrameBitmap == nullptr)
    CABCButtonBaseGUI::fSmallFrameBitmap = ButtonFrame().release();
}

// --- a window to draw in

// A view that draws through a function, for painters that need a view.
class CPaintView : public CView {
 public:
  CPaintView(CGroupView* parent, const CLocalRect& rect) : CView(parent) { Position(&rect); }
  void Draw() override {
    if (fDraw) fDraw();
  }
  std::function<void()> fDraw;
};

inline Rgb WindowPixel(ctltest::CTestWindow& window, int x, int y) {
  const CPixelPoint o = window.Port()->GetOrigin();
  return FromPacked(window.Port()->GetPixelRGB(x - o.fX, y - o.fY));
}

// A painter test: the application with the synthetic images, a white
// headless window of 320 x 200 and a view over all of it.
class PainterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ctltest::EnsureApplication();
    app = std::make_unique<CPainterTestApplication>();
    InstallSyntheticImages(*app);
    window = std::make_unique<ctltest::CTestWindow>(320, 200);
    view = std::make_unique<CPaintView>(window->GetRootView(), CLocalRect(0, 0, 320, 200));
    Clear();
  }
  void TearDown() override {
    KnobGUI::DisposeBitmaps();
    ButtonGUI::DisposeBitmaps();
    view.reset();
    window.reset();
    app.reset();
  }
  void Clear() {
    CCanvas canvas(view->GetCanvasSpec());
    const CLocalRect all(0, 0, 320, 200);
    canvas.DrawRect(&all, CRGBColor::kWhite);
  }
  Rgb At(int x, int y) { return WindowPixel(*window, x, y); }

  std::unique_ptr<CPainterTestApplication> app;
  std::unique_ptr<ctltest::CTestWindow> window;
  std::unique_ptr<CPaintView> view;
};

}  // namespace paneltest
