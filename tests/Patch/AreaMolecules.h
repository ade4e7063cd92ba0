#pragma once
// Undo and redo bubbles of area edits as text, and a stand-in patch that
// applies them to an area's data, for tests.
//
// Connectors are written as in CableTreeText.h: "5" is input 0 of module 5,
// "5o" output 0, "#n" a connector number other than 0. Cables: "del 3-1",
// "con 3-1/0" (colour after the slash), "rec 3-1/6"; a "*" after the verb
// marks a cable that goes with deleted modules. Modules: "new 3",
// "mdel 3", "move 3@0,4", "name 3", "custom 3", "params 3"; area dumps:
// "cables", "params", "customs", "names". Maps: "ka 1.2>5" (knob 5),
// "kd 5", "ca", "cd", "ma 1.2>g0/-20", "kb g1=1".

#include <string>

#include "Patch/StandInModule.h"
#include "portable/BubbleAndMolecules/Bubble.h"
#include "portable/BubbleAndMolecules/CableMolecules.h"
#include "portable/BubbleAndMolecules/ModuleDumpMolecules.h"
#include "portable/BubbleAndMolecules/ModuleEditMolecules.h"
#include "portable/BubbleAndMolecules/PanelEditMolecules.h"
#include "portable/Patch/PatchData.h"

namespace areamolecules {

inline std::string End(const CConnector& c) {
  std::string text = std::to_string(c.fModuleID);
  if (c.fIsOutput) text += "o";
  if (c.fConnectorNo != 0) text += "#" + std::to_string(c.fConnectorNo);
  return text;
}

inline std::string Param(EContext context, unsigned char id, unsigned char param) {
  return std::string(context == kMono ? "m" : "") + std::to_string(id) + "." +
         std::to_string(param);
}

inline std::string Describe(const CMolecule* m) {
  auto cable = [](const char* verb, const CMCableABC* c, bool dump, bool color) {
    std::string text =
        std::string(verb) + (dump ? "* " : " ") + End(c->fSegment.fA) + "-" + End(c->fSegment.fB);
    if (color) text += "/" + std::to_string(c->fSegment.fColor);
    return text;
  };
  if (auto* c = dynamic_cast<const CMCableConnect*>(m)) {
    return cable("con", c, c->fPartOfDump == CMCableABC::kDump, true);
  }
  if (auto* c = dynamic_cast<const CMCableDelete*>(m)) {
    return cable("del", c, c->fPartOfDump == CMCableABC::kDump, false);
  }
  if (auto* c = dynamic_cast<const CMCableRecolor*>(m)) return cable("rec", c, false, true);
  if (auto* c = dynamic_cast<const CMModuleNew*>(m)) return "new " + std::to_string(c->fID);
  if (auto* c = dynamic_cast<const CMModuleDelete*>(m)) return "mdel " + std::to_string(c->fID);
  if (auto* c = dynamic_cast<const CMModuleMove*>(m)) {
    return "move " + std::to_string(c->fID) + "@" + std::to_string(c->fXPos) + "," +
           std::to_string(c->fYPos);
  }
  if (auto* c = dynamic_cast<const CMModuleName*>(m)) return "name " + std::to_string(c->fID);
  if (auto* c = dynamic_cast<const CMCustomData*>(m)) return "custom " + std::to_string(c->fID);
  if (auto* c = dynamic_cast<const CMModuleParamDump*>(m)) {
    if (c->fParamMap.size() == 1) return "params " + std::to_string(c->fParamMap.begin()->first);
    return "params";
  }
  if (dynamic_cast<const CMCableDump*>(m)) return "cables";
  if (dynamic_cast<const CMModuleCustomDataDump*>(m)) return "customs";
  if (dynamic_cast<const CMModuleNameDump*>(m)) return "names";
  if (auto* c = dynamic_cast<const CMKnobAssign*>(m)) {
    return "ka " + Param(c->fContext, c->fID, c->fParam) + ">" + std::to_string(c->fKnob);
  }
  if (auto* c = dynamic_cast<const CMKnobDeassign*>(m)) return "kd " + std::to_string(c->fKnob);
  if (auto* c = dynamic_cast<const CMCtrlAssign*>(m)) {
    return "ca " + Param(c->fContext, c->fID, c->fParam) + ">" + std::to_string(c->fCtrl);
  }
  if (auto* c = dynamic_cast<const CMCtrlDeassign*>(m)) return "cd " + std::to_string(c->fCtrl);
  if (auto* c = dynamic_cast<const CMMorphAssign*>(m)) {
    return std::string(c->fPartOfDump == CMMorphAssign::kDump ? "ma* " : "ma ") +
           Param(c->fContext, c->fID, c->fParam) + ">g" + std::to_string(c->fGroup) + "/" +
           std::to_string(c->fDelta);
  }
  if (auto* c = dynamic_cast<const CMMorphKeyboardAssign*>(m)) {
    return "kb g" + std::to_string(c->fGroup) + "=" + std::to_string(c->fKeybMode);
  }
  return "?";
}

// The bubble's molecules in running order, joined by ", ".
inline std::string Text(const CBubble& bubble) {
  std::string text;
  for (const CMolecule* m : bubble) {
    if (!text.empty()) text += ", ";
    text += Describe(m);
  }
  return text;
}

// Applies the cable and module molecules of a bubble to an area's data as
// the patch's handlers do; a patch error propagates.
inline void Apply(const CBubble& bubble, CPatchData& data) {
  for (const CMolecule* m : bubble) {
    if (auto* c = dynamic_cast<const CMCableConnect*>(m)) {
      data.ConnectCable(c->fSegment);
    } else if (auto* c = dynamic_cast<const CMCableDelete*>(m)) {
      data.DeleteCable(c->fSegment);
    } else if (auto* c = dynamic_cast<const CMCableRecolor*>(m)) {
      data.RecolorCable(c->fSegment);
    } else if (auto* c = dynamic_cast<const CMCableDump*>(m)) {
      for (const CCableSegmentSpec& segment : c->fList) data.ConnectCable(segment);
    } else if (auto* c = dynamic_cast<const CMModuleNew*>(m)) {
      auto* module = standin::Add(data, c->fType, c->fID, c->fXPos, c->fYPos);
      module->fName = c->fName;
    } else if (auto* c = dynamic_cast<const CMModuleDelete*>(m)) {
      data.RemoveModule(c->fID);
    } else if (auto* c = dynamic_cast<const CMModuleMove*>(m)) {
      data.MoveModule(c->fID, c->fXPos, c->fYPos);
    } else if (auto* c = dynamic_cast<const CMModuleName*>(m)) {
      data.SetModuleName(c->fID, c->fName);
    }
  }
}

// Every cable of the data with its colour, in the order of the segment
// walk, each as "node-parent/colour".
inline std::string Cables(CPatchData& data) {
  std::string text;
  for (CPatchData::CCableSegmentIterator it(data); !it.IsAtEnd(); ++it) {
    if (!text.empty()) text += " ";
    text += End((*it).fA) + "-" + End((*it).fB) + "/" + std::to_string((*it).fColor);
  }
  return text;
}

}  // namespace areamolecules
