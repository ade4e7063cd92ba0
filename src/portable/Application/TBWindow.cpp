/*
 * Shows the top patch's settings and each port's synthesizer in one strip of controls, and turns
 * clicks on them into requests. Data runs in a loop: HandleChangeRequests polls the controls and
 * passes edits to the patch, the port manager or the synthesizer, and SetupState copies the
 * resulting state back into the views. The top patch is looked up anew in each step and may be
 * null. The morph container serves as control container for its four knobs and reports a group
 * change to the toolbar through a short-lived flag.
 */
#include "portable/Application/TBWindow.h"

#include <cstdio>
#include <initializer_list>
#include <utility>

#include "Core/Foundation/Debug.h"
#include "Core/Interface/PortApplication.h"
#include "Core/Interface/PortUserio.h"
#include "portable/BubbleAndMolecules/Bubble.h"
#include "portable/Cables/PatchView.h"
#include "portable/Modules/ControlMenu.h"
#include "portable/BubbleAndMolecules/PanelEditMolecules.h"
#include "Core/Graphics/Canvas.h"
#include "portable/Patch/PatchLoad.h"
#include "portable/Modules/ModuleFactory.h"
#include "portable/Patch/Patch.h"
#include "portable/Patch/PatchManager.h"
#include "portable/Port/PortManager.h"
#include "portable/Synth/FlashData.h"
#include "portable/BubbleAndMolecules/SlotSelectionInfo.h"
#include "portable/Synth/Synth.h"
#include "portable/Toolbar/PaletteBuilder.h"
#include "portable/Utility/MIDICtrl.h"
#include "portable/Panel/globalAppearance.h"

using namespace NSRavlin;

namespace {

const char kSource[] = "TBWindow.cpp";
constexpr uint32_t kCableBitmaps[7] = {244, 240, 245, 242, 243, 268, 269};
// The four morph knobs share this module number in the toolbar section; the group, 0 to 3, serves
// as the parameter number.
constexpr unsigned char kToolbarModule = 1;

// Null when there is no patch manager or it has no top patch, so each caller has to handle a
// missing patch.
CPatch* TopPatch() {
  return CPatchManager::gManager != nullptr ? CPatchManager::gManager->GetTopPatch() : nullptr;
}

void Place(CView* view, int16_t x, int16_t y, int16_t width, int16_t height) {
  CLocalRect rect(x, y, static_cast<int16_t>(x + width), static_cast<int16_t>(y + height));
  view->Position(&rect);
}

}  // namespace

CTBWindow* CTBWindow::gToolbar = nullptr;

// ---------------------------------------------------------------- morph container

CMorphContainer::CMorphContainer(CGroupView* parent) : CGroupView(parent) {
  // A destructor does not run for an object whose constructor throws, so the views made so far are
  // deleted here. Both arrays start out null, which makes deleting the entries not yet reached
  // harmless.
  try {
    for (int i = 0; i < 4; ++i) {
      fKnobs[i] = new CPnlSmallKnob(this, 9 + 39 * i, 1);
      fKnobs[i]->SetMaxVal(127);
      fViews[i] = new CTextView(this, "");
    }
  } catch (...) {
    for (int i = 0; i < 4; ++i) {
      delete fKnobs[i];
      delete fViews[i];
    }
    throw;
  }
}

CMorphContainer::~CMorphContainer() {
  for (int i = 0; i < 4; ++i) {
    delete fKnobs[i];
    delete fViews[i];
  }
}

// The flag is up only while Click is inside ForceSetup, so a poll at another time returns false
// and leaves group untouched.
bool CMorphContainer::GetRequestedChange(unsigned char& group) const {
  if (!fRequestChangeFlag) return false;
  group = fRequestedGroup;
  return true;
}

// SetupState of the toolbar calls this on each pass; the early return avoids a redraw when the
// group is unchanged.
void CMorphContainer::SetActiveGroup(unsigned char group) {
  if (group == fActiveGroup) return;
  fActiveGroup = group;
  Invalidate(false);
}

CPnlControl* CMorphContainer::GetMorphController(unsigned char group) const {
  // Groups run from 0 to 3. CtrlGetMorphGroup uses 4 for a control that is not one of these knobs,
  // and that number ends here with an assertion and a null result.
  if (group > 3) {
    _Assert(kSource, __LINE__);
    return nullptr;
  }
  return fKnobs[group];
}

