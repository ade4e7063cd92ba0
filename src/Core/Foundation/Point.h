#pragma once
// A point of 16-bit signed pixel coordinates, the y axis growing downwards.
//
// CLocalPoint and CGlobalPoint add nothing: they only keep window-local and
// screen coordinates apart in signatures.

#include <cstdint>

class QPoint;

namespace NSRavlin {

class CPoint {
 public:
  CPoint() = default;
  CPoint(int16_t x, int16_t y) : fX(x), fY(y) {}
  // The platform point (QPoint): x from its horizontal, y from its vertical
  // coordinate, each cut to 16 bits.
  CPoint(const QPoint& platformPoint);

  QPoint MacGetPoint() const;

  void Zero() { fX = fY = 0; }
  void Position(int16_t x, int16_t y) {
    fX = x;
    fY = y;
  }

  int16_t GetX() const { return fX; }
  int16_t GetY() const { return fY; }
  // The same values read as a size.
  int16_t GetWidth() const { return fX; }
  int16_t GetHeight() const { return fY; }
  void SetWidth(int16_t width) { fX = width; }
  void SetHeight(int16_t height) { fY = height; }
  void SetSize(int16_t width, int16_t height) {
    fX = width;
    fY = height;
  }

  bool IsEqual(const CPoint* other) const { return fX == other->fX && fY == other->fY; }

  int16_t fX = 0;
  int16_t fY = 0;
};

// Window-local coordinates: one space shared by every view of a window.
class CLocalPoint : public CPoint {
 public:
  CLocalPoint() = default;
  CLocalPoint(int16_t x, int16_t y) : CPoint(x, y) {}
  CLocalPoint(const QPoint& platformPoint) : CPoint(platformPoint) {}
  CLocalPoint(const CLocalPoint&) = default;
  CLocalPoint& operator=(const CLocalPoint&) = default;

  using CPoint::IsEqual;
  bool IsEqual(const CLocalPoint* other) const { return CPoint::IsEqual(other); }
};

// Screen coordinates.
class CGlobalPoint : public CPoint {
 public:
  CGlobalPoint() = default;
  CGlobalPoint(int16_t x, int16_t y) : CPoint(x, y) {}
  CGlobalPoint(const QPoint& platformPoint) : CPoint(platformPoint) {}
  CGlobalPoint(const CGlobalPoint&) = default;
  CGlobalPoint& operator=(const CGlobalPoint&) = default;

  using CPoint::IsEqual;
  bool IsEqual(const CGlobalPoint* other) const { return CPoint::IsEqual(other); }
};

}  // namespace NSRavlin
