/*
 * Turns wheel turns, scrolling keys and mouse tracking on a native scroll bar into the request
 * methods that a derived bar implements. Nothing here moves the thumb or stores a position; the
 * derived bar carries the request to its owner. The constructors only check their arguments, so a
 * derived constructor must call Build to get a native control. Drawing and both wheel paths depend
 * on IsBigEnough.
 */
#include "Core/Interface/ScrollbarBase.h"

#include "Core/Graphics/Canvas.h"
#include "Core/Foundation/Debug.h"
#include "Core/Interface/DialogResource.h"

namespace NSRavlin {

CScrollBarBase::CScrollBarBase(CGroupView* parent, EDirection direction)
    : CNativeControlView(parent), fDirection(direction) {
  if (direction != kVertical && direction != kHorizontal) _Assert(__FILE__, __LINE__);
}

CScrollBarBase::CScrollBarBase(CGroupView* parent, const CDialogItemInfo* item, EDirection direction)
    : CNativeControlView(parent, item), fDirection(direction) {
  if (direction != kVertical && direction != kHorizontal) _Assert(__FILE__, __LINE__);
  if (item->fType != CDialogItemInfo::kUserItem) _Assert(__FILE__, __LINE__);
}

CScrollBarBase::~CScrollBarBase() = default;

void CScrollBarBase::Build(const CLocalRect& controlRect, int16_t maximum) {
  SetNative(MacCreateNative(GetMotherWindow(), kControlScrollBarLiveProc, "", controlRect, 0, 0, maximum, this));
}

CLocalRect CScrollBarBase::GetUnplacedRect() const {
  return fDirection == kHorizontal ? CLocalRect(-100, -kBarThickness, 0, 0)
                                   : CLocalRect(-kBarThickness, -100, 0, 0);
}

bool CScrollBarBase::Wheel(const CWheelSpec& wheel) {
  // The bar's own axis goes first and the other one only fills in for 0: a vertical bar given
  // fDeltaY 0 and fDeltaX 30 requests 30. When the bar can't move, the wheel goes on to CView.
  int32_t pixels = fDirection == kVertical ? wheel.fDeltaY : wheel.fDeltaX;
  if (pixels == 0) pixels = fDirection == kVertical ? wheel.fDeltaX : wheel.fDeltaY;
  if (pixels != 0 && IsBigEnough() && RequestWheel(pixels)) return true;
  return CView::Wheel(wheel);
}

// Without the fallback to the other axis, a sideways wheel over a group with two bars can't turn
// the vertical one.
bool CScrollBarBase::WheelInGroup(const CWheelSpec& wheel) {
  const int32_t pixels = fDirection == kVertical ? wheel.fDeltaY : wheel.fDeltaX;
  return pixels != 0 && IsBigEnough() && RequestWheel(pixels);
}

void CScrollBarBase::RequestFromKeySpec(const CKeySpec* key) {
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

void CScrollBarBase::PositionChanged(const CLocalRect* oldRect, const CLocalRect* newRect) {
  CView::PositionChanged(oldRect, newRect);
  PositionNative(*newRect);
}

void CScrollBarBase::Draw() {
  if (IsBigEnough()) {
    CNativeControlView::Draw();
    return;
  }
  // Too short for arrows and thumb: an empty framed box.
  if (GetMotherWindow() == nullptr) return;
  CCanvas canvas(GetCanvasSpec());
  CLocalRect rect = GetRect();
  canvas.DrawFrame(&rect, CRGBColor::kBlack);
  // Shrinking by 1 keeps the erase inside the frame just drawn.
  rect.Shrink(1);
  EraseRect(&rect);
}

void CScrollBarBase::MacActionCallback(int16_t part) {
  switch (part) {
    case kControlUpButtonPart:
    case kControlDownButtonPart:
    case kControlPageUpPart:
    case kControlPageDownPart:
      // The new position must reach the control during the passes.
      EndBlockingUpdateGraphics();
      // The requests run between the two blocking calls, which must stay paired: leaving early
      // would keep updates unblocked for the rest of the tracking.
      if (part == kControlUpButtonPart) RequestLineUp();
      if (part == kControlDownButtonPart) RequestLineDown();
      if (part == kControlPageUpPart) RequestPageUp();
      if (part == kControlPageDownPart) RequestPageDown();
      StartBlockingUpdateGraphics();
      break;
    case kControlIndicatorPart:
      // The user holds the thumb: the passes must not move it back.
      RequestThumbPosition();
      break;
    default:
      _Assert(__FILE__, __LINE__);
      break;
  }
}

}  // namespace NSRavlin
