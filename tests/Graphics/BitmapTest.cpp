// Bitmaps: layouts, the pixel access protocol, depth conversions when
// drawing between depths, and the pixel helpers.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <QImage>

#include "Graphics/GraphicsTestSupport.h"
#include "support/AssertionRecorder.h"

using namespace NSRavlin;
using namespace gfxtest;

TEST(BitmapLayout, RowBytesAreWholeWords) {
  CBitmap32 one(1, 1);
  EXPECT_GE(one.GetRowBytes(), 4);
  EXPECT_EQ(one.GetRowBytes() % 4, 0);
  // 33 one-bit pixels need 5 bytes, which whole 4-byte words round up to 8.
  CBitmap1 mask(33, 2);
  EXPECT_GE(mask.GetRowBytes(), 8);
  EXPECT_EQ(mask.GetRowBytes() % 4, 0);
  // The last argument is the alignment in bytes: 13 bits fill 2 bytes, already even, while 13
  // bytes are rounded up to 14.
  EXPECT_EQ(CBitmapUtils::CalcRowBytes(13, 1, 2), 2);
  EXPECT_EQ(CBitmapUtils::CalcRowBytes(13, 8, 2), 14);
  CBitmap16 w16(3, 1);
  // Three 16-bit pixels take 6 bytes, rounded up to 8.
  EXPECT_EQ(w16.GetRowBytes(), 8);
  CBitmapInfo info = one.GetInfo();
  EXPECT_EQ(info.fBitDepth, 32);
  EXPECT_EQ(info.fWidth, 1);
  EXPECT_EQ(info.fPalette, nullptr);
}

TEST(BitmapLayout, PixelFormatsInMemory) {
  // 32: bytes unused, red, green, blue.
  CBitmap32 b32(2, 1);
  b32.Erase(CRGBColor(0x1200, 0x3400, 0x5600));
  const unsigned char* p = b32.OpenRead();
  // Colour components are 16 bits wide and a 32-bit pixel keeps the high byte of each, so 0x1200
  // becomes 0x12.
  EXPECT_EQ(p[1], 0x12);
  EXPECT_EQ(p[2], 0x34);
  EXPECT_EQ(p[3], 0x56);
  b32.CloseRead(&p);
  // 16: big-endian word, red 14..10, green 9..5, blue 4..0.
  CBitmap16 b16(1, 1);
  b16.Erase(CRGBColor(0xFFFF, 0x0000, 0x8000));
  const unsigned char* q = b16.OpenRead();
  // Putting the word together byte by byte keeps the check independent of the host's byte order.
  // 0xFFFF >> 11 is 31 and 0x8000 >> 11 is 16.
  EXPECT_EQ((q[0] << 8) | q[1], (31 << 10) | 16);
  b16.CloseRead(&q);
  // 1: 1 is black, the leftmost pixel is 0x80.
  CBitmap1 b1(8, 1);
  b1.Erase(CRGBColor::kWhite);
  b1.DrawLine(0, 0, 0, 0, CRGBColor::kBlack);
  const unsigned char* m = b1.OpenRead();
  EXPECT_EQ(m[0], 0x80);
  b1.CloseRead(&m);
}

// An image's colours land pixel for pixel; a smaller image leaves the rest,
// and an image of another depth is converted first.
TEST(BitmapLayout, CopyFromImageTakesTheImagesColours) {
  CBitmap32 bitmap(3, 2);
  bitmap.Erase(CRGBColor(0x1200, 0x3400, 0x5600));
  QImage image(2, 1, QImage::Format_ARGB32);
  // The alpha of 0x80 must neither scale the colour nor reach the unused byte, which is expected
  // to be 0 below.
  image.setPixel(0, 0, qRgba(0xAB, 0xCD, 0xEF, 0x80));
  image.setPixel(1, 0, qRgb(1, 2, 3));
  bitmap.CopyFromImage(image);
  QImage indexed(1, 2, QImage::Format_Mono);
  indexed.fill(0);
  const unsigned char* p = bitmap.OpenRead();
  const int32_t rowBytes = bitmap.GetRowBytes();
  // p[9] to p[11] belong to the third pixel, which the two-pixel image does not reach, so it keeps
  // the erase colour. The unused bytes p[4] and p[8] are left out of the comparison.
  EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3], p[5], p[6], p[7], p[9], p[10], p[11]}),
            (std::vector<int>{0, 0xAB, 0xCD, 0xEF, 1, 2, 3, 0x12, 0x34, 0x56}));
  EXPECT_EQ((std::vector<int>{p[rowBytes + 1], p[rowBytes + 2], p[rowBytes + 3]}),
            (std::vector<int>{0x12, 0x34, 0x56}));
  bitmap.CloseRead(&p);
  CBitmap32 small(1, 1);
  small.CopyFromImage(indexed);
  const unsigned char* q = small.OpenRead();
  // The expected colour comes from the image itself, so the test does not depend on which colour
  // index 0 stands for. The image is also one row taller than the bitmap.
  const QRgb first = indexed.pixel(0, 0);
  EXPECT_EQ((std::vector<int>{q[1], q[2], q[3]}), (std::vector<int>{qRed(first), qGreen(first), qBlue(first)}));
  small.CloseRead(&q);
}

