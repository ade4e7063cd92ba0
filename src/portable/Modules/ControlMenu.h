#pragma once
// The context menu of one parameter: default value, front-panel knob, MIDI
// controller, morph group, clearing the morph and, for a toolbar morph
// knob, the keyboard assignment of the group. It shows the current and the
// used assignments and turns a choice into undoable molecules.

#include <cstdint>
#include <memory>

#include "Core/Interface/PortMenu.h"
#include "portable/Modules/ModuleOwnerInterfaces.h"
#include "portable/BubbleAndMolecules/ParamSpec.h"
#include "portable/Utility/ContextMenu.h"

class CUndoRedoPair;

namespace NSRavlin {
class CView;
}

class CControlMenu {
 public:
  CControlMenu(CModulePatchInterface* patch, const CParamSpec& param);
  ~CControlMenu();
  CControlMenu(const CControlMenu&) = delete;
  CControlMenu& operator=(const CControlMenu&) = delete;

  void RemoveKnobMenu();
  void RemoveMorphMenu();
  void RemoveCtrlMenu();
  void RemoveKeyboardMenu();

  void DoContextMenu(NSRavlin::CView* view, short x, short y);
  // Carries out a chosen command; the assignment molecules go into `pair`.
  void HandleCommand(uint32_t command, CUndoRedoPair& pair);
  void HandleCtrlMenu(uint32_t command, CUndoRedoPair& pair);

  void UsedCheckedAndEnabled(uint32_t command, bool used, bool checked, bool enabled);
  void CheckedAndEnabled(uint32_t command, bool checked, bool enabled);

  CModulePatchInterface* fPatch;
  CParamSpec fParam;
  bool fIsKnobPresent = true;
  bool fIsMorphPresent = true;
  bool fIsCtrlPresent = true;
  bool fIsKeyboardPresent = true;
  NSRavlin::CMenu fKnobSubMenu;
  NSRavlin::CMenu fCtrlSubMenu;
  NSRavlin::CMenu fMorphSubMenu;
  NSRavlin::CMenu fKeybSubMenu;
  CContextMenu fMain;

 private:
  void InitMenues();
  void RemoveItem(uint32_t command);
};
