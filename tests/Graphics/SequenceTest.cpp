// Frame sequences, transparent bitmaps and their 8-bit rendition, and the
// metallic frames.

#include <gtest/gtest.h>

#include <memory>

#include "Core/Graphics/GraphicUtils.h"
#include "Graphics/GraphicsTestSupport.h"
#include "support/AssertionRecorder.h"

using namespace NSRavlin;
using namespace gfxtest;

namespace {
// Checks how frame rectangles are computed, how a frame reaches a target through the current
// graphics client, how transparency masks are derived, and which colours the metallic frames leave
// on which pixels. The bitmaps are a few pixels in size, so expected values can be worked out by
// hand. The client is shared global state: the test that installs one has to remove it again.
// Right and bottom edges of rectangles are exclusive throughout.
bool Same(const CRect& r, int16_t l, int16_t t, int16_t rt, int16_t b) {
  const CRect e(l, t, rt, b);
  return r.IsEqual(&e);
}
}  // namespace

TEST(FrameSequence, SideBySideWithOnePixelGaps) {
  // Four frames and three gaps in 63 pixels give (63 - 3) / 4 = 15 per frame and a step of 16, so
  // frame 2 spans 32 to 47.
  CBitmapSequence s(TBitmapID(1), 4);
  EXPECT_TRUE(Same(s.GetFrameRect(63, 10, 2), 32, 0, 47, 10));
  EXPECT_TRUE(Same(s.GetFrameRect(63, 10, 0), 0, 0, 15, 10));
  EXPECT_EQ(s.GetFrameCount(), 4);
  // Created after the valid calls, so what it counts comes from frame 4, one past the last index.
  testsupport::AssertionRecorder rec;
  EXPECT_TRUE(Same(s.GetFrameRect(63, 10, 4), 64, 0, 79, 10));  // asserted, computed anyway
  EXPECT_GE(rec.Count(), 1);
}

TEST(FrameSequence, FilmStripStacksDownwards) {
  CFilmStrip s(TBitmapID(1), 3, 2, 3, 20, 10);
  // The bitmap size passed in, 0 x 0 here and 500 x 500 below, has no effect: the rectangle
  // follows from the constructor's left 2, top 3, width 20 and height 10. Frame 1 starts 26 rows
  // below frame 0.
  EXPECT_TRUE(Same(s.GetFrameRect(0, 0, 1), 2, 29, 22, 39));
  EXPECT_TRUE(Same(s.GetFrameRect(500, 500, 0), 2, 3, 22, 13));
  CABCBitmapSequence base(TBitmapID(1), 3);
  EXPECT_TRUE(Same(base.GetFrameRect(10, 10, 1), 0, 0, 0, 0));
}

namespace {
class OneBitmapClient : public CGraphicsClient {
 public:
  // Hands out a plain pointer while the client keeps ownership, so it is valid no longer than the
  // client. Ids other than 7 give null.
  CABCBitmap* GetBitmap(const CBitmapDest*, TBitmapID id) override {
    return id == TBitmapID(7) ? fBitmap.get() : nullptr;
  }
  void FlushBitmap(TBitmapID) override {}
  void ScreenBitmapDestChanged(const CBitmapDest*) override {}
  bool GetToolbarFrameHeight(int16_t*) const override { return false; }
  std::unique_ptr<CBitmap32> fBitmap;
};
}  // namespace

TEST(FrameSequence, DrawsTheFrameOfTheCachedBitmap) {
  OneBitmapClient client;
  // Three frames of 4 x 2 with gaps: red, green, blue.
  client.fBitmap = std::make_unique<CBitmap32>(14, 2);
  // Black gaps make a frame offset that is wrong by a pixel show up. The width is 3 * 4 + 2 = 14.
  client.fBitmap->Erase(CRGBColor::kBlack);
  const CRGBColor colours[] = {CRGBColor::kRed, CRGBColor::kGreen, CRGBColor::kBlue};
  for (int i = 0; i < 3; ++i) {
    CLocalRect r(static_cast<int16_t>(5 * i), 0, static_cast<int16_t>(5 * i + 4), 2);
    client.fBitmap->DrawRect(&r, colours[i]);
  }
  CGraphicsClient::SetCurrent(&client);
  CBitmapSequence sequence(TBitmapID(7), 3);
  CBitmap32 target(6, 2);
  target.Erase(CRGBColor::kWhite);
  // Frame 2 covers source columns 10 to 13 and lands on target columns 1 to 4, so columns 0 and 5
  // must stay white.
  target.DrawBitmapSequence(1, 0, &sequence, 2);
  EXPECT_EQ(Rgb(target, 0, 0), 0xFFFFFFu);
  for (int x = 1; x < 5; ++x) EXPECT_EQ(Rgb(target, x, 1), 0x0000FFu);
  EXPECT_EQ(Rgb(target, 5, 0), 0xFFFFFFu);
  // The client is a local object, so the global pointer has to be cleared before it goes out of
  // scope. The checks above are EXPECTs, which let the test get here even when they fail.
  CGraphicsClient::SetCurrent(nullptr);
}

