// The view tree: CView, CGroupView and CSolidColorGroupView.

#include "Core/Interface/View.h"

#include <algorithm>
#include <cstring>

#include "Core/Interface/ABCApplication.h"
#include "Core/Graphics/Canvas.h"
#include "Core/Foundation/Debug.h"
#include "Core/Interface/PortMenu.h"
#include "Core/Interface/PortWindow.h"
#include "Core/Interface/NativeWindow.h"
#include "Core/Foundation/StringResource.h"
#include "Core/Foundation/Timer.h"

namespace NSRavlin {

// The one view, across all windows, that holds the mouse capture, or null. Taking the capture
// boosts idling once and each way of giving it up unboosts once, so the two calls must stay paired
// with changes of this pointer.
CView* CView::gMouseCaptureOwner = nullptr;
// Works like the mouse capture, with its own idle boost; the two can be held by different views at
// the same time.
CView* CView::gKeyboardCaptureOwner = nullptr;
// The view last passed to SetMouseView. It has had MouseEntered but not yet MouseExited.
CView* CView::gMouseCursorView = nullptr;
// Set once a drag has obtained the mouse capture; a second drag is refused while it is not null.
CABCDragDrop* CView::gDragDropManager = nullptr;

namespace {

CView::TToolTipStringReader gToolTipStringReader = nullptr;

// The tool tip being timed or shown.
struct SToolTipState {
  // Null while the mouse is over nothing that has a tip.
  const CView* fView = nullptr;  // the view whose tip it is
  uint32_t fSinceMS = 0;         // when the mouse came over it
  bool fShown = false;
  bool fDismissed = false;  // a press took it away: not again over this view
};
SToolTipState gToolTip;

// Hides the tip but keeps fView and fDismissed, so the caller decides whether the same view may
// show it again.
void TakeToolTipDown() {
  if (gToolTip.fShown) CWindowSystem::Get()->HideToolTip();
  gToolTip.fShown = false;
}

// The view itself or the nearest enclosing one with a tip text.
const CView* ToolTipOwner(const CView* view) {
  for (; view != nullptr; view = view->GetSuperView()) {
    const char* text = view->GetToolTipText();
    // An empty text counts as no tip, so a view with an empty tip shows the one of its super view.
    if (text != nullptr && text[0] != 0) return view;
  }
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- CView

CView::CView(CGroupView* superView) {
  // The view is listed in its group from here on, while the constructors of derived classes have
  // still to run.
  if (superView != nullptr) {
    superView->AddSubView(this);
    fSuperView = superView;
  }
}

CView::CView(CGroupView* superView, const CViewItemInfo* itemInfo) {
  // Set directly and not through Position: the derived part does not exist yet, so its
  // PositionChanged could not be reached, and there is no old area to repaint.
  if (itemInfo != nullptr) fRect = itemInfo->fRect;
  if (superView != nullptr) {
    superView->AddSubView(this);
    fSuperView = superView;
  }
}

CView::~CView() {
  // The tip state holds a plain pointer to this view, so the whole state is reset, not just the
  // tip hidden.
  if (gToolTip.fView == this) {
    TakeToolTipDown();
    gToolTip = SToolTipState();
  }
  fToolTipID.reset();
  // No exit notice: the view is going.
  if (gMouseCursorView == this) gMouseCursorView = nullptr;

  // Fetched while the super view link is still in place, since the window is found by climbing
  // that link.
  CABCWindow* window = fSuperView != nullptr ? GetMotherWindow() : nullptr;
  if (gMouseCaptureOwner == this) {
    gMouseCaptureOwner = nullptr;
    // A drag in progress held this capture: it cannot end any more.
    gDragDropManager = nullptr;
    // Balances the boost from BeginMouseCapture. CaptureLost is not called, because an override in
    // a derived class is already destroyed at this point.
    CABCApplication::UnboostIdle();
    if (window != nullptr) window->EndMouseCapture(this);
  }
  if (gKeyboardCaptureOwner == this) {
    gKeyboardCaptureOwner = nullptr;
    CABCApplication::UnboostIdle();
  }
  if (fSuperView != nullptr) {
    if (window != nullptr) {
      // The window must not go on pointing to a view that no longer exists.
      window->ForgetView(this);
      // Has to come before RemoveSubView: without a super view the window and the limiting
      // rectangles can no longer be found, and the old picture would stay on the screen.
      if (fInvalidateMode != kInvalidateNothing) Invalidate(true);
      window->RemoveFromTabOrder(this);
    }
    fSuperView->RemoveSubView(this);
    fSuperView = nullptr;
  }
  fSizerInfo.reset();
}

// A tree built without a window (a panel made headless) simply has no
// mother window; only operations that need one report its absence.
CABCWindow* CView::GetMotherWindow() const {
  return fSuperView != nullptr ? fSuperView->GetMotherWindow() : nullptr;
}

void CView::Idle() {}

void CView::Click(const CClickSpec&) {
  if (CanHaveFocus() && IsEnabled()) SetFocus();
}

void CView::Drop(const CDropSpec&) {}
void CView::Release() {}
void CView::MouseEntered() {}
void CView::MouseExited() {}

void CView::HandleKeyDownUp(const CKeySpec* key) {
  // A key that no override handles climbs from group to group and is dropped at the top.
  if (fSuperView != nullptr) fSuperView->HandleKeyDownUp(key);
}

void CView::CaptureLost() {}

bool CView::Wheel(const CWheelSpec& wheel) {
  // A wheel turn climbs only through enabled super views. In a group it arrives at
  // CGroupView::Wheel, which first offers it to the sub views through WheelInGroup.
  return fSuperView != nullptr && fSuperView->IsEnabled() && fSuperView->Wheel(wheel);
}

bool CView::WheelInGroup(const CWheelSpec&) { return false; }

void CView::SetMouseCursor() {
  if (fSuperView != nullptr)
    fSuperView->SetMouseCursor();
  else
    CMouse::SetArrowShape();
}

void CView::HandleFocusLost() {}
void CView::HandleFocusRecieved() {}

void CView::SetupMenus(CMenuBar* menuBar) {
  if (fSuperView != nullptr) fSuperView->SetupMenus(menuBar);
}

void CView::HandleMenuSelection(CMenuBar* menuBar, uint32_t commandID) {
  if (fSuperView != nullptr) fSuperView->HandleMenuSelection(menuBar, commandID);
}

bool CView::WantsDrag(const char*) { return false; }
void CView::HandleDrag(const char*, int32_t, const unsigned char*) {}
void CView::Draw() {}
void CView::UpdateGraphics() {}

CRGBColor CView::GetBackgroundColor() const {
  // The question climbs to the nearest super view that answers for itself. A view without a super
  // view has nobody to ask, which is reported, and white is used.
  if (fSuperView == nullptr) {
    _Assert(__FILE__, __LINE__);
    return CRGBColor::kWhite;
  }
  return fSuperView->GetBackgroundColor();
}

void CView::DoContextMenu(const CLocalPoint& point) {
  // The request stands only while ForceSetup runs. Whoever wants to open the menu has to ask
  // IsContextMenuRequested within that call; afterwards the flag is taken back, so an unanswered
  // request does not turn up later.
  fRequestContextMenu = true;
  fRequestContextMenuPosition = point;
  CABCApplication::ForceSetup();
  fRequestContextMenu = false;
}

bool CView::IsContextMenuRequested(CLocalPoint& point) {
  // Without a request the point is left untouched. With one, the flag is cleared, so only the
  // first caller gets it.
  if (!fRequestContextMenu) return false;
  fRequestContextMenu = false;
  point = fRequestContextMenuPosition;
  return true;
}

void CView::PositionChanged(const CLocalRect*, const CLocalRect*) {}

CLocalRect CView::GetUsedRectangle() {
  _Assert(__FILE__, __LINE__);  // views in kViewRectRectOpaque must say
  return CLocalRect();
}

// The caller owns the region that an override returns; PunchOutDrawingAreaFromRegion deletes it
// after use and cuts nothing for null.
CRegion* CView::CreateUsedRegion() {
  _Assert(__FILE__, __LINE__);  // views in kViewRectMixed must say
  return nullptr;
}

// Takes out of the region what this view paints opaquely itself, so that the group behind does not
// paint its background there first. A wrong transparent mode shows up as a hole (too much cut) or
// as needless double painting (too little).
void CView::PunchOutDrawingAreaFromRegion(CRegion* region) {
  switch (fTransparentMode) {
    case kViewRectAllTransparent:
      break;
    case kViewRectAllOpaque: {
      CLocalRect used = fRect;
      // Only the part inside all the super views is cut; a view that lies wholly outside them cuts
      // nothing.
      if (LimitRectToSuperViews(&used)) region->SubRectangle(&used);
      break;
    }
    case kViewRectRectOpaque: {
      CLocalRect used = GetUsedRectangle();
      if (LimitRectToSuperViews(&used)) region->SubRectangle(&used);
      break;
    }
    case kViewRectMixed: {
      std::unique_ptr<CRegion> used(CreateUsedRegion());
      if (used && LimitRegionToSuperViews(used.get())) region->SubRegion(used.get());
      break;
    }
    default:
      _Assert(__FILE__, __LINE__);
      break;
  }
}

void CView::CustomInvalidate(const CLocalRect*, const CLocalRect*) {
  _Assert(__FILE__, __LINE__);  // views in kInvalidateCustom must say
}

void CView::Primed() {}

// The rectangle that sub views are limited to when they invalidate. CGroupView narrows it to its
// inner rectangle.
CLocalRect CView::GetInvalidateLimitRect() const { return GetRect(); }

void* CView::GetNative() const { return nullptr; }

uint32_t CView::GetContextHelpID() {
  // 0 stands for "not set": the nearest super view with an ID supplies it, and 0 comes back if
  // none has one.
  if (fContextHelpID != 0) return fContextHelpID;
  if (fSuperView != nullptr) return fSuperView->GetContextHelpID();
  return 0;
}

void CView::SetToolTipText(const char* text) {
  auto tip = std::make_unique<CMacToolTip>();
  if (text != nullptr) {
    std::strncpy(tip->fText, text, CMacToolTip::kMaxLength);
    // strncpy writes no terminating zero when the text fills the whole length, so it is set by
    // hand.
    tip->fText[CMacToolTip::kMaxLength] = 0;
  }
  fToolTipID = std::move(tip);
}

void CView::SetToolTipTextID(int32_t stringID) {
  // Zeroed first, so a reader that writes nothing gives an empty tip and not leftover stack
  // contents.
  char text[CMacToolTip::kMaxLength + 1] = {0};
  // The string manager serves the text unless another reader was installed.
  if (gToolTipStringReader != nullptr)
    gToolTipStringReader(stringID, text, CMacToolTip::kMaxLength);
  else
    GetMaxedResourceString(stringID, text, CMacToolTip::kMaxLength);
  text[CMacToolTip::kMaxLength] = 0;
  SetToolTipText(text);
}

// Has to be called again and again with the view under the mouse, because each call only moves the
// tip one step on: a new owner starts the wait, a press ends it, and the first call after the
// delay shows the tip.
void CView::TrackToolTip(CView* under) {
  const CView* owner = ToolTipOwner(under);
  // Unsigned 32-bit time: a wait begun at 4294967290 and checked at 10 has lasted 16 ms.
  const uint32_t now = CTimer::GetSystemMS();
  // The owner is compared, not the view under the mouse, so moving between sub views that share a
  // group's tip does not restart the wait. Leaving the owner resets fDismissed too, so the tip can
  // show again on return.
  if (owner != gToolTip.fView) {
    TakeToolTipDown();
    gToolTip = SToolTipState();
    gToolTip.fView = owner;
    gToolTip.fSinceMS = now;
    return;
  }
  if (owner == nullptr || gToolTip.fShown || gToolTip.fDismissed) return;
  const CMouse::CGlobalState mouse = CMouse::GetState();
  if (mouse.fDownFlag) {
    gToolTip.fDismissed = true;
    return;
  }
  // Clock values are compared by their difference, which survives the wrap.
  if (now - gToolTip.fSinceMS < kToolTipDelayMS) return;
  CWindowSystem::Get()->ShowToolTip(CGlobalPoint(mouse.fX, mouse.fY), owner->GetToolTipText());
  gToolTip.fShown = true;
}

// The owner is remembered as dismissed even if its tip was still waiting, so it does not appear
// until the mouse has gone to another owner and come back.
void CView::DismissToolTip() {
  TakeToolTipDown();
  if (gToolTip.fView != nullptr) gToolTip.fDismissed = true;
}

const CView* CView::GetShownToolTipView() { return gToolTip.fShown ? gToolTip.fView : nullptr; }

// Returns the reader it replaces, so a caller can put that one back; null selects the string
// manager again.
CView::TToolTipStringReader CView::SetToolTipStringReader(TToolTipStringReader reader) {
  TToolTipStringReader previous = gToolTipStringReader;
  gToolTipStringReader = reader;
  return previous;
}

void CView::MouseCaptureLost() {
  // Loss by a view that does not hold the capture is quietly ignored.
  if (gMouseCaptureOwner != this) return;
  // The pointer is cleared before CaptureLost, so the handler already finds the capture free and
  // may begin a new one.
  gMouseCaptureOwner = nullptr;
  CABCApplication::UnboostIdle();
  CaptureLost();
}

void CView::KeyboardCaptureLost() {
  // Stricter than the mouse version: a loss by a view that is not the holder is reported.
  if (gKeyboardCaptureOwner != this) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  gKeyboardCaptureOwner = nullptr;
  CABCApplication::UnboostIdle();
  CaptureLost();
}

void CView::HandleChangeRequests() {}
void CView::SetupState() {}

void CView::AddToEndOfTabOrder() {
  CABCWindow* window = GetMotherWindow();
  if (window == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  window->AddToEndOfTabOrderList(this);
}

void CView::RemoveFromTabOrder() {
  // Without a window there is no tab order to leave, so this is no error, unlike adding.
  CABCWindow* window = GetMotherWindow();
  if (window != nullptr) window->RemoveFromTabOrderList(this);
}

void CView::FWSetFocusToThisView() {
  CABCWindow* window = GetMotherWindow();
  if (window == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  // The old focus view has to be gone before this is called. Breaches of this and of the next
  // condition are reported, but the focus is still set.
  if (window->GetFocusViewPtr() != nullptr) _Assert(__FILE__, __LINE__);
  if (!CanHaveFocus()) _Assert(__FILE__, __LINE__);
  // The pointer and the native focus are settled first, so HandleFocusRecieved and the setup after
  // it run with this view as the focus view.
  window->SetFocusViewPtr(this);
  window->MacClearKeyboardFocus();
  HandleFocusRecieved();
  CABCApplication::ForceSetup();
}

void CView::FWSetNoFocus() {
  CABCWindow* window = GetMotherWindow();
  if (window == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  if (!CanHaveFocus()) _Assert(__FILE__, __LINE__);
  if (window->GetFocusViewPtr() != this) _Assert(__FILE__, __LINE__);
  // Neither another view nor a native control may hold the focus here; the counterpart to
  // FWSetFocusToThisView clears only the view pointer.
  if (window->MacGetKeyboardFocus() != nullptr) _Assert(__FILE__, __LINE__);
  window->SetFocusViewPtr(nullptr);
  HandleFocusLost();
  CABCApplication::ForceSetup();
}

CView* CView::GetViewAtCoord(int16_t x, int16_t y) {
  // A point outside the view goes to the super view, which is null at the top; CGroupView searches
  // its sub views as well.
  return IsCoordInView(x, y) ? this : fSuperView;
}

CCanvasToWindowLink* CView::GetCanvasSpec() const {
  // Null without a window, so code that paints has to check either the window or the link before
  // it draws.
  CABCWindow* window = GetMotherWindow();
  if (window == nullptr) {
    _Assert(__FILE__, __LINE__);
    return nullptr;
  }
  return window->GetCanvasSpec();
}

// --- geometry

void CView::Position(const CLocalRect* rect) {
  // An unchanged rectangle ends here: no PositionChanged, no new layout and no repainting.
  if (fRect.IsEqual(rect)) return;
  const CLocalRect oldRect = fRect;
  fRect = *rect;
  // A copy, so that the arguments stay the same if PositionChanged moves the view again. fRect
  // already has the new value when the handler runs.
  const CLocalRect newRect = fRect;
  // The handler goes first, so sub views and native controls are in their new places before the
  // areas are marked for repainting.
  PositionChanged(&oldRect, &newRect);
  InvalidateFromPositionChange(&oldRect, &newRect);
}

void CView::PositionXY(int16_t x, int16_t y) {
  CLocalRect rect = fRect;
  rect.Position(x, y);
  Position(&rect);
}

void CView::SetSize(int16_t width, int16_t height) {
  CLocalRect rect = fRect;
  rect.SetSize(width, height);
  Position(&rect);
}

void CView::PositionRelative(int16_t x, int16_t y, int16_t width, int16_t height) {
  if (fSuperView == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  // Turned into window coordinates once, here: with an inner rectangle starting at (10, 20), x = 5
  // and y = 5 give (15, 25). If the group moves later, the view follows only when PositionSubViews
  // places it again.
  const CLocalRect inner = fSuperView->GetInnerRect();
  CLocalRect rect(x, y, static_cast<int16_t>(x + width), static_cast<int16_t>(y + height));
  rect.Offset(inner.fLeft, inner.fTop);
  Position(&rect);
}

void CView::PositionRelative(int16_t x, int16_t y) {
  PositionRelative(x, y, fRect.GetWidth(), fRect.GetHeight());
}

// --- invalidation

void CView::Invalidate(bool limitToSuperViews) {
  const CLocalRect rect = fRect;
  Invalidate(&rect, limitToSuperViews);
}

void CView::Invalidate(const CLocalRect* rect, bool limitToSuperViews) {
  CABCWindow* window = GetMotherWindow();
  // Nothing is marked for a window that is absent or not shown.
  if (window == nullptr || !window->IsShown()) return;
  if (limitToSuperViews) {
    // Works on a copy, because limiting changes the rectangle in place and the caller's must stay
    // as it is.
    CLocalRect limited = *rect;
    if (!LimitRectToSuperViews(&limited)) return;
    window->Invalidate(&limited);
  } else {
    window->Invalidate(rect);
  }
}

void CView::Invalidate(const CRegion* region, bool limitToSuperViews) {
  CABCWindow* window = GetMotherWindow();
  if (window == nullptr || !window->IsShown()) return;
  if (limitToSuperViews) {
    CRegion limited(*region);
    if (!LimitRegionToSuperViews(&limited)) return;
    window->Invalidate(&limited);
  } else {
    window->Invalidate(region);
  }
}

void CView::Validate() {
  const CLocalRect rect = fRect;
  Validate(&rect);
}

void CView::Validate(const CLocalRect* rect) {
  CABCWindow* window = GetMotherWindow();
  if (window == nullptr || !window->IsShown()) return;
  CLocalRect limited = *rect;
  if (LimitRectToSuperViews(&limited)) window->Validate(&limited);
}

// Cuts the rectangle down in place to what every super view lets through. A rectangle from x = 0
// to 100 under a group whose limit is 10 to 60 becomes 10 to 60. The view's own rectangle plays no
// part. On false nothing is left, and the contents must not be used.
bool CView::LimitRectToSuperViews(CLocalRect* rect) const {
  for (const CGroupView* ancestor = fSuperView; ancestor != nullptr;
       ancestor = ancestor->GetSuperView()) {
    if (!rect->Intersect(ancestor->GetInvalidateLimitRect())) return false;
  }
  return true;
}

bool CView::LimitRegionToSuperViews(CRegion* region) const {
  for (const CGroupView* ancestor = fSuperView; ancestor != nullptr;
       ancestor = ancestor->GetSuperView()) {
    const CLocalRect limit = ancestor->GetInvalidateLimitRect();
    region->AndRectangle(&limit);
    // Stops as soon as nothing remains; as with the rectangle, the caller then has nothing to mark
    // or cut.
    if (region->IsEmpty()) return false;
  }
  return true;
}

// Runs after the move and does not limit the areas to the super views, so the place the view has
// left is repainted even where it now lies outside its group.
void CView::InvalidateFromPositionChange(const CLocalRect* oldRect, const CLocalRect* newRect) {
  switch (fInvalidateMode) {
    case kInvalidateNothing:
      break;
    case kInvalidateAllViewOnResize:
      Invalidate(oldRect, false);
      Invalidate(newRect, false);
      break;
    case kInvalidateNewArea:
      if (oldRect->fLeft == newRect->fLeft && oldRect->fTop == newRect->fTop) {
        // A pure resize: only what one of the two rectangles covers.
        CRegion changed(oldRect);
        // Inverting leaves what is in exactly one of the two: growing from 100 to 120 wide at the
        // same height leaves the strip from 100 to 120, and shrinking back leaves the same strip.
        changed.InvertRectangle(newRect);
        Invalidate(&changed, false);
      } else {
        Invalidate(oldRect, false);
        Invalidate(newRect, false);
      }
      break;
    case kInvalidateCustom:
      CustomInvalidate(oldRect, newRect);
      break;
    default:
      _Assert(__FILE__, __LINE__);
      break;
  }
}

// --- painting

void CView::EraseRect(CLocalRect* rect) const {
  // GetCanvasSpec has already reported a missing window, so this only stops.
  CCanvasToWindowLink* link = GetCanvasSpec();
  if (link == nullptr) return;
  CCanvas canvas(link);
  canvas.DrawRect(rect, GetBackgroundColor());
}

void CView::Erase() const {
  CLocalRect rect = fRect;
  EraseRect(&rect);
}

void CView::DeepDrawPartial(CLocalRect* rect) {
  CABCWindow* window = GetMotherWindow();
  if (window == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  // The drawing is left to the window and is not limited to this view's rectangle.
  window->DrawComplete(rect);
}

// --- enabling and focus

void CView::SetEnabled(bool enabled) {
  if (fEnabledFlag == enabled) return;
  // Only this view's own flag changes. Sub views notice it because IsEnabled asks upwards, which
  // is why the focus is also taken from a sub view that holds it.
  fEnabledFlag = enabled;
  if (!enabled && DoesThisOrSubViewHaveFocus()) {
    CABCWindow* window = GetMotherWindow();
    if (window == nullptr) {
      _Assert(__FILE__, __LINE__);
      return;
    }
    window->LoseViewFocus();
  }
}

// Enabled means that this view and all its super views are enabled; one disabled group switches
// off everything below it.
bool CView::IsEnabled() const {
  if (!fEnabledFlag) return false;
  if (fSuperView == nullptr) return true;
  return fSuperView->IsEnabled();
}

bool CView::IsEnabledWhenActive() const {
  // Unlike in IsEnabled, the flag of the topmost view does not count.
  if (fSuperView == nullptr) return true;
  return fEnabledFlag && fSuperView->IsEnabledWhenActive();
}

void CView::SetFocus() {
  if (!CanHaveFocus()) _Assert(__FILE__, __LINE__);
  if (!fEnabledFlag) return;
  CABCWindow* window = GetMotherWindow();
  if (window != nullptr) window->SetFocusView(this);
}

bool CView::HasFocus() const {
  CABCWindow* window = GetMotherWindow();
  return window != nullptr && window->GetFocusView() == this;
}

bool CView::DoesThisOrSubViewHaveFocus() const {
  CABCWindow* window = GetMotherWindow();
  if (window == nullptr) return false;
  // The climb starts at the focus view and ends at the window's root. The test for this view comes
  // first, so the root itself can match too.
  const CView* root = window->GetRootView();
  for (const CView* view = window->GetFocusView(); view != nullptr; view = view->GetSuperView()) {
    if (view == this) return true;
    if (view == root) return false;
  }
  return false;
}

// --- mouse

CMouse::CLocalState CView::GetMouseState() const {
  CABCWindow* window = GetMotherWindow();
  if (window == nullptr) {
    _Assert(__FILE__, __LINE__);
    return CMouse::CLocalState();
  }
  return window->GetMouseState();
}

bool CView::IsMouseInsideView() const {
  const CMouse::CLocalState state = GetMouseState();
  return IsCoordInView(state.fX, state.fY);
}

// False means another view holds the capture, and the caller must then not act as if it had the
// mouse. It also works without a window, in which case just the shared pointer is set.
bool CView::BeginMouseCapture() {
  if (gMouseCaptureOwner == this) {
    // Already held: begun twice. Counting the boost again would leak it.
    _Assert(__FILE__, __LINE__);
    return true;
  }
  if (gMouseCaptureOwner != nullptr) return false;
  CABCWindow* window = GetMotherWindow();
  if (window != nullptr) window->BeginMouseCapture(this);
  gMouseCaptureOwner = this;
  CABCApplication::BoostIdle();
  return true;
}

void CView::EndMouseCapture() {
  if (gMouseCaptureOwner != this) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  // Given up before the window is told, so a loss notice that came back to this view would be
  // ignored by MouseCaptureLost.
  gMouseCaptureOwner = nullptr;
  CABCApplication::UnboostIdle();
  CABCWindow* window = GetMotherWindow();
  if (window != nullptr) window->EndMouseCapture(this);
}

void CView::SetMouseView(CView* view) {
  // Must return for the same view, or each repeated call would send a false exit and enter.
  if (view == gMouseCursorView) return;
  // The old view hears of the exit while it is still the recorded one, and the new view is
  // recorded before it hears of the enter. Null stands for no view under the mouse.
  if (gMouseCursorView != nullptr) gMouseCursorView->MouseExited();
  gMouseCursorView = view;
  if (view != nullptr) view->MouseEntered();
}

bool CView::BeginDragDrop(CABCDragDrop* dragDrop) {
  if (gDragDropManager != nullptr) {
    _Assert(__FILE__, __LINE__);
    return false;
  }
  // The drag lives on the mouse capture, so the manager is recorded only once the capture has been
  // obtained.
  if (!BeginMouseCapture()) return false;
  gDragDropManager = dragDrop;
  return true;
}

void CView::EndDragDrop(CABCDragDrop* dragDrop) {
  if (dragDrop != gDragDropManager) _Assert(__FILE__, __LINE__);
  EndMouseCapture();
  gDragDropManager = nullptr;
}

// --- keyboard capture

bool CView::BeginKeyboardCapture() {
  CABCWindow* window = GetMotherWindow();
  // Keys go to the selected non-floating window, so a view elsewhere is refused without a report.
  if (window == nullptr || window != CABCWindow::GetNonFloatingSelected()) return false;
  if (gKeyboardCaptureOwner == this) {
    _Assert(__FILE__, __LINE__);
    return true;
  }
  if (gKeyboardCaptureOwner != nullptr) return false;
  gKeyboardCaptureOwner = this;
  CABCApplication::BoostIdle();
  return true;
}

void CView::EndKeyboardCapture() {
  if (gKeyboardCaptureOwner != this) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  gKeyboardCaptureOwner = nullptr;
  CABCApplication::UnboostIdle();
}

// --- context menus

bool CView::DoContextMenuUtil(const CLocalPoint& point, CMenu* menu, uint16_t* chosenItem,
                              CMenu** chosenMenu) {
  *chosenItem = 666;
  *chosenMenu = nullptr;
  CABCWindow* window = GetMotherWindow();
  if (window == nullptr || menu == nullptr) {
    _Assert(__FILE__, __LINE__);
    return false;
  }
  // Window-local coordinates have their origin at the client area's
  // top-left corner.
  CGlobalRect client;
  // The menu wants global coordinates: with a client area starting at 100, a local x of 25 becomes
  // 125.
  window->GetClientRect(&client);
  const auto globalX = static_cast<int16_t>(client.fLeft + point.fX);
  const auto globalY = static_cast<int16_t>(client.fTop + point.fY);
  return menu->DoContextMenu(window, globalX, globalY, chosenItem, chosenMenu);
}

// --- layout hints and checks

void CView::SetSizerInfo(const CSizerInfo& info) {
  if (fSizerInfo) _Assert(__FILE__, __LINE__);
  fSizerInfo = std::make_unique<CSizerInfo>(info);
  // The smallest size always comes from the current rectangle, whatever the passed info holds, so
  // the view must have its starting size before this call.
  fSizerInfo->fMinViewSize = fRect;
}

// Slides the view across the window's inner width, drawing it at each pixel, and then restores its
// place. With a width of 50 and an inner range of 0 to 200 it draws at x = 0 to 149. fRect is
// changed directly, so no PositionChanged and no invalidation takes place.
void CView::FlabberGhast() {
  CABCWindow* window = GetMotherWindow();
  if (window == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  const CLocalRect saved = fRect;
  const CLocalRect inner = window->GetInnerRect();
  const int16_t width = saved.GetWidth();
  for (int32_t x = inner.fLeft; x < inner.fRight - width; ++x) {
    fRect.Position(static_cast<int16_t>(x), saved.fTop);
    Draw();
  }
  fRect = saved;
}

// ---------------------------------------------------------------- CGroupView

CGroupView::CGroupView(CGroupView* superView) : CView(superView) {
  // A plain group paints nothing of its own, so it cuts nothing from the background behind it and
  // repaints nothing when moved; its sub views do both for themselves.
  SetTransparentMode(kViewRectAllTransparent);
  SetInvalidateMode(kInvalidateNothing);
}

CGroupView::CGroupView(CGroupView* superView, const CViewItemInfo* itemInfo)
    : CView(superView, itemInfo) {
  SetTransparentMode(kViewRectAllTransparent);
  SetInvalidateMode(kInvalidateNothing);
}

CGroupView::~CGroupView() {
  // Sub views still listed outlive their group: they must not point to it.
  if (!fSubViewList.empty()) _Assert(__FILE__, __LINE__);
  // With the link cleared, a later destructor of such a view does not call RemoveSubView on a
  // group that is gone.
  for (CView* view : fSubViewList) view->fSuperView = nullptr;
  fSubViewList.clear();
}

CLocalRect CGroupView::GetInnerRect() const { return GetRect(); }

void CGroupView::PositionSubViews() {}

void CGroupView::DrawExceptSubViews() { CView::Draw(); }

// The order of adding is the order of layout, of hit tests and of painting. The view is not taken
// out of another group's list, so it must have left that group before.
void CGroupView::AddSubView(CView* view) {
  if (IsSubView(view)) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  fSubViewList.push_back(view);
  view->fSuperView = this;
}

void CGroupView::RemoveSubView(CView* view) {
  auto it = std::find(fSubViewList.begin(), fSubViewList.end(), view);
  if (it == fSubViewList.end()) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  // Only unlinks the view; deleting it is left to the caller.
  fSubViewList.erase(it);
  view->fSuperView = nullptr;
}

bool CGroupView::IsSubView(const CView* view) const {
  return std::find(fSubViewList.begin(), fSubViewList.end(), view) != fSubViewList.end();
}

// The passes walk by index, so that a list changed by a handler is not
// walked through invalid iterators.
void CGroupView::Idle() {
  for (size_t i = 0; i < fSubViewList.size(); ++i) fSubViewList[i]->Idle();
}

void CGroupView::Click(const CClickSpec& click) {
  // The group may take the focus first; a sub view clicked below can then take it over.
  CView::Click(click);
  if (!IsPointInView(click.GetX(), click.GetY())) return;
  for (CView* view : fSubViewList) {
    // A disabled view is passed over and the search goes on, so a view listed later at the same
    // point can still get the click.
    if (view->IsCoordInView(click.GetX(), click.GetY()) && view->IsEnabled()) {
      view->Click(click);
      // Returning at once also matters because the handler may have changed the list this loop
      // walks.
      return;
    }
  }
}

void CGroupView::Drop(const CDropSpec& drop) {
  if (!IsPointInView(drop.GetX(), drop.GetY())) return;
  for (CView* view : fSubViewList) {
    if (view->IsCoordInView(drop.GetX(), drop.GetY()) && view->IsEnabled()) {
      view->Drop(drop);
      return;
    }
  }
}

// Paints in two steps: first the group's own background, clipped to what the sub views leave free,
// then the sub views. No pixel under an opaque sub view is painted twice, which avoids flicker.
void CGroupView::Draw() {
  CABCWindow* window = GetMotherWindow();
  if (window == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  CCanvas canvas(GetCanvasSpec());
  {
    std::unique_ptr<CRegion> background(CreateSubViewClipRegion());
    // Lives only inside these braces. If it lasted into DrawSubViewsOnly, the sub views would be
    // clipped out of their own areas. Being declared after the region, it also ends before the
    // region is deleted.
    CABCWindow::CClipRect clip(window, background.get());
    DrawExceptSubViews();
  }
  DrawSubViewsOnly();
}

void CGroupView::DrawSubViewsOnly() {
  CABCWindow* window = GetMotherWindow();
  if (window == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  for (size_t i = 0; i < fSubViewList.size(); ++i) {
    CView* view = fSubViewList[i];
    if (!window->IsVisible(view->GetRect())) continue;
    // One clip for each round of the loop, so a view cannot paint over its neighbours and the next
    // view starts from the outer clip.
    CABCWindow::CClipRect clip(window, view->GetRect());
    view->Draw();
  }
}

// The caller owns the returned region, which is never null: without a window it is the full
// rectangle.
CRegion* CGroupView::CreateSubViewClipRegion() {
  const CLocalRect rect = GetRect();
  auto* region = new CRegion(&rect);
  if (GetMotherWindow() == nullptr) {
    _Assert(__FILE__, __LINE__);
    return region;
  }
  // A window holds many sub views: their cuts are taken out together.
  CRegion::CCutBatch cuts(region);
  // The batch ends when the function returns, so the caller gets the region after the cuts have
  // been collected.
  PunchOutSubViews(region);
  return region;
}

void CGroupView::PunchOutSubViews(CRegion* region) {
  CABCWindow* window = GetMotherWindow();
  if (window == nullptr) return;
  for (CView* view : fSubViewList) {
    if (window->IsVisible(view->GetRect())) view->PunchOutDrawingAreaFromRegion(region);
  }
}

void CGroupView::PunchOutDrawingAreaFromRegion(CRegion* region) {
  if (GetMotherWindow() == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  switch (GetTransparentMode()) {
    case kViewRectAllTransparent:
      // The group itself paints nothing, so the request goes on to its sub views and may pass
      // through several nested groups.
      PunchOutSubViews(region);
      break;
    case kViewRectAllOpaque:
      // The sub views lie inside it.
      CView::PunchOutDrawingAreaFromRegion(region);
      break;
    case kViewRectRectOpaque:
    case kViewRectMixed:
      CView::PunchOutDrawingAreaFromRegion(region);
      // Sub views may also paint opaquely outside the group's own opaque part, so both are cut.
      PunchOutSubViews(region);
      break;
    default:
      _Assert(__FILE__, __LINE__);
      break;
  }
}

void CGroupView::UpdateGraphics() {
  for (size_t i = 0; i < fSubViewList.size(); ++i) fSubViewList[i]->UpdateGraphics();
}

void CGroupView::HandleChangeRequests() {
  for (size_t i = 0; i < fSubViewList.size(); ++i) fSubViewList[i]->HandleChangeRequests();
}

void CGroupView::SetupState() {
  for (size_t i = 0; i < fSubViewList.size(); ++i) fSubViewList[i]->SetupState();
}

void CGroupView::DoContextMenu(const CLocalPoint& point) {
  if (!IsPointInView(point.fX, point.fY)) return;
  for (CView* view : fSubViewList) {
    // Disabled views are asked too: a context menu may explain why.
    if (view->IsCoordInView(point.fX, point.fY)) {
      view->DoContextMenu(point);
      return;
    }
  }
}

// Every move or resize lays the sub views out again; in nested groups this runs down the tree
// through their own Position calls.
void CGroupView::PositionChanged(const CLocalRect*, const CLocalRect*) { PositionSubViews(); }

void CGroupView::Primed() {
  // The layout comes first, so that sub views are primed with their places already set, and nested
  // groups lay out inside a settled rectangle.
  PositionSubViews();
  for (size_t i = 0; i < fSubViewList.size(); ++i) fSubViewList[i]->Primed();
}

CLocalRect CGroupView::GetInvalidateLimitRect() const { return GetInnerRect(); }

CView* CGroupView::GetViewAtCoord(int16_t x, int16_t y) {
  // For a point outside, the answer is the super view, as in CView.
  if (!IsPointInView(x, y)) return GetSuperView();
  for (CView* view : fSubViewList) {
    if (view->IsCoordInView(x, y)) return view->GetViewAtCoord(x, y);
  }
  return this;
}

bool CGroupView::Wheel(const CWheelSpec& wheel) {
  for (CView* view : fSubViewList) {
    // The mouse position is not looked at: each enabled sub view is asked in turn until one takes
    // the wheel turn, and only then does it climb to the super view.
    if (view->IsEnabled() && view->WheelInGroup(wheel)) return true;
  }
  return CView::Wheel(wheel);
}

void CGroupView::DeleteAndRemoveSubViews() {
  while (!fSubViewList.empty()) {
    CView* first = fSubViewList.front();
    // The view's destructor takes it out of this list through RemoveSubView, so the front changes
    // each time. Sub views of a group emptied this way must have been created with new.
    delete first;
    // A view always leaves its group when destroyed; never loop on one
    // that did not.
    if (!fSubViewList.empty() && fSubViewList.front() == first) fSubViewList.erase(fSubViewList.begin());
  }
}

// ---------------------------------------------------------------- CSolidColorGroupView

CSolidColorGroupView::CSolidColorGroupView(CGroupView* superView)
    : CGroupView(superView), fBackgroundColor(CRGBColor::GetMetallicBackground()) {
  // Replaces the settings of the CGroupView constructor: the whole rectangle is filled, so groups
  // behind need not paint there.
  SetTransparentMode(kViewRectAllOpaque);
  // The fill belongs to this view, so on a resize the strip gained or lost has to be repainted.
  SetInvalidateMode(kInvalidateNewArea);
}

CSolidColorGroupView::CSolidColorGroupView(CGroupView* superView, const CViewItemInfo* itemInfo)
    : CGroupView(superView, itemInfo), fBackgroundColor(CRGBColor::GetMetallicBackground()) {
  SetTransparentMode(kViewRectAllOpaque);
  SetInvalidateMode(kInvalidateNewArea);
}

void CSolidColorGroupView::DrawExceptSubViews() {
  CCanvasToWindowLink* link = GetCanvasSpec();
  if (link == nullptr) return;
  CCanvas canvas(link);
  const CLocalRect rect = GetRect();
  // Fills the whole rectangle; the clip set in CGroupView::Draw keeps the fill off the opaque sub
  // views.
  canvas.DrawRect(&rect, fBackgroundColor);
}

}  // namespace NSRavlin
