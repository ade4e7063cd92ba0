// BMP data: reading 24-bit images into 32-bit bitmaps, writing them back,
// and refusing damaged data without a bitmap.

#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <memory>
#include <vector>

#include "Core/Foundation/Exceptions.h"
#include "Core/Foundation/Media.h"
#include "Core/Foundation/PosixResourceFile.h"
#include "Graphics/GraphicsTestSupport.h"
#include "support/AssertionRecorder.h"

using namespace NSRavlin;
using namespace gfxtest;

namespace {

// Writes `v` lowest byte first, the order BMP headers use, so 54 is stored as 36 00 00 00 in hex.
// The bytes from `at` to `at + 3` must already exist, since operator[] does not check.
void Put32(std::vector<unsigned char>& d, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) d[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// A 24-bit BMP whose stored rows (bottom first) are given as bytes.
std::vector<unsigned char> Bmp(int width, int height, const std::vector<unsigned char>& rows) {
  // 54 bytes are the 14-byte file header plus the 40-byte info header. Starting from zeros leaves
  // the fields not set below at zero, among them the compression field at offset 30, which a
  // damaged case changes later.
  std::vector<unsigned char> d(54 + rows.size(), 0);
  std::copy(rows.begin(), rows.end(), d.begin() + 54);
  d[0] = 'B';
  d[1] = 'M';
  Put32(d, 2, static_cast<uint32_t>(54 + rows.size()));
  Put32(d, 10, 54);
  Put32(d, 14, 40);
  Put32(d, 18, static_cast<uint32_t>(width));
  Put32(d, 22, static_cast<uint32_t>(height));
  d[26] = 1;
  // Planes (26) and bits per pixel (28) are 16-bit fields; both values fit the low byte, and the
  // high byte is already zero.
  d[28] = 24;
  return d;
}

// Filling the buffer through its pointer leaves the media's position alone, so unpacking begins at
// the first header byte. The caller owns the result; an exception from unpacking passes through to
// the test.
std::unique_ptr<CBitmap32> Read(const std::vector<unsigned char>& data) {
  CMemoryMedia media(static_cast<int32_t>(data.size()));
  std::memcpy(media.GetBufferPtr(), data.data(), data.size());
  return std::unique_ptr<CBitmap32>(CBMPUtils::UnpackBMPTo32Bit(&media));
}

}  // namespace

TEST(BMPRead, OnePixelRed) {
  auto b = Read(Bmp(1, 1, {0x00, 0x00, 0xFF, 0x00}));
  EXPECT_EQ(b->GetWidth(), 1);
  // The whole 32-bit word is compared, so the unused top byte has to be zero as well.
  EXPECT_EQ(Raw(*b, 0, 0), 0x00FF0000u);
}

TEST(BMPRead, RowsAreStoredBottomFirst) {
  // Row size of a 2-pixel row: 8 bytes. First stored row: blue, blue.
  auto b = Read(Bmp(2, 2, {0xFF, 0, 0, 0xFF, 0, 0, 0, 0,  // bitmap row 1
                           0, 0xFF, 0, 0, 0xFF, 0, 0, 0}));  // bitmap row 0
  EXPECT_EQ(Rgb(*b, 0, 1), 0x0000FFu);
  EXPECT_EQ(Rgb(*b, 1, 1), 0x0000FFu);
  EXPECT_EQ(Rgb(*b, 0, 0), 0x00FF00u);
}

// Width 4 needs 12 bytes and no padding, width 5 needs 15 and is padded to 16. A reader stepping
// 15 bytes would start row 0 on a padding byte and find the 0x80 in the red channel, giving
// 0x800000.
TEST(BMPRead, RowSizesArePaddedToFourBytes) {
  for (int width : {4, 5}) {
    const int rowSize = width == 4 ? 12 : 16;
    std::vector<unsigned char> rows(static_cast<size_t>(rowSize) * 2, 0);
    // The second stored row is the top one, and + 1 picks the green byte of each blue, green, red
    // triple.
    for (int x = 0; x < width; ++x) rows[static_cast<size_t>(rowSize) + 3 * x + 1] = 0x80;  // row 0 green
    auto b = Read(Bmp(width, 2, rows));
    for (int x = 0; x < width; ++x) {
      EXPECT_EQ(Rgb(*b, x, 0), 0x008000u) << width;
      EXPECT_EQ(Rgb(*b, x, 1), 0x000000u) << width;
    }
  }
}

// Damaged data: no bitmap, an exception, never a crash.
TEST(BMPRead, DamagedDataIsRefused) {
  struct Case {
    const char* what;
    std::vector<unsigned char> data;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"short header", std::vector<unsigned char>(20, 'B')});
  auto truncated = Bmp(4, 4, std::vector<unsigned char>(48, 0x11));
  // The header still promises four rows of 12 bytes, but only 20 bytes follow it: one row and part
  // of the next.
  truncated.resize(54 + 20);
  cases.push_back({"truncated rows", truncated});
  auto deep = Bmp(1, 1, {0, 0, 0, 0});
  deep[28] = 32;
  cases.push_back({"32 bits", deep});
  auto packed = Bmp(1, 1, {0, 0, 0, 0});
  packed[30] = 1;
  cases.push_back({"compressed", packed});
  auto flat = Bmp(1, 1, {0, 0, 0, 0});
  Put32(flat, 22, 0);
  cases.push_back({"no rows", flat});
  auto upside = Bmp(1, 1, {0, 0, 0, 0});
  // Read as a signed number this is -1, which in a BMP means rows stored from the top down; that
  // form is refused too.
  Put32(upside, 22, 0xFFFFFFFFu);
  cases.push_back({"negative height", upside});
  auto wide = Bmp(1, 1, {0, 0, 0, 0});
  // 5000 pixels would need 15000 bytes a row, while four are stored.
  Put32(wide, 18, 5000);
  cases.push_back({"too wide", wide});
  auto offset = Bmp(1, 1, {0, 0, 0, 0});
  // The offset is still positive as a signed 32-bit number, so checking for a negative offset
  // would not catch it.
  Put32(offset, 10, 0x7FFFFFF0u);
  cases.push_back({"data offset outside", offset});
  for (const Case& c : cases) {
    testsupport::AssertionRecorder rec;
    if (c.data.empty()) {
      // A one-byte media positioned at its end has nothing left to read, which gives the empty
      // case without a buffer of size zero.
      CMemoryMedia media(1);
      media.SetPos(1);
      EXPECT_THROW(CBMPUtils::UnpackBMPTo32Bit(&media), XBadFormat) << c.what;
    } else {
      EXPECT_THROW(Read(c.data), XBadFormat) << c.what;
    }
  }
}

