// The cable drawers: classification of pieces, the shaded and slim scans,
// clipping, joints, curves and invalidation areas, on small bitmaps.

#include <gtest/gtest.h>

#include <QRegion>
#include <cmath>
#include <functional>
#include <memory>

#include "Core/Graphics/Bitmap.h"
#include "portable/Cables/RenderPie.h"
#include "portable/Cables/RenderSnake.h"
#include "portable/Cables/RenderStraightLine.h"
#include "support/AssertionRecorder.h"

using namespace NSRavlin;
using CCableSpec = CRenderLineABC::CCableSpec;

namespace {

// The connectors stay default-constructed because these tests look at geometry alone. Cables that
// become snakes are given explicit connectors instead.
CCableSpec Piece(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  return CCableSpec(CConnector(), CConnector(), x0, y0, x1, y1);
}

// A bitmap showing local (ox, oy) in its first pixel, filled with a
// pattern of the local position so that blending shows.
std::unique_ptr<CBitmap32> Tile(int16_t ox, int16_t oy, int16_t w, int16_t h) {
  auto bitmap = std::make_unique<CBitmap32>(w, h);
  // The origin is set to the same (ox, oy) that the pattern below adds in, so two tiles with
  // different origins hold equal values wherever they show the same local position.
  bitmap->SetOriginPos(ox, oy);
  unsigned char* bytes = bitmap->OpenEdit();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Rows are addressed through GetRowBytes and not w * 4, since a bitmap row may be longer
      // than its pixels.
      auto& p = reinterpret_cast<CPixel32*>(bytes + y * bitmap->GetRowBytes())[x];
      // Same compares this byte too, so it needs a fixed value for two fresh tiles to count as
      // equal.
      p.fUnused = 0;
      const int lx = x + ox, ly = y + oy;  // the pattern follows the canvas
      // For positions from 0 up the channels stay within 40 to 139, 60 to 149 and 90 to 169, so
      // neither black nor full white occurs in the background. Local (1, 0) gives red 47, green 65
      // and blue 90.
      p.fRed = static_cast<uint8_t>(40 + (lx * 7 + ly * 3) % 100);
      p.fGreen = static_cast<uint8_t>(60 + (lx * 5) % 90);
      p.fBlue = static_cast<uint8_t>(90 + (ly * 11) % 80);
    }
  bitmap->CloseEdit(&bytes);
  return bitmap;
}

// The pixel showing local (x, y).
CPixel32 Pixel(CBitmap32& bitmap, int32_t x, int32_t y) {
  // The position is local, so the origin is subtracted first: in a tile with origin (20, 25),
  // local (20, 25) is the first pixel in memory. There is no range check, and the caller must stay
  // inside the bitmap.
  int16_t ox, oy;
  bitmap.GetOriginPos(&ox, &oy);
  const unsigned char* bytes = bitmap.OpenRead();
  const CPixel32 p = reinterpret_cast<const CPixel32*>(bytes + (y - oy) * bitmap.GetRowBytes())[x - ox];
  bitmap.CloseRead(&bytes);
  return p;
}

// The unused byte takes part in the comparison, so a drawer that leaves a different value there
// shows up as a changed pixel.
bool Same(const CPixel32& a, const CPixel32& b) {
  return a.fUnused == b.fUnused && a.fRed == b.fRed && a.fGreen == b.fGreen && a.fBlue == b.fBlue;
}

// Right and bottom are exclusive. Origin plus size must fit in 16 bits; the farthest tile used
// here ends at 32400 + 300 = 32700, below the limit of 32767.
CLocalRect Whole(const CBitmap32& b) {
  int16_t ox, oy;
  b.GetOriginPos(&ox, &oy);
  return CLocalRect(ox, oy, static_cast<int16_t>(ox + b.GetWidth()), static_cast<int16_t>(oy + b.GetHeight()));
}

// How many pixels differ between two bitmaps of the same size.
int Differences(CBitmap32& a, CBitmap32& b) {
  // Both bitmaps are read at the local positions of the first one, so they must share their origin
  // as well as their size.
  int n = 0;
  const CLocalRect r = Whole(a);
  for (int y = r.fTop; y < r.fBottom; ++y)
    for (int x = r.fLeft; x < r.fRight; ++x) n += !Same(Pixel(a, x, y), Pixel(b, x, y));
  return n;
}

// The expected value comes from the same Blend the drawers can use, working on a copy of the
// background d. A comparison with it therefore checks which profile entry and weight were chosen,
// not the blending arithmetic.
CPixel32 Scaled(const CPixel32& p, const CPixel32& d, uint32_t a) {
  CPixel32 out = d;
  CRenderPixels::Blend(out, p, a);
  return out;
}

// A composite made of pieces handed in by the test.
class TChain : public CRenderSegmentLineABC {
 public:
  // The chain starts without segments, and the tests fill it through the Add methods. Publishing
  // fSegments lets them check which drawer types were created and in what order.
  TChain() : CRenderSegmentLineABC(CCableSpec(), kCableColorAudio) {}
  using CRenderSegmentLineABC::fSegments;
};

}  // namespace

