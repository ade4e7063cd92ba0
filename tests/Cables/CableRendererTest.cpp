// The cable renderer: colours, styles, the drawer list, visibility and
// highlighting, exact repetition of every style, and a picture of each
// style for a person to look at (cables-<style>.png in the working folder).

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Core/Graphics/Bitmap.h"
#include "Core/Graphics/QtGrafPort.h"
#include "portable/Cables/CableRenderer.h"
#include "portable/Cables/RenderSnake.h"
#include "support/AssertionRecorder.h"

using namespace NSRavlin;

namespace {

std::unique_ptr<CBitmap32> Canvas(int16_t w, int16_t h, uint8_t grey) {
  auto bitmap = std::make_unique<CBitmap32>(w, h);
  // CRGBColor has 16 bits per channel, so the 8-bit grey goes into the high byte: 0x40 becomes
  // 0x4000.
  bitmap->Erase(CRGBColor(grey << 8, grey << 8, grey << 8));
  return bitmap;
}

// Pixel-for-pixel comparison of two bitmaps of the same size.
int Differences(CBitmap32& a, CBitmap32& b) {
  // This counts differing bytes, so one pixel can add up to four. Origins are ignored, which lets
  // the transpose test compare two tiles that show different parts of the canvas.
  const unsigned char* pa = a.OpenRead();
  const unsigned char* pb = b.OpenRead();
  int n = 0;
  for (int y = 0; y < a.GetHeight(); ++y)
    for (int x = 0; x < a.GetWidth() * 4; ++x)
      n += pa[y * a.GetRowBytes() + x] != pb[y * b.GetRowBytes() + x];
  a.CloseRead(&pa);
  b.CloseRead(&pb);
  return n;
}

// Copies w × h pixels from (sx, sy) of one bitmap to (dx, dy) of another,
// by memory positions (origins do not take part).
void CopyPixels(CBitmap32& from, int sx, int sy, CBitmap32& to, int dx, int dy, int w, int h) {
  // Nothing is clipped here: the caller must keep the area inside both bitmaps. Each side uses its
  // own row length, since a tile and the picture differ in width.
  const unsigned char* src = from.OpenRead();
  unsigned char* dst = to.OpenEdit();
  for (int y = 0; y < h; ++y)
    std::memcpy(dst + (dy + y) * to.GetRowBytes() + dx * 4, src + (sy + y) * from.GetRowBytes() + sx * 4,
                static_cast<size_t>(w) * 4);
  to.CloseEdit(&dst);
  from.CloseRead(&src);
}

// The arguments are module, connector and whether it is an output. The cables below join kA with
// kB and kC with kD, one output and one input each.
const CConnector kA(1, 0, true), kB(2, 3, false), kC(3, 1, false), kD(4, 0, true);

constexpr CCableRenderer::ERenderStyle kStyles[] = {
    CCableRenderer::kStraight3DLine, CCableRenderer::k3DSnake, CCableRenderer::kStraightSlimLine,
    CCableRenderer::kSlimSnake};

}  // namespace

TEST(CableColours, TableAndHighlights) {
  // The green of this colour is 0x003C, with its value in the low byte, unlike the other entries.
  // It is checked separately so that nobody rounds it to 0x3C00.
  const CRGBColor user2 = CRenderABC::GetRGBColor(kCableColorUser2);
  EXPECT_EQ(user2.fRed, 0xC800);
  EXPECT_EQ(user2.fGreen, 0x003C);
  EXPECT_EQ(user2.fBlue, 0xE600);
  struct Case {
    ECableColor color;
    uint16_t r, g, b;
  } cases[] = {{kCableColorAudio, 0xFF00, 0x5A00, 0x5A00},   {kCableColorControl, 0x6400, 0x6400, 0xFF00},
               {kCableColorLogic, 0xE600, 0xE600, 0x5000},   {kCableColorMstSlv, 0xB400, 0xB400, 0xB400},
               {kCableColorUser1, 0x5000, 0xD200, 0x5000},   {kCableColorUser2, 0xC800, 0x003C, 0xE600},
               {kCableColorNoSignal, 0xFF00, 0xFF00, 0xFF00}};
  for (const Case& c : cases) {
    const CRGBColor rgb = CRenderABC::GetRGBColor(c.color);
    EXPECT_EQ(rgb.fRed, c.r);
    EXPECT_EQ(rgb.fGreen, c.g);
    EXPECT_EQ(rgb.fBlue, c.b);
    // The highlight colour is the same for the seven cable colours, so a highlighted cable no
    // longer shows its own colour.
    const CRGBColor hi = CRenderABC::GetRGBHighlightColor(c.color);
    EXPECT_EQ(hi.fRed, 0x9B00);
    EXPECT_EQ(hi.fGreen, 0xFF00);
    EXPECT_EQ(hi.fBlue, 0xFF00);
  }
  testsupport::AssertionRecorder asserts;
  // An index past the table is reported and yields black. The profile functions answer the same
  // mistake with the audio colour instead.
  const CRGBColor bad = CRenderABC::GetRGBColor(static_cast<ECableColor>(7));
  EXPECT_EQ(bad.fRed | bad.fGreen | bad.fBlue, 0);
  EXPECT_TRUE(asserts.Contains("CableRenderer, line 312"));
}

