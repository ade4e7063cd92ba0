#include "Core/Interface/ScrollView.h"

#include <algorithm>
#include <limits>

#include "Core/Graphics/Canvas.h"
#include "Core/Interface/PortWindow.h"

namespace NSRavlin {

namespace {

// A shift for the window's pixel move; one beyond the view's size moves
// everything out, which a 16-bit value always can.
int16_t PixelMove(int64_t shift) {
  return static_cast<int16_t>(std::clamp<int64_t>(shift, -32767, 32767));
}

}  // namespace

CScrollView::CScrollView(CGroupView* superView) : CScrollView(superView, kWrappingOffsets) {}

// All of the 32-bit range is visible at first, so a wrapping offset starts
// at its lowest value, which shifts pixels exactly like 0.
CScrollView::CScrollView(CGroupView* superView, EOffsetMode mode)
    : CGroupView(superView),
      fVerticalDimension(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()),
      fHorizontalDimension(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()),
      fOffsetMode(mode) {
  if (mode == kOffsetsFromCorner) SetOffsetsUnlimited(0, 0);
  SetInvalidateMode(kInvalidateNewArea);
}

void CScrollView::SetOffsetsUnlimited(int32_t horisontal, int32_t vertical) {
  fHorizontalDimension.SetVisibleStart(horisontal);
  fVerticalDimension.SetVisibleStart(vertical);
}

void CScrollView::SetShownOffsets(int32_t horisontal, int32_t vertical) {
  fShownHorisontalOffset = horisontal;
  fShownVerticalOffset = vertical;
}

void CScrollView::PreScroll() {}
void CScrollView::PostScroll() {}

CLocalRect CScrollView::GetInnerRect() const {
  CLocalRect inner = GetOuterRect();
  inner.fLeft = Low16(inner.fLeft, fShownHorisontalOffset);
  inner.fTop = Low16(inner.fTop, fShownVerticalOffset);
  return inner;
}

int64_t CScrollView::OffsetShift(int32_t offset, int32_t shown) const {
  if (fOffsetMode == kWrappingOffsets) return Low16(offset, shown);
  return int64_t{offset} - shown;
}

void CScrollView::Draw() {
  CABCWindow* window = GetMotherWindow();
  if (window == nullptr) return;
  CABCWindow::CClipRect clip(window, GetOuterRect());
  CGroupView::Draw();
}

void CScrollView::UpdateGraphics() {
  CABCWindow* window = GetMotherWindow();
  std::unique_ptr<CCanvas> canvas;
  std::unique_ptr<CABCWindow::CClipRect> clip;
  if (window != nullptr) {
    canvas = std::make_unique<CCanvas>(GetCanvasSpec());
    clip = std::make_unique<CABCWindow::CClipRect>(window, GetOuterRect());
  }
  CGroupView::UpdateGraphics();  // sub views still placed for the old offsets
  fDrawnEnabledFlag = IsEnabled();

  const int64_t dx = OffsetShift(GetHorisontalOffset(), fShownHorisontalOffset);
  const int64_t dy = OffsetShift(GetVerticalOffset(), fShownVerticalOffset);
  if (dx == 0 && dy == 0) return;
  SetShownOffsets(GetHorisontalOffset(), GetVerticalOffset());

  if (window == nullptr) {
    // Without a window there are no pixels to move: only the places.
    PositionSubViews();
    return;
  }
  // The pixels about to move must be current.
  window->ForcePaint();
  PreScroll();
  window->PositionSubViews();
  PositionSubViews();
  // The moves above must not repaint everything: the pixels move instead.
  Validate();
  ScrollPixels(*window, PixelMove(-dx), PixelMove(-dy));
  PostScroll();
}

void CScrollView::ScrollPixels(CABCWindow& window, int16_t dx, int16_t dy) {
  window.ScrollRect(GetOuterRect(), dx, dy);
}

}  // namespace NSRavlin
