/*
 * Implements a scrolling view that also scrolls by itself while the mouse rests near one of its
 * edges, and a container that lays it out with two scroll bars and a corner box. The view keeps
 * two pairs of offsets: the wanted ones, which scrolling sets, and the shown ones, which tell
 * where the content stands on the screen now. Scrolling writes the wanted pair and asks for a
 * setup pass when it differs from the shown pair. The container carries bar requests into the view
 * in HandleChangeRequests and the view's extents back to the bars in SetupState. State meant for
 * drawing is copied to its shown twin in UpdateGraphics, so painting follows what was last
 * updated.
 */
#include "portable/Cables/ScrollViewWithBars.h"

#include <algorithm>

#include "Core/Interface/ABCApplication.h"
#include "Core/Graphics/Canvas.h"
#include "Core/Foundation/Debug.h"
#include "Core/Graphics/GraphicUtils.h"
#include "Core/Graphics/PortRegion.h"
#include "Core/Interface/PortWindow.h"
#include "Core/Graphics/RGBColor.h"
#include "Core/Interface/ScrollbarView2.h"
#include "Core/Foundation/Timer.h"

using namespace NSRavlin;

namespace {

// Clock values wrap: compare them by difference.
int32_t TicksSince(uint32_t now, uint32_t then) { return static_cast<int32_t>(now - then); }

// `offset` moved by `delta` within 0..limit; an offset already past the
// limit only comes back.
int32_t WheelOffset(int32_t offset, int32_t delta, int32_t limit) {
  // With limit 100, an offset of 120 moved by +10 stays 120, because the outer max refuses to pull
  // it back; moved by -30 it becomes 90. The second branch mirrors this at 0, so a negative offset
  // can only rise.
  if (delta > 0) return std::max(offset, std::min(offset + delta, limit));
  return std::min(offset, std::max(offset + delta, 0));
}

}  // namespace

// --- CScrollViewEx

CScrollViewEx::CScrollViewEx(CGroupView* parent) : CScrollView(parent, kOffsetsFromCorner) {
  // A resize invalidates what it uncovers itself.
  SetInvalidateMode(kInvalidateNothing);
}

CScrollViewEx::~CScrollViewEx() = default;

// A 16-bit distance from the content's corner, read into the content's
// reach of -16,384 .. 49,151.
int32_t CScrollViewEx::ContentDistance(int16_t coordinate, int16_t corner) {
  // A distance of -25,536 is taken as 40,000, while -16,384 stays as it is. Content further out
  // than this reach would be read as lying on the other side of the corner.
  int32_t distance = Low16(coordinate, corner);
  if (distance < -16384) distance += 65536;
  return distance;
}

int32_t CScrollViewEx::ContentX(int16_t x) const { return ContentDistance(x, GetInnerRect().fLeft); }
int32_t CScrollViewEx::ContentY(int16_t y) const { return ContentDistance(y, GetInnerRect().fTop); }

// The subviews stand where the shown offsets put them, so the shown pair, not the wanted one,
// turns the union into window coordinates.
SAreaRect CScrollViewEx::GetContextRect() const {
  SAreaRect content;  // the corner itself always stays inside
  for (CView* view : GetSubViewList()) {
    const CLocalRect rect = view->GetRect();
    SAreaRect place;
    place.fLeft = ContentX(rect.fLeft);
    place.fTop = ContentY(rect.fTop);
    // The unsigned cast keeps an extent right when the 16-bit edge has wrapped: left 30,000 and
    // right -25,536 differ by -55,536, which becomes 10,000.
    place.fRight = place.fLeft + static_cast<uint16_t>(rect.fRight - rect.fLeft);
    place.fBottom = place.fTop + static_cast<uint16_t>(rect.fBottom - rect.fTop);
    content.Add(place);
  }
  // The extra extent joins after the union, so it lengthens the scroll range without any subview
  // being there.
  content.fRight += fExtraContextWidth;
  content.fBottom += fExtraContextHeight;
  // To window coordinates, from the unwrapped corner.
  content.Offset(GetOuterRect().fLeft - GetShownHorisontalOffset(),
                 GetOuterRect().fTop - GetShownVerticalOffset());
  return content;
}

