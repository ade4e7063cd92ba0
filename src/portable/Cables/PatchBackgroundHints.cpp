/*
 * Finds the text and place of hints for panels, the patch and the overlays, and files them in a
 * CHintViewList. Hints for a single parameter pass through PrepareParamHint, and a shown one
 * invalidates its box to be painted with the canvas. Overlays walk the parameters or one
 * assignment map, insert static hints and paint them at once through DrawHints. The list holds a
 * plain pointer to the area view, which SyncSuperView brings up to date before hints are inserted.
 */
#include "portable/Cables/PatchBackgroundHints.h"

#include "Core/Graphics/Canvas.h"
#include "Core/Foundation/Debug.h"
#include "Core/Interface/PortWindow.h"
#include "portable/Modules/Module.h"
#include "portable/Panel/PanelItem.h"
#include "portable/Patch/Patch.h"
#include "portable/Patch/PatchBackground.h"
#include "portable/Cables/ScrollViewWithBars.h"
#include "portable/Utility/MIDICtrl.h"

namespace {
constexpr const char* kFile = "PatchBackgroundHints";
}

CPatchBackgroundHints::CPatchBackgroundHints(CPatchBackground& canvas)
    : fCanvas(canvas), fList(canvas.GetAreaView()) {}

CScrollViewEx* CPatchBackgroundHints::View() const { return fCanvas.GetAreaView(); }

bool CPatchBackgroundHints::HasWindow() const {
  // Asked afresh on each call, since both the view and its window can be absent.
  CScrollViewEx* view = View();
  return view && view->GetMotherWindow();
}

// The area view may come after the canvas is built.
void CPatchBackgroundHints::SyncSuperView() {
  if (fList.GetSuperView() != View()) fList.SetSuperView(View());
}

CParamSpec CPatchBackgroundHints::SpecOf(unsigned char moduleID, unsigned char paramNo) const {
  return CParamSpec(fCanvas.GetContext(), moduleID, paramNo);
}

// The caller hands in its own __LINE__, so that the assertion names the place that asked. An entry
// that is no CModule counts as missing.
CModule* CPatchBackgroundHints::ModuleOrAssert(unsigned char moduleID, int line) const {
  auto* module = dynamic_cast<CModule*>(fCanvas.GetModuleList().GetModule(moduleID));
  if (!module) _Assert(kFile, line);
  return module;
}

bool CPatchBackgroundHints::ParamHint(CModule& module, unsigned char paramNo, std::string& text,
                                      TPixel& at) const {
  if (!module.CanShowParamHint(paramNo)) return false;
  module.GetHintTextWithMorph(paramNo, text);
  module.GetParamHintCenter(paramNo, at);
  // From area coordinates to the view's: the panel shows its corner there.
  const NSRavlin::CLocalRect r = module.GetRect();
  // A control at area x 530, in a panel whose area x is 510 and whose rectangle starts at 110,
  // gets 530 + 110 - 510 = 130.
  at.x = static_cast<int16_t>(at.x + r.fLeft - module.GetAbsXCoord());
  at.y = static_cast<int16_t>(at.y + r.fTop - module.GetAbsYCoord());
  return true;
}

// ---------------------------------------------------------------- panel callers

bool CPatchBackgroundHints::PrepareParamHint(unsigned char moduleID, unsigned char paramNo, int line,
                                             std::string& text, TPixel& at) {
  // An unknown module or a missing window is asserted, while a parameter that may not show a hint
  // just gives false.
  SyncSuperView();
  CModule* module = ModuleOrAssert(moduleID, line);
  if (!module) return false;
  if (!HasWindow()) {
    _Assert(kFile, line);
    return false;
  }
  return ParamHint(*module, paramNo, text, at);
}

void CPatchBackgroundHints::InsertDelayedParamHint(unsigned char moduleID, unsigned char paramNo) {
  std::string text;
  TPixel at{0, 0};
  // Nothing is invalidated here, as nothing shows yet; the list's Idle does that when the hint
  // falls due.
  if (PrepareParamHint(moduleID, paramNo, __LINE__, text, at))
    fList.InsertDelayedHint(text, at.x, at.y, SpecOf(moduleID, paramNo));
}

void CPatchBackgroundHints::InsertStaticParamHint(unsigned char moduleID, unsigned char paramNo) {
  std::string text;
  TPixel at{0, 0};
  // A true result implies a window and so a view, and InsertStaticHint returns a box for a new key
  // and a known one alike, so neither pointer is tested here.
  if (PrepareParamHint(moduleID, paramNo, __LINE__, text, at))
    fList.InsertStaticHint(text, at.x, at.y, SpecOf(moduleID, paramNo))->Invalidate(View());
}

// Changes only the list's bookkeeping, so it needs neither the module nor a window and repaints
// nothing.
void CPatchBackgroundHints::ConvertToTimeoutParamHint(unsigned char moduleID, unsigned char paramNo) {
  fList.ConvertToTimeoutHint(SpecOf(moduleID, paramNo));
}

void CPatchBackgroundHints::UpdateParamHint(unsigned char moduleID, unsigned char paramNo) {
  std::string text;
  TPixel at{0, 0};
  // With force false, a static hint takes the new text and stays static, a timed one also starts
  // its term again, and a missing one is created timed.
  if (PrepareParamHint(moduleID, paramNo, __LINE__, text, at))
    fList.InsertTimeoutHint(text, at.x, at.y, SpecOf(moduleID, paramNo), false)->Invalidate(View());
}