// The table fixes two choices. A piece is flat when its x extent is at least its y extent,
// otherwise steep. Then the signs decide: flat with x and y running the same way, or horizontal,
// is k4And10, and flat with opposite signs is k2And8. Steep with equal signs is k5And11, and steep
// with opposite signs, or vertical, is k1And7. Swapping the ends changes the direction but not the
// class.
TEST(CablePieces, ClassByDirection) {
  struct Case {
    int32_t x0, y0, x1, y1;
    CSegmentScan::EClass cls;
    CRenderSegmentLineABC::ESegmentDir dir;
  } cases[] = {
      {0, 0, 30, 0, CSegmentScan::k4And10, CRenderSegmentLineABC::kFromLeft},   // horizontal
      {30, 0, 0, 0, CSegmentScan::k4And10, CRenderSegmentLineABC::kFromRight},
      {0, 0, 0, 30, CSegmentScan::k1And7, CRenderSegmentLineABC::kFromUp},      // vertical
      {0, 30, 0, 0, CSegmentScan::k1And7, CRenderSegmentLineABC::kFromDown},
      {0, 0, 20, 20, CSegmentScan::k4And10, CRenderSegmentLineABC::kFromLeft},  // 45 degrees is flat
      {0, 20, 20, 0, CSegmentScan::k2And8, CRenderSegmentLineABC::kFromLeft},
      {0, 0, 10, 30, CSegmentScan::k5And11, CRenderSegmentLineABC::kFromUp},
      {10, 0, 0, 30, CSegmentScan::k1And7, CRenderSegmentLineABC::kFromUp},
      {30, 10, 0, 0, CSegmentScan::k4And10, CRenderSegmentLineABC::kFromRight},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1);
    EXPECT_EQ(CRenderSegmentLineABC::Classify(Piece(c.x0, c.y0, c.x1, c.y1)), c.cls);
    TChain chain;
    // The returned direction is what a caller passes as the previous direction of the next piece,
    // where it decides whether a joint is needed.
    EXPECT_EQ(chain.Add3DSegmentLine(Piece(c.x0, c.y0, c.x1, c.y1), kCableColorAudio,
                                     CRenderSegmentLineABC::kNoSegmentDir),
              c.dir);
    ASSERT_EQ(chain.fSegments.size(), 1u);  // no joint at the first piece
    const CRenderABC* s = chain.fSegments[0].get();
    switch (c.cls) {
      case CSegmentScan::k1And7: EXPECT_NE(dynamic_cast<const CRender3DSegment1And7*>(s), nullptr); break;
      case CSegmentScan::k2And8: EXPECT_NE(dynamic_cast<const CRender3DSegment2And8*>(s), nullptr); break;
      case CSegmentScan::k4And10: EXPECT_NE(dynamic_cast<const CRender3DSegment4And10*>(s), nullptr); break;
      case CSegmentScan::k5And11: EXPECT_NE(dynamic_cast<const CRender3DSegment5And11*>(s), nullptr); break;
    }
    // The slim variant takes no previous direction, and the size of exactly 2 shows that it adds
    // the piece alone, without a joint.
    chain.AddSlimSegmentLine(Piece(c.x0, c.y0, c.x1, c.y1), kCableColorAudio);
    ASSERT_EQ(chain.fSegments.size(), 2u);
    EXPECT_NE(dynamic_cast<const CRenderSlimSegmentABC*>(chain.fSegments[1].get()), nullptr);
  }
}

// Axis-parallel pieces begin at profile entry 200. A slope of 45 degrees moves the start by 30,
// down to 170 when y grows with x and up to 230 when y shrinks, so the light seems to come from a
// fixed side.
TEST(CablePieces, ProfileStartFollowsTheSlope) {
  EXPECT_EQ(CRender3DSegment4And10(Piece(0, 5, 40, 5), kCableColorAudio).GetScan().fProfileStart, 200);
  EXPECT_EQ(CRender3DSegment4And10(Piece(0, 0, 20, 20), kCableColorAudio).GetScan().fProfileStart, 170);
  EXPECT_EQ(CRender3DSegment2And8(Piece(0, 20, 20, 0), kCableColorAudio).GetScan().fProfileStart, 230);
  EXPECT_EQ(CRender3DSegment1And7(Piece(5, 0, 5, 40), kCableColorAudio).GetScan().fProfileStart, 200);
}

TEST(CablePieces, ShadingProfileRisesToTheColourAndFalls) {
  CRender3DSegment4And10 piece(Piece(0, 5, 40, 5), kCableColorNoSignal);
  // The profile has 512 entries, running from black at 0 through the cable colour at 256 back to
  // black at 511. The no-signal colour is full white, which makes the factors easy to read off.
  const CPixel32* p = piece.GetProfilePixels();
  EXPECT_TRUE(Same(p[0], CPixel32{}));
  EXPECT_EQ(p[256].fRed, 254);  // 0xFF00 of 255
  EXPECT_EQ(p[128].fRed, 77);   // 78 × 0.996
  EXPECT_TRUE(Same(p[511], CPixel32{}));
  const CPixel32* user2 = CRender3DSegmentABC::GetProfile(kCableColorUser2);
  EXPECT_EQ(user2[256].fGreen, 0);  // green 0x003C is nearly none
  // Red 0xC800 is 51200 of 65535, which is about 199.2 on a scale of 255 and is cut to 199.
  EXPECT_EQ(user2[256].fRed, 199);
}