TEST(CableRendererStyles, DrawerKindPerStyleAndEmptyForCoincidentEnds) {
  for (const auto style : kStyles) {
    // A new renderer for each style keeps the list at the two cables added here.
    CCableRenderer renderer;
    renderer.SetRenderStyle(style);
    EXPECT_EQ(renderer.IsCurrentStyleShakeable(),
              style == CCableRenderer::k3DSnake || style == CCableRenderer::kSlimSnake);
    renderer.Add(kA, TPixel{10, 10}, kB, TPixel{200, 80}, kCableColorAudio);
    // Both ends lie on (50, 50). The renderer still adds an entry, a CRenderEmpty, so the cable
    // can be found, recoloured and removed like others.
    renderer.Add(kC, TPixel{50, 50}, kD, TPixel{50, 50}, kCableColorAudio);
    const auto& cables = renderer.GetCables();
    ASSERT_EQ(cables.size(), 2u);
    const CRenderLineABC* drawer = cables[0].get();
    switch (style) {
      case CCableRenderer::kStraight3DLine: EXPECT_NE(dynamic_cast<const CRenderStraight3DLine*>(drawer), nullptr); break;
      case CCableRenderer::k3DSnake: EXPECT_NE(dynamic_cast<const CRender3DSnake*>(drawer), nullptr); break;
      case CCableRenderer::kStraightSlimLine: EXPECT_NE(dynamic_cast<const CRenderStraightSlimLine*>(drawer), nullptr); break;
      case CCableRenderer::kSlimSnake: EXPECT_NE(dynamic_cast<const CRenderSlimSnake*>(drawer), nullptr); break;
    }
    const auto* empty = dynamic_cast<const CRenderEmpty*>(cables[1].get());
    ASSERT_NE(empty, nullptr);
    // The empty drawer has a default box and paints nothing, so it adds no area to redraw.
    EXPECT_EQ(empty->GetBoundingBox(), CRenderRect{});
    auto bitmap = Canvas(100, 100, 0x80);
    auto before = Canvas(100, 100, 0x80);
    empty->Render(CLocalRect(0, 0, 100, 100), bitmap.get());
    EXPECT_EQ(Differences(*bitmap, *before), 0);
  }
}

TEST(CableRendererStyles, ChangingTheStyleRebuildsInOrderAndUnhighlights) {
  CCableRenderer renderer;
  renderer.SetRenderStyle(CCableRenderer::kStraight3DLine);
  renderer.Add(kA, TPixel{10, 10}, kB, TPixel{200, 80}, kCableColorAudio);
  renderer.Add(kC, TPixel{30, 90}, kD, TPixel{120, 20}, kCableColorLogic);
  renderer.Highlight(kB, kA);
  const CRenderLineABC* first = renderer.GetCables()[0].get();
  // Setting the style already in use must leave the drawers alone: the pointer stays the same and
  // the highlight survives. The pointer is not used after the real change below, which replaces
  // the drawers.
  renderer.SetRenderStyle(CCableRenderer::kStraight3DLine);
  EXPECT_EQ(renderer.GetCables()[0].get(), first);
  EXPECT_TRUE(renderer.IsHighlighted(kA, kB));

  renderer.SetRenderStyle(CCableRenderer::kSlimSnake);
  const auto& cables = renderer.GetCables();
  ASSERT_EQ(cables.size(), 2u);
  // IsSameCable looks at the connectors only, so zeros do for the positions, and the order of the
  // two ends does not matter.
  EXPECT_TRUE(cables[0]->IsSameCable(CCableRenderer::CCableSpec(kA, kB, 0, 0, 0, 0)));
  EXPECT_TRUE(cables[1]->IsSameCable(CCableRenderer::CCableSpec(kD, kC, 0, 0, 0, 0)));
  EXPECT_EQ(cables[1]->GetColor(), kCableColorLogic);
  // The new drawers take over end points, colour and list order from the old ones. The highlight
  // belongs to the drawer and is lost.
  EXPECT_EQ(cables[1]->GetSpec().fXFrom, 30);
  EXPECT_FALSE(renderer.IsHighlighted(kA, kB));
  EXPECT_NE(dynamic_cast<const CRenderSlimSnake*>(cables[0].get()), nullptr);
}