void CMorphContainer::PositionSubViews() {
  const CLocalRect rect = GetRect();
  // Columns are 39 pixels apart. Knob 2 sits at left + 9 + 78 = left + 87 and keeps its own size,
  // while its label starts at left + 78, 25 pixels down.
  for (int i = 0; i < 4; ++i) {
    const CLocalRect knob = fKnobs[i]->GetRect();
    Place(fKnobs[i], static_cast<int16_t>(rect.fLeft + 9 + 39 * i), static_cast<int16_t>(rect.fTop + 1),
          knob.GetWidth(), knob.GetHeight());
    Place(fViews[i], static_cast<int16_t>(rect.fLeft + 39 * i), static_cast<int16_t>(rect.fTop + 25), 38, 14);
  }
  CGroupView::PositionSubViews();
}

void CMorphContainer::Draw() {
  if (GetMotherWindow() == nullptr) return;
  const CLocalRect rect = GetRect();
  {
    // The enclosing block ends this canvas before the base class starts its own drawing.
    CCanvas canvas(GetCanvasSpec());
    for (int i = 0; i < 4; ++i) {
      const auto left = static_cast<int16_t>(rect.fLeft + 39 * i);
      if (!fKnobs[i]->GetFocused()) {
        // A knob that lost the focus leaves its mark behind.
        const CLocalRect strip(left, static_cast<int16_t>(rect.fTop + 20), static_cast<int16_t>(left + 38),
                               static_cast<int16_t>(rect.fTop + 24));
        canvas.DrawRect(&strip, Color::kToolbarBack);
      }
      const CLocalRect frame(left, rect.fTop, static_cast<int16_t>(left + 38), static_cast<int16_t>(rect.fTop + 25));
      // A frame is drawn around each group, not just the active one: painting the others in the
      // background colour removes the frame of the group that was active before.
      canvas.DrawFrame(&frame, i == fActiveGroup ? Color::kTextViewFocusColor : Color::kToolbarBack);
    }
  }
  CGroupView::Draw();
}

void CMorphContainer::Click(const CClickSpec& click) {
  if (TopPatch() == nullptr) return;
  const int column = (click.GetX() - GetRect().fLeft) / 40;
  if (column < 0 || column > 3) return;
  fRequestedGroup = static_cast<unsigned char>(column);
  CLocalRect knob = fKnobs[column]->GetRect();
  // The click selects the column's group wherever it falls, but it reaches the knob only when it
  // lies inside the knob's rectangle.
  if (knob.IsPointIn(click.GetX(), click.GetY())) {
    if (click.IsDoubleClick())
      fKnobs[column]->OnSecondClick(click.GetX(), click.GetY());
    else
      fKnobs[column]->OnClick(click.GetX(), click.GetY());
  }
  if (fRequestedGroup != fActiveGroup) {
    // The toolbar picks up the new group by polling during the forced setup, so the flag must be
    // raised before the call and dropped after it. Left up, it would report the same request again
    // on later passes. fActiveGroup is not changed here; it follows when the toolbar's SetupState
    // calls SetActiveGroup.
    fRequestChangeFlag = true;
    CApplication::ForceSetup();
    fRequestChangeFlag = false;
  }
}

// Builds the label by letting later assignments replace earlier ones: panel knob first, then MIDI
// controller, then keyboard. Knob number 4 gives "Kn 5"; if the group also has a controller, that
// controller's short name takes its place, and a velocity assignment turns it into "Vel". A knob
// number without a name here, such as 21, leaves the label empty, which ends as "--" unless
// another assignment fills it.
std::string CMorphContainer::MakeLabel(CPatch& patch, unsigned char group) {
  const CParamSpec spec(kToolbar, kToolbarModule, group);
  std::string label;
  TKnob knob;
  if (patch.GetKnobMap().FindKnobFromParam(spec, knob)) {
    const unsigned number = knob;
    if (number < 19)
      label = "Kn " + std::to_string(number + 1);
    else if (number == 19)
      label = "Pedal";
    else if (number == 20)
      label = "aTouch";
    else if (number == 22)
      label = "Switch";
  }
  TMIDICtrlNumber ctrl;
  if (patch.GetCtrlMap().FindCtrlFromParam(spec, ctrl)) label = MIDICtrl::GetShortName(ctrl);
  const auto assign = patch.GetMorphMap().GetKeybAssignFromGroup(TMorphGroup(group));
  if (assign == kVelocity) label = "Vel";
  if (assign == kNote) label = "Note";
  return label.empty() ? "--" : label;
}

