// Damaged BMP and JPEG images: small valid images made here, then cut,
// flipped and overwritten. Each decode gives a bitmap of the sizes the
// decoder allows, or XBadFormat; never a crash, a read past the data or a
// write past the bitmap.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Core/BMPUtils.h"
#include "Core/Bitmap.h"
#include "Core/BitmapDest.h"
#include "Core/BitmapUtils.h"
#include "Core/Exceptions.h"
#include "Core/Media.h"
#include "Core/Palette.h"
#include "Robustness/AllocationCounter.h"
#include "Robustness/FuzzSupport.h"
#include "support/TestJpeg.h"

using namespace NSRavlin;
using fuzz::Bytes;

namespace {

// A picture with some detail, so that the image data is not all alike.
QImage TestPicture(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb((x * 37) & 0xFF, (y * 59) & 0xFF, ((x ^ y) * 23) & 0xFF));
  return image;
}

Bytes SaveBmp(const QImage& image) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, "BMP"));
  return Bytes(data.begin(), data.end());
}

// A stream over a copy of the bytes; a stream holds at least one byte.
std::unique_ptr<CMemoryMedia> Stream(const Bytes& bytes) {
  auto media = std::make_unique<CMemoryMedia>(int32_t(bytes.empty() ? 1 : bytes.size()));
  if (!bytes.empty()) std::memcpy(media->GetBufferPtr(), bytes.data(), bytes.size());
  if (bytes.empty()) media->SetPos(1);
  return media;
}

TEST(BmpFuzz, TheValidImageReadsBackExactly) {
  const QImage picture = TestPicture(13, 7);  // rows of 39 bytes, padded to 40
  auto media = Stream(SaveBmp(picture));
  std::unique_ptr<CBitmap32> bitmap(CBMPUtils::UnpackBMPTo32Bit(media.get()));
  ASSERT_EQ(bitmap->GetWidth(), 13);
  ASSERT_EQ(bitmap->GetHeight(), 7);
  const unsigned char* pixels = bitmap->OpenRead();
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 13; ++x) {
      const unsigned char* p = pixels + size_t(y) * size_t(bitmap->GetRowBytes()) + 4 * size_t(x);
      EXPECT_EQ(qRgb(p[1], p[2], p[3]), picture.pixel(x, y)) << x << "," << y;
    }
  bitmap->CloseRead(&pixels);
}

TEST(BmpFuzz, DamagedImagesGiveABitmapOrBadFormat) {
  const Bytes valid = SaveBmp(TestPicture(13, 7));
  fuzz::CRandom random(0x5EED0401);
  int read = 0, refused = 0;
  for (uint32_t i = 0; i < 3000; ++i) {
    // Most damage goes to the 54-byte header, where the counts are.
    Bytes bytes = valid;
    if (random.OneIn(2)) {
      bytes[random.Below(54)] = random.Byte();
      if (random.OneIn(2))
        fuzz::Put32Big(bytes, 18 + 4 * random.Below(2), fuzz::InterestingValue(random, bytes.size()));
    } else {
      bytes = fuzz::Mutated(valid, random);
    }
    auto media = Stream(bytes);
    const std::string what = "iteration " + std::to_string(i);
    const bool ok = fuzz::SucceedsOrThrows<XBadFormat>(what, [&] {
      std::unique_ptr<CBitmap32> bitmap(CBMPUtils::UnpackBMPTo32Bit(media.get()));
      ASSERT_NE(bitmap, nullptr) << what;
      EXPECT_GT(bitmap->GetWidth(), 0) << what;
      EXPECT_GT(bitmap->GetHeight(), 0) << what;
      // Every row came out of the data: 3 bytes a pixel at the least.
      EXPECT_LE(int64_t(bitmap->GetWidth()) * 3 * bitmap->GetHeight(), int64_t(bytes.size())) << what;
    });
    (ok ? read : refused) += 1;
  }
  EXPECT_GT(read, 0);
  EXPECT_GT(refused, 0);
}

TEST(BmpFuzz, CountsAndOffsetsPastTheDataAreRefused) {
  const Bytes valid = SaveBmp(TestPicture(2, 2));
  struct SCase {
    const char* fWhat;
    size_t fAt;
    uint32_t fLittleEndian;
    int32_t fStreamStart;  // where the image starts in its stream
  } cases[] = {
      // 4096 x 32767 pixels would be half a gigabyte; the data holds 16 bytes.
      {"huge width and height", 18, 0x7FFF1000, 0},
      {"data offset at the top of the 32-bit range", 10, 0x7FFFFFFF, 100},
      {"data offset of all ones", 10, 0xFFFFFFFF, 100},
      {"data offset just past the data", 10, uint32_t(valid.size()), 0},
  };
  for (const SCase& c : cases) {
    Bytes bytes = valid;
    if (c.fAt == 18) {
      // Width and height are two 32-bit fields; the reader keeps their low 16 bits.
      bytes[18] = 0x00, bytes[19] = 0x10, bytes[20] = 0, bytes[21] = 0;
      bytes[22] = 0xFF, bytes[23] = 0x7F, bytes[24] = 0, bytes[25] = 0;
    } else {
      for (int i = 0; i < 4; ++i) bytes[c.fAt + size_t(i)] = uint8_t(c.fLittleEndian >> (8 * i));
    }
    bytes.insert(bytes.begin(), size_t(c.fStreamStart), 0xEE);
    auto media = Stream(bytes);
    media->SetPos(c.fStreamStart);
    testsupport::AssertionRecorder recorder;
    EXPECT_THROW(CBMPUtils::UnpackBMPTo32Bit(media.get()), XBadFormat) << c.fWhat;
  }
}

