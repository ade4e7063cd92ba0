// Damaged BMP and JPEG images: small valid images made here, then cut,
// flipped and overwritten. Each decode gives a bitmap of the sizes the
// decoder allows, or XBadFormat; never a crash, a read past the data or a
// write past the bitmap.

#include <gtest/gtest.h>
#include <jpeglib.h>

#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Core/Graphics/BMPUtils.h"
#include "Core/Graphics/Bitmap.h"
#include "Core/Graphics/BitmapDest.h"
#include "Core/Graphics/BitmapUtils.h"
#include "Core/Foundation/Exceptions.h"
#include "Core/Foundation/Media.h"
#include "Core/Graphics/Palette.h"
#include "Robustness/AllocationCounter.h"
#include "Robustness/FuzzSupport.h"
#include "Robustness/ImageSamples.h"
#include "support/TraceRecorder.h"

using namespace NSRavlin;
using fuzz::Bytes;
using samples::EJpegKind;
using samples::EncodeJpeg;
using samples::TestPicture;

namespace {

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
using samples::CutHeader;
using samples::EmptyScans;
using samples::ManyScans;
using samples::ProgressiveHeader;

class JpegFuzz : public ::testing::Test {
 protected:
  JpegFuzz() : fFree(236, CRGBColor(0x2000, 0x8000, 0xC000)), fPalette(fFree.data()) {}

