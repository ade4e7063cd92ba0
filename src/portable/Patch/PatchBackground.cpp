/*
 * Applies changes to one patch area and asks the synthesizer for what the area does not know yet.
 * The Prf methods pair a change of fData with a redraw through the virtual hooks and, where the
 * cost changes, with an update of the patch's DSP load; a failed check throws before the load is
 * touched. The Send methods turn dirty flags into request molecules but leave the flags set, so
 * the same question can go out again until a Clear method runs. The constructors at the end copy
 * the area's content into dump molecules.
 */
#include "portable/Patch/PatchBackground.h"

#include "Core/Foundation/Debug.h"
#include "portable/BubbleAndMolecules/Bubble.h"
#include "portable/BubbleAndMolecules/CableMolecules.h"
#include "portable/BubbleAndMolecules/ModuleDumpMolecules.h"
#include "portable/Exceptions/XPatchError.h"
#include "portable/Patch/Patch.h"
#include "portable/Patch/PatchLoad.h"
#include "portable/Utility/CustomData.h"

// With kNormal the data leaves a module alive when it drops it, which PrfDeleteModule relies on.
// The data starts with its module, cable and custom data flags set, so a new area has requests to
// send.
CPatchBackground::CPatchBackground(CPatch* patch, EContext context)
    : fPatch(patch), fData(CPatchData::kNormal, context) {}

// Modules are deleted directly and not through DisposeModule, because the derived canvas is
// already destroyed here and its override can no longer be reached.
CPatchBackground::~CPatchBackground() {
  // The data only refers to the modules; the area owns them.
  for (CPatchModuleABC* module : fData) delete module;
  // The data's own destructor runs after this body and walks the list, so no pointers to deleted
  // modules may remain in it.
  fData.clear();
}

CPatchModuleABC& CPatchBackground::ModuleOrThrow(unsigned char id) const {
  CPatchModuleABC* module = fData.GetModule(id);
  if (module == nullptr) throw XPDontExist(XPDontExist::kModule);
  return *module;
}

// ------------------------------------------------------------------ requests

bool CPatchBackground::SendRequest(CMolecule* request) const {
  // The bubble lives just as long as this call. The fixed true lets the Send methods return the
  // result directly as "a request went out".
  CBubble bubble;
  bubble.push_back(request);
  fPatch->CleanerBubbleOutput(bubble);
  return true;
}

bool CPatchBackground::SendModuleRequestBubble() const {
  if (!fData.fIsModulesDirty) return false;
  return SendRequest(new CMModuleRequest(GetContext()));
}

// IsCablesDirty fills count when it answers true: the number of cables the data holds now, which
// travels with the request.
bool CPatchBackground::SendCableRequestBubble() const {
  unsigned short count = 0;
  if (!fData.IsCablesDirty(count)) return false;
  return SendRequest(new CMCableRequest(GetContext(), count));
}

// Asks for one module per call, the lowest id with unknown values. With modules 3 and 7 marked it
// names 3 until that flag is cleared, then 7.
bool CPatchBackground::SendModuleParamRequestBubble() const {
  unsigned char id = 0;
  if (!fData.IsModuleParamsDirty(id)) return false;
  return SendRequest(new CMModuleParamRequest(GetContext(), id));
}

bool CPatchBackground::SendModuleCustomDataRequestBubble() const {
  if (!fData.fIsCustomDataDirty) return false;
  return SendRequest(new CMModuleCustomDataRequest(GetContext()));
}

bool CPatchBackground::SendModuleNameRequestBubble() const {
  unsigned char id = 0;
  if (!fData.IsModuleNameDirty(id)) return false;
  return SendRequest(new CMModuleNameRequest(GetContext(), id));
}

// ------------------------------------------------------------------- changes

CPatchModuleABC* CPatchBackground::PrfNewModule(unsigned char type, unsigned char id,
                                                unsigned char x, unsigned char y,
                                                EModuleColor color, EModuleABCode code) {
  // The checks on count, id, place and colour run before CreateModule, so a throw from them leaves
  // the area unchanged and no module to delete.
  if (fData.size() >= static_cast<std::size_t>(CPatchData::kModuleLimit)) {
    throw XPToMany(XPToMany::kModules);
  }
  if (fData.IsModulePresent(id)) throw XPDoubleAssignment(XPDoubleAssignment::kModuleID);
  if (x > CPatchData::kMaxQuantPos || y > CPatchData::kMaxQuantPos) {
    throw XPOutOfRange(XPOutOfRange::kModulePosition);
  }
  if (color > kModuleColorYellow) throw XPOutOfRange(XPOutOfRange::kModuleColor);
  CPatchModuleABC* module = CreateModule(type);
  if (module == nullptr) throw XPOutOfRange(XPOutOfRange::kModuleType);
  // The module gets its id, context, place and code before it joins the list and the load, because
  // lookups go by id and the load depends on the code.
  module->fID = id;
  module->fContext = GetContext();
  module->SetQuantPos(x, y);
  module->SetColor(color);
  module->SetABCode(code);
  // The synthesizer still has to tell the values and name. A module
  // without parameters has no values to tell: no dump or file ever lists
  // it, and marked unknown it would stay so.
  module->fIsParamsDirty = module->GetParamCount() != 0;
  module->fIsNameDirty = true;
  fData.push_back(module);
  fPatch->AddModuleToPatchLoad(module);
  InvalidateModule(*module);
  return module;
}

