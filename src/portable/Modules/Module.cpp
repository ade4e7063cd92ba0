/*
 * Runs one module panel: its controls, custom items, input and output holes and LED. Controls and
 * holes are known by their position in the lists they were added to, and that position is the
 * number used in messages, hints and saved data. A user's edit is not written into the control
 * here: it is packed into a molecule and handed to the patch, while SetParam and SetCustomData are
 * what store values. A drag starts in CtrlClick, sends steps as it moves and ends in CtrlRelease,
 * which compares against the shared undo statics. The patch and the module area may both be
 * absent, so the methods that need them test for null first.
 */
#include "portable/Modules/Module.h"

#include <algorithm>
#include <new>

#include "Core/Foundation/Debug.h"
#include "portable/BubbleAndMolecules/Bubble.h"
#include "portable/BubbleAndMolecules/PanelEditMolecules.h"
#include "portable/BubbleAndMolecules/UndoRedo.h"
#include "portable/Exceptions/XPatchError.h"
#include "portable/Modules/BuildModule.h"
#include "portable/Modules/EditPairs.h"
#include "portable/Modules/ControlMenu.h"
#include "portable/Panel/PanelHole.h"
#include "portable/Panel/PanelLed.h"
#include "portable/Panel/panelCustom.h"
#include "portable/Patch/PatchLoad.h"
#include "portable/Patch/PatchMaps.h"

using namespace NSRavlin;

namespace {
constexpr const char* kFile = "module";

// Shows the alert through the global editor interface; with no editor set, the failure passes
// silently.
void OutOfMemory() {
  if (CModuleEditorInterface::gEditor != nullptr)
    CModuleEditorInterface::gEditor->ActivateAlertBox(kOutOfMemoryAlert);
}
}  // namespace

CModuleEditorInterface* CModuleEditorInterface::gEditor = nullptr;

// Shared by all modules, so there is one drag at a time. The two values below mean something only
// while this pointer is set, and belong to that control.
const CPnlControl* CModule::gUndoControl = nullptr;
signed char CModule::gUndoMorphDelta = 0;
TParamValue CModule::gUndoParamValue = 0;

CModule::CModule(const CBuildModule& builder, CGroupView* area, int column, int row)
    : CPanel(area, builder, builder.GetBitmapID().GetID(), column, row) {
  // A type without parameters has nothing to mark as changed, whereas the name starts out dirty
  // for every type.
  fIsParamsDirty = builder.GetParamCount() != 0;
  fIsNameDirty = true;
  SetQuantHeight(builder.GetPanelHeight());
  // A default name longer than kMaxNameLength is cut, not refused.
  fName = builder.GetDefaultName().substr(0, kMaxNameLength);
}

CModule::~CModule() {
  // GetParamNo gives the list size for a foreign control, so this test asks whether the dragged
  // control is one of ours. If so the shared pointer is dropped, or it would outlive the module
  // and a later click or release would compare against a dead control.
  if (gUndoControl != nullptr && GetParamNo(gUndoControl) < fControlList.size()) gUndoControl = nullptr;
}

// Gives each control its range and default from the builder. It walks fControlList, so it has an
// effect only once the controls have been added.
void CModule::Init() {
  for (std::size_t i = 0; i < fControlList.size(); ++i) {
    const auto no = static_cast<unsigned char>(i);
    // A control beyond the builder's parameter count gets 0 for both maximum and default, which
    // pins it to 0.
    const TParamValue max = i < fBuilder->GetParamCount() ? fBuilder->GetParamSpec(no).fMax : 0;
    TParamValue def = i < fBuilder->GetParamCount() ? fBuilder->GetDefaultValue(no) : TParamValue(0);
    if (def > max) {
      _Assert(kFile, __LINE__);
      def = max;
    }
    fControlList[i]->SetMaxVal(max);
    // The value is written directly, so custom items are not told of it as they are by SetParam.
    fControlList[i]->fVal = def;
  }
}

// Builds a fresh module of the same type and fills it through Copy. The caller receives a plain
// pointer and must handle null.
CPatchModuleABC* CModule::Clone() const {
  CModule* copy = fBuilder->BuildNewModule();
  if (copy == nullptr) return nullptr;
  try {
    copy->Copy(*this);
  } catch (...) {
    // Copy can throw, for instance from SetParam, and nobody else holds the new module yet.
    delete copy;
    throw;
  }
  return copy;
}