void CMorphContainer::SetupState() {
  CPatch* patch = TopPatch();
  for (unsigned char i = 0; i < 4; ++i) {
    const int value = patch != nullptr ? static_cast<int>(patch->GetMorphMap().GetMorphValue(TMorphGroup(i))) : 0;
    // Value and graphics are touched only on a difference, so an unchanged knob is not redrawn on
    // each pass. Without a patch the knobs go to 0 and the labels become empty.
    if (static_cast<int>(fKnobs[i]->fVal) != value) {
      fKnobs[i]->fVal = static_cast<unsigned char>(value);
      fKnobs[i]->GetGUI()->SetValue(value);
      fKnobs[i]->Invalidate(false);
    }
    fLabels[i] = patch != nullptr ? MakeLabel(*patch, i) : "";
    fViews[i]->SetString(fLabels[i]);
  }
  CGroupView::SetupState();
}

// Gives the group of a knob, or -1 for a control that is not one of the four. The callers treat -1
// differently: parameter changes and the context menu are dropped, the morph group becomes 4, and
// the parameter spec asserts and falls back to group 0.
int CMorphContainer::IndexOf(const CPnlControl* control) const {
  for (int i = 0; i < 4; ++i)
    if (fKnobs[i] == control) return i;
  return -1;
}

void CMorphContainer::CtrlRequestParamChange(const CPnlControl* control, TParamValue value) {
  CPatch* patch = TopPatch();
  const int index = IndexOf(control);
  if (patch == nullptr || index < 0) return;
  CBubble bubble;
  // The knob's index is the parameter number, so turning the third knob sends parameter 2 of the
  // toolbar module.
  bubble.push_back(new CMParamChange(kToolbar, kToolbarModule, static_cast<unsigned char>(index), value));
  patch->RealTimeBubbleOutput(bubble);
}

void CMorphContainer::CtrlClick(const CPnlControl* control) {
  // Focus is kept in the patch as a parameter spec. CtrlGetFocus compares against the same spec,
  // so both must build it through CtrlGetParamSpec.
  if (CPatch* patch = TopPatch()) patch->InternalSetFocus(CtrlGetParamSpec(control));
}

void CMorphContainer::CtrlDoContextMenu(const CPnlControl* control, short x, short y) {
  CPatch* patch = TopPatch();
  const int index = IndexOf(control);
  if (patch == nullptr || index < 0) return;
  CControlMenu menu(patch, CtrlGetParamSpec(control));
  // These knobs are the morph groups themselves, so the menu is shown without its morph part.
  menu.RemoveMorphMenu();
  menu.DoContextMenu(fKnobs[index], x, y);
}

void CMorphContainer::CtrlForceUpdateGraphics(CPnlControl*) { CApplication::ForceSetup(); }

TMorphGroup CMorphContainer::CtrlGetMorphGroup(const CPnlControl* control) {
  const int index = IndexOf(control);
  return TMorphGroup(static_cast<unsigned char>(index < 0 ? 4 : index));
}

bool CMorphContainer::CtrlGetFocus(const CPnlControl* control) {
  CPatch* patch = TopPatch();
  return patch != nullptr && patch->GetFocus() == CtrlGetParamSpec(control);
}

CParamSpec CMorphContainer::CtrlGetParamSpec(const CPnlControl* control) {
  const int index = IndexOf(control);
  if (index < 0) _Assert(kSource, __LINE__);
  return CParamSpec(kToolbar, kToolbarModule, static_cast<unsigned char>(index < 0 ? 0 : index));
}

void CMorphContainer::CtrlGetParamName(const CPnlControl* control, std::string& name) {
  // Names count from 1: the knob with index 0 is "Group 1".
  name = "Group " + std::to_string(IndexOf(control) + 1);
}

// ---------------------------------------------------------------- flash meter

CTBWindow::CFlashMeter::CFlashMeter(CGroupView* parent) : CView(parent) {}

// Only records the value and marks the meter; UpdateGraphics later turns the mark into one
// invalidation, however many changes came before it.
void CTBWindow::CFlashMeter::SetLoad(int32_t load) {
  if (load == fLoad) return;
  fLoad = load;
  fDrawFlag = true;
}

// Hides the meter by moving it out of sight at its own size. The old area is invalidated and its
// rectangle saved before the move, since afterwards GetRect would give the position far away.
void CTBWindow::CFlashMeter::Hide() {
  if (fHidden) return;
  Invalidate(false);
  fShownRect = GetRect();
  CLocalRect away(-1000, -1000, static_cast<int16_t>(-1000 + fShownRect.GetWidth()),
                  static_cast<int16_t>(-1000 + fShownRect.GetHeight()));
  Position(&away);
  fHidden = true;
  fDrawFlag = true;
}

