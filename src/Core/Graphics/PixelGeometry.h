#pragma once
// Points and rectangles of the raster (CGrafPort): 32-bit pixel
// coordinates, so that a drawing that reaches past the 16-bit plane near a
// far scrolled origin keeps its pixels.
//
// A rectangle is a corner and a size; it covers the pixels with
// left <= x < left + width and top <= y < top + height, so a rectangle
// whose width or height is not positive covers none. Values only: the set
// operations of many rectangles are CPixelRegion's.

#include <algorithm>
#include <cstdint>

#include "Core/Foundation/Rect.h"

namespace NSRavlin {

struct CPixelPoint {
  int fX = 0;
  int fY = 0;

  constexpr CPixelPoint() = default;
  constexpr CPixelPoint(int x, int y) : fX(x), fY(y) {}

  friend constexpr CPixelPoint operator+(CPixelPoint a, CPixelPoint b) {
    return {a.fX + b.fX, a.fY + b.fY};
  }
  friend constexpr CPixelPoint operator-(CPixelPoint a, CPixelPoint b) {
    return {a.fX - b.fX, a.fY - b.fY};
  }
  friend constexpr bool operator==(CPixelPoint a, CPixelPoint b) = default;
};

class CPixelRect {
 public:
  // No pixels, at 0,0.
  constexpr CPixelRect() = default;
  constexpr CPixelRect(int left, int top, int width, int height)
      : fLeft(left), fTop(top), fWidth(width), fHeight(height) {}

  // The pixels of a framework rectangle, widths taken at full precision so
  // that one spanning the whole 16-bit plane keeps its pixels; an empty or
  // inverted one gives no pixels at its top-left corner.
  static constexpr CPixelRect FromRect(const CRect& r) {
    const int width = r.fRight - r.fLeft;
    const int height = r.fBottom - r.fTop;
    return {r.fLeft, r.fTop, std::max(width, 0), std::max(height, 0)};
  }
  // The framework rectangle (CRect, CLocalRect or CGlobalRect) of the same
  // corner and size, each edge cut to 16 bits.
  template <class TRect = CRect>
  TRect ToRect() const {
    return TRect(static_cast<int16_t>(fLeft), static_cast<int16_t>(fTop),
                 static_cast<int16_t>(fLeft + fWidth), static_cast<int16_t>(fTop + fHeight));
  }

  constexpr int Left() const { return fLeft; }
  constexpr int Top() const { return fTop; }
  constexpr int Width() const { return fWidth; }
  constexpr int Height() const { return fHeight; }
  // Just outside the rectangle.
  constexpr int Right() const { return fLeft + fWidth; }
  constexpr int Bottom() const { return fTop + fHeight; }
  constexpr bool IsEmpty() const { return fWidth <= 0 || fHeight <= 0; }

  friend constexpr bool operator==(const CPixelRect& a, const CPixelRect& b) = default;

 private:
  int fLeft = 0;
  int fTop = 0;
  int fWidth = 0;
  int fHeight = 0;
};

}  // namespace NSRavlin