TEST(CableRendererList, EitherOrderFindsTheSameCable) {
  CCableRenderer renderer;
  renderer.Add(kA, TPixel{10, 10}, kB, TPixel{200, 80}, kCableColorAudio);
  renderer.Add(kC, TPixel{30, 90}, kD, TPixel{120, 20}, kCableColorLogic);
  EXPECT_FALSE(renderer.IsHighlighted(kB, kA));
  // Cables are added as output and input but looked up in reverse here. Highlight, SetColor and
  // Remove must all accept either order.
  renderer.Highlight(kB, kA);
  EXPECT_TRUE(renderer.IsHighlighted(kA, kB));
  EXPECT_FALSE(renderer.IsHighlighted(kC, kD));
  EXPECT_FALSE(renderer.IsHighlighted(kA, kC));  // no such cable
  renderer.SetColor(kD, kC, kCableColorUser1);
  EXPECT_EQ(renderer.GetCables()[1]->GetColor(), kCableColorUser1);
  renderer.DeHighlightAll();
  EXPECT_FALSE(renderer.IsHighlighted(kA, kB));
  renderer.Remove(kB, kA);
  ASSERT_EQ(renderer.GetCables().size(), 1u);
  EXPECT_TRUE(renderer.GetCables()[0]->IsSameCable(CCableRenderer::CCableSpec(kC, kD, 0, 0, 0, 0)));
  // Removing a cable that is not in the list is harmless and leaves the others in place.
  renderer.Remove(kB, kA);  // nothing left to remove
  EXPECT_EQ(renderer.GetCables().size(), 1u);
  renderer.RemoveAll();
  EXPECT_TRUE(renderer.GetCables().empty());
}

TEST(CableRendererList, TransposeMovesEveryDrawer) {
  CCableRenderer renderer;
  renderer.SetRenderStyle(CCableRenderer::k3DSnake);
  renderer.Add(kA, TPixel{10, 10}, kB, TPixel{200, 80}, kCableColorAudio);
  const CRenderRect box = renderer.GetCables()[0]->GetBoundingBox();
  // A shift by zero must leave the box as it was.
  renderer.Transpose(TPixel{0, 0});
  EXPECT_EQ(renderer.GetCables()[0]->GetBoundingBox(), box);

  // The picture before the move is taken first, because Transpose changes the drawers in place.
  auto unmoved = Canvas(300, 200, 0x40);
  renderer.Render(CLocalRect(0, 0, 300, 200), unmoved.get());
  renderer.Transpose(TPixel{-6, 9});
  CRenderRect moved = box;
  moved.Offset(-6, 9);
  EXPECT_EQ(renderer.GetCables()[0]->GetBoundingBox(), moved);
  EXPECT_EQ(renderer.GetCables()[0]->GetSpec().fXTo, 194);
  // The same pixels, seen through a tile whose origin moved with them.
  auto shifted = Canvas(300, 200, 0x40);
  // The first pixel now shows (-6, 9), and 300 × 200 pixels reach to (294, 209). If every part of
  // the snake moved equally, the memory contents match those from before the move.
  shifted->SetOriginPos(-6, 9);
  renderer.Render(CLocalRect(-6, 9, 294, 209), shifted.get());
  EXPECT_EQ(Differences(*unmoved, *shifted), 0);
}