// The cable tree is not touched here. Cables on this module have to be deleted first, since
// DeleteCable throws once one of its modules is missing.
void CPatchBackground::PrfDeleteModule(unsigned char id) {
  CPatchModuleABC& module = ModuleOrThrow(id);
  fPatch->RemoveModuleFromPatchLoad(&module);
  // The order matters: the load needs the living module, the list must forget it next, and
  // DisposeModule comes last because it deletes it.
  fData.RemoveModule(id);
  DisposeModule(&module);
  InvalidateCables();
}

void CPatchBackground::PrfMoveModule(unsigned char id, unsigned char x, unsigned char y) {
  fData.MoveModule(id, x, y);
  InvalidateModule(ModuleOrThrow(id));
  // Cable ends sit on the module's connectors, so they move along with it.
  InvalidateCables();
}

void CPatchBackground::PrfSetParam(unsigned char id, unsigned char paramNo, TParamValue value) {
  fData.SetParam(id, paramNo, value);
  InvalidateModule(ModuleOrThrow(id));
}

void CPatchBackground::PrfSetCustomData(unsigned char id, const CCustomData& data) {
  fData.SetCustomData(id, data);
  InvalidateModule(ModuleOrThrow(id));
}

void CPatchBackground::PrfSetModuleName(unsigned char id, const std::string& name) {
  fData.SetModuleName(id, name);
  InvalidateModule(ModuleOrThrow(id));
}

void CPatchBackground::PrfModuleRecolor(unsigned char id, EModuleColor color) {
  fData.SetColor(id, color);
  InvalidateModule(ModuleOrThrow(id));
}

void CPatchBackground::PrfModuleABCode(unsigned char id, EModuleABCode code) {
  CPatchModuleABC& module = ModuleOrThrow(id);
  // The code changes how the module's cost counts.
  fPatch->RemoveModuleFromPatchLoad(&module);
  // The old cost is taken off under the old code and the new one added under the new code; a
  // change outside this pair would leave the total wrong.
  fData.SetABCode(id, code);
  fPatch->AddModuleToPatchLoad(&module);
  InvalidateModule(module);
}

// ConnectCable throws for a missing connector or a loop, so the load counts a cable just when the
// tree has really gained one.
void CPatchBackground::PrfCableConnect(const CCableSegmentSpec& cable) {
  fData.ConnectCable(cable);
  fPatch->GetPatchLoad().AddCable(GetContext());
  InvalidateCables();
}

void CPatchBackground::PrfCableDelete(const CCableSegmentSpec& cable) {
  fData.DeleteCable(cable);
  fPatch->GetPatchLoad().RemoveCable(GetContext());
  InvalidateCables();
}

// The load counts cables by context and not by colour, so it stays as it is. An unknown cable is
// passed over without an exception.
void CPatchBackground::PrfCableRecolor(const CCableSegmentSpec& cable) {
  fData.RecolorCable(cable);
  InvalidateCables();
}

// Here and in the next two methods an unknown id is ignored instead of thrown, as nothing in the
// area's data depends on it.
void CPatchBackground::PrfSetMorph(unsigned char id, unsigned char, int8_t) {
  if (CPatchModuleABC* module = fData.GetModule(id)) InvalidateModule(*module);
}

void CPatchBackground::PrfSetMorphGroup(unsigned char id, unsigned char, unsigned char) {
  if (CPatchModuleABC* module = fData.GetModule(id)) InvalidateModule(*module);
}

void CPatchBackground::PrfSetFocus(unsigned char id, unsigned char, bool) {
  if (CPatchModuleABC* module = fData.GetModule(id)) InvalidateModule(*module);
}

// ------------------------------------------------------------ edit builders

void CPatchBackground::MolGetModuleDeleteMolecules(CUndoRedoPair& pair,
                                                   CPatchSelection& selection) {
  fData.GetDeleteSelectionMolecules(pair, selection);
}

