// Pixels of the canvas primitives on our own buffers, compared exactly.

#include <gtest/gtest.h>

#include <memory>

#include "support/AssertionRecorder.h"
#include "Graphics/GraphicsTestSupport.h"

using namespace NSRavlin;
using namespace gfxtest;

namespace {

// Rgb() gives 0xRRGGBB without the unused byte, so these can be compared with its result at every
// depth.
constexpr uint32_t kW = 0xFFFFFF;
constexpr uint32_t kB = 0x000000;

std::unique_ptr<CBitmap32> White(int w, int h) {
  auto b = std::make_unique<CBitmap32>(w, h);
  b->Erase(CRGBColor::kWhite);
  return b;
}

}  // namespace

TEST(CanvasRect, EmptyRectanglesPaintNothingAndOnePixelPaintsOne) {
  // The right and bottom edges are exclusive: {1, 1, 3, 4} covers 2 x 3 = 6 pixels. A rectangle
  // whose right edge lies left of its left edge counts as empty and is not turned round, and the
  // last two are clipped to the 2 x 2 pixels inside the bitmap.
  struct Case {
    CLocalRect r;
    int painted;
  } cases[] = {{{0, 0, 1, 1}, 1}, {{2, 2, 2, 5}, 0}, {{3, 1, 1, 3}, 0}, {{0, 4, 4, 4}, 0},
               {{1, 1, 3, 4}, 6}, {{-5, -5, 2, 2}, 4}, {{6, 6, 20, 20}, 4}};
  for (const Case& c : cases) {
    auto b = White(8, 8);
    b->DrawRect(&c.r, CRGBColor::kBlack);
    int count = 0;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) count += Rgb(*b, x, y) == kB;
    EXPECT_EQ(count, c.painted) << c.r.fLeft << "," << c.r.fTop << "," << c.r.fRight << ","
                                << c.r.fBottom;
  }
  auto b = White(4, 4);
  CLocalRect one(0, 0, 1, 1);
  b->DrawRect(&one, CRGBColor::kBlack);
  EXPECT_EQ(Rgb(*b, 0, 0), kB);
  EXPECT_EQ(Rgb(*b, 1, 0), kW);
}

TEST(CanvasFrame, OutlineJustInsideTheRectangle) {
  auto b = White(6, 5);
  CLocalRect r(0, 0, 4, 3);
  // With exclusive edges the right side is drawn at x = 3 and the bottom at y = 2.
  b->DrawFrame(&r, CRGBColor::kBlack);
  std::vector<std::string> expected = {"####..", "#..#..", "####..", "......", "......"};
  EXPECT_EQ(Grid(*b, kW, kB), expected);
}

TEST(CanvasLine, BothEndPointsIncluded) {
  auto b = White(8, 8);
  b->DrawLine(5, 5, 5, 5, CRGBColor::kBlack);
  // The last argument is the end coordinate, not a length: 0 to 3 paints four pixels in row 2. The
  // vertical line works the same way in column 7.
  b->DrawHorizontalLine(0, 2, 3, CRGBColor::kBlack);
  b->DrawVerticalLine(7, 0, 3, CRGBColor::kBlack);
  b->DrawLine(0, 7, 3, 4, CRGBColor::kBlack);  // a diagonal, drawn upwards
  std::vector<std::string> expected = {".......#", ".......#", "####...#", ".......#",
                                       "...#....", "..#..#..", ".#......", "#......."};
  EXPECT_EQ(Grid(*b, kW, kB), expected);
}

TEST(CanvasLine, ShallowLineTakesThePixelsNearestTheIdealLine) {
  auto b = White(7, 3);
  // The ideal line is y = x / 3. At x = 1 it is 0.33, which rounds to row 0, and at x = 2 it is
  // 0.67, which rounds to row 1. No column falls halfway between two rows, so the nearest pixel is
  // always clear.
  b->DrawLine(0, 0, 6, 2, CRGBColor::kBlack);
  std::vector<std::string> expected = {"##.....", "..###..", ".....##"};
  EXPECT_EQ(Grid(*b, kW, kB), expected);
  // The same pixels whichever end the line starts from.
  auto c = White(7, 3);
  c->DrawLine(6, 2, 0, 0, CRGBColor::kBlack);
  EXPECT_EQ(Grid(*c, kW, kB), expected);
}

