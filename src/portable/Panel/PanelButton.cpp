/*
 * Turns clicks on panel buttons, radio groups and steppers into requests to the control container,
 * and keeps their pictures up to date. The controls only read fVal and never set it themselves.
 * UpdateGraphics fetches focus and morph data from the container, compares them with what the
 * painter last got, and invalidates only on a difference; Draw then hands the view's rectangle to
 * the painter. For buttons and radio groups a modifier key decides whether a click edits the value
 * or the morph, while steppers pass a direction to their handlers.
 */
#include "portable/Panel/PanelButton.h"

#include "Core/Foundation/Convert.h"
#include "Core/Foundation/Debug.h"
#include "Core/Interface/PortUserio.h"

using namespace NSRavlin;

namespace {
constexpr const char* kFile = "PanelButton";
bool DragCopyKeyDown() { return CModifierKeyStatus::GetCurrentStatus().IsDragCopyKeyDown(); }
}  // namespace

// ---------------------------------------------------------------- on/off buttons

CPnlButtonABC::CPnlButtonABC(CGroupView* parent, int x, int y, int16_t width) : CPnlControl(parent, x, y) {
  SetSize(width, kHeight);
}

CPnlButtonABC::~CPnlButtonABC() {
  // The concrete class creates the painter and must call DeleteGui in its own destructor; a
  // painter still present here means that call was left out.
  if (fGui != nullptr) _Assert(kFile, __LINE__);
}

void CPnlButtonABC::DeleteGui() {
  delete fGui;
  fGui = nullptr;
}

// The container hears of the click before any change is requested. Returning true consumes the
// click, so the panel does not start a selection or drag.
bool CPnlButtonABC::OnClick(short, short) {
  GetContainer()->CtrlClick(this);
  OnClickHandler();
  return true;
}

// Toggles just as a first click does, so in a quick pair of clicks the second is not lost.
bool CPnlButtonABC::OnSecondClick(short, short) {
  GetContainer()->CtrlSecondClick(this);
  OnClickHandler();
  return true;
}

void CPnlButtonABC::OnClickHandler() {
  // Without the mouse capture the click changes nothing, though the container has already been
  // told of it.
  if (!BeginMouseCapture()) return;
  CControlContainerInterface* container = GetContainer();
  if (!DragCopyKeyDown()) {
    container->CtrlRequestParamChange(this, static_cast<unsigned char>(fVal == 0 ? 1 : 0));
    return;
  }
  // The morph distance that leads to the other state: +1 from 0, -1 from 1.
  const signed char flip = fVal == 0 ? 1 : -1;
  // Group 4 means none, so there is no morph to change yet; the container is asked to assign one
  // with this distance.
  if (container->CtrlGetMorphGroup(this) == 4) {
    container->CtrlAutoAssignMorph(this, flip);
    return;
  }
  // Switch the morph between flipping the button and leaving it.
  switch (container->CtrlGetMorphDelta(this)) {
    // With the button at 0, the first click asks for +1, which flips it. The next asks for -1,
    // which points below the range and leaves the button alone, and the one after asks for +1
    // again. Other distances stay untouched.
    case 0:
      container->CtrlRequestMorphChange(this, flip);
      break;
    case 1:
      container->CtrlRequestMorphChange(this, -1);
      break;
    case -1:
      container->CtrlRequestMorphChange(this, 1);
      break;
    default:
      break;
  }
}

void CPnlButtonABC::Release() {
  // The press may have failed to get the capture, so it is ended only if held; the container gets
  // its release either way.
  if (DoesViewHaveMouseCapture()) EndMouseCapture();
  GetContainer()->CtrlRelease(this);
}

