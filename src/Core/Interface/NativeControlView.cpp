/*
 * Ties a view to the platform control it owns, with two flows between them. MacUpdateGraphics
 * carries the view's value and enabled state down to the control, and Click carries a mouse press
 * up again by tracking the control and then calling MacControlClicked. In between,
 * MacActionProcCallback runs on the ticks of tracking, repainting windows and calling the
 * installed idle driver. A per-view block count holds back value pushes during tracking, while the
 * static gTrackingDepth tells the rest of the program that some control is held. Control calls
 * that need a port run inside a CMacControlState, which puts the earlier port back afterwards.
 */
#include "Core/Interface/NativeControlView.h"

#include <cstring>
#include <string>

#include "Core/Foundation/Debug.h"
#include "Core/Foundation/Exceptions.h"
#include "Core/Foundation/PosixUtils.h"
#include "Core/Graphics/Canvas.h"
#include "Core/Graphics/CanvasAttributeProxy.h"
#include "Core/Graphics/GraphicManager.h"
#include "Core/Interface/ABCApplication.h"
#include "Core/Interface/DialogResource.h"
#include "Core/Interface/EventQueue.h"
#include "Core/Interface/PortWindow.h"

namespace NSRavlin {

// A depth, not a flag: a handler or the idle pass may start tracking another control, and the
// inner one ending must not report the outer one as finished.
int CNativeControlView::gTrackingDepth = 0;

namespace {

// Null until SetTrackingIdleDriver installs one; ticks of tracking then skip the idle pass.
CNativeControlView::TIdleDriver gIdleDriver = nullptr;

// The platform's current port.
CGrafPort* CurrentPort() {
  CGrafPort* port = nullptr;
  MacGetGWorld(&port, nullptr);
  return port;
}

// Does nothing when there is no graphic manager, so controls can be made without one.
void SyncSuperPort() {
  if (CGraphicManager::gGraphicMgr != nullptr) CGraphicManager::gGraphicMgr->MacSyncSuperPort();
}

// Undoes the tracking marks even when a handler throws out of the tracking.
class CTrackingScope {
 public:
  // Both marks are raised together and lowered in reverse order by the destructor, so each scope
  // leaves the counts as it found them.
  explicit CTrackingScope(CNativeControlView* view, int* depth) : fView(view), fDepth(depth) {
    fView->StartBlockingUpdateGraphics();
    ++*fDepth;
  }
  ~CTrackingScope() {
    --*fDepth;
    fView->EndBlockingUpdateGraphics();
  }
  CTrackingScope(const CTrackingScope&) = delete;
  CTrackingScope& operator=(const CTrackingScope&) = delete;