// Rubber bands: inverting makes a black band visible on any background,
// and a second pass restores the pixels, at every depth.
TEST(CanvasXor, BlackBandsShowAndTwiceRestoresAtEveryDepth) {
  CPalette palette(std::vector<CRGBColor>(236, CRGBColor(0x1200, 0x3400, 0x5600)).data());
  std::vector<std::unique_ptr<CABCBitmap>> targets;
  targets.push_back(std::make_unique<CBitmap32>(12, 10));
  targets.push_back(std::make_unique<CBitmap16>(12, 10));
  targets.push_back(std::make_unique<CBitmap8>(12, 10, &palette));
  targets.push_back(std::make_unique<CBitmap1>(12, 10));
  for (auto& t : targets) {
    // Names the depth in any failure message, since the same checks run for all four targets.
    SCOPED_TRACE(static_cast<int>(t->GetBitDepth()));
    // A background of several colours.
    t->Erase(CRGBColor::kWhite);
    CLocalRect band(0, 0, 12, 4);
    // The band gives the inversion a background that is neither black nor white, at least at the
    // depths that can hold the colour; the one-bit bitmap stores it as black.
    t->DrawRect(&band, CRGBColor(0x1200, 0x3400, 0x5600));
    t->DrawLine(0, 9, 11, 5, CRGBColor::kBlack);
    const std::vector<uint32_t> before = Snapshot(*t);

    CLocalRect frame(1, 1, 11, 9);
    t->DrawFrameXOR(&frame, CRGBColor::kBlack);
    // The diagonal crosses the frame, and a pixel both of them touch is inverted twice and looks
    // unchanged until one of them is taken away.
    t->DrawLineXOR(0, 0, 11, 9, CRGBColor::kBlack);
    const std::vector<uint32_t> during = Snapshot(*t);
    EXPECT_NE(during, before);
    // The frame's corner pixels changed on white and on the coloured band.
    EXPECT_NE(Raw(*t, 1, 8), before[8 * 12 + 1]);
    // The diagonal also passes through the corners (1, 1) and (10, 8), where two inversions cancel
    // out. That is why the other two corners are the ones compared. Snapshot() goes row by row, so
    // a pixel's index is y * 12 + x.
    EXPECT_NE(Raw(*t, 10, 1), before[1 * 12 + 10]);

    // Inverting is its own inverse, so drawing the same shapes again brings the pixels back
    // whatever the order.
    t->DrawLineXOR(0, 0, 11, 9, CRGBColor::kBlack);
    t->DrawFrameXOR(&frame, CRGBColor::kBlack);
    EXPECT_EQ(Snapshot(*t), before);

    // Afterwards the pen paints in copy mode again.
    CLocalRect dot(5, 5, 6, 6);
    t->DrawRect(&dot, CRGBColor::kBlack);
    // The second pass is what tells the modes apart. Inverting the white pixel once would also
    // give black, but twice would give white again.
    t->DrawRect(&dot, CRGBColor::kBlack);
    EXPECT_EQ(Rgb(*t, 5, 5), kB);
  }
}

TEST(CanvasXor, DegenerateFramesInvertEachPixelOnce) {
  // One-pixel-high and one-pixel-wide frames must not invert a pixel twice.
  for (CLocalRect r : {CLocalRect(1, 1, 5, 2), CLocalRect(1, 1, 2, 5), CLocalRect(1, 1, 2, 2)}) {
    auto b = White(6, 6);
    b->DrawFrameXOR(&r, CRGBColor::kBlack);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 6; ++x)
        EXPECT_EQ(Rgb(*b, x, y), r.IsPointIn(x, y) ? kB : kW) << x << "," << y;
  }
}

TEST(CanvasBitmap, CopiesWithZeroSizeCopyNothing) {
  auto source = std::make_unique<CBitmap32>(4, 4);
  source->Erase(CRGBColor::kRed);
  auto b = White(6, 6);
  const auto before = Snapshot(*b);
  b->DrawBitmap(1, 1, source.get(), 0, 0, 0, 3);
  b->DrawBitmap(1, 1, source.get(), 0, 0, 3, 0);
  // A negative size is treated like zero and not as a copy in the other direction.
  b->DrawBitmap(1, 1, source.get(), 0, 0, -2, 3);
  EXPECT_EQ(Snapshot(*b), before);
}

