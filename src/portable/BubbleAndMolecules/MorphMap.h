#pragma once
// Which parameters move with each of the four morph groups and by how much,
// which group follows the keyboard, and where each group's morph knob is.
//
// Kept inline where small: the morph map dump below the patch layer
// carries a whole map. The edits that build undo and redo molecules and the
// repair after a dump belong to the patch.

#include <cstdint>
#include <map>

#include "portable/BubbleAndMolecules/ParamSpec.h"
#include "portable/Utility/CheckedEnum.h"
#include "portable/Utility/EditorEnums.h"

// One morphed parameter: its group and how far it moves when the group's
// knob goes from 0 to full.
class CMorphSpec {
 public:
  CMorphSpec() : fGrp(4), fDelta(0) {}
  CMorphSpec(TMorphGroup group, int8_t delta) : fGrp(group), fDelta(delta) {}

  bool operator==(const CMorphSpec& other) const {
    return fGrp == other.fGrp && fDelta == other.fDelta;
  }
  bool operator!=(const CMorphSpec& other) const { return !(*this == other); }

  TMorphGroup fGrp;
  int8_t fDelta;
};

class CMorphMap : private std::map<CParamSpec, CMorphSpec> {
  using TMap = std::map<CParamSpec, CMorphSpec>;

 public:
  static constexpr unsigned char kGroupCount = 4;
  static constexpr unsigned char kMaxMorphs = 25;

  // A walk over the entries in key order.
  class CParamIterator {
   public:
    explicit CParamIterator(const CMorphMap& map) : fMap(&map), fPosition(map.begin()) {}

    bool IsAtEnd() const { return fPosition == fMap->end(); }
    CParamIterator& operator++();
    const CParamSpec& operator*() const { return fPosition->first; }
    TMorphGroup GetMorphGrp() const { return fPosition->second.fGrp; }
    int8_t GetMorphDelta() const { return fPosition->second.fDelta; }

   private:
    const CMorphMap* fMap;
    TMap::const_iterator fPosition;
  };

  CMorphMap();

  using TMap::empty;
  using TMap::size;

  void ClearMap() { clear(); }
  // False, with no change, when the parameter is morphed already.
  bool AddMorph(const CParamSpec& param, const CMorphSpec& spec) {
    return emplace(param, spec).second;
  }
  bool RemoveMorph(const CParamSpec& param) { return erase(param) != 0; }
  bool FindMorphFromParam(const CParamSpec& param, CMorphSpec& spec) const;
  // The parameter must be morphed already.
  void ChangeMorph(const CParamSpec& param, int8_t delta);
  bool IsFreeMorphs() const { return size() < kMaxMorphs; }
  // Room for a parameter and its linked parameter.
  bool IsFreeLinkedMorphs() const { return size() + 1 < kMaxMorphs; }

  // Group 4 (none) is ignored.
  void SetKeyboardMorphAssign(TMorphGroup group, EKeyboardMorphAssign assign);
  EKeyboardMorphAssign GetKeybAssignFromGroup(TMorphGroup group) const;
  bool IsKeybAssignUsed(EKeyboardMorphAssign assign) const;

  TParamValue GetMorphValue(TMorphGroup group) const;
  // Group 4 (none) is ignored.
  void SetMorphValue(TMorphGroup group, TParamValue value);

  bool fIsDirty;
  EKeyboardMorphAssign fKeyboardAssign[kGroupCount];
  TParamValue fMorphValue[kGroupCount];
};
