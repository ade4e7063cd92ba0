/*
 * Turns presses on knobs and sliders into value or morph gestures. OnClick maps the point to a
 * target area, and that area, kept in gTargetArea, steers the rest: StartArea starts the matching
 * engine of CPnlControl, Idle keeps it running while the capture is held, and Release ends it.
 * UpdateGraphics compares the container's answers with what was last drawn and repaints on a
 * difference. Concrete classes bring the painter and the hit test, and the idle handler comes from
 * CPnlKnobABC or the slider itself.
 */
#include "portable/Panel/PanelKnob.h"

#include <cmath>

#include "Core/Graphics/Canvas.h"
#include "Core/Foundation/Convert.h"
#include "Core/Foundation/Debug.h"
#include "Core/Interface/PortUserio.h"

using namespace NSRavlin;
using PanelTypes::EClickedUpDown;

namespace {
constexpr const char* kFile = "PanelKnob";
constexpr double kPi = 3.14159265358979323846;
// The sweep of a round knob: 270 degrees. Taken from the same pi as the
// angle, so straight up is exactly half the scale and rounds up.
constexpr double kSweep = 3 * kPi / 2;

bool DragCopyKeyDown() { return CModifierKeyStatus::GetCurrentStatus().IsDragCopyKeyDown(); }
}  // namespace

// ---------------------------------------------------------------- CPnlKnobSliderABC

CPnlKnobSliderABC* CPnlKnobSliderABC::gMouseView = nullptr;
// Set by OnClick and not cleared by Release, so a second click can reuse the area of the press
// before it.
CPnlKnobSliderABC::ETargetArea CPnlKnobSliderABC::gTargetArea = CPnlKnobSliderABC::kOutside;
CPnlKnobABC::EMouseMode CPnlKnobABC::gMouseMode = CPnlKnobABC::kHorizontal;

CPnlKnobSliderABC::CPnlKnobSliderABC(CGroupView* parent, int x, int y) : CPnlControl(parent, x, y) {
  // The painters leave out the grey around the knob and under the arrows:
  // whatever holds the knob draws its own face there first.
  SetTransparentMode(kViewRectAllTransparent);
}

CPnlKnobSliderABC::~CPnlKnobSliderABC() {
  // The concrete destructors must already have called DeleteGui; a painter still present here is
  // reported but not deleted.
  if (fGUI != nullptr) _Assert(kFile, __LINE__);
  // A knob that goes while hovered must not leave the hover pointing at it.
  if (gMouseView == this) gMouseView = nullptr;
}

// Takes ownership of gui, which DeleteGui later deletes. Calling it twice without DeleteGui in
// between would lose the first painter.
void CPnlKnobSliderABC::InstallGui(CABCKnobGUI* gui, int16_t width, int16_t height) {
  fGUI = gui;
  SetSize(width, height);
}

void CPnlKnobSliderABC::DeleteGui() {
  delete fGUI;
  fGUI = nullptr;
}

void CPnlKnobSliderABC::Idle() {
  CPnlControl::Idle();
  if (DoesViewHaveMouseCapture()) IdleHandler();
}

// The second click makes a difference on the knob area alone, where it always edits the morph.
// Arrows and reset treat both presses alike.
void CPnlKnobSliderABC::StartArea(short x, short y, bool secondClick) {
  switch (gTargetArea) {
    case kKnobArea:
      if (secondClick) ClickDragOnSecondClickHandler(x, y);
      else ClickDragOnClickHandler(x, y);
      break;
    case kUpButton:
      fUpDown = PanelTypes::kUpClicked;
      UpDownOnClickHandler(kUp);
      break;
    case kDownButton:
      fUpDown = PanelTypes::kDownClicked;
      UpDownOnClickHandler(kDown);
      break;
    case kResetButton:
      // The reset is done at once. The capture only makes the release arrive here; no lock is set,
      // and the idle handlers ignore this area.
      if (BeginMouseCapture()) {
        if (DragCopyKeyDown()) ResetMorphValue();
        else ResetParamValue();
      }
      break;
    default:
      _Assert(kFile, __LINE__);
      break;
  }
}

bool CPnlKnobSliderABC::OnClick(short x, short y) {
  GetContainer()->CtrlClick(this);
  // Decided once per press: the pointer may leave the area during the gesture without changing
  // what the gesture does.
  gTargetArea = MapToTargetArea(x, y);
  fUpDown = PanelTypes::kNotClicked;
  if (gTargetArea == kOutside) {
    // No release follows a press that is not taken: close the gesture the
    // container has just seen begin.
    GetContainer()->CtrlRelease(this);
    return false;
  }
  StartArea(x, y, false);
  return true;
}

