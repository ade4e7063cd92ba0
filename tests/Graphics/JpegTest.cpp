// JPEG resources: decoding to each depth, the 16-bit error diffusion, the
// bitmap cache, and damaged images that must leave the bitmap missing
// without ending the program.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "Core/Foundation/Exceptions.h"
#include "Core/Foundation/Media.h"
#include "Core/Foundation/PosixResourceFile.h"
#include "Graphics/GraphicsTestSupport.h"
#include "support/AssertionRecorder.h"
#include "support/TestJpeg.h"

using namespace NSRavlin;
using namespace gfxtest;

namespace {

// A baseline JPEG of width x height, every pixel (r, g, b), or one channel
// when `grey`.
std::vector<unsigned char> EncodeJpeg(int width, int height, int r, int g, int b,
                                      bool grey = false, int quality = 100, bool noise = false) {
  testsupport::SJpegForm form;
  form.fQuality = quality;
  form.fGrey = grey;
  return testsupport::EncodeJpeg(width, height, form, [&](int y, std::vector<unsigned char>& row) {
    if (noise) {  // busy pixels, so that most of the data is image data
      for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<unsigned char>((i * 7919 + y * 104729) % 251);
      return;
    }
    for (int x = 0; x < width; ++x) {
      row[3 * x] = static_cast<unsigned char>(r);
      row[3 * x + 1] = static_cast<unsigned char>(g);
      row[3 * x + 2] = static_cast<unsigned char>(b);
    }
  });
}

// The bytes go into a media of exactly their size, so a cut image ends where its data ends. What
// UnpackJPEG throws reaches the caller, which the damage tests rely on.
std::unique_ptr<CABCBitmap> Decode(const std::vector<unsigned char>& data, const CBitmapDest& dest) {
  CMemoryMedia media(static_cast<int32_t>(data.size()));
  std::memcpy(media.GetBufferPtr(), data.data(), data.size());
  return std::unique_ptr<CABCBitmap>(CBitmapUtils::UnpackJPEG(&dest, &media));
}

// One 5-bit channel of a 16-bit pixel: channel 0 is red at bit 10, 1 green at bit 5, 2 blue at bit
// 0. For 0x7FFF each of them gives 31.
uint32_t Five(const CABCBitmap& b, int x, int y, int channel) {
  uint32_t v = Raw(b, x, y);
  return (v >> (10 - 5 * channel)) & 31;
}

}  // namespace

TEST(JpegDither16, RowsOfAUniformGrey) {
  // Grey 100, six pixels wide: the first row never reaches 13, later rows
  // mix 12 and 13 as the errors from above come in.
  unsigned char row[18];
  // 100 is 12 * 8 + 4, so its top five bits give 12; a sample must gain 4 from the errors of
  // others to reach 104 and come out as 13.
  std::fill(row, row + 18, 100);
  // One error for each of the 18 samples. It carries what a row leaves for the row below, so it
  // must not be cleared between the calls.
  unsigned char error[18] = {};
  int carry[3] = {0, 0, 0};
  unsigned char target[12];
  const int expected[3][6] = {{12, 12, 12, 12, 12, 12}, {13, 12, 13, 13, 12, 13}, {12, 13, 12, 12, 13, 12}};
  for (int r = 0; r < 3; ++r) {
    CBitmapUtils::DitherRowTo16Bit(row, 6, error, carry, target);
    for (int x = 0; x < 6; ++x) {
      // The high byte comes first in the target. Red is in bits 10 to 14, blue in bits 0 to 4, and
      // the unused bit 15 stays clear.
      const int pixel = (target[2 * x] << 8) | target[2 * x + 1];
      EXPECT_EQ((pixel >> 10) & 31, expected[r][x]) << "row " << r << " pixel " << x;
      EXPECT_EQ(pixel & 31, expected[r][x]);
      EXPECT_EQ(pixel & 0x8000, 0);
    }
  }
}

// With an error of 3 coming in, 255 becomes 258, which would wrap to 2 in a byte. The result must
// stop at 31 in all three channels, 0x7FFF.
TEST(JpegDither16, SaturatedSampleStaysAt31) {
  unsigned char row[3] = {255, 255, 255};
  unsigned char error[3] = {3, 3, 3};
  int carry[3] = {3, 3, 3};
  unsigned char target[2];
  CBitmapUtils::DitherRowTo16Bit(row, 1, error, carry, target);
  EXPECT_EQ((target[0] << 8) | target[1], 0x7FFF);
}

TEST(JpegDecode, ThirtyTwoBitsUnchanged) {
  CBitmapDest dest(32, nullptr);
  auto b = Decode(EncodeJpeg(8, 8, 255, 0, 0), dest);
  ASSERT_EQ(b->GetBitDepth(), 32);
  EXPECT_EQ(b->GetWidth(), 8);
  const uint32_t p = Raw(*b, 3, 3);
  // Pure red survives the compression within a step or two.
  EXPECT_EQ(p >> 24, 0u);
  EXPECT_GE((p >> 16) & 0xFF, 0xFCu);
  EXPECT_LE((p >> 8) & 0xFF, 2u);
  EXPECT_LE(p & 0xFF, 2u);
}

