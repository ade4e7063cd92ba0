// The patch's side of its assignment maps.

#include "portable/Patch/PatchMaps.h"

#include <vector>

#include "Core/Foundation/Debug.h"
#include "portable/BubbleAndMolecules/Bubble.h"
#include "portable/BubbleAndMolecules/MapMolecules.h"
#include "portable/BubbleAndMolecules/PanelEditMolecules.h"
#include "portable/BubbleAndMolecules/UndoRedo.h"
#include "portable/Exceptions/XPatchError.h"
#include "portable/Utility/MIDICtrl.h"

namespace PatchMaps {
namespace {

// Passed to _Assert with the line number to say where a check failed.
constexpr const char* kSource = "PatchMaps";

// The molecules of the knob map and the controller map.
struct SKnobKinds {
  using TMap = CKnobMap;
  using TItem = TKnob;
  using TAssign = CMKnobAssign;
  using TDeassign = CMKnobDeassign;
  // AssignItem compares the new item with this value and, when they match, pushes only the
  // removals.
  static constexpr unsigned char kNone = kNoKnob;
};
// Has the same member names as SKnobKinds, so DeleteModuleAssignments and AssignItem can be
// written once and instantiated for either map.
struct SCtrlKinds {
  using TMap = CCtrlMap;
  using TItem = TMIDICtrlNumber;
  using TAssign = CMCtrlAssign;
  using TDeassign = CMCtrlDeassign;
  static constexpr unsigned char kNone = kNoCtrl;
};

// Runs a builder; a failure empties the pair.
template <typename Build>
void Building(CUndoRedoPair& pair, Build build) {
  // Clear empties the whole pair, so molecules the caller had pushed before this builder ran go as
  // well. The exception is rethrown, so the caller still learns of the failure.
  try {
    build();
  } catch (...) {
    pair.Clear();
    throw;
  }
}

// Nothing here marks a request as under way: each call made while the map is still dirty sends
// another one.
template <typename Request>
bool SendRequest(bool isDirty, const CPatchMapOwnerABC& patch) {
  if (!isDirty) return false;
  CBubble bubble;
  bubble.push_back(new Request);
  patch.CleanerBubbleOutput(bubble);
  return true;
}

template <typename Map, typename Dump>
void TakeDump(Map& map, const Dump& dump) {
  if (!map.empty()) _Assert(kSource, __LINE__);
  map = dump.fMap;
  // Cleared after the copy, so the map ends up clean whatever flag the dump's map carried.
  map.fIsDirty = false;
}

template <typename Item>
bool ValidateItems(CPatchMapABC<CParamSpec, Item>& map, const CPatchMapOwnerABC& patch) {
  bool removed = false;
  // The first holder of an item in key order keeps it.
  for (auto it = map.begin(); it != map.end(); ++it) {
    // The lookup is repeated after each erase because the erased iterator can't be used again. If
    // P1, P2 and P3 all hold knob 5, P1 keeps it and the inner loop erases the other two in two
    // rounds.
    for (auto second = map.GetSecondItem(it->second); second != map.end();
         second = map.GetSecondItem(it->second)) {
      map.erase(second);
      removed = true;
    }
  }
  // Advances only past entries that stay; erase itself gives the next position, so no entry is
  // skipped.
  for (auto it = map.begin(); it != map.end();) {
    if (patch.IsParamValid(it->first)) {
      ++it;
    } else {
      it = map.erase(it);
      removed = true;
    }
  }
  return removed;
}

template <typename Kinds>
void DeleteModuleAssignments(const typename Kinds::TMap& map, CUndoRedoPair& pair, EContext context,
                             unsigned char moduleID) {
  Building(pair, [&] {
    // Each match pushes a redo molecule and its inverse. The map is only read, so the walk stays
    // valid however many assignments are taken away.
    for (const auto& [param, item] : map) {
      if (param.fContext != context || param.fModuleID != moduleID) continue;
      pair.PushRedoMolecule(new typename Kinds::TDeassign(item));
      pair.PushUndoMolecule(new typename Kinds::TAssign(param, item));
    }
  });
}

// An item has one holder and a parameter one item, so up to two old assignments must go before the
// new one is made. If P holds 5, Q holds 7 and P is to get 7, redo receives deassign 5, deassign
// 7, assign P 7; undo receives assign P 5, assign Q 7, deassign 7.
template <typename Kinds>
void AssignItem(const typename Kinds::TMap& map, CUndoRedoPair& pair, const CParamSpec& param,
                typename Kinds::TItem item) {
  using TItem = typename Kinds::TItem;
  Building(pair, [&] {
    TItem present;
    if (map.FindItemFromKey(param, present)) {
      pair.PushRedoMolecule(new typename Kinds::TDeassign(present));
      pair.PushUndoMolecule(new typename Kinds::TAssign(param, present));
    }
    CParamSpec holder;
    if (map.FindKeyFromItem(item, holder)) {
      pair.PushRedoMolecule(new typename Kinds::TDeassign(item));
      pair.PushUndoMolecule(new typename Kinds::TAssign(holder, item));
    }
    // Leaves only the lambda. What has been pushed so far takes the parameter's old item away,
    // which is the whole edit for the "none" item.
    if (static_cast<unsigned char>(item) == Kinds::kNone) return;
    pair.PushRedoMolecule(new typename Kinds::TAssign(param, item));
    pair.PushUndoMolecule(new typename Kinds::TDeassign(item));
  });
}

// Takes a parameter's morph away; gives the delta it had, else `delta`.
int8_t RemoveOneMorph(const CMorphMap& map, CUndoRedoPair& pair, const CParamSpec& param,
                      int8_t delta) {
  // The returned delta lets the caller re-assign the parameter to another group without losing its
  // morph range. A parameter without a morph pushes nothing and gets the caller's delta back.
  CMorphSpec present;
  if (!map.FindMorphFromParam(param, present)) return delta;
  pair.PushRedoMolecule(new CMMorphAssign(param, kNoGroup, 0, CMMorphAssign::kAction));
  pair.PushUndoMolecule(
      new CMMorphAssign(param, present.fGrp, present.fDelta, CMMorphAssign::kAction));
  return present.fDelta;
}

void AssignOneMorph(CUndoRedoPair& pair, const CParamSpec& param, TMorphGroup group, int8_t delta) {
  // With group 4 there is nothing to assign, so the pair keeps just the removals RemoveOneMorph
  // pushed.
  if (static_cast<unsigned char>(group) == kNoGroup) return;
  pair.PushRedoMolecule(new CMMorphAssign(param, group, delta, CMMorphAssign::kAction));
  pair.PushUndoMolecule(new CMMorphAssign(param, kNoGroup, 0, CMMorphAssign::kAction));
}

template <typename It>
CPnlControl* ControlOf(const It& it, const CPatchMapOwnerABC* patch) {
  // A missing patch is a caller's error and is reported; an iterator at its end is not, and
  // quietly gives null. Both are tested before the iterator is dereferenced.
  if (patch == nullptr) {
    _Assert(kSource, __LINE__);
    return nullptr;
  }
  if (it.IsAtEnd()) return nullptr;
  return patch->GetControllerFromParamSpec(*it);
}

}  // namespace

bool SendRequestBubble(const CKnobMap& map, const CPatchMapOwnerABC& patch) {
  return SendRequest<CMKnobMapRequest>(map.fIsDirty, patch);
}
bool SendRequestBubble(const CCtrlMap& map, const CPatchMapOwnerABC& patch) {
  return SendRequest<CMCtrlMapRequest>(map.fIsDirty, patch);
}
bool SendRequestBubble(const CMorphMap& map, const CPatchMapOwnerABC& patch) {
  return SendRequest<CMMorphMapRequest>(map.fIsDirty, patch);
}

void ReceiveDumpMolecule(CKnobMap& map, const CMKnobMapDump& dump) { TakeDump(map, dump); }
void ReceiveDumpMolecule(CCtrlMap& map, const CMCtrlMapDump& dump) { TakeDump(map, dump); }
void ReceiveDumpMolecule(CMorphMap& map, const CMMorphMapDump& dump) { TakeDump(map, dump); }

bool Validate(CKnobMap& map, const CPatchMapOwnerABC& patch) { return ValidateItems(map, patch); }
bool Validate(CCtrlMap& map, const CPatchMapOwnerABC& patch) { return ValidateItems(map, patch); }

void ValidateAndRepairMap(CKnobMap& map, const CPatchMapOwnerABC& patch) {
  if (Validate(map, patch)) throw XPMapError(XPMapError::kKnobMap);
}

void ValidateAndRepairMap(CCtrlMap& map, const CPatchMapOwnerABC& patch) {
  // Validate has already changed the map when this throws, so the exception reports a finished
  // repair rather than a refusal.
  if (Validate(map, patch)) throw XPMapError(XPMapError::kCtrlMap);
  bool removed = false;
  for (auto it = map.begin(); it != map.end();) {
    if (MIDICtrl::IsValid(it->second)) {
      ++it;
    } else {
      it = map.erase(it);
      removed = true;
    }
  }
  if (removed) throw XPMapError(XPMapError::kCtrlMap);
}

// The keyboard, validity and size repairs all run before the single throw at the end, so a fault
// found early doesn't keep the later repairs from being made.
void ValidateAndRepairMap(CMorphMap& map, const CPatchMapOwnerABC& patch) {
  bool changed = false;
  // Velocity and note each follow one group at most: the first keeps it.
  bool velocitySeen = false;
  bool noteSeen = false;
  for (unsigned char g = 0; g < CMorphMap::kGroupCount; ++g) {
    EKeyboardMorphAssign assign = map.GetKeybAssignFromGroup(g);
    // Groups that follow neither velocity nor note give null and are passed over. With velocity on
    // groups 0 and 2 and note on group 1, only group 2 is switched off.
    bool* seen = assign == kVelocity ? &velocitySeen : assign == kNote ? &noteSeen : nullptr;
    if (seen == nullptr) continue;
    if (*seen) {
      map.SetKeyboardMorphAssign(g, kOff);
      changed = true;
    }
    *seen = true;
  }

  // The keys are copied first because RemoveMorph changes the map, which must not happen under a
  // running iterator.
  std::vector<CParamSpec> keys;
  for (CMorphMap::CParamIterator it(map); !it.IsAtEnd(); ++it) keys.push_back(*it);
  for (const CParamSpec& param : keys) {
    if (patch.IsParamValid(param) && patch.IsParamMorphable(param)) continue;
    map.RemoveMorph(param);
    changed = true;
  }
  // Runs after the invalid entries have gone, so they don't count towards the limit and cost valid
  // morphs their place. Entries go from the front of the walk, with a new iterator each round
  // because the last removal changed the map.
  while (map.size() > CMorphMap::kMaxMorphs) {
    map.RemoveMorph(*CMorphMap::CParamIterator(map));
    changed = true;
  }
  if (changed) throw XPMapError(XPMapError::kMorphMap);
}

void GetDeleteModuleMolecules(const CKnobMap& map, CUndoRedoPair& pair, EContext context,
                              unsigned char moduleID) {
  DeleteModuleAssignments<SKnobKinds>(map, pair, context, moduleID);
}

void GetDeleteModuleMolecules(const CCtrlMap& map, CUndoRedoPair& pair, EContext context,
                              unsigned char moduleID) {
  DeleteModuleAssignments<SCtrlKinds>(map, pair, context, moduleID);
}

void GetDeleteModuleMolecules(const CMorphMap& map, CUndoRedoPair& pair, EContext context,
                              unsigned char moduleID) {
  Building(pair, [&] {
    for (CMorphMap::CParamIterator it(map); !it.IsAtEnd(); ++it) {
      const CParamSpec& param = *it;
      if (param.fContext != context || param.fModuleID != moduleID) continue;
      // An entry in the map should belong to a real group; with group 4 the undo molecule would
      // take the morph away instead of restoring it.
      if (static_cast<unsigned char>(it.GetMorphGrp()) == kNoGroup) _Assert(kSource, __LINE__);
      // Sent as kDump, unlike the morph edits made through RemoveOneMorph and AssignOneMorph,
      // which use kAction.
      pair.PushRedoMolecule(new CMMorphAssign(param, kNoGroup, 0, CMMorphAssign::kDump));
      pair.PushUndoMolecule(
          new CMMorphAssign(param, it.GetMorphGrp(), it.GetMorphDelta(), CMMorphAssign::kDump));
    }
  });
}

void GetAssignKnobToParamMolecules(const CKnobMap& map, CUndoRedoPair& pair,
                                   const CParamSpec& param, TKnob knob) {
  AssignItem<SKnobKinds>(map, pair, param, knob);
}

void GetAssignCtrlToParamMolecules(const CCtrlMap& map, CUndoRedoPair& pair,
                                   const CParamSpec& param, TMIDICtrlNumber ctrl) {
  AssignItem<SCtrlKinds>(map, pair, param, ctrl);
}

void GetAssignMorphToParamMolecules(const CMorphMap& map, CUndoRedoPair& pair,
                                    const CParamSpec& param, const CParamSpec& linkedParam,
                                    TMorphGroup group, int8_t delta) {
  Building(pair, [&] {
    const bool isRemoval = static_cast<unsigned char>(group) == kNoGroup;
    if (!isRemoval && !map.IsFreeMorphs()) _Assert(kSource, __LINE__);
    // Both removals come before both assignments. If the parameter is in group 1 with delta 20 and
    // is moved to group 2 with delta 5, redo takes the morph away and assigns group 2 with delta
    // 20; the 5 is used only when it had no morph.
    const int8_t paramDelta = RemoveOneMorph(map, pair, param, delta);
    if (linkedParam.fModuleID != 0) {
      if (!isRemoval && !map.IsFreeLinkedMorphs()) _Assert(kSource, __LINE__);
      // The linked parameter never receives the caller's delta: it keeps its own, or starts at 0
      // when it had no morph.
      const int8_t linkedDelta = RemoveOneMorph(map, pair, linkedParam, 0);
      AssignOneMorph(pair, linkedParam, group, linkedDelta);
    }
    AssignOneMorph(pair, param, group, paramDelta);
  });
}

void GetAssignGroupToKeyboardMolecules(const CMorphMap& map, CUndoRedoPair& pair, TMorphGroup group,
                                       EKeyboardMorphAssign assign) {
  Building(pair, [&] {
    // The map stays as it was throughout the build, so both lookups see the state before the edit.
    // If group 2 follows velocity, group 0 follows note and group 2 is to get note, redo receives
    // 2 off, 0 off, 2 note; undo receives 2 velocity, 0 note, 2 off.
    const EKeyboardMorphAssign present = map.GetKeybAssignFromGroup(group);
    if (present != kOff) {
      pair.PushRedoMolecule(new CMMorphKeyboardAssign(group, kOff));
      pair.PushUndoMolecule(new CMMorphKeyboardAssign(group, present));
    }
    // Frees the source from the group that follows it now, which keeps the rule
    // ValidateAndRepairMap enforces: velocity and note each have one group at most.
    for (unsigned char g = 0; g < CMorphMap::kGroupCount; ++g) {
      if (map.GetKeybAssignFromGroup(g) != assign) continue;
      pair.PushRedoMolecule(new CMMorphKeyboardAssign(g, kOff));
      pair.PushUndoMolecule(new CMMorphKeyboardAssign(g, assign));
    }
    pair.PushRedoMolecule(new CMMorphKeyboardAssign(group, assign));
    pair.PushUndoMolecule(new CMMorphKeyboardAssign(group, kOff));
  });
}

CPnlControl* GetControl(const CKnobMap::CParamIterator& it, const CPatchMapOwnerABC* patch) {
  return ControlOf(it, patch);
}
CPnlControl* GetControl(const CCtrlMap::CParamIterator& it, const CPatchMapOwnerABC* patch) {
  return ControlOf(it, patch);
}
CPnlControl* GetControl(const CMorphMap::CParamIterator& it, const CPatchMapOwnerABC* patch) {
  return ControlOf(it, patch);
}

}  // namespace PatchMaps