// ---------------------------------------------------------------------------
enum class EJpegKind { kBaseline, kProgressive, kGrey, kRestarts, kArithmetic };

// Libjpeg's own encoder, so the decoder sees the forms other programs write.
Bytes EncodeJpeg(EJpegKind kind, int width, int height) {
  testsupport::SJpegForm form;
  form.fQuality = 80;
  form.fGrey = kind == EJpegKind::kGrey;
  form.fProgressive = kind == EJpegKind::kProgressive;
  form.fRestartEveryRow = kind == EJpegKind::kRestarts;
  form.fArithmetic = kind == EJpegKind::kArithmetic;
  const QImage picture = TestPicture(width, height);
  return testsupport::EncodeJpeg(width, height, form, [&](int y, Bytes& row) {
    for (int x = 0; x < width; ++x) {
      const QRgb p = picture.pixel(x, y);
      if (form.fGrey) {
        row[size_t(x)] = uint8_t(qGray(p));
      } else {
        row[3 * size_t(x)] = uint8_t(qRed(p));
        row[3 * size_t(x) + 1] = uint8_t(qGreen(p));
        row[3 * size_t(x) + 2] = uint8_t(qBlue(p));
      }
    }
  });
}

// Where the first marker `code` starts; the data's size when there is none.
size_t FindMarker(const Bytes& jpeg, uint8_t code) {
  for (size_t i = 0; i + 1 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == code) return i;
  return jpeg.size();
}

// A progressive image's header declaring `width` x `height`, cut after its
// first scan header and given `scanBytes` of scan data and an end marker.
Bytes ProgressiveHeader(int width, int height, size_t scanBytes) {
  Bytes jpeg = EncodeJpeg(EJpegKind::kProgressive, 16, 16);
  const size_t frame = FindMarker(jpeg, 0xC2);
  fuzz::Put16Big(jpeg, frame + 5, uint32_t(height));
  fuzz::Put16Big(jpeg, frame + 7, uint32_t(width));
  const size_t scan = FindMarker(jpeg, 0xDA);
  jpeg.resize(scan + 2 + (size_t(jpeg[scan + 2]) << 8 | jpeg[scan + 3]));
  jpeg.insert(jpeg.end(), scanBytes, 0x00);
  jpeg.push_back(0xFF);
  jpeg.push_back(0xD9);
  return jpeg;
}

// An 8 x 8 grey progressive image of `scans` DC scans, each one bit of data.
Bytes ManyScans(int scans) {
  Bytes jpeg = {0xFF, 0xD8,
                0xFF, 0xDB, 0x00, 0x43, 0x00};  // one quantisation table of all ones
  jpeg.insert(jpeg.end(), 64, 0x01);
  const Bytes frame = {0xFF, 0xC2, 0x00, 0x0B, 0x08, 0x00, 0x08, 0x00, 0x08, 0x01, 0x01, 0x11, 0x00};
  jpeg.insert(jpeg.end(), frame.begin(), frame.end());
  // A DC table of one code, '0', for a difference of category 0.
  const Bytes table = {0xFF, 0xC4, 0x00, 0x14, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00};
  jpeg.insert(jpeg.end(), table.begin(), table.end());
  const Bytes scan = {0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x7F};
  for (int i = 0; i < scans; ++i) jpeg.insert(jpeg.end(), scan.begin(), scan.end());
  jpeg.push_back(0xFF);
  jpeg.push_back(0xD9);
  return jpeg;
}

class JpegFuzz : public ::testing::Test {
 protected:
  JpegFuzz() : fFree(236, CRGBColor(0x2000, 0x8000, 0xC000)), fPalette(fFree.data()) {}

  // Decodes at one depth: a bitmap within the decoder's limits, or XBadFormat.
  bool Decode(const Bytes& bytes, uint8_t depth, const std::string& what) {
    CBitmapDest dest(depth, depth == 8 ? &fPalette : nullptr);
    auto media = Stream(bytes);
    return fuzz::SucceedsOrThrows<XBadFormat>(what, [&] {
      std::unique_ptr<CABCBitmap> bitmap(CBitmapUtils::UnpackJPEG(&dest, media.get()));
      ASSERT_NE(bitmap, nullptr) << what;
      EXPECT_EQ(bitmap->GetBitDepth(), depth) << what;
      EXPECT_GT(bitmap->GetWidth(), 0) << what;
      EXPECT_LE(bitmap->GetWidth(), depth == 16 ? CBitmapUtils::kMax16BitDecodeWidth : CBitmapUtils::kMaxDecodeWidth)
          << what;
      EXPECT_GT(bitmap->GetHeight(), 0) << what;
    });
  }

