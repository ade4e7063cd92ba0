/*
 * Turns presses on a native pair of arrows into requests to change a number that is kept
 * elsewhere. MacActionCallback maps the pressed part to +1 or -1, RequestChange publishes it and
 * runs ForceSetup, and GetRequestedChange lets the owner collect it during that call. The request
 * is withdrawn as soon as ForceSetup returns, so it has to be collected from within that pass.
 */
#include "Core/Interface/UpDownButtonView.h"

#include "Core/Foundation/Debug.h"
#include "Core/Interface/DialogResource.h"

namespace NSRavlin {

CUpDownButtonView::CUpDownButtonView(CGroupView* parent) : CNativeControlView(parent) {
  Build(CLocalRect(-kWidth, -kHeight, 0, 0));
}

CUpDownButtonView::CUpDownButtonView(CGroupView* parent, const CDialogItemInfo* item)
    : CNativeControlView(parent, item) {
  if (item->fType != CDialogItemInfo::kUserItem || item->fRect.GetWidth() != kWidth ||
      item->fRect.GetHeight() != kHeight)
    _Assert(__FILE__, __LINE__);
  Build(item->fRect);
}

CUpDownButtonView::~CUpDownButtonView() = default;

void CUpDownButtonView::Build(const CLocalRect& rect) {
  // The value stays 0; the range only lets both arrows work.
  SetNative(MacCreateNative(GetMotherWindow(), kControlLittleArrowsProc, "", rect, 0, -32768, 32767, this));
  // The control already exists here, because PositionChanged moves it along with the view.
  Position(&rect);
}

void CUpDownButtonView::PositionChanged(const CLocalRect* oldRect, const CLocalRect* newRect) {
  if (newRect->GetWidth() != kWidth || newRect->GetHeight() != kHeight) _Assert(__FILE__, __LINE__);
  CView::PositionChanged(oldRect, newRect);
  PositionNative(*newRect);
}

void CUpDownButtonView::Draw() { CNativeControlView::Draw(); }

// Only the enabled state is pushed: the arrows have no value.
void CUpDownButtonView::UpdateGraphics() { MacUpdateGraphics(0); }

void CUpDownButtonView::MacActionCallback(int16_t part) {
  if (part != kControlUpButtonPart && part != kControlDownButtonPart) _Assert(__FILE__, __LINE__);
  if (GetNativeControl()->GetValue() != 0) _Assert(__FILE__, __LINE__);
  // Any other part was reported above and makes no request.
  if (part == kControlUpButtonPart) RequestChange(+1);
  if (part == kControlDownButtonPart) RequestChange(-1);
}

void CUpDownButtonView::RequestChange(int16_t delta) {
  fRequestedChangeDelta = delta;
  fRequestChangeFlag = true;
  CControlView::ForceSetup();
  // An uncollected request ends here; the delta field means nothing while the flag is down.
  fRequestedChangeDelta = 666;
  fRequestChangeFlag = false;
}

bool CUpDownButtonView::GetRequestedChange(int16_t* delta) {
  if (!fRequestChangeFlag) return false;
  if (delta != nullptr) *delta = fRequestedChangeDelta;
  // Cleared by the first successful call, so one request cannot be applied twice.
  fRequestedChangeDelta = 0;
  fRequestChangeFlag = false;
  return true;
}

}  // namespace NSRavlin
