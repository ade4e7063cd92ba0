// The images the generator draws into the resource file: every id the
// panel items and painters name is there, in its size, and the layouts
// the painters address hold (masks, pointer sides, strips, sections).

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <memory>

#include "Controls/ControlTestSupport.h"
#include "Core/Foundation/Media.h"
#include "Core/Foundation/OpenResourceFile.h"
#include "Core/Foundation/PosixResourceFile.h"
#include "support/TestResources.h"

using namespace NSRavlin;

namespace {

// Decodes images out of the application resource file and checks their sizes and chosen pixels.
// The fixture sets up the application once and selects the resource file before each test; if that
// fails, the test body does not run. Tests then fetch images by type and id through Load, which
// converts them to one pixel format so that channels read alike. Mask channels are compared
// exactly, while JPEG pixels go through Near or loose brightness limits.
class GeneratedImagesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ctltest::EnsureApplication(); }
  void SetUp() override {
    ASSERT_TRUE(testsupport::UseApplicationResourceFile()) << "the built resource file must be in QUORVEX_RESOURCE_DIR";
  }
  static QImage Load(const char* type, int16_t id) {
    COpenResourceFile resources(MacGetApplicationResFile());
    std::unique_ptr<CMedia> media(resources.Read(type, id));
    auto* memory = dynamic_cast<CMemoryMedia*>(media.get());
    // A null medium also ends here, because the cast of a null pointer gives null. The empty image
    // has width and height 0, so the size checks report it.
    if (memory == nullptr) return QImage();
    QImage image;
    // The medium owns the encoded bytes and must outlive this decoding; the returned image holds
    // its own pixels.
    image.loadFromData(memory->GetBufferPtr(), int(memory->GetSize()));
    return image.convertToFormat(QImage::Format_RGB32);
  }
  // JPEG is lossy: colours within a small distance count as equal.
  static bool Near(QRgb a, QRgb b, int tolerance = 12) {
    // The limit is inclusive and applies to each channel alone: with tolerance 12, a grey of 191
    // matches 179 to 203.
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
  }
};

TEST_F(GeneratedImagesTest, EveryNamedImageIsThereInItsSize) {
  struct SCase {
    const char* type;
    int16_t id;
    int w, h;
  } const cases[] = {
      {"BBMP", 199, 6 * 29, 29}, {"BBMP", 205, 6 * 21, 21}, {"BBMP", 204, 6 * 19, 19}, {"BBMP", 200, 64 * 29, 29},
      {"JPEG", 230, 4 * 30, 8},  {"JPEG", 231, 4 * 24, 8},  {"JPEG", 233, 4 * 22, 7},  {"JPEG", 228, 4 * 13, 16},
      {"JPEG", 223, 120, 63},    {"JPEG", 216, 12, 3},      {"JPEG", 220, 9, 6},       {"JPEG", 221, 9, 6},
      {"JPEG", 229, 450, 17},    {"JPEG", 232, 11, 21},     {"JPEG", 249, 216, 21},    {"JPEG", 267, 21, 216},
      {"JPEG", 255, 3, 144},     {"JPEG", 256, 3, 144},     {"JPEG", 257, 256, 3},     {"JPEG", 258, 256, 3},
      {"JPEG", 208, 26, 13},     {"JPEG", 209, 26, 13},     {"JPEG", 218, 26, 13},     {"JPEG", 219, 26, 13},
      {"JPEG", 224, 26, 13},     {"JPEG", 225, 26, 13},     {"JPEG", 226, 26, 13},     {"JPEG", 227, 26, 13},
      {"JPEG", 212, 7, 7},       {"JPEG", 213, 7, 7},       {"JPEG", 214, 7, 7},       {"JPEG", 217, 7, 7},
      {"JPEG", 272, 7, 7},       {"JPEG", 265, 100, 35},    {"RVTB", 188, 9, 9},       {"RVTB", 193, 9, 9},
      {"JPEG", 271, 11, 83},     {"JPEG", 315, 3, 11},
  };
  // Non-fatal checks let one run report every wrong image, each with its type and id.
  for (const SCase& c : cases) {
    const QImage image = Load(c.type, c.id);
    EXPECT_EQ(c.w, image.width()) << c.type << " " << c.id;
    EXPECT_EQ(c.h, image.height()) << c.type << " " << c.id;
  }
}