TEST(CanvasBitmap, PartCopiedOneToOneAndClippedToTheSource) {
  auto source = White(4, 4);
  // Black fills source pixels 1 and 2 in both directions, leaving a white border one pixel wide.
  CLocalRect inner(1, 1, 3, 3);
  source->DrawRect(&inner, CRGBColor::kBlack);
  auto b = std::make_unique<CBitmap32>(6, 6);
  b->Erase(CRGBColor::kRed);
  // The 3 x 3 part starts on the black square and takes in the white border to its right and
  // below. In the grid "?" stands for the red that is neither white nor black.
  b->DrawBitmap(2, 2, source.get(), 1, 1, 3, 3);
  std::vector<std::string> expected = {"??????", "??????", "??##.?", "??##.?", "??...?", "??????"};
  EXPECT_EQ(Grid(*b, kW, kB), expected);
  // A part reaching past the source copies only what exists.
  auto c = std::make_unique<CBitmap32>(4, 4);
  c->Erase(CRGBColor::kRed);
  // From (2, 2) only 2 x 2 source pixels exist, so target pixel (2, 2) keeps its red.
  c->DrawBitmap(0, 0, source.get(), 2, 2, 4, 4);
  EXPECT_EQ(Rgb(*c, 0, 0), kB);
  EXPECT_EQ(Rgb(*c, 1, 1), kW);
  EXPECT_EQ(Rgb(*c, 2, 2), 0xFF0000u);
  // Negative source positions move the destination along.
  auto d = std::make_unique<CBitmap32>(4, 4);
  d->Erase(CRGBColor::kRed);
  // The source starts one pixel before its edge, so its pixel (0, 0) lands on (1, 1) and the
  // target's first row and column stay red.
  d->DrawBitmap(0, 0, source.get(), -1, -1, 3, 3);
  EXPECT_EQ(Rgb(*d, 0, 0), 0xFF0000u);
  EXPECT_EQ(Rgb(*d, 1, 1), kW);
  EXPECT_EQ(Rgb(*d, 2, 2), kB);
}

TEST(CanvasBitmap, CopyOntoItselfOverlapping) {
  auto b = White(6, 1);
  b->DrawLine(0, 0, 1, 0, CRGBColor::kBlack);
  // Source and target overlap by four pixels. Copying left to right in place would read pixels
  // already overwritten and spread black over the whole row, giving "######"; the copy has to work
  // from the old pixels.
  b->DrawBitmap(1, 0, b.get(), 0, 0, 5, 1);
  std::vector<std::string> expected = {"###..."};
  EXPECT_EQ(Grid(*b, kW, kB), expected);
}

TEST(CanvasTransparent, MaskedPixelsKeepTheTarget) {
  // Bottom-left pixel green is the transparent colour.
  auto source = std::make_unique<CBitmap32>(3, 3);
  source->Erase(CRGBColor::kGreen);
  source->DrawLine(0, 0, 2, 0, CRGBColor::kBlack);
  source->DrawLine(1, 1, 1, 1, CRGBColor::kBlue);
  auto target = White(5, 5);
  // Source pixel (0, 0) goes to target (1, 1). No mask is passed: the transparent colour is taken
  // from the source's bottom-left pixel.
  target->DrawTransparentBitmap(1, 1, source.get());
  EXPECT_EQ(Rgb(*target, 1, 1), kB);
  EXPECT_EQ(Rgb(*target, 3, 1), kB);
  EXPECT_EQ(Rgb(*target, 2, 2), 0x0000FFu);
  EXPECT_EQ(Rgb(*target, 1, 2), kW);  // green stays out
  EXPECT_EQ(Rgb(*target, 1, 3), kW);
  EXPECT_EQ(Rgb(*target, 0, 0), kW);

  // All pixels transparent: nothing changes.
  auto plain = std::make_unique<CBitmap32>(3, 3);
  // In a bitmap of one colour the bottom-left pixel has that colour too, so every pixel is
  // transparent.
  plain->Erase(CRGBColor::kRed);
  auto t2 = White(5, 5);
  const auto before = Snapshot(*t2);
  t2->DrawTransparentBitmap(0, 0, plain.get());
  EXPECT_EQ(Snapshot(*t2), before);
}

