/*
 * Places items on the panel and runs the two gesture engines the controls share. A press goes
 * through BeginGesture, which takes the mouse capture and sets gLockMode to value or morph; the
 * idle handlers then send change requests according to that lock, and the release handlers end the
 * capture and clear it. Drags are measured from the state saved at the press, while up/down steps
 * start from the current state. Just the value steps write fVal here; the other changes are left
 * to the container.
 */
#include "portable/Panel/PanelItem.h"

#include "Core/Foundation/Convert.h"
#include "Core/Foundation/Debug.h"
#include "Core/Interface/InputSource.h"
#include "Core/Interface/PortUserio.h"
#include "Core/Foundation/Timer.h"

using namespace NSRavlin;

// ---------------------------------------------------------------- CPanelItem

CPanelItem::CPanelItem(CGroupView* parent, int x, int y) : CGroupView(parent) {
  // Coordinates count from 1, so (1, 1) lands on pixel (0, 0). Both corners are the same point:
  // this fixes the place only, and derived constructors give the extent with SetSize.
  const CLocalRect place(static_cast<int16_t>(x - 1), static_cast<int16_t>(y - 1),
                         static_cast<int16_t>(x - 1), static_cast<int16_t>(y - 1));
  Position(&place);
  SetInvalidateMode(kInvalidateNothing);
  SetTransparentMode(kViewRectAllOpaque);
}

CPanelItem::~CPanelItem() {
  if (GetSuperView() != nullptr) GetSuperView()->RemoveSubView(this);
}

void CPanelItem::Click(const CClickSpec&) {}

bool CPanelItem::OnClick(short, short) { return true; }

bool CPanelItem::OnSecondClick(short, short) { return true; }

void CPanelItem::ReleaseAllDragOperations() {
  if (DoesViewHaveMouseCapture()) EndMouseCapture();
}

void CPanelItem::GetItemCenter(TPixel& center) const {
  const CLocalRect r = GetRect();
  // Halving rounds down: an item 13 wide at left 10 has its centre at 16.
  center.x = static_cast<int16_t>(r.fLeft + r.GetWidth() / 2);
  center.y = static_cast<int16_t>(r.fTop + r.GetHeight() / 2);
}

// ---------------------------------------------------------------- CPnlControl

TPixel CPnlControl::gGrabPos = {0, 0};
TParamValue CPnlControl::gReqValue = 0;
signed char CPnlControl::gReqMrpDelta = 0;
CPnlControl::ELockMode CPnlControl::gLockMode = CPnlControl::kNoLock;
CPnlControl::EUpDownDirection CPnlControl::gUpDownDirection = CPnlControl::kNoUpDown;
int32_t CPnlControl::gUpDownNextStep = 0;

CPnlControl::CPnlControl(CGroupView* parent, int x, int y) : CPanelItem(parent, x, y) {
  // Runs before the constructors of derived classes, so the container gets a control whose fVal
  // and fMaxVal are 0 and whose derived overrides are not yet in effect.
  if (CControlContainerInterface* container = GetContainer()) container->AddControl(this);
}

CPnlControl::~CPnlControl() = default;

CControlContainerInterface* CPnlControl::GetContainer() const {
  CControlContainerInterface* container = fContainer.Get(*this);
  if (container == nullptr) _Assert("PanelControl", __LINE__);
  return container;
}

void CPnlControl::MouseEntered() {
  GetContainer()->CtrlMouseEntered(this);
  CPanelItem::MouseEntered();
}

void CPnlControl::MouseExited() {
  GetContainer()->CtrlMouseExited(this);
  CPanelItem::MouseExited();
}

void CPnlControl::SetMouseCursor() {}

void CPnlControl::DoContextMenu(const CLocalPoint& point) {
  if (CView::GetMouseView() == this) GetContainer()->CtrlDoContextMenu(this, point.fX, point.fY);
}

void CPnlControl::ReleaseAllDragOperations() {
  gLockMode = kNoLock;
  gUpDownDirection = kNoUpDown;
  // Must come before the base call, which ends the capture this test depends on. A control without
  // the capture sends no release.
  if (DoesViewHaveMouseCapture()) GetContainer()->CtrlRelease(this);
  CPanelItem::ReleaseAllDragOperations();
}

CParamSpec CPnlControl::GetParamSpec() const { return GetContainer()->CtrlGetParamSpec(this); }

void CPnlControl::GetParamName(std::string& name) const { GetContainer()->CtrlGetParamName(this, name); }

void CPnlControl::GetModuleName(std::string& name) const { GetContainer()->CtrlGetModuleName(name); }

// Moves fVal at once instead of waiting for the container, so the next repeat steps on from the
// new value. At the limit no request goes out, but the graphic response still runs.
void CPnlControl::ReqIncParamValue() {
  if (fVal < fMaxVal) {
    fVal = static_cast<unsigned char>(fVal + 1);
    GetContainer()->CtrlRequestParamChange(this, fVal);
  }
  GraphicResponceOnInc();
}

void CPnlControl::ReqDecParamValue() {
  if (fVal > 0) {
    fVal = static_cast<unsigned char>(fVal - 1);
    GetContainer()->CtrlRequestParamChange(this, fVal);
  }
  GraphicResponceOnDec();
}

// The delta is fetched from the container each time, not kept here. With value 100 and maximum
// 127, a delta of 26 may grow to 27, and then the sum has reached 127 and nothing more is
// requested.
void CPnlControl::ReqIncMorphDelta() {
  const int delta = GetContainer()->CtrlGetMorphDelta(this);
  if (fVal + delta < fMaxVal) GetContainer()->CtrlRequestMorphChange(this, static_cast<signed char>(delta + 1));
}

