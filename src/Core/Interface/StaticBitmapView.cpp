/*
 * Draws one bitmap through a clip on the view's rectangle, and asks for a redraw when the enabled
 * state differs from the one last noted.
 */
#include "Core/Interface/StaticBitmapView.h"

#include "Core/Graphics/Canvas.h"
#include "Core/Interface/PortWindow.h"

namespace NSRavlin {

CStaticBitmapView::CStaticBitmapView(CGroupView* parent, TBitmapID bitmap)
    : CView(parent), fBitmapID(bitmap) {}

CStaticBitmapView::~CStaticBitmapView() = default;

void CStaticBitmapView::Draw() {
  CABCWindow* window = GetMotherWindow();
  if (window == nullptr) return;
  CCanvas canvas(GetCanvasSpec());
  const CLocalRect rect = GetRect();
  // Must stay in scope until DrawBitmap returns, since an unscaled bitmap can be larger than the
  // view.
  CABCWindow::CClipRect clip(window, rect);
  canvas.DrawBitmap(rect.fLeft, rect.fTop, fBitmapID);
}

// The bitmap looks the same either way; a change only redraws it.
void CStaticBitmapView::UpdateGraphics() {
  if (fDrawnEnabledFlag != IsEnabled()) {
    fDrawnEnabledFlag = IsEnabled();
    Invalidate(true);
  }
}

}  // namespace NSRavlin