// A horizontal piece has no slope, so its three rows stay at 9, 10 and 11 for its whole length and
// the expected pixels can be written down directly.
TEST(CablePieces, HorizontalShadedPieceHasThreeRows) {
  auto tile = Tile(0, 0, 40, 20);
  auto before = Tile(0, 0, 40, 20);
  CRender3DSegment4And10 piece(Piece(10, 10, 30, 10), kCableColorLogic);
  const CSegmentScan& s = piece.GetScan();
  EXPECT_EQ(s.fUpperStart, 9);
  EXPECT_EQ(s.fLowerStart, 11);
  EXPECT_EQ(s.fCounterUpperStart, 0);
  EXPECT_EQ(s.fProfileStep, 85);
  piece.Render(Whole(*tile), tile.get());
  // The rows step through the profile by 85: entry 200 for row 9, 285 for row 10 and 370 for row
  // 11. The middle row replaces the background, while the outer two are blended with the edge
  // counter, which starts at 0 and stays there without a slope.
  const CPixel32* profile = piece.GetProfilePixels();
  for (int x = 10; x < 30; ++x) {
    SCOPED_TRACE(x);
    EXPECT_TRUE(Same(Pixel(*tile, x, 9), Scaled(profile[200], Pixel(*before, x, 9), 0)));
    EXPECT_TRUE(Same(Pixel(*tile, x, 10), profile[285]));
    EXPECT_TRUE(Same(Pixel(*tile, x, 11), Scaled(profile[370], Pixel(*before, x, 11), 0)));
    EXPECT_TRUE(Same(Pixel(*tile, x, 8), Pixel(*before, x, 8)));
    EXPECT_TRUE(Same(Pixel(*tile, x, 12), Pixel(*before, x, 12)));
  }
  EXPECT_TRUE(Same(Pixel(*tile, 30, 10), Pixel(*before, 30, 10)));  // the end column is not drawn
  EXPECT_TRUE(Same(Pixel(*tile, 9, 10), Pixel(*before, 9, 10)));
  const CRenderRect box = piece.GetBoundingBox();
  EXPECT_EQ(box, (CRenderRect{9, 8, 31, 14}));  // (10, 9, 30, 10 + 2 + 1) grown by 1
}

// Colour and highlight are separate state: a recolour while highlighted keeps the highlight, and
// removing it then reveals the new colour. The profile checks compare pointers, so a given colour
// must hand back the same table at each call.
TEST(CablePieces, HighlightAndRecolourPickTheProfile) {
  CRender3DSegment4And10 piece(Piece(0, 5, 40, 5), kCableColorAudio);
  piece.SetHighlight(true);
  EXPECT_EQ(piece.GetProfilePixels(), CRender3DSegmentABC::GetHighlightProfile(kCableColorAudio));
  piece.Recolor(kCableColorControl);
  EXPECT_EQ(piece.GetProfilePixels(), CRender3DSegmentABC::GetHighlightProfile(kCableColorControl));
  piece.SetHighlight(false);
  EXPECT_EQ(piece.GetProfilePixels(), CRender3DSegmentABC::GetProfile(kCableColorControl));

  CRenderSlimSegment4And10 slim(Piece(0, 5, 40, 5), kCableColorUser2);
  // The slim pixel takes the high byte of each 16-bit channel, so red 0xC800 becomes 0xC8, which
  // is 200. The shaded profile peaks at 199 for the same colour.
  EXPECT_TRUE(Same(slim.GetPixel(), CPixel32{0, 0xC8, 0x00, 0xE6}));
  slim.SetHighlight(true);
  EXPECT_TRUE(Same(slim.GetPixel(), CPixel32{0, 0x9B, 0xFF, 0xFF}));
  slim.Recolor(kCableColorAudio);
  slim.SetHighlight(false);
  EXPECT_TRUE(Same(slim.GetPixel(), CPixel32{0, 0xFF, 0x5A, 0x5A}));

  // A colour outside the table is reported and then drawn as audio, so the caller still gets a
  // usable profile. The recorder has to exist before the call it observes.
  testsupport::AssertionRecorder asserts;
  EXPECT_EQ(CRender3DSegmentABC::GetProfile(static_cast<ECableColor>(7)),
            CRender3DSegmentABC::GetProfile(kCableColorAudio));
  EXPECT_TRUE(asserts.Contains("renderStraightLine"));
}

// Each piece breaks the precondition of the class it is handed to. Classify normally picks the
// class, so this only happens when a drawer is constructed directly.
TEST(CablePieces, PieceOfTheWrongClassIsReportedAndDrawsNothing) {
  testsupport::AssertionRecorder asserts;
  auto tile = Tile(0, 0, 40, 40);
  auto before = Tile(0, 0, 40, 40);
  CRender3DSegment4And10 none(Piece(5, 5, 5, 30), kCableColorAudio);    // no x extent
  CRender3DSegment5And11 flat(Piece(0, 0, 30, 5), kCableColorAudio);    // not steep
  CRenderSlimSegment2And8 falling(Piece(0, 0, 30, 5), kCableColorAudio);  // wrong sense
  none.Render(Whole(*tile), tile.get());
  flat.Render(Whole(*tile), tile.get());
  falling.Render(Whole(*tile), tile.get());
  EXPECT_EQ(Differences(*tile, *before), 0);
  // The recorder covers construction as well as rendering, so the count means one report per piece
  // over both steps.
  EXPECT_EQ(asserts.Count(), 3);
}