// Left names the way the content moves, so the offset grows. The limit is 0 when the content is
// narrower than the view, and unlike the wheel this clamp pulls back an offset already past the
// limit.
void CScrollViewEx::AutoScrollLeft(uint8_t step) {
  const int32_t limit = std::max<int32_t>(0, GetContextRect().GetWidth() - GetOuterRect().GetWidth());
  ScrollTo(std::clamp<int32_t>(GetHorisontalOffset() + step, 0, limit), GetVerticalOffset());
}

void CScrollViewEx::AutoScrollUp(uint8_t step) {
  const int32_t limit = std::max<int32_t>(0, GetContextRect().GetHeight() - GetOuterRect().GetHeight());
  ScrollTo(GetHorisontalOffset(), std::clamp<int32_t>(GetVerticalOffset() + step, 0, limit));
}

void CScrollViewEx::AutoScrollRight(uint8_t step) {
  ScrollTo(std::max<int32_t>(0, GetHorisontalOffset() - step), GetVerticalOffset());
}

void CScrollViewEx::AutoScrollDown(uint8_t step) {
  ScrollTo(GetHorisontalOffset(), std::max<int32_t>(0, GetVerticalOffset() - step));
}

bool CScrollViewEx::Wheel(const NSRavlin::CWheelSpec& wheel) {
  const SAreaRect context = GetContextRect();
  const CLocalRect outer = GetOuterRect();
  const int32_t horisontal = WheelOffset(GetHorisontalOffset(), wheel.fDeltaX,
                                         std::max<int32_t>(0, context.GetWidth() - outer.GetWidth()));
  const int32_t vertical = WheelOffset(GetVerticalOffset(), wheel.fDeltaY,
                                       std::max<int32_t>(0, context.GetHeight() - outer.GetHeight()));
  // When neither axis can move, for example at the end of the content, the event goes to the base
  // class instead of being consumed here.
  if (horisontal == GetHorisontalOffset() && vertical == GetVerticalOffset())
    return CScrollView::Wheel(wheel);
  ScrollTo(horisontal, vertical);
  return true;
}

// Callers clamp first, since the offsets are stored as given. The setup pass is requested only
// when the wanted place differs from the shown one.
void CScrollViewEx::ScrollTo(int32_t horisontal, int32_t vertical) {
  SetOffsetsUnlimited(horisontal, vertical);
  if (horisontal != GetShownHorisontalOffset() || vertical != GetShownVerticalOffset())
    CABCApplication::ForceSetup();
}

// The range starts at the wanted offset, so the bar can follow a scroll before the content has
// moved on the screen.
CDimensionState CScrollViewEx::GetVerticalDimensionState() const {
  CDimensionState state(0, GetContextRect().GetHeight());
  state.SetVisibleRange(GetVerticalOffset(), GetVerticalOffset() + GetOuterRect().GetHeight());
  return state;
}

CDimensionState CScrollViewEx::GetHorizontalDimensionState() const {
  CDimensionState state(0, GetContextRect().GetWidth());
  state.SetVisibleRange(GetHorisontalOffset(), GetHorisontalOffset() + GetOuterRect().GetWidth());
  return state;
}

void CScrollViewEx::EnableAutoScroll(int16_t extraWidth, int16_t extraHeight) {
  // Forgetting the direction makes Idle treat a mouse already in an edge band as just arrived, so
  // the start delay runs in full.
  fAutoScrollDirection = kNone;
  fIsAutoScrollOn = true;
  fExtraContextWidth = extraWidth;
  fExtraContextHeight = extraHeight;
}

// The offsets are left alone here and may now lie beyond the shorter content; RestoreAutoScroll,
// called afterwards, brings them back into range.
void CScrollViewEx::DisableAutoScroll() {
  fExtraContextWidth = 0;
  fExtraContextHeight = 0;
  fIsAutoScrollOn = false;
}

void CScrollViewEx::RestoreAutoScroll() {
  LimitScrollViewToContext(GetContextRect(), GetOuterRect(), GetHorisontalOffset(), GetVerticalOffset());
  CABCApplication::ForceSetup();
}