// The point is not mapped again; the area found by the preceding OnClick still applies.
bool CPnlKnobSliderABC::OnSecondClick(short x, short y) {
  GetContainer()->CtrlSecondClick(this);
  if (gTargetArea == kOutside) {
    BeginMouseCapture();  // the release ends it
    return false;
  }
  StartArea(x, y, true);
  return true;
}

void CPnlKnobSliderABC::Release() {
  // Cleared first so that UpdateGraphics at the end sees a difference from the painter and draws a
  // pressed arrow as released.
  fUpDown = PanelTypes::kNotClicked;
  switch (gTargetArea) {
    case kKnobArea:
      ClickDragReleaseHandler();
      break;
    case kUpButton:
    case kDownButton:
      UpDownReleaseHandler();
      break;
    case kOutside:
    case kResetButton:
      if (DoesViewHaveMouseCapture()) EndMouseCapture();
      break;
    default:
      _Assert(kFile, __LINE__);
      if (DoesViewHaveMouseCapture()) EndMouseCapture();
      break;
  }
  // Sent after the capture has ended, so the container sees a gesture that is already closed on
  // this side.
  GetContainer()->CtrlRelease(this);
  UpdateGraphics();
}

void CPnlKnobSliderABC::ReleaseAllDragOperations() {
  fUpDown = PanelTypes::kNotClicked;
  CPnlControl::ReleaseAllDragOperations();
}

void CPnlKnobSliderABC::MouseEntered() {
  if (fGUI == nullptr) _Assert(kFile, __LINE__);
  if (gMouseView != nullptr && gMouseView != this) _Assert(kFile, __LINE__);
  // Must be set before the forced update, because UpdateGraphics works out the hover state by
  // comparing this pointer with itself. MouseExited clears it first for the same reason.
  gMouseView = this;
  GetContainer()->CtrlForceUpdateGraphics(this);
  CPnlControl::MouseEntered();
}

void CPnlKnobSliderABC::MouseExited() {
  if (fGUI == nullptr) _Assert(kFile, __LINE__);
  gMouseView = nullptr;
  GetContainer()->CtrlForceUpdateGraphics(this);
  CPnlControl::MouseExited();
}

// Goes to the middle of the range, rounded down from (maximum + 1) / 2: 127 gives 64, and 10 gives
// 5. fVal is not touched here.
void CPnlKnobSliderABC::ResetParamValue() {
  GetContainer()->CtrlRequestParamChange(this, static_cast<unsigned char>((fMaxVal + 1) / 2));
}

void CPnlKnobSliderABC::ResetMorphValue() {
  if (GetContainer()->CtrlGetMorphGroup(this) != 4) GetContainer()->CtrlRequestMorphChange(this, 0);
}

bool CPnlKnobSliderABC::GetFocused() { return GetContainer()->CtrlGetFocus(this); }

void CPnlKnobSliderABC::UpdateGraphics() {
  if (fGUI == nullptr) {
    _Assert(kFile, __LINE__);
    return;
  }
  CControlContainerInterface* container = GetContainer();
  const TMorphGroup group = container->CtrlGetMorphGroup(this);
  const signed char delta = container->CtrlGetMorphDelta(this);
  const bool focused = container->CtrlGetFocus(this);
  const bool hovered = gMouseView == this;
  // Value and delta are compared with the control's own copies because the painter gets only
  // scaled numbers: with maximum 127, values 50 and 51 both scale to 25.
  if (fGUI->fMorphGroup == group && fDrawnMrpDel == delta && fDrawnVal == fVal && fGUI->fFocused == focused &&
      fGUI->fClickedUpDown == fUpDown && fGUI->fUpDownState == hovered)
    return;
  fDrawnVal = fVal;
  fDrawnMrpDel = delta;
  const int max = fMaxVal == 0 ? 1 : int{fMaxVal};  // before the container sets it
  // The painter's scale runs from 0 to 64. With maximum 127, value 64 becomes 32; a delta of 63 on
  // top of it puts the morph end at 64.
  fGUI->SetValue(fVal * 64 / max);
  fGUI->SetMorphStartValue(fVal * 64 / max);
  fGUI->SetMorphEndValue((delta + fVal) * 64 / max);
  fGUI->fMorphGroup = group;
  fGUI->SetFocused(focused);
  fGUI->SetClickedUpDown(fUpDown);
  fGUI->SetUpDownState(hovered);
  Invalidate(true);
}

void CPnlKnobSliderABC::Draw() {
  if (fGUI == nullptr) {
    _Assert(kFile, __LINE__);
    return;
  }
  fGUI->Draw(GetRect());
}