TEST(BMPWrite, ThreeByOneGivesSixtySixBytes) {
  CBitmap32 b(3, 1);
  b.Erase(CRGBColor::kWhite);
  b.DrawLine(0, 0, 0, 0, CRGBColor::kRed);
  // Three pixels take 9 bytes, padded to 12, and 54 + 12 = 66: the buffer fits exactly, and the
  // position checked below shows that the padding is written too.
  CMemoryMedia media(66);
  CBMPUtils::PackTo24BitBMP(&media, &b);
  EXPECT_EQ(media.GetPos(), 66);
  CBMPHeader header;
  header.Unpack(media.GetBufferPtr());
  EXPECT_EQ(header.fFileSize, 66u);
  EXPECT_EQ(header.fBitmapHeaderSize, 40u);
  EXPECT_EQ(header.fBitmapDataOffset, 54u);
  EXPECT_EQ(header.fWidth, 3);
  EXPECT_EQ(header.fBitsPerPixel, 24);
  EXPECT_EQ(header.fHorisontalResolution, 1000);
  const unsigned char* row = media.GetBufferPtr() + 54;
  EXPECT_EQ(row[0], 0x00);  // blue, green, red of the red pixel
  EXPECT_EQ(row[2], 0xFF);
  // This is the blue byte of the second, white pixel, so pixels follow each other without a gap.
  EXPECT_EQ(row[3], 0xFF);
  // And back.
  media.SetPos(0);
  std::unique_ptr<CBitmap32> back(CBMPUtils::UnpackBMPTo32Bit(&media));
  EXPECT_EQ(Rgb(*back, 0, 0), 0xFF0000u);
  EXPECT_EQ(Rgb(*back, 2, 0), 0xFFFFFFu);
}

