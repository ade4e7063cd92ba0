/*
 * Does the arithmetic for a rectangle kept as four 16-bit edges: byte packing, comparison, moving,
 * resizing and placement against another rectangle. Sums are formed in int and cut back to 16 bits
 * before they are stored. The centring and aligning methods end in Position or Offset, which carry
 * both edges of an axis along and so keep the size. The stream forms of Pack and Unpack go through
 * the byte forms, so both share one layout. No method here calls Untangle, so a caller that needs
 * ordered edges calls it first.
 */
#include "Core/Foundation/Rect.h"

#include <utility>

#include "Core/Foundation/Debug.h"
#include "Core/Foundation/Media.h"

namespace NSRavlin {

namespace {

// Keeps the low 16 bits, so 32767 + 1 becomes -32768.
int16_t Wrap16(int value) { return static_cast<int16_t>(value); }

void Put16(unsigned char* bytes, int16_t value) {
  uint16_t bits = static_cast<uint16_t>(value);
  bytes[0] = static_cast<unsigned char>(bits >> 8);
  bytes[1] = static_cast<unsigned char>(bits & 0xFF);
}

// The bytes are joined as unsigned bits before the sign is applied: FF FE gives 65534, which reads
// as -2.
int16_t Get16(const unsigned char* bytes) {
  return static_cast<int16_t>(static_cast<uint16_t>((bytes[0] << 8) | bytes[1]));
}

}  // namespace

void CRect::Pack(unsigned char* bytes) const {
  Put16(bytes + 0, fLeft);
  Put16(bytes + 2, fTop);
  Put16(bytes + 4, fRight);
  Put16(bytes + 6, fBottom);
}

void CRect::Unpack(const unsigned char* bytes) {
  fLeft = Get16(bytes + 0);
  fTop = Get16(bytes + 2);
  fRight = Get16(bytes + 4);
  fBottom = Get16(bytes + 6);
}

void CRect::Pack(CMedia* media) const {
  unsigned char bytes[kPackedSize];
  Pack(bytes);
  media->Write(kPackedSize, bytes);
}

void CRect::Unpack(CMedia* media) {
  // One read of all eight bytes: a stream that ends early throws before
  // any edge changes.
  unsigned char bytes[kPackedSize];
  media->Read(kPackedSize, bytes);
  Unpack(bytes);
}

void CRect::UnpackTLBRRect(const unsigned char* bytes) {
  fTop = Get16(bytes + 0);
  fLeft = Get16(bytes + 2);
  fBottom = Get16(bytes + 4);
  fRight = Get16(bytes + 6);
}

bool CRect::IsEqual(const CRect* other) const {
  return fLeft == other->fLeft && fTop == other->fTop && fRight == other->fRight && fBottom == other->fBottom;
}

// Strict comparisons exclude shared edges, but emptiness is not tested: a zero-width rectangle at
// x = 5 still intersects one spanning 0 to 10 if their heights overlap.
bool CRect::DoesIntersect(const CRect* other) const {
  return fLeft < other->fRight && fTop < other->fBottom && other->fLeft < fRight && other->fTop < fBottom;
}

bool CRect::IsCompletelyInside(const CRect& other) const {
  return fTop >= other.fTop && fBottom <= other.fBottom && fLeft >= other.fLeft && fRight <= other.fRight;
}

void CRect::Offset(int16_t dx, int16_t dy) {
  fLeft = Wrap16(fLeft + dx);
  fRight = Wrap16(fRight + dx);
  fTop = Wrap16(fTop + dy);
  fBottom = Wrap16(fBottom + dy);
}

// The size must be read before the corner moves, because GetWidth and GetHeight are computed from
// the edges being overwritten.
void CRect::Position(int16_t x, int16_t y) {
  int16_t width = GetWidth();
  int16_t height = GetHeight();
  fLeft = x;
  fTop = y;
  SetSize(width, height);
}

void CRect::Grow(int16_t n) {
  GrowHorizontal(n);
  GrowVertical(n);
}

void CRect::GrowVertical(int16_t n) {
  fTop = Wrap16(fTop - n);
  fBottom = Wrap16(fBottom + n);
}

void CRect::GrowHorizontal(int16_t n) {
  fLeft = Wrap16(fLeft - n);
  fRight = Wrap16(fRight + n);
}

void CRect::Untangle() {
  if (fLeft > fRight) std::swap(fLeft, fRight);
  if (fTop > fBottom) std::swap(fTop, fBottom);
}

// Only the right and bottom edges move. An inverted rectangle has a negative size, so it also
// falls below a minimum of 0 or more.
void CRect::LimitMinSize(int16_t minWidth, int16_t minHeight) {
  if (GetWidth() < minWidth) SetWidth(minWidth);
  if (GetHeight() < minHeight) SetHeight(minHeight);
}

void CRect::LimitMaxSize(int16_t maxWidth, int16_t maxHeight) {
  if (GetWidth() > maxWidth) SetWidth(maxWidth);
  if (GetHeight() > maxHeight) SetHeight(maxHeight);
}

void CRect::LimitSize(int16_t minWidth, int16_t minHeight, int16_t maxWidth, int16_t maxHeight) {
  // The maximum is applied last and therefore decides: minimum 50 with maximum 30 leaves a width
  // of 30.
  LimitMinSize(minWidth, minHeight);
  LimitMaxSize(maxWidth, maxHeight);
}

void CRect::Add(const CRect& other) {
  if (other.fLeft < fLeft) fLeft = other.fLeft;
  if (other.fTop < fTop) fTop = other.fTop;
  if (other.fRight > fRight) fRight = other.fRight;
  if (other.fBottom > fBottom) fBottom = other.fBottom;
}

// Takes the inner edge on each side: spans 0 to 10 and 20 to 30 give left 20, right 10, width -10,
// and so all zero.
bool CRect::Intersect(CRect other) {
  if (other.fTop > fTop) fTop = other.fTop;
  if (other.fBottom < fBottom) fBottom = other.fBottom;
  if (other.fLeft > fLeft) fLeft = other.fLeft;
  if (other.fRight < fRight) fRight = other.fRight;
  // Only an inverted result is cleared; touching rectangles keep their
  // zero-width edges.
  if (GetWidth() < 0 || GetHeight() < 0) Zero();
  return !IsEmpty();
}

// The halved difference rounds toward zero: width 10 within 15 starts 2 pixels in, and width 15
// within 10 starts 2 pixels before the left edge.
void CRect::Center(const CRect* other) {
  Position(Wrap16(other->fLeft + (other->GetWidth() - GetWidth()) / 2),
           Wrap16(other->fTop + (other->GetHeight() - GetHeight()) / 2));
}

void CRect::CenterHorizontally(const CRect* other) {
  Position(other->fLeft, fTop);
  MoveRight(Wrap16((other->GetWidth() - GetWidth()) / 2));
}

void CRect::CenterVertically(const CRect* other) {
  Position(fLeft, other->fTop);
  MoveDown(Wrap16((other->GetHeight() - GetHeight()) / 2));
}

void CRect::AlignLeft(const CRect* other) { Position(other->fLeft, fTop); }

void CRect::AlignTop(const CRect* other) { Position(fLeft, other->fTop); }

// Shifts by the distance between the right edges instead of setting fRight, which would change the
// width.
void CRect::AlignRight(const CRect* other) { Offset(Wrap16(other->fRight - fRight), 0); }

void CRect::AlignBottom(const CRect* other) { Offset(0, Wrap16(other->fBottom - fBottom)); }

void CRect::MoveJustInside(const CRect* bounds) {
  // The extra 1 turns touching into overlap: right edge 5 against bounds starting at 10 moves by 6
  // to 11, covering pixel 10.
  if (fRight <= bounds->fLeft) MoveRight(Wrap16(bounds->fLeft - fRight + 1));
  if (fBottom <= bounds->fTop) MoveDown(Wrap16(bounds->fTop - fBottom + 1));
  if (fLeft >= bounds->fRight) MoveLeft(Wrap16(fLeft - bounds->fRight + 1));
  if (fTop >= bounds->fBottom) MoveUp(Wrap16(fTop - bounds->fBottom + 1));
  if (!DoesIntersect(bounds)) _Assert("Rect", __LINE__);
}

void CRect::MoveCompletelyInside(const CRect* bounds) {
  // The size is checked first because a rectangle that fits needs at most one shift per axis; a
  // larger one would be pushed back out by the later right and bottom steps.
  if (GetWidth() > bounds->GetWidth() || GetHeight() > bounds->GetHeight()) _Assert("Rect", __LINE__);
  if (fLeft < bounds->fLeft) MoveRight(Wrap16(bounds->fLeft - fLeft));
  if (fTop < bounds->fTop) MoveDown(Wrap16(bounds->fTop - fTop));
  if (fRight > bounds->fRight) Offset(Wrap16(bounds->fRight - fRight), 0);
  if (fBottom > bounds->fBottom) Offset(0, Wrap16(bounds->fBottom - fBottom));
}

}  // namespace NSRavlin