// Every class in both looks, clipped by rectangles that cut it in
// different places, paints exactly what the unclipped scan paints there.
TEST(CablePieces, ClippedPaintingEqualsUnclipped) {
  // The first four pieces are sloped ones of the four classes. The others are the horizontal, the
  // vertical and the exact diagonal, where the edge stepping is at its limits.
  const CCableSpec pieces[] = {Piece(3, 20, 57, 31), Piece(3, 40, 57, 6),  Piece(20, 2, 31, 58),
                               Piece(40, 2, 9, 58),  Piece(5, 30, 55, 30), Piece(30, 4, 30, 56),
                               Piece(4, 4, 54, 54)};
  // The rectangles cut off one end, cut out the middle, leave a band of four rows, leave a band of
  // three columns, and keep a single corner pixel. A scan must then enter the piece midway with
  // the counters it would have had by walking there.
  const CLocalRect rects[] = {CLocalRect(0, 0, 30, 30), CLocalRect(25, 10, 45, 50), CLocalRect(10, 29, 60, 33),
                              CLocalRect(29, 0, 32, 60), CLocalRect(0, 0, 1, 1)};
  for (bool shaded : {true, false})
    for (const CCableSpec& piece : pieces) {
      TChain chain;
      if (shaded)
        chain.Add3DSegmentLine(piece, kCableColorUser1, CRenderSegmentLineABC::kNoSegmentDir);
      else
        chain.AddSlimSegmentLine(piece, kCableColorUser1);
      // Without a previous direction no joint is added, so the last segment is the piece itself.
      const CRenderABC& drawer = *chain.fSegments.back();
      auto full = Tile(0, 0, 60, 60);
      drawer.Render(Whole(*full), full.get());
      for (const CLocalRect& r : rects) {
        SCOPED_TRACE(testing::Message() << shaded << " " << piece.fXFrom << "," << piece.fYFrom << " rect "
                                        << r.fLeft << "," << r.fTop);
        // Render changes its target, so each rectangle gets a fresh tile. Inside the rectangle the
        // result must equal the full painting, outside it the untouched pattern.
        auto clipped = Tile(0, 0, 60, 60);
        auto before = Tile(0, 0, 60, 60);
        drawer.Render(r, clipped.get());
        int wrong = 0;
        for (int y = 0; y < 60; ++y)
          for (int x = 0; x < 60; ++x)
            wrong += !Same(Pixel(*clipped, x, y), r.IsPointIn(x, y) ? Pixel(*full, x, y) : Pixel(*before, x, y));
        EXPECT_EQ(wrong, 0);
      }
      // A tile that shows another part of the canvas, with the whole
      // canvas as the rectangle: only the tile's pixels change.
      auto part = Tile(20, 25, 30, 20);
      drawer.Render(CLocalRect(0, 0, 60, 60), part.get());
      auto partBefore = Tile(20, 25, 30, 20);
      for (int y = 25; y < 45; ++y)
        for (int x = 20; x < 50; ++x) {
          const bool changed = !Same(Pixel(*part, x, y), Pixel(*partBefore, x, y));
          const bool changedFull = !Same(Pixel(*full, x, y), Pixel(*Tile(0, 0, 60, 60), x, y));
          // Testing both conditions catches a pixel painted in the part only as well as one
          // painted in the full picture only.
          if (changed || changedFull) {
            EXPECT_TRUE(Same(Pixel(*part, x, y), Pixel(*full, x, y))) << x << "," << y;
          }
        }
    }
}

TEST(CablePieces, TransposeMovesThePixels) {
  CRender3DSegment5And11 moved(Piece(10, 5, 20, 35), kCableColorAudio);
  // The shift turns (10, 5) to (20, 35) into (17, 2) to (27, 32). Equal pixels and boxes show that
  // the prepared scan moves along with the end points.
  moved.Transpose(TPixel{7, -3});
  CRender3DSegment5And11 placed(Piece(17, 2, 27, 32), kCableColorAudio);
  auto a = Tile(0, 0, 40, 40);
  auto b = Tile(0, 0, 40, 40);
  moved.Render(Whole(*a), a.get());
  placed.Render(Whole(*b), b.get());
  EXPECT_EQ(Differences(*a, *b), 0);
  EXPECT_EQ(moved.GetBoundingBox(), placed.GetBoundingBox());
}