// Takes over identity, position, context, name, parameters and custom data. Type and control count
// must match, otherwise nothing at all is copied.
void CModule::Copy(const CModule& source) {
  if (source.GetType() != GetType() || source.fControlList.size() != fControlList.size()) {
    _Assert(kFile, __LINE__);
    return;
  }
  // The ID is copied too, so both modules answer to the same number until one of them is given
  // another.
  fID = source.fID;
  SetQuantPos(source.fX, source.fY);
  fContext = source.fContext;
  // The qualified call runs the base version directly and bypasses any override of SetName.
  CPatchModuleABC::SetName(source.fName);
  // The index is one byte wide, so this loop and GetParamNo rely on a module having at most 255
  // controls. SetParam also notifies the custom items, which is why their own bytes are set after
  // this loop and have the last word.
  for (unsigned char i = 0; i < fControlList.size(); ++i) SetParam(i, source.GetParam(i));
  CCustomData data;
  source.GetCustomData(data);
  SetCustomData(data);
}

// A module holds one LED; a second one is asserted and ignored, and the first stays connected.
void CModule::ConnectLed(CPnlLed& led) {
  if (fLed != nullptr) {
    _Assert(kFile, __LINE__);
    return;
  }
  fLed = &led;
}

void CModule::AddLinkedMorphParams(const CPnlControl& a, const CPnlControl& b) {
  // The link is kept in the builder by number, and GetLinkedParam reads it back from there. Both
  // controls must already be in the list, since their numbers are their positions.
  fBuilder->AddLinkedMorphParams(GetParamNo(&a), GetParamNo(&b));
}

// ------------------------------------------------------------- parameters

bool CModule::IsParamNo(unsigned char paramNo, unsigned int line) const {
  if (paramNo < fControlList.size()) return true;
  _Assert(kFile, line);
  return false;
}

// Throws on a bad number or value, unlike the getters below, which assert and return 0. Both
// checks come before the write, so a failed call leaves the control as it was. The maximum is
// inclusive: with a maximum of 127, 127 is stored and 128 throws.
void CModule::SetParam(unsigned char paramNo, TParamValue value) {
  if (paramNo >= fControlList.size()) throw XPDontExist(XPDontExist::kParam);
  CPnlControl* control = fControlList[paramNo];
  if (value > control->fMaxVal) throw XPOutOfRange(XPOutOfRange::kParamValue);
  control->fVal = value;
  // Custom items can depend on any parameter, so each one is told and decides for itself whether
  // the number concerns it.
  for (CPnlCustom* custom : fCustomList) custom->ParamChange(paramNo);
}

TParamValue CModule::GetParam(unsigned char paramNo) const {
  return IsParamNo(paramNo, __LINE__) ? fControlList[paramNo]->fVal : TParamValue(0);
}

TParamValue CModule::GetMaxParam(unsigned char paramNo) const {
  return IsParamNo(paramNo, __LINE__) ? fControlList[paramNo]->fMaxVal : TParamValue(0);
}

CPnlControl* CModule::GetControl(unsigned char paramNo) const {
  return IsParamNo(paramNo, __LINE__) ? fControlList[paramNo] : nullptr;
}

// A control that is not in the list yields the list size, without an assertion. Callers that may
// hold a foreign control must compare the result with the size.
unsigned char CModule::GetParamNo(const CPnlControl* control) const {
  const auto it = std::find(fControlList.begin(), fControlList.end(), control);
  return static_cast<unsigned char>(it - fControlList.begin());
}

unsigned char CModule::GetType() const { return fBuilder->GetType(); }

// The result is never null: a type without a spec shares one static empty spec, so callers read
// the fields without a test.
const SModuleResourceSpec* CModule::GetModuleResourceSpec() const {
  static const SModuleResourceSpec kNone{};
  const SModuleResourceSpec* spec = fBuilder->GetModuleResourceSpec();
  return spec != nullptr ? spec : &kNone;
}

bool CModule::HasBCode() const {
  const SModuleResourceSpec* spec = GetModuleResourceSpec();
  return spec->fBCyc != 0 || spec->fBPmem != 0 || spec->fBXmem != 0 || spec->fBYmem != 0;
}

bool CModule::IsControlMorphable(const CPnlControl* control) const {
  const unsigned char no = GetParamNo(control);
  // The second test keeps controls beyond the builder's table from being looked up in it.
  return no < fControlList.size() && no < fBuilder->GetParamCount() && fBuilder->IsParamMorphable(no);
}

CParamSpec CModule::GetLinkedParam(const CPnlControl* control) const {
  const unsigned char no = GetParamNo(control);
  unsigned char other = 0;
  if (no < fControlList.size() && fBuilder->IsParamLinked(no, other)) return SpecOf(other);
  // A default spec stands for "no link"; CtrlAutoAssignMorph recognises it by module ID 0.
  return CParamSpec();
}

bool CModule::IsParamMorphed(unsigned char paramNo) const {
  CModulePatchInterface* patch = GetPatch();
  CMorphSpec spec;
  return patch != nullptr && patch->GetMorphMap().FindMorphFromParam(SpecOf(paramNo), spec);
}