void CPnlButtonABC::UpdateGraphics() {
  if (fGui == nullptr) {
    _Assert(kFile, __LINE__);
    return;
  }
  CControlContainerInterface* container = GetContainer();
  const bool up = fVal == 0;
  const bool focus = container->CtrlGetFocus(this);
  const TMorphGroup group = container->CtrlGetMorphGroup(this);
  CABCButtonGUI::EMorphState state = CABCButtonGUI::kInactive;
  if (group != 4) {
    const signed char d = container->CtrlGetMorphDelta(this);
    // Active only if the morph leads to the other state. At value 0 a distance of +1 counts, while
    // -1 has nowhere to go and shows as inactive.
    if ((fVal == 0 && d > 0) || (fVal == 1 && d < 0)) state = CABCButtonGUI::kActive;
  }
  // The painter's fields double as the record of what was last shown, so an unchanged button costs
  // no repaint.
  if (fGui->fIsUp == up && fGui->fIsFocused == focus && fGui->fMorphGroup == group && fGui->fMorphState == state)
    return;
  fGui->fIsUp = up;
  fGui->fIsFocused = focus;
  fGui->fMorphGroup = group;
  fGui->fMorphState = state;
  Invalidate(true);
}

void CPnlButtonABC::Draw() {
  if (fGui == nullptr) {
    _Assert(kFile, __LINE__);
    return;
  }
  fGui->Draw(GetRect());
}

CPnlCheckButton::CPnlCheckButton(CGroupView* parent, int x, int y, int16_t width, const std::string& label)
    : CPnlButtonABC(parent, x, y, width) {
  // Created in the body, when the base view that the painter is given already exists.
  fGui = new CTextButtonGUI(this, label);
}
CPnlCheckButton::~CPnlCheckButton() { DeleteGui(); }

CPnlCheckBitmapButton::CPnlCheckBitmapButton(CGroupView* parent, int x, int y, int16_t width, uint32_t bitmapID)
    : CPnlButtonABC(parent, x, y, width) {
  fGui = new CBitmapButtonGUI(this, bitmapID);
}
CPnlCheckBitmapButton::~CPnlCheckBitmapButton() { DeleteGui(); }

// ---------------------------------------------------------------- radio groups

CPnlRadioButtonABC::CPnlRadioButtonABC(CGroupView* parent, int x, int y) : CPnlControl(parent, x, y) {}

CPnlRadioButtonABC::~CPnlRadioButtonABC() {
  if (fGui != nullptr) _Assert(kFile, __LINE__);
}

// Takes the size from the painter, so it may run only after the concrete constructor has set fGui.
void CPnlRadioButtonABC::InitSize() { SetSize(fGui->GetTotalWidth(), fGui->GetTotalHeight()); }

void CPnlRadioButtonABC::DeleteGui() {
  delete fGui;
  fGui = nullptr;
}

void CPnlRadioButtonABC::Idle() { CPnlControl::Idle(); }

bool CPnlRadioButtonABC::Press(short x, short y) {
  // Still returns true, so a click that could not capture the mouse is consumed and does not fall
  // through to the panel.
  if (!BeginMouseCapture()) return true;
  CControlContainerInterface* container = GetContainer();
  const int button = MapToButton(x, y);
  // Serves as the morph distance too. With value 2 and a click on button 5, a plain click requests
  // value 5, and one with the modifier key requests a morph distance of 3.
  const int delta = button - fVal;
  if (!DragCopyKeyDown()) {
    if (button != fVal) container->CtrlRequestParamChange(this, static_cast<unsigned char>(button));
  } else if (container->CtrlGetMorphGroup(this) == 4) {
    container->CtrlAutoAssignMorph(this, static_cast<signed char>(delta));
  } else if (container->CtrlGetMorphDelta(this) != delta) {
    // Clicking the current button with the key gives distance 0, which takes back an existing
    // morph range.
    container->CtrlRequestMorphChange(this, static_cast<signed char>(delta));
  }
  return true;
}

bool CPnlRadioButtonABC::OnClick(short x, short y) {
  GetContainer()->CtrlClick(this);
  return Press(x, y);
}

bool CPnlRadioButtonABC::OnSecondClick(short x, short y) {
  GetContainer()->CtrlSecondClick(this);
  return Press(x, y);
}

void CPnlRadioButtonABC::Release() {
  if (DoesViewHaveMouseCapture()) EndMouseCapture();
  GetContainer()->CtrlRelease(this);
}

