#pragma once
// A rectangle of 16-bit signed pixel coordinates.
//
// It covers the pixels with fLeft <= x < fRight and fTop <= y < fBottom.
// No invariant is kept: a rectangle may be empty or inverted. Every result
// is stored in a 16-bit field, so sums and differences wrap (a width of
// 65535 reads as -1).
//
// CLocalRect and CGlobalRect add nothing: they only keep window-local and
// screen coordinates apart in signatures.

#include <cstdint>

class QRect;
class QPoint;

namespace NSRavlin {

class CMedia;

class CRect {
 public:
  // Size of the packed forms in bytes.
  static constexpr int kPackedSize = 8;

  CRect() = default;
  CRect(int16_t left, int16_t top, int16_t right, int16_t bottom)
      : fLeft(left), fTop(top), fRight(right), fBottom(bottom) {}
  // The platform rectangle (QRect): (x, y, x + width, y + height), the
  // same pixels.
  CRect(const QRect& platformRect);
  // Left and top from the first point, right and bottom from the second;
  // the second point is the corner just outside the rectangle.
  CRect(const QPoint& upperLeft, const QPoint& lowerRight);

  // The platform rectangle covering the same pixels (an empty or inverted
  // rectangle gives an empty QRect at the top-left corner).
  QRect MacGetRect() const;
  QPoint MacGetUpperLeft() const;   // (left, top)
  QPoint MacGetLowerRight() const;  // (right, bottom): just outside

  // 8 bytes: left, top, right, bottom, each big-endian 16-bit.
  void Pack(unsigned char* bytes) const;
  void Unpack(const unsigned char* bytes);
  // The same 8 bytes written to or read from a stream.
  void Pack(CMedia* media) const;
  void Unpack(CMedia* media);
  // 8 bytes in the platform order top, left, bottom, right (dialog layouts).
  void UnpackTLBRRect(const unsigned char* bytes);

  void Zero() { fLeft = fTop = fRight = fBottom = 0; }

  int16_t GetWidth() const { return static_cast<int16_t>(fRight - fLeft); }
  int16_t GetHeight() const { return static_cast<int16_t>(fBottom - fTop); }
  bool IsEmpty() const { return GetHeight() <= 0 || GetWidth() <= 0; }
  bool IsEqual(const CRect* other) const;
  bool IsVertical() const { return GetHeight() > GetWidth(); }
  bool IsPointIn(int16_t x, int16_t y) const { return fLeft <= x && x < fRight && fTop <= y && y < fBottom; }
  // Rectangles that only touch do not intersect.
  bool DoesIntersect(const CRect* other) const;
  // Coinciding edges count as inside.
  bool IsCompletelyInside(const CRect& other) const;

  void SetWidth(int16_t width) { fRight = static_cast<int16_t>(fLeft + width); }
  void SetHeight(int16_t height) { fBottom = static_cast<int16_t>(fTop + height); }
  void SetSize(int16_t width, int16_t height) {
    SetWidth(width);
    SetHeight(height);
  }
  void Offset(int16_t dx, int16_t dy);
  // Moves the top-left corner to (x, y), keeping width and height.
  void Position(int16_t x, int16_t y);
  void MoveRight(int16_t n) { Offset(n, 0); }
  void MoveLeft(int16_t n) { Offset(static_cast<int16_t>(-n), 0); }
  void MoveDown(int16_t n) { Offset(0, n); }
  void MoveUp(int16_t n) { Offset(0, static_cast<int16_t>(-n)); }
  // To the neighbouring slot of the same size.
  void MoveRight() { MoveRight(GetWidth()); }
  void MoveLeft() { MoveLeft(GetWidth()); }
  void MoveDown() { MoveDown(GetHeight()); }
  void MoveUp() { MoveUp(GetHeight()); }
  void Grow(int16_t n);
  void GrowVertical(int16_t n);
  void GrowHorizontal(int16_t n);
  void Shrink(int16_t n) { Grow(static_cast<int16_t>(-n)); }
  void ShrinkVertical(int16_t n) { GrowVertical(static_cast<int16_t>(-n)); }
  void ShrinkHorizontal(int16_t n) { GrowHorizontal(static_cast<int16_t>(-n)); }
  // Swaps left and right, and top and bottom, where they are inverted.
  void Untangle();
  void LimitMinSize(int16_t minWidth, int16_t minHeight);
  void LimitMaxSize(int16_t maxWidth, int16_t maxHeight);
  // A maximum below the minimum wins.
  void LimitSize(int16_t minWidth, int16_t minHeight, int16_t maxWidth, int16_t maxHeight);
  // Grows to the bounding box of both; empty rectangles count like any
  // other (an all-zero one pulls the box to include (0, 0)).
  void Add(const CRect& other);
  // In place; an inverted result becomes all zero. True when the result is
  // not empty (touching rectangles keep their zero-width edges).
  bool Intersect(CRect other);

  // Placement relative to another rectangle, which is not changed.
  void Center(const CRect* other);
  void CenterHorizontally(const CRect* other);
  void CenterVertically(const CRect* other);
  void AlignLeft(const CRect* other);
  void AlignTop(const CRect* other);
  void AlignRight(const CRect* other);
  void AlignBottom(const CRect* other);
  // Brings a rectangle lying wholly outside the bounds back to overlap
  // them by one pixel, keeping its size.
  void MoveJustInside(const CRect* bounds);
  // Shifts the rectangle into the bounds, keeping its size.
  void MoveCompletelyInside(const CRect* bounds);

  int16_t fLeft = 0;
  int16_t fTop = 0;
  int16_t fRight = 0;
  int16_t fBottom = 0;
};

// Window-local coordinates: every view rectangle and mouse position.
class CLocalRect : public CRect {
 public:
  CLocalRect() = default;
  CLocalRect(int16_t left, int16_t top, int16_t right, int16_t bottom) : CRect(left, top, right, bottom) {}
  CLocalRect(const QRect& platformRect) : CRect(platformRect) {}
  CLocalRect(const QPoint& upperLeft, const QPoint& lowerRight) : CRect(upperLeft, lowerRight) {}
  CLocalRect(const CLocalRect&) = default;
  CLocalRect& operator=(const CLocalRect&) = default;

  using CRect::IsEqual;
  bool IsEqual(const CLocalRect* other) const { return CRect::IsEqual(other); }
};

// Screen coordinates: window frames and positions.
class CGlobalRect : public CRect {
 public:
  CGlobalRect() = default;
  CGlobalRect(int16_t left, int16_t top, int16_t right, int16_t bottom) : CRect(left, top, right, bottom) {}
  CGlobalRect(const QRect& platformRect) : CRect(platformRect) {}
  CGlobalRect(const QPoint& upperLeft, const QPoint& lowerRight) : CRect(upperLeft, lowerRight) {}
  CGlobalRect(const CGlobalRect&) = default;
  CGlobalRect& operator=(const CGlobalRect&) = default;

  using CRect::IsEqual;
  bool IsEqual(const CGlobalRect* other) const { return CRect::IsEqual(other); }
};

}  // namespace NSRavlin