TEST(CableRendererVisibility, HiddenColourIsSkippedUnlessHighlighted) {
  CCableRenderer renderer;
  renderer.SetRenderStyle(CCableRenderer::kStraightSlimLine);
  renderer.Add(kA, TPixel{10, 10}, kB, TPixel{200, 80}, kCableColorAudio);
  // Hiding works by colour and leaves the list unchanged.
  renderer.HideColor(kCableColorAudio);
  EXPECT_FALSE(renderer.IsColorVisible(kCableColorAudio));
  auto hidden = Canvas(220, 100, 0x40);
  auto blank = Canvas(220, 100, 0x40);
  renderer.Render(CLocalRect(0, 0, 220, 100), hidden.get());
  EXPECT_EQ(Differences(*hidden, *blank), 0);
  // Highlighting overrides the hidden colour, so a cable the user points out is drawn even when
  // its kind is switched off.
  renderer.Highlight(kA, kB);
  renderer.Render(CLocalRect(0, 0, 220, 100), hidden.get());
  EXPECT_GT(Differences(*hidden, *blank), 0);
  renderer.ShowColor(kCableColorAudio);
  EXPECT_TRUE(renderer.IsColorVisible(kCableColorAudio));

  testsupport::AssertionRecorder asserts;
  // Both functions check the range and report on their own, hence two different messages. Asking
  // about an invalid colour answers not visible.
  renderer.HideColor(static_cast<ECableColor>(7));
  EXPECT_FALSE(renderer.IsColorVisible(static_cast<ECableColor>(7)));
  EXPECT_TRUE(asserts.Contains("line 246"));
  EXPECT_TRUE(asserts.Contains("line 251"));
}

TEST(CableRendererShake, ShakeRebuildsSnakesWithANewNumber) {
  // The shake number comes from std::rand, so seeding before the renderer is created makes it
  // repeatable. No style is set: the cast below shows that a new renderer draws 3D snakes.
  std::srand(11);
  CCableRenderer renderer;
  renderer.Add(kA, TPixel{10, 10}, kB, TPixel{200, 80}, kCableColorAudio);
  const unsigned char before = renderer.GetShakeNr();
  std::srand(12);
  renderer.Shake();
  EXPECT_NE(renderer.GetShakeNr(), before);  // the two seeds give different low bytes
  const auto* snake = dynamic_cast<const CRender3DSnake*>(renderer.GetCables()[0].get());
  ASSERT_NE(snake, nullptr);
  // A drawer built directly from the same end points and the new number must have the same box,
  // which shows that Shake rebuilt the cable and did not just store the number.
  CRender3DSnake expected(snake->GetSpec(), kCableColorAudio, renderer.GetShakeNr());
  EXPECT_EQ(snake->GetBoundingBox(), expected.GetBoundingBox());
}

namespace {

// A few module panels with connectors and nets of several colours: each
// net is an output feeding a chain of inputs.
struct TScene {
  struct TModule {
    // The column, the top row and the height in rows; DrawPanels and Connector turn these into
    // pixels.
    int col, row, rows;
  };
  struct TNet {
    ECableColor color;
    std::vector<std::pair<int, int>> ends;  // (module, connector) in chain order
  };
  std::vector<TModule> modules{{0, 2, 8}, {1, 0, 6}, {1, 10, 9}, {2, 3, 7}, {3, 1, 12}, {3, 16, 6}, {0, 14, 10}};
  std::vector<TNet> nets{
      {kCableColorAudio, {{0, 4}, {1, 0}, {3, 1}, {4, 2}}}, {kCableColorControl, {{1, 5}, {2, 1}, {6, 0}}},
      {kCableColorLogic, {{2, 4}, {4, 0}, {5, 1}}},          {kCableColorMstSlv, {{6, 3}, {0, 1}}},
      {kCableColorUser1, {{3, 5}, {5, 3}, {2, 6}}},          {kCableColorUser2, {{4, 7}, {1, 2}}},
      {kCableColorNoSignal, {{5, 0}, {6, 6}}},               {kCableColorAudio, {{0, 2}, {0, 6}}},
  };

  static constexpr int kScale = 4;  // a quarter of the real grid, to keep the picture small
  TPixel Connector(int module, int connector) const {
    const TModule& m = modules[module];
    // Columns are 256 / 4 × 3 = 192 pixels apart and rows 15. Connectors sit four to a line, 40
    // pixels apart, with 24 between lines. Connector 5 of module 1, at column 1 and row 0, lands
    // at (192 + 12 + 40, 8 + 24) = (244, 32).
    const int x = m.col * 256 / kScale * 3 + 12 + (connector % 4) * 40;
    const int y = m.row * 15 + 8 + (connector / 4) * 24;
    return TPixel{static_cast<int16_t>(x), static_cast<int16_t>(y)};
  }

