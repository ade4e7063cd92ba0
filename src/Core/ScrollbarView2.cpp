/*
 * Shows fDimensionState in a native scroll bar and turns clicks, drags and keys into requested
 * states. A request method changes a copy of fDimensionState and gives it to RequestChange, which
 * offers it through GetRequestedChange while ForceSetup runs. The bar's own state changes only
 * through SetDimState, and UpdateGraphics then carries it into the control. A request the owner
 * does not adopt therefore leaves fDimensionState as it was.
 */
#include "Core/ScrollbarView2.h"

#include "Core/Canvas.h"
#include "Core/Debug.h"
#include "Core/DialogResource.h"

namespace NSRavlin {

namespace {
constexpr int16_t kThickness = 15;
constexpr int16_t kMinLength = 48;
}  // namespace

CScrollBarView2::CScrollBarView2(CGroupView* parent, EDirection direction)
    : CNativeControlView(parent), fDirection(direction) {
  if (direction != kVertical && direction != kHorizontal) _Assert(__FILE__, __LINE__);
  // 100 long and 15 thick, ending at the origin, until PositionChanged passes on another
  // rectangle.
  Build(direction == kHorizontal ? CLocalRect(-100, -kThickness, 0, 0) : CLocalRect(-kThickness, -100, 0, 0));
}

CScrollBarView2::CScrollBarView2(CGroupView* parent, const CDialogItemInfo* item, EDirection direction)
    : CNativeControlView(parent, item), fDirection(direction) {
  if (direction != kVertical && direction != kHorizontal) _Assert(__FILE__, __LINE__);
  if (item->fType != CDialogItemInfo::kUserItem) _Assert(__FILE__, __LINE__);
  Build(item->fRect);
}

CScrollBarView2::~CScrollBarView2() = default;

void CScrollBarView2::Build(const CLocalRect& controlRect) {
  // The range is replaced by the first update pass.
  SetNative(MacCreateNative(GetMotherWindow(), kControlScrollBarLiveProc, "", controlRect, 0, 0, 666, this));
}

void CScrollBarView2::RequestChange(const CDimensionState& state) {
  fRequestChangeFlag = true;
  fRequestedDimensionState = state;
  CControlView::ForceSetup();
  // A request not taken during ForceSetup lapses here; otherwise a later, unrelated pass would
  // pick it up.
  fRequestChangeFlag = false;
}

bool CScrollBarView2::GetRequestedChange(CDimensionState& state) {
  if (!fRequestChangeFlag) return false;
  fRequestChangeFlag = false;
  state = fRequestedDimensionState;
  return true;
}

void CScrollBarView2::RequestLineUp() {
  CDimensionState state = fDimensionState;
  state.StepUp();
  RequestChange(state);
}

void CScrollBarView2::RequestLineDown() {
  CDimensionState state = fDimensionState;
  state.StepDown();
  RequestChange(state);
}

void CScrollBarView2::RequestPageUp() {
  CDimensionState state = fDimensionState;
  state.PageUp();
  RequestChange(state);
}

void CScrollBarView2::RequestPageDown() {
  CDimensionState state = fDimensionState;
  state.PageDown();
  RequestChange(state);
}

void CScrollBarView2::RequestTop() {
  CDimensionState state = fDimensionState;
  state.SetVisibleStart(0);
  RequestChange(state);
}

void CScrollBarView2::RequestBottom() {
  CDimensionState state = fDimensionState;
  // The same figure UpdateGraphics sets as the control's maximum, so the thumb goes to the far
  // end.
  state.SetVisibleStartKeepRange(state.GetEnd() - state.GetVisibleRange());
  RequestChange(state);
}

void CScrollBarView2::RequestPosition(int32_t pos) {
  CDimensionState state = fDimensionState;
  state.SetVisibleStartKeepRange(pos);
  RequestChange(state);
}

void CScrollBarView2::RequestFromKeySpec(const CKeySpec* key) {
  // Other key states are ignored, so letting a key go does not scroll once more.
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

bool CScrollBarView2::IsBigEnough() const {
  const CLocalRect rect = GetRect();
  // Only the length is tested: 47 is too short, 48 will do.
  return fDirection == kVertical ? rect.GetHeight() >= kMinLength : rect.GetWidth() >= kMinLength;
}

void CScrollBarView2::PositionChanged(const CLocalRect* oldRect, const CLocalRect* newRect) {
  CView::PositionChanged(oldRect, newRect);
  PositionNative(*newRect);
}

void CScrollBarView2::UpdateGraphics() {
  ControlRef control = GetNativeControl();
  if (control == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  const int32_t value = fDimensionState.GetVisibleStart();
  const int32_t minimum = fDimensionState.GetStart();
  // The value is the first visible position, so it stops short of the end by the visible part: a
  // range of 0 to 100 with 20 in view gives a maximum of 80.
  const int32_t maximum = fDimensionState.GetEnd() - fDimensionState.GetVisibleRange();
  const int32_t viewSize = fDimensionState.GetVisibleRange();
  // While updates are blocked the control keeps its own values, so a pass cannot pull back a thumb
  // being dragged. The enabled state below is still brought up to date.
  if (!IsUpdateGraphicsBlocked() &&
      (control->GetValue32() != value || control->GetMinimum32() != minimum ||
       control->GetMaximum32() != maximum || control->GetViewSize() != viewSize)) {
    CMacControlState state(this);
    // The limits go in before the value: the control is built with a maximum of 666, so a first
    // value of 800 would otherwise be set outside its range.
    if (control->GetMinimum32() != minimum) control->SetMinimum32(minimum);
    if (control->GetMaximum32() != maximum) control->SetMaximum32(maximum);
    if (control->GetViewSize() != viewSize) control->SetViewSize(viewSize);
    if (control->GetValue32() != value) control->SetValue32(value);
  }
  const bool enabled = IsEnabled();
  if (enabled != control->IsActive()) {
    CMacControlState state(this);
    if (enabled)
      control->Activate();
    else
      control->Deactivate();
  }
  fMacEnabledFlag = enabled;
}

void CScrollBarView2::Draw() {
  if (IsBigEnough()) {
    CNativeControlView::Draw();
    return;
  }
  if (GetMotherWindow() == nullptr) return;
  CCanvas canvas(GetCanvasSpec());
  CLocalRect rect = GetRect();
  canvas.DrawFrame(&rect, CRGBColor::kBlack);
  // Shrunk by 1 so that erasing the inside leaves the frame just drawn.
  rect.Shrink(1);
  EraseRect(&rect);
}

void CScrollBarView2::MacActionCallback(int16_t part) {
  // The whole 32-bit value: a range past 32767 must not wrap while the
  // thumb is dragged.
  int32_t value;
  {
    CMacControlState state(this);
    value = GetNativeControl()->GetValue32();
  }
  switch (part) {
    case kControlUpButtonPart:
    case kControlDownButtonPart:
    case kControlPageUpPart:
    case kControlPageDownPart:
      // The block is lifted so that the pass run by the request can move the thumb, and is put
      // back once the request is done.
      EndBlockingUpdateGraphics();
      if (part == kControlUpButtonPart) RequestLineUp();
      if (part == kControlDownButtonPart) RequestLineDown();
      if (part == kControlPageUpPart) RequestPageUp();
      if (part == kControlPageDownPart) RequestPageDown();
      StartBlockingUpdateGraphics();
      break;
    case kControlIndicatorPart:
      // The block is not lifted here, since the control already stands at the value the user
      // dragged it to.
      RequestPosition(value);
      break;
    default:
      _Assert(__FILE__, __LINE__);
      break;
  }
}

}  // namespace NSRavlin