// The value with the morph's delta applied in full, held within 0 and the maximum. Calling it for
// a parameter without a morph asserts and gives the plain value.
TParamValue CModule::GetMorphAbsValue(unsigned char paramNo) const {
  if (!IsParamNo(paramNo, __LINE__)) return 0;
  CModulePatchInterface* patch = GetPatch();
  CMorphSpec spec;
  if (patch == nullptr || !patch->GetMorphMap().FindMorphFromParam(SpecOf(paramNo), spec)) {
    _Assert(kFile, __LINE__);
    return GetParam(paramNo);
  }
  // Added as int so that neither end wraps. With a maximum of 127, value 100 and delta 50 give 150
  // and so 127, while value 20 and delta -50 give -30 and so 0.
  const int sum = int(GetParam(paramNo)) + spec.fDelta;
  return static_cast<TParamValue>(std::clamp(sum, 0, int(GetMaxParam(paramNo))));
}

// ------------------------------------------------------------ custom data

void CModule::GetCustomData(CCustomData& data) const {
  data.ResetRWOperation();
  // The items write one after another, so the order of fCustomList is the layout of the block.
  // SetCustomData reads in the same order; adding items in another order would shift every byte
  // after the change.
  for (const CPnlCustom* custom : fCustomList) custom->GetCustomData(data);
  const SModuleResourceSpec* spec = GetModuleResourceSpec();
  // A size other than the one reserved for the type is only traced, and the data is still
  // returned.
  if (data.GetSize() != spec->fCustom)
    _Trace("(%d) %s - Custom data: %i reserved, %i used", int(GetType()), fBuilder->GetDefaultName().c_str(),
           int(spec->fCustom), int(data.GetSize()));
}

CCustomData CModule::GetCustomData() const {
  CCustomData data;
  GetCustomData(data);
  return data;
}

// Measures by letting the items write into a scratch block, so the figure is what they use now and
// not what the spec reserves.
std::size_t CModule::CustomDataSizeUsed() const {
  CCustomData now;
  for (const CPnlCustom* custom : fCustomList) custom->GetCustomData(now);
  return now.GetSize();
}

// The bytes come from files and the synthesizer: a count that differs from
// the type's is traced, and the items read what is there, missing bytes as 0.
void CModule::SetCustomData(const CCustomData& data) {
  const SModuleResourceSpec* spec = GetModuleResourceSpec();
  if (data.GetSize() != spec->fCustom)
    _Trace("%s - Custom data: %i reserved, %i used", fBuilder->GetDefaultName().c_str(), int(spec->fCustom),
           int(data.GetSize()));
  const std::size_t needed = CustomDataSizeUsed();
  const CCustomData* read = &data;
  CCustomData padded;
  if (data.GetSize() < needed) {
    // The input is const, so the missing bytes are added to a copy. If the items need 6 bytes and
    // 4 arrive, two zeros are appended; a block that is long enough is read in place.
    padded = data;
    while (padded.GetSize() < needed) padded.WriteCustomData(0);
    read = &padded;
  }
  // Reading uses a position kept inside the data object, so it is rewound first and the first item
  // starts at the first byte.
  read->ResetRWOperation();
  for (CPnlCustom* custom : fCustomList) custom->SetCustomData(*read);
}

// ------------------------------------------------------------- connectors

EConnectorColor CModule::GetConnectorColor(const CConnector& connector) const {
  // The colour here only fills the constructor's argument, as GetHole looks at direction and
  // number alone.
  const CPnlHole* hole = GetHole(CConnectorSpec(connector.fModuleID, connector.fConnectorNo, connector.fIsOutput,
                                                kCableColorAudio));
  return hole != nullptr ? hole->GetColor() : kAudio;
}

// Inputs and outputs are numbered separately, each from 0, so a number means nothing without
// fIsOutput. A number past the end asserts and gives null, which callers must expect.
CPnlHole* CModule::GetHole(const CConnectorSpec& connector) const {
  if (connector.fIsOutput) {
    if (connector.fConnectorNo < fOutHoleList.size()) return fOutHoleList[connector.fConnectorNo];
  } else if (connector.fConnectorNo < fInHoleList.size()) {
    return fInHoleList[connector.fConnectorNo];
  }
  _Assert(kFile, __LINE__);
  return nullptr;
}

// The result does not say which of the two lists matched; HoleGetConnectorSpec adds the direction
// from the hole itself. An unknown hole asserts and gives 0, which is also a valid number, so pass
// only holes of this module.
unsigned char CModule::GetConnectorNo(const CPnlHole* hole) const {
  for (std::size_t i = 0; i < fInHoleList.size(); ++i)
    if (fInHoleList[i] == hole) return static_cast<unsigned char>(i);
  for (std::size_t i = 0; i < fOutHoleList.size(); ++i)
    if (fOutHoleList[i] == hole) return static_cast<unsigned char>(i);
  _Assert(kFile, __LINE__);
  return 0;
}

void CModule::GetConnectorAbsCenter(const CConnectorSpec& connector, TPixel& center) const {
  const CPnlHole* hole = GetHole(connector);
  // The centre is left untouched when the hole does not exist, so the caller should give it a
  // value beforehand.
  if (hole == nullptr) return;
  hole->GetItemCenter(center);
  ConvCoordToAbs(center);
}

// The holes are registered with the module area, and the manager argument is not used. Without an
// area nothing happens, so the module must already be placed in one. UnRegisterConnectors undoes
// this hole by hole and needs the area as well.
void CModule::RegisterConnectors(CCableDragDropManager&) {
  CModuleAreaInterface* area = GetModuleArea();
  if (area == nullptr) return;
  for (CPnlInHole* hole : fInHoleList) area->RegisterDropListner(hole);
  for (CPnlOutHole* hole : fOutHoleList) area->RegisterDropListner(hole);
}

void CModule::UnRegisterConnectors(CCableDragDropManager&) {
  CModuleAreaInterface* area = GetModuleArea();
  if (area == nullptr) return;
  for (CPnlInHole* hole : fInHoleList) area->RemoveDropListner(hole);
  for (CPnlOutHole* hole : fOutHoleList) area->RemoveDropListner(hole);
}

// ------------------------------------------------------------------ hints

void CModule::GetParamHintCenter(unsigned char paramNo, TPixel& center) const {
  // Finds room for a 40 by 15 hint beside the control, trying above, right, left and then below. A
  // bad number leaves the centre untouched.
  if (!IsParamNo(paramNo, __LINE__)) return;
  const CLocalRect r = fControlList[paramNo]->GetRect();
  TPixel topLeft{static_cast<int16_t>(r.fLeft), static_cast<int16_t>(r.fTop)};
  ConvCoordToAbs(topLeft);
  const int32_t width = r.fRight - r.fLeft, height = r.fBottom - r.fTop;
  CModuleAreaInterface* area = GetModuleArea();
  const SAreaRect outer = area != nullptr ? area->GetAbsOuterRect() : SAreaRect{};
  constexpr int32_t kHintW = 40, kHintH = 15;
  SAreaRect hint;
  // The hint starts centred on the control, and the offsets below move it from there.
  hint.fLeft = topLeft.x + (width - kHintW) / 2;
  hint.fTop = topLeft.y + (height - kHintH) / 2;
  hint.fRight = hint.fLeft + kHintW;
  hint.fBottom = hint.fTop + kHintH;
  // Half of both sizes plus a gap of 3. For a 20 by 20 control dx is 30 + 3 = 33 and dy is 17 + 3
  // = 20, so the hint above ends 3 pixels over the control's top edge.
  const int32_t dx = (kHintW + width) / 2 + 3, dy = (kHintH + height) / 2 + 3;
  auto inside = [&outer](const SAreaRect& h) {
    return h.fLeft >= outer.fLeft && h.fTop >= outer.fTop && h.fRight <= outer.fRight && h.fBottom <= outer.fBottom;
  };
  auto answer = [&center](const SAreaRect& h) {
    center.x = static_cast<int16_t>((h.fLeft + h.fRight) / 2);
    center.y = static_cast<int16_t>((h.fTop + h.fBottom) / 2);
  };
  // Each offset starts from the previous place and not from the centre: up by dy, then back down
  // and right, then twice dx to the left, then back to the middle and down.
  hint.Offset(0, -dy);
  if (inside(hint)) return answer(hint);
  hint.Offset(dx, dy);
  if (inside(hint)) return answer(hint);
  hint.Offset(-2 * dx, 0);
  if (inside(hint)) return answer(hint);
  hint.Offset(dx, dy);
  // The place below is the last resort and is taken without testing whether it fits.
  answer(hint);
}

void CModule::ShowModuleNameHint() {
  CModuleAreaInterface* area = GetModuleArea();
  if (area == nullptr) return;
  std::string text;
  fBuilder->GetToolbarHintText(text);
  // The default CParamSpec passes no parameter along, as this hint is about the module itself.
  area->InsertTimeoutHint(text, static_cast<short>(GetAbsXCoord() + kTextWidth / 2),
                          static_cast<short>(GetAbsYCoord() + kTextHeight / 2), CParamSpec());
}

void CModule::PanelSecondClick(short, short) { ShowModuleNameHint(); }

void CModule::GetHintText(unsigned char paramNo, std::string& text) const {
  if (!IsParamNo(paramNo, __LINE__)) return;
  // Controls beyond the builder's table have no text of their own and show their plain number.
  if (paramNo >= fBuilder->GetParamCount()) {
    text = std::to_string(int(GetParam(paramNo)));
    return;
  }
  // The module is passed along so that a text can also depend on its other parameters.
  fBuilder->GetParamText(paramNo, GetParam(paramNo), *this, text);
}

