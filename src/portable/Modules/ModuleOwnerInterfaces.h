#pragma once
// What a module and its parameter menu ask of the layers above them: the
// patch area the panel lies on (hints, highlights, cable drags, the cable
// nets, and the patch it belongs to) and the editor (the toolbar's focused
// morph group, deferred alerts, the MIDI controller dialog). The patch
// window and the editor fill these in.

#include <cstdint>
#include <string>

#include "portable/BubbleAndMolecules/CtrlMap.h"
#include "portable/Patch/AreaRect.h"
#include "portable/BubbleAndMolecules/Connector.h"
#include "portable/BubbleAndMolecules/ParamSpec.h"
#include "portable/Patch/ModulePatchInterface.h"
#include "portable/Utility/CheckedEnum.h"
#include "portable/Utility/EditorEnums.h"
#include "portable/Utility/Pixel.h"

class CPnlHole;

// The patch area as a module sees it (its panel's super-view fills it).
class CModuleAreaInterface {
 public:
  // The patch the area belongs to; null when it has none.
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