void CTBWindow::CFlashMeter::Show() {
  if (!fHidden) return;
  // Goes back to the rectangle saved by Hide, so the meter must have been laid out before it was
  // first hidden. The toolbar's constructor sees to that by calling PositionSubViews.
  Position(&fShownRect);
  fHidden = false;
  fDrawFlag = true;
}

void CTBWindow::CFlashMeter::Draw() {
  const CLocalRect rect = GetRect();
  // One pixel stands for ten units: a load of 250 fills 25 pixels, and 1000 or more fills 100, the
  // full width given in PositionSubViews.
  const int32_t width = fLoad >= 1000 ? 100 : fLoad * 100 / 1000;
  CCanvas canvas(GetCanvasSpec());
  CLocalRect full(rect.fLeft, rect.fTop, static_cast<int16_t>(rect.fLeft + width), rect.fBottom);
  CLocalRect empty(static_cast<int16_t>(rect.fLeft + width), rect.fTop, rect.fRight, rect.fBottom);
  canvas.DrawRect(&full, CRGBColor::kDarkGray);
  canvas.DrawRect(&empty, CRGBColor::kWhite);
}

// Clearing the mark before invalidating means that further calls do nothing until the load or the
// visibility changes again.
void CTBWindow::CFlashMeter::UpdateGraphics() {
  if (!fDrawFlag) return;
  fDrawFlag = false;
  Invalidate(false);
}

// ---------------------------------------------------------------- background

void CTBWindow::CTBBackView::PositionChanged(const CLocalRect* oldRect, const CLocalRect* newRect) {
  if (oldRect != nullptr && newRect != nullptr && GetMotherWindow() != nullptr) {
    // The bevel's two right columns move with the edge: the old ones are
    // painted over when the view grows, the new ones drawn when it shrinks.
    const int16_t width = oldRect->GetWidth(), newWidth = newRect->GetWidth();
    if (newWidth != width) {
      // With the left edge at 0, growing from 1000 to 1200 repaints 998 to 1000, where the old
      // bevel stood; shrinking from 1000 to 800 repaints 798 to 800, where the new one belongs. A
      // change of height alone invalidates nothing here.
      const int16_t edge = newWidth > width ? oldRect->fRight : newRect->fRight;
      const CLocalRect strip(static_cast<int16_t>(edge - 2), newRect->fTop, edge, newRect->fBottom);
      Invalidate(&strip, false);
    }
  }
  CSolidColorGroupView::PositionChanged(oldRect, newRect);
}

// ---------------------------------------------------------------- toolbar

const CTBWindow::SLabel CTBWindow::kLabels[8] = {
    {"Patch:", 3, 16},   {"Voices:", 142, 16}, {"R", 185, 16},      {"C", 242, 16},
    {"Load:", 285, 16},  {"PVA", 318, 16},     {"Porta.", 621, 19}, {"Bend r.", 671, 19},
};

CTBWindow::CTBWindow() : CApplicationToolbar(kHeight) {
  // One toolbar is expected at a time. A second one asserts, then still takes over gToolbar.
  if (gToolbar != nullptr) _Assert(kSource, __LINE__);
  gToolbar = this;
  // The background is made first because the other views are created as its children.
  fBKView = new CTBBackView(GetRootView());
  fBKView->SetBackgroundColor(Color::kToolbarBack);
  fTabs = new CTBTabsView(fBKView);
  fMorphContainer = new CMorphContainer(fBKView);
  // The index of a toggle is the cable colour number that HandlePatchControls and SetupState use
  // in the patch header, so the order of the bitmaps matters.
  for (int i = 0; i < 7; ++i) fCables[i] = new CBitmapCheckButton(fBKView, kCableBitmaps[i], "show/hide cables");
  fShake = new CTextPushButton(fBKView, "S", "shake cables");
  fSumLoad = new CLoadMeter(fBKView, "Sum load");
  fPolyLoad = new CLoadMeter(fBKView, "Voice area load");
  fPatch = new CTextView(fBKView, "");
  fReq = new CTextView(fBKView, "");
  fCur = new CTextView(fBKView, "");
  fVoiceUpDn = new CLeftRightButton(fBKView, "");
  fPortamentoView = new CTextView(fBKView, "");
  fPortamentoUpDn = new CUpDownButton(fBKView, "");
  fPortamentoBtn = new CTextCheckButton(fBKView, "Auto", "");
  fBendView = new CTextView(fBKView, "");
  fBendUpDn = new CUpDownButton(fBKView, "");
  static const char* const kSlotNames[4] = {"A", "B", "C", "D"};
  for (int p = 0; p < 4; ++p) {
    for (int s = 0; s < 4; ++s) fSlots[p][s] = new CSlotButton(fBKView, kSlotNames[s], "");
    fSynths[p] = new CTextView(fBKView, "");
    fFlashMeters[p] = new CFlashMeter(fBKView);
  }
  // The palette is filled only if the module factory already exists when the toolbar is made.
  if (CModuleFactory::gFactory != nullptr) BuildModulePalette(*fTabs, *CModuleFactory::gFactory);
  // The layout has to come last: it tests only fBKView for null and then uses the other views
  // without a check.
  PositionSubViews();
}