  std::vector<CRGBColor> fFree;
  CPalette fPalette;
};

TEST_F(JpegFuzz, EveryKindOfValidImageDecodes) {
  for (EJpegKind kind : {EJpegKind::kBaseline, EJpegKind::kProgressive, EJpegKind::kGrey, EJpegKind::kRestarts,
                         EJpegKind::kArithmetic}) {
    const Bytes valid = EncodeJpeg(kind, 24, 16);
    for (uint8_t depth : {8, 16, 32}) EXPECT_TRUE(Decode(valid, depth, "valid " + std::to_string(int(kind))));
  }
}

// A frame larger than its data can describe, or than any image the editor
// draws, is refused before its bitmap or the library's coefficient buffers
// are made: 4096 x 32767 pixels would take 512 MB and 800 MB.
TEST_F(JpegFuzz, FramesTooLargeForTheirDataOrTheEditorAreRefusedBeforeAllocating) {
  const struct {
    const char* fWhat;
    Bytes fJpeg;
  } cases[] = {
      {"4096 x 32767 with no scan data", ProgressiveHeader(4096, 32767, 0)},
      {"4096 x 32767 with a little data", ProgressiveHeader(4096, 32767, 4000)},
      // Drawable, but 65536 blocks need 8192 bytes of data at the least.
      {"2048 x 2048 in 8000 bytes", ProgressiveHeader(2048, 2048, 8000)},
      // Enough data for one bit a block, but larger than any image drawn.
      {"4096 x 4097", ProgressiveHeader(4096, 4097, 40000)},
      {"2048 x 32767", ProgressiveHeader(2048, 32767, 140000)},
  };
  for (const auto& c : cases) {
    for (uint8_t depth : {8, 16, 32}) {
      CBitmapDest dest(depth, depth == 8 ? &fPalette : nullptr);
      auto media = Stream(c.fJpeg);
      testsupport::AssertionRecorder recorder;
      fuzz::CAllocationCount count;
      EXPECT_THROW(CBitmapUtils::UnpackJPEG(&dest, media.get()), XBadFormat) << c.fWhat << " at " << int(depth);
      EXPECT_LT(count.Largest(), size_t(64 * 1024)) << c.fWhat << " at " << int(depth);
    }
  }
  // The largest frame allowed, described by enough data, still decodes (grey).
  auto media = Stream(ProgressiveHeader(2048, 64, 2100));
  CBitmapDest dest(32, nullptr);
  std::unique_ptr<CABCBitmap> bitmap(CBitmapUtils::UnpackJPEG(&dest, media.get()));
  EXPECT_EQ(bitmap->GetWidth(), 2048);
  EXPECT_EQ(bitmap->GetHeight(), 64);
}

TEST_F(JpegFuzz, ProgressiveImagesOfTooManyScansAreRefused) {
  EXPECT_TRUE(Decode(ManyScans(10), 32, "ten scans"));
  EXPECT_TRUE(Decode(ManyScans(100), 32, "a hundred scans"));
  for (uint8_t depth : {8, 16, 32}) {
    CBitmapDest dest(depth, depth == 8 ? &fPalette : nullptr);
    auto media = Stream(ManyScans(101));
    testsupport::AssertionRecorder recorder;
    EXPECT_THROW(CBitmapUtils::UnpackJPEG(&dest, media.get()), XBadFormat) << int(depth);
  }
}

TEST_F(JpegFuzz, DamagedImagesGiveABitmapOrBadFormat) {
  std::vector<Bytes> valid;
  for (EJpegKind kind :
       {EJpegKind::kBaseline, EJpegKind::kProgressive, EJpegKind::kGrey, EJpegKind::kRestarts, EJpegKind::kArithmetic})
    valid.push_back(EncodeJpeg(kind, 24, 16));
  // Headers that ask for far more than their data holds, and many scans.
  valid.push_back(ProgressiveHeader(4096, 32767, 0));
  valid.push_back(ManyScans(120));
  fuzz::CRandom random(0x5EED0402);
  int decoded = 0, refused = 0;
  for (uint32_t i = 0; i < 1500; ++i) {
    const Bytes bytes = fuzz::Mutated(random.Pick(valid), random);
    const uint8_t depth = uint8_t(random.Pick(std::vector<int>{8, 16, 32}));
    (Decode(bytes, depth, "iteration " + std::to_string(i)) ? decoded : refused) += 1;
  }
  EXPECT_GT(decoded, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace
