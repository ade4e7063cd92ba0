// The window base: window list, placement, input routing, focus and tab
// order, deferred closing, and the window side of drawing.

#include "Core/Interface/PortWindow.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Core/Interface/ABCApplication.h"
#include "Core/Graphics/Canvas.h"
#include "Core/Graphics/CanvasToWindowLink.h"
#include "Core/Foundation/Debug.h"
#include "Core/Interface/DialogResource.h"
#include "Core/Graphics/GraphicManager.h"
#include "Core/Foundation/LowApplication.h"
#include "Core/Interface/PortMenu.h"
#include "Core/Graphics/QtGrafPort.h"
#include "Core/Interface/ScrollbarBase.h"

namespace NSRavlin {

namespace {

// Every live window in creation order; the list does not own them.
std::vector<CABCWindow*>& WindowList() {
  // A local static is built on first use, so a window made during static initialisation of another
  // module still finds a constructed list.
  static std::vector<CABCWindow*> list;
  return list;
}

// The rectangle drawn by a complete drawing: larger than any window.
const CLocalRect kCompleteDrawRect(-32000, -32000, 32000, 32000);

// A clip that limits nothing.
CPixelRegion WideOpenClip() { return CPixelRegion(CPixelRect(-32767, -32767, 65534, 65534)); }

CGlobalRect MainScreenRect() {
  if (CGraphicManager::gGraphicMgr == nullptr) {
    _Assert(__FILE__, __LINE__);  // the application makes it at start
    // The assert reports the missing manager and the caller still gets a default rectangle to work
    // with.
    return CGlobalRect();
  }
  return CGraphicManager::gGraphicMgr->GetMainScreenRect();
}

// Excludes what the system keeps for itself, where MainScreenRect is the whole screen: stacking
// uses this one, centring the other.
CGlobalRect MainScreenDesktopArea() {
  CGraphicManager* manager = CGraphicManager::gGraphicMgr;
  if (manager == nullptr) {
    _Assert(__FILE__, __LINE__);
    return CGlobalRect();
  }
  return manager->GetScreenInfo(manager->GetMainScreenIndex()).fDesktopArea;
}

}  // namespace

// ---------------------------------------------------------------- the list

uint16_t CABCWindow::CountWindows() { return static_cast<uint16_t>(WindowList().size()); }

CABCWindow* CABCWindow::GetEnumWindow(uint16_t index) {
  auto& list = WindowList();
  if (index >= list.size()) {
    _Assert(__FILE__, __LINE__);
    return nullptr;
  }
  return list[index];
}

// Compares addresses and never looks inside the window, so it may be asked about a pointer whose
// window has perhaps been deleted. TryClosingAllWindows depends on that.
bool CABCWindow::IsWindow(const CABCWindow* window) {
  auto& list = WindowList();
  return window != nullptr && std::find(list.begin(), list.end(), window) != list.end();
}

// A linear search of the list. A window is found from AddWindow on, not yet while BuildKind is
// still setting it up; a platform window that belongs to no listed window gives null.
CABCWindow* CABCWindow::FromNative(const CNativeWindow* native) {
  if (native == nullptr) {
    _Assert(__FILE__, __LINE__);
    return nullptr;
  }
  for (CABCWindow* window : WindowList()) {
    if (window->fNativeWindow.get() == native) return window;
  }
  return nullptr;
}

uint16_t CABCWindow::CountWindowsWhoWantsToBeOnWindowList() {
  uint16_t count = 0;
  for (CABCWindow* window : WindowList()) {
    if (window->WantsToBeOnWindowsMenu()) ++count;
  }
  return count;
}

// Null both when there is no front window and when the front platform window is not one of the
// list.
CABCWindow* CABCWindow::GetSelected() {
  CNativeWindow* front = CNativeWindow::FrontWindow();
  return front != nullptr ? FromNative(front) : nullptr;
}

CABCWindow* CABCWindow::GetNonFloatingSelected() {
  CNativeWindow* front = CNativeWindow::FrontNonFloatingWindow();
  return front != nullptr ? FromNative(front) : nullptr;
}

CABCWindow* CABCWindow::FindWindowAtCoord(int16_t x, int16_t y) {
  CNativeWindow* native = CNativeWindow::FindWindowAt(x, y);
  return native != nullptr ? FromNative(native) : nullptr;
}

CABCWindow* CABCWindow::GetWindowUnderMouseCursor() {
  const CMouse::CGlobalState state = CMouse::GetState();
  return FindWindowAtCoord(state.fX, state.fY);
}

// Every window, the covered ones too: their idle pass does work of its
// own (a floater's repeated note, a transfer polled). What a window that
// gave its pixels back draws meanwhile touches no pixels.
void CABCWindow::IdleAll() {
  CABCWindow* selected = GetSelected();
  if (selected != nullptr) selected->DriveIdle();
  auto& list = WindowList();
  // An index with the size read anew each round, because a DriveIdle may open or close windows and
  // that would invalidate an iterator. The selected window has had its turn above and is skipped.
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i] != selected) list[i]->DriveIdle();
  }
}

// The place where marked windows are really deleted. It must be called when no method of a marked
// window is still running, since the object is gone afterwards.
void CABCWindow::CloseAllMarkedForClosing() {
  auto& list = WindowList();
  size_t index = 0;
  while (index < list.size()) {
    CABCWindow* window = list[index];
    if (!window->fCloseFlag) {
      ++index;
      continue;
    }
    // Cleared before the hooks run: should one of them lead back into this method, the nested pass
    // skips this window instead of deleting it a second time.
    window->fCloseFlag = false;
    // Deactivation, focus and UnPrime come before the delete because they are calls on a complete
    // window; in the base destructor the overrides of a derived class no longer apply.
    if (window == GetSelected()) window->DoDeactivateBeforeDelete();
    window->SetNoFocus();
    window->UnPrime();
    // With the list A, B, C and B marked, deleting B at index 1 moves C to index 1, so the index
    // must not advance here.
    delete window;  // leaves the list: the same index holds the next window
  }
}

// Closes without asking IsCloseOK. A window whose MarkForClosing override does not set the flag
// stays open.
void CABCWindow::CloseAll() {
  auto& list = WindowList();
  for (size_t i = 0; i < list.size(); ++i) list[i]->MarkForClosing();
  CloseAllMarkedForClosing();
}

// The application may save or refuse first, then the windows are asked from front to back and at
// last those left in the list. A refusal stops the pass with false, but windows closed before it
// stay closed.
bool CABCWindow::TryClosingAllWindows() {
  CABCApplication* application = CABCApplication::GetCurrent();
  if (application != nullptr && !application->SaveAllPriorToCloseAll()) return false;
  // The front window is fetched anew each round, since closing one brings another to the front.
  while (CABCWindow* front = GetSelected()) {
    if (!front->IsCloseOK()) return false;
    front->MarkForClosing();
    CloseAllMarkedForClosing();
    // IsWindow has to come first: front normally points to a deleted window by now and may only be
    // compared.
    if (IsWindow(front) && GetSelected() == front) {
      // It agreed but did not go (its MarkForClosing did not mark it):
      // asking it again would never end.
      _Assert(__FILE__, __LINE__);
      return false;
    }
  }
  // Hidden windows are never in front: a closed tool window that keeps its
  // contents is hidden, yet must be asked and closed like any other.
  auto& list = WindowList();
  size_t index = 0;
  while (index < list.size()) {
    CABCWindow* window = list[index];
    if (!window->IsCloseOK()) return false;
    window->MarkForClosing();
    CloseAllMarkedForClosing();
    // If the window went, its successor has moved to this index and is asked next. If it stayed,
    // it is stepped over, so true as the result does not promise an empty list.
    if (index < list.size() && list[index] == window) ++index;  // did not go
  }
  return true;
}

void CABCWindow::UpdateAll() {
  CGraphicManager* manager = CGraphicManager::gGraphicMgr;
  // Drawing is enabled just around the pass, so both manager calls must stay paired; an early
  // return between them would leave drawing enabled.
  if (manager != nullptr) manager->EnableDrawing();
  auto& list = WindowList();
  for (size_t i = 0; i < list.size(); ++i) list[i]->UpdateGraphics();
  if (manager != nullptr) manager->DisableDrawing();
}

void CABCWindow::ActivateApplicationWindows() {
  if (CABCWindow* selected = GetSelected()) selected->DoActivate();
}

void CABCWindow::DeactivateApplicationWindows() {
  if (CABCWindow* selected = GetSelected()) selected->DoDeactivate();
}

// Decides which view sets the cursor shape. Normally that is the owner of the mouse capture;
// without an owner, or during a drag, it is the view under the mouse, because a drag must show
// what the possible target makes of it.
void CABCWindow::AdjustMouse() {
  CView* owner = CView::GetMouseCaptureOwner();
  const bool dragging = CView::GetDragDropManager() != nullptr;
  if (owner == nullptr || dragging) {
    CABCWindow* window = GetWindowUnderMouseCursor();
    if (window != nullptr) {
      const CMouse::CLocalState state = window->GetMouseState();
      CView* view = window->GetRootView()->GetViewAtCoord(state.fX, state.fY);
      // Null is stored too when the window has no view at this point; the cursor then keeps its
      // last shape.
      CView::SetMouseView(view);
      if (view != nullptr) view->SetMouseCursor();
    } else {
      CView::SetMouseView(nullptr);
      CMouse::SetArrowShape();
    }
  } else {
    owner->SetMouseCursor();
  }
  // No tips while something holds the mouse.
  CView::TrackToolTip(owner == nullptr && !dragging ? CView::GetMouseView() : nullptr);
}

void CABCWindow::ReleaseMouseButton() {
  if (CView* owner = CView::GetMouseCaptureOwner()) owner->Release();
}

// Checks that each listed window has a platform window and is the one found from it, which fails
// when two windows share one. The assert in the loop is the report; the result is true either way.
bool CABCWindow::ValidateWindowList() {
  for (CABCWindow* window : WindowList()) {
    if (window->fNativeWindow == nullptr || FromNative(window->fNativeWindow.get()) != window)
      _Assert(__FILE__, __LINE__);
  }
  return true;
}

// ---------------------------------------------------------------- lifecycle

CABCWindow::CABCWindow() : fRootGroupView(std::make_unique<CWindowRootGroupView>(this)) {}

// Derived parts are already gone here, so what needs their overrides has to happen before the
// delete, as CloseAllMarkedForClosing does.
CABCWindow::~CABCWindow() { Dispose(); }

void CABCWindow::Dispose() {
  if (fCanvasToWindowLink != nullptr) _Assert(__FILE__, __LINE__);  // offscreen never detached
  // Must precede the resets below: this window is still listed, and once its platform window is
  // gone the check would report it.
  if (!ValidateWindowList()) _Assert(__FILE__, __LINE__);
  fDialogResource.reset();
  // The views go while the platform window still exists. The pointer already reads null while they
  // are being destroyed, so a view's destructor must not reach for the root view through the
  // window.
  fRootGroupView.reset();
  fNativeWindow.reset();
  // Done last, so the window stays in the list, with IsWindow answering true, while its views are
  // destroyed.
  RemoveWindow();
}

// Makes the platform window and takes ownership of it. Failure throws, so a caller that gets past
// this call has a platform window.
void CABCWindow::CreateNative(const SNativeWindowSpec& spec) {
  if (fNativeWindow != nullptr) _Assert(__FILE__, __LINE__);
  CNativeWindow* native = CWindowSystem::Get()->CreateNativeWindow(spec);
  if (native == nullptr) throw std::bad_alloc();
  fNativeWindow.reset(native);
  // Remembered for the root view's background and for the scrolling in ScrollRect; without a port
  // the colour keeps its earlier value.
  if (CGrafPort* port = native->GetPort()) fBackgroundColor = CRGBColor(port->GetBackColor());
  // Must follow creation at once: all conversions between client and frame use these stored
  // widths.
  MacStoreWindowBorderThickness();
}

// Takes ownership and destroys the previous platform window. Border widths and background colour
// are not measured again, unlike in CreateNative.
void CABCWindow::SetNative(CNativeWindow* native) { fNativeWindow.reset(native); }

void CABCWindow::AddWindow() { WindowList().push_back(this); }

void CABCWindow::BuildKind(const std::optional<SNativeWindowSpec>& spec, bool sizeBox,
                           std::optional<int16_t> layoutID) {
  if (spec) {
    CreateNative(*spec);
    // The size box and the layout both need what came before: the layout sets title and position
    // on the platform window made above.
    if (sizeBox) SetWindowHasSizeBox();
    if (layoutID) InitFromDialogResource(*layoutID);
  } else {
    _Assert(__FILE__, __LINE__);  // no such style: no platform window
  }
  // Listed last, so that walks over the list do not meet a window that is still half built.
  AddWindow();
}

// Does nothing when the window is not in the list, as for one destroyed before AddWindow.
void CABCWindow::RemoveWindow() {
  auto& list = WindowList();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// Measures the border on each side. A frame of 100,100,412,330 around a client area of
// 106,122,406,324 gives left 6, top 22, right 6 and bottom 6.
void CABCWindow::MacStoreWindowBorderThickness() {
  CGlobalRect frame;
  CGlobalRect client;
  fNativeWindow->GetFrameRect(&frame);
  fNativeWindow->GetClientRect(&client);
  fLeftWidth = static_cast<int16_t>(client.fLeft - frame.fLeft);
  fTopWidth = static_cast<int16_t>(client.fTop - frame.fTop);
  fRightWidth = static_cast<int16_t>(frame.fRight - client.fRight);
  fBottomWidth = static_cast<int16_t>(frame.fBottom - client.fBottom);
  // Zero is fine, a window without borders; a negative width means the client area sticks out of
  // the frame.
  if (fLeftWidth < 0 || fTopWidth < 0 || fRightWidth < 0 || fBottomWidth < 0)
    _Assert(__FILE__, __LINE__);
}

// ---------------------------------------------------------------- virtual slots

void CABCWindow::Position(const CGlobalRect* frame) {
  // The platform window must have its new size first, because GetInnerRect reads the size back
  // from it.
  PositionNative(frame);
  const CLocalRect inner = GetInnerRect();
  fRootGroupView->Position(&inner);
  // Called after the root view has its place, so an override that arranges views finds the root
  // already sized.
  PositionSubViews();
  CABCApplication::ForceSetup();
}

void CABCWindow::UnPrime() { SetNoFocus(); }

// Sets a flag and deletes nothing, so a window may ask for its own closing from inside one of its
// methods.
void CABCWindow::MarkForClosing() {
  if (!ValidateWindowList()) _Assert(__FILE__, __LINE__);
  fCloseFlag = true;
}

// The full opening sequence, which the other Prime methods end in: place, fill, show, bring to
// front, and tell the views last.
void CABCWindow::PrimeAtPos(const CGlobalRect* frame) {
  Position(frame);
  // The views show the model before the window becomes visible.
  HandleChangeRequests();
  SetupState();
  UpdateGraphics();
  // Show marks the whole window for drawing if it was hidden, so this comes after the views have
  // their final state.
  Show();
  Select();
  fRootGroupView->Primed();
}

uint32_t CABCWindow::GetContextHelpID() { return fContextHelpID; }

// A view that captured the mouse gets the click wherever it falls, even outside that view.
// Otherwise the root view passes it on, unless the window is inactive and its root therefore
// disabled.
void CABCWindow::Click(const CClickSpec& click) {
  if (CView* owner = CView::GetMouseCaptureOwner()) {
    // A disabled owner gets nothing, and nothing else gets the click.
    if (owner->IsEnabled()) owner->Click(click);
    return;
  }
  if (fRootGroupView->IsEnabled()) fRootGroupView->Click(click);
}

void CABCWindow::Drop(const CDropSpec& drop) { fRootGroupView->Drop(drop); }

void CABCWindow::Wheel(const CWheelSpec& wheel) {
  // A wheel turn during a capture is dropped, not handed to the owner as a click is. With the root
  // known to be enabled, the climb below ends there at the latest.
  if (CView::GetMouseCaptureOwner() != nullptr || !fRootGroupView->IsEnabled()) return;
  CView* view = fRootGroupView->GetViewAtCoord(wheel.fX, wheel.fY);
  // A disabled view still lets its enabled surroundings scroll.
  while (view != nullptr && !view->IsEnabled()) view = view->GetSuperView();
  if (view != nullptr) view->Wheel(wheel);
}

void CABCWindow::Draw() { fRootGroupView->Draw(); }

void CABCWindow::HandleChangeRequests() { fRootGroupView->HandleChangeRequests(); }

void CABCWindow::SetupState() { fRootGroupView->SetupState(); }

void CABCWindow::UpdateGraphics() { fRootGroupView->UpdateGraphics(); }

void CABCWindow::DoContextMenu(const CLocalPoint& point) {
  if (CView* owner = CView::GetMouseCaptureOwner()) {
    if (owner->IsEnabled()) owner->DoContextMenu(point);
    return;
  }
  if (fRootGroupView->IsEnabled()) fRootGroupView->DoContextMenu(point);
}

void CABCWindow::HandleKeyDownUp(const CKeySpec* key) {
  // Reacts to the first press alone. A repeating Tab and its release go on to the application like
  // other keys, so holding Tab does not race through the fields.
  if (key->fState == CKeySpec::kDown && key->fVirtualKey == CKeySpec::kTab) {
    if (key->fModifiers.IsShiftKeyDown())
      PreviousFocusItem();
    else
      NextFocusItem();
    return;
  }
  if (CABCApplication* application = CABCApplication::GetCurrent())
    application->HandleKeyDownUp(key);
}

void CABCWindow::SetupMenus(CMenuBar* menuBar) {
  CABCApplication* application = CABCApplication::GetCurrent();
  if (application == nullptr) return;
  const uint32_t closeID = application->GetCloseMenuCommandID();
  // An ID of 0 means the application has no close command. The test must match the one in
  // HandleMenuSelection, or an enabled item would not close the window.
  if (WantsCloseMenu() && closeID != 0 && menuBar != nullptr) menuBar->SetMenuItemEnable(closeID, true);
  // The application sets up its items after the window and can therefore override the window's
  // choice.
  application->SetupMenus(menuBar);
}

void CABCWindow::HandleMenuSelection(CMenuBar* menuBar, uint32_t commandID) {
  CABCApplication* application = CABCApplication::GetCurrent();
  if (application == nullptr) return;
  const uint32_t closeID = application->GetCloseMenuCommandID();
  if (WantsCloseMenu() && closeID != 0 && commandID == closeID) {
    // Handled here and not passed on. TryClosing asks IsCloseOK and then just marks, so the window
    // still exists when this returns.
    TryClosing();
    return;
  }
  application->HandleMenuSelection(menuBar, commandID);
}

// The platform controls' own idle (caret blinking) belongs to the native
// controls, which blink in their own Idle as views.
void CABCWindow::Idle() { fRootGroupView->Idle(); }

// An override may refuse, for example after asking about unsaved changes; TryClosing and
// TryClosingAllWindows both respect the answer.
bool CABCWindow::IsCloseOK() { return true; }

void CABCWindow::Activate() {
  // Undoes the disabling in DoDeactivate. An override that does not call this leaves the views
  // dead to input.
  fRootGroupView->SetEnabled(true);
  CABCApplication::ForceSetup();
}

// Intentionally small: releasing captures and disabling the views is done by DoDeactivate, so an
// override cannot lose those steps.
void CABCWindow::Deactivate() {
  if (!ValidateWindowList()) _Assert(__FILE__, __LINE__);
}

void CABCWindow::GetApplicationRecommendedSize(int16_t* width, int16_t* height) {
  if (width == nullptr || height == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  *width = 300;
  *height = 500;
}

// All four pointers must be valid; they are written without a test, unlike in
// GetApplicationRecommendedSize.
void CABCWindow::GetMinMaxSize(int16_t* minWidth, int16_t* minHeight, int16_t* maxWidth,
                               int16_t* maxHeight) {
  *minWidth = 60;
  *minHeight = 60;
  *maxWidth = 20000;
  *maxHeight = 20000;
}

void CABCWindow::PositionSubViews() {
  const CLocalRect inner = GetInnerRect();
  fRootGroupView->Position(&inner);
}

bool CABCWindow::WantsToBeOnWindowsMenu() const { return true; }
// A window that wants the application's close command must override this; both menu methods ask
// it.
bool CABCWindow::WantsCloseMenu() const { return false; }
bool CABCWindow::WantsToBeActive() const { return true; }

// ---------------------------------------------------------------- placement

void CABCWindow::Prime() {
  // Uses the present frame, so the platform window neither moves nor changes size, while the views
  // still go through the whole opening sequence.
  CGlobalRect frame;
  GetFrameRect(&frame);
  PrimeAtPos(&frame);
}

void CABCWindow::PrimeAtCentre() {
  CGlobalRect frame;
  GetFrameRect(&frame);
  const CGlobalRect screen = MainScreenRect();
  frame.Center(&screen);
  PrimeAtPos(&frame);
}

void CABCWindow::PrimeAtSuggestedStackedPositionFrame(int16_t width, int16_t height) {
  const CGlobalRect frame = SuggestStackedPositionFrame(width, height);
  PrimeAtPos(&frame);
}

void CABCWindow::PrimeAtSuggestedStackedPositionClient(int16_t width, int16_t height) {
  const CGlobalRect frame = SuggestStackedPositionClient(width, height);
  PrimeAtPos(&frame);
}

void CABCWindow::PrimeAtSuggestedCenterPositionFrame(int16_t width, int16_t height) {
  const CGlobalRect frame = SuggestCenterPositionFrame(width, height);
  PrimeAtPos(&frame);
}

void CABCWindow::PrimeAtSuggestedCenterPositionClient(int16_t width, int16_t height) {
  const CGlobalRect frame = SuggestCenterPositionClient(width, height);
  PrimeAtPos(&frame);
}

// Takes the outer size, borders included; the client variant below converts before it calls this.
CGlobalRect CABCWindow::SuggestCenterPositionFrame(int16_t width, int16_t height) const {
  CGlobalRect frame(0, 0, width, height);
  const CGlobalRect screen = MainScreenRect();
  frame.Center(&screen);
  return frame;
}

CGlobalRect CABCWindow::SuggestCenterPositionClient(int16_t width, int16_t height) const {
  const CGlobalRect client(0, 0, width, height);
  CGlobalRect frame;
  // With borders of 6, 22, 6 and 6 a client area of 300 by 200 becomes the frame -6,-22,306,206,
  // that is 312 by 228. The offset does not matter, as just the size is used.
  ClientToFrame(&client, &frame);
  return SuggestCenterPositionFrame(frame.GetWidth(), frame.GetHeight());
}

// New document windows cascade from the top-left corner of the desktop:
// the candidate corner that the fewest other windows sit on exactly.
CGlobalRect CABCWindow::SuggestStackedPositionFrame(int16_t width, int16_t height) const {
  constexpr int kCandidates = 8;
  constexpr int kStep = 16;
  CGlobalRect area = MainScreenDesktopArea();
  area.Shrink(2);
  int counts[kCandidates] = {0};
  for (const CABCWindow* window : WindowList()) {
    // The window itself is left out, or its present place would count against the corner it
    // already occupies.
    if (window == this || window->fNativeWindow == nullptr) continue;
    CGlobalRect frame;
    window->GetFrameRect(&frame);
    for (int i = 0; i < kCandidates; ++i) {
      // With the corner of the area at 2,22 the candidates are 2,22, then 18,38, then 34,54 and so
      // on, up to 114,134. A window moved by a single pixel no longer counts.
      if (frame.fLeft == area.fLeft + kStep * i && frame.fTop == area.fTop + kStep * i) ++counts[i];
    }
  }
  int best = 0;
  for (int i = 1; i < kCandidates; ++i) {
    // The strict comparison lets the earliest corner win a tie: counts of 1, 1, 0, 0 choose index
    // 2, and equal counts everywhere start again at index 0.
    if (counts[i] < counts[best]) best = i;
  }
  CGlobalRect frame(0, 0, width, height);
  frame.Position(static_cast<int16_t>(area.fLeft + kStep * best),
                 static_cast<int16_t>(area.fTop + kStep * best));
  return frame;
}

CGlobalRect CABCWindow::SuggestStackedPositionClient(int16_t width, int16_t height) const {
  const CGlobalRect client(0, 0, width, height);
  CGlobalRect frame;
  ClientToFrame(&client, &frame);
  return SuggestStackedPositionFrame(frame.GetWidth(), frame.GetHeight());
}

// Moves and sizes the platform window alone; the views are arranged later, when Position runs.
void CABCWindow::SetPositionRecommendedByClass(const CGlobalRect* frame) { PositionNative(frame); }

void CABCWindow::SetCenterPositionRecommendedByClass() {
  CGlobalRect frame;
  GetFrameRect(&frame);
  const CGlobalRect screen = MainScreenRect();
  frame.Center(&screen);
  SetPositionRecommendedByClass(&frame);
}

// Needs the platform window, because title and position go straight to it. It may run once per
// window; a second resource is reported.
void CABCWindow::InitFromDialogResource(int16_t resID) {
  if (fDialogResource) _Assert(__FILE__, __LINE__);
  fDialogResource = std::make_unique<CDialogResource>(this, resID);
  char title[kMaxDialogTitleLength + 1] = {0};
  fDialogResource->GetTitle(title);
  // A dialog without a title of its own shows the application's name, provided the application
  // object exists already.
  if (title[0] == 0 && CLowLevelApplication::IsCreated()) CLowLevelApplication::Get()->GetName(title);
  SetTitle(title);
  const CGlobalRect client = fDialogResource->GetClientRect();
  // Of the resource's rectangle only the size counts; the place is the centre of the main screen.
  const CGlobalRect frame = SuggestCenterPositionClient(client.GetWidth(), client.GetHeight());
  SetPositionRecommendedByClass(&frame);
}

CDialogItemInfo* CABCWindow::GetDialogItemInfo(int16_t itemID) {
  if (!fDialogResource) {
    _Assert(__FILE__, __LINE__);
    return nullptr;
  }
  return fDialogResource->GetDialogItemInfo(itemID);
}

void CABCWindow::PositionNative(const CGlobalRect* frame) {
  if (fNativeWindow == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  CGlobalRect client;
  // Callers think in frames, the platform window is sized and moved by its client area, hence the
  // conversion.
  FrameToClient(frame, &client);
  CGlobalRect currentClient;
  CGlobalRect currentFrame;
  fNativeWindow->GetClientRect(&currentClient);
  fNativeWindow->GetFrameRect(&currentFrame);
  const int16_t oldWidth = currentClient.GetWidth();
  const int16_t oldHeight = currentClient.GetHeight();
  // Compared first, so that an unchanged size causes neither a resize nor any drawing.
  if (client.GetWidth() != oldWidth || client.GetHeight() != oldHeight) {
    fNativeWindow->Size(client.GetWidth(), client.GetHeight());
    if (IsShown()) {
      // What a larger window uncovers has never been drawn.
      CRegion uncovered;
      // Growing from 200 by 100 to 250 by 100 leaves a strip 50 wide at the right. When the window
      // shrinks nothing is left over. A hidden window needs none of this, since Show marks it
      // whole.
      const CLocalRect newInner(0, 0, client.GetWidth(), client.GetHeight());
      const CLocalRect oldInner(0, 0, oldWidth, oldHeight);
      uncovered.SetRectangle(&newInner);
      uncovered.SubRectangle(&oldInner);
      // Works because Size was called before: Invalidate cuts the region to the inner rectangle,
      // which must be the new one by now.
      Invalidate(&uncovered);
    }
  }
  if (frame->fLeft != currentFrame.fLeft || frame->fTop != currentFrame.fTop)
    fNativeWindow->Move(client.fLeft, client.fTop);
}

// ---------------------------------------------------------------- coordinates

void CABCWindow::ClientToFrame(const CGlobalRect* client, CGlobalRect* frame) const {
  if (client == frame) _Assert(__FILE__, __LINE__);
  // The copy keeps the result right even if both pointers name the same rectangle, which the
  // assert reports.
  const CGlobalRect source = *client;
  *frame = CGlobalRect(static_cast<int16_t>(source.fLeft - fLeftWidth),
                       static_cast<int16_t>(source.fTop - fTopWidth),
                       static_cast<int16_t>(source.fRight + fRightWidth),
                       static_cast<int16_t>(source.fBottom + fBottomWidth));
}

void CABCWindow::FrameToClient(const CGlobalRect* frame, CGlobalRect* client) const {
  if (client == frame) _Assert(__FILE__, __LINE__);
  const CGlobalRect source = *frame;
  *client = CGlobalRect(static_cast<int16_t>(source.fLeft + fLeftWidth),
                        static_cast<int16_t>(source.fTop + fTopWidth),
                        static_cast<int16_t>(source.fRight - fRightWidth),
                        static_cast<int16_t>(source.fBottom - fBottomWidth));
}

void CABCWindow::ClientToFrame(int16_t* width, int16_t* height) const {
  const CGlobalRect client(0, 0, *width, *height);
  CGlobalRect frame;
  ClientToFrame(&client, &frame);
  *width = frame.fRight;
  *height = frame.fBottom;
}

void CABCWindow::GetClientRect(CGlobalRect* client) const {
  if (client == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  if (fNativeWindow == nullptr) {
    _Assert(__FILE__, __LINE__);
    *client = CGlobalRect();
    return;
  }
  fNativeWindow->GetClientRect(client);
}

// Computed from the client area and the stored border widths, not asked from the platform, so it
// is as good as the last MacStoreWindowBorderThickness.
void CABCWindow::GetFrameRect(CGlobalRect* frame) const {
  CGlobalRect client;
  GetClientRect(&client);
  ClientToFrame(&client, frame);
}

// Client area moved to the origin, the window-local coordinates the views use. Having no platform
// window is accepted here without a report.
CLocalRect CABCWindow::GetInnerRect() const {
  if (fNativeWindow == nullptr) return CLocalRect();
  CGlobalRect client;
  fNativeWindow->GetClientRect(&client);
  return CLocalRect(0, 0, client.GetWidth(), client.GetHeight());
}

// ---------------------------------------------------------------- state

CGroupView* CABCWindow::GetGroupView() const { return fRootGroupView.get(); }
CGroupView* CABCWindow::GetRootView() const { return fRootGroupView.get(); }

// The polite way to close: the window is asked, and the deletion waits for
// CloseAllMarkedForClosing.
void CABCWindow::TryClosing() {
  if (IsCloseOK()) MarkForClosing();
}

// ---------------------------------------------------------------- focus

CView* CABCWindow::GetFocusView() const {
  // A control holding the platform's keyboard focus takes precedence over the framework's own
  // focus view.
  if (fMacKeyboardFocus != nullptr) return fMacKeyboardFocus;
  return fFocusView;
}

void CABCWindow::SetFocusView(CView* view) {
  CView* old = GetFocusView();
  if (view == old) return;
  // The old view gives up the focus first, because MacSetKeyboardFocus expects that nobody holds
  // it. If the new view cannot have the focus, the window is left without one.
  if (old != nullptr) old->FWSetNoFocus();
  if (view != nullptr && view->CanHaveFocus()) view->FWSetFocusToThisView();
}

void CABCWindow::SetNoFocus() {
  if (CView* focus = GetFocusView()) focus->FWSetNoFocus();
}

void CABCWindow::LoseViewFocus() { NextFocusItem(); }

void CABCWindow::AddToEndOfTabOrder(CView* view) { view->AddToEndOfTabOrder(); }

void CABCWindow::RemoveFromTabOrder(CView* view) { view->RemoveFromTabOrder(); }

void CABCWindow::AddToEndOfTabOrderList(CView* view) {
  if (view->GetMotherWindow() != this) _Assert(__FILE__, __LINE__);
  // A view may be listed once. In a list A, B, A, C the search in NextFocusItem would find the
  // first A each time, and C could not be reached with Tab.
  if (std::find(fTabOrderList.begin(), fTabOrderList.end(), view) != fTabOrderList.end())
    _Assert(__FILE__, __LINE__);
  fTabOrderList.push_back(view);
}

void CABCWindow::RemoveFromTabOrderList(CView* view) {
  fTabOrderList.erase(std::remove(fTabOrderList.begin(), fTabOrderList.end(), view),
                      fTabOrderList.end());
}

bool CABCWindow::IsEligibleForFocus(const CView* view) const {
  return view->CanHaveFocus() && view->IsEnabled();
}

// Passes over views that are disabled or refuse the focus; if none is left, the present focus is
// taken away as well.
void CABCWindow::FirstFocusItem() {
  for (CView* view : fTabOrderList) {
    if (IsEligibleForFocus(view)) {
      view->SetFocus();
      return;
    }
  }
  SetNoFocus();
}

void CABCWindow::LastFocusItem() {
  for (auto it = fTabOrderList.rbegin(); it != fTabOrderList.rend(); ++it) {
    if (IsEligibleForFocus(*it)) {
      (*it)->SetFocus();
      return;
    }
  }
  SetNoFocus();
}

void CABCWindow::NextFocusItem() {
  CView* focus = GetFocusView();
  auto it = std::find(fTabOrderList.begin(), fTabOrderList.end(), focus);
  // With A, a disabled B and C in the list, Tab goes from A to C. Without a focus, or with one
  // outside the list, it starts at the first field.
  if (focus != nullptr && it != fTabOrderList.end()) {
    for (++it; it != fTabOrderList.end(); ++it) {
      if (IsEligibleForFocus(*it)) {
        (*it)->SetFocus();
        return;
      }
    }
  }
  FirstFocusItem();  // wraps from the last field to the first
}

void CABCWindow::PreviousFocusItem() {
  CView* focus = GetFocusView();
  // Holds the last eligible view met before the focus. With A, a disabled B and C, going back from
  // C gives A. If the focus is not in the list, the loop runs to its end and the last eligible
  // view is chosen.
  CView* previous = nullptr;
  for (CView* view : fTabOrderList) {
    if (focus != nullptr && view == focus) break;
    if (IsEligibleForFocus(view)) previous = view;
  }
  if (previous != nullptr)
    previous->SetFocus();
  else
    LastFocusItem();  // wraps from the first field to the last
}

// Removes each pointer the window keeps to a view, which must happen before the view is destroyed.
// The fields are cleared directly, with no call that would make the view react.
void CABCWindow::ForgetView(CView* view) {
  if (fFocusView == view) fFocusView = nullptr;
  if (fMacKeyboardFocus == view) fMacKeyboardFocus = nullptr;
  RemoveFromTabOrderList(view);
}

// ---------------------------------------------------------------- activation

void CABCWindow::DoActivate() { Activate(); }

void CABCWindow::DoDeactivate() {
  Deactivate();
  // After the hook and before disabling, so that the owners learn of the loss while their window
  // is still enabled.
  GetRidOfCaptures();
  // Nothing in an inactive window reacts.
  fRootGroupView->SetEnabled(false);
  CABCApplication::ForceSetup();
}

// The shorter form for a window about to be deleted: disabling its views or forcing a new setup on
// its behalf would be wasted.
void CABCWindow::DoDeactivateBeforeDelete() {
  Deactivate();
  GetRidOfCaptures();
}

void CABCWindow::GetRidOfCaptures() {
  CView* keyboardOwner = CView::GetKeyboardCaptureOwner();
  // The capture belongs to the whole application, so the owner is asked for its window; a capture
  // in another window must survive.
  if (keyboardOwner != nullptr && keyboardOwner->GetMotherWindow() == this)
    keyboardOwner->KeyboardCaptureLost();
  // Read after the keyboard owner has been told, so a change made by that call is seen.
  CView* mouseOwner = CView::GetMouseCaptureOwner();
  if (mouseOwner != nullptr && mouseOwner->GetMotherWindow() == this) mouseOwner->MouseCaptureLost();
}

void CABCWindow::DriveIdle() { Idle(); }

CMouse::CLocalState CABCWindow::GetMouseState() const {
  const CMouse::CGlobalState global = CMouse::GetState();
  CGlobalRect client;
  if (fNativeWindow != nullptr) fNativeWindow->GetClientRect(&client);
  CMouse::CLocalState local;
  local.fDownFlag = global.fDownFlag;
  // With the mouse at 130,150 on the screen and the client corner at 106,122 the local point is
  // 24,28. Points left of or above the client area become negative.
  local.fX = static_cast<int16_t>(global.fX - client.fLeft);
  local.fY = static_cast<int16_t>(global.fY - client.fTop);
  return local;
}

void CABCWindow::SetWindowHasSizeBox() {
  if (fRootGroupView == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  fRootGroupView->CreateSizeBoxView();
}

void CABCWindow::MacSetWindowSizeBoxBig(bool big) {
  CWindowSizeBoxView* box = fRootGroupView->GetSizeBoxView();
  if (box == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  box->SetSize(big);
}

void CABCWindow::BeginMouseCapture(CView*) {}
void CABCWindow::EndMouseCapture(CView*) {}

// ---------------------------------------------------------------- platform window

void CABCWindow::Show() {
  if (fNativeWindow == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  // Leaves before the invalidation, so showing a visible window again costs no drawing.
  if (fNativeWindow->IsShown()) return;
  fNativeWindow->Show();
  // A window that appears must be drawn whole.
  Invalidate();
}

void CABCWindow::Hide() {
  if (fNativeWindow == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  fNativeWindow->Hide();
}

bool CABCWindow::IsShown() const { return fNativeWindow != nullptr && fNativeWindow->IsShown(); }

// True means the platform window was asked to come to the front; false covers a window already
// there and one held back by a modal dialog.
bool CABCWindow::Select() {
  if (fNativeWindow == nullptr) {
    _Assert(__FILE__, __LINE__);
    return false;
  }
  CNativeWindow* front = CNativeWindow::FrontWindow();
  if (front == fNativeWindow.get()) return false;
  if (front != nullptr) {
    // A modal dialog stays in front.
    CABCWindow* frontWindow = FromNative(front);
    // A front window that is not in the list does not hold this one back.
    if (frontWindow != nullptr && frontWindow->IsModal()) return false;
  }
  fNativeWindow->Select();
  return true;
}

void CABCWindow::SetTitle(const char* title) {
  if (fNativeWindow == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  fNativeWindow->SetTitle(title);
}

void CABCWindow::SetModified(bool modified) {
  if (fNativeWindow == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  fNativeWindow->SetModified(modified);
}

bool CABCWindow::IsModified() const { return fNativeWindow != nullptr && fNativeWindow->IsModified(); }

// The caller's buffer must hold 256 characters: longer titles are cut to 255 plus the final zero.
void CABCWindow::GetTitle(char* title) const {
  if (title == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  // Set first, so a window without a platform window answers with an empty title.
  title[0] = 0;
  if (fNativeWindow == nullptr) return;
  std::strncpy(title, fNativeWindow->GetTitle().c_str(), 255);
  // Needed because strncpy writes no final zero when the title has 255 characters or more.
  title[255] = 0;
}

void CABCWindow::MacSetKeyboardFocus(CView* control) {
  // The previous control must have been cleared with MacClearKeyboardFocus; there is one holder at
  // a time.
  if (fMacKeyboardFocus != nullptr) _Assert(__FILE__, __LINE__);
  fMacKeyboardFocus = control;
}

void CABCWindow::MacClearKeyboardFocus() { fMacKeyboardFocus = nullptr; }

// ---------------------------------------------------------------- drawing

CCanvasToWindowLink* CABCWindow::GetCanvasSpec() const {
  // The link is made when drawing first needs it, and later calls attach to the existing one. The
  // cast is needed because the method is const while the link works on a changeable window.
  if (fCanvasToWindowLink == nullptr) {
    // The link installs itself as the window's link.
    new CCanvasToWindowLink(const_cast<CABCWindow*>(this));
  } else {
    fCanvasToWindowLink->Attach();
  }
  return fCanvasToWindowLink;
}

CGrafPort* CABCWindow::MacGetGrafPort() const {
  return fNativeWindow != nullptr ? fNativeWindow->GetPort() : nullptr;
}

// Directs the window's drawing into a bitmap until DetachOffscreen. The two must be paired, and
// before the window is destroyed: Dispose reports a link that is still there.
void CABCWindow::AttachOffscreen(CABCBitmap* bitmap) {
  if (fOffscreenBitmap != nullptr) _Assert(__FILE__, __LINE__);
  new CCanvasToWindowLink(this, bitmap);  // becomes the window's link
  fOffscreenBitmap = bitmap;
}

void CABCWindow::DetachOffscreen() {
  if (fOffscreenBitmap == nullptr || fCanvasToWindowLink == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  fCanvasToWindowLink->Detach();
  fOffscreenBitmap = nullptr;
}

// The pending update area is kept within the window: parts of views placed
// outside it (hidden pages) are never pending.
void CABCWindow::Invalidate(const CLocalRect* rect) {
  // Works on a copy, as Intersect changes the rectangle and the caller's must stay as it was. An
  // area wholly outside adds nothing.
  CLocalRect area = *rect;
  if (!area.Intersect(GetInnerRect())) return;
  fUpdateRegion.OrRectangle(&area);
}

void CABCWindow::Invalidate(const CRegion* region) {
  if (region == nullptr || region->GetNative() == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  // A copy for the same reason as with rectangles: the cut to the window must not reach the
  // caller's region.
  CRegion area(*region);
  const CLocalRect inner = GetInnerRect();
  area.AndRectangle(&inner);
  fUpdateRegion.OrRegion(&area);
}

void CABCWindow::Invalidate() {
  const CLocalRect inner = GetInnerRect();
  Invalidate(&inner);
}

// Needs no cut to the window, since the pending area lies inside it already and subtracting more
// does no harm.
void CABCWindow::Validate(const CLocalRect* rect) { fUpdateRegion.SubRectangle(rect); }

void CABCWindow::Validate(const CRegion* region) {
  if (region == nullptr || region->GetNative() == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  fUpdateRegion.SubRegion(region);
}

void CABCWindow::Validate() { fUpdateRegion.Empty(); }

bool CABCWindow::HasUpdateArea() const { return !fUpdateRegion.IsEmpty(); }

void CABCWindow::DrawComplete(CLocalRect* rect) {
  if (fNativeWindow == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  if (!ValidateWindowList()) _Assert(__FILE__, __LINE__);
  // Declared outside the block so that it outlives the clip: the old clip is back in the port
  // before the canvas goes.
  CCanvas canvas(GetCanvasSpec());
  {
    CClipRect clip(this, *rect);
    Draw();
    // What has just been drawn is no longer pending, including anything a view invalidated inside
    // this rectangle while drawing.
    Validate(rect);
  }
}

void CABCWindow::DrawComplete() {
  // A copy is needed because the constant cannot be passed as a changeable rectangle.
  CLocalRect everything = kCompleteDrawRect;
  DrawComplete(&everything);
}

void CABCWindow::ForcePaint() {
  if (fNativeWindow == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  // Stands before the test for pending drawing, so it is polled even when there is nothing to
  // draw.
  if (CGraphicManager::gGraphicMgr != nullptr) CGraphicManager::gGraphicMgr->MacPollForSeedChange();
  if (fUpdateRegion.IsEmpty()) return;  // nothing pending, nothing to draw
  CGrafPort* port = MacGetGrafPort();
  // Drawing is limited to the pending area, which is then empty.
  port->SetClip(fUpdateRegion.GetPixels().Intersected(port->GetPortRect()));
  // Asks for everything, yet CClipRect intersects with the clip set above, so no pixel outside the
  // pending area changes.
  DrawComplete();
  // The clip is opened wide, not put back to its earlier value; a narrower clip set by a caller
  // does not survive this method.
  port->SetClip(WideOpenClip());
  fUpdateRegion.Empty();
}

void CABCWindow::ScrollRect(CLocalRect rect, int16_t dx, int16_t dy) {
  ForcePaint();  // no stale pending area moves with the pixels
  // Tested after ForcePaint, so a scroll by nothing still brings the window up to date.
  if (dx == 0 && dy == 0) return;
  CGrafPort* port = MacGetGrafPort();
  if (port == nullptr) return;
  const RGBColor savedBackColor = port->GetBackColor();
  // The port works with the window's own background during the scroll, and its former colour is
  // put back right after.
  port->SetBackColor(fBackgroundColor.MacGetColor());
  CPixelRegion uncovered;
  port->ScrollRect(CPixelRect::FromRect(rect), dx, dy, &uncovered);
  port->SetBackColor(savedBackColor);
  CRegion area(uncovered);
  // The uncovered strip becomes pending and is drawn with the next ForcePaint: a scroll by 10 rows
  // leaves one 10 rows high.
  Invalidate(&area);
}

// Tests against the port's current clip. During ForcePaint that is the pending area, so a view
// outside it can save itself the drawing; covering by other windows plays no part here.
bool CABCWindow::IsVisible(CLocalRect rect) const {
  CGrafPort* port = MacGetGrafPort();
  if (port == nullptr || rect.IsEmpty()) return false;
  return port->GetClip().Intersects(CPixelRect::FromRect(rect));
}

CLocalRect CABCWindow::GetClipRect() const {
  CGrafPort* port = MacGetGrafPort();
  if (port == nullptr) return CLocalRect();
  return port->GetClip().BoundingRect().ToRect<CLocalRect>();
}

void CABCWindow::GetDefaultScrollbarPositions(CLocalRect* horizontal, CLocalRect* vertical) const {
  if (horizontal == nullptr || vertical == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  const int16_t h = CScrollBarBase::GetSystemScrollBarHeight();
  const int16_t w = CScrollBarBase::GetSystemScrollBarWidth();
  const CLocalRect inner = GetInnerRect();
  // For an inner area of 300 by 200 and bars 16 thick, the horizontal bar is -1,185,286,201 and
  // the vertical one 285,-1,301,186. Their outer lines fall one pixel outside the window, and the
  // corner left free fits the big size box of 15.
  horizontal->fTop = static_cast<int16_t>(inner.fBottom - h + 1);
  horizontal->fBottom = static_cast<int16_t>(horizontal->fTop + h);
  horizontal->fLeft = static_cast<int16_t>(inner.fLeft - 1);
  horizontal->fRight = static_cast<int16_t>(inner.fRight - w + 2);
  vertical->fLeft = static_cast<int16_t>(inner.fRight - w + 1);
  vertical->fRight = static_cast<int16_t>(vertical->fLeft + w);
  vertical->fTop = static_cast<int16_t>(inner.fTop - 1);
  vertical->fBottom = static_cast<int16_t>(inner.fBottom - w + 2);
}

// ---------------------------------------------------------------- CClipRect

CABCWindow::CClipRect::CClipRect(CABCWindow* window, CLocalRect rect) : fWindow(window) {
  const CRegion area(&rect);
  Narrow(area);
}

CABCWindow::CClipRect::CClipRect(CABCWindow* window, const CRegion* region) : fWindow(window) {
  // The region is used without a test, so it must not be null.
  Narrow(*region);
}

// Intersects with the present clip instead of replacing it, so nested clips can only get smaller.
void CABCWindow::CClipRect::Narrow(const CRegion& area) {
  CGrafPort* port = fWindow != nullptr ? fWindow->MacGetGrafPort() : nullptr;
  if (port == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  // Saved before the change. It stays unset when there is no port, and the destructor recognises
  // that.
  fPreviousClipRegion = port->GetClip();
  port->SetClip(port->GetClip().Intersected(area.GetPixels()));
}

// Puts the whole earlier clip back, so clips of one window must end in reverse order of their
// making, as nested scopes do.
CABCWindow::CClipRect::~CClipRect() {
  if (!fPreviousClipRegion) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  if (CGrafPort* port = fWindow->MacGetGrafPort()) port->SetClip(*fPreviousClipRegion);
}

// ---------------------------------------------------------------- root and size box

CABCWindow::CWindowSizeBoxView::CWindowSizeBoxView(CGroupView* superView) : CView(superView) {}

// The top of the view tree: it has no view above it, and points back to the window that owns it.
CABCWindow::CWindowRootGroupView::CWindowRootGroupView(CABCWindow* owningWindow)
    : CGroupView(nullptr), fOwningWindow(owningWindow) {
  SetInvalidateMode(kInvalidateNewArea);
}

// The size box goes while this object is still a complete group view, since it was made with this
// one as its super view.
CABCWindow::CWindowRootGroupView::~CWindowRootGroupView() { fWindowSizeBoxView.reset(); }

CRGBColor CABCWindow::CWindowRootGroupView::GetBackgroundColor() const {
  return fOwningWindow->GetBackgroundColor();
}

void CABCWindow::CWindowRootGroupView::DrawExceptSubViews() {
  CCanvasToWindowLink* link = GetCanvasSpec();
  if (link == nullptr) return;
  CCanvas canvas(link);
  const CLocalRect rect = GetRect();
  // Fills the whole root with the window's background; the views inside draw on top of it.
  canvas.DrawRect(&rect, GetBackgroundColor());
}

// What the views leave unhandled ends at the root and crosses to the window here, which in turn
// falls back on the application. Menu setup and selection take the same way.
void CABCWindow::CWindowRootGroupView::HandleKeyDownUp(const CKeySpec* key) {
  fOwningWindow->HandleKeyDownUp(key);
}

void CABCWindow::CWindowRootGroupView::SetupMenus(CMenuBar* menuBar) {
  fOwningWindow->SetupMenus(menuBar);
}

void CABCWindow::CWindowRootGroupView::HandleMenuSelection(CMenuBar* menuBar, uint32_t commandID) {
  fOwningWindow->HandleMenuSelection(menuBar, commandID);
}

uint32_t CABCWindow::CWindowRootGroupView::GetContextHelpID() {
  const uint32_t own = CGroupView::GetContextHelpID();
  // An ID of 0 means the root has none of its own; the window's then applies.
  return own != 0 ? own : fOwningWindow->GetContextHelpID();
}

void CABCWindow::CWindowRootGroupView::PositionSubViews() {
  if (fWindowSizeBoxView) {
    const CLocalRect inner = fOwningWindow->GetInnerRect();
    // In an inner area of 300 by 200 the big box covers 285,185,300,200 and the small one
    // 291,191,300,200.
    const int16_t side = fWindowSizeBoxView->IsBigSize() ? 15 : 9;
    const CLocalRect corner(static_cast<int16_t>(inner.fRight - side),
                            static_cast<int16_t>(inner.fBottom - side), inner.fRight, inner.fBottom);
    fWindowSizeBoxView->Position(&corner);
  }
  CGroupView::PositionSubViews();
}

void CABCWindow::CWindowRootGroupView::CreateSizeBoxView() {
  if (fWindowSizeBoxView) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  // The box is a child of the root and also owned by it through this pointer. It gets its place in
  // the next PositionSubViews.
  fWindowSizeBoxView = std::make_unique<CWindowSizeBoxView>(this);
}

}  // namespace NSRavlin