CTBWindow::~CTBWindow() {
  // The port views are children of the background too, so they go before it. A Dispose made
  // earlier by the owner does no harm, as it leaves null pointers behind.
  Dispose();
  // Sub views go before the group that holds them.
  delete fTabs;
  delete fMorphContainer;
  for (CBitmapCheckButton*& toggle : fCables) delete std::exchange(toggle, nullptr);
  for (CView* view : std::initializer_list<CView*>{fShake, fVoiceUpDn, fSumLoad, fPolyLoad, fPortamentoUpDn,
                                                   fPortamentoBtn, fPortamentoView, fBendUpDn, fBendView, fReq,
                                                   fCur, fPatch})
    delete view;
  delete fBKView;
  fBKView = nullptr;
}

// Deletes the port views and gives up gToolbar; it can be called more than once. PositionSubViews,
// SetupState and HandleSlotButtons use these views without a null check, so they must not run
// after it.
void CTBWindow::Dispose() {
  for (int p = 0; p < 4; ++p) {
    delete std::exchange(fSynths[p], nullptr);
    delete std::exchange(fFlashMeters[p], nullptr);
    for (CSlotButton*& slot : fSlots[p]) delete std::exchange(slot, nullptr);
  }
  // The test keeps an older toolbar from clearing the pointer once a newer one has taken it over.
  if (gToolbar == this) gToolbar = nullptr;
}

CPnlControl* CTBWindow::GetMorphController(unsigned char group) const {
  return fMorphContainer->GetMorphController(group);
}

// Only the background follows the size of the root view; the controls have fixed pixel positions.
// Moving one may also mean moving its caption in kLabels or a separator in Draw, which are placed
// by their own numbers.
void CTBWindow::PositionSubViews() {
  if (fBKView == nullptr) return;
  CLocalRect inner = GetRootView()->GetInnerRect();
  fBKView->Position(&inner);
  Place(fTabs, 2, 24, CTBTabsView::kWidth, CTBTabsView::kHeight);
  Place(fMorphContainer, 440, 24, 155, 40);
  // The seven toggles run from 460 to 565, which leaves 5 pixels before the shake button at 570.
  for (int i = 0; i < 7; ++i) Place(fCables[i], static_cast<int16_t>(460 + 15 * i), 4, 15, 15);
  Place(fShake, 570, 4, 15, 15);
  Place(fSumLoad, 402, 4, 50, 17);
  Place(fPolyLoad, 342, 4, 50, 17);
  Place(fPatch, 38, 4, 100, 15);
  Place(fReq, 195, 4, 23, 15);
  Place(fCur, 252, 4, 23, 15);
  Place(fVoiceUpDn, 218, 6, 21, 11);
  Place(fPortamentoView, 621, 25, 25, 15);
  Place(fPortamentoUpDn, 647, 22, 11, 21);
  Place(fPortamentoBtn, 621, 42, 25, 15);
  Place(fBendView, 671, 25, 25, 15);
  Place(fBendUpDn, 697, 22, 11, 21);
  for (int p = 0; p < 4; ++p) {
    // Each port has a row 15 pixels high, so the fourth starts at 3 + 45 = 48.
    const int16_t y = static_cast<int16_t>(3 + 15 * p);
    for (int s = 0; s < 4; ++s) Place(fSlots[p][s], static_cast<int16_t>(728 + 17 * s), y, 17, 15);
    Place(fSynths[p], 801, y, 90, 15);
    // A hidden meter is parked off the toolbar; placing it here would bring it back into view
    // while it still counts as hidden.
    if (!fFlashMeters[p]->IsHidden()) Place(fFlashMeters[p], 901, static_cast<int16_t>(y + 5), 100, 5);
  }
}

