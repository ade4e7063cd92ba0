/*
 * Mirrors the top patch's knob map in a small window and sends what is done to a mirrored knob on
 * to the real control behind it. SetupState pulls data one way: knob number to parameter, to panel
 * control, to the value, range and names shown. User input goes the other way: Click finds the
 * knob under the pointer, the knob calls back into the container through the Ctrl methods, and
 * Forward repeats the call on the real control's own container. Both directions use
 * AssignedControl and look the control up afresh, so no pointer into a patch is stored here.
 */
#include "portable/Application/KnobFloater.h"

#include <iterator>
#include <utility>

#include "Core/Graphics/Canvas.h"
#include "Core/Foundation/Debug.h"
#include "Core/Graphics/GraphicManager.h"
#include "Core/Interface/PortApplication.h"
#include "portable/File/PrefManager.h"
#include "portable/Modules/ControlMenu.h"
#include "portable/Modules/ModuleOwnerInterfaces.h"
#include "portable/Patch/Patch.h"
#include "portable/Patch/PatchBackground.h"
#include "portable/Patch/PatchManager.h"
#include "portable/Patch/PatchViewABC.h"
#include "portable/Synth/Synth.h"
#include "portable/Utility/CanvasEx.h"
#include "portable/Panel/globalAppearance.h"

using namespace NSRavlin;

namespace {

const char kSource[] = "KnobFloater.cpp";

const CRGBColor kPinnetOutline(0xBD00, 0x7B00, 0x7B00);
// Result of IndexOf for a foreign control. It lies above the last index, 17, so it must be tested
// for before fKnobs is indexed.
constexpr unsigned char kNoKnob = 127;
// Knob columns from the left edge; rows 49 pixels apart.
constexpr int16_t kColumnX[6] = {0, 50, 105, 155, 210, 265};
constexpr int16_t kRowStep = 49;
// Offsets of the printed knob numbers from the container's corner, by column and by row. Index 4
// is column 1, row 1, so its number is drawn at (87, 82).
constexpr int16_t kNumberX[6] = {37, 87, 142, 192, 247, 302};
constexpr int16_t kNumberY[3] = {33, 82, 131};

// Null both before a patch manager exists and while it has no top patch, so callers test the
// result each time.
CPatch* TopPatch() {
  return CPatchManager::gManager != nullptr ? CPatchManager::gManager->GetTopPatch() : nullptr;
}

CLocalRect Rect(int16_t x, int16_t y, int16_t width, int16_t height) {
  return CLocalRect(x, y, static_cast<int16_t>(x + width), static_cast<int16_t>(y + height));
}

// The real panel control of a knob number's parameter in the patch, or null.
CPnlControl* AssignedControl(CPatch& patch, unsigned char knob, CParamSpec& param) {
  // On success param is filled in as well, and callers go on to use it for the names. A null
  // result means they must not rely on it.
  if (!patch.GetKnobMap().FindParamFromKnob(TKnob(knob), param)) return nullptr;
  try {
    return patch.GetControllerFromParamSpec(param);
  } catch (...) {
    return nullptr;  // a map naming a module the area does not hold
  }
}

// Updates the stored value and the knob's GUI object together, then asks for a redraw. The
// comparison comes first because set-up passes repeat, and an unchanged knob should not be redrawn
// each time.
void SetKnobValue(CPnlKnobSliderABC& knob, int value) {
  if (static_cast<int>(knob.fVal) == value) return;
  knob.fVal = static_cast<unsigned char>(value);
  knob.GetGUI()->SetValue(value);
  knob.Invalidate(false);
}

}  // namespace

// ---------------------------------------------------------------- LED

CFloaterLED::CFloaterLED(CGroupView* parent) : CControlView(parent) {
  const CLocalRect rect = Rect(0, 0, kSize, kSize);
  Position(&rect);
}

void CFloaterLED::Set(bool on) {
  if (on == fIsOn) return;
  fIsOn = on;
  Invalidate(false);
}

