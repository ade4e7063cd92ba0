/*
 * Draws group boxes whose frame follows the desktop theme, with or without a title set into the
 * top line. Setters only store new values; the update pass compares them with what was last shown
 * and invalidates the box when they differ. Drawing then uses the recorded enabled state. When a
 * box moves or is resized, only its border rings are invalidated, which is why each class selects
 * the custom mode and supplies its own ring.
 */
#include "Core/Interface/BorderView.h"

#include <cstring>

#include "Core/Graphics/Canvas.h"
#include "Core/Graphics/CanvasAttributeProxy.h"
#include "Core/Foundation/Debug.h"
#include "Core/Interface/DialogResource.h"
#include "Core/Graphics/PortRegion.h"
#include "Core/Foundation/PortString.h"
#include "Core/Interface/PortWindow.h"
#include "Core/Interface/QtControl.h"
#include "Core/Foundation/StringResource.h"

namespace NSRavlin {

namespace {

// The frame lies 4 pixels outside the inner rectangle.
constexpr int16_t kFrameInset = 4;

// Runs inside the constructors' initialiser lists, so the item is checked before the base class
// uses it. The same pointer is handed back.
const CDialogItemInfo* CheckedItem(const CDialogItemInfo* item, bool needsText) {
  if (item->fType != CDialogItemInfo::kStaticText) _Assert(__FILE__, __LINE__);
  if (needsText && item->fString[0] == 0) _Assert(__FILE__, __LINE__);
  return item;
}

// Invalidates what lies between a rectangle and the same rectangle inset,
// without erasing.
void InvalidateRing(CView* view, const CLocalRect& outer, const CLocalRect& inner) {
  // The region is the outer rectangle minus the inner one, so sub views inside the ring are not
  // redrawn.
  CRegion ring(&outer);
  ring.SubRectangle(&inner);
  view->Invalidate(&ring, false);
}

// A box draws only its frame: it is transparent, so that the view below it
// paints the background its texts are drawn on (a changed text would
// otherwise be drawn over the old one).

// The theme frame, drawn through a canvas on the view.
void DrawFrame(CView* view, const CLocalRect& frame, bool active) {
  CCanvas canvas(view->GetCanvasSpec());
  CGrafPort* port = canvas.GetProxy() != nullptr ? canvas.GetProxy()->MacGetPort() : nullptr;
  MacDrawThemePrimaryGroup(port, frame, active);
}

}  // namespace

// ---------------------------------------------------------------- CGroupBoxView

CGroupBoxView::CGroupBoxView(CGroupView* parent, const CDialogItemInfo* item)
    : CGroupView(parent, CheckedItem(item, true)) {
  CopyChars(fTitle, item->fString, kMaxTitleLength);
  SetInvalidateMode(kInvalidateCustom);
  SetTransparentMode(kViewRectAllTransparent);
}

CGroupBoxView::CGroupBoxView(CGroupView* parent, int32_t stringID) : CGroupView(parent) {
  GetMaxedResourceString(stringID, fTitle, kMaxTitleLength);
  SetInvalidateMode(kInvalidateCustom);
  SetTransparentMode(kViewRectAllTransparent);
}

CGroupBoxView::CGroupBoxView(CGroupView* parent, const char* title) : CGroupView(parent) {
  if (title == nullptr) {
    _Assert(__FILE__, __LINE__);
  } else {
    CopyChars(fTitle, title, kMaxTitleLength);
  }
  SetInvalidateMode(kInvalidateCustom);
  SetTransparentMode(kViewRectAllTransparent);
}

CGroupBoxView::~CGroupBoxView() = default;

void CGroupBoxView::SetTitle(const char* title) {
  if (title == nullptr) {
    // A null title leaves the present one in place.
    _Assert(__FILE__, __LINE__);
    return;
  }
  if (std::strlen(title) > kMaxTitleLength) _Assert(__FILE__, __LINE__);
  CopyChars(fTitle, title, kMaxTitleLength);
}

void CGroupBoxView::SetTitle(int32_t stringID) { GetMaxedResourceString(stringID, fTitle, kMaxTitleLength); }

// Copies the whole array whatever the title's length, so the buffer must have room for all 201
// bytes even when the title is short.
void CGroupBoxView::GetTitle(char* out) const { std::memcpy(out, fTitle, sizeof fTitle); }

// Leaves 16 pixels at the top for the title and 4 on the other sides. An outer rectangle of 0, 0,
// 200, 100 (left, top, right, bottom) gives 4, 16, 196, 96.
CLocalRect CGroupBoxView::GetInnerRect() const {
  const CLocalRect outer = GetOuterRect();
  return CLocalRect(static_cast<int16_t>(outer.fLeft + 4), static_cast<int16_t>(outer.fTop + 16),
                    static_cast<int16_t>(outer.fRight - 4), static_cast<int16_t>(outer.fBottom - 4));
}

void CGroupBoxView::PositionChanged(const CLocalRect* oldRect, const CLocalRect* newRect) {
  CGroupView::PositionChanged(oldRect, newRect);
}

void CGroupBoxView::InvalidateBorder(const CLocalRect& rect) {
  CLocalRect inner = rect;
  inner.fLeft = static_cast<int16_t>(inner.fLeft + 4);
  inner.fRight = static_cast<int16_t>(inner.fRight - 4);
  inner.fBottom = static_cast<int16_t>(inner.fBottom - 4);
  // Measuring text needs a canvas, and that needs a window. Without one the top edge is not moved
  // and the ring has no top strip.
  if (GetMotherWindow() != nullptr) {
    CCanvas canvas(GetCanvasSpec());
    inner.fTop = static_cast<int16_t>(inner.fTop + canvas.GetTextHeight(CABCCanvas::GetDefaultFontSpec()));
  }
  InvalidateRing(this, rect, inner);
}

void CGroupBoxView::CustomInvalidate(const CLocalRect* oldRect, const CLocalRect* newRect) {
  // The old ring is included so that the frame disappears from its former place, the new one so
  // that it appears where the box is now.
  InvalidateBorder(*oldRect);
  InvalidateBorder(*newRect);
}

void CGroupBoxView::UpdateGraphics() {
  // DrawExceptSubViews reads the recorded flag and not IsEnabled, so a box changes its look only
  // after this pass has noted the change.
  if (fDrawnEnabledFlag != IsEnabled()) {
    fDrawnEnabledFlag = IsEnabled();
    Invalidate(true);
  }
  if (std::strcmp(fTitle, fShownTitle) != 0) {
    // Recording the shown title keeps later passes from invalidating again until the title next
    // changes.
    std::memcpy(fShownTitle, fTitle, sizeof fTitle);
    Invalidate(true);
  }
  CGroupView::UpdateGraphics();
}

void CGroupBoxView::DrawExceptSubViews() {
  if (GetMotherWindow() == nullptr) return;
  const CLocalRect outer = GetOuterRect();
  CLocalRect frame = GetInnerRect();
  // Growing by 4 undoes the side and bottom insets but only part of the top one. With an outer top
  // of 0 the inner top is 16 and the frame line lies at 12, with the title's baseline at 13.
  frame.Grow(kFrameInset);
  DrawFrame(this, frame, fDrawnEnabledFlag);
  if (fTitle[0] == 0) return;
  CCanvas canvas(GetCanvasSpec());
  const CFontSpec font = CABCCanvas::GetDefaultFontSpec();
  const auto baseline = static_cast<int16_t>(frame.fTop + 1);
  // The frame line must not run through the title.
  const int16_t width = canvas.GetTextWidth(fTitle, font);
  // The cleared strip reaches 3 pixels beyond the text on both sides: a title 50 wide is drawn
  // from 12 to 62 and the strip runs from 9 to 65.
  CLocalRect behind(static_cast<int16_t>(outer.fLeft + 9),
                    static_cast<int16_t>(baseline - canvas.GetTextBaseline(font)),
                    static_cast<int16_t>(outer.fLeft + 9 + width + 6), GetInnerRect().fTop);
  // This must come after the frame and before the text, since it wipes out the piece of frame line
  // behind the title.
  canvas.DrawRect(&behind, GetBackgroundColor());
  canvas.DrawText(static_cast<int16_t>(outer.fLeft + 12), baseline, fTitle, font,
                  fDrawnEnabledFlag ? CRGBColor::kBlack : CRGBColor::GetMetallicShadow());
}

// ---------------------------------------------------------------- CUntitledGroupBoxView

CUntitledGroupBoxView::CUntitledGroupBoxView(CGroupView* parent) : CGroupView(parent) {
  SetInvalidateMode(kInvalidateCustom);
  SetTransparentMode(kViewRectAllTransparent);
}

CUntitledGroupBoxView::CUntitledGroupBoxView(CGroupView* parent, const CDialogItemInfo* item)
    : CGroupView(parent, CheckedItem(item, false)) {
  SetInvalidateMode(kInvalidateCustom);
  SetTransparentMode(kViewRectAllTransparent);
}

CUntitledGroupBoxView::~CUntitledGroupBoxView() = default;

// The inset is the same on all four sides, so growing the result by kFrameInset in
// DrawExceptSubViews gives the outer rectangle again.
CLocalRect CUntitledGroupBoxView::GetInnerRect() const {
  CLocalRect inner = GetOuterRect();
  inner.Shrink(kFrameInset);
  return inner;
}

void CUntitledGroupBoxView::CustomInvalidate(const CLocalRect* oldRect, const CLocalRect* newRect) {
  for (const CLocalRect* rect : {oldRect, newRect}) {
    CLocalRect inner = *rect;
    // The ring is 5 pixels wide, one more than the inset of the inner rectangle.
    inner.Shrink(5);
    InvalidateRing(this, *rect, inner);
  }
}

void CUntitledGroupBoxView::UpdateGraphics() {
  if (fDrawnEnabledFlag != IsEnabled()) {
    fDrawnEnabledFlag = IsEnabled();
    Invalidate(true);
  }
  CGroupView::UpdateGraphics();
}

void CUntitledGroupBoxView::DrawExceptSubViews() {
  if (GetMotherWindow() == nullptr) return;
  CLocalRect frame = GetInnerRect();
  frame.Grow(kFrameInset);
  DrawFrame(this, frame, fDrawnEnabledFlag);
}

}  // namespace NSRavlin