// The view must sit directly in a CScrollViewContainer; any other parent, or none, is reported and
// nothing is moved.
void CScrollViewEx::RePositionContainer() {
  auto* container = dynamic_cast<CScrollViewContainer*>(GetSuperView());
  if (container == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  container->PositionSubViews();
}

void CScrollViewEx::Idle() {
  CScrollView::Idle();
  if (!fIsAutoScrollOn || GetMotherWindow() == nullptr) return;
  const CMouse::CLocalState mouse = GetMouseState();
  const uint32_t now = CTimer::GetSystemTick();
  const CLocalRect r = GetOuterRect();
  const int32_t x = mouse.fX;
  const int32_t y = mouse.fY;
  const bool inRows = y >= r.fTop && y < r.fBottom;
  const bool inColumns = x >= r.fLeft && x < r.fRight;

  EAutoScrollDirection direction = kNone;
  int32_t step = 0;
  // The step grows towards the edge: here it is 1 at the innermost pixel and kAutoScrollBand at
  // the outermost. The right and bottom bands run from 0 to kAutoScrollBand - 1. Left and right
  // are tested first, so they win over up and down in the corners.
  if (inRows && x >= r.fLeft && x < r.fLeft + kAutoScrollBand) {
    direction = kLeft;
    step = kAutoScrollBand - (x - r.fLeft);
  } else if (inRows && x >= r.fRight - kAutoScrollBand && x < r.fRight) {
    direction = kRight;
    step = x - (r.fRight - kAutoScrollBand);
  } else if (inColumns && y >= r.fTop && y < r.fTop + kAutoScrollBand) {
    direction = kUp;
    step = (r.fTop + kAutoScrollBand) - y;
  } else if (inColumns && y >= r.fBottom - kAutoScrollBand && y < r.fBottom) {
    direction = kDown;
    step = y - (r.fBottom - kAutoScrollBand);
  }

  // Entering, leaving or changing a band restarts both clocks and scrolls nothing in this call.
  if (direction != fAutoScrollDirection) {
    fAutoScrollDirection = direction;
    fScrollTimeOut = now;
    // The step pace counts from entering too, so a reference from long ago
    // (past half the clock's range) cannot hold the steps back.
    fScrollSpeedRef = now;
    return;
  }
  if (direction == kNone) return;
  if (TicksSince(now, fScrollTimeOut) <= kAutoScrollDelayTicks) return;
  if (TicksSince(now, fScrollSpeedRef) < kAutoScrollStepTicks) return;
  fScrollSpeedRef = now;
  // The step is at most kAutoScrollBand, so the cast is lossless as long as the band is no wider
  // than 255.
  const auto pixels = static_cast<uint8_t>(step);
  // The direction names the edge the mouse is at, while the methods name the way the content
  // moves, hence the opposite pairs.
  switch (direction) {
    case kLeft:
      AutoScrollRight(pixels);
      break;
    case kRight:
      AutoScrollLeft(pixels);
      break;
    case kUp:
      AutoScrollDown(pixels);
      break;
    case kDown:
      AutoScrollUp(pixels);
      break;
    case kNone:
      break;
  }
}

void CScrollViewEx::ScrollPixels(CABCWindow& window, int16_t dx, int16_t dy) {
  fValidateRect = GetOuterRect();  // the whole view is current before its pixels move
  CScrollView::ScrollPixels(window, dx, dy);
}

// An old rectangle equal to a default one means the view had no place yet, so there is no content
// to hold in place and no pixels that are still valid.
void CScrollViewEx::PositionChanged(const CLocalRect* oldRect, const CLocalRect* newRect) {
  const CLocalRect unplaced;
  if (oldRect->IsEqual(&unplaced)) {
    fValidateRect = CLocalRect();  // first placement
  } else {
    ResizeView(*oldRect, *newRect);
  }
  CScrollView::PositionChanged(oldRect, newRect);
}

void CScrollViewEx::ResizeView(const CLocalRect& oldRect, const CLocalRect& newRect) {
  // The content keeps its place on the screen for now.
  int32_t horisontal = GetHorisontalOffset();
  int32_t vertical = GetVerticalOffset();
  int32_t shownHorisontal = GetShownHorisontalOffset();
  int32_t shownVertical = GetShownVerticalOffset();
  // If the left edge goes from 10 to 20 with a shown offset of 5, the shown offset becomes 15 and
  // the content stays at x = 5. The wanted offset becomes 15 too, then 5 once dx = -10 is added,
  // so the next update moves the content 10 to the right. A scroll still pending on this axis is
  // replaced.
  if (newRect.fLeft != oldRect.fLeft) {
    shownHorisontal += newRect.fLeft - oldRect.fLeft;
    horisontal = shownHorisontal;
  }
  if (newRect.fTop != oldRect.fTop) {
    shownVertical += newRect.fTop - oldRect.fTop;
    vertical = shownVertical;
  }
  SetShownOffsets(shownHorisontal, shownVertical);
  // Where the upper left corner moved, the content follows the moved edge:
  // the next update scrolls it there.
  const int32_t dx = oldRect.fLeft - newRect.fLeft;
  const int32_t dy = oldRect.fTop - newRect.fTop;
  SAreaRect context = GetContextRect();
  // The limits must be checked against the place the content will have after following the edge,
  // not its present one.
  context.Offset(-dx, -dy);
  horisontal += dx;
  vertical += dy;
  LimitScrollViewToContext(context, newRect, horisontal, vertical);
  // Only the overlap of the old and new rectangles still holds current pixels; the rest of the new
  // one is invalidated below.
  fValidateRect = oldRect;
  fValidateRect.Intersect(newRect);
  CRegion uncovered;
  uncovered.OrRectangle(&newRect);
  uncovered.SubRectangle(&oldRect);
  Invalidate(&uncovered, true);
}

void CScrollViewEx::LimitScrollViewToContext(const SAreaRect& context, const CLocalRect& view,
                                             int32_t horisontal, int32_t vertical) {
  // An empty strip past the content's end is closed by lowering the offset, but never below 0:
  // offset 30 with a gap of 20 gives 10, with a gap of 50 gives 0. Content smaller than the view
  // therefore rests at its start. With the lock on, the offsets are stored unchanged, even
  // negative ones.
  if (!fIsLimitLockOn) {
    const int32_t below = view.fBottom - context.fBottom;
    if (below > 0) vertical -= std::min(std::max<int32_t>(vertical, 0), below);
    const int32_t right = view.fRight - context.fRight;
    if (right > 0) horisontal -= std::min(std::max<int32_t>(horisontal, 0), right);
    vertical = std::max<int32_t>(vertical, 0);
    horisontal = std::max<int32_t>(horisontal, 0);
  }
  SetOffsetsUnlimited(horisontal, vertical);
}

// --- CScrollViewContainer

CScrollViewContainer::CScrollViewContainer(CGroupView* parent, EWindowPosition position)
    : CGroupView(parent),
      fHBar(std::make_unique<CScrollBarView2>(this, CScrollBarView2::kHorizontal)),
      fVBar(std::make_unique<CScrollBarView2>(this, CScrollBarView2::kVertical)),
      fWindowPosition(position) {
  SetTransparentMode(kViewRectAllTransparent);
}

CScrollViewContainer::~CScrollViewContainer() { Dispose(); }

// The container holds one scroll view at a time and deletes it in Dispose. A view that is already
// a subview is not added twice.
void CScrollViewContainer::AddScrollView(CScrollViewEx* scrollView) {
  if (fScrollView != nullptr || scrollView == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  if (!IsSubView(scrollView)) AddSubView(scrollView);
  fScrollView = scrollView;
}

// Clearing the pointer takes the view out of reach of Dispose, which will then not delete it.
void CScrollViewContainer::RemoveScrollView() {
  if (fScrollView == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  RemoveSubView(fScrollView);
  fScrollView = nullptr;
}

CLocalRect CScrollViewContainer::GetInnerRect() const {
  return fScrollView != nullptr ? fScrollView->GetOuterRect() : GetOuterRect();
}

CLocalRect CScrollViewContainer::GetCornerRect() const {
  CLocalRect corner = GetOuterRect();
  // The extra 1 lines the corner up with the vertical bar: with a right edge of 300 and a bar
  // width of 16 both start at 285.
  corner.fLeft = static_cast<int16_t>(corner.fRight - CScrollBarView2::GetSystemScrollBarWidth() + 1);
  corner.fTop = static_cast<int16_t>(corner.fBottom - CScrollBarView2::GetSystemScrollBarHeight());
  return corner;
}

// The pointers are cleared, so a second call does nothing. PositionSubViews uses the bars without
// a null test and must not run after this.
void CScrollViewContainer::Dispose() {
  delete fScrollView;
  fScrollView = nullptr;
  fHBar.reset();
  fVBar.reset();
}

void CScrollViewContainer::HandleChangeRequests() {
  if (fScrollView != nullptr) {
    CDimensionState state;
    // A bar that is switched off is not asked, so it cannot move the view.
    if (fIsHBarOn && fHBar->GetRequestedChange(state)) fScrollView->SetHorisontalOffset(state.GetVisibleStart());
    if (fIsVBarOn && fVBar->GetRequestedChange(state)) fScrollView->SetVerticalOffset(state.GetVisibleStart());
  }
  CGroupView::HandleChangeRequests();
}

void CScrollViewContainer::SetupState() {
  CABCWindow* window = GetMotherWindow();
  fMacIsCorner3D = window != nullptr && window == CABCWindow::GetNonFloatingSelected();
  if (fScrollView != nullptr) {
    // This must come first, because it decides which bars receive a state below.
    MacDisableScrollbarsIfToSmall();
    if (fIsVBarOn) fVBar->SetDimState(fScrollView->GetVerticalDimensionState());
    if (fIsHBarOn) fHBar->SetDimState(fScrollView->GetHorizontalDimensionState());
  }
  CGroupView::SetupState();
}

// The test reads the bars' placed rectangles, so it reflects the last PositionSubViews.
void CScrollViewContainer::MacDisableScrollbarsIfToSmall() {
  fIsVBarOn = fVBar->GetRect().GetHeight() >= kMinBarLength;
  fVBar->SetEnabled(fIsVBarOn);
  fIsHBarOn = fHBar->GetRect().GetWidth() >= kMinBarLength;
  fHBar->SetEnabled(fIsHBarOn);
}

void CScrollViewContainer::UpdateGraphics() {
  fIsHBarShownOn = fIsHBarOn;
  fIsVBarShownOn = fIsVBarOn;
  // The corner is repainted only when its look changes, and drawing reads the shown flag set here.
  if (fMacIsCorner3D != fMacIsCornerShown3D) {
    fMacIsCornerShown3D = fMacIsCorner3D;
    const CLocalRect corner = GetCornerRect();
    Invalidate(&corner, true);
  }
  CGroupView::UpdateGraphics();
}

void CScrollViewContainer::DrawExceptSubViews() {
  if (fWindowPosition != kTop || GetMotherWindow() == nullptr) return;
  CCanvas canvas(GetCanvasSpec());
  CLocalRect corner = GetCornerRect();
  if (fMacIsCornerShown3D) {
    DrawOutwardButtonStyleMetallicFrame(&canvas, &corner);
    // The fill stays 2 pixels inside so that it does not paint over the frame just drawn.
    corner.Shrink(2);
    canvas.DrawRect(&corner, CRGBColor::kGray);
  } else {
    canvas.DrawRect(&corner, CRGBColor::kLightGray);
  }
}

void CScrollViewContainer::PositionChanged(const CLocalRect* oldRect, const CLocalRect* newRect) {
  // The corner box hangs on the right and bottom edges alone, so moving just the left or top edge
  // leaves it valid.
  if (oldRect->fRight != newRect->fRight || oldRect->fBottom != newRect->fBottom) {
    const CLocalRect corner = GetCornerRect();
    Invalidate(&corner, true);
  }
  CGroupView::PositionChanged(oldRect, newRect);
}

void CScrollViewContainer::PositionSubViews() {
  const int16_t w = CScrollBarView2::GetSystemScrollBarWidth();
  const int16_t h = CScrollBarView2::GetSystemScrollBarHeight();
  const CLocalRect r = GetOuterRect();
  const bool bottom = fWindowPosition == kBottom;

  // For a 300 by 200 area at 0,0 and 16-pixel bars, the horizontal bar starts at row 184 and ends
  // at column 286, overlapping the vertical bar, which starts at 285, by one column. With kBottom
  // it sits one row lower, at 185.
  CLocalRect hRect(r.fLeft, static_cast<int16_t>(r.fBottom - h + (bottom ? 1 : 0)),
                   static_cast<int16_t>(r.fRight - w + 2), 0);
  // In a kBottom container lower than the bar, the bar would begin above the area, so it is held
  // at the top edge.
  if (bottom && r.GetHeight() < h) hRect.fTop = r.fTop;
  hRect.SetHeight(h);
  fHBar->Position(&hRect);

  CLocalRect vRect(static_cast<int16_t>(r.fRight - w + 1), r.fTop, 0,
                   static_cast<int16_t>(r.fBottom - h + 1 + (bottom ? 1 : 0)));
  vRect.SetWidth(w);
  fVBar->Position(&vRect);

  if (fScrollView != nullptr) {
    CLocalRect view = r;
    // In the same example the view ends at column 285 and at the horizontal bar's top, so it meets
    // both bars without a gap.
    view.fRight = static_cast<int16_t>(r.fRight - (w - 1));
    view.fBottom = hRect.fTop;
    fScrollView->Position(&view);
  }
}
