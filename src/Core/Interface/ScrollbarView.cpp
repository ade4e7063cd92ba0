/*
 * Implements a scroll bar whose native control runs over the same 0 to 999 scale as fPos, so
 * values pass between them unconverted. A request method packs a CChange, and RequestChange holds
 * it pending while ForceSetup runs. An owner with a list calls CalcValueChange during that pass:
 * it takes the request, lets ChangeToPos work out the new index and sets the bar to match.
 * UpdateGraphics later hands fPos to the control.
 */
#include "Core/Interface/ScrollbarView.h"

#include "Core/Foundation/Debug.h"
#include "Core/Interface/DialogResource.h"

namespace NSRavlin {

namespace {

constexpr int16_t kLastPos = CScrollBarView::kTotalRange - 1;

// Spreads the indexes over the scale, rounding down: index 5 of 11 gives 5 * 999 / 10 = 499, and
// the last index gives 999. Fewer than two entries would mean dividing by zero or by a wrapped
// count, so they give 0.
int16_t BarPosition(int32_t index, uint32_t count) {
  if (count < 2) return 0;
  return static_cast<int16_t>(static_cast<uint32_t>(index) * kLastPos / (count - 1));
}

}  // namespace

CScrollBarView::CScrollBarView(CGroupView* parent, EDirection direction) : CScrollBarBase(parent, direction) {
  Build(GetUnplacedRect(), kLastPos);
}

CScrollBarView::CScrollBarView(CGroupView* parent, const CDialogItemInfo* item, EDirection direction)
    : CScrollBarBase(parent, item, direction) {
  const int16_t thickness = direction == kHorizontal ? item->fRect.GetHeight() : item->fRect.GetWidth();
  if (thickness != kBarThickness) _Assert(__FILE__, __LINE__);
  Build(item->fRect, kLastPos);
}

CScrollBarView::~CScrollBarView() = default;

// --- requests

void CScrollBarView::RequestLineUp() {
  CChange change(kStepUpLeft, 666);
  RequestChange(&change);
}

void CScrollBarView::RequestLineDown() {
  CChange change(kStepDownRight, 666);
  RequestChange(&change);
}

void CScrollBarView::RequestPageUp() {
  CChange change(kPageUpLeft, 666);
  RequestChange(&change);
}

void CScrollBarView::RequestPageDown() {
  CChange change(kPageDownRight, 666);
  RequestChange(&change);
}

void CScrollBarView::RequestTop() { RequestPosition(0); }

void CScrollBarView::RequestBottom() { RequestPosition(kLastPos); }

void CScrollBarView::RequestPosition(int16_t pos) {
  CChange change(kPosition, pos);
  RequestChange(&change);
}

void CScrollBarView::RequestChange(CChange* change) {
  fRequestChangeFlag = true;
  // Copied, because the callers pass a local variable. The copy stays readable through
  // GetRequestedChangeField after the flag is cleared.
  fRequestedChange = *change;
  CControlView::ForceSetup();
  fRequestChangeFlag = false;
}

bool CScrollBarView::GetRequestedChange(CChange* change) {
  if (change == nullptr) {
    _Assert(__FILE__, __LINE__);
    return false;
  }
  if (!fRequestChangeFlag) return false;
  *change = fRequestedChange;
  fRequestChangeFlag = false;
  return true;
}

// --- position

void CScrollBarView::SetPos(int16_t pos) {
  if (pos < 0) pos = 0;
  if (pos > kLastPos) pos = kLastPos;
  fPos = pos;
}

bool CScrollBarView::ChangeToPos(const CChange* change, uint32_t current, uint32_t step,
                                 uint32_t page, uint32_t count, uint32_t* index, int16_t* position) {
  *index = 666;
  *position = 666;
  int64_t wanted = current;
  switch (change->fChange) {
    case kPosition: {
      // The division rounds down, so only 999 reaches the last index: with count 11, position 998
      // gives 9980 / 999 = 9 and 999 gives 10.
      const uint32_t product = static_cast<uint32_t>(static_cast<int32_t>(change->fPos)) * (count - 1);
      wanted = product / kLastPos;
      break;
    }
    case kStepUpLeft:
      wanted = static_cast<int64_t>(current) - step;
      break;
    case kStepDownRight:
      wanted = static_cast<int64_t>(current) + step;
      break;
    case kPageUpLeft:
      wanted = static_cast<int64_t>(current) - page;
      break;
    case kPageDownRight:
      wanted = static_cast<int64_t>(current) + page;
      break;
    default:
      break;
  }
  // Clipped as signed values, so a step above the first index ends at 0.
  auto clipped = static_cast<int32_t>(wanted);
  // An empty list makes last -1, so the clip at 0 has to come second to bring the index back to 0.
  // Stepping up by 5 from index 2 gives -3, which also ends at 0.
  const auto last = static_cast<int32_t>(count - 1);
  if (clipped > last) clipped = last;
  if (clipped < 0) clipped = 0;
  if (clipped == static_cast<int32_t>(current)) return false;
  *position = BarPosition(clipped, count);
  *index = static_cast<uint32_t>(clipped);
  return true;
}

uint32_t CScrollBarView::CalcValueChange(uint32_t current, uint32_t step, uint32_t page,
                                         uint32_t count) {
  CChange change;
  if (GetRequestedChange(&change)) {
    uint32_t index = 666;
    int16_t position = 666;
    // False means current came through the clipping unchanged, so it is still the answer; index
    // and position hold no result then.
    if (!ChangeToPos(&change, current, step, page, count, &index, &position)) return current;
    SetPos(position);
    return index;
  }
  // With no request, the index is still fitted to the list, which may have become shorter: current
  // 12 with count 11 answers 10.
  int32_t clipped = static_cast<int32_t>(current);
  const auto last = static_cast<int32_t>(count - 1);
  if (clipped > last) clipped = last;
  if (clipped < 0) clipped = 0;
  if (clipped != fPos) SetPos(BarPosition(clipped, count));
  return static_cast<uint32_t>(clipped);
}

bool CScrollBarView::RequestWheel(int32_t pixels) {
  if (pixels < 0) {
    // Answering false at an end lets CScrollBarBase::Wheel pass the turn on to CView.
    if (fPos <= 0) return false;
    RequestLineUp();
  } else {
    if (fPos >= kTotalRange - 1) return false;
    RequestLineDown();
  }
  return true;
}

bool CScrollBarView::IsBigEnough() const {
  const CLocalRect rect = GetRect();
  if (GetDirection() == kVertical)
    return rect.GetWidth() >= kBarThickness && rect.GetHeight() >= kMinBarLength;
  return rect.GetWidth() >= kMinBarLength && rect.GetHeight() >= kBarThickness;
}

// --- the update cycle and tracking

void CScrollBarView::PositionChanged(const CLocalRect* oldRect, const CLocalRect* newRect) {
  const int16_t thickness = GetDirection() == kVertical ? newRect->GetWidth() : newRect->GetHeight();
  if (thickness != kBarThickness) _Assert(__FILE__, __LINE__);
  CScrollBarBase::PositionChanged(oldRect, newRect);
}

void CScrollBarView::UpdateGraphics() { MacUpdateGraphics(fPos); }

void CScrollBarView::RequestThumbPosition() {
  int16_t value;
  {
    // The inner block ends the control state before RequestPosition, which runs a whole setup
    // pass.
    CMacControlState state(this);
    value = GetNativeControl()->GetValue();
  }
  RequestPosition(value);
}

}  // namespace NSRavlin