void CTBWindow::Draw() {
  CApplicationToolbar::Draw();
  if (fBKView == nullptr) return;
  CCanvas canvas(fBKView->GetCanvasSpec());
  const CLocalRect r = fBKView->GetRect();
  const CRGBColor& white = CRGBColor::kWhite;
  const CRGBColor& dark = CRGBColor::kDarkGray;
  const CRGBColor& black = CRGBColor::kBlack;
  const auto right = r.fRight;
  // The bevel: light top and left, shadowed right and bottom.
  canvas.DrawHorizontalLine(r.fLeft, r.fTop, right, white);
  canvas.DrawVerticalLine(r.fLeft, 0, 73, white);
  // These two columns, right - 2 and right - 1, are the ones CTBBackView::PositionChanged
  // invalidates, so the bevel's width must stay the same in both places.
  canvas.DrawVerticalLine(static_cast<int16_t>(right - 2), 0, 73, dark);
  canvas.DrawVerticalLine(static_cast<int16_t>(right - 1), 0, 74, black);
  // Rows 64 and 65 are the last two of kHeight, 66.
  canvas.DrawHorizontalLine(r.fLeft, 64, right, dark);
  canvas.DrawHorizontalLine(r.fLeft, 65, right, black);
  // The separators before the settings and before the synthesizers.
  for (int16_t x : {int16_t(599), int16_t(725)}) {
    // A dark line with a white one directly to its right makes each separator look like a groove.
    canvas.DrawVerticalLine(x, 4, 62, dark);
    canvas.DrawVerticalLine(static_cast<int16_t>(x + 1), 4, 62, white);
  }
  for (const SLabel& label : kLabels) canvas.DrawText(label.fX, label.fY, label.fText, Font::kTBWindowFont, black);
  canvas.DrawBitmap(393, 7, TBitmapID(kLoadMarkBitmap, 0));
}

// A load of 42.36 of type 0 reads "42.4%"; for another type the number is dropped and only "Mem"
// is shown.
std::string CTBWindow::LoadText(float value, int type) {
  if (type != 0) return "Mem";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f%%", static_cast<double>(value));
  return text;
}

void CTBWindow::SetupLoadMeter(CPatch* patch, EContext context) {
  if (patch == nullptr) {
    _Assert(kSource, __LINE__);
    return;
  }
  // The voice area meter takes kPoly; another context goes to the sum meter.
  CLoadMeter* meter = context == kPoly ? fPolyLoad : fSumLoad;
  const float value = patch->GetPatchLoad().GetCriticalResource(context);
  const int type = static_cast<int>(patch->GetPatchLoad().GetCriticalResourceType(context));
  // The overload test and the text use the unlimited value, so a load of 300 still reads "300.0%"
  // and marks the meter as out of resources.
  meter->SetOutOfResources(value > 100.0f);
  meter->SetString(LoadText(value, type));
  // The meter takes a byte, and converting a float outside its range is undefined, so the value is
  // limited first: 300 becomes 255, a negative load 0, and 42.9 is cut to 42.
  const float limited = value < 0 ? 0 : (value > 255 ? 255 : value);
  meter->SetLoad(static_cast<unsigned char>(limited));
}

void CTBWindow::HandleChangeRequests() {
  CApplicationToolbar::HandleChangeRequests();
  StartRequestedModuleDrag(*fTabs, fDragStarter);
  unsigned char group = 0;
  // This is the receiving end of CMorphContainer::Click. The group is stored here, and SetupState
  // hands it back to the container as the active one.
  if (fMorphContainer->GetRequestedChange(group)) fFocusedMorphGroup = group;
  HandleSlotButtons();
  if (CPatch* patch = TopPatch()) {
    HandlePatchControls(*patch);
  } else {
    fPatch->IsClicked();  // consumed
    // A rename still waiting for the mouse button is dropped along with its patch, so it cannot
    // open later for a different one.
    fPatchNameRequested = false;
  }
}

void CTBWindow::HandleSlotButtons() {
  CPortManager* ports = CPortManager::gManager;
  if (ports == nullptr) return;
  for (unsigned char p = 0; p < 4; ++p) {
    const TPortNumber port(p);
    if (!ports->IsPortActive(port)) continue;
    CSynth* synth = ports->GetSynth(port);
    for (unsigned char s = 0; s < 4; ++s) {
      bool state = false, toggle = false;
      if (!fSlots[p][s]->GetRequestedChange(state, toggle) || synth == nullptr) continue;
      // The selection is edited in a copy; the synthesizer learns of it only through the bubble
      // sent below.
      CSlotSelectionInfo info(*synth->GetSlotSelectionInfo());
      const TSlotNumber slot(s);
      if (toggle) {
        TSlotNumber newFocus(s);
        // When toggling, the result decides only whether the focus moves to newFocus; the
        // selection is sent either way.
        if (info.ToggleSlot(s, ports->GetFocusedSlot(port), newFocus)) {
          ports->SetFocusedSlot(port, newFocus);
          CPatchManager::gManager->SelectPatchIfOpen(port, newFocus);
        }
        synth->SendSlotSlectionBubbleWhenPossible(info);
      } else {
        // With a plain click it is the other way round: the result decides whether the selection
        // is sent, while the focus moves to the clicked slot regardless.
        if (info.SelectSlot(s)) synth->SendSlotSlectionBubbleWhenPossible(info);
        ports->SetFocusedSlot(port, slot);
        CPatchManager::gManager->SelectPatchIfOpen(port, slot);
      }
    }
  }
}