TEST(BitmapAccess, OpenCloseProtocol) {
  CBitmap32 b(2, 2);
  unsigned char* e1 = b.OpenEdit();
  unsigned char* e2 = b.OpenEdit();  // edits nest
  {
    testsupport::AssertionRecorder rec;
    // The read asserts because both edits are still open, but it has to be closed like any other
    // to keep the bitmap's counts balanced.
    const unsigned char* r = b.OpenRead();  // a read during an edit
    EXPECT_GE(rec.Count(), 1);
    b.CloseRead(&r);
  }
  // Each close clears the pointer it is given, and every open needs its own close before reading
  // is allowed again.
  b.CloseEdit(&e2);
  EXPECT_EQ(e2, nullptr);
  b.CloseEdit(&e1);
  EXPECT_EQ(e1, nullptr);
  const unsigned char* r = b.OpenRead();
  b.CloseRead(&r);
  EXPECT_EQ(r, nullptr);
  testsupport::AssertionRecorder rec;
  // `r` is already null and no read is open, so this extra close must assert.
  b.CloseRead(&r);  // nothing open
  EXPECT_GE(rec.Count(), 1);
}

TEST(BitmapAccess, TransparentColourIsTheBottomLeftPixel) {
  CBitmap32 b(3, 3);
  b.Erase(CRGBColor::kWhite);
  // A line with equal ends paints one pixel, here (0, 2), the bottom-left one of a 3 x 3 bitmap.
  // Any other pixel would give white.
  b.DrawLine(0, 2, 0, 2, CRGBColor(0x1200, 0x3400, 0x5600));
  EXPECT_TRUE(b.GetTransparentColor().IsEqual(CRGBColor(0x1200, 0x3400, 0x5600)));
}

TEST(BitmapCreate, DirectDepthsAndTheMissing24) {
  std::unique_ptr<CABCBitmap> b32(CBitmapUtils::CreateDirectPixelBitmap(4, 4, 32));
  std::unique_ptr<CABCBitmap> b16(CBitmapUtils::CreateDirectPixelBitmap(4, 4, 16));
  EXPECT_EQ(b32->GetBitDepth(), 32);
  EXPECT_EQ(b16->GetBitDepth(), 16);
  // Recording starts after the two valid depths, so the count belongs to the 24-bit request alone,
  // which asserts and returns null.
  testsupport::AssertionRecorder rec;
  EXPECT_EQ(CBitmapUtils::CreateDirectPixelBitmap(4, 4, 24), nullptr);
  EXPECT_GE(rec.Count(), 1);
}