  void DrawPanels(CBitmap32& bitmap, int16_t dy) const {
    unsigned char* bytes = bitmap.OpenEdit();
    // The shift dy places the scene in the lower half of the picture. Positions outside the bitmap
    // are skipped, so callers need not clip.
    auto put = [&](int x, int y, uint8_t grey) {
      y += dy;
      if (x < 0 || y < 0 || x >= bitmap.GetWidth() || y >= bitmap.GetHeight()) return;
      auto& p = reinterpret_cast<CPixel32*>(bytes + y * bitmap.GetRowBytes())[x];
      p = CPixel32{0, grey, grey, grey};
    };
    for (const TModule& m : modules) {
      // A panel is 180 wide in a column of 192, which leaves a gap of 12 for the cables to cross.
      const int left = m.col * 256 / kScale * 3, top = m.row * 15, right = left + 180, bottom = top + m.rows * 15;
      for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
          put(x, y, (x == left || y == top || x == right - 1 || y == bottom - 1) ? 0x60 : 0xBF);
    }
    // put writes through bytes and cannot be used after this close, so the discs below open the
    // bitmap again and do their own range check.
    bitmap.CloseEdit(&bytes);
    for (size_t i = 0; i < modules.size(); ++i)
      for (int c = 0; c < 8; ++c) {
        // A disc of radius 3 marks each of the first eight connectors, centred on the point where
        // AddCables attaches a cable.
        const TPixel p = Connector(static_cast<int>(i), c);
        unsigned char* b = bitmap.OpenEdit();
        for (int y = -3; y <= 3; ++y)
          for (int x = -3; x <= 3; ++x)
            if (x * x + y * y <= 9) {
              const int px = p.x + x, py = p.y + y + dy;
              if (px >= 0 && py >= 0 && px < bitmap.GetWidth() && py < bitmap.GetHeight())
                reinterpret_cast<CPixel32*>(b + py * bitmap.GetRowBytes())[px] = CPixel32{0, 0x20, 0x20, 0x20};
            }
        bitmap.CloseEdit(&b);
      }
  }

  void AddCables(CCableRenderer& renderer) const {
    for (const TNet& net : nets)
      for (size_t i = 1; i < net.ends.size(); ++i) {
        // Each end is joined to its predecessor, so a net of four ends gives three cables. Only
        // the first end of a net is marked as output; the later ones feed the next input from an
        // input.
        const auto [ma, ca] = net.ends[i - 1];
        const auto [mb, cb] = net.ends[i];
        renderer.Add(CConnector(static_cast<unsigned char>(ma), static_cast<unsigned char>(ca), i == 1),
                     Connector(ma, ca), CConnector(static_cast<unsigned char>(mb), static_cast<unsigned char>(cb), false),
                     Connector(mb, cb), net.color);
      }
  }
};

// The name ends up in the picture's file name as well as in the failure trace.
const char* StyleName(CCableRenderer::ERenderStyle style) {
  switch (style) {
    case CCableRenderer::kStraight3DLine: return "straight3d";
    case CCableRenderer::k3DSnake: return "snake3d";
    case CCableRenderer::kStraightSlimLine: return "straightslim";
    case CCableRenderer::kSlimSnake: return "snakeslim";
  }
  return "unknown";
}

constexpr int16_t kWidth = 760;
constexpr int16_t kHalf = 400;

// The scene in one style drawn in tiles of 128 × 64 pixels: the top half
// with the seeded shake number, the bottom half shaken once more, with one
// net highlighted.
std::unique_ptr<CBitmap32> DrawScene(CCableRenderer::ERenderStyle style) {
  TScene scene;
  auto picture = std::make_unique<CBitmap32>(kWidth, static_cast<int16_t>(2 * kHalf));
  picture->Erase(CRGBColor(0x3000, 0x3000, 0x3800));
  scene.DrawPanels(*picture, 0);
  scene.DrawPanels(*picture, kHalf);
  // The seed must be set before the renderer exists, because both its first shake number and the
  // later Shake draw on it. Without it two calls would give different snakes.
  std::srand(5);
  CCableRenderer renderer;
  renderer.SetRenderStyle(style);
  scene.AddCables(renderer);
  // dy moves only the place in the picture. The renderer keeps working in scene positions starting
  // at 0, so both halves show the same cables.
  auto tiles = [&](int16_t dy) {
    for (int16_t ty = 0; ty < kHalf; ty = static_cast<int16_t>(ty + 64))
      for (int16_t tx = 0; tx < kWidth; tx = static_cast<int16_t>(tx + 128)) {
        // The last tiles are smaller: 760 leaves 120 pixels after five tiles of 128, and 400
        // leaves 16 rows after six of 64.
        const int16_t w = std::min<int16_t>(128, static_cast<int16_t>(kWidth - tx));
        const int16_t h = std::min<int16_t>(64, static_cast<int16_t>(kHalf - ty));
        CBitmap32 tile(w, h);
        // The panels are copied into the tile before rendering because the cable edges blend with
        // what lies below them.
        CopyPixels(*picture, tx, ty + dy, tile, 0, 0, w, h);
        tile.SetOriginPos(tx, ty);
        renderer.Render(CLocalRect(tx, ty, static_cast<int16_t>(tx + w), static_cast<int16_t>(ty + h)), &tile);
        CopyPixels(tile, 0, 0, *picture, tx, ty + dy, w, h);
      }
  };
  tiles(0);
  // The top half is finished before the shake and the highlight, so it shows the first state and
  // the bottom half the second.
  renderer.Shake();
  // This pair is the first cable of the control net, from connector 5 of module 1 to connector 1
  // of module 2. The other cable of that net stays as it is.
  renderer.Highlight(CConnector(1, 5, true), CConnector(2, 1, false));
  tiles(kHalf);
  return picture;
}

}  // namespace

