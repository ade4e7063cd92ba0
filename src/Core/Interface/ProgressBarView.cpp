/*
 * Wraps a platform progress control in a slightly larger view. Both constructors end in Build,
 * which creates the control and then positions the view; PositionChanged keeps the control inset
 * from the view after that. SetPos only stores a value, and UpdateGraphics later carries it to the
 * control.
 */
#include "Core/Interface/ProgressBarView.h"

#include "Core/Foundation/Debug.h"
#include "Core/Interface/DialogResource.h"

namespace NSRavlin {

const int16_t kMacProgressBarThickness = 14;
const int16_t kMacProgressBarResourceThickness = 12;
const int16_t kMacProgressBarBorder = static_cast<int16_t>((16 - kMacProgressBarThickness) / 2);

CProgressBarView::CProgressBarView(CGroupView* parent) : CNativeControlView(parent) {
  Build(CLocalRect(-100, -kHeight, 0, 0));
}

CProgressBarView::CProgressBarView(CGroupView* parent, const CDialogItemInfo* item)
    : CNativeControlView(parent, item) {
  if (item->fRect.GetHeight() != kMacProgressBarResourceThickness) _Assert(__FILE__, __LINE__);
  CLocalRect viewRect = item->fRect;
  // A layout item 12 high becomes 12 + 2 + 2 = 16, the kHeight that PositionChanged asserts.
  viewRect.Grow(2);
  Build(viewRect);
}

CProgressBarView::~CProgressBarView() = default;

void CProgressBarView::Build(const CLocalRect& viewRect) {
  SetTransparentMode(kViewRectRectOpaque);
  CLocalRect controlRect = viewRect;
  controlRect.Shrink(kMacProgressBarBorder);
  SetNative(MacCreateNative(GetMotherWindow(), kControlProgressBarProc, "", controlRect, 0, 0, 1000, this));
  Position(&viewRect);
}

void CProgressBarView::SetPos(uint16_t pos) {
  // 1000 and 6666 pass, 1001 asserts and leaves the earlier position in place.
  if (pos > 1000 && pos != kIndeterminate) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  fPos = pos;
}

void CProgressBarView::UpdateGraphics() {
  // The flag is sent on every pass, so going from kIndeterminate back to a number such as 500 also
  // clears the moving state.
  const unsigned char indeterminate = fPos == kIndeterminate ? 1 : 0;
  {
    CMacControlState state(this);
    MacSetData(GetNativeControl(), &indeterminate, 1, kControlProgressBarIndeterminateTag);
  }
  MacUpdateGraphics(static_cast<int16_t>(fPos));
}

void CProgressBarView::PositionChanged(const CLocalRect* oldRect, const CLocalRect* newRect) {
  if (newRect->GetHeight() != kHeight) _Assert(__FILE__, __LINE__);
  CView::PositionChanged(oldRect, newRect);
  CLocalRect controlRect = *newRect;
  controlRect.Shrink(kMacProgressBarBorder);
  PositionNative(controlRect);
}

CLocalRect CProgressBarView::GetUsedRectangle() {
  CLocalRect used = GetRect();
  used.Shrink(kMacProgressBarBorder);
  return used;
}

}  // namespace NSRavlin