void CFloaterLED::Draw() {
  CCanvas canvas(GetCanvasSpec());
  const CLocalRect rect = GetRect();
  canvas.DrawBitmap(rect.fLeft, rect.fTop, TBitmapID(fIsOn ? kOnBitmapID : kOffBitmapID, 0));
}

// ---------------------------------------------------------------- names

CFloaterNameView::CFloaterNameView(CGroupView* parent) : CView(parent) {
  const CLocalRect rect = Rect(0, 0, kWidth, kHeight);
  Position(&rect);
}

// The comparison keeps repeated set-up passes from redrawing an unchanged name. Draw reads only
// the drawn copy, so that copy has to follow every change made here.
void CFloaterNameView::SetModuleName(std::string name) {
  if (name == fModuleName) return;
  fModuleName = std::move(name);
  fDrawnModuleName = fModuleName;
  Invalidate(false);
}

void CFloaterNameView::SetParamName(std::string name) {
  if (name == fParamName) return;
  fParamName = std::move(name);
  fDrawnParamName = fParamName;
  Invalidate(false);
}

void CFloaterNameView::Draw() {
  CCanvasEx canvas(GetCanvasSpec());
  const CLocalRect rect = GetRect();
  canvas.DrawRect(&rect, Color::kModuleBack);
  // Two lines of 10 pixels fill the view's height of 20; the second starts where the first ends.
  const CLocalRect top(rect.fLeft, rect.fTop, rect.fRight, static_cast<int16_t>(rect.fTop + 10));
  const CLocalRect bottom(rect.fLeft, top.fBottom, rect.fRight, static_cast<int16_t>(top.fBottom + 10));
  canvas.DrawCentredAbbreviatedText(top, fDrawnModuleName, Font::kKnobFloaterModuleName, CRGBColor::kBlack);
  canvas.DrawCentredAbbreviatedText(bottom, fDrawnParamName, Font::kKnobFloaterParamName, CRGBColor::kBlack);
}

// ---------------------------------------------------------------- knob group

CFloaterKnobGroup::CFloaterKnobGroup(CGroupView* container)
    : fKnob(container, 0, 0), fLED(container), fNameView(container) {
  // A starting range only; SetupState replaces it with the range of the assigned control.
  fKnob.SetMaxVal(127);
}

// The three views are siblings in the container, not children of this group, so each has to be
// moved separately. The names sit on top, with the knob and the LED 22 pixels below the given
// corner.
void CFloaterKnobGroup::PositionXY(int16_t x, int16_t y) {
  fNameView.PositionXY(x, y);
  fKnob.PositionXY(static_cast<int16_t>(x + 7), static_cast<int16_t>(y + 22));
  fLED.PositionXY(static_cast<int16_t>(x + 34), static_cast<int16_t>(y + 22));
}

void CFloaterKnobGroup::SetValue(int value) { SetKnobValue(fKnob, value); }

// The flag and the LED both start out off and change together, so returning early on the flag
// cannot leave the LED in the wrong state.
void CFloaterKnobGroup::SetAssigned() {
  if (fIsAssigned) return;
  fIsAssigned = true;
  fLED.Set(true);
}

void CFloaterKnobGroup::SetDeAssigned() {
  if (!fIsAssigned) return;
  fIsAssigned = false;
  fLED.Set(false);
  fLED.Invalidate(false);
}

void CFloaterKnobGroup::Draw(CCanvas& canvas) {
  const CLocalRect knob = fKnob.GetRect();
  // Starts 21 pixels below the knob's top, is 4 pixels high and as wide as the knob.
  const CLocalRect strip = Rect(knob.fLeft, static_cast<int16_t>(knob.fTop + 21), knob.GetWidth(), 4);
  canvas.DrawRect(&strip, Color::kModuleBack);
}

// ---------------------------------------------------------------- container