void CPatchBackground::MolGetModuleReplaceMolecules(CUndoRedoPair& pair, unsigned char id,
                                                    unsigned char type) {
  fData.GetReplaceModuleMolecules(pair, id, type);
}

void CPatchBackground::MolGetConnectCableMolecules(CUndoRedoPair& pair,
                                                   const CCableSegmentSpec& cable) {
  fData.GetNewCableMolecules(pair, cable);
}

void CPatchBackground::MolGetDisconnectCableNodeMolecules(CUndoRedoPair& pair,
                                                          const CConnector& connector) {
  fData.GetDisconnectCableNodeMolecules(pair, connector);
}

void CPatchBackground::MolGetBreakCableNodeMolecules(CUndoRedoPair& pair,
                                                     const CConnector& connector) {
  fData.GetBreakCableNodeMolecules(pair, connector);
}

void CPatchBackground::MolGetDeleteCableChainMolecules(CUndoRedoPair& pair,
                                                       const CConnector& connector) {
  fData.GetDeleteCableChainMolecules(pair, connector);
}

void CPatchBackground::MolGetMoveCableNodeMolecules(CUndoRedoPair& pair, const CConnector& from,
                                                    const CConnector& to) {
  fData.GetMoveCableNodeMolecules(pair, from, to);
}

void CPatchBackground::MolGetCableRecolorMolecules(CUndoRedoPair& pair,
                                                   const CConnector& connector,
                                                   ECableColor color) {
  fData.GetRecolorCableMolecules(pair, connector, color);
}

// ------------------------------------------------------------------- state

bool CPatchBackground::IsDirty() const {
  // Both variables exist only to satisfy the out parameters; their values are dropped.
  unsigned short count = 0;
  unsigned char id = 0;
  return fData.fIsModulesDirty || fData.IsCablesDirty(count) || fData.fIsCustomDataDirty ||
         fData.IsModuleParamsDirty(id) || fData.IsModuleNameDirty(id);
}

// Covers the same five kinds of flag that IsDirty reads, so IsDirty answers false afterwards.
// Value and name flags sit in the modules and need the loop.
void CPatchBackground::ClearAllDirtyFlags() {
  fData.fIsModulesDirty = false;
  fData.fIsCablesDirty = false;
  fData.fIsCustomDataDirty = false;
  for (CPatchModuleABC* module : fData) {
    module->fIsParamsDirty = false;
    module->fIsNameDirty = false;
  }
}

// The count must match exactly: for a module with 4 parameters, both 3 and 5 throw.
void CPatchBackground::ValidateParamCount(unsigned char id, std::size_t count) const {
  if (ModuleOrThrow(id).GetParamCount() != count) {
    throw XPIncompleteData(XPIncompleteData::kParam);
  }
}

// The size is compared with the custom data the module holds at this moment, not with a fixed
// number.
void CPatchBackground::ValidateCustomDataSize(unsigned char id, std::size_t size) const {
  if (ModuleOrThrow(id).GetCustomData().GetSize() != size) {
    throw XPIncompleteData(XPIncompleteData::kCustom);
  }
}

// Answers false for a missing module instead of throwing. Parameter numbers start at 0, so with 4
// parameters 3 is valid and 4 is not.
bool CPatchBackground::IsParamValid(const CParamSpec& param) const {
  const CPatchModuleABC* module = fData.GetModule(param.fModuleID);
  return module != nullptr && param.fParamNo < module->GetParamCount();
}

// ------------------------------------------- molecules built from an area

CMModuleDump::CMModuleDump(CPatchBackground* area) : fContext(area->GetContext()) {
  // Items follow the list order. Values, names and custom data are left out; they have dump
  // molecules of their own.
  for (const CPatchModuleABC* module : area->GetModuleList()) {
    CModuleDumpItem item;
    item.fType = module->GetType();
    item.fID = module->fID;
    item.fXPos = module->fX;
    item.fYPos = module->fY;
    item.fColor = module->fColor;
    item.fCodeState = module->fCodeState;
    fList.push_back(item);
  }
}

CMCableDump::CMCableDump(CPatchBackground& area) : CMCableDump(&area.GetModuleList()) {}

CMModuleParamDump::CMModuleParamDump(const CPatchBackground* area)
    : CMModuleParamDump(&area->GetModuleList()) {}

CMModuleNameDump::CMModuleNameDump(CPatchBackground* area)
    : CMModuleNameDump(&area->GetModuleList()) {}

CMModuleCustomDataDump::CMModuleCustomDataDump(CPatchBackground* area)
    : CMModuleCustomDataDump(&area->GetModuleList()) {}
