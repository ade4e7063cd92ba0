// Icons: pictures with alpha made from pixels, shared by their copies, and
// laid over a canvas (scaled to a rectangle, through the clip).

#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <tuple>
#include <vector>

#include "Core/Graphics/Icon.h"
#include "Core/Platform/QtIcon.h"
#include "Graphics/GraphicsTestSupport.h"

using namespace NSRavlin;
using namespace gfxtest;

namespace {

constexpr uint32_t kOpaqueRed = 0xFFFF0000u, kClear = 0x00123456u, kHalfBlue = 0x800000FFu;

}  // namespace

TEST(Icon, PixelsLandRowByRowAndCopiesShareThePicture) {
  const std::vector<uint32_t> pixels = {kOpaqueRed,  kClear,      kHalfBlue,
                                        0xFF00FF00u, 0xFF000000u, 0xFFFFFFFFu};
  const CIcon icon(3, 2, pixels.data());
  ASSERT_FALSE(icon.IsNull());
  const QImage image = MacGetImage(icon);
  ASSERT_EQ(image.size(), QSize(3, 2));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(image.pixel(x, y), pixels[y * 3 + x]) << x << "," << y;
  const CIcon copy = icon;
  EXPECT_EQ(copy.MacGetIcon(), icon.MacGetIcon());
}

TEST(Icon, AnEmptySizeOrNoPixelsGiveNoIcon) {
  const uint32_t pixel = kOpaqueRed;
  for (const auto& [width, height, pixels] :
       {std::tuple<int16_t, int16_t, const uint32_t*>{0, 1, &pixel},
        {1, 0, &pixel},
        {-1, 4, &pixel},
        {1, 1, nullptr}}) {
    const CIcon icon(width, height, pixels);
    EXPECT_TRUE(icon.IsNull()) << width << "x" << height;
    EXPECT_TRUE(MacGetImage(icon).isNull());
  }
  EXPECT_TRUE(CIcon().IsNull());
}

// Opaque pixels replace, clear ones keep the canvas, half-covering ones mix;
// a picture smaller than the rectangle is scaled up; no icon draws nothing.
TEST(Icon, DrawnImageIsLaidOverTheCanvasScaledToTheRectangle) {
  CBitmap32 canvas(12, 4);
  canvas.Erase(CRGBColor::kWhite);
  const std::vector<uint32_t> pixels = {kOpaqueRed, kClear, kHalfBlue};
  const CIcon icon(3, 1, pixels.data());
  canvas.DrawImage(CLocalRect(0, 0, 6, 2), icon);  // each pixel twice each way
  canvas.DrawImage(CLocalRect(6, 0, 12, 4), CIcon());
  EXPECT_EQ(Rgb(canvas, 0, 0), 0xFF0000u);
  EXPECT_EQ(Rgb(canvas, 1, 1), 0xFF0000u);
  EXPECT_EQ(Rgb(canvas, 2, 0), 0xFFFFFFu);
  EXPECT_EQ(Rgb(canvas, 3, 1), 0xFFFFFFu);
  const uint32_t mixed = Rgb(canvas, 4, 0);
  EXPECT_EQ(mixed & 0xFF, 0xFFu);          // blue stays full
  EXPECT_GT((mixed >> 16) & 0xFF, 0x70u);  // red and green halfway
  EXPECT_LT((mixed >> 16) & 0xFF, 0x90u);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 12; ++x) {
      if (y < 2 && x < 6) continue;  // the rectangle
      EXPECT_EQ(Rgb(canvas, x, y), 0xFFFFFFu) << x << "," << y;
    }
  }
}
