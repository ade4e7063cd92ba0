/*
 * Keeps a visible window over a data range, scrolls and zooms it, and converts between data units
 * and pixels. Scrolling by steps or pages ends in SetVisibleStartLimitedKeepRange and zooming in
 * SetVisibleRangeLimited, apart from MagnifyOutMax, which copies the data range. CDimension wraps
 * one CDimensionState and adds a pixel span, working out its whole-unit scale afresh for each
 * conversion. A failed check is reported through _Assert, and the code after it is written to
 * carry on.
 */
#include "Core/Foundation/Dimension.h"

#include "Core/Foundation/Convert.h"
#include "Core/Foundation/Debug.h"

namespace NSRavlin {

namespace {

// Sums and differences of data units wrap in 32 bits, as the callers' own
// arithmetic does, instead of overflowing.
int32_t Add32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t Sub32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

}  // namespace

// ---- CDimensionState ----

CDimensionState::CDimensionState(int32_t start, int32_t end)
    : fStart(start), fEnd(end), fVisibleStart(start), fVisibleEnd(end) {
  DebugValidate();
}

bool CDimensionState::DebugValidate() const {
  if (fStart > fEnd) _Assert("Dimension", __LINE__);
  if (fVisibleStart > fVisibleEnd) _Assert("Dimension", __LINE__);
  return true;
}

bool CDimensionState::IsEqual(const CDimensionState& other) const {
  DebugValidate();
  return fStart == other.fStart && fEnd == other.fEnd && fVisibleStart == other.fVisibleStart &&
         fVisibleEnd == other.fVisibleEnd;
}

int32_t CDimensionState::GetStart() const {
  DebugValidate();
  return fStart;
}

int32_t CDimensionState::GetEnd() const {
  DebugValidate();
  return fEnd;
}

int32_t CDimensionState::GetVisibleStart() const {
  DebugValidate();
  return fVisibleStart;
}

int32_t CDimensionState::GetVisibleEnd() const {
  DebugValidate();
  return fVisibleEnd;
}

int32_t CDimensionState::GetRange() const {
  DebugValidate();
  return Sub32(fEnd, fStart);
}

int32_t CDimensionState::GetVisibleRange() const {
  DebugValidate();
  return Sub32(fVisibleEnd, fVisibleStart);
}

void CDimensionState::SetStart(int32_t start) {
  // The check is against the end held now, so the order of calls matters: to move 0..100 to
  // 200..300, call SetEnd(300) before SetStart(200).
  if (start > fEnd) _Assert("Dimension", __LINE__);
  fStart = start;
}

void CDimensionState::SetEnd(int32_t end) {
  // Moving the range down needs the opposite order, SetStart first and then SetEnd.
  if (end < fStart) _Assert("Dimension", __LINE__);
  fEnd = end;
}

// Unchecked, so the visible pair may be reversed between two setter calls; the next getter asserts
// if it still is.
void CDimensionState::SetVisibleStart(int32_t visibleStart) { fVisibleStart = visibleStart; }

void CDimensionState::SetVisibleEnd(int32_t visibleEnd) { fVisibleEnd = visibleEnd; }

void CDimensionState::SetVisibleRange(int32_t visibleStart, int32_t visibleEnd) {
  if (visibleStart > visibleEnd) _Assert("Dimension", __LINE__);
  fVisibleStart = visibleStart;
  fVisibleEnd = visibleEnd;
}

void CDimensionState::SetVisibleStartKeepRange(int32_t visibleStart) {
  // The size has to be read before either edge changes.
  int32_t range = GetVisibleRange();
  fVisibleStart = visibleStart;
  fVisibleEnd = Add32(visibleStart, range);
}

void CDimensionState::SetVisibleEndKeepRange(int32_t visibleEnd) {
  int32_t range = GetVisibleRange();
  fVisibleStart = Sub32(visibleEnd, range);
  fVisibleEnd = visibleEnd;
}

// With data 0..100 and 20..50 visible, a value of 90 would end at 120, so the start becomes
// Max(Min(20, 90), 70) = 70 and 70..100 is shown. The sum is widened to 64 bits so that a value
// near the top of the 32-bit range still compares as past the end.
void CDimensionState::SetVisibleStartLimitedKeepRange(int32_t value) {
  int32_t range = GetVisibleRange();
  if (value < fStart) {
    value = fStart;
  } else if (static_cast<int64_t>(value) + range > fEnd) {
    // A visible part as large as the range stays where it is on a move
    // towards the end. A move towards the start is still made (down to
    // end - range), so a visible part left beyond a shrunken range can be
    // scrolled back instead of sticking.
    value = Max(Min(fVisibleStart, value), Sub32(fEnd, range));
  }
  fVisibleStart = value;
  fVisibleEnd = Add32(value, range);
}

// With data 0..100, a request for 90..120 keeps its length of 30 and becomes 70..100, while
// -50..150 is cut to a length of 100 and becomes 0..100.
void CDimensionState::SetVisibleRangeLimited(int32_t a, int32_t b) {
  if (a > b) _Assert("Dimension", __LINE__);
  int32_t length = Sub32(b, a);
  int32_t range = GetRange();
  // Cut before shifting: otherwise placing one edge on its limit could push the other edge past
  // the opposite limit.
  if (length > range) length = range;
  if (a < fStart) {
    a = fStart;
    b = Add32(fStart, length);
  } else if (b > fEnd) {
    b = fEnd;
    a = Sub32(fEnd, length);
  }
  if (a < fStart || b > fEnd) _Assert("Dimension", __LINE__);
  fVisibleStart = a;
  fVisibleEnd = b;
}

void CDimensionState::StepUp() {
  SetVisibleStartLimitedKeepRange(Sub32(GetVisibleStart(), GetEvaluatedStepSize()));
}

void CDimensionState::StepDown() {
  SetVisibleStartLimitedKeepRange(Add32(GetVisibleStart(), GetEvaluatedStepSize()));
}

void CDimensionState::PageUp() { SetVisibleStartLimitedKeepRange(Sub32(GetVisibleStart(), GetPageSize())); }

// Pages adjoin without overlap: in data 0..100, 20..50 goes to 50..80, and the next page stops at
// 70..100.
void CDimensionState::PageDown() { SetVisibleStartLimitedKeepRange(Add32(GetVisibleStart(), GetPageSize())); }

void CDimensionState::MagnifyIn() {
  // A quarter off each side halves the view about its centre, 0..100 becoming 25..75. Below 4
  // units the quarter is 0 and no zoom happens.
  int32_t quarter = GetVisibleRange() / 4;
  SetVisibleRangeLimited(Add32(fVisibleStart, quarter), Sub32(fVisibleEnd, quarter));
}

void CDimensionState::MagnifyOut() {
  // Half a view added on each side doubles it, 40..60 becoming 30..70 before the limits apply.
  int32_t half = GetVisibleRange() / 2;
  SetVisibleRangeLimited(Sub32(fVisibleStart, half), Add32(fVisibleEnd, half));
}

void CDimensionState::MagnifyInAtPosition(int32_t position) {
  // A quarter each way around the position also gives half the old size: with 0..100 visible,
  // position 60 asks for 35..85.
  int32_t quarter = GetVisibleRange() / 4;
  SetVisibleRangeLimited(Sub32(position, quarter), Add32(position, quarter));
}

void CDimensionState::MagnifyOutAtPosition(int32_t position) {
  // A full view each way gives twice the old size: with 40..60 visible, position 50 asks for
  // 30..70.
  int32_t range = GetVisibleRange();
  SetVisibleRangeLimited(Sub32(position, range), Add32(position, range));
}

void CDimensionState::MagnifyOutMax() {
  DebugValidate();
  fVisibleStart = fStart;
  fVisibleEnd = fEnd;
}

int32_t CDimensionState::GetEvaluatedStepSize() const {
  // Other stored values, zero included, are used as they stand.
  if (fStepSize != kAutomaticStepSize) return fStepSize;
  return GetVisibleRange() / 10;
}

int32_t CDimensionState::GetPageSize() const { return GetVisibleRange(); }

// ---- CDimension ----

CDimension::CDimension(int32_t start, int32_t end) : fDimState(start, end) {}

bool CDimension::DebugValidate() const {
  fDimState.DebugValidate();
  if (fPixelStart > fPixelEnd) _Assert("Dimension", __LINE__);
  return true;
}

const CDimensionState& CDimension::GetDimState() const {
  DebugValidate();
  return fDimState;
}

void CDimension::SetDimState(const CDimensionState& state) {
  state.DebugValidate();
  // The step size is copied along with the ranges; the pixel span stays as it was.
  fDimState = state;
}

int32_t CDimension::GetStart() const { return fDimState.GetStart(); }
int32_t CDimension::GetEnd() const { return fDimState.GetEnd(); }
int32_t CDimension::GetVisibleStart() const { return fDimState.GetVisibleStart(); }
int32_t CDimension::GetVisibleEnd() const { return fDimState.GetVisibleEnd(); }
int32_t CDimension::GetRange() const { return fDimState.GetRange(); }
int32_t CDimension::GetVisibleRange() const { return fDimState.GetVisibleRange(); }
void CDimension::SetStart(int32_t start) { fDimState.SetStart(start); }
void CDimension::SetEnd(int32_t end) { fDimState.SetEnd(end); }
void CDimension::SetVisibleStart(int32_t visibleStart) { fDimState.SetVisibleStart(visibleStart); }

void CDimension::SetVisibleRange(int32_t visibleStart, int32_t visibleEnd) {
  fDimState.SetVisibleRange(visibleStart, visibleEnd);
}

void CDimension::SetPixelRange(int16_t pixelStart, int16_t pixelEnd) {
  if (pixelStart > pixelEnd) _Assert("Dimension", __LINE__);
  fPixelStart = pixelStart;
  fPixelEnd = pixelEnd;
}

int16_t CDimension::GetPixelStart() const {
  DebugValidate();
  return fPixelStart;
}

int16_t CDimension::GetPixelEnd() const {
  DebugValidate();
  return fPixelEnd;
}

int16_t CDimension::GetPixelRange() const {
  DebugValidate();
  return static_cast<int16_t>(fPixelEnd - fPixelStart);
}

int32_t CDimension::GetUnitsPerPixel() const {
  int32_t visible = GetVisibleRange();
  int32_t pixels = GetPixelRange();
  if (visible == 0) _Assert("Dimension", __LINE__);
  if (pixels == 0) {
    _Assert("Dimension", __LINE__);
    pixels = 1;
  }
  // Rounding up makes the visible part fit the pixel span: 1000 units over 300 pixels give 4 per
  // pixel and take 250 pixels, where 3 per pixel would need 333.
  int32_t units = DivideAndRoundUp(visible, pixels);
  if (units < 1) {
    // Every scaling divides by this: carry on with one unit per pixel
    // rather than divide by zero.
    _Assert("Dimension", __LINE__);
    units = 1;
  }
  return units;
}

int32_t CDimension::ScalePixelToValue(int16_t pixels) const {
  return static_cast<int32_t>(static_cast<int64_t>(pixels) * GetUnitsPerPixel());
}

int16_t CDimension::ScaleValueToPixel(int32_t value) const {
  // Division truncates towards zero, so at 4 units per pixel both 3 and -3 give 0.
  return static_cast<int16_t>(value / GetUnitsPerPixel());
}

int32_t CDimension::PixelToValue(int16_t pixel) const {
  // With pixel start 10, visible start 500 and 4 units per pixel, pixel 110 gives 100 * 4 + 500 =
  // 900.
  return Add32(ScalePixelToValue(static_cast<int16_t>(pixel - GetPixelStart())), GetVisibleStart());
}

int16_t CDimension::ValueToPixel(int32_t value) const {
  // With the same numbers 900 goes back to pixel 110, but so do 901 to 903, so a round trip from a
  // value can lose the remainder.
  return static_cast<int16_t>(ScaleValueToPixel(Sub32(value, GetVisibleStart())) + GetPixelStart());
}

bool CDimension::IsEqual(const CDimension& other) const {
  return fDimState.IsEqual(other.fDimState) && fPixelStart == other.fPixelStart &&
         fPixelEnd == other.fPixelEnd;
}

bool CDimension::IsAllDataVisible() const {
  return GetVisibleStart() <= GetStart() && GetVisibleEnd() >= GetEnd();
}

bool CDimension::IsAnyDataVisible() const {
  int32_t start = GetStart();
  int32_t end = GetEnd();
  int32_t visibleStart = GetVisibleStart();
  int32_t visibleEnd = GetVisibleEnd();
  // Ranges that merely touch do not count: data 0..100 with 100..200 visible fails all four tests.
  return (visibleStart <= start && start < visibleEnd) || (visibleStart < end && end <= visibleEnd) ||
         (start <= visibleStart && visibleEnd <= end) || (visibleStart < start && visibleEnd > end);
}

}  // namespace NSRavlin