void CPatchBackgroundHints::RemoveParamHint(unsigned char moduleID, unsigned char paramNo) {
  SyncSuperView();
  if (!ModuleOrAssert(moduleID, __LINE__)) return;
  if (!HasWindow()) return;
  const CParamSpec spec = SpecOf(moduleID, paramNo);
  // The box must be invalidated while the list still holds it. For a pending hint this finds
  // nothing, and RemoveHint just drops it.
  fList.InvalidateSingleHint(spec);
  fList.RemoveHint(spec);
}

// The key comes whole from the caller, context included, and x and y reach the list unchanged, so
// they must already be view coordinates.
void CPatchBackgroundHints::InsertTimeoutHint(const std::string& text, short x, short y,
                                              const CParamSpec& key) {
  SyncSuperView();
  CHintView* hint = fList.InsertTimeoutHint(text, x, y, key, false);
  if (View()) hint->Invalidate(View());
}

void CPatchBackgroundHints::BringDownHintViews() {
  SyncSuperView();
  // Comes first: once the list is empty, no boxes are left to tell which area to repaint.
  fList.InvalidateHints();
  fList.RemoveAllHints();
}

// ---------------------------------------------------------------- overlays

void CPatchBackgroundHints::AddAtControl(const CParamSpec& spec, const std::string& text) {
  CPatch* patch = fCanvas.GetPatch();
  CPnlControl* control = patch ? patch->GetControllerFromParamSpec(spec) : nullptr;
  if (!control) return;
  TPixel centre{0, 0};
  control->GetItemCenter(centre);
  // Inserts without invalidating; the overlay that calls this paints all hints afterwards.
  fList.InsertStaticHint(text, centre.x, centre.y, spec);
}

// textOf is the CModule method that writes the text, so the overlays using this differ only in the
// method they pass.
void CPatchBackgroundHints::HintEveryParam(void (CModule::*textOf)(unsigned char, std::string&) const) {
  SyncSuperView();
  for (CPatchData::CParameterIterator it(fCanvas.GetModuleList()); !it.IsAtEnd(); ++it) {
    auto* module = dynamic_cast<CModule*>(it.GetModule());
    CPnlControl* control = *it;
    if (!module || !control) continue;
    std::string text;
    (module->*textOf)(it.GetParamNo(), text);
    TPixel centre{0, 0};
    control->GetItemCenter(centre);
    // A hint the parameter already has becomes static and takes this text.
    fList.InsertStaticHint(text, centre.x, centre.y, SpecOf(it.GetModuleID(), it.GetParamNo()));
  }
  DrawHints();
}

void CPatchBackgroundHints::HintViewParamValues() { HintEveryParam(&CModule::GetHintTextWithMorph); }

void CPatchBackgroundHints::HintViewParamControllerValue() {
  HintEveryParam(&CModule::GetHintTextForParamControllerValue);
}

void CPatchBackgroundHints::HintViewParamMorphValues() {}

void CPatchBackgroundHints::HintViewParamMorphGroupes() {
  SyncSuperView();
  CPatch* patch = fCanvas.GetPatch();
  if (!patch) return;
  for (CMorphMap::CParamIterator it(patch->GetMorphMap()); !it.IsAtEnd(); ++it) {
    if ((*it).fContext != fCanvas.GetContext()) continue;
    // Groups count from 0 inside and from 1 on screen: group 0 reads "Grp 1".
    AddAtControl(*it, "Grp " + std::to_string(static_cast<int>(it.GetMorphGrp()) + 1));
  }
  DrawHints();
}

void CPatchBackgroundHints::HintViewKnobAssignment() {
  SyncSuperView();
  CPatch* patch = fCanvas.GetPatch();
  if (!patch) return;
  for (CKnobMap::CParamIterator it(patch->GetKnobMap()); !it.IsAtEnd(); ++it) {
    if ((*it).fContext != fCanvas.GetContext()) continue;
    const int knob = static_cast<int>(it.GetAssignment());
    std::string text;
    // Three assignments have names of their own and are tested first. The rest are numbered from
    // 1, so assignment 0 reads "Knob1".
    if (knob == static_cast<int>(Knob::kPedal))
      text = "Pedal";
    else if (knob == static_cast<int>(Knob::kAfterTouch))
      text = "Aft tch";
    else if (knob == static_cast<int>(Knob::kFootSwitch))
      text = "On/Off";
    else
      text = "Knob" + std::to_string(knob + 1);
    AddAtControl(*it, text);
  }
  DrawHints();
}

void CPatchBackgroundHints::HintViewMIDICtrlAssignment() {
  SyncSuperView();
  CPatch* patch = fCanvas.GetPatch();
  if (!patch) return;
  for (CCtrlMap::CParamIterator it(patch->GetCtrlMap()); !it.IsAtEnd(); ++it) {
    if ((*it).fContext != fCanvas.GetContext()) continue;
    AddAtControl(*it, MIDICtrl::GetNonDescriptiveName(MIDICtrl::TCtrl(static_cast<unsigned char>(it.GetAssignment()))));
  }
  DrawHints();
}

void CPatchBackgroundHints::DrawHints() {
  // Drags draw in XOR over the canvas: end them before drawing over it.
  fCanvas.ReleaseAllDragOperations();
  CScrollViewEx* view = View();
  if (!view || !view->GetMotherWindow()) return;
  // Made before any drawing, to keep the hints inside the view's outer rectangle.
  NSRavlin::CABCWindow::CClipRect clip(view->GetMotherWindow(), view->GetOuterRect());
  NSRavlin::CCanvas canvas(view->GetCanvasSpec());
  fList.Draw(canvas);
}