TEST(CanvasTransparent, PartTakesItsOwnBottomLeftPixelAsTransparent) {
  auto source = std::make_unique<CBitmap32>(20, 20);
  source->Erase(CRGBColor::kBlack);
  CLocalRect part(10, 10, 15, 15);
  source->DrawRect(&part, CRGBColor::kRed);
  source->DrawLine(10, 14, 10, 14, CRGBColor::kBlue);  // bottom-left of the part
  // The last four arguments are the position and size of the part. The transparent colour has to
  // come from (10, 14), the part's own corner, which is blue; the corner of the whole source is
  // black.
  CTransparentBitmap t(source.get(), 10, 10, 5, 5);
  EXPECT_TRUE(t.GetBitmap()->GetTransparentColor().IsEqual(CRGBColor(0, 0, 0xFF00)));
  auto target = White(5, 5);
  target->DrawTransparentBitmap(0, 0, &t);
  EXPECT_EQ(Rgb(*target, 0, 4), kW);
  EXPECT_EQ(Rgb(*target, 0, 0), 0xFF0000u);
  // A part of the transparent bitmap, at its position in the target.
  auto t3 = White(5, 5);
  // A 2 x 2 part starting at (1, 1) is put at (2, 2), so it covers target pixels 2 and 3 in both
  // directions and leaves (4, 4) white.
  t3->DrawTransparentBitmap(2, 2, &t, 1, 1, 2, 2);
  EXPECT_EQ(Rgb(*t3, 2, 2), 0xFF0000u);
  EXPECT_EQ(Rgb(*t3, 3, 3), 0xFF0000u);
  EXPECT_EQ(Rgb(*t3, 4, 4), kW);
}

TEST(CanvasOrigin, MovedOriginAddressesTheBitmapLocally) {
  auto b = White(5, 4);
  // The origin gives the top-left pixel the coordinates (10, 20). The buffer stays 5 x 4, so the
  // local rectangle ends at (15, 24).
  b->SetOriginPos(10, 20);
  CLocalRect r = b->GetRect();
  const CLocalRect expectedRect(10, 20, 15, 24);
  EXPECT_TRUE(r.IsEqual(&expectedRect));
  b->DrawRect(&r, CRGBColor::kBlack);
  // The port is read in buffer coordinates starting at 0, whatever the origin is. Drawing the
  // rectangle from GetRect() therefore has to fill the whole buffer.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(b->MacGetPixMapHandle()->GetPixelRGB(x, y), kB);
  int16_t ox = 0, oy = 0;
  b->GetOriginPos(&ox, &oy);
  EXPECT_EQ(ox, 10);
  EXPECT_EQ(oy, 20);
}