void CTBWindow::HandlePatchControls(CPatch& patch) {
  PanelTypes::EClickedUpDown half = PanelTypes::kNotClicked;
  // Each edit gets a fresh copy of the requested header and returns whether it changed anything;
  // on false no request goes to the patch.
  auto change = [&patch](auto edit) {
    CPatchHeader header = patch.GetRequestedPatchHeader();
    if (edit(header)) patch.RequestPatchHeaderChange(header);
  };
  if (fVoiceUpDn->GetRequestedChange(half)) {
    fVoiceUpDn->SetState(half);
    // Voices stay within 1 to 32. Up at 32 or down at 1 returns false, so a click at the limit
    // sends nothing.
    change([half](CPatchHeader& h) {
      const unsigned char count = h.GetVoiceCount();
      if (half == PanelTypes::kUpClicked && count < 32) h.SetVoiceCount(count + 1);
      else if (half == PanelTypes::kDownClicked && count > 1) h.SetVoiceCount(count - 1);
      else return false;
      return true;
    });
  }
  for (unsigned char color = 0; color < 7; ++color) {
    bool down = false;
    if (fCables[color]->GetRequestedChange(down))
      change([color, down](CPatchHeader& h) {
        h.SetVisibleCableColor(color, down);
        return true;
      });
  }
  if (fShake->GetRequestedChange()) patch.ShakeCables();
  if (fPortamentoUpDn->GetRequestedChange(half)) {
    // Portamento time stays within 0 to 127; testing before the step also keeps the unsigned value
    // from wrapping below 0.
    change([half](CPatchHeader& h) {
      const unsigned char time = h.GetPortamentoTime();
      if (half == PanelTypes::kUpClicked && time < 127) h.SetPortamentoTime(time + 1);
      else if (half == PanelTypes::kDownClicked && time > 0) h.SetPortamentoTime(time - 1);
      else return false;
      return true;
    });
  }
  if (fBendUpDn->GetRequestedChange(half)) {
    // Bend range stays within 0 to 24 in the same way.
    change([half](CPatchHeader& h) {
      const unsigned char range = h.GetBendRange();
      if (half == PanelTypes::kUpClicked && range < 24) h.SetBendRange(range + 1);
      else if (half == PanelTypes::kDownClicked && range > 0) h.SetBendRange(range - 1);
      else return false;
      return true;
    });
  }
  bool down = false;
  if (fPortamentoBtn->GetRequestedChange(down))
    change([down](CPatchHeader& h) {
      h.SetPortamentoMode(down ? CPatchHeader::kAuto : CPatchHeader::kNormal);
      return true;
    });
  if (fPatch->IsClicked()) fPatchNameRequested = true;
  // The click is only remembered while the button is held, and the dialog opens on the first pass
  // that finds it up. This can be the same pass if the button has already been released.
  if (fPatchNameRequested && !CMouse::IsStillDown()) {
    // Cleared before the dialog opens, so that a pass made while it is open finds no request and
    // does not open a second one.
    fPatchNameRequested = false;
    OpenPatchNameDialog(patch);
  }
}

void CTBWindow::OpenPatchNameDialog(CPatch& patch) {
  // The rename dialog belongs to the patch window; it opens over the name.
  auto* window = dynamic_cast<CPatchView*>(patch.GetPatchView());
  // The cast also gives null for a patch without a view; the rename request then ends without a
  // dialog.
  if (window == nullptr) return;
  const CLocalRect rect = fPatch->GetRect();
  TPixel where{rect.fLeft, rect.fTop};
  CCanvas canvas(fPatch->GetCanvasSpec());
  // The dialog position must be in global coordinates, so the local corner of the name field is
  // converted through that view's own canvas.
  canvas.LocalToGlobal(rect.fLeft, rect.fTop, &where.x, &where.y);
  window->OpenPatchNameDlg(where);
}