// Copies between depths: each pixel converted to the target's form.
TEST(BitmapDepths, ConversionsWhenDrawing) {
  CRGBColor colours[] = {CRGBColor::kWhite, CRGBColor::kBlack, CRGBColor::kRed,
                         CRGBColor(0x1200, 0x3400, 0x5600), CRGBColor(0x8000, 0x8000, 0x8000)};
  CBitmap32 source(5, 1);
  for (int i = 0; i < 5; ++i) source.DrawLine(i, 0, i, 0, colours[i]);

  // 32 to 16: the high five bits of each channel.
  CBitmap16 b16(5, 1);
  b16.DrawBitmap(0, 0, &source);
  // Each channel keeps its top five bits: 0x12 >> 3 = 2, 0x34 >> 3 = 6, 0x56 >> 3 = 10 and 0x80 >>
  // 3 = 16.
  const uint32_t expected16[] = {0x7FFF, 0x0000, 0x7C00, (2 << 10) | (6 << 5) | 10, (16 << 10) | (16 << 5) | 16};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Raw(b16, i, 0), expected16[i]) << i;

  // 16 to 32: five bits widened by repeating their high bits.
  CBitmap32 back(5, 1);
  back.DrawBitmap(0, 0, &b16);
  EXPECT_EQ(Rgb(back, 0, 0), 0xFFFFFFu);
  EXPECT_EQ(Rgb(back, 1, 0), 0x000000u);
  EXPECT_EQ(Rgb(back, 2, 0), 0xFF0000u);
  // The grey is 16 in five bits and widens to (16 << 3) | (16 >> 2) = 132 = 0x84, so the trip
  // through 16 bits does not give back 0x80.
  EXPECT_EQ(Rgb(back, 4, 0), 0x848484u);

  // 32 to 8: the nearest palette entry, exact colours to their entry.
  std::vector<CRGBColor> free(236, CRGBColor(0x1200, 0x3400, 0x5600));
  // The free colours start at palette entry 5, so free[1] is entry 6, the index expected for red
  // below.
  free[1] = CRGBColor::kRed;
  CPalette palette(free.data());
  CBitmap8 b8(5, 1, &palette);
  b8.DrawBitmap(0, 0, &source);
  EXPECT_EQ(Raw(b8, 0, 0), 0u);    // white
  EXPECT_EQ(Raw(b8, 1, 0), 251u);  // the first black entry
  EXPECT_EQ(Raw(b8, 2, 0), 6u);    // red
  // All free entries but one hold this colour; the first of them, entry 5, is taken.
  EXPECT_EQ(Raw(b8, 3, 0), 5u);
  // The palette has no 0x808080, so the grey moves by 8 in each channel to its closest entry.
  EXPECT_EQ(Rgb(b8, 4, 0), 0x888888u);  // nearest grey
  // 8 to 32: the entry's colour.
  CBitmap32 from8(5, 1);
  from8.DrawBitmap(0, 0, &b8);
  EXPECT_EQ(Rgb(from8, 3, 0), 0x123456u);

  // 32 to 1: everything but white is black; 1 to 32 gives black and white.
  CBitmap1 b1(5, 1);
  b1.DrawBitmap(0, 0, &source);
  EXPECT_EQ(Raw(b1, 0, 0), 0u);
  for (int i = 1; i < 5; ++i) EXPECT_EQ(Raw(b1, i, 0), 1u) << i;
  CBitmap32 from1(5, 1);
  from1.DrawBitmap(0, 0, &b1);
  EXPECT_EQ(Rgb(from1, 0, 0), 0xFFFFFFu);
  EXPECT_EQ(Rgb(from1, 3, 0), 0x000000u);
}

TEST(BitmapDepths, EightBitInvertSwapsWhiteAndBlack) {
  std::vector<CRGBColor> free(236, CRGBColor::kRed);
  CPalette palette(free.data());
  CBitmap8 b(3, 1, &palette);
  b.Erase(CRGBColor::kWhite);
  b.DrawLine(1, 0, 1, 0, CRGBColor::kBlack);
  b.DrawLine(2, 0, 2, 0, CRGBColor::kRed);
  // White is entry 0, but black can be stored under several entries, so the index drawing chose is
  // read back before inverting.
  const uint32_t black = Raw(b, 1, 0);
  b.InvertBlackAndWhite();
  EXPECT_EQ(Raw(b, 0, 0), 255u);
  // Inverting exchanges entries 0 and 255 only. A black pixel stored under another entry, such as
  // 251, keeps its index.
  EXPECT_EQ(Raw(b, 1, 0), black == 255 ? 0u : black);
  EXPECT_EQ(Raw(b, 2, 0), 5u);
  CBitmap1 m(10, 1);
  m.Erase(CRGBColor::kWhite);
  m.InvertBlackAndWhite();
  // Ten pixels reach into the second byte of the row, so inverting only the first byte would fail
  // here.
  for (int x = 0; x < 10; ++x) EXPECT_EQ(Raw(m, x, 0), 1u);
}