CKnobFloaterContainer::CKnobFloaterContainer(CGroupView* parent) : CSolidColorGroupView(parent) {
  SetBackgroundColor(Color::kModuleBack);
  // The destructor does not run when a constructor throws, so views already made are deleted here.
  // Both arrays start out null, which makes deleting the slots not yet reached harmless.
  try {
    for (auto& group : fKnobs) group = new CFloaterKnobGroup(this);
    for (auto& view : fCtrls) view = new CFloaterNameView(this);
  } catch (...) {
    for (auto& group : fKnobs) delete group;
    for (auto& view : fCtrls) delete view;
    throw;
  }
}

CKnobFloaterContainer::~CKnobFloaterContainer() {
  // The views go before the group that holds them.
  for (auto& group : fKnobs) delete std::exchange(group, nullptr);
  for (auto& view : fCtrls) delete std::exchange(view, nullptr);
}

void CKnobFloaterContainer::PositionSubViews() {
  const CLocalRect inner = GetInnerRect();
  const auto x = static_cast<int16_t>(inner.fLeft + 5);
  const auto y = static_cast<int16_t>(inner.fTop + 3);
  // Knobs are numbered down each column of three: k / 3 picks the column and k % 3 the row. Knob 7
  // is column 2, row 1, and lands at 5 + 105 = 110 across and 3 + 49 = 52 down.
  for (int k = 0; k < kKnobCount; ++k)
    fKnobs[k]->PositionXY(static_cast<int16_t>(x + kColumnX[k / 3]), static_cast<int16_t>(y + kRowStep * (k % 3)));
  for (int c = 0; c < kCtrlCount; ++c)
    fCtrls[c]->PositionXY(static_cast<int16_t>(inner.fLeft + 50 + 100 * c), static_cast<int16_t>(inner.fTop + 155));
  CSolidColorGroupView::PositionSubViews();
}

void CKnobFloaterContainer::MakeNames(const CParamSpec& param, CPnlControl& control, std::string& module,
                                      std::string& paramName) {
  // Toolbar parameters are named here rather than by their control. The parameter number counts
  // from zero, so number 0 reads "group 1".
  if (param.fContext == kToolbar) {
    module = "Morph";
    paramName = "group " + std::to_string(param.fParamNo + 1);
    return;
  }
  control.GetModuleName(module);
  control.GetParamName(paramName);
}

void CKnobFloaterContainer::SetupState() {
  CPatch* patch = TopPatch();
  if (patch != nullptr) {
    CParamSpec param;
    for (unsigned char k = 0; k < kKnobCount; ++k) {
      CFloaterKnobGroup& group = *fKnobs[k];
      if (CPnlControl* control = AssignedControl(*patch, k, param)) {
        std::string module, name;
        MakeNames(param, *control, module, name);
        // The range goes in before the value, so that the knob never receives a value meant for
        // another parameter's range.
        group.GetKnob().SetMaxVal(control->fMaxVal);
        group.SetValue(static_cast<int>(control->fVal));
        group.GetNameView().SetModuleName(module);
        group.GetNameView().SetParamName(name);
        group.SetAssigned();
      } else {
        group.SetValue(0);
        group.GetNameView().SetModuleName("");
        group.GetNameView().SetParamName("");
        group.SetDeAssigned();
      }
    }
    for (int c = 0; c < kCtrlCount; ++c) {
      // Fresh strings for each view: when nothing is assigned they stay empty, and setting them
      // clears the old names.
      std::string module, name;
      if (CPnlControl* control = AssignedControl(*patch, kCtrlKnobs[c], param))
        MakeNames(param, *control, module, name);
      fCtrls[c]->SetModuleName(module);
      fCtrls[c]->SetParamName(name);
    }
    // Cleared first, so the outline goes away when the patch is disconnected or its synth has the
    // other panel type.
    fPinnetState = false;
    if (patch->IsConnected() && patch->GetSynth() != nullptr) {
      switch (patch->GetSynth()->kPhysicalPaneltype) {
        case CSynth::kPinnetPanel: fPinnetState = true; break;
        case CSynth::kQuorvexPanel: break;
        default: _Assert(kSource, __LINE__); break;
      }
    }
  }
  CSolidColorGroupView::SetupState();
}