void CTBWindow::SetupState() {
  CApplicationToolbar::SetupState();
  CPatch* patch = TopPatch();
  if (patch != nullptr) {
    // The views show the requested header, the same one HandlePatchControls edits, so display and
    // next step start from the same numbers.
    const CPatchHeader& header = patch->GetRequestedPatchHeader();
    fPatch->SetString(patch->GetFlashName());
    fReq->SetString(std::to_string(header.GetVoiceCount()));
    bool known = false;
    const unsigned char current = patch->GetCurrentNumberOfVoices(known);
    // Empty means the patch is not connected, "?" that it is connected but its voice count is not
    // known.
    fCur->SetString(!patch->IsConnected() ? "" : known ? std::to_string(current) : "?");
    fPortamentoView->SetString(std::to_string(header.GetPortamentoTime()));
    fPortamentoBtn->fDown = header.GetPortamentoMode() != CPatchHeader::kNormal;
    fBendView->SetString(std::to_string(header.GetBendRange()));
    for (unsigned char color = 0; color < 7; ++color) fCables[color]->fDown = header.IsCabelColorVisible(color);
    SetupLoadMeter(patch, kPoly);
    SetupLoadMeter(patch, kMono);
  } else {
    // Without a patch the fields are emptied and the toggles released, so nothing of the previous
    // patch stays on display.
    for (CTextView* view : {fPatch, fReq, fCur, fPortamentoView, fBendView}) view->SetString("");
    for (CLoadMeter* meter : {fPolyLoad, fSumLoad}) {
      meter->SetLoad(0);
      meter->SetString("");
      meter->SetOutOfResources(false);
    }
    for (CBitmapCheckButton* toggle : fCables) toggle->fDown = false;
    fPortamentoBtn->fDown = false;
  }
  CPortManager* ports = CPortManager::gManager;
  for (unsigned char p = 0; p < 4; ++p) {
    const TPortNumber port(p);
    // Null covers a missing port manager, an inactive port and a port without a synthesizer, and
    // each of these hides the whole row. A synthesizer that is not null also proves that ports is
    // not null, which the code below relies on.
    CSynth* synth = ports != nullptr && ports->IsPortActive(port) ? ports->GetSynth(port) : nullptr;
    if (synth == nullptr) {
      fSynths[p]->Hide();
      fFlashMeters[p]->Hide();
      for (CSlotButton* slot : fSlots[p]) slot->fHidden = true;
      continue;
    }
    fSynths[p]->Show();
    fSynths[p]->SetString(ports->fPort[p].GetInfo());
    fSynths[p]->SetFocused(ports->IsPortFocused(port));
    // The flash meter is shown only for panel type 0. Hide and Show return at once when nothing
    // changes, so calling them on each pass is cheap.
    if (synth->kPhysicalPaneltype != 0) {
      fFlashMeters[p]->Hide();
    } else {
      fFlashMeters[p]->Show();
      // Without flash data the meter keeps the load it last showed.
      if (CFlashData* flash = ports->GetFlashData(port)) fFlashMeters[p]->SetLoad(flash->GetUsage());
    }
    const CSlotSelectionInfo& info = *synth->GetSlotSelectionInfo();
    const unsigned slotCount = ports->GetNumberOfSlots(port);
    for (unsigned char s = 0; s < 4; ++s) {
      CSlotButton* button = fSlots[p][s];
      // A port with one slot shows button 0 and hides 1 to 3; a hidden button's state and focus
      // are left as they were.
      button->fHidden = s >= slotCount;
      if (button->fHidden) continue;
      button->fState = info.GetStatus(s);
      // The port is compared as well as the slot, so at most one of the sixteen buttons is drawn
      // as focused.
      button->fFocused = ports->DoesSlotFocusExist() && ports->GetFocusedPort() == port &&
                         ports->GetFocusedSlot() == TSlotNumber(s);
    }
  }
  fMorphContainer->SetActiveGroup(fFocusedMorphGroup);
}

// Forces the pass in which HandlePatchControls finds the button up and opens the dialog; without
// it the request could wait until something else causes a setup.
void CTBWindow::Idle() {
  CApplicationToolbar::Idle();
  // The click on the patch name has ended: its dialog may open now.
  if (fPatchNameRequested && !CMouse::IsStillDown()) CApplication::ForceSetup();
}

void CTBWindow::Activate() {
  CApplicationToolbar::Activate();
  // Activating the toolbar is passed on to the top patch, if there is one.
  if (CPatch* patch = TopPatch()) patch->PatchViewSelect();
}