// Text is compared by its metrics, not by its glyphs' pixels.
TEST(CanvasText, MetricsAndPlacementByBaseline) {
  auto b = White(200, 60);
  CFontSpec font("Geneva", 12);
  const int16_t height = b->GetTextHeight(font);
  const int16_t baseline = b->GetTextBaseline(font);
  // This font information belongs to the font set on the port last, so it has to be read after a
  // measurement has set the font.
  const FontInfo& info = b->GetProxy()->MacGetFontInfo();
  // The text height is ascent plus descent, without the leading between lines.
  EXPECT_EQ(height, info.ascent + info.descent);
  EXPECT_EQ(baseline, info.ascent);
  EXPECT_GT(baseline, 0);
  EXPECT_GT(height, baseline);

  EXPECT_EQ(b->GetTextWidth("", font), 0);
  const int16_t w = b->GetTextWidth("Hello", font);
  EXPECT_GT(w, 0);
  // Doubling the text doubles the width exactly: advances are whole pixels, and nothing is added
  // or removed where the two halves meet.
  EXPECT_EQ(b->GetTextWidth("HelloHello", font), 2 * w);
  CLocalRect tr;
  b->GetTextRect(&tr, "Hello", font);
  const CLocalRect expectedRect(0, 0, w, height);
  EXPECT_TRUE(tr.IsEqual(&expectedRect));

  // Empty text paints nothing.
  const auto before = Snapshot(*b);
  b->DrawText(10, 30, "", font, CRGBColor::kBlack);
  EXPECT_EQ(Snapshot(*b), before);

  // Ink only between the line's top and bottom around the baseline, and
  // from the pen on; the background shows through.
  b->DrawText(10, 30, "Hgjy", font, CRGBColor::kBlack);
  // The starting values lie outside the 200 x 60 bitmap, so the first black pixel replaces each of
  // them.
  int minX = 999, maxY = -1, minY = 999, inked = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 200; ++x)
      if (Rgb(*b, x, y) == kB) {
        ++inked;
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      } else {
        EXPECT_EQ(Rgb(*b, x, y), kW);  // no grey edge pixels: not anti-aliased
      }
  EXPECT_GT(inked, 20);
  EXPECT_GE(minX, 10);
  // Up to two pixels are allowed for the blank space to the left of the first glyph.
  EXPECT_LE(minX, 12);
  // The y given to DrawText is the baseline, so the line's top is the ascent above it and its
  // bottom one text height further down.
  EXPECT_GE(minY, 30 - baseline);
  EXPECT_LT(maxY, 30 - baseline + height);
  EXPECT_GT(maxY, 30);  // descenders reach below the baseline
}

TEST(CanvasText, LatchSetsTheFontOnlyWhenItChanges) {
  auto b = White(100, 30);
  CGrafPort* port = b->MacGetPixMapHandle();
  CFontSpec font("Geneva", 12);
  b->GetTextWidth("x", font);  // measuring latches the font
  // The count is taken after measuring, which has already set the font. The two draws with the
  // same font must then not set it again.
  const uint32_t count = port->GetFontSetCount();
  b->DrawText(2, 20, "abc", font, CRGBColor::kBlack);
  b->DrawText(2, 20, "abc", font, CRGBColor::kBlack);
  EXPECT_EQ(port->GetFontSetCount(), count);
  b->DrawText(2, 20, "abc", CFontSpec("Geneva", 13), CRGBColor::kBlack);
  EXPECT_GT(port->GetFontSetCount(), count);
  const uint32_t count2 = port->GetFontSetCount();
  // Name and size stay the same here; a change of style alone must set the font again.
  b->DrawText(2, 20, "abc", CFontSpec("Geneva", 13, false, true, false), CRGBColor::kBlack);
  EXPECT_GT(port->GetFontSetCount(), count2);
  // Only fMagic differs: equal.
  CFontSpec a("Geneva", 9), c("Geneva", 9);
  c.fMagic = 77;
  EXPECT_TRUE(a.IsEqual(c));
  // Font names are compared with regard to case.
  EXPECT_FALSE(CFontSpec("geneva", 9).IsEqual(a));
}