void CKnobFloaterContainer::UpdateGraphics() {
  CSolidColorGroupView::UpdateGraphics();
  // Set-up only records the wanted state; the redraw is requested here, once per change. The 110
  // pixel strip is enough because the outline reaches no further right than 105. Drawing uses the
  // drawn state, which therefore has to be updated here.
  if (fDrawnPinnetState == fPinnetState) return;
  const CLocalRect rect = GetRect();
  const CLocalRect left(rect.fLeft, rect.fTop, static_cast<int16_t>(rect.fLeft + 110), rect.fBottom);
  Invalidate(&left, false);
  fDrawnPinnetState = fPinnetState;
}

void CKnobFloaterContainer::DrawExceptSubViews() {
  CSolidColorGroupView::DrawExceptSubViews();
  CCanvas canvas(GetCanvasSpec());
  // A focused knob is skipped, since clearing its strip would wipe out the focus mark it is
  // showing.
  for (auto* group : fKnobs)
    if (!group->GetKnob().GetFocused()) group->Draw(canvas);
  const CLocalRect rect = GetRect();
  const int16_t L = rect.fLeft, T = rect.fTop, R = rect.fRight;
  for (int16_t dx : {107, 212, 264})
    canvas.DrawVerticalLine(static_cast<int16_t>(L + dx), T, static_cast<int16_t>(T + 147), CRGBColor::kDarkGray);
  canvas.DrawHorizontalLine(L, static_cast<int16_t>(T + 149), R, CRGBColor::kDarkGray);
  const TBitmapID icons(kIconBitmapID, 0);
  // The icons lie side by side in the bitmap, 32 pixels wide at a pitch of 33; on screen they are
  // 100 pixels apart, like their name views.
  for (int c = 0; c < kCtrlCount; ++c)
    canvas.DrawBitmap(static_cast<int16_t>(L + 10 + 100 * c), static_cast<int16_t>(T + 152), icons,
                      static_cast<int16_t>(33 * c), 0, 32, 24);
  // The number pictures are 11 by 11 pixels in two rows of the icon bitmap, 1 to 9 at y 25 and 10
  // to 18 at y 36. Number 12 is taken from (22, 36) and, as index 11, goes to column 3, row 2, at
  // (192, 131).
  for (int n = 1; n <= kKnobCount; ++n) {
    const int index = n - 1;
    const int16_t sourceX = static_cast<int16_t>(n <= 9 ? 11 * (n - 1) : 11 * (n - 10));
    const int16_t sourceY = n <= 9 ? 25 : 36;
    canvas.DrawBitmap(static_cast<int16_t>(L + kNumberX[index / 3]), static_cast<int16_t>(T + kNumberY[index % 3]),
                      icons, sourceX, sourceY, 11, 11);
  }
  // The outline is drawn in either state; the background colour serves to erase it.
  const CRGBColor& outline = fDrawnPinnetState ? kPinnetOutline : Color::kModuleBack;
  // An L-shaped path around the whole first column and the top knob of the second, that is, knobs
  // 1 to 4. The last point repeats the first to close it.
  const int16_t points[][2] = {{0, 0}, {105, 0}, {105, 50}, {54, 50}, {54, 147}, {0, 147}, {0, 0}};
  for (std::size_t i = 0; i + 1 < std::size(points); ++i)
    canvas.DrawLine(static_cast<int16_t>(L + points[i][0]), static_cast<int16_t>(T + points[i][1]),
                    static_cast<int16_t>(L + points[i + 1][0]), static_cast<int16_t>(T + points[i + 1][1]), outline);
}