TEST(CableJoints, ShapesAndNoSignalProfile) {
  const CPixel32* p = CRender3DPieABC::GetProfile(kCableColorNoSignal);
  CRender3DPie45 pie(5, 5, kCableColorNoSignal);
  p = pie.GetProfilePixels();
  EXPECT_TRUE(Same(p[0], CPixel32{0, 159, 159, 159}));
  EXPECT_TRUE(Same(p[1], CPixel32{0, 79, 79, 79}));
  EXPECT_TRUE(Same(p[2], CPixel32{0, 49, 49, 49}));

  auto tile = Tile(0, 0, 12, 12);
  auto before = Tile(0, 0, 12, 12);
  pie.Render(Whole(*tile), tile.get());
  // The expected blend weighs the joint with 127 and the background with 128, then divides by 256.
  // At (7, 5) the joint's red is 49 and the background's is 104, giving (6223 + 13312) >> 8 = 76.
  auto half = [&](int x, int y, const CPixel32& q) {
    const CPixel32 d = Pixel(*before, x, y);
    return CPixel32{d.fUnused, static_cast<uint8_t>((q.fRed * 127 + d.fRed * 128) >> 8),
                    static_cast<uint8_t>((q.fGreen * 127 + d.fGreen * 128) >> 8),
                    static_cast<uint8_t>((q.fBlue * 127 + d.fBlue * 128) >> 8)};
  };
  // This joint is a triangle growing right and down from its position. The profile entry is the
  // distance in x plus the distance in y, and the outermost diagonal, at distance 2, is blended to
  // soften the edge.
  EXPECT_TRUE(Same(Pixel(*tile, 5, 5), p[0]));
  EXPECT_TRUE(Same(Pixel(*tile, 6, 5), p[1]));
  EXPECT_TRUE(Same(Pixel(*tile, 7, 5), half(7, 5, p[2])));
  EXPECT_TRUE(Same(Pixel(*tile, 5, 6), p[1]));
  EXPECT_TRUE(Same(Pixel(*tile, 6, 6), half(6, 6, p[2])));
  EXPECT_TRUE(Same(Pixel(*tile, 5, 7), half(5, 7, p[2])));
  // Exactly six changed pixels means that the ones checked above are the only ones painted.
  EXPECT_EQ(Differences(*tile, *before), 6);

  auto t12 = Tile(0, 0, 12, 12);
  // The other two shapes have three pixels and use only the first two entries. This one lies above
  // and to the right of its position, the next one to the left and below; neither paints (5, 5)
  // itself.
  CRender3DPie12(5, 5, kCableColorNoSignal).Render(Whole(*t12), t12.get());
  EXPECT_TRUE(Same(Pixel(*t12, 5, 3), half(5, 3, p[1])));
  EXPECT_TRUE(Same(Pixel(*t12, 5, 4), p[0]));
  EXPECT_TRUE(Same(Pixel(*t12, 6, 4), half(6, 4, p[1])));
  EXPECT_EQ(Differences(*t12, *before), 3);

  auto t78 = Tile(0, 0, 12, 12);
  CRender3DPie78(5, 5, kCableColorNoSignal).Render(Whole(*t78), t78.get());
  EXPECT_TRUE(Same(Pixel(*t78, 3, 5), half(3, 5, p[1])));
  EXPECT_TRUE(Same(Pixel(*t78, 4, 5), p[0]));
  EXPECT_TRUE(Same(Pixel(*t78, 4, 6), half(4, 6, p[1])));
  EXPECT_EQ(Differences(*t78, *before), 3);
}

TEST(CableJoints, AJointAcrossTheRectangleEdgeIsNotPainted) {
  CRender3DPie45 pie(5, 5, kCableColorAudio);
  auto tile = Tile(0, 0, 12, 12);
  auto before = Tile(0, 0, 12, 12);
  // The joint covers columns and rows 5 to 7 and the right edge is exclusive, so column 7 falls
  // outside here. The second rectangle loses row 5. A joint is painted whole or not at all.
  pie.Render(CLocalRect(0, 0, 7, 12), tile.get());  // touches, not inside
  pie.Render(CLocalRect(0, 6, 12, 12), tile.get());
  EXPECT_EQ(Differences(*tile, *before), 0);
  pie.Render(CLocalRect(5, 5, 8, 8), tile.get());  // exactly inside
  EXPECT_EQ(Differences(*tile, *before), 6);
}

// Joints keep colour and highlight apart just as the shaded pieces do, so a whole cable can be
// recoloured or highlighted uniformly.
TEST(CableJoints, ColourAndHighlight) {
  CRender3DPie12 pie(5, 5, kCableColorAudio);
  pie.Recolor(kCableColorLogic);
  EXPECT_EQ(pie.GetProfilePixels(), CRender3DPieABC::GetProfile(kCableColorLogic));
  pie.SetHighlight(true);
  EXPECT_EQ(pie.GetProfilePixels(), CRender3DPieABC::GetHighlightProfile(kCableColorLogic));
  pie.SetHighlight(false);
  EXPECT_EQ(pie.GetProfilePixels(), CRender3DPieABC::GetProfile(kCableColorLogic));
  testsupport::AssertionRecorder asserts;
  EXPECT_EQ(CRender3DPieABC::GetHighlightProfile(static_cast<ECableColor>(9)),
            CRender3DPieABC::GetHighlightProfile(kCableColorAudio));
  EXPECT_TRUE(asserts.Contains("renderPie"));
}

TEST(CableJoints, BendsThatNeedAJoint) {
  using D = CRenderSegmentLineABC;
  // A joint fills the outer corner of a bend. Going right and then up leaves that corner at the
  // lower right, where shape 45 paints; right then down leaves it at the upper right, shape 12;
  // left then up at the lower left, shape 78. Bends whose outer corner is at the upper left get
  // none, nor does a piece that continues along the same axis or has no predecessor.
  struct Case {
    D::ESegmentDir previous;
    CCableSpec piece;
    int shape;  // 12, 45, 78 or 0 for none
  } cases[] = {
      // A piece's direction names the side it arrives from at its end:
      // downward on screen is kFromUp, rightward kFromLeft.
      {D::kFromLeft, Piece(10, 10, 12, -10), 45},  {D::kFromLeft, Piece(10, 10, 12, 30), 12},
      {D::kFromRight, Piece(10, 10, 12, -10), 78}, {D::kFromUp, Piece(10, 10, -10, 12), 45},
      {D::kFromUp, Piece(10, 10, 30, 12), 78},     {D::kFromDown, Piece(10, 10, -10, 12), 12},
      {D::kFromRight, Piece(10, 10, 12, 30), 0},   {D::kFromDown, Piece(10, 10, 30, 12), 0},
      {D::kFromLeft, Piece(10, 10, 30, 12), 0},    {D::kNoSegmentDir, Piece(10, 10, 12, 30), 0},
  };
  for (const Case& c : cases) {
    TChain chain;
    // The joint goes into the list before the piece that needs it, so it is looked for at the
    // front, and the piece follows as the second entry.
    chain.Add3DSegmentLine(c.piece, kCableColorAudio, c.previous);
    const CRenderABC* first = chain.fSegments.front().get();
    int shape = dynamic_cast<const CRender3DPie12*>(first)   ? 12
                : dynamic_cast<const CRender3DPie45*>(first) ? 45
                : dynamic_cast<const CRender3DPie78*>(first) ? 78
                                                             : 0;
    EXPECT_EQ(shape, c.shape) << int(c.previous) << " to " << c.piece.fXTo << "," << c.piece.fYTo;
    EXPECT_EQ(chain.fSegments.size(), shape ? 2u : 1u);
    if (shape) {
      EXPECT_TRUE(first->GetBoundingBox().fLeft <= 10 && first->GetBoundingBox().fRight >= 10);
    }
  }
  // A straight 3D cable never has one.
  CRenderStraight3DLine straight(Piece(10, 10, 80, 40), kCableColorAudio);
  // One piece has no predecessor and therefore no bend.
  EXPECT_EQ(straight.GetSegments().size(), 1u);
}