// Appends the fully morphed value when there is a morph. A parameter shown as a plain number, at
// 40 with delta 30 and maximum 127, reads "40 -- 70".
void CModule::GetHintTextWithMorph(unsigned char paramNo, std::string& text) const {
  GetHintText(paramNo, text);
  if (!IsParamMorphed(paramNo)) return;
  std::string morphed;
  if (paramNo < fBuilder->GetParamCount())
    fBuilder->GetParamText(paramNo, GetMorphAbsValue(paramNo), *this, morphed);
  text += " -- " + morphed;
}

void CModule::GetHintTextForParamControllerValue(unsigned char paramNo, std::string& text) const {
  if (!IsParamNo(paramNo, __LINE__)) return;
  // Rescales the value to a 128-step controller range, rounding down. With a maximum of 127 it
  // stays the same; with a maximum of 3, value 3 gives 3 * 128 / 4 = 96, so short ranges end below
  // 127.
  text = std::to_string(int(GetParam(paramNo)) * 128 / (int(GetMaxParam(paramNo)) + 1));
}

void CModule::CleanAllDirtyFlags() {
  fIsParamsDirty = false;
  fIsNameDirty = false;
}

void CModule::ReleaseAllDragOperations() {
  // Cleared before the controls are released, so a CtrlRelease that follows finds no matching drag
  // and stores no undo step. The pointer is shared, so this also ends a drag begun in another
  // module.
  gUndoControl = nullptr;
  for (CPnlControl* control : fControlList) control->ReleaseAllDragOperations();
  for (CPnlCustom* custom : fCustomList) custom->ReleaseAllDragOperations();
}

void CModule::Blink(uint16_t value) {
  if (fLed == nullptr) return;
  // Only 0 to 3 are accepted as LED colours. A module without an LED has returned already and is
  // not checked.
  if (value >= 4) {
    _Assert(kFile, __LINE__);
    return;
  }
  fLed->SetColor(static_cast<ELedColor>(value));
  fLed->Invalidate(true);
}

// Null while the module is in no area or the area has no patch, as for a module not placed in a
// patch.
CModulePatchInterface* CModule::GetPatch() const {
  CModuleAreaInterface* area = GetModuleArea();
  return area != nullptr ? area->GetModulePatch() : nullptr;
}

// --------------------------------------------------------------- controls

void CModule::AddControl(CPnlControl* control) { fControlList.push_back(control); }

namespace {
// One molecule sent in real time; running out of memory sends nothing.
template <typename Molecule, typename Value>
void SendStep(CModulePatchInterface* patch, EContext context, unsigned char id, unsigned char paramNo, Value value) {
  if (patch == nullptr) return;
  try {
    CBubble bubble;
    EditPairs::PushBack<Molecule>(bubble, context, id, paramNo, value);
    patch->RealTimeBubbleOutput(bubble);
  } catch (const std::bad_alloc&) {
    OutOfMemory();
  }
}
}  // namespace

// Sends the new value without an undo step. The control is not changed here, and CtrlRelease later
// makes one step for the whole drag instead of one for each movement.
void CModule::CtrlRequestParamChange(const CPnlControl* control, TParamValue value) {
  SendStep<CMParamChange>(GetPatch(), fContext, fID, GetParamNo(control), value);
}

void CModule::CtrlRequestMorphChange(const CPnlControl* control, signed char delta) {
  SendStep<CMMorphChange>(GetPatch(), fContext, fID, GetParamNo(control), static_cast<int8_t>(delta));
}

void CModule::CtrlDoContextMenu(const CPnlControl* control, short x, short y) {
  CModulePatchInterface* patch = GetPatch();
  if (patch == nullptr) return;
  try {
    CControlMenu menu(patch, CtrlGetParamSpec(control));
    menu.RemoveKeyboardMenu();
    menu.DoContextMenu(this, x, y);
  } catch (const std::bad_alloc&) {
    OutOfMemory();
  }
}

// Opens a drag: shows the hint, takes the focus and records the state that CtrlRelease will
// compare with.
void CModule::CtrlClick(const CPnlControl* control) {
  const unsigned char no = GetParamNo(control);
  if (CModuleAreaInterface* area = GetModuleArea()) area->InsertStaticParamHint(fID, no);
  if (CModulePatchInterface* patch = GetPatch()) patch->InternalSetFocus(SpecOf(no));
  // A control still recorded here means that an earlier drag was never released. It is reported,
  // and the new drag replaces it.
  if (gUndoControl != nullptr) _Assert(kFile, __LINE__);
  gUndoControl = control;
  gUndoMorphDelta = CtrlGetMorphDelta(control);
  gUndoParamValue = control->fVal;
}

void CModule::CtrlSecondClick(const CPnlControl* control) { CtrlClick(control); }