  // Refused at every depth as damage, before anything large is allocated.
  void ExpectRefusedCheaply(const Bytes& bytes, const char* what) {
    for (uint8_t depth : {8, 16, 32}) {
      CBitmapDest dest(depth, depth == 8 ? &fPalette : nullptr);
      auto media = Stream(bytes);
      testsupport::AssertionRecorder recorder;
      fuzz::CAllocationCount count;
      EXPECT_THROW(CBitmapUtils::UnpackJPEG(&dest, media.get()), XBadFormat) << what << " at " << int(depth);
      EXPECT_LT(count.Largest(), size_t(64 * 1024)) << what << " at " << int(depth);
    }
  }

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
      // Drawable, but 4096 blocks need 512 bytes of data at the least.
      {"512 x 512 in 400 bytes", ProgressiveHeader(512, 512, 400)},
      // Enough data for one bit a block, but larger than any image drawn.
      {"4096 x 4097", ProgressiveHeader(4096, 4097, 40000)},
      {"2048 x 32767", ProgressiveHeader(2048, 32767, 140000)},
  };
  for (const auto& c : cases) ExpectRefusedCheaply(c.fJpeg, c.fWhat);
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

// The editor draws nothing larger than its splash (312 x 227): a larger
// frame is refused however it is coded, also where a few bytes of
// arithmetic coding, or filler that Huffman coding reads as blocks, would
// describe it (and take seconds to decode).
TEST_F(JpegFuzz, FramesLargerThanAnyPictureDrawnAreRefusedWhateverTheirCoding) {
  const struct {
    const char* fWhat;
    Bytes fJpeg;
  } cases[] = {
      {"arithmetic 4096 x 4096 in a header", CutHeader(EJpegKind::kArithmetic, 4096, 4096, 0)},
      {"arithmetic 1024 x 1024 in a header", CutHeader(EJpegKind::kArithmetic, 1024, 1024, 0)},
      {"arithmetic 513 x 512 in a header", CutHeader(EJpegKind::kArithmetic, 513, 512, 0)},
      {"Huffman 1024 x 1024 with 32 KB of filler", CutHeader(EJpegKind::kBaseline, 1024, 1024, 32768)},
      {"progressive 768 x 512 with 32 KB of filler", CutHeader(EJpegKind::kProgressive, 768, 512, 32768)},
  };
  for (const auto& c : cases) ExpectRefusedCheaply(c.fJpeg, c.fWhat);
  // The splash's size and the largest frame allowed still decode.
  EXPECT_TRUE(Decode(EncodeJpeg(EJpegKind::kArithmetic, 312, 227), 32, "splash size, arithmetic"));
  EXPECT_TRUE(Decode(EncodeJpeg(EJpegKind::kProgressive, 312, 227), 16, "splash size, progressive"));
  auto media = Stream(CutHeader(EJpegKind::kArithmetic, 512, 512, 0));
  CBitmapDest dest(32, nullptr);
  std::unique_ptr<CABCBitmap> bitmap(CBitmapUtils::UnpackJPEG(&dest, media.get()));
  EXPECT_EQ(bitmap->GetWidth(), 512);
  EXPECT_EQ(bitmap->GetHeight(), 512);
}

// Each scan passes over the whole frame: the largest frames get sixteen.
TEST_F(JpegFuzz, LargeProgressiveFramesAreAllowedFewerScans) {
  EXPECT_TRUE(Decode(ManyScans(16, 512), 32, "sixteen scans of 512 x 512"));
  EXPECT_TRUE(Decode(ManyScans(32, 256), 32, "32 scans of 256 x 256"));
  for (const auto& [scans, side] : {std::pair{17, 512}, std::pair{65, 256}}) {
    auto media = Stream(ManyScans(scans, side));
    CBitmapDest dest(32, nullptr);
    testsupport::AssertionRecorder recorder;
    EXPECT_THROW(CBitmapUtils::UnpackJPEG(&dest, media.get()), XBadFormat) << scans << " scans of " << side;
  }
}

// A sequential frame's scans each pass over it too: scans after the first
// that hold no data keep the decoder busy for seconds (arithmetic coding
// ten times longer). They are counted in the data and refused before the
// decoder runs, with the largest frames allowed sixteen scans as a
// progressive frame is, however the frame is coded.
TEST_F(JpegFuzz, SequentialImagesOfTooManyScansAreRefusedBeforeDecoding) {
  for (EJpegKind kind : {EJpegKind::kBaseline, EJpegKind::kArithmetic}) {
    const std::string coding = kind == EJpegKind::kBaseline ? "Huffman, " : "arithmetic, ";
    testsupport::SJpegForm form;
    form.fArithmetic = kind == EJpegKind::kArithmetic;
    form.fScanPerComponent = true;
    const Bytes threeScans =
        testsupport::EncodeJpeg(312, 227, form, [](int y, std::vector<unsigned char>& row) {
          for (size_t x = 0; x < row.size(); ++x) row[x] = uint8_t(x * 7 + size_t(y) * 3);
        });
    EXPECT_TRUE(Decode(threeScans, 32, coding + "splash size, a scan a component"));
    const struct {
      int fEmpty, fSide;
      bool fDecodes;
    } cases[] = {
        {15, 512, true}, {16, 512, false}, {99, 64, true}, {100, 64, false}, {100000, 512, false}};
    for (const auto& c : cases) {
      const std::string what =
          coding + std::to_string(1 + c.fEmpty) + " scans of " + std::to_string(c.fSide);
      const Bytes jpeg = EmptyScans(kind, c.fEmpty, c.fSide);
      if (c.fDecodes) {
        for (uint8_t depth : {8, 16, 32}) EXPECT_TRUE(Decode(jpeg, depth, what)) << int(depth);
        continue;
      }
      testsupport::TraceRecorder traces;
      ExpectRefusedCheaply(jpeg, what.c_str());
      const std::string refusal = "JPEG image refused: " + std::to_string(1 + c.fEmpty) + " scans of ";
      EXPECT_EQ(std::count_if(traces.Lines().begin(), traces.Lines().end(),
                              [&](const std::string& line) { return line.rfind(refusal, 0) == 0; }),
                3)
          << what;
    }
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
  valid.push_back(EmptyScans(EJpegKind::kBaseline, 20, 64));
  valid.push_back(EmptyScans(EJpegKind::kArithmetic, 20, 64));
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