TEST(CanvasText, CentredAndLeftMiddlePlacement) {
  auto b = White(120, 40);
  CFontSpec font("Geneva", 12);
  const int16_t w = b->GetTextWidth("Wide text here", font);
  // Wider than the rectangle: the text starts left of it.
  CLocalRect narrow(50, 0, 60, 40);
  b->DrawCentredText(&narrow, "Wide text here", font, CRGBColor::kBlack);
  int minX = 999;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 120; ++x)
      if (Rgb(*b, x, y) == kB) minX = std::min(minX, x);
  EXPECT_LT(minX, 50);
  // The start is the left edge plus half of the rectangle's width less the text's. For a text 80
  // wide in this rectangle of 10, (10 - 80) / 2 = -35 gives x = 15, and one pixel more is allowed
  // for rounding.
  EXPECT_GE(minX, 50 + (10 - w) / 2 - 1);

  auto c = White(120, 40);
  CLocalRect r(30, 0, 35, 40);
  c->DrawTextAtLeftMiddle(&r, "I", font, CRGBColor::kBlack);
  int left = 999, top = 999, bottom = -1;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 120; ++x)
      if (Rgb(*c, x, y) == kB) {
        left = std::min(left, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  // The ink starts two to four pixels right of the rectangle's edge at 30. Drawing at a plain x
  // allows zero to two, so the text is set in by two pixels.
  EXPECT_GE(left, 32);
  EXPECT_LE(left, 34);
  const int h = c->GetTextHeight(font);
  // The line as a whole is centred between top and bottom, not the ink of its glyphs, so the ink
  // only has to stay between the line's edges.
  EXPECT_GE(top, (40 - h) / 2);
  EXPECT_LT(bottom, (40 - h) / 2 + h);
}

TEST(CanvasText, WrappedTextStaysInsideItsRectangle) {
  auto b = White(120, 80);
  CFontSpec font("Geneva", 10);
  CLocalRect r(10, 10, 60, 50);
  b->DrawWrappedText(r, "one two three four five six seven eight nine ten", font,
                     CRGBColor::kBlack);
  int inked = 0, rows = 0;
  // Starting well above the bitmap lets ink in row 0 count as the beginning of a new line.
  int lastInkRow = -10;
  for (int y = 0; y < 80; ++y) {
    bool rowInk = false;
    for (int x = 0; x < 120; ++x)
      if (Rgb(*b, x, y) == kB) {
        EXPECT_TRUE(r.IsPointIn(x, y)) << x << "," << y;
        ++inked;
        rowInk = true;
      }
    // A line is counted when ink begins after at least one row without any. Rows of ink that
    // follow each other directly belong to the same line.
    if (rowInk && y > lastInkRow + 1) ++rows;
    if (rowInk) lastInkRow = y;
  }
  EXPECT_GT(inked, 0);
  EXPECT_GE(rows, 2);  // broken into several lines
  // The clip is as it was afterwards.
  CLocalRect all(0, 0, 120, 80);
  // Pixel (0, 0) lies outside the text rectangle, so it would stay white if the clip used for
  // wrapping were still in force.
  b->DrawRect(&all, CRGBColor::kBlack);
  EXPECT_EQ(Rgb(*b, 0, 0), kB);
}

TEST(CanvasFonts, DefaultFontsAndThemeFonts) {
  CFontSpec f = CABCCanvas::GetDefaultFontSpec();
  EXPECT_STREQ(f.fName, "Chicago");
  EXPECT_EQ(f.fSize, 12);
  CFontSpec t = CABCCanvas::GetDefaultTinyFontSpec();
  EXPECT_STREQ(t.fName, "Geneva");
  EXPECT_EQ(t.fSize, 9);
  EXPECT_TRUE(CFontSpec::GetSmallEmphasizedSystemFont().fBold);
  // A font that is not installed is reported, and the system font draws.
  auto b = White(50, 20);
  testsupport::AssertionRecorder rec;
  b->DrawText(2, 15, "x", CFontSpec("No Such Font", 12), CRGBColor::kBlack);
  EXPECT_GE(rec.Count(), 1);
}

TEST(CanvasColors, NamedAndThemeColours) {
  EXPECT_TRUE(CRGBColor::kMediumDarkGray.IsEqual(CRGBColor(0xA221, 0xA221, 0xA221)));
  // With the second argument true in both calls, the first one chooses between the text colours 16
  // and 17.
  EXPECT_TRUE(CRGBColor::GetBevelButtonTextColor(false, true)
                  .IsEqual(CRGBColor::MacGetAppearanceTextColor(16)));
  EXPECT_TRUE(CRGBColor::GetBevelButtonTextColor(true, true)
                  .IsEqual(CRGBColor::MacGetAppearanceTextColor(17)));
  EXPECT_TRUE(CRGBColor().IsEqual(CRGBColor::kBlack));
}

TEST(CanvasBitmapByID, MissingBitmapAssertsAndDrawsNothing) {
  auto b = White(4, 4);
  const auto before = Snapshot(*b);
  testsupport::AssertionRecorder rec;
  b->DrawBitmap(0, 0, TBitmapID(100));  // no application serves bitmaps here
  EXPECT_GE(rec.Count(), 1);
  EXPECT_EQ(Snapshot(*b), before);
  // These values show that the sizes are not written for a missing bitmap, so a caller has to set
  // them beforehand.
  int16_t w = 7, h = 8;
  CABCCanvas::GetBitmapSize(TBitmapID(100), &w, &h);
  EXPECT_EQ(w, 7);
  EXPECT_EQ(h, 8);
}
