#pragma once
// The patch's side of its knob, controller and morph maps: asking the
// synthesizer for them, taking over and repairing a received map, and the
// undo/redo molecules of assignment edits.
//
// The maps' values live below the patch layer, where the map dumps carry
// them; these operations need the patch and are its own. The builders
// only read a map: it changes when the redo bubble's molecules come back
// through the patch. A builder that fails half-way empties the pair and
// lets the exception pass on.

#include <cstdint>

#include "portable/BubbleAndMolecules/CtrlMap.h"
#include "portable/BubbleAndMolecules/KnobMap.h"
#include "portable/BubbleAndMolecules/MorphMap.h"
#include "portable/BubbleAndMolecules/ParamSpec.h"
#include "portable/Utility/CheckedEnum.h"
#include "portable/Utility/EditorEnums.h"

class CBubble;
class CPnlControl;
class CUndoRedoPair;
class CMKnobMapDump;
class CMCtrlMapDump;
class CMMorphMapDump;

// What the maps need of their patch; the patch document fills it in.
class CPatchMapOwnerABC {
 public:
  virtual ~CPatchMapOwnerABC() = default;
  // The module exists and has the parameter.
  virtual bool IsParamValid(const CParamSpec& param) const = 0;
  virtual bool IsParamMorphable(const CParamSpec& param) const = 0;
  // Sends a bubble of background requests to the patch's slot.
  virtual void CleanerBubbleOutput(CBubble& bubble) const = 0;
  // The control that shows a parameter, or null.
  virtual CPnlControl* GetControllerFromParamSpec(const CParamSpec& param) const = 0;
};

namespace PatchMaps {

// No knob, no controller, no morph group.
inline constexpr unsigned char kNoKnob = 23;
inline constexpr unsigned char kNoCtrl = 121;
inline constexpr unsigned char kNoGroup = 4;

// While the map is dirty, sends its request and gives true; the flag
// stays set until the dump arrives.
bool SendRequestBubble(const CKnobMap& map, const CPatchMapOwnerABC& patch);
bool SendRequestBubble(const CCtrlMap& map, const CPatchMapOwnerABC& patch);
bool SendRequestBubble(const CMorphMap& map, const CPatchMapOwnerABC& patch);

// A dump is the whole map: it replaces what the map held (a map that is
// not empty is reported first) and makes the map clean.
void ReceiveDumpMolecule(CKnobMap& map, const CMKnobMapDump& dump);
void ReceiveDumpMolecule(CCtrlMap& map, const CMCtrlMapDump& dump);
void ReceiveDumpMolecule(CMorphMap& map, const CMMorphMapDump& dump);

// Removes second holders of a knob (controller) and entries of parameters
// the patch does not have; true when it removed anything.
bool Validate(CKnobMap& map, const CPatchMapOwnerABC& patch);
bool Validate(CCtrlMap& map, const CPatchMapOwnerABC& patch);

// Repairs a received map; throws XPMapError (the map keeps its repaired
// contents) when it changed anything.
void ValidateAndRepairMap(CKnobMap& map, const CPatchMapOwnerABC& patch);
void ValidateAndRepairMap(CCtrlMap& map, const CPatchMapOwnerABC& patch);
void ValidateAndRepairMap(CMorphMap& map, const CPatchMapOwnerABC& patch);

// Takes every assignment of one module away.
void GetDeleteModuleMolecules(const CKnobMap& map, CUndoRedoPair& pair, EContext context,
                              unsigned char moduleID);
void GetDeleteModuleMolecules(const CCtrlMap& map, CUndoRedoPair& pair, EContext context,
                              unsigned char moduleID);
void GetDeleteModuleMolecules(const CMorphMap& map, CUndoRedoPair& pair, EContext context,
                              unsigned char moduleID);

// Knob 23 (controller 121) only takes the parameter's assignment away.
void GetAssignKnobToParamMolecules(const CKnobMap& map, CUndoRedoPair& pair,
                                   const CParamSpec& param, TKnob knob);
void GetAssignCtrlToParamMolecules(const CCtrlMap& map, CUndoRedoPair& pair,
                                   const CParamSpec& param, TMIDICtrlNumber ctrl);
// Morphs the parameter, and the linked one when its module id is not 0;
// group 4 takes the morph of both away. A parameter that changes group
// keeps its delta.
void GetAssignMorphToParamMolecules(const CMorphMap& map, CUndoRedoPair& pair,
                                    const CParamSpec& param, const CParamSpec& linkedParam,
                                    TMorphGroup group, int8_t delta);
void GetAssignGroupToKeyboardMolecules(const CMorphMap& map, CUndoRedoPair& pair, TMorphGroup group,
                                       EKeyboardMorphAssign assign);

// The control that shows the iterator's parameter; the patch must be given.
CPnlControl* GetControl(const CKnobMap::CParamIterator& it, const CPatchMapOwnerABC* patch);
CPnlControl* GetControl(const CCtrlMap::CParamIterator& it, const CPatchMapOwnerABC* patch);
CPnlControl* GetControl(const CMorphMap::CParamIterator& it, const CPatchMapOwnerABC* patch);

}  // namespace PatchMaps
