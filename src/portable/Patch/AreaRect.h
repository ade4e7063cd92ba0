#pragma once
// A rectangle on a patch area, in pixels. 32-bit edges: a module in the
// last column (127) ends at x = 32,768, past a 16-bit rectangle.

#include <algorithm>
#include <cstdint>

struct SAreaRect {
  int32_t fLeft = 0;
  int32_t fTop = 0;
  int32_t fRight = 0;
  int32_t fBottom = 0;

  int32_t GetWidth() const { return fRight - fLeft; }
  int32_t GetHeight() const { return fBottom - fTop; }
  bool IsEmpty() const { return fRight <= fLeft || fBottom <= fTop; }

  // True when the two share an area; rectangles that only touch do not.
  bool Intersects(const SAreaRect& other) const {
    return fLeft < other.fRight && other.fLeft < fRight && fTop < other.fBottom &&
           other.fTop < fBottom;
  }
  // Grows this rectangle to the union of both.
  void Add(const SAreaRect& other) {
    fLeft = std::min(fLeft, other.fLeft);
    fTop = std::min(fTop, other.fTop);
    fRight = std::max(fRight, other.fRight);
    fBottom = std::max(fBottom, other.fBottom);
  }
  void Offset(int32_t dx, int32_t dy) {
    fLeft += dx;
    fRight += dx;
    fTop += dy;
    fBottom += dy;
  }
  bool operator==(const SAreaRect& other) const {
    return fLeft == other.fLeft && fTop == other.fTop && fRight == other.fRight &&
           fBottom == other.fBottom;
  }
};