void CModule::CtrlRelease(const CPnlControl* control) {
  const unsigned char no = GetParamNo(control);
  // Must be read before the next line clears the shared pointer. It is false when the drag was
  // cancelled in between, and then only the hint is updated.
  const bool mine = gUndoControl == control;
  gUndoControl = nullptr;
  // Both steps are built before either is stored, so running out of memory
  // stores neither.
  try {
    if (CModuleAreaInterface* area = GetModuleArea()) area->ConvertToTimeoutParamHint(fID, no);
    CModulePatchInterface* patch = GetPatch();
    if (!mine || patch == nullptr) return;
    std::unique_ptr<CUndoRedoPair> morphPair, valuePair;
    const signed char delta = CtrlGetMorphDelta(control);
    // Only what really changed gets a step. Pressed at 40 and released at 55 with the same delta,
    // the morph pair stays null and the value pair holds undo 40 and redo 55; a plain click stores
    // nothing.
    if (delta != gUndoMorphDelta) {
      morphPair = std::make_unique<CUndoRedoPair>(true);
      EditPairs::PushUndo<CMMorphChange>(*morphPair, fContext, fID, no, gUndoMorphDelta);
      EditPairs::PushRedo<CMMorphChange>(*morphPair, fContext, fID, no, delta);
    }
    if (control->fVal != gUndoParamValue) {
      valuePair = std::make_unique<CUndoRedoPair>(true);
      EditPairs::PushUndo<CMParamChange>(*valuePair, fContext, fID, no, gUndoParamValue);
      EditPairs::PushRedo<CMParamChange>(*valuePair, fContext, fID, no, control->fVal);
    }
    // The new values were already sent while dragging, so the pairs are only added to the patch's
    // undo steps and not sent out again from here.
    if (morphPair) patch->AddUndoRedoBubblePair(morphPair);
    if (valuePair) patch->AddUndoRedoBubblePair(valuePair);
  } catch (const std::bad_alloc&) {
    OutOfMemory();
  }
}

// Without a toolbar there is no focused group to take: the drag is refused.
bool CModule::CtrlAutoAssignMorph(const CPnlControl* control, signed char delta) {
  // Lets a morph drag begin, assigning the control to the focused morph group if it has none.
  // False refuses the drag; a control that already has a group passes at once.
  if (CtrlGetMorphGroup(control) != PatchMaps::kNoGroup) return true;
  CModulePatchInterface* patch = GetPatch();
  if (patch == nullptr) return false;
  const CMorphMap& map = patch->GetMorphMap();
  if (!map.IsFreeMorphs()) return false;
  const CParamSpec linked = GetLinkedParam(control);
  // Module ID 0 means there is no linked partner. With a partner, the map must also have room for
  // a linked assignment.
  if (linked.fModuleID != 0 && !map.IsFreeLinkedMorphs()) return false;
  TMorphGroup group;
  if (CModuleEditorInterface::gEditor == nullptr || !CModuleEditorInterface::gEditor->GetFocusedMorphGroup(group))
    return false;
  try {
    auto pair = std::make_unique<CUndoRedoPair>(false);
    PatchMaps::GetAssignMorphToParamMolecules(map, *pair, CtrlGetParamSpec(control), linked, group, delta);
    // Goes out as one undoable user action that carries the parameter, its partner if any and the
    // first delta.
    patch->UndoUserBubbleOutput(pair);
  } catch (const std::bad_alloc&) {
    OutOfMemory();
    return false;
  }
  return true;
}

void CModule::CtrlMouseEntered(const CPnlControl* control) {
  if (CModuleAreaInterface* area = GetModuleArea()) area->InsertDelayedParamHint(fID, GetParamNo(control));
}

void CModule::CtrlMouseExited(const CPnlControl* control) {
  if (CModuleAreaInterface* area = GetModuleArea()) area->RemoveParamHint(fID, GetParamNo(control));
}

void CModule::CtrlForceUpdateGraphics(CPnlControl* control) {
  CModulePatchInterface* patch = GetPatch();
  // Without a patch view nothing is redrawn.
  if (patch != nullptr && patch->HasPatchView()) control->UpdateGraphics();
}

// Returns 0 both for no morph and for a morph with delta 0. Use CtrlGetMorphGroup to tell them
// apart, since it answers kNoGroup only when none is found.
signed char CModule::CtrlGetMorphDelta(const CPnlControl* control) {
  CModulePatchInterface* patch = GetPatch();
  CMorphSpec spec;
  if (patch == nullptr || !patch->GetMorphMap().FindMorphFromParam(CtrlGetParamSpec(control), spec)) return 0;
  return spec.fDelta;
}

TMorphGroup CModule::CtrlGetMorphGroup(const CPnlControl* control) {
  CModulePatchInterface* patch = GetPatch();
  CMorphSpec spec;
  if (patch == nullptr || !patch->GetMorphMap().FindMorphFromParam(CtrlGetParamSpec(control), spec))
    return TMorphGroup(PatchMaps::kNoGroup);
  return spec.fGrp;
}