TEST(CableSnakes, PointCountsAndAngles) {
  // The number of sample points grows with the length and stops at 20, so a very long cable gets
  // longer pieces instead of more of them.
  EXPECT_EQ(CRenderSnakeABC::GetPointCount(49.0f), 5);
  EXPECT_EQ(CRenderSnakeABC::GetPointCount(250.0f), 20);
  EXPECT_EQ(CRenderSnakeABC::GetPointCount(10000.0f), 20);
  float a1, a2;
  // The first angle points from the first end to the second and the second angle points back. Y
  // grows downward, so a cable going straight down gives π/2 and −π/2.
  CRenderSnakeABC::GetAngels(10, 10, 10, 50, &a1, &a2);
  EXPECT_FLOAT_EQ(a1, 1.5707964f);
  EXPECT_FLOAT_EQ(a2, -1.5707964f);
  CRenderSnakeABC::GetAngels(10, 50, 10, 10, &a1, &a2);
  EXPECT_FLOAT_EQ(a1, -1.5707964f);
  EXPECT_FLOAT_EQ(a2, 1.5707964f);
  CRenderSnakeABC::GetAngels(10, 10, -10, 10, &a1, &a2);
  EXPECT_NEAR(a1, M_PI, 1e-6);
  EXPECT_NEAR(a2, 0, 1e-6);
  // The twist offset is 0 at ±π and extreme at ±π/2 and 0.
  EXPECT_NEAR(CRenderSnakeABC::TwistAngel(1.0f, static_cast<float>(M_PI) - 1.0f), 1.0f, 1e-5);
  // The extremes are a third of π, so the control points swing up to 60 degrees to either side of
  // the straight connection.
  EXPECT_NEAR(CRenderSnakeABC::TwistAngel(0.0f, 0.0f), 1.0471976f, 1e-6);
  EXPECT_NEAR(CRenderSnakeABC::TwistAngel(0.0f, 1.5707964f), -1.0471976f, 1e-6);
}

TEST(CableSnakes, ControlPointDistance) {
  // The expected distances are a third of the length for 30 and 44, and 9 plus a fifth of the
  // length for 100 and 500: 9 + 20 = 29 and 9 + 100 = 109. Long cables thus bulge less in
  // proportion.
  struct Case {
    int32_t length;
    double distance;
  } cases[] = {{30, 10}, {44, 44 / 3.0}, {100, 29}, {500, 109}};
  for (const Case& c : cases)
    for (unsigned char shake : {0, 77, 200}) {
      CRender3DSnake snake(CCableSpec(CConnector(1, 0, true), CConnector(2, 0, false), 40, 60, 40 + c.length, 60),
                           kCableColorAudio, shake);
      int32_t c1x, c1y, c2x, c2y;
      snake.GetControlpoints(&c1x, &c1y, &c2x, &c2y, shake);
      // Control points are whole pixels. Rounding both coordinates by up to 0.5 shifts a point by
      // at most about 0.71, which the tolerance of 0.75 admits. The shake number may turn a
      // control point but not change its distance.
      EXPECT_NEAR(std::hypot(c1x - 40, c1y - 60), c.distance, 0.75) << c.length;
      EXPECT_NEAR(std::hypot(c2x - 40 - c.length, c2y - 60), c.distance, 0.75) << c.length;
    }
}

