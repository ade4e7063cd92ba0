#pragma once
// What panel items ask of the object that owns them. Items never reach the
// patch or the synthesizer themselves: a control asks its control
// container, a custom item its custom container, a connector its hole
// container. On a patch panel the module fills all three; the toolbar's
// morph knobs and the knob floater fill the first.

#include <string>

#include "portable/BubbleAndMolecules/Connector.h"
#include "portable/BubbleAndMolecules/ParamSpec.h"
#include "portable/Utility/CheckedEnum.h"

class CPnlControl;
class CPnlCustom;
class CPnlHole;
class CPnlInHole;
class CPnlOutHole;

class CControlContainerInterface {
 public:
  virtual void AddControl(CPnlControl* control) = 0;
  virtual void CtrlRequestParamChange(const CPnlControl* control, TParamValue value) = 0;
  virtual void CtrlRequestMorphChange(const CPnlControl* control, signed char delta) = 0;
  virtual void CtrlClick(const CPnlControl* control) = 0;
  virtual void CtrlSecondClick(const CPnlControl* control) = 0;
  virtual void CtrlRelease(const CPnlControl* control) = 0;
  virtual void CtrlDoContextMenu(const CPnlControl* control, short x, short y) = 0;
  // A morph gesture begins; false refuses it.
  virtual bool CtrlAutoAssignMorph(const CPnlControl* control, signed char delta) = 0;
  virtual void CtrlMouseEntered(const CPnlControl*) {}
  virtual void CtrlMouseExited(const CPnlControl*) {}
  virtual void CtrlForceUpdateGraphics(CPnlControl*) {}
  virtual signed char CtrlGetMorphDelta(const CPnlControl* control) = 0;
  // 4: no morph group.
  virtual TMorphGroup CtrlGetMorphGroup(const CPnlControl* control) = 0;
  virtual bool CtrlGetFocus(const CPnlControl* control) = 0;
  virtual CParamSpec CtrlGetParamSpec(const CPnlControl* control) = 0;
  virtual void CtrlGetModuleName(std::string& name) = 0;
  virtual void CtrlGetParamName(const CPnlControl* control, std::string& name) = 0;
  virtual TParamValue CtrlGetDefaultValue(const CPnlControl* control) = 0;

 protected:
  ~CControlContainerInterface() = default;
};

class CCustomContainerInterface {
 public:
  virtual void AddCustom(CPnlCustom* custom) = 0;
  // A custom item has a requested change of its custom data.
  virtual void CustomRequestChange() = 0;
  // A custom item wants parameters of its owner changed.
  virtual void CustomDependencyRequestChange() = 0;
  virtual TParamValue CustomGetParamValue(unsigned char paramNo) = 0;
  virtual unsigned char CustomGetParamNo(const CPnlControl* control) = 0;
  virtual void CustomGetHintText(unsigned char paramNo, std::string& text) = 0;

 protected:
  ~CCustomContainerInterface() = default;
};

class CHoleContainerInterface {
 public:
  virtual void AddInHole(CPnlInHole* hole) = 0;
  virtual void AddOutHole(CPnlOutHole* hole) = 0;
  virtual void HoleBeginCableMove(CPnlHole* hole) = 0;
  virtual void HoleBeginCableDrag(CPnlHole* hole) = 0;
  virtual void HoleDoContextMenu(const CPnlHole* hole, short x, short y) = 0;
  virtual void HoleClick(const CPnlHole* hole, short x, short y) = 0;
  virtual void HoleRelease(const CPnlHole* hole) = 0;
  virtual CConnectorSpec HoleGetConnectorSpec(const CPnlHole* hole) = 0;
  virtual CConnectorSpec HoleGetCableChainID(const CPnlHole* hole) = 0;
  virtual bool HoleIsInTree(const CPnlHole* hole) = 0;
  virtual bool HoleIsLeafNode(const CPnlHole* hole) = 0;
  virtual bool HoleIsForced2ACode() = 0;

 protected:
  ~CHoleContainerInterface() = default;
};

// The module's blink count: each LED adds 1, each meter 2, and the count
// chooses which stream of blink data the module receives.
class CBlinkContainerInterface {
 public:
  virtual void AddBlinkCount(unsigned char count) = 0;

 protected:
  ~CBlinkContainerInterface() = default;
};