 private:
  CNativeControlView* fView;
  int* fDepth;
};

}  // namespace

// ---------------------------------------------------------------- CMacControlState

CMacControlState::CMacControlState(const CNativeControlView* view) {
  // On either early return fHaveStateFlag stays false, and the destructor then restores no port
  // state, only the previous port if one was recorded.
  if (view == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  fPreviousPort = CMacSuperPort(CurrentPort());
  CABCWindow* window = view->GetMotherWindow();
  if (window == nullptr || window->MacGetGrafPort() == nullptr) return;
  MacMakeCurrent(CMacSuperPort(window));
  // Taken after the window's port becomes current and before the back colour changes, so the saved
  // state is that port's own, with its old colour.
  fGrafPortState = CMacGrafPortState::GetState();
  fHaveStateFlag = true;
  CurrentPort()->SetBackColor(view->GetBackgroundColor().MacGetColor());
}

CMacControlState::~CMacControlState() {
  // The control's action may have closed its window (an alert's button):
  // then no port is current and nothing is left to restore.
  if (fHaveStateFlag && CurrentPort() != nullptr) CMacGrafPortState::SetState(fGrafPortState);
  // Must come after the state is restored: SetState has to act on the control's port, not on the
  // one that was current before.
  if (fPreviousPort.GetPort() != nullptr) MacMakeCurrent(fPreviousPort);
}

// ---------------------------------------------------------------- CNativeControlView

CNativeControlView::CNativeControlView(CGroupView* parent) : CControlView(parent) {}

// Makes no platform control: fNative stays null until SetNative hands one over, and the destructor
// deletes whatever it holds then. SetNative only stores the pointer and deletes nothing.
CNativeControlView::CNativeControlView(CGroupView* parent, const CDialogItemInfo* item)
    : CControlView(parent, item) {}

CNativeControlView::~CNativeControlView() {
  if (fNative != nullptr) {
    // The owner is read from the control, so this has to precede its deletion. IsWindow guards
    // against a window that went first, and the focus is cleared only if this view holds it,
    // leaving another view's focus alone.
    CABCWindow* window = fNative->GetOwner();
    if (CABCWindow::IsWindow(window) && window->MacGetKeyboardFocus() == this)
      window->MacClearKeyboardFocus();
    MacDeleteNativeControl(fNative);
    fNative = nullptr;
  }
}

// --- platform operations

ControlRef CNativeControlView::MacCreateNative(CABCWindow* window, int16_t procID,
                                               const char* title, CLocalRect rect, int16_t value,
                                               int16_t minimum, int16_t maximum, void* reference) {
  // Comes before the control is made, so a shortage reported here leaves nothing to clean up.
  MacPreflightMemory(3000);
  ControlRef control = nullptr;
  try {
    control = new CNativeControl(window, rect, title, value, minimum, maximum, procID, reference);
  } catch (const XBase&) {
    SyncSuperPort();
    throw;
  }
  SyncSuperPort();
  // Little arrows get the callback by their procID, whatever their feature bits say. A control
  // that meets neither test has no action set here, so its tracking brings no ticks to
  // MacActionProcCallback unless an action is set elsewhere.
  if ((control->GetFeatures() & kControlSupportsLiveFeedback) != 0 || procID == kControlLittleArrowsProc)
    control->SetAction(&MacActionProcCallback);
  return control;
}

void CNativeControlView::MacDeleteNativeControl(ControlRef control) {
  if (control == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  // Nothing is drawn: the view tree's invalidation repaints the area.
  delete control;
}

// Returns the byte count the control reports. A null control or a refused tag throws here, whereas
// MacGetDataSize asserts and answers 0 for the same cases.
int32_t CNativeControlView::MacGetData(ControlRef control, void* buffer, int32_t bufferSize,
                                       uint32_t tag) {
  int32_t actual = 0;
  if (control == nullptr || !control->GetData(tag, buffer, bufferSize, &actual)) throw XBase();
  return actual;
}

int32_t CNativeControlView::MacGetDataSize(ControlRef control, uint32_t tag) {
  int32_t size = 0;
  if (control == nullptr || !control->GetDataSize(tag, &size)) {
    _Assert(__FILE__, __LINE__);
    return 0;
  }
  return size;
}

void CNativeControlView::MacSetData(ControlRef control, const void* data, int32_t size,
                                    uint32_t tag) {
  if (control == nullptr || !control->SetData(tag, data, size)) throw XBase();
}

void CNativeControlView::MacPositionControlFast(ControlRef control, CLocalRect rect) {
  if (control == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  control->SetBounds(rect);
}

CLocalRect CNativeControlView::MacGetControlRect(ControlRef control) {
  if (control == nullptr) {
    _Assert(__FILE__, __LINE__);
    return CLocalRect();
  }
  return control->GetBounds();
}

// Null comes back both for a null control and for one without an owner, and each asserts.
CABCWindow* CNativeControlView::MacGetMotherWindow(ControlRef control) {
  CABCWindow* window = control != nullptr ? control->GetOwner() : nullptr;
  if (window == nullptr) _Assert(__FILE__, __LINE__);
  return window;
}

// --- member operations

void CNativeControlView::PositionNative(CLocalRect rect) {
  if (fNative != nullptr) MacPositionControlFast(fNative, rect);
}

// Issues only the calls the change needs. Going from (10, 10, 60, 30) to (20, 10, 70, 30) keeps
// the width at 50 and the height at 20, so Move runs and Size does not.
void CNativeControlView::MacPositionControlProper(CLocalRect rect) {
  if (fNative == nullptr) return;
  const CLocalRect bounds = fNative->GetBounds();
  if (bounds.IsEqual(&rect)) return;
  if (bounds.fLeft != rect.fLeft || bounds.fTop != rect.fTop) fNative->Move(rect.fLeft, rect.fTop);
  if (bounds.GetWidth() != rect.GetWidth() || bounds.GetHeight() != rect.GetHeight())
    fNative->Size(rect.GetWidth(), rect.GetHeight());
}

void CNativeControlView::MacUpdateGraphics(int16_t value) {
  ControlRef control = fNative;
  if (control == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  // The block keeps an update pass from pulling the control out of the user's hand. If the user
  // has dragged it to 40 while the view still says 25, it stays at 40 until the first pass after
  // the block ends sets 25. The comparison spares a control that already shows the value.
  if (!IsUpdateGraphicsBlocked() && control->GetValue() != value) {
    CMacControlState state(this);
    control->SetValue(value);
  }
  // Not subject to the block: a view disabled in the middle of tracking still deactivates its
  // control.
  const bool enabled = IsEnabled();
  const bool active = control->IsActive();
  if (enabled && !active) {
    CMacControlState state(this);
    control->Activate();
  } else if (!enabled && active) {
    CMacControlState state(this);
    control->Deactivate();
  }
  fMacEnabledFlag = enabled;
}

void CNativeControlView::Draw() {
  if (fNative == nullptr || GetMotherWindow() == nullptr) return;
  // Drawn through a canvas so that the control lands where the window's
  // drawing goes now (its own port or an offscreen stacked over it).
  CCanvas canvas(GetCanvasSpec());
  CGrafPort* port = canvas.GetProxy() != nullptr ? canvas.GetProxy()->MacGetPort() : nullptr;
  if (port == nullptr) return;
  // Saved so that later drawing into this port finds the back colour it had before the control was
  // drawn.
  const RGBColor savedBack = port->GetBackColor();
  port->SetBackColor(GetBackgroundColor().MacGetColor());
  fNative->Draw(port);
  port->SetBackColor(savedBack);
}

void CNativeControlView::MacSetFontSpec(CFontSpec font) {
  if (fNative == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  // Style flags are not applied to control fonts.
  fNative->SetFont(font.fName, font.fSize);
}

void CNativeControlView::MacSetControlTitle(const char* title) {
  if (title == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  // An overlong title asserts but is still set, cut to its first 255 characters.
  if (std::strlen(title) > 255) _Assert(__FILE__, __LINE__);
  if (fNative != nullptr) fNative->SetTitle(std::string(title).substr(0, 255));
}

void CNativeControlView::MacGetControlTitle(char* out) const {
  if (out == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  out[0] = 0;
  if (fNative == nullptr) return;
  const std::string& title = fNative->GetTitle();
  // Leaves room for the terminator in the 256-byte buffer: a title of 300 characters copies 255
  // and puts the zero in out[255].
  const size_t n = std::min<size_t>(title.size(), 255);
  std::memcpy(out, title.data(), n);
  out[n] = 0;
}

// --- the slots added here

void CNativeControlView::MacActionCallback(int16_t) {}
void CNativeControlView::MacControlClicked(int16_t) {}

// --- input

void CNativeControlView::Click(const CClickSpec& click) {
  if (!IsEnabled()) return;
  // Ticks of tracking pump events, so another click could arrive here before the first has
  // returned. It is dropped, as the same control cannot be tracked twice at once.
  if (fMacBusyWithUserFlag) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  CABCWindow* window = GetMotherWindow();
  if (window == nullptr) {
    CView::Click(click);
    return;
  }
  fMacBusyWithUserFlag = true;
  {
    CCanvas canvas(GetCanvasSpec());
    CView::Click(click);
    int16_t part = kControlNoPart;
    ControlRef hit = CNativeControl::FindUnderMouse(window, click.GetPoint(), &part);
    // Only this view's own control is tracked. A click on an empty part of the view, or on another
    // control lying there, ends with CView::Click.
    if (hit != nullptr && hit == fNative) {
      // Kept because a handler may replace fNative during tracking. Afterwards the copy is only
      // compared, never dereferenced, since the old control may be gone.
      ControlRef tracked = fNative;
      int16_t result;
      {
        CTrackingScope scope(this, &gTrackingDepth);
        // Declared after the scope and so destroyed first: the port is restored while the view
        // still counts as tracked.
        CMacControlState state(this);
        result = tracked->Track(click.GetPoint());
      }
      // The platform drew behind the canvas's back.
      if (canvas.GetProxy() != nullptr) canvas.GetProxy()->Reset();
      SyncSuperPort();
      // A control rebuilt while it was tracked has nothing more to say.
      if (fNative == tracked) MacControlClicked(result);
      CControlView::ForceSetup();
    }
  }
  fMacBusyWithUserFlag = false;
}

void CNativeControlView::MacActionProcCallback(ControlRef control, int16_t part) {
  // The reference is cast unchecked, so the pointer given to MacCreateNative for a control with
  // this action must be a CNativeControlView.
  auto* view = control != nullptr ? static_cast<CNativeControlView*>(control->GetReference()) : nullptr;
  if (view == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  CABCWindow* window = view->GetMotherWindow();
  CGrafPort* port = window != nullptr ? window->MacGetGrafPort() : nullptr;
  const RGBColor savedBack = port != nullptr ? port->GetBackColor() : RGBColor{};
  if (port != nullptr) port->SetBackColor(RGBColor{0xFFFF, 0xFFFF, 0xFFFF});
  // With the mouse outside every part the view is not called, but the windows are still painted
  // and the idle pass still runs.
  if (part != kControlNoPart) view->MacActionCallback(part);
  // Every window shows the effect now, and idle work goes on while the
  // user holds the control.
  for (uint16_t i = 0; i < CABCWindow::CountWindows(); ++i) {
    CABCWindow* each = CABCWindow::GetEnumWindow(i);
    if (each == nullptr || each->GetNative() == nullptr) continue;
    each->ForcePaint();
    each->GetNative()->PresentDrawing();
  }
  // The step reaches the screen before the idle pass, which in a large
  // patch would hold it back by its own length.
  CEventQueue::GetEventSource()->Pump();
  if (gIdleDriver != nullptr) gIdleDriver();
  // The handler or the idle pass may have closed the window, and its port with it, so the colour
  // is restored only if the window still exists.
  if (port != nullptr && CABCWindow::IsWindow(window)) port->SetBackColor(savedBack);
}

// Returns the driver it replaces so that a caller can put it back later; null switches the idle
// pass off.
CNativeControlView::TIdleDriver CNativeControlView::SetTrackingIdleDriver(TIdleDriver driver) {
  TIdleDriver previous = gIdleDriver;
  gIdleDriver = driver;
  return previous;
}

// --- focus

void CNativeControlView::FWSetFocusToThisView() {
  if (!CanHaveFocus()) _Assert(__FILE__, __LINE__);
  CABCWindow* window = GetMotherWindow();
  if (window == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  // The window's own records change before the platform's focus, and HandleFocusRecieved runs
  // last, when both already agree on this view.
  window->SetFocusViewPtr(nullptr);
  window->MacSetKeyboardFocus(this);
  CNativeControl::SetKeyboardFocus(window, fNative);
  HandleFocusRecieved();
  CABCApplication::ForceSetup();
}

void CNativeControlView::FWSetNoFocus() {
  if (!CanHaveFocus()) _Assert(__FILE__, __LINE__);
  CABCWindow* window = GetMotherWindow();
  if (window == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  // Checked before the lines below clear the focus records it depends on.
  if (window->GetFocusView() != this) _Assert(__FILE__, __LINE__);
  window->MacClearKeyboardFocus();
  CNativeControl::SetKeyboardFocus(window, nullptr);
  window->SetFocusViewPtr(nullptr);
  HandleFocusLost();
  CABCApplication::ForceSetup();
}

}  // namespace NSRavlin