// ---------------------------------------------------------------- CPnlKnobABC

void CPnlKnobABC::TakeCircularGrab() {
  // Has to run after the base click, which stored the grab point in screen coordinates. The
  // circular handler compares local coordinates, so the point is replaced for that mode; the
  // linear modes keep the screen position.
  if (gMouseMode != kCircular || gTargetArea != kKnobArea) return;
  const CMouse::CLocalState mouse = GetMouseState();
  gGrabPos = TPixel{mouse.fX, mouse.fY};
}

bool CPnlKnobABC::OnClick(short x, short y) {
  const bool handled = CPnlKnobSliderABC::OnClick(x, y);
  TakeCircularGrab();
  return handled;
}

bool CPnlKnobABC::OnSecondClick(short x, short y) {
  const bool handled = CPnlKnobSliderABC::OnSecondClick(x, y);
  TakeCircularGrab();
  return handled;
}

void CPnlKnobABC::IdleHandler() {
  switch (gTargetArea) {
    case kKnobArea:
      if (gMouseMode == kCircular) CircularIdleHandler();
      else ClickDragIdleHandler(gMouseMode == kHorizontal ? CPnlControl::kHorizontal : CPnlControl::kVertical);
      break;
    case kUpButton:
    case kDownButton:
      UpDownIdleHandler();
      break;
    default:
      break;
  }
}

void CPnlKnobABC::CircularIdleHandler() {
  const CMouse::CLocalState mouse = GetMouseState();
  // While the pointer is on the grabbed pixel nothing changes, so a press alone does not make the
  // knob jump to the angle pointed at.
  if (mouse.fX == gGrabPos.x && mouse.fY == gGrabPos.y) return;
  const TPixel centre = GetCenter();
  const CLocalRect r = GetRect();
  const int16_t dx = static_cast<int16_t>(mouse.fX - r.fLeft - centre.x);
  const int16_t dy = static_cast<int16_t>(mouse.fY - r.fTop - centre.y);
  // Measured clockwise from the lower left, where the scale starts: left is 45 degrees, up 135,
  // right 225 and lower right 270. Adding to atan differs by side because atan covers only half a
  // turn. Straight down comes out beyond 270 and is clipped to the maximum.
  double angle;
  if (dx > 0) angle = std::atan(double(dy) / dx) + 3 * kPi / 4 + kPi / 2;
  else if (dx < 0) angle = std::atan(double(dy) / dx) + 3 * kPi / 4 - kPi / 2;
  else angle = dy < 0 ? 3 * kPi / 4 : 11 * kPi / 4;
  // Adding 0.5 before truncating rounds to the nearest value: straight up with maximum 127 gives
  // 0.5 + 63.5, so 64, the same value a reset requests.
  const int pointed = static_cast<int>(std::trunc(0.5 + angle / kSweep * fMaxVal));
  switch (gLockMode) {
    case kValue: {
      const int wanted = ClipValue(pointed, 0, fMaxVal);
      if (wanted != fVal) GetContainer()->CtrlRequestParamChange(this, static_cast<unsigned char>(wanted));
      break;
    }
    case kMorph: {
      // The pointer names the morph's end value, and the delta is its distance from fVal: pointing
      // at 100 with value 40 asks for 60.
      const signed char delta = ClampDelta(ClipValue(pointed, -1000, 1000) - fVal);
      if (delta != GetContainer()->CtrlGetMorphDelta(this)) GetContainer()->CtrlRequestMorphChange(this, delta);
      break;
    }
    case kNoLock:
      break;
  }
}

// Both top and topOfUpDown count from the item's upper edge. Width and height are exclusive
// limits, and for an odd width the middle column belongs to the up arrow: with 21, columns 0 to 9
// are down and 10 to 20 are up.
CPnlKnobSliderABC::ETargetArea CPnlKnobABC::MapRound(short x, short y, int16_t top, int16_t topOfUpDown,
                                                      int16_t width, int16_t height) {
  const CLocalRect r = GetRect();
  const int px = x - r.fLeft, py = y - r.fTop;
  if (px < 0 || px >= width || py < top || py >= height) return kOutside;
  if (py < topOfUpDown) return kKnobArea;
  return px < width / 2 ? kDownButton : kUpButton;
}

// ---------------------------------------------------------------- CPnlIndicatorKnob

CPnlIndicatorKnob::CPnlIndicatorKnob(CGroupView* parent, int x, int y) : CPnlKnobABC(parent, x, y) {
  InstallGui(new CMediumKnobGUI(this), CMediumKnobGUI::kWidth,
             static_cast<int16_t>(CMediumKnobGUI::kHeight + kIndicatorHeight));
}
CPnlIndicatorKnob::~CPnlIndicatorKnob() { DeleteGui(); }