bool CModule::CtrlGetFocus(const CPnlControl* control) {
  CModulePatchInterface* patch = GetPatch();
  return patch != nullptr && patch->GetFocus() == CtrlGetParamSpec(control);
}

CParamSpec CModule::CtrlGetParamSpec(const CPnlControl* control) { return SpecOf(GetParamNo(control)); }

void CModule::CtrlGetModuleName(std::string& name) { name = fName; }

void CModule::CtrlGetParamName(const CPnlControl* control, std::string& name) {
  const unsigned char no = GetParamNo(control);
  // The name is cleared for a control outside the builder's table, so no earlier text stays in the
  // caller's string.
  if (no < fBuilder->GetParamCount()) fBuilder->GetParamName(no, name);
  else name.clear();
}

TParamValue CModule::CtrlGetDefaultValue(const CPnlControl* control) {
  const unsigned char no = GetParamNo(control);
  if (no >= fBuilder->GetParamCount()) {
    _Assert(kFile, __LINE__);
    return 0;
  }
  return fBuilder->GetDefaultValue(no);
}

// ----------------------------------------------------------- custom items

void CModule::AddCustom(CPnlCustom* custom) { fCustomList.push_back(custom); }

// Sends the custom data the items ask for as one undoable change.
void CModule::CustomRequestChange() {
  CModulePatchInterface* patch = GetPatch();
  if (patch == nullptr) return;
  try {
    CCustomData data;
    // Every item contributes, changed or not, because the molecule replaces the whole block and
    // the bytes must line up in list order.
    for (CPnlCustom* custom : fCustomList) custom->GetCustomRequestedChange(data);
    if (data.GetSize() == 0) {
      _Assert(kFile, __LINE__);
      return;
    }
    auto pair = std::make_unique<CUndoRedoPair>(false);
    EditPairs::PushRedo<CMCustomData>(*pair, fContext, fID, data);
    // The undo side is read from the items' present state, so it has to be taken before the output
    // below applies the new data.
    EditPairs::PushUndo<CMCustomData>(*pair, fContext, fID, GetCustomData());
    patch->UndoUserBubbleOutput(pair);
  } catch (const std::bad_alloc&) {
    OutOfMemory();
  }
}

// Collects the parameter changes that custom items want as a consequence of another change. They
// share one pair, so a single undo takes them all back.
void CModule::CustomDependencyRequestChange() {
  CModulePatchInterface* patch = GetPatch();
  if (patch == nullptr) return;
  try {
    auto pair = std::make_unique<CUndoRedoPair>(true);
    for (CPnlCustom* custom : fCustomList) {
      unsigned char no = 0, value = 0;
      // An item may ask for several changes and is polled until it returns false. A bad number is
      // asserted and skipped, and the polling goes on.
      while (custom->GetDependencyRequestedChange(no, value)) {
        if (no >= fControlList.size()) {
          _Assert(kFile, __LINE__);
          continue;
        }
        EditPairs::PushRedo<CMParamChange>(*pair, fContext, fID, no, value);
        // GetParam still gives the old value here, as nothing is sent before the loop has ended.
        EditPairs::PushUndo<CMParamChange>(*pair, fContext, fID, no, GetParam(no));
      }
    }
    patch->UndoRealTimeBubbleOutput(pair);
  } catch (const std::bad_alloc&) {
    OutOfMemory();
  }
}

TParamValue CModule::CustomGetParamValue(unsigned char paramNo) { return GetParam(paramNo); }

unsigned char CModule::CustomGetParamNo(const CPnlControl* control) { return GetParamNo(control); }

void CModule::CustomGetHintText(unsigned char paramNo, std::string& text) { GetHintText(paramNo, text); }

// ------------------------------------------------------------- connectors

void CModule::AddInHole(CPnlInHole* hole) { fInHoleList.push_back(hole); }
void CModule::AddOutHole(CPnlOutHole* hole) { fOutHoleList.push_back(hole); }

void CModule::HoleBeginCableMove(CPnlHole* hole) {
  if (CModuleAreaInterface* area = GetModuleArea()) area->BeginCableMove(hole);
}

void CModule::HoleBeginCableDrag(CPnlHole* hole) {
  if (CModuleAreaInterface* area = GetModuleArea()) area->BeginCableDrag(hole);
}

