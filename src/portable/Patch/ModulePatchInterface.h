#pragma once
// The patch as a module and its parameter menu use it: sending, undo, the
// maps, the focus and the cable edits at a connector. The patch document
// fills it in; the modules above reach it through their area.

#include <memory>

#include "portable/BubbleAndMolecules/Connector.h"
#include "portable/BubbleAndMolecules/CtrlMap.h"
#include "portable/BubbleAndMolecules/KnobMap.h"
#include "portable/BubbleAndMolecules/MorphMap.h"
#include "portable/BubbleAndMolecules/ParamSpec.h"
#include "portable/Utility/CheckedEnum.h"
#include "portable/Utility/EditorEnums.h"

class CBubble;
class CUndoRedoPair;
class CPnlControl;
class CPatchModuleABC;

class CModulePatchInterface {
 public:
  // Sends the bubble in real time to the slot (when connected) and applies
  // it to the patch.
  virtual void RealTimeBubbleOutput(CBubble& bubble) = 0;
  // Sends the redo bubble (real-time or ordinary, as the pair is marked)
  // and takes the pair into the undo history; an empty redo bubble does
  // nothing. The pointer is empty afterwards when the history took it.
  virtual void UndoRealTimeBubbleOutput(std::unique_ptr<CUndoRedoPair>& pair) = 0;
  virtual void UndoUserBubbleOutput(std::unique_ptr<CUndoRedoPair>& pair) = 0;
  // Stores the pair without sending anything.
  virtual void AddUndoRedoBubblePair(std::unique_ptr<CUndoRedoPair>& pair) = 0;
  virtual void InternalSetFocus(const CParamSpec& param) = 0;
  virtual const CParamSpec& GetFocus() const = 0;
  virtual bool HasPatchView() const = 0;

  virtual const CKnobMap& GetKnobMap() const = 0;
  virtual const CCtrlMap& GetCtrlMap() const = 0;
  virtual const CMorphMap& GetMorphMap() const = 0;
  // The control of a parameter and the module holding it; null when none.
  virtual CPnlControl* GetControllerFromParamSpec(const CParamSpec& param) const = 0;
  virtual CPatchModuleABC* GetModuleFromParamSpec(const CParamSpec& param) const = 0;

  // Cable edits at a connector, sent and stored as one undo step.
  virtual void InternalCableDisconnect(EContext context, const CConnector& connector) = 0;
  virtual void InternalCableBreak(EContext context, const CConnector& connector) = 0;
  virtual void InternalCableDelete(EContext context, const CConnector& connector) = 0;
  virtual void InternalRecolorCable(EContext context, const CConnector& connector,
                                    ECableColor color) = 0;

 protected:
  ~CModulePatchInterface() = default;
};