CPnlKnobSliderABC::ETargetArea CPnlIndicatorKnob::MapToTargetArea(short x, short y) {
  const CLocalRect r = GetRect();
  const int px = x - r.fLeft, py = y - r.fTop;
  if (py >= 0 && py < kIndicatorHeight) {
    // The reset area is inset by kIndicatorLeft on both sides; a press beside it in the strip is
    // outside and is not taken.
    const int resetWidth = CMediumKnobGUI::kWidth - 2 * kIndicatorLeft;
    return px >= kIndicatorLeft && px < kIndicatorLeft + resetWidth ? kResetButton : kOutside;
  }
  // Below the strip a medium knob: the arrow strip is split at half the
  // medium width, and right of the up arrow is outside.
  const int16_t top = kIndicatorHeight;
  if (px < 0 || py < top || py >= top + CMediumKnobGUI::kHeight) return kOutside;
  if (py < top + CMediumKnobGUI::kTopOfUpDown) return px < CMediumKnobGUI::kWidth ? kKnobArea : kOutside;
  if (px < CMediumKnobGUI::kWidth / 2) return kDownButton;
  return px < CMediumKnobGUI::kWidth - 1 ? kUpButton : kOutside;
}

void CPnlIndicatorKnob::UpdateGraphics() {
  // Must precede the base update, which sets fDrawnVal to fVal and would make this test fail. The
  // middle is the same formula as in ResetParamValue, so a reset value shows bitmap 221.
  if (fVal != fDrawnVal) fMidValue = fVal == (fMaxVal + 1) / 2;
  CPnlKnobABC::UpdateGraphics();
}

void CPnlIndicatorKnob::Draw() {
  if (fGUI == nullptr) {
    _Assert(kFile, __LINE__);
    return;
  }
  const CLocalRect r = GetRect();
  {
    // This canvas lives only inside the block, so it is gone before the painter draws the knob.
    CCanvas canvas(GetCanvasSpec());
    const uint32_t indicator = fMidValue ? 221 : 220;
    int16_t width = 0, height = 0;
    CCanvas::GetBitmapSize(TBitmapID(indicator), &width, &height);
    CABCKnobGUI::DrawOnPanel(canvas, static_cast<int16_t>(r.fLeft + kIndicatorLeft), r.fTop, indicator, 0, 0, width,
                             height);
  }
  // The painter gets only the part below the indicator strip, not the full rectangle the base Draw
  // would pass.
  const CLocalRect knob(r.fLeft, static_cast<int16_t>(r.fTop + kIndicatorHeight),
                        static_cast<int16_t>(r.fLeft + CMediumKnobGUI::kWidth),
                        static_cast<int16_t>(r.fTop + kIndicatorHeight + CMediumKnobGUI::kHeight));
  fGUI->Draw(knob);
}

// ---------------------------------------------------------------- CPnlVerticalSlider

CPnlVerticalSlider::CPnlVerticalSlider(CGroupView* parent, int x, int y) : CPnlKnobSliderABC(parent, x, y) {
  InstallGui(new CVerticalSliderGUI(this), CVerticalSliderGUI::kWidth, CVerticalSliderGUI::kHeight);
}
CPnlVerticalSlider::~CPnlVerticalSlider() { DeleteGui(); }

// From top to bottom come the track, the up arrow and the down arrow. The point must lie inside
// the item: anything else asserts and is answered as the down arrow, never as kOutside.
CPnlKnobSliderABC::ETargetArea CPnlVerticalSlider::MapToTargetArea(short x, short y) {
  const CLocalRect r = GetRect();
  const int px = x - r.fLeft, py = y - r.fTop;
  if (px >= 0 && px < CVerticalSliderGUI::kWidth && py >= 0) {
    if (py < CVerticalSliderGUI::kTopOfUpButton) return kKnobArea;
    if (py < CVerticalSliderGUI::kTopOfDownButton) return kUpButton;
    if (py < CVerticalSliderGUI::kHeight) return kDownButton;
  }
  _Assert(kFile, __LINE__);
  return kDownButton;
}

void CPnlVerticalSlider::IdleHandler() {
  switch (gTargetArea) {
    case kKnobArea:
      // The slider is always dragged vertically, whatever mouse mode the knobs use.
      ClickDragIdleHandler(CPnlControl::kVertical);
      break;
    case kUpButton:
    case kDownButton:
      UpDownIdleHandler();
      break;
    default:
      break;
  }
}
