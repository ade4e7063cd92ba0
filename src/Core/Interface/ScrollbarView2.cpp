/*
 * Turns scroll gestures into one-shot requests and keeps a native control in step with a stored
 * scroll state. The Request methods copy that state, move the copy and pass it to RequestChange,
 * whose ForceSetup call gives an owner the chance to take it with GetRequestedChange. The stored
 * state itself changes through SetDimState, so a request that no owner acts on leaves the bar
 * where it was. UpdateGraphics then carries the stored state into the control.
 */
#include "Core/Interface/ScrollbarView2.h"

#include <algorithm>
#include <cstdint>

#include "Core/Foundation/Debug.h"
#include "Core/Interface/DialogResource.h"

namespace NSRavlin {

namespace {
// The control's first range; the first update pass replaces it.
constexpr int16_t kFirstMaximum = 666;
}  // namespace

CScrollBarView2::CScrollBarView2(CGroupView* parent, EDirection direction) : CScrollBarBase(parent, direction) {
  Build(GetUnplacedRect(), kFirstMaximum);
}

CScrollBarView2::CScrollBarView2(CGroupView* parent, const CDialogItemInfo* item, EDirection direction)
    : CScrollBarBase(parent, item, direction) {
  Build(item->fRect, kFirstMaximum);
}

CScrollBarView2::~CScrollBarView2() = default;

void CScrollBarView2::RequestChange(const CDimensionState& state) {
  fRequestChangeFlag = true;
  fRequestedDimensionState = state;
  CControlView::ForceSetup();
  // Drops a request nobody took during ForceSetup, so it cannot turn up in a later, unrelated
  // pass.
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
  // Data from 0 to 100 with 20 visible gives a start of 80, which puts the end of the data at the
  // end of the view.
  state.SetVisibleStartKeepRange(state.GetEnd() - state.GetVisibleRange());
  RequestChange(state);
}

void CScrollBarView2::RequestPosition(int32_t pos) {
  CDimensionState state = fDimensionState;
  state.SetVisibleStartKeepRange(pos);
  RequestChange(state);
}

bool CScrollBarView2::RequestWheel(int32_t pixels) {
  const CDimensionState& now = fDimensionState;
  // With more visible than there is data, the subtraction falls before the start: 0 to 10 with 20
  // visible gives -10, raised here to 0.
  const int32_t last = std::max(now.GetStart(), now.GetEnd() - now.GetVisibleRange());
  const int32_t from = now.GetVisibleStart();
  // Where the visible part already lies beyond an end, the wheel only
  // brings it back.
  const int64_t wanted = int64_t{from} + pixels;
  // From 70 with a last start of 80, a wheel move of 30 wants 100 and gets 80. The sum is formed
  // in 64 bits so that a large move cannot overflow.
  const auto to = static_cast<int32_t>(pixels > 0 ? std::max<int64_t>(from, std::min<int64_t>(wanted, last))
                                                  : std::min<int64_t>(from, std::max<int64_t>(wanted, now.GetStart())));
  if (to == from) return false;
  CDimensionState state = now;
  state.SetVisibleStartKeepRange(to);
  RequestChange(state);
  return true;
}

bool CScrollBarView2::IsBigEnough() const {
  const CLocalRect rect = GetRect();
  return GetDirection() == kVertical ? rect.GetHeight() >= kMinBarLength : rect.GetWidth() >= kMinBarLength;
}

void CScrollBarView2::UpdateGraphics() {
  ControlRef control = GetNativeControl();
  if (control == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  const int32_t value = fDimensionState.GetVisibleStart();
  const int32_t minimum = fDimensionState.GetStart();
  // The control's maximum is the last visible start, not the end of the data, so it matches what
  // RequestBottom asks for.
  const int32_t maximum = fDimensionState.GetEnd() - fDimensionState.GetVisibleRange();
  const int32_t viewSize = fDimensionState.GetVisibleRange();
  if (!IsUpdateGraphicsBlocked() &&
      (control->GetValue32() != value || control->GetMinimum32() != minimum ||
       control->GetMaximum32() != maximum || control->GetViewSize() != viewSize)) {
    CMacControlState state(this);
    // The limits and view size go in before the value, so that the value is set against the new
    // range and not the old one.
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

void CScrollBarView2::RequestThumbPosition() {
  // The whole 32-bit value: a range past 32767 must not wrap while the
  // thumb is dragged.
  int32_t value;
  {
    // The inner scope ends this state object before RequestPosition starts a ForceSetup.
    CMacControlState state(this);
    value = GetNativeControl()->GetValue32();
  }
  RequestPosition(value);
}

}  // namespace NSRavlin