TEST_F(GeneratedImagesTest, KnobMasksAreExactAndPointersKeepTheirSide) {
  for (auto [id, n] : {std::pair<int16_t, int>{199, 29}, {205, 21}, {204, 19}}) {
    const QImage sheet = Load("BBMP", id);
    // Only the first n by n tile, the mask, is scanned. Counting both kinds of pixel makes an
    // all-zero mask fail, which the 0-or-255 checks alone would accept.
    int outside = 0, cap = 0;
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const QRgb p = sheet.pixel(x, y);
        EXPECT_TRUE(qGreen(p) == 0 || qGreen(p) == 255) << id;
        EXPECT_TRUE(qBlue(p) == 0 || qBlue(p) == 255) << id;
        outside += qGreen(p) != 0;
        cap += qBlue(p) != 0;
      }
    EXPECT_GT(outside, 0);
    EXPECT_GT(cap, 0);
  }
  const QImage frames = Load("BBMP", 200);
  for (int v = 0; v < 64; ++v) {
    int lit = 0;
    for (int y = 0; y < 29; ++y)
      for (int x = 0; x < 29; ++x) {
        // Red carries the pointer line, so zero means no pointer at this pixel.
        if (qRed(frames.pixel(29 * v + x, y)) == 0) continue;
        ++lit;
        // Column 14 is the middle of 29. Frame 31 must stay within columns 0 to 13, and frame 32
        // within 14 to 28.
        if (v < 32) EXPECT_LT(x, 14) << "frame " << v;
        else EXPECT_GE(x, 14) << "frame " << v;
      }
    EXPECT_GT(lit, 0) << "frame " << v;
  }
}

TEST_F(GeneratedImagesTest, StripsSectionsAndRowsLieWhereThePaintersLook) {
  const QRgb grey = qRgb(191, 191, 191);
  // Arrow strips: four images one column apart, the column left blank.
  for (auto [id, w, h] : {std::tuple<int16_t, int, int>{230, 29, 8}, {231, 23, 8}, {233, 21, 7}, {228, 12, 16}}) {
    const QImage strip = Load("JPEG", id);
    // For w = 29 the pitch is 30, so the gaps checked are columns 29, 59 and 89.
    for (int k = 0; k < 3; ++k)
      for (int y = 0; y < h; ++y) EXPECT_TRUE(Near(grey, strip.pixel(k * (w + 1) + w, y))) << id << " " << k;
  }
  // Button frame: the same bevel pieces in every 50-pixel section.
  const QImage frame = Load("JPEG", 229);
  for (int s = 0; s < 450; s += 50) {
    EXPECT_GT(qGray(frame.pixel(s + 0, 7)), 200) << s;       // raised left: light
    EXPECT_LT(qGray(frame.pixel(s + 4, 7)), 130) << s;       // raised right: dark
    EXPECT_GT(qGray(frame.pixel(s + 30, 1)), 200) << s;      // raised top
    EXPECT_LT(qGray(frame.pixel(s + 30, 10)), 120) << s;     // pressed top
  }
  // Steppers: images at 0, 36 and 72 + 36g, states 12 apart, blank between.
  const QImage upDown = Load("JPEG", 249), leftRight = Load("JPEG", 267);
  for (int section = 0; section < 6; ++section)
    for (int state = 0; state < 3; ++state) {
      // The last pass gives 36 * 5 + 12 * 2 = 204, whose blank line at + 11 is 215, the final
      // column of the 216-pixel strip.
      const int at = 36 * section + 12 * state;
      // The tighter tolerance of 4 lets a face only slightly different from the grey still count
      // as drawn.
      EXPECT_FALSE(Near(grey, upDown.pixel(at + 2, 4), 4)) << at;
      EXPECT_TRUE(Near(grey, upDown.pixel(at + 11, 10))) << at;
      // The same layout with the axes swapped: here the images run down the strip.
      EXPECT_FALSE(Near(grey, leftRight.pixel(4, at + 2), 4)) << at;
      EXPECT_TRUE(Near(grey, leftRight.pixel(10, at + 11))) << at;
    }
  // Meter strips at rows 12, 18, 24 and 30: lit strips green at their left.
  const QImage meter = Load("JPEG", 265);
  for (int row : {12, 24}) EXPECT_LT(qGray(meter.pixel(1, row + 2)), 90) << row;
  for (int row : {18, 30}) EXPECT_GT(qGreen(meter.pixel(1, row + 2)), 150) << row;
  // These are the rows just before the strips at 18, 24 and 30, so each strip has at most five
  // rows of its six-row pitch.
  for (int row : {17, 23, 29}) EXPECT_TRUE(Near(grey, meter.pixel(1, row))) << row;
  EXPECT_GT(qRed(meter.pixel(96, 32)), 180);  // the lit clip lamp
}

}  // namespace