TEST(CableSnakes, CurvePointsStartAtTAndKeepTheirDistance) {
  const CCableSpec cables[] = {
      CCableSpec(CConnector(1, 0, true), CConnector(2, 0, false), 100, 100, 149, 100),
      CCableSpec(CConnector(1, 0, true), CConnector(2, 0, false), 100, 100, 300, 250),
      CCableSpec(CConnector(1, 0, true), CConnector(2, 0, false), 500, 100, 20, 300),
      CCableSpec(CConnector(1, 0, true), CConnector(2, 0, false), 100, 100, 103, 101),
      CCableSpec(CConnector(1, 0, true), CConnector(2, 0, false), 10, 100, 32700, 1800),
  };
  for (const CCableSpec& spec : cables)
    for (unsigned char shake : {0, 1, 128, 255}) {
      SCOPED_TRACE(testing::Message() << spec.fXTo << "," << spec.fYTo << " shake " << int(shake));
      CRenderSlimSnake snake(spec, kCableColorAudio, shake);
      // BuildSegmentList fills the caller's array with curve parameters, n with their count and c
      // with the coefficients: the first three for x, the last three for y.
      float t[CRenderSnakeABC::kTListSize];
      unsigned short n = 0;
      int32_t c[6];
      snake.BuildSegmentList(t, n, c, shake);
      ASSERT_GE(n, 2);
      ASSERT_LE(n, 20);
      for (int i = 1; i < n; ++i) {
        // Adding 0.5 before floor rounds to the nearest pixel in the same way on both sides of
        // zero.
        auto px = [&](int k) { return std::floor(CRenderSnakeABC::GetBezier(t[k], c[0], c[1], c[2]) + 0.5); };
        auto py = [&](int k) { return std::floor(CRenderSnakeABC::GetBezier(t[k], c[3], c[4], c[5]) + 0.5); };
        // With two points the curve is one straight piece between the ends, which may be shorter
        // than the minimum: the cable from (100, 100) to (103, 101) is only about 3.2 pixels long.
        if (n > 2) {
          EXPECT_GE(std::hypot(px(i) - px(i - 1), py(i) - py(i - 1)), 4.0);
        }
      }
      const auto& segments = snake.GetSegments();
      ASSERT_FALSE(segments.empty());
      const auto* first = dynamic_cast<const CRenderLineABC*>(segments.front().get());
      ASSERT_NE(first, nullptr);
      // The chain runs backwards, so its first piece starts at the cable's second end.
      EXPECT_EQ(first->GetSpec().fXFrom, spec.fXTo);
      EXPECT_EQ(first->GetSpec().fYFrom, spec.fYTo);
      // Consecutive pieces join.
      for (size_t i = 1; i < segments.size(); ++i) {
        // A slim chain holds line pieces only, so the casts find a line at each index.
        const auto* a = dynamic_cast<const CRenderLineABC*>(segments[i - 1].get());
        const auto* b = dynamic_cast<const CRenderLineABC*>(segments[i].get());
        EXPECT_EQ(a->GetSpec().fXTo, b->GetSpec().fXFrom);
        EXPECT_EQ(a->GetSpec().fYTo, b->GetSpec().fYFrom);
      }
    }
}

TEST(CableSnakes, ShakeChangesTheCurveAndRepeats) {
  const CCableSpec spec(CConnector(1, 0, true), CConnector(2, 0, false), 20, 20, 180, 120);
  auto draw = [&](unsigned char shake) {
    auto tile = Tile(0, 0, 220, 160);
    CRender3DSnake(spec, kCableColorControl, shake).Render(Whole(*tile), tile.get());
    return tile;
  };
  // The same number must give the same pixels, because a cable is drawn again tile by tile and its
  // parts have to fit together. Neighbouring numbers must already differ visibly.
  auto a = draw(3);
  auto b = draw(3);
  auto c = draw(4);
  EXPECT_EQ(Differences(*a, *b), 0);
  EXPECT_GT(Differences(*a, *c), 0);
}

TEST(CableSnakes, CoincidentEndsAreReported) {
  testsupport::AssertionRecorder asserts;
  // Equal ends give a curve no direction, so the constructor reports them and leaves the chain
  // empty. CCableRenderer avoids this case by using a CRenderEmpty.
  CRenderSlimSnake snake(CCableSpec(CConnector(), CConnector(), 5, 5, 5, 5), kCableColorAudio, 0);
  EXPECT_TRUE(snake.GetSegments().empty());
  EXPECT_TRUE(asserts.Contains("renderSnake"));
}

// Straight cables longer than 40 pixels invalidate a staircase of small
// rectangles.
TEST(CableRegions, StraightCableInvalidationArea) {
  // The lambda returns the QRegion by value, so the result does not depend on the lifetime of what
  // GetRegion returned.
  auto region = [](const CRenderStraightLineABC& line) { return *line.GetRegion().GetNative(); };
  // At exactly 40 pixels the bounding box is still used; one pixel more switches to the computed
  // rectangles.
  CRenderStraight3DLine forty(Piece(10, 20, 50, 20), kCableColorAudio);
  EXPECT_EQ(region(forty), QRegion(forty.GetBoundingBox().ToLocalRect().MacGetRect()));

  CRenderStraight3DLine fortyOne(Piece(10, 20, 51, 20), kCableColorAudio);
  // A QRect built from two points includes both of them, hence the corner (50, 23) for the
  // exclusive edges 51 and 24. The shaded cable adds 4 rows above and below its line at y 20.
  EXPECT_EQ(region(fortyOne), QRegion(QRect(QPoint(10, 16), QPoint(50, 23))));  // (10, 16, 51, 24)

  // The x extent of 80 gives two parts of 40. The line passes y 20, 35 and 50 at their borders, so
  // with 4 rows of margin the parts span 16 to 39 and 31 to 54.
  CRenderStraight3DLine eighty(Piece(10, 20, 90, 50), kCableColorAudio);
  QRegion two = QRegion(CLocalRect(10, 16, 50, 39).MacGetRect()) + QRegion(CLocalRect(50, 31, 90, 54).MacGetRect());
  EXPECT_EQ(region(eighty), two);

  // A steep cable is divided along y: the points are (30, 90), (20, 50) and (10, 10), and each
  // part is grown by 2.
  CRenderStraightSlimLine steep(Piece(30, 90, 10, 10), kCableColorAudio);  // n = 2, m = 2 on every side
  QRegion steepParts = QRegion(CLocalRect(18, 48, 32, 92).MacGetRect()) + QRegion(CLocalRect(8, 8, 22, 52).MacGetRect());
  EXPECT_EQ(region(steep), steepParts);

  eighty.Transpose(TPixel{5, 5});
  two.translate(5, 5);
  EXPECT_EQ(region(eighty), two);
}