TEST(TransparentBitmapTest, MaskFromTheBottomLeftColour) {
  CBitmap32 source(3, 2);
  source.Erase(CRGBColor::kGreen);
  // A line whose ends coincide sets a single pixel, (2, 0). The bottom-left pixel (0, 1) stays
  // green, so green becomes 0 in the mask and red becomes 1.
  source.DrawLine(2, 0, 2, 0, CRGBColor::kRed);
  CTransparentBitmap t(&source, 0, 0, 3, 2);
  EXPECT_EQ(Raw(*t.GetMask(), 2, 0), 1u);
  EXPECT_EQ(Raw(*t.GetMask(), 0, 0), 0u);
  EXPECT_EQ(Raw(*t.GetMask(), 0, 1), 0u);
  // With a given mask the mask is used as it stands.
  CBitmap1 mask(3, 2);
  // Black sets the mask bits, so the whole bitmap is opaque. The green at (0, 1), which the
  // derived mask would leave out, is now drawn.
  mask.Erase(CRGBColor::kBlack);
  CTransparentBitmap all(&source, &mask, 0, 0, 3, 2);
  CBitmap32 target(3, 2);
  target.Erase(CRGBColor::kWhite);
  target.DrawTransparentBitmap(0, 0, &all);
  EXPECT_EQ(Rgb(target, 0, 1), 0x00CC00u);
}

TEST(TransparentBitmapTest, EightBitRendition) {
  CBitmap32 source(2, 1);
  source.Erase(CRGBColor::kWhite);
  // With one row, (0, 0) is the bottom-left pixel, so white is the transparent colour and this
  // black pixel is opaque.
  source.DrawLine(1, 0, 1, 0, CRGBColor::kBlack);
  CTransparentBitmap t(&source, 0, 0, 2, 1);
  const CBitmap8* b8 = t.GetBitmap8();
  EXPECT_EQ(t.GetBitmap8(), b8);  // made once
  EXPECT_EQ(Raw(*b8, 0, 0), 132u);
  EXPECT_EQ(Raw(*b8, 1, 0), 5u);
}

TEST(MetallicFrames, BevelPixels) {
  const uint32_t shadow = 0xAAAAAA, light = 0xFFFFFF, back = 0xDEDEDE, marker = 0x123456;
  CBitmap32 b(3, 3);
  // Colour components have 16 bits and the high byte is what is read back, so this is the marker
  // 0x123456. It shows which pixels a frame leaves alone.
  b.Erase(CRGBColor(0x1200, 0x3400, 0x5600));
  CLocalRect r(0, 0, 3, 3);
  DrawInwardMetallicFrame(&b, &r);
  // Indexed by row, then column. The top-right and bottom-left corners belong to the shadow side,
  // not the light one.
  const uint32_t expected[3][3] = {{shadow, shadow, shadow}, {shadow, marker, light}, {shadow, light, light}};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(Rgb(b, x, y), expected[y][x]) << x << "," << y;

  CBitmap32 t(10, 10);
  t.Erase(CRGBColor(0x1200, 0x3400, 0x5600));
  CLocalRect tr(0, 0, 10, 10);
  DrawThickOutwardMetallicFrame(&t, &tr);
  // The thick frame is two pixels deep: row 0 and column 0 against row 9 and column 9 outside, row
  // 1 and column 8 inside that.
  EXPECT_EQ(Rgb(t, 5, 0), back);
  EXPECT_EQ(Rgb(t, 0, 5), back);
  EXPECT_EQ(Rgb(t, 5, 9), 0u);
  EXPECT_EQ(Rgb(t, 9, 5), 0u);
  EXPECT_EQ(Rgb(t, 5, 1), light);
  EXPECT_EQ(Rgb(t, 8, 5), shadow);
  EXPECT_EQ(Rgb(t, 5, 5), marker);

  CBitmap32 e(6, 6);
  e.Erase(CRGBColor::kWhite);
  DrawEtchedHorizontalLine(&e, 5, 0, 3);
  // The end coordinate is included: 0 to 3 colours four pixels.
  for (int x = 0; x < 6; ++x) EXPECT_EQ(Rgb(e, x, 5), x <= 3 ? 0x777777u : 0xFFFFFFu);
}