TEST(BitmapUtilsTest, BuildMaskGreyOutAndReplace) {
  CBitmap32 b(4, 3);
  b.Erase(CRGBColor::kGreen);
  b.DrawLine(1, 1, 2, 1, CRGBColor::kRed);
  // The mask is as large as the whole bitmap, but the part is placed at its top left: source pixel
  // (1, 1) lands on mask pixel (0, 0). Bits are set where the source has the given colour.
  std::unique_ptr<CBitmap1> mask(CBitmapUtils::BuildMask(&b, 1, 1, 2, 2, CRGBColor::kRed));
  EXPECT_EQ(mask->GetWidth(), 4);
  EXPECT_EQ(Raw(*mask, 0, 0), 1u);  // (1,1) red: set
  EXPECT_EQ(Raw(*mask, 1, 0), 1u);
  EXPECT_EQ(Raw(*mask, 0, 1), 0u);  // (1,2) green
  EXPECT_EQ(Raw(*mask, 2, 0), 0u);  // outside the part: cleared
  {
    testsupport::AssertionRecorder rec;
    // The part begins at x = 3 and is 5 wide, which runs past the bitmap's width of 4.
    std::unique_ptr<CBitmap1> bad(CBitmapUtils::BuildMask(&b, 3, 0, 5, 5, CRGBColor::kRed));
    EXPECT_GE(rec.Count(), 1);
  }

  CBitmapUtils::GrayOutBitmap(&b, CRGBColor::kGreen, CRGBColor::kWhite);
  // Each channel is averaged with white and rounded down: 255 / 2 gives 127 = 0x7F.
  EXPECT_EQ(Rgb(b, 1, 1), 0xFF7F7Fu);  // (255+255)/2, (255+0)/2
  EXPECT_EQ(Rgb(b, 0, 0), 0x00CC00u);  // the transparent colour stays

  // Only the new colour is passed. The green it replaces is the colour of the bottom-left pixel
  // (0, 2), and the greyed pixels are left alone.
  CBitmapUtils::ChangeBitmapBackground(&b, CRGBColor::kBlue);
  EXPECT_EQ(Rgb(b, 0, 0), 0x0000FFu);
  EXPECT_EQ(Rgb(b, 1, 1), 0xFF7F7Fu);
}

TEST(BitmapUtilsTest, PaletteTestPicture) {
  std::vector<CRGBColor> free(236, CRGBColor::kRed);
  CPalette palette(free.data());
  CBitmap8 small(100, 200, &palette);
  small.Erase(CRGBColor::kWhite);
  const auto before = Snapshot(small);
  // The picture is 128 pixels wide, so a bitmap 100 wide is left untouched although it is tall
  // enough.
  CBitmapUtils::DrawPaletteInBitmap(&small);
  EXPECT_EQ(Snapshot(small), before);
  CBitmap8 big(128, 128, &palette);
  CBitmapUtils::DrawPaletteInBitmap(&big);
  // The 256 entries form 16 rows of 16 cells, each 8 x 8 pixels, so the index is (y / 8) * 16 + x
  // / 8. Pixel (127, 127) gives 15 * 16 + 15 = 255 and pixel (0, 8) gives 16.
  EXPECT_EQ(Raw(big, 0, 0), 0u);
  EXPECT_EQ(Raw(big, 8, 0), 1u);
  EXPECT_EQ(Raw(big, 127, 127), 255u);
  EXPECT_EQ(Raw(big, 0, 8), 16u);
}

TEST(BitmapDest, ExplicitEightBitsFillTheJpegColourMap) {
  std::vector<CRGBColor> free(236, CRGBColor(0x1200, 0x3400, 0x5600));
  CPalette palette(free.data());
  CBitmapDest dest(8, &palette);
  EXPECT_EQ(dest.fBitDepth, 8);
  ASSERT_NE(dest.fColorTable, nullptr);
  EXPECT_EQ(dest.fJPEGColorMap[0], dest.fJPEGRedArray);
  // Entry 5 is the first free colour. The JPEG arrays hold the high byte of each component,
  // indexed by palette entry, with white at 0 and black at 255.
  EXPECT_EQ(dest.fJPEGRedArray[5], 0x12);
  EXPECT_EQ(dest.fJPEGGreenArray[5], 0x34);
  EXPECT_EQ(dest.fJPEGBlueArray[0], 0xFF);
  EXPECT_EQ(dest.fJPEGBlueArray[255], 0x00);
  std::unique_ptr<CABCBitmap> b(CBitmapUtils::CreateBitmap(3, 3, &dest));
  EXPECT_EQ(b->GetBitDepth(), 8);
}