// Hit-tests the knobs alone, so clicks on names, LEDs or icons do nothing. The double-click test
// decides which of the knob's two handlers runs.
void CKnobFloaterContainer::Click(const CClickSpec& click) {
  for (auto* group : fKnobs) {
    CPnlMediumKnob& knob = group->GetKnob();
    if (!knob.GetRect().IsPointIn(click.GetX(), click.GetY())) continue;
    if (click.IsDoubleClick())
      knob.OnSecondClick(click.GetX(), click.GetY());
    else
      knob.OnClick(click.GetX(), click.GetY());
    return;
  }
}

// Compares addresses, so only the floater's own knobs match; a real panel control gives kNoKnob.
unsigned char CKnobFloaterContainer::IndexOf(const CPnlControl* control) const {
  for (unsigned char k = 0; k < kKnobCount; ++k)
    if (fKnobs[k]->GetCtrlPtr() == control) return k;
  return kNoKnob;
}

// Looked up again on every call, so a reassigned knob or another top patch takes effect at once,
// even between a click and its release.
CPnlControl* CKnobFloaterContainer::ActualControl(const CPnlControl* control) const {
  CPatch* patch = TopPatch();
  const unsigned char index = IndexOf(control);
  if (patch == nullptr || index == kNoKnob) return nullptr;
  CParamSpec param;
  return AssignedControl(*patch, index, param);
}

// Shared path of the Ctrl methods. The real control replaces the floater knob as the argument, so
// its container sees an ordinary call from one of its own controls. The type of `none` fixes the
// return type.
template <class Call, class Result>
Result CKnobFloaterContainer::Forward(const CPnlControl* control, Result none, Call call) const {
  CPnlControl* actual = ActualControl(control);
  CControlContainerInterface* container = actual != nullptr ? actual->GetContainer() : nullptr;
  return container != nullptr ? call(*container, actual) : none;
}

void CKnobFloaterContainer::CtrlRequestParamChange(const CPnlControl* control, TParamValue value) {
  // The comma yields 0 after the call, giving the lambda an int to return where the container's
  // method has no result to pass on.
  Forward(control, 0, [value](CControlContainerInterface& c, CPnlControl* a) { return c.CtrlRequestParamChange(a, value), 0; });
}

void CKnobFloaterContainer::CtrlRequestMorphChange(const CPnlControl* control, signed char delta) {
  Forward(control, 0, [delta](CControlContainerInterface& c, CPnlControl* a) { return c.CtrlRequestMorphChange(a, delta), 0; });
}

void CKnobFloaterContainer::CtrlClick(const CPnlControl* control) {
  Forward(control, 0, [](CControlContainerInterface& c, CPnlControl* a) { return c.CtrlClick(a), 0; });
}

void CKnobFloaterContainer::CtrlSecondClick(const CPnlControl* control) {
  Forward(control, 0, [](CControlContainerInterface& c, CPnlControl* a) { return c.CtrlSecondClick(a), 0; });
}

void CKnobFloaterContainer::CtrlRelease(const CPnlControl* control) {
  Forward(control, 0, [](CControlContainerInterface& c, CPnlControl* a) { return c.CtrlRelease(a), 0; });
}

signed char CKnobFloaterContainer::CtrlGetMorphDelta(const CPnlControl* control) {
  // The cast makes Result a signed char; a plain 0 would make it int.
  return Forward(control, static_cast<signed char>(0),
                 [](CControlContainerInterface& c, CPnlControl* a) { return c.CtrlGetMorphDelta(a); });
}

bool CKnobFloaterContainer::CtrlGetFocus(const CPnlControl* control) {
  return Forward(control, false, [](CControlContainerInterface& c, CPnlControl* a) { return c.CtrlGetFocus(a); });
}

TParamValue CKnobFloaterContainer::CtrlGetDefaultValue(const CPnlControl* control) {
  return Forward(control, TParamValue(0),
                 [](CControlContainerInterface& c, CPnlControl* a) { return c.CtrlGetDefaultValue(a); });
}