// The same grid as for DitherRowTo16Bit alone, so the errors must run from row to row through the
// image, starting at zero. The samples also have to decode to exactly 100; a lower quality in
// EncodeJpeg could change the pattern.
TEST(JpegDecode, SixteenBitsDitheredLikeTheRowRule) {
  CBitmapDest dest(16, nullptr);
  auto b = Decode(EncodeJpeg(6, 3, 100, 100, 100), dest);
  ASSERT_EQ(b->GetBitDepth(), 16);
  const int expected[3][6] = {{12, 12, 12, 12, 12, 12}, {13, 12, 13, 13, 12, 13}, {12, 13, 12, 12, 13, 12}};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 6; ++x)
      for (int c = 0; c < 3; ++c) EXPECT_EQ(Five(*b, x, y, c), static_cast<uint32_t>(expected[y][x]));
}

TEST(JpegDecode, EightBitsToThePalette) {
  // A palette has 236 free colours, and free[0] becomes entry 5, after five fixed greys. It is the
  // only red among greens and greys, so the red image must map to 5.
  std::vector<CRGBColor> free(236, CRGBColor(0x1000, 0x8000, 0x1000));
  free[0] = CRGBColor(0xFF00, 0, 0);
  CPalette palette(free.data());
  CBitmapDest dest(8, &palette);
  auto b = Decode(EncodeJpeg(16, 4, 255, 0, 0), dest);
  ASSERT_EQ(b->GetBitDepth(), 8);
  for (int x = 0; x < 16; ++x) EXPECT_EQ(Raw(*b, x, 2), 5u) << x;
}

TEST(JpegDecode, GreyImagesBecomeColour) {
  CBitmapDest dest(32, nullptr);
  auto b = Decode(EncodeJpeg(4, 4, 128, 0, 0, true), dest);
  const uint32_t p = Rgb(*b, 1, 1);
  EXPECT_EQ((p >> 16) & 0xFF, p & 0xFF);
}

// A damaged or cut image throws; it never ends the process.
TEST(JpegDamage, BadDataLeavesTheBitmapMissing) {
  const std::vector<unsigned char> good = EncodeJpeg(32, 32, 10, 200, 30, false, 75);
  std::vector<std::vector<unsigned char>> bad;
  bad.push_back({0x00, 0x01, 0x02});                                   // no JPEG at all
  bad.push_back(std::vector<unsigned char>(good.begin(), good.begin() + 20));  // cut in the header
  auto scrambled = good;
  // The first two bytes, the JPEG start marker, stay whole, so the data still begins like an image
  // and fails in what follows.
  for (size_t i = 2; i < 40 && i < scrambled.size(); ++i) scrambled[i] ^= 0x5A;
  bad.push_back(scrambled);
  for (int depth : {8, 16, 32}) {
    std::vector<CRGBColor> free(236, CRGBColor::kRed);
    CPalette palette(free.data());
    CBitmapDest dest(static_cast<uint8_t>(depth), depth == 8 ? &palette : nullptr);
    for (const auto& data : bad) {
      testsupport::AssertionRecorder rec;
      EXPECT_THROW(Decode(data, dest), XBadFormat) << depth;
    }
  }
}

TEST(JpegDamage, TruncatedImageEndsWithoutRereadingTheHeader) {
  // Cut in the image data: the library gets an end marker and finishes
  // with what it has (grey fill), at every depth.
  const std::vector<unsigned char> good = EncodeJpeg(64, 64, 10, 200, 30, false, 90, true);
  // The cut has to fall behind the headers: half of more than 3000 bytes leaves at least 1500. A
  // smaller file could be cut in its header, which is the throwing case above.
  ASSERT_GT(good.size(), 3000u);  // headers are about 600 bytes
  std::vector<unsigned char> cut(good.begin(), good.begin() + good.size() / 2);
  for (int depth : {16, 32}) {
    CBitmapDest dest(static_cast<uint8_t>(depth), nullptr);
    auto b = Decode(cut, dest);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetHeight(), 64);
  }
  std::vector<CRGBColor> free(236, CRGBColor::kRed);
  CPalette palette(free.data());
  CBitmapDest dest8(8, &palette);
  EXPECT_NO_FATAL_FAILURE(Decode(cut, dest8));
}

// One row of 2049 pixels is refused at 16 bits, with an assertion and XBadFormat, but decoded in
// full width at 32 bits, so the limit depends on the destination's depth.
TEST(JpegDamage, TooWideImagesAreRefused) {
  CBitmapDest dest16(16, nullptr);
  testsupport::AssertionRecorder rec;
  EXPECT_THROW(Decode(EncodeJpeg(2049, 1, 0, 0, 0, false, 50), dest16), XBadFormat);
  EXPECT_GE(rec.Count(), 1);
  CBitmapDest dest32(32, nullptr);
  auto b = Decode(EncodeJpeg(2049, 1, 0, 0, 0, false, 50), dest32);
  EXPECT_EQ(b->GetWidth(), 2049);
}

