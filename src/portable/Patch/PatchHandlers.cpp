// The patch's handler of every molecule kind.

#include "Core/Foundation/Debug.h"
#include "Core/Foundation/Timer.h"
#include "portable/BubbleAndMolecules/CableMolecules.h"
#include "portable/BubbleAndMolecules/MapMolecules.h"
#include "portable/BubbleAndMolecules/ModuleDumpMolecules.h"
#include "portable/BubbleAndMolecules/ModuleEditMolecules.h"
#include "portable/BubbleAndMolecules/PanelEditMolecules.h"
#include "portable/BubbleAndMolecules/PatchSettingsMolecules.h"
#include "portable/Exceptions/XPatchError.h"
#include "portable/Patch/Patch.h"
#include "portable/Patch/PatchBackground.h"
#include "portable/Patch/PatchViewABC.h"

namespace {
constexpr const char* kSource = "PatchHandlers";

CPatchBackground& Area(const CPatch& patch, EContext context) {
  CPatchBackground* area =
      (context == kMono || context == kPoly) ? patch.GetBkg(context) : nullptr;
  // Handlers that call this outside the helpers below pass the exception on to their caller.
  if (area == nullptr) throw XPOutOfRange(XPOutOfRange::kContext);
  return *area;
}

// A single edit: a rejected one is reported and dropped.
template <typename Work>
void Single(unsigned line, Work work) {
  // The caller hands in its own __LINE__, so the report points at the handler and not at this
  // helper. Exceptions of other kinds pass through.
  try {
    work();
  } catch (XPatchError&) {
    _Assert(kSource, line);
  }
}

template <typename Work>
void Item(XPatchError& accum, Work work) {
  // Keeps the error and returns normally, so the loop around it goes on with the next entry. The
  // dump handler throws the collected errors once at the end.
  try {
    work();
  } catch (XPatchError& error) {
    accum.AccumErrorMessage(error);
  }
}

template <typename Work>
void Whole(XPatchError::EDumpType kind, Work work) {
  // For dumps that succeed or fail as one unit: the first error ends the work and goes on to the
  // caller wrapped in an error of the dump's kind.
  try {
    work();
  } catch (XPatchError& error) {
    XPatchError accum(kind);
    accum.AccumErrorMessage(error);
    throw accum;
  }
}
}  // namespace

void CPatch::HandleModuleNew(const CMModuleNew& m) {
  Single(__LINE__, [&] {
    CPatchModuleABC* module =
        Area(*this, m.fContext).PrfNewModule(m.fType, m.fID, m.fXPos, m.fYPos, m.fColor, m.fCodeState);
    // PrfNewModule can give no module. One that arrives singly is marked as confirmed here and
    // selected; modules from a dump are not selected, and their flags fall with the parameter and
    // name dumps.
    if (module != nullptr) {
      module->fIsParamsDirty = false;
      module->fIsNameDirty = false;
      AddToSelection(module);
    }
    PossibleSetNewFocus();
  });
  SetEdited();
}

void CPatch::HandleModuleDelete(const CMModuleDelete& m) {
  Single(__LINE__, [&] {
    CPatchBackground& area = Area(*this, m.fContext);
    // The selection holds plain pointers that it does not own, so the module must leave it before
    // the area deletes it. The focus is dropped by id and can wait until afterwards.
    if (CPatchModuleABC* module = area.GetModuleList().GetModule(m.fID)) {
      RemoveFromSelection(module);
    }
    area.PrfDeleteModule(m.fID);
    RemoveFocusFrom(m.fContext, m.fID);
  });
  SetEdited();
}

void CPatch::HandleModuleMove(const CMModuleMove& m) {
  Single(__LINE__, [&] { Area(*this, m.fContext).PrfMoveModule(m.fID, m.fXPos, m.fYPos); });
  SetEdited();
}

void CPatch::HandleModuleName(const CMModuleName& m) {
  Single(__LINE__, [&] { Area(*this, m.fContext).PrfSetModuleName(m.fID, m.fName); });
  SetEdited();
}

void CPatch::HandleModuleRecolor(const CMModuleRecolor& m) {
  _Trace("HandleModuleRecolor()");
  // Not wrapped in Single: an error reaches the caller, and the patch is then not marked as
  // edited. HandleModuleABCode works the same way.
  Area(*this, m.fContext).PrfModuleRecolor(m.fID, m.fColor);
  SetEdited();
}

void CPatch::HandleModuleABCode(const CMModuleABCode& m) {
  _Trace("HandleModuleABCode()");
  Area(*this, m.fContext).PrfModuleABCode(m.fID, m.fCodeState);
  SetEdited();
}

void CPatch::HandleCustomData(const CMCustomData& m) {
  Single(__LINE__, [&] { Area(*this, m.fContext).PrfSetCustomData(m.fID, m.fData); });
  SetEdited();
}

void CPatch::HandleCableConnect(const CMCableConnect& m) {
  Single(__LINE__, [&] { Area(*this, m.fContext).PrfCableConnect(m.fSegment); });
  SetEdited();
}

void CPatch::HandleCableDelete(const CMCableDelete& m) {
  Single(__LINE__, [&] { Area(*this, m.fContext).PrfCableDelete(m.fSegment); });
  SetEdited();
}

void CPatch::HandleCableRecolor(const CMCableRecolor& m) {
  Single(__LINE__, [&] { Area(*this, m.fContext).PrfCableRecolor(m.fSegment); });
  SetEdited();
}

void CPatch::HandleParamChange(const CMParamChange& m) {
  Single(__LINE__, [&] {
    // In the toolbar context fParam is a morph group from 0 to 3 and no module is involved. It
    // must return before Area, which accepts only the mono and poly contexts.
    if (m.fContext == kToolbar) {
      if (m.fParam > 3) throw XPOutOfRange(XPOutOfRange::kMorphGroup);
      fMorphMap->SetMorphValue(TMorphGroup(m.fParam), m.fValue);
      return;
    }
    CPatchBackground& area = Area(*this, m.fContext);
    area.PrfSetParam(m.fID, m.fParam, m.fValue);
    // The hint is refreshed only for the focused parameter, and only while a view exists.
    if (HasPatchView() && CParamSpec(m.fContext, m.fID, m.fParam) == fFocus) {
      area.UpdateParamHint(m.fID, m.fParam);
    }
  });
}

void CPatch::HandleMorphChange(const CMMorphChange& m) {
  Single(__LINE__, [&] {
    if (m.fContext == kToolbar) _Assert(kSource, __LINE__);
    CParamSpec spec(m.fContext, m.fID, m.fParam);
    // The morph amount is kept twice, in the morph map and at the parameter in the area; both must
    // change together.
    fMorphMap->ChangeMorph(spec, m.fDelta);
    CPatchBackground& area = Area(*this, m.fContext);
    area.PrfSetMorph(m.fID, m.fParam, m.fDelta);
    if (HasPatchView() && spec == fFocus) area.UpdateParamHint(m.fID, m.fParam);
  });
}

void CPatch::HandleCtrlAssign(const CMCtrlAssign& m) {
  // The "none" value marks the absence of a controller and is no valid target for an assignment.
  // The knob handlers apply the same rule.
  if (m.fCtrl == PatchMaps::kNoCtrl) _Assert(kSource, __LINE__);
  Single(__LINE__, [&] { fCtrlMap->AddCtrl(CParamSpec(m.fContext, m.fID, m.fParam), m.fCtrl); });
  SetEdited();
}

void CPatch::HandleCtrlDeassign(const CMCtrlDeassign& m) {
  if (m.fCtrl == PatchMaps::kNoCtrl) _Assert(kSource, __LINE__);
  // Removal goes by controller number alone; the molecule's parameter is not consulted.
  Single(__LINE__, [&] { fCtrlMap->RemoveCtrl(m.fCtrl); });
  SetEdited();
}

void CPatch::HandleKnobAssign(const CMKnobAssign& m) {
  if (m.fKnob == PatchMaps::kNoKnob) _Assert(kSource, __LINE__);
  Single(__LINE__, [&] { fKnobMap->AddKnob(CParamSpec(m.fContext, m.fID, m.fParam), m.fKnob); });
  SetEdited();
}

void CPatch::HandleKnobDeassign(const CMKnobDeassign& m) {
  if (m.fKnob == PatchMaps::kNoKnob) _Assert(kSource, __LINE__);
  Single(__LINE__, [&] { fKnobMap->RemoveKnob(m.fKnob); });
  SetEdited();
}

void CPatch::HandleMorphAssign(const CMMorphAssign& m) {
  Single(__LINE__, [&] {
    CParamSpec spec(m.fContext, m.fID, m.fParam);
    // Looked up before the map changes, so a bad context leaves the map as it was.
    CPatchBackground& area = Area(*this, m.fContext);
    // One molecule serves both ways: a group below kNoGroup assigns the parameter, and kNoGroup
    // itself takes it out of its group. Map and area are updated in each case.
    if (m.fGroup < PatchMaps::kNoGroup) {
      fMorphMap->AddMorph(spec, CMorphSpec(m.fGroup, m.fDelta));
      area.PrfSetMorphGroup(m.fID, m.fParam, m.fGroup);
      area.PrfSetMorph(m.fID, m.fParam, m.fDelta);
    } else {
      fMorphMap->RemoveMorph(spec);
      area.PrfSetMorphGroup(m.fID, m.fParam, PatchMaps::kNoGroup);
    }
  });
  SetEdited();
}