TEST(BMPWrite, OtherDepthsWriteTheirColours) {
  CBitmap16 b16(1, 1);
  b16.Erase(CRGBColor(0xFFFF, 0, 0));
  CMemoryMedia m16(58);
  CBMPUtils::PackTo24BitBMP(&m16, &b16);
  // Red is 31 in five bits and is written as 31 << 3 = 0xF8. Drawing a 16-bit bitmap into a 32-bit
  // one instead repeats the high bits and gives 0xFF.
  EXPECT_EQ(m16.GetBufferPtr()[54 + 2], 0xF8);
  std::vector<CRGBColor> free(236, CRGBColor(0x1200, 0x3400, 0x5600));
  CPalette palette(free.data());
  CBitmap8 b8(1, 1, &palette);
  b8.Erase(CRGBColor(0x1200, 0x3400, 0x5600));
  CMemoryMedia m8(58);
  CBMPUtils::PackTo24BitBMP(&m8, &b8);
  EXPECT_EQ(m8.GetBufferPtr()[54], 0x56);
  EXPECT_EQ(m8.GetBufferPtr()[55], 0x34);
  EXPECT_EQ(m8.GetBufferPtr()[56], 0x12);
}

TEST(BMPIcon, ColourIconWithMaskFromTheBottomLeftPixel) {
  auto data = Bmp(2, 1, {0, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0});  // black, white
  CMemoryMedia media(static_cast<int32_t>(data.size()));
  std::memcpy(media.GetBufferPtr(), data.data(), data.size());
  std::unique_ptr<CMacColorIcon> icon(CBMPUtils::MacLoadBMP32IntoCIcon(&media));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->fBounds.Width(), 2);
  EXPECT_EQ(icon->fColorRowBytes, 2);
  EXPECT_EQ(icon->fMaskRowBytes, 2);
  // The leftmost pixel is bit 0x80, so the white pixel at x = 1 is 0x40. The black one is the
  // bottom-left pixel and stays out of the mask.
  EXPECT_EQ(icon->fMaskData[0], 0x40);  // only the white pixel differs from black
}

TEST(BMPResource, TransparentBitmapFromABmpResource) {
  MemoryAppResFile resources;
  // Two pixels: red, then the bottom-left... a 2 x 1 image: white (the
  // transparent colour, bottom-left) and red.
  auto good = Bmp(2, 1, {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0, 0});
  resources.Set("BMP ", 10, good);
  auto cut = good;
  // Two bytes remain after the header, so the data ends inside the first pixel.
  cut.resize(56);
  resources.Set("BMP ", 11, cut);
  {
    CTransparentBitmap t(10);
    EXPECT_EQ(t.GetWidth(), 2);
    EXPECT_EQ(Raw(*t.GetMask(), 0, 0), 0u);
    EXPECT_EQ(Raw(*t.GetMask(), 1, 0), 1u);
  }
  {
    testsupport::AssertionRecorder rec;
    EXPECT_THROW(CTransparentBitmap t(11), XBadFormat);
    // No resource 12 was set: a missing resource raises a different exception from a damaged one.
    EXPECT_THROW(CTransparentBitmap t(12), XNotFound);
  }
}