void CPnlRadioButtonABC::UpdateGraphics() {
  if (fGui == nullptr) {
    _Assert(kFile, __LINE__);
    return;
  }
  // Values run from 0 to the button count less one, so four buttons need a maximum of 3.
  if (fMaxVal != fGui->fButtonCount - 1) _Assert(kFile, __LINE__);
  CControlContainerInterface* container = GetContainer();
  const bool focus = container->CtrlGetFocus(this);
  const TMorphGroup group = container->CtrlGetMorphGroup(this);
  const signed char delta = container->CtrlGetMorphDelta(this);
  // The distance is remembered apart from the painter, which holds only the clipped end value and
  // could not tell two distances that clip to the same end.
  if (fGui->fValue == fVal && fGui->fIsFocused == focus && fGui->fMorphGroup == group && fDrawnMrpDel == delta)
    return;
  fDrawnMrpDel = delta;
  // The end is kept on an existing button: with maximum 3, value 2 and distance 5 end at 3, and
  // value 2 with distance -5 ends at 0.
  int end = static_cast<signed char>(fVal + delta);
  if (end < 0) end = 0;
  if (end > fMaxVal) end = fMaxVal;
  fGui->fValue = fVal;
  fGui->fMorphGroup = group;
  fGui->fIsFocused = focus;
  fGui->fMorphStartValue = fVal;
  fGui->fMorphEndValue = static_cast<unsigned char>(end);
  Invalidate(true);
}

void CPnlRadioButtonABC::Draw() {
  if (fGui == nullptr) {
    _Assert(kFile, __LINE__);
    return;
  }
  fGui->Draw(GetRect());
}

unsigned char CPnlVerticalRadioButtonABC::MapToButton(short, short y) {
  if (fGui == nullptr) {
    _Assert(kFile, __LINE__);
    return 0;
  }
  const int count = fGui->fButtonCount;
  const int row = ClipValue((y - GetRect().fTop - CABCRadioButtonGUI::kTopExtra) / CABCRadioButtonGUI::kButtonHeight,
                            0, count - 1);
  // Rows count from the top but values from the bottom: of four buttons the top one is 3 and the
  // bottom one 0. Clicks beyond either end go to the nearest button.
  return static_cast<unsigned char>(count - 1 - row);
}

unsigned char CPnlHorizontalRadioButtonABC::MapToButton(short x, short) {
  // The width is checked as well because it is the divisor below.
  if (fGui == nullptr || fGui->fButtonWidth <= 0) {
    _Assert(kFile, __LINE__);
    return 0;
  }
  const int count = fGui->fButtonCount;
  // Values rise from left to right: with buttons 20 pixels wide, a click 45 pixels past the left
  // margin gives button 2.
  return static_cast<unsigned char>(
      ClipValue((x - GetRect().fLeft - CABCRadioButtonGUI::kLeftExtra) / fGui->fButtonWidth, 0, count - 1));
}

CPnlVerticalRadioButton::CPnlVerticalRadioButton(CGroupView* parent, int x, int y, unsigned char count,
                                                 int16_t width, const std::string& labels)
    : CPnlVerticalRadioButtonABC(parent, x, y) {
  fGui = new CVerticalTextRadioButtonGUI(this, count, width, labels);
  InitSize();
}
CPnlVerticalRadioButton::~CPnlVerticalRadioButton() { DeleteGui(); }

CPnlVerticalBitmapRadioButton::CPnlVerticalBitmapRadioButton(CGroupView* parent, int x, int y, unsigned char count,
                                                             int16_t width, uint32_t bitmapID)
    : CPnlVerticalRadioButtonABC(parent, x, y) {
  fGui = new CVerticalBmpRadioButtonGUI(this, count, width, bitmapID);
  InitSize();
}
CPnlVerticalBitmapRadioButton::~CPnlVerticalBitmapRadioButton() { DeleteGui(); }

CPnlHorizontalRadioButton::CPnlHorizontalRadioButton(CGroupView* parent, int x, int y, unsigned char count,
                                                     int16_t width, const std::string& labels)
    : CPnlHorizontalRadioButtonABC(parent, x, y) {
  fGui = new CHorizontalTextRadioButtonGUI(this, count, width, labels);
  InitSize();
}
CPnlHorizontalRadioButton::~CPnlHorizontalRadioButton() { DeleteGui(); }

CPnlHorizontalBitmapRadioButton::CPnlHorizontalBitmapRadioButton(CGroupView* parent, int x, int y,
                                                                 unsigned char count, int16_t width,
                                                                 uint32_t bitmapID)
    : CPnlHorizontalRadioButtonABC(parent, x, y) {
  fGui = new CHorizontalBmpRadioButtonGUI(this, count, width, bitmapID);
  InitSize();
}
CPnlHorizontalBitmapRadioButton::~CPnlHorizontalBitmapRadioButton() { DeleteGui(); }

// ---------------------------------------------------------------- steppers

CPnlStepperABC::CPnlStepperABC(CGroupView* parent, int x, int y, CIncDecButtonGUIABC* gui, int16_t width,
                               int16_t height)
    : CPnlControl(parent, x, y), fGUI(gui) {
  SetSize(width, height);
}

// Here the base class owns the painter and deletes it, so the concrete steppers need no destructor
// for it.
CPnlStepperABC::~CPnlStepperABC() { delete fGUI; }

bool CPnlStepperABC::OnClick(short x, short y) {
  GetContainer()->CtrlClick(this);
  const bool up = IsUpHalf(x, y);
  // Recorded before the handler runs, so the pressed arrow is already known if the handler leads
  // to a graphics update.
  fUpDown = up ? PanelTypes::kUpClicked : PanelTypes::kDownClicked;
  UpDownOnClickHandler(up ? kUp : kDown);
  return true;
}

bool CPnlStepperABC::OnSecondClick(short x, short y) {
  GetContainer()->CtrlSecondClick(this);
  const bool up = IsUpHalf(x, y);
  fUpDown = up ? PanelTypes::kUpClicked : PanelTypes::kDownClicked;
  UpDownOnSecondClickHandler(up ? kUp : kDown);
  return true;
}

void CPnlStepperABC::Idle() {
  CPnlControl::Idle();
  // Repeats the step only while the mouse is held captured; otherwise idle time has no effect on
  // the value.
  if (DoesViewHaveMouseCapture()) UpDownIdleHandler();
}

void CPnlStepperABC::Release() {
  fUpDown = PanelTypes::kNotClicked;
  UpDownReleaseHandler();
  GetContainer()->CtrlRelease(this);
  // fUpDown was cleared above and now differs from the painter's state, so the arrow is
  // invalidated at once and does not wait for the next regular update.
  UpdateGraphics();
}

void CPnlStepperABC::UpdateGraphics() {
  CControlContainerInterface* container = GetContainer();
  const TMorphGroup group = container->CtrlGetMorphGroup(this);
  const bool focus = container->CtrlGetFocus(this);
  // The painter is used without a null test, so a concrete stepper must have set it before the
  // first update or draw.
  if (fGUI->fMorphGroup == group && fGUI->fFocus == focus && fGUI->fState == fUpDown) return;
  fGUI->fFocus = focus;
  fGUI->fState = fUpDown;
  fGUI->fMorphGroup = group;
  Invalidate(true);
}

void CPnlStepperABC::Draw() { fGUI->Draw(GetRect()); }

CPnlUpDownButton::CPnlUpDownButton(CGroupView* parent, int x, int y)
    : CPnlStepperABC(parent, x, y, nullptr, CUpDownButtonGUI::kWidth, CUpDownButtonGUI::kHeight) {
  // The base gets a null painter first, because the painter needs this view, which exists only
  // once the base is built.
  fGUI = new CUpDownButtonGUI(this);
}

// The boundary row belongs to the lower half: offset 9 from the top steps up, offset 10 steps
// down.
bool CPnlUpDownButton::IsUpHalf(short, short y) const { return y < GetRect().fTop + 10; }

CPnlLeftRightButton::CPnlLeftRightButton(CGroupView* parent, int x, int y)
    : CPnlStepperABC(parent, x, y, nullptr, CLeftRightButtonGUI::kWidth, CLeftRightButtonGUI::kHeight) {
  fGUI = new CLeftRightButtonGUI(this);
}

// The right arrow counts as up. Here offset 10 still belongs to the left arrow, and 11 is the
// first to step up.
bool CPnlLeftRightButton::IsUpHalf(short x, short) const { return x > GetRect().fLeft + 10; }