void CPnlControl::ReqDecMorphDelta() {
  const int delta = GetContainer()->CtrlGetMorphDelta(this);
  if (fVal + delta >= 1) GetContainer()->CtrlRequestMorphChange(this, static_cast<signed char>(delta - 1));
}

// With value 100 and maximum 127, a delta of 40 becomes 27 and one of -120 becomes -100.
signed char CPnlControl::ClampDelta(int delta) const {
  if (fVal + delta < 0) delta = -fVal;
  if (fVal + delta > fMaxVal) delta = fMaxVal - fVal;
  return static_cast<signed char>(delta);
}

bool CPnlControl::BeginGesture(bool morphOnly) {
  if (!BeginMouseCapture()) return false;
  if (!morphOnly && !CModifierKeyStatus::GetCurrentStatus().IsDragCopyKeyDown()) {
    gReqValue = fVal;
    gLockMode = kValue;
    return true;
  }
  // A refused assignment still returns true because the capture is held and needs its release. The
  // lock stays as it was, kNoLock after a finished gesture, and then the idle handlers change
  // nothing.
  if (GetContainer()->CtrlAutoAssignMorph(this, 0)) {
    gReqMrpDelta = GetContainer()->CtrlGetMorphDelta(this);
    gLockMode = kMorph;
  }
  return true;
}

static TPixel MouseOnScreen() {
  const CMouse::CGlobalState state = CMouse::GetState();
  return TPixel{state.fX, state.fY};
}

void CPnlControl::ClickDragOnClickHandler(short, short) {
  if (!BeginGesture(false)) return;
  gGrabPos = MouseOnScreen();
}

void CPnlControl::ClickDragOnSecondClickHandler(short, short) {
  if (!BeginGesture(true)) return;
  if (gLockMode == kMorph) gGrabPos = MouseOnScreen();
}

void CPnlControl::ClickDragIdleHandler(EClickDragDirection direction) {
  const TPixel p = MouseOnScreen();
  // Screen y grows downwards, so the vertical difference is reversed to make an upward drag
  // positive.
  const int16_t travel = static_cast<int16_t>(direction == kHorizontal ? p.x - gGrabPos.x : gGrabPos.y - p.y);
  // 128 pixels cover the full range. With maximum 127, 64 pixels give 63 steps; with maximum 3,
  // the first step comes at 43 pixels. Division truncates towards zero, so both directions behave
  // alike.
  const int step = travel * int{fMaxVal} / 128;
  switch (gLockMode) {
    case kValue: {
      // Computed from the value at the press, not from the last one, so rounding does not build
      // up. A drag that overshoots the end must come back over the excess before the value moves
      // again.
      const int wanted = ClipValue(gReqValue + step, 0, fMaxVal);
      if (wanted != fVal) GetContainer()->CtrlRequestParamChange(this, static_cast<unsigned char>(wanted));
      break;
    }
    case kMorph: {
      const signed char delta = ClampDelta(gReqMrpDelta + step);
      if (delta != GetContainer()->CtrlGetMorphDelta(this)) GetContainer()->CtrlRequestMorphChange(this, delta);
      break;
    }
    case kNoLock:
      break;
  }
}

void CPnlControl::ClickDragReleaseHandler() {
  // Without the capture the shared lock is left alone, as it may belong to another control's
  // gesture.
  if (!DoesViewHaveMouseCapture()) return;
  EndMouseCapture();
  gLockMode = kNoLock;
  gUpDownDirection = kNoUpDown;
}

// The first step happens at the press itself. Repeats wait 400 ms and then come at least 70 ms
// apart, so a short click gives exactly one step.
void CPnlControl::UpDownOnClickHandler(EUpDownDirection direction) {
  if (!BeginGesture(false)) return;
  UpDownExecute(direction, gLockMode);
  gUpDownDirection = direction;
  gUpDownNextStep = TimePlus(CTimer::GetSystemMS(), kLongTimeout);
}

// A second click is simply another step, and the drag-copy key still decides between value and
// morph.
void CPnlControl::UpDownOnSecondClickHandler(EUpDownDirection direction) { UpDownOnClickHandler(direction); }

void CPnlControl::UpDownIdleHandler() {
  const int32_t now = CTimer::GetSystemMS();
  if (!IsTimeAfter(now, gUpDownNextStep)) return;
  // Counted from now and not from the time that was due, so a late idle call gives one step
  // instead of a burst: due at 1400 but run at 1410, the next is due at 1480.
  gUpDownNextStep = TimePlus(now, kShortTimeout);
  UpDownExecute(gUpDownDirection, gLockMode);
}

void CPnlControl::UpDownReleaseHandler() {
  if (DoesViewHaveMouseCapture()) EndMouseCapture();
  gLockMode = kNoLock;
  gUpDownDirection = kNoUpDown;
}

// Whatever is not kUp steps down, so callers must pass a real direction. With kNoLock nothing
// happens.
void CPnlControl::UpDownExecute(EUpDownDirection direction, ELockMode lock) {
  if (lock == kValue) {
    if (direction == kUp) ReqIncParamValue();
    else ReqDecParamValue();
  } else if (lock == kMorph) {
    if (direction == kUp) ReqIncMorphDelta();
    else ReqDecMorphDelta();
  }
}
