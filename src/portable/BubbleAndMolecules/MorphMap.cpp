/*
 * Does the checked work of the morph map: stepping through entries, looking up or changing a
 * morphed parameter, and reading or setting the per-group arrays. A group index is compared with
 * kGroupCount before it reaches an array, so group 4 (none) cannot index past the end. The getters
 * report such an index and return a neutral value, while the setters drop it without a report.
 */
#include "portable/BubbleAndMolecules/MorphMap.h"

#include "Core/Foundation/Debug.h"

CMorphMap::CParamIterator& CMorphMap::CParamIterator::operator++() {
  if (IsAtEnd()) {
    _Assert("MorphMap", __LINE__);
    return *this;
  }
  ++fPosition;
  return *this;
}

CMorphMap::CMorphMap() : fIsDirty(true) {
  for (unsigned group = 0; group < kGroupCount; ++group) {
    fKeyboardAssign[group] = kOff;
    fMorphValue[group] = 0;
  }
}

bool CMorphMap::FindMorphFromParam(const CParamSpec& param, CMorphSpec& spec) const {
  const auto found = find(param);
  if (found == end()) return false;
  spec = found->second;
  return true;
}

void CMorphMap::ChangeMorph(const CParamSpec& param, int8_t delta) {
  const auto found = find(param);
  if (found == end()) {
    _Assert("MorphMap", __LINE__);
    return;
  }
  // Only the range is replaced and the group stays. As AddMorph refuses a parameter already
  // present, a move to another group takes RemoveMorph first.
  found->second.fDelta = delta;
}

void CMorphMap::SetKeyboardMorphAssign(TMorphGroup group, EKeyboardMorphAssign assign) {
  if (group >= kGroupCount) return;
  fKeyboardAssign[group] = assign;
}

EKeyboardMorphAssign CMorphMap::GetKeybAssignFromGroup(TMorphGroup group) const {
  if (group >= kGroupCount) {
    _Assert("MorphMap", __LINE__);
    return kOff;
  }
  return fKeyboardAssign[group];
}

bool CMorphMap::IsKeybAssignUsed(EKeyboardMorphAssign assign) const {
  for (EKeyboardMorphAssign held : fKeyboardAssign) {
    if (held == assign) return true;
  }
  return false;
}

TParamValue CMorphMap::GetMorphValue(TMorphGroup group) const {
  if (group >= kGroupCount) {
    _Assert("MorphMap", __LINE__);
    return 0;
  }
  return fMorphValue[group];
}

void CMorphMap::SetMorphValue(TMorphGroup group, TParamValue value) {
  if (group >= kGroupCount) return;
  fMorphValue[group] = value;
}
