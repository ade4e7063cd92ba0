#include "Core/Interface/ScrollView.h"

#include <limits>

#include "Core/Graphics/Canvas.h"
#include "Core/Interface/PortWindow.h"

namespace NSRavlin {

namespace {

// The low 16 bits of a - b, as a signed pixel shift.
int16_t PixelShift(int32_t a, int32_t b) {
  return static_cast<int16_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

}  // namespace

// All of the 32-bit range is visible at first, so each offset starts at
// its lowest value, which shifts pixels exactly like 0.
CScrollView::CScrollView(CGroupView* superView)
    : CGroupView(superView),
      fVerticalDimension(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()),
      fHorizontalDimension(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()) {
  SetInvalidateMode(kInvalidateNewArea);
}

CLocalRect CScrollView::GetInnerRect() const {
  CLocalRect inner = GetOuterRect();
  inner.fLeft = PixelShift(inner.fLeft, fShownHorisontalOffset);
  inner.fTop = PixelShift(inner.fTop, fShownVerticalOffset);
  return inner;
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

  const int16_t dx = PixelShift(GetHorisontalOffset(), fShownHorisontalOffset);
  const int16_t dy = PixelShift(GetVerticalOffset(), fShownVerticalOffset);
  if (dx == 0 && dy == 0) return;
  fShownHorisontalOffset = GetHorisontalOffset();
  fShownVerticalOffset = GetVerticalOffset();

  if (window == nullptr) {
    // Without a window there are no pixels to move: only the places.
    PositionSubViews();
    return;
  }
  // The pixels about to move must be current.
  window->ForcePaint();
  window->PositionSubViews();
  PositionSubViews();
  // The moves above must not repaint everything: the pixels move instead.
  Validate();
  window->ScrollRect(GetOuterRect(), static_cast<int16_t>(-dx), static_cast<int16_t>(-dy));
}

}  // namespace NSRavlin
