#pragma once
// What a module and its parameter menu ask of the layers above them: the
// patch (sending, undo, maps, focus, cables), the patch area the panel lies
// on (hints, highlights, cable drags, the cable nets) and the editor (the
// toolbar's focused morph group, deferred alerts, the MIDI controller
// dialog). The patch document, the patch window and the editor fill these in.

#include <cstdint>
#include <memory>
#include <string>

#include "portable/BubbleAndMolecules/CtrlMap.h"
#include "portable/BubbleAndMolecules/KnobMap.h"
#include "portable/BubbleAndMolecules/MorphMap.h"
#include "portable/Patch/AreaRect.h"
#include "portable/BubbleAndMolecules/Connector.h"
#include "portable/BubbleAndMolecules/ParamSpec.h"
#include "portable/Utility/CheckedEnum.h"
#include "portable/Utility/EditorEnums.h"
#include "portable/Utility/Pixel.h"

class CBubble;
class CUndoRedoPair;
class CPnlControl;
class CPnlHole;
class CModule;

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
  virtual CParamSpec GetFocus() const = 0;
  virtual bool HasPatchView() const = 0;

  virtual const CKnobMap& GetKnobMap() const = 0;
  virtual const CCtrlMap& GetCtrlMap() const = 0;
  virtual const CMorphMap& GetMorphMap() const = 0;
  // The control of a parameter and the module holding it; null when none.
  virtual CPnlControl* GetControllerFromParamSpec(const CParamSpec& param) const = 0;
  virtual CModule* GetModuleFromParamSpec(const CParamSpec& param) const = 0;

  // Cable edits at a connector, sent and stored as one undo step.
  virtual void InternalCableDisconnect(EContext context, const CConnector& connector) = 0;
  virtual void InternalCableBreak(EContext context, const CConnector& connector) = 0;
  virtual void InternalCableDelete(EContext context, const CConnector& connector) = 0;
  virtual void InternalRecolorCable(EContext context, const CConnector& connector,
                                    ECableColor color) = 0;

 protected:
  ~CModulePatchInterface() = default;
};

// The patch area as a module sees it (its panel's super-view fills it).
class CModuleAreaInterface {
 public:
  virtual CModulePatchInterface* GetModulePatch() = 0;
  // The area's outer rectangle in absolute area coordinates.
  virtual SAreaRect GetAbsOuterRect() = 0;

  virtual void InsertStaticParamHint(unsigned char moduleID, unsigned char paramNo) = 0;
  virtual void InsertDelayedParamHint(unsigned char moduleID, unsigned char paramNo) = 0;
  virtual void ConvertToTimeoutParamHint(unsigned char moduleID, unsigned char paramNo) = 0;
  virtual void RemoveParamHint(unsigned char moduleID, unsigned char paramNo) = 0;
  virtual void InsertTimeoutHint(const std::string& text, short x, short y, const CParamSpec& key) = 0;

  virtual void CableHighLight(const CConnectorSpec& connector) = 0;
  virtual void CableRemoveHighLight() = 0;
  virtual void BeginCableDrag(CPnlHole* hole) = 0;
  virtual void BeginCableMove(CPnlHole* hole) = 0;
  virtual void RegisterDropListner(CPnlHole* hole) = 0;
  virtual void RemoveDropListner(CPnlHole* hole) = 0;

  // The area's cable nets.
  virtual CConnectorSpec GetCableChainID(const CConnectorSpec& connector) = 0;
  virtual bool IsInTree(const CConnectorSpec& connector) = 0;
  virtual bool IsLeafNode(const CConnectorSpec& connector) = 0;

 protected:
  ~CModuleAreaInterface() = default;
};

// The editor application, toolbar and dialogs.
class CModuleEditorInterface {
 public:
  enum EMIDIControlAction : unsigned char { kOK = 1, kCancel = 2, kRemove = 3 };

  // False while there is no toolbar window.
  virtual bool GetFocusedMorphGroup(TMorphGroup& group) = 0;
  // An alert (by string id) shown at the next idle pass.
  virtual void ActivateAlertBox(int32_t alertID) = 0;
  // The modal MIDI controller dialog; leaves the chosen controller in
  // `current` and the user's choice in `action`.
  virtual void RunMIDIControlDialog(const CCtrlMap& map, TMIDICtrlNumber& current,
                                    EMIDIControlAction& action) = 0;

  // The one the editor installed, or null.
  static CModuleEditorInterface* gEditor;

 protected:
  ~CModuleEditorInterface() = default;
};

// The alert when memory runs out while an edit is built or sent.
inline constexpr int32_t kOutOfMemoryAlert = 500128006;
