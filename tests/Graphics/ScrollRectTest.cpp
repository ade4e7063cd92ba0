// A scroll moves the pixels of a rectangle of the port by whole rows: every
// direction and distance (past the rectangle's size too) at every depth
// against a model, with noise around the rectangle that must stay as it is.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "Core/Graphics/QtGrafPort.h"

namespace {

using namespace NSRavlin;

TEST(ScrollRect, MovesThePixelsAndFillsWhatIsUncovered) {
  constexpr int kLeft = 5, kTop = 3, kWidth = 23, kHeight = 9;
  const int moves[][2] = {{0, 4},   {0, -4}, {6, 0},  {-6, 0},     {3, 2},        {-3, 2},  {3, -2},
                          {-3, -2}, {1, 0},  {0, -1}, {kWidth, 0}, {0, -kHeight}, {-40, 17}};
  for (const uint8_t depth : {8, 16, 32}) {
    std::mt19937 random(depth);
    CGrafPort port(37, 16, depth);
    const int bytes = depth / 8;
    // A back colour of its own, so that the fill is told from the noise.
    port.SetBackColor(RGBColor{0x1200, 0xA400, 0x5600});
    CGrafPort erased(1, 1, depth);
    erased.SetBackColor(RGBColor{0x1200, 0xA400, 0x5600});
    erased.EraseRect(CPixelRect(0, 0, 1, 1));
    const std::vector<unsigned char> backColour(erased.GetBaseAddr(), erased.GetBaseAddr() + bytes);
    for (const auto& move : moves) {
      const int dx = move[0], dy = move[1];
      unsigned char* base = port.GetBaseAddr();
      const size_t size = static_cast<size_t>(port.GetRowBytes()) * port.GetHeight();
      for (size_t i = 0; i < size; ++i) base[i] = static_cast<unsigned char>(random());
      const std::vector<unsigned char> before(base, base + size);
      const auto at = [&](const unsigned char* pixels, int x, int y) {
        return std::vector<unsigned char>(pixels + y * port.GetRowBytes() + x * bytes,
                                          pixels + y * port.GetRowBytes() + (x + 1) * bytes);
      };
      port.ScrollRect(CPixelRect(kLeft, kTop, kWidth, kHeight), static_cast<int16_t>(dx),
                      static_cast<int16_t>(dy), nullptr);
      for (int y = 0; y < port.GetHeight(); ++y)
        for (int x = 0; x < port.GetWidth(); ++x) {
          const bool inside = x >= kLeft && x < kLeft + kWidth && y >= kTop && y < kTop + kHeight;
          const int sx = x - dx, sy = y - dy;
          const bool fromInside =
              sx >= kLeft && sx < kLeft + kWidth && sy >= kTop && sy < kTop + kHeight;
          if (!inside) {
            ASSERT_EQ(at(before.data(), x, y), at(base, x, y)) << int(depth) << " " << dx << "," << dy;
          } else if (fromInside) {
            ASSERT_EQ(at(before.data(), sx, sy), at(base, x, y)) << int(depth) << " " << dx << "," << dy;
          } else {
            // Every uncovered pixel has the back colour, as erasing gives it.
            ASSERT_EQ(backColour, at(base, x, y)) << int(depth) << " " << dx << "," << dy;
          }
        }
    }
  }
}

}  // namespace