void CModule::HoleDoContextMenu(const CPnlHole* hole, short x, short y) {
  CModulePatchInterface* patch = GetPatch();
  if (patch == nullptr) return;
  CPnlHole::CConnectorMenu menu;
  // A hole without a cable gets every command set here disabled. Breaking also needs a hole that
  // is not a leaf of the cable tree, and recolouring needs a signal.
  const bool inTree = hole->IsInTree();
  const bool signal = inTree && hole->HasSignal();
  menu.fMain.SetMenuItemEnable(1021, inTree);
  menu.fMain.SetMenuItemEnable(1022, inTree && !HoleIsLeafNode(hole));
  menu.fMain.SetMenuItemEnable(1024, inTree);
  menu.fMain.SetMenuItemEnable(1025, inTree);
  for (uint32_t command = 1030; command <= 1035; ++command) menu.fMain.SetMenuItemEnable(command, signal);
  uint16_t chosen = 0;
  CMenu* chosenMenu = nullptr;
  // Closing the menu without a choice ends here and changes nothing.
  if (!DoContextMenuUtil(CLocalPoint(x, y), &menu.fMain, &chosen, &chosenMenu) || chosenMenu == nullptr) return;
  const uint32_t command = chosenMenu->GetCommandID(chosen);
  const CConnectorSpec spec = HoleGetConnectorSpec(hole);
  if (command == 1021) patch->InternalCableDisconnect(fContext, spec);
  else if (command == 1022) patch->InternalCableBreak(fContext, spec);
  else if (command == 1024) patch->InternalCableDelete(fContext, spec);
  else if (command >= 1030 && command <= 1035)
    patch->InternalRecolorCable(fContext, spec, static_cast<ECableColor>(command - 1030));
}

CConnectorSpec CModule::HoleGetConnectorSpec(const CPnlHole* hole) {
  // The colour is always the audio one, whatever the hole's own colour, so specs built here differ
  // only in module, number and direction.
  return CConnectorSpec(fID, GetConnectorNo(hole), hole->IsOutput(), kCableColorAudio);
}

CConnectorSpec CModule::HoleGetCableChainID(const CPnlHole* hole) {
  const CConnectorSpec spec = HoleGetConnectorSpec(hole);
  CModuleAreaInterface* area = GetModuleArea();
  // Without an area the hole's own spec serves as the chain's ID, as if it were a chain by itself.
  return area != nullptr ? area->GetCableChainID(spec) : spec;
}

bool CModule::HoleIsInTree(const CPnlHole* hole) {
  CModuleAreaInterface* area = GetModuleArea();
  return area != nullptr && area->IsInTree(HoleGetConnectorSpec(hole));
}

bool CModule::HoleIsLeafNode(const CPnlHole* hole) {
  CModuleAreaInterface* area = GetModuleArea();
  return area != nullptr && area->IsLeafNode(HoleGetConnectorSpec(hole));
}

bool CModule::HoleIsForced2ACode() { return fCodeState == kABCodeForceB2A; }

void CModule::HoleClick(const CPnlHole* hole, short, short) {
  CModuleAreaInterface* area = GetModuleArea();
  // Only a hole with a cable has something to highlight. HoleRelease removes the highlight without
  // this test.
  if (area != nullptr && HoleIsInTree(hole)) area->CableHighLight(HoleGetConnectorSpec(hole));
}

void CModule::HoleRelease(const CPnlHole*) {
  if (CModuleAreaInterface* area = GetModuleArea()) area->CableRemoveHighLight();
}

// --------------------------------------------------------------- iterator

CModule::CParameterIterator::CParameterIterator(const CModule* module, unsigned char start)
    : fModule(module), fNo(start) {
  // Start 0 is allowed even on a module without controls and gives an iterator that is at its end
  // at once. Any other start past the list asserts and is moved to the end.
  if (start >= module->fControlList.size() && start != 0) {
    _Assert(kFile, __LINE__);
    fNo = static_cast<unsigned char>(module->fControlList.size());
  }
}

// Steps in list order and stays put at the end. NavNextParam and NavPrevParam follow the builder's
// order instead.
CModule::CParameterIterator& CModule::CParameterIterator::operator++() {
  if (IsAtEnd()) _Assert(kFile, __LINE__);
  else ++fNo;
  return *this;
}

// Gives null at the end without asserting, so a loop may use it as its stop condition.
CPnlControl* CModule::CParameterIterator::operator*() const {
  return IsAtEnd() ? nullptr : fModule->fControlList[fNo];
}

unsigned char CModule::CParameterIterator::GetParamNo() const {
  if (IsAtEnd()) _Assert(kFile, __LINE__);
  return fNo;
}

void CModule::CParameterIterator::NavNextParam() {
  if (IsAtEnd()) return _Assert(kFile, __LINE__);
  const unsigned char next = fModule->fBuilder->GetNextParamFrom(fNo);
  // A number from the builder with no matching control is refused and the iterator keeps its
  // place, so fNo stays within the list.
  if (next >= fModule->fControlList.size()) return _Assert(kFile, __LINE__);
  fNo = next;
}

void CModule::CParameterIterator::NavPrevParam() {
  if (IsAtEnd()) return _Assert(kFile, __LINE__);
  const unsigned char previous = fModule->fBuilder->GetPreviousParamFrom(fNo);
  if (previous >= fModule->fControlList.size()) return _Assert(kFile, __LINE__);
  fNo = previous;
}