// --- the cache

TEST(BitmapCacheTest, RegisterFindFlush) {
  CBitmapCache cache;
  auto* b = new CBitmap32(2, 2);
  cache.Register(b, TBitmapID(100));
  EXPECT_EQ(cache.Find(TBitmapID(100)), b);
  // The second part of an id counts in the search: 100 with 1 is another key than 100 alone.
  EXPECT_EQ(cache.Find(TBitmapID(100, 1)), nullptr);
  cache.Flush(TBitmapID(7));
  EXPECT_EQ(cache.Count(), 1);
  {
    testsupport::AssertionRecorder rec;
    auto* second = new CBitmap32(1, 1);
    cache.Register(second, TBitmapID(100));
    EXPECT_GE(rec.Count(), 1);
    EXPECT_EQ(cache.Find(TBitmapID(100)), b);  // the first stays found
  }
  // The repeated id was registered despite the assertion, which makes two entries. One Flush takes
  // away one of them, 2 - 1 = 1, and FlushAll the rest.
  cache.Flush(TBitmapID(100));
  EXPECT_EQ(cache.Count(), 1);
  cache.FlushAll();
  EXPECT_EQ(cache.Count(), 0);
  cache.FlushAll();  // an empty cache only traces
}

TEST(BitmapCacheTest, LoadsJpegResourcesAndRefusesDamagedOnes) {
  MemoryAppResFile resources;
  auto good = EncodeJpeg(5, 3, 0, 0, 255);
  resources.Set("JPEG", 128, good);
  std::vector<unsigned char> junk = {0xFF, 0xD8, 0xFF, 0x00, 0x12};
  resources.Set("JPEG", 129, junk);

  CBitmapCache cache;
  CBitmapDest dest(32, nullptr);
  CABCBitmap* b = cache.LoadAndRegisterFromJPEGResource(&dest, TBitmapID(128));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->GetWidth(), 5);
  EXPECT_EQ(cache.Find(TBitmapID(128)), b);
  {
    testsupport::AssertionRecorder rec;
    EXPECT_THROW(cache.LoadAndRegisterFromJPEGResource(&dest, TBitmapID(129)), XBadFormat);
  }
  EXPECT_EQ(cache.Find(TBitmapID(129)), nullptr);
  {
    testsupport::AssertionRecorder rec;
    EXPECT_THROW(cache.LoadAndRegisterFromJPEGResource(&dest, TBitmapID(130)), XNotFound);
  }
  // Neither the damaged resource 129 nor the absent 130 left an entry; the two differ in the
  // exception, XBadFormat against XNotFound.
  EXPECT_EQ(cache.Count(), 1);
}

// A canvas asking for a damaged bitmap by id draws nothing and goes on.
namespace {
// Answers from its cache and loads from the resource file on the first request. An exception from
// a damaged image leaves GetBitmap, and the canvas that asked has to deal with it.
class CacheClient : public CGraphicsClient {
 public:
  CABCBitmap* GetBitmap(const CBitmapDest* dest, TBitmapID id) override {
    if (CABCBitmap* b = fCache.Find(id)) return b;
    return fCache.LoadAndRegisterFromJPEGResource(dest, id);
  }
  void FlushBitmap(TBitmapID id) override { fCache.Flush(id); }
  void ScreenBitmapDestChanged(const CBitmapDest*) override { fCache.FlushAll(); }
  bool GetToolbarFrameHeight(int16_t*) const override { return false; }
  CBitmapCache fCache;
};
}  // namespace

class JpegCanvasTest : public GraphicsFixture {};

TEST_F(JpegCanvasTest, DrawingADamagedBitmapByIdDrawsNothing) {
  MemoryAppResFile resources;
  std::vector<unsigned char> junk(100, 0x33);
  resources.Set("JPEG", 300, junk);
  auto good = EncodeJpeg(2, 2, 0, 0, 0);
  resources.Set("JPEG", 301, good);
  CacheClient client;
  // The client is a local object, so the pointer to it must be taken back before the test ends, as
  // the last line does.
  CGraphicsClient::SetCurrent(&client);

  CBitmap32 target(4, 4);
  target.Erase(CRGBColor::kWhite);
  const auto before = Snapshot(target);
  {
    testsupport::AssertionRecorder rec;
    // GetBitmap throws for this resource; DrawBitmap must turn that into an assertion and leave
    // each pixel as it was.
    target.DrawBitmap(0, 0, TBitmapID(300));
    EXPECT_GE(rec.Count(), 1);
  }
  EXPECT_EQ(Snapshot(target), before);
  target.DrawBitmap(1, 1, TBitmapID(301));
  EXPECT_LT(Rgb(target, 1, 1), 0x101010u);
  int16_t w = 0, h = 0;
  CABCCanvas::GetBitmapSize(TBitmapID(301), &w, &h);
  EXPECT_EQ(w, 2);
  CABCCanvas::FlushBitmap(TBitmapID(301));
  EXPECT_EQ(client.fCache.Count(), 0);

  CGraphicsClient::SetCurrent(nullptr);
}
