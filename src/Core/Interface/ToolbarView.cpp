/*
 * Lays out a row of sub views from left to right and supplies two fillers for it, a drawn divider
 * and an empty gap. Positions follow from the order in which the views were added and from the
 * width each already has, so a view needs its final size before PositionSubViews runs. Both
 * fillers are transparent, which lets the toolbar's own background show through.
 */
#include "Core/Interface/ToolbarView.h"

#include "Core/Graphics/Canvas.h"
#include "Core/Foundation/Debug.h"
#include "Core/Interface/DialogResource.h"
#include "Core/Graphics/GraphicUtils.h"

namespace NSRavlin {

CToolbarView::CToolbarView(CGroupView* parent) : CSolidColorGroupView(parent) {
  const CLocalRect rect(-400, -kHeight, 0, 0);
  Position(&rect);
}

CToolbarView::CToolbarView(CGroupView* parent, const CDialogItemInfo* item)
    : CSolidColorGroupView(parent, item) {
  if (item->fRect.GetHeight() != kHeight) {
    _Assert(__FILE__, __LINE__);
    _Trace("WARNING!!! CToolbarView has wrong height in resource! Spank spank!");
    CLocalRect rect = item->fRect;
    rect.SetHeight(kHeight);
    Position(&rect);
  }
}

CToolbarView::~CToolbarView() = default;

void CToolbarView::PositionSubViews() {
  CGroupView::PositionSubViews();
  const CLocalRect row = GetRect();
  if (row.GetHeight() != kHeight) _Assert(__FILE__, __LINE__);
  int16_t x = static_cast<int16_t>(row.fLeft + 3);
  for (uint16_t i = 0; i < CountSubViews(); ++i) {
    CView* view = GetSubView(i);
    const CLocalRect rect = view->GetRect();
    if (rect.GetHeight() < 1 || rect.GetHeight() > kHeight || rect.GetWidth() < 1)
      _Assert(__FILE__, __LINE__);
    // Half the spare height goes above the view: one 20 high starts (28 - 20) / 2 = 4 below the
    // top.
    view->PositionXY(x, static_cast<int16_t>(row.fTop + (kHeight - rect.GetHeight()) / 2));
    x = static_cast<int16_t>(x + rect.GetWidth());
  }
}

CToolbarSeparatorView::CToolbarSeparatorView(CGroupView* parent) : CView(parent) {
  SetTransparentMode(kViewRectAllTransparent);
  const CLocalRect rect(-8, -CToolbarView::kHeight, 0, 0);
  Position(&rect);
}

CToolbarSeparatorView::~CToolbarSeparatorView() = default;

void CToolbarSeparatorView::Draw() {
  if (GetMotherWindow() == nullptr) return;
  CCanvas canvas(GetCanvasSpec());
  const CLocalRect rect = GetRect();
  // The line lies in the middle of the 8 pixels and stops 3 short of the row's top and bottom.
  DrawEtchedVerticalLine(&canvas, static_cast<int16_t>(rect.fLeft + 4), static_cast<int16_t>(rect.fTop + 3),
                         static_cast<int16_t>(rect.fTop + 25));
}

CToolbarSpaceView::CToolbarSpaceView(CGroupView* parent, int16_t width) : CView(parent) {
  SetTransparentMode(kViewRectAllTransparent);
  // The rectangle only carries the size; PositionSubViews later moves it into the row, and reports
  // a width below 1.
  const CLocalRect rect(static_cast<int16_t>(-width), -CToolbarView::kHeight, 0, 0);
  Position(&rect);
}

CToolbarSpaceView::~CToolbarSpaceView() = default;

}  // namespace NSRavlin
