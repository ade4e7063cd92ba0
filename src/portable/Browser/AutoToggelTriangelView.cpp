/*
 * Keeps a native triangle control in step with a one-byte open state. A click raises the request
 * flag, runs a set-up pass while the flag is up, and only then flips the state, so during that
 * pass GetStatus still gives the state before the click.
 */
#include "portable/Browser/AutoToggelTriangelView.h"

#include "Core/Interface/QtControl.h"

using NSRavlin::CLocalRect;

CAutoToggelTriangelView::CAutoToggelTriangelView(NSRavlin::CGroupView* parent) : CNativeControlView(parent) {
  const CLocalRect outOfView(-8000, -8000, -8000 + kSize, -8000 + kSize);
  SetNative(MacCreateNative(GetMotherWindow(), NSRavlin::kControlTriangleProc, "", outOfView, 0, 0, 1, this));
  Position(&outOfView);
}

CAutoToggelTriangelView::~CAutoToggelTriangelView() = default;

void CAutoToggelTriangelView::UpdateGraphics() { MacUpdateGraphics(fStatus != 0 ? 1 : 0); }

void CAutoToggelTriangelView::PositionChanged(const CLocalRect* oldRect, const CLocalRect* newRect) {
  CNativeControlView::PositionChanged(oldRect, newRect);
  PositionNative(*newRect);
}

void CAutoToggelTriangelView::MacControlClicked(int16_t part) {
  if (part == NSRavlin::kControlNoPart) return;
  RequestChange();
  fStatus = fStatus != 0 ? 0 : 1;
}

bool CAutoToggelTriangelView::GetRequestedChange() {
  const bool requested = fRequestChangeFlag != 0;
  fRequestChangeFlag = 0;
  return requested;
}

void CAutoToggelTriangelView::RequestChange() {
  fRequestChangeFlag = 1;
  CControlView::ForceSetup();
  // Cleared here too, so a request nobody read during the pass does not linger into a later one.
  fRequestChangeFlag = 0;
}