TMorphGroup CKnobFloaterContainer::CtrlGetMorphGroup(const CPnlControl*) { return TMorphGroup(4); }

void CKnobFloaterContainer::CtrlDoContextMenu(const CPnlControl* control, short x, short y) {
  CPatch* patch = TopPatch();
  CPnlControl* actual = ActualControl(control);
  // A non-null actual control also proves that IndexOf found a floater knob, so indexing fKnobs
  // below stays in range.
  if (patch == nullptr || actual == nullptr) return;
  CParamSpec param;
  if (!patch->GetKnobMap().FindParamFromKnob(TKnob(IndexOf(control)), param)) return;
  CControlMenu menu(patch, param);
  menu.RemoveKnobMenu();
  menu.RemoveKeyboardMenu();
  menu.RemoveMorphMenu();
  // The menu opens on the floater's knob, where the click was, while its commands are built for
  // the real parameter.
  menu.DoContextMenu(fKnobs[IndexOf(control)]->GetCtrlPtr(), x, y);
}

void CKnobFloaterContainer::CtrlForceUpdateGraphics(CPnlControl* control) {
  if (control != nullptr) control->UpdateGraphics();
}

CParamSpec CKnobFloaterContainer::CtrlGetParamSpec(const CPnlControl*) { return CParamSpec(kPoly, 0, 0); }

// Names are pushed into the name views by SetupState, so a knob asking its container for them is
// treated as a programming error.
void CKnobFloaterContainer::CtrlGetModuleName(std::string&) { _Assert(kSource, __LINE__); }

void CKnobFloaterContainer::CtrlGetParamName(const CPnlControl*, std::string&) { _Assert(kSource, __LINE__); }

// ---------------------------------------------------------------- window

CKnobFloater::CKnobFloater() : CFloaterWindow("Knob Floater", false, false), fContainer(GetGroupView()) {
  SetTitle("Knob Floater");
  const CLocalRect rect(0, 0, 500, 500);
  fContainer.Position(&rect);
}

CKnobFloater::~CKnobFloater() = default;

// Keys go to the top patch's window, so typing works there while the floater is in front. The cast
// crosses from the view interface to the window class; if it fails, the key is dropped after the
// assertion. The floater handles keys itself only when there is no patch.
void CKnobFloater::HandleKeyDownUp(const CKeySpec* key) {
  if (CPatch* patch = TopPatch()) {
    auto* window = dynamic_cast<CABCWindow*>(patch->GetPatchView());
    if (window == nullptr) {
      _Assert(kSource, __LINE__);
      return;
    }
    window->HandleKeyDownUp(key);
    return;
  }
  CFloaterWindow::HandleKeyDownUp(key);
}

// Equal minimum and maximum hold the window at one fixed size.
void CKnobFloater::GetMinMaxSize(int16_t* minWidth, int16_t* minHeight, int16_t* maxWidth, int16_t* maxHeight) {
  *minWidth = *maxWidth = kWidth;
  *minHeight = *maxHeight = kHeight;
}

CGlobalRect CKnobFloater::GetDefaultPosition() {
  CGlobalRect screen;
  if (CGraphicManager::gGraphicMgr != nullptr) screen = CGraphicManager::gGraphicMgr->GetMainScreenRect();
  return DefaultPositionOn(screen);
}

// Measured from the bottom right corner, leaving 30 pixels free at the right and 25 below. A
// screen of 1024 by 768 at the origin gives left 674, top 563, right 994 and bottom 743.
CGlobalRect CKnobFloater::DefaultPositionOn(const CGlobalRect& screen) {
  const auto left = static_cast<int16_t>(screen.fRight - 350);
  const auto top = static_cast<int16_t>(screen.fBottom - 205);
  return CGlobalRect(left, top, static_cast<int16_t>(left + kWidth), static_cast<int16_t>(top + kHeight));
}