// Every style draws exactly the same pixels again, and the picture of each
// is written for a person to look at.
TEST(CableRendererPictures, EveryStyleRepeatsExactly) {
  for (const auto style : kStyles) {
    SCOPED_TRACE(StyleName(style));
    // Each call builds scene, renderer and seed anew, so equality means the drawing depends on
    // nothing left over from the first run.
    auto first = DrawScene(style);
    auto second = DrawScene(style);
    EXPECT_EQ(Differences(*first, *second), 0);
    const std::string path =
        (std::filesystem::current_path() / (std::string("cables-") + StyleName(style) + ".png")).string();
    // The picture goes to the working folder and replaces that of an earlier run. A folder that
    // cannot be written to fails the test.
    EXPECT_TRUE(first->MacGetPixMapHandle()->ToImage().save(QString::fromStdString(path)));
  }
}

// Tiles and one whole-canvas pass give the same picture (slim cables: a
// shaded cable's joint across a tile edge is left out on purpose).
TEST(CableRendererPictures, TilesEqualOnePass) {
  TScene scene;
  // A single renderer serves both passes, so they share one shake number and the curves are
  // identical.
  std::srand(5);
  CCableRenderer renderer;
  renderer.SetRenderStyle(CCableRenderer::kSlimSnake);
  scene.AddCables(renderer);
  auto whole = Canvas(kWidth, kHalf, 0x30);
  renderer.Render(CLocalRect(0, 0, kWidth, kHalf), whole.get());
  auto tiled = Canvas(kWidth, kHalf, 0x30);
  for (int16_t ty = 0; ty < kHalf; ty = static_cast<int16_t>(ty + 50))
    for (int16_t tx = 0; tx < kWidth; tx = static_cast<int16_t>(tx + 95)) {
      CBitmap32 tile(95, 50);
      // The tile starts with the same grey as the whole canvas, so no background has to be copied
      // in first.
      tile.Erase(CRGBColor(0x3000, 0x3000, 0x3000));
      tile.SetOriginPos(tx, ty);
      renderer.Render(CLocalRect(tx, ty, static_cast<int16_t>(tx + 95), static_cast<int16_t>(ty + 50)), &tile);
      // Tiles of 95 × 50 divide 760 × 400 evenly into 8 × 8. The limits matter only if one of
      // these sizes is changed.
      CopyPixels(tile, 0, 0, *tiled, tx, ty, std::min(95, kWidth - tx), std::min(50, kHalf - ty));
    }
  EXPECT_EQ(Differences(*whole, *tiled), 0);
}