void CPatch::HandleMorphKeyboardAssign(const CMMorphKeyboardAssign& m) {
  Single(__LINE__, [&] { fMorphMap->SetKeyboardMorphAssign(m.fGroup, m.fKeybMode); });
  SetEdited();
}

void CPatch::HandleParamFocusDump(const CMParamFocusDump& m) {
  Whole(XPatchError::kFocusDump, [&] {
    CParamSpec spec(m.fContext, m.fID, m.fParam);
    // Only a parameter the patch has takes the focus.
    if (!IsParamValid(spec)) return;
    CParamSpec old = fFocus;
    fFocus = spec;
    // The old mark goes off before the new one goes on. If both are the same parameter, it ends up
    // marked; the reverse order would leave it unmarked. Other contexts are skipped because Area
    // would throw and turn a valid focus change into a failed dump.
    if (old.fContext == kMono || old.fContext == kPoly) {
      Area(*this, old.fContext).PrfSetFocus(old.fModuleID, old.fParamNo, false);
    }
    if (spec.fContext == kMono || spec.fContext == kPoly) {
      Area(*this, spec.fContext).PrfSetFocus(spec.fModuleID, spec.fParamNo, true);
    }
    // A change on the synthesizer or by the user brings the port
    // manager's focus here; the answer to our own request does not.
    if (IsSelected() && !m.fResponseToRequest) SetTrulyFocused();
  });
}

void CPatch::HandleCurrentNotesDump(const CMCurrentNotesDump& m) {
  fCurrentNotes = m.fList;
  // The list is replaced as a whole, so one dump settles the notes.
  fCurrentNotesDirty = false;
}

void CPatch::HandlePatchHeaderDump(const CMPatchHeaderDump& m) {
  // Both comparisons need the old header, so they are made before it is overwritten.
  bool soundChanged = fPatchHeader->HasChangesEditedStatus(m.fHeader);
  int16_t oldSplitter = fPatchHeader->GetSplitterPos();
  *fPatchHeader = m.fHeader;
  fPatchHeaderTimeStamp = static_cast<uint32_t>(NSRavlin::CTimer::GetSystemMS());
  fPatchHeaderDirty = false;
  // While a requested change is pending, the request stays until a dump equals it. If A and then B
  // were requested, the dump showing A leaves B pending, and the one showing B settles it. With
  // nothing pending, the requested header simply follows the received one.
  if (fRequestedPatchHeaderChanged) {
    if (m.fHeader == *fRequestedPatchHeader) fRequestedPatchHeaderChanged = false;
  } else {
    *fRequestedPatchHeader = m.fHeader;
    fRequestPatchHeaderTimeStamp = fPatchHeaderTimeStamp;
  }
  // Visibility is passed on for colours 0 to 6 to whichever areas exist.
  for (unsigned char color = 0; color < 7; ++color) {
    bool visible = fPatchHeader->IsCabelColorVisible(color);
    if (fPolyPatch) fPolyPatch->SetCableColorVisibility(static_cast<ECableColor>(color), visible);
    if (fMonoPatch) fMonoPatch->SetCableColorVisibility(static_cast<ECableColor>(color), visible);
  }
  // A differing header counts as an edit only when nothing in the patch is dirty; until then it is
  // part of the patch still coming in.
  if (!IsPatchDirty() && soundChanged) SetEdited();
  if (HasPatchView() && oldSplitter != fPatchHeader->GetSplitterPos()) {
    GetPatchView()->PositionSubViews();
  }
}

void CPatch::HandlePatchNameDump(const CMPatchNameDump& m) {
  // The same rule as for the header, tested before the new name is set.
  if (!IsPatchDirty()) SetEdited();
  SetFlashName(m.fPatchName);
}

void CPatch::HandleModuleDump(const CMModuleDump& m) {
  _Trace("HandleModuleDump()");
  XPatchError accum(XPatchError::kModuleDump);
  CPatchBackground& area = Area(*this, m.fContext);
  for (const CMModuleDump::CModuleDumpItem& item : m.fList) {
    // A rejected module does not stop the ones after it.
    Item(accum, [&] {
      area.PrfNewModule(item.fType, item.fID, item.fXPos, item.fYPos, item.fColor, item.fCodeState);
      _Trace("GotColor %d", static_cast<int>(item.fColor));
    });
  }
  PossibleSetNewFocus();
  // Cleared before any throw: a dump with rejected modules still counts as received, and the
  // caller learns of the failures from the exception.
  area.ClearDirtyModulesFlag();
  if (accum.fAccumErrors != 0) throw accum;
}

