/*
 * Keeps a list index and a native scroll bar on a fixed scale in step. A click, drag or key ends
 * in RequestChange, which stores one change and runs ForceSetup. During that pass the owner can
 * call CalcValueChange, which takes the change, has ChangeToPos turn it into an index and stores
 * the matching position through SetPos. UpdateGraphics hands fPos to the native control. The
 * request methods themselves alter neither the index nor fPos.
 */
#include "Core/ScrollbarView.h"

#include "Core/Canvas.h"
#include "Core/Debug.h"
#include "Core/DialogResource.h"

namespace NSRavlin {

namespace {

constexpr int16_t kThickness = 15;
constexpr int16_t kMinLength = 48;
// The highest position, 1000 - 1 = 999. It is both the native control's maximum and the scale used
// to convert indexes, so the two must stay the same number.
constexpr int16_t kLastPos = CScrollBarView::kTotalRange - 1;

// Starting rectangle for a bar made without a dialog item: 100 long and 15 thick, with its far
// corner at the origin. PositionChanged gives the native control its later place.
CLocalRect CodeRect(CScrollBarView::EDirection direction) {
  return direction == CScrollBarView::kHorizontal ? CLocalRect(-100, -kThickness, 0, 0)
                                                  : CLocalRect(-kThickness, -100, 0, 0);
}

// Scales an index to 0..999, rounding down: index 5 in a list of 11 gives 5 * 999 / 10 = 499, and
// the last index, 10, gives exactly 999. With fewer than two entries there is nowhere to scroll,
// and the early return keeps count - 1 from being a zero divisor.
int16_t BarPosition(int32_t index, uint32_t count) {
  if (count < 2) return 0;
  return static_cast<int16_t>(static_cast<uint32_t>(index) * kLastPos / (count - 1));
}

}  // namespace

CScrollBarView::CScrollBarView(CGroupView* parent, EDirection direction)
    : CNativeControlView(parent), fDirection(direction) {
  if (direction != kVertical && direction != kHorizontal) _Assert(__FILE__, __LINE__);
  Build(CodeRect(direction));
}

CScrollBarView::CScrollBarView(CGroupView* parent, const CDialogItemInfo* item, EDirection direction)
    : CNativeControlView(parent, item), fDirection(direction) {
  if (direction != kVertical && direction != kHorizontal) _Assert(__FILE__, __LINE__);
  if (item->fType != CDialogItemInfo::kUserItem) _Assert(__FILE__, __LINE__);
  const int16_t thickness = direction == kHorizontal ? item->fRect.GetHeight() : item->fRect.GetWidth();
  if (thickness != kThickness) _Assert(__FILE__, __LINE__);
  Build(item->fRect);
}

CScrollBarView::~CScrollBarView() = default;

void CScrollBarView::Build(const CLocalRect& controlRect) {
  SetNative(MacCreateNative(GetMotherWindow(), kControlScrollBarLiveProc, "", controlRect, 0, 0,
                            kLastPos, this));
}

// --- requests

void CScrollBarView::RequestLineUp() {
  // ChangeToPos reads fPos only for kPosition, so the 666 in a step or page change has no effect.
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

// The request can be taken only while ForceSetup runs. Clearing the flag afterwards drops a
// request nobody took, so a later pass does not act on an old click.
void CScrollBarView::RequestChange(CChange* change) {
  fRequestChangeFlag = true;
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
  // Cleared on the first take, so a second call in the same pass gets false and the step is not
  // applied twice.
  fRequestChangeFlag = false;
  return true;
}

void CScrollBarView::RequestFromKeySpec(const CKeySpec* key) {
  if (key->fState != CKeySpec::kDown && key->fState != CKeySpec::kRepeat) return;
  switch (key->fVirtualKey) {
    case CKeySpec::kHome:
      RequestTop();
      break;
    case CKeySpec::kPageUp:
      RequestPageUp();
      break;
    case CKeySpec::kEnd:
      RequestBottom();
      break;
    case CKeySpec::kPageDown:
      RequestPageDown();
      break;
    default:
      break;
  }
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
  // Signed and wider than the index, to hold a result below 0: current 3 less a page of 10 is -7,
  // which the clipping turns into 0.
  int64_t wanted = current;
  switch (change->fChange) {
    case kPosition: {
      // The reverse of BarPosition, also rounding down: position 500 in a list of 11 gives 500 *
      // 10 / 999 = 5, and 999 gives the last index, 10.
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
  const auto last = static_cast<int32_t>(count - 1);
  // The order of the two tests matters for an empty list: count 0 makes last -1, and the second
  // test brings the index back to 0.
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
    if (!ChangeToPos(&change, current, step, page, count, &index, &position)) return current;
    SetPos(position);
    return index;
  }
  // Without a request the current index is still fitted to the list: if it is 12 and the list now
  // has 10 entries, 9 comes back.
  int32_t clipped = static_cast<int32_t>(current);
  const auto last = static_cast<int32_t>(count - 1);
  if (clipped > last) clipped = last;
  if (clipped < 0) clipped = 0;
  if (clipped != fPos) SetPos(BarPosition(clipped, count));
  return static_cast<uint32_t>(clipped);
}

bool CScrollBarView::IsBigEnough() const {
  const CLocalRect rect = GetRect();
  if (fDirection == kVertical) return rect.GetWidth() >= kThickness && rect.GetHeight() >= kMinLength;
  return rect.GetWidth() >= kMinLength && rect.GetHeight() >= kThickness;
}

// --- the update cycle and drawing

void CScrollBarView::PositionChanged(const CLocalRect* oldRect, const CLocalRect* newRect) {
  const int16_t thickness = fDirection == kVertical ? newRect->GetWidth() : newRect->GetHeight();
  if (thickness != kThickness) _Assert(__FILE__, __LINE__);
  CView::PositionChanged(oldRect, newRect);
  PositionNative(*newRect);
}

void CScrollBarView::UpdateGraphics() { MacUpdateGraphics(fPos); }

void CScrollBarView::Draw() {
  if (IsBigEnough()) {
    CNativeControlView::Draw();
    return;
  }
  // Too short for arrows and thumb: an empty framed box.
  if (GetMotherWindow() == nullptr) return;
  CCanvas canvas(GetCanvasSpec());
  CLocalRect rect = GetRect();
  canvas.DrawFrame(&rect, CRGBColor::kBlack);
  rect.Shrink(1);
  EraseRect(&rect);
}

void CScrollBarView::MacActionCallback(int16_t part) {
  int16_t value;
  {
    // Read in a block of its own, so that the CMacControlState is gone before a request starts a
    // pass.
    CMacControlState state(this);
    value = GetNativeControl()->GetValue();
  }
  switch (part) {
    case kControlUpButtonPart:
    case kControlDownButtonPart:
    case kControlPageUpPart:
    case kControlPageDownPart:
      // The new position must reach the control during the passes.
      EndBlockingUpdateGraphics();
      if (part == kControlUpButtonPart) RequestLineUp();
      if (part == kControlDownButtonPart) RequestLineDown();
      if (part == kControlPageUpPart) RequestPageUp();
      if (part == kControlPageDownPart) RequestPageDown();
      StartBlockingUpdateGraphics();
      break;
    case kControlIndicatorPart:
      // The user holds the thumb: the passes must not move it back.
      RequestPosition(value);
      break;
    default:
      _Assert(__FILE__, __LINE__);
      break;
  }
}

}  // namespace NSRavlin