// A cable from column 0 to column 127 runs past 16,000 pixels: its edge
// counters and positions must not wrap.
TEST(CableLong, AcrossTheWholeArea) {
  // The far end is at x 32712, only 55 below the largest 16-bit value, so sums and products along
  // the line need more than 16 bits.
  const int32_t x0 = 40, y0 = 50, x1 = 127 * 256 + 200, y1 = 1700;
  for (bool shaded : {true, false}) {
    std::unique_ptr<CRenderStraightLineABC> line;
    if (shaded)
      line = std::make_unique<CRenderStraight3DLine>(Piece(x0, y0, x1, y1), kCableColorAudio);
    else
      line = std::make_unique<CRenderStraightSlimLine>(Piece(x0, y0, x1, y1), kCableColorAudio);
    EXPECT_EQ(line->GetBoundingBox().fRight, x1 + 1);
    // The tiles look at the start, the middle and the last stretch. The last one ends at 32700,
    // just before the cable does, so the cable crosses its full width.
    for (int16_t tileX : {int16_t(0), int16_t(16000), int16_t(32400)}) {
      // The tile is placed so that the line enters it at half height. For tileX 16000 the line is
      // 806 rows below its start, so tileY is 50 + 806 − 30 = 826. Over 300 columns it falls by
      // only about 15 rows and stays inside.
      const int32_t tileY = y0 + int32_t((int64_t(tileX) - x0) * (y1 - y0) / (x1 - x0)) - 30;
      auto tile = Tile(tileX, static_cast<int16_t>(tileY), 300, 60);
      auto before = Tile(tileX, static_cast<int16_t>(tileY), 300, 60);
      line->Render(Whole(*tile), tile.get());
      for (int x = std::max<int>(tileX, x0); x < tileX + 300; ++x) {
        const double ideal = y0 + double(x - x0) * (y1 - y0) / (x1 - x0);
        // The starting values are crossed on purpose: if no pixel of the column changed, lo stays
        // above hi and the assertion below reports a gap in the cable.
        int lo = 1 << 30, hi = -(1 << 30);
        for (int y = tileY; y < tileY + 60; ++y)
          if (!Same(Pixel(*tile, x, y), Pixel(*before, x, y))) {
            lo = std::min(lo, y);
            hi = std::max(hi, y);
          }
        ASSERT_LE(lo, hi) << "column " << x << " unpainted";
        EXPECT_GE(lo, ideal - 3) << x;
        EXPECT_LE(hi, ideal + 3) << x;
      }
    }
  }
  // A steep one of more than 16,000 rows, as a snake sampled near its far end.
  CRender3DSnake snake(CCableSpec(CConnector(1, 0, true), CConnector(2, 1, false), 100, 10, 400, 20000),
                       kCableColorLogic, 9);
  EXPECT_GT(snake.GetBoundingBox().fBottom, 20000);
  // The tile spans rows 19800 to 20049 and so contains the cable's end at row 20000.
  auto tile = Tile(0, 19800, 800, 250);
  auto before = Tile(0, 19800, 800, 250);
  snake.Render(Whole(*tile), tile.get());
  EXPECT_GT(Differences(*tile, *before), 0);
}

// Seeded pieces and curves of every kind: nothing is painted outside a
// drawer's bounding box, which the unclipped scan relies on.
TEST(CablePieces, PaintingStaysInsideTheBoundingBox) {
  // A fixed seed makes a failure repeatable with the same C library.
  std::srand(321);
  for (int i = 0; i < 150; ++i) {
    // Ends lie between 20 and 139 in a tile of 160, which leaves a margin of 20 pixels where stray
    // painting can be noticed.
    const int32_t x0 = 20 + std::rand() % 120, y0 = 20 + std::rand() % 120;
    const int32_t x1 = 20 + std::rand() % 120, y1 = 20 + std::rand() % 120;
    // Coincident ends have no direction, and a snake would report them.
    if (x0 == x1 && y0 == y1) continue;
    const CCableSpec spec(CConnector(1, 0, true), CConnector(2, 0, false), x0, y0, x1, y1);
    std::unique_ptr<CRenderABC> drawers[] = {
        std::make_unique<CRenderStraight3DLine>(spec, kCableColorAudio),
        std::make_unique<CRenderStraightSlimLine>(spec, kCableColorAudio),
        std::make_unique<CRender3DSnake>(spec, kCableColorAudio, static_cast<unsigned char>(i)),
        std::make_unique<CRenderSlimSnake>(spec, kCableColorAudio, static_cast<unsigned char>(i))};
    for (const auto& drawer : drawers) {
      auto tile = Tile(0, 0, 160, 160);
      auto before = Tile(0, 0, 160, 160);
      drawer->Render(Whole(*tile), tile.get());
      const CRenderRect box = drawer->GetBoundingBox();
      int outside = 0;
      // The box is half-open like the rectangles: a pixel on its right or bottom edge already
      // counts as outside.
      for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 160; ++x)
          if (x < box.fLeft || x >= box.fRight || y < box.fTop || y >= box.fBottom)
            outside += !Same(Pixel(*tile, x, y), Pixel(*before, x, y));
      ASSERT_EQ(outside, 0) << x0 << "," << y0 << " -> " << x1 << "," << y1;
    }
  }
}