void CPatch::HandleModuleParamDump(const CMModuleParamDump& m) {
  _Trace("HandleModuleParamDump()");
  XPatchError accum(XPatchError::kModuleParamDump);
  CPatchBackground& area = Area(*this, m.fContext);
  for (const auto& entry : m.fParamMap) {
    // Plain names: the lambdas below capture them, and clang 14 cannot capture
    // structured bindings.
    const auto& id = entry.first;
    const auto& values = entry.second;
    Item(accum, [&] {
      // The flag falls before the checks, so a module whose values are rejected does not stay
      // dirty.
      area.ClearDirtyModuleParamsFlag(id);
      // An exception here skips all values of this module but not the next module.
      area.ValidateParamCount(id, values->size());
      unsigned char i = 0;
      for (TParamValue value : *values) {
        // The inner Item confines an error to one value: if value 2 is rejected, i still advances
        // and value 3 goes to parameter 3. Both levels collect into the same accum.
        Item(accum, [&] { area.PrfSetParam(id, i, value); });
        ++i;
      }
    });
  }
  if (accum.fAccumErrors != 0) throw accum;
}

void CPatch::HandleCableDump(const CMCableDump& m) {
  _Trace("CableDump()");
  XPatchError accum(XPatchError::kCableDump);
  CPatchBackground& area = Area(*this, m.fContext);
  for (const CCableSegmentSpec& cable : m.fList) {
    // A cable that would close a loop within one net is refused; the remaining cables are still
    // connected.
    Item(accum, [&] { area.PrfCableConnect(cable); });
  }
  area.ClearDirtyCablesFlag();
  if (accum.fAccumErrors != 0) throw accum;
}

void CPatch::HandleModuleNameDump(const CMModuleNameDump& m) {
  _Trace("ModuleNameDump()");
  XPatchError accum(XPatchError::kModuleNameDump);
  CPatchBackground& area = Area(*this, m.fContext);
  for (const auto& entry : m.fMap) {
    // Plain names: the lambdas below capture them, and clang 14 cannot capture
    // structured bindings.
    const auto& id = entry.first;
    const auto& name = entry.second;
    Item(accum, [&] {
      // As with parameters, each module has its own flag, and it falls even if the name is then
      // rejected.
      area.ClearDirtyModuleNameFlag(id);
      area.PrfSetModuleName(id, name);
    });
  }
  if (accum.fAccumErrors != 0) throw accum;
}

void CPatch::HandleModuleCustomDataDump(const CMModuleCustomDataDump& m) {
  _Trace("HandleModuleCustomDataDump()");
  XPatchError accum(XPatchError::kCustomDataDump);
  CPatchBackground& area = Area(*this, m.fContext);
  for (const auto& entry : m.fMap) {
    // Plain names: the lambdas below capture them, and clang 14 cannot capture
    // structured bindings.
    const auto& id = entry.first;
    const auto& data = entry.second;
    Item(accum, [&] {
      // The size is checked first, so data of the wrong length never reaches the module.
      area.ValidateCustomDataSize(id, data->GetSize());
      area.PrfSetCustomData(id, *data);
    });
  }
  // Custom data has one flag for the whole area, so it falls once after the loop and not per
  // module.
  area.ClearDirtyCustomDataFlag();
  if (accum.fAccumErrors != 0) throw accum;
}

void CPatch::HandleKnobMapDump(const CMKnobMapDump& m) {
  Whole(XPatchError::kKnobMapDump, [&] {
    CMKnobMapDump copy(m.fMap);
    PatchMaps::ReceiveDumpMolecule(*fKnobMap, copy);
    // The map is checked against this patch after it has been taken in. An error here is reported
    // as a failed knob dump, although the map has already been received by then.
    PatchMaps::ValidateAndRepairMap(*fKnobMap, *this);
  });
}

void CPatch::HandleCtrlMapDump(const CMCtrlMapDump& m) {
  Whole(XPatchError::kCtrlMapDump, [&] {
    // The received molecule is const; the map is filled from a local one built from its contents.
    CMCtrlMapDump copy(m.fMap);
    PatchMaps::ReceiveDumpMolecule(*fCtrlMap, copy);
    PatchMaps::ValidateAndRepairMap(*fCtrlMap, *this);
  });
}

void CPatch::HandleMorphMapDump(const CMMorphMapDump& m) {
  Whole(XPatchError::kMorphMapDump, [&] {
    CMMorphMapDump copy(m.fMap);
    PatchMaps::ReceiveDumpMolecule(*fMorphMap, copy);
    // The repair takes the patch as its reference, as for the knob and controller maps, and runs
    // last so that it sees the new entries.
    PatchMaps::ValidateAndRepairMap(*fMorphMap, *this);
  });
}
