#pragma once
// The canvas of one patch area, as the patch document needs it.
//
// The patch window builds the real canvas above this layer; it derives
// from this class. The model side of every operation is here (the area's
// data, the patch's DSP load, the synthesizer requests); the canvas only
// builds modules and redraws, through the virtual hooks.

#include <memory>
#include <string>

#include "portable/Patch/PatchAreaABC.h"
#include "portable/Patch/PatchData.h"
#include "portable/BubbleAndMolecules/ParamSpec.h"
#include "portable/Utility/CheckedEnum.h"
#include "portable/Utility/EditorEnums.h"

class CCustomData;
class CLedBlinkData;
class CMolecule;
class CPatch;
class CScrollViewEx;
class CUndoRedoPair;

class CPatchBackground : public CPatchAreaABC {
 public:
  CPatchBackground(CPatch* patch, EContext context);
  ~CPatchBackground() override;

  EContext GetContext() const override { return fData.GetContext(); }
  CPatchData& GetModuleList() override { return fData; }
  const CPatchData& GetModuleList() const { return fData; }
  CPatch* GetPatch() const { return fPatch; }

  // ---- requests for what the synthesizer has not told yet; each sends
  // one cleaner bubble through the patch and answers true when it did.
  bool SendModuleRequestBubble() const;
  bool SendCableRequestBubble() const;
  bool SendModuleParamRequestBubble() const;
  bool SendModuleCustomDataRequestBubble() const;
  bool SendModuleNameRequestBubble() const;

  // ---- changes from the patch's molecule handlers; a bad module or value
  // throws the XPatchError of Part of the area data.
  // Throws XPToMany at 127 modules, XPDoubleAssignment for a taken id,
  // XPOutOfRange for a place beyond 127.
  virtual CPatchModuleABC* PrfNewModule(unsigned char type, unsigned char id, unsigned char x,
                                unsigned char y, EModuleColor color, EModuleABCode code);
  void PrfDeleteModule(unsigned char id);
  virtual void PrfMoveModule(unsigned char id, unsigned char x, unsigned char y);
  void PrfSetParam(unsigned char id, unsigned char paramNo, TParamValue value);
  void PrfSetCustomData(unsigned char id, const CCustomData& data);
  void PrfSetModuleName(unsigned char id, const std::string& name);
  void PrfModuleRecolor(unsigned char id, EModuleColor color);
  void PrfModuleABCode(unsigned char id, EModuleABCode code);
  virtual void PrfCableConnect(const CCableSegmentSpec& cable);
  virtual void PrfCableDelete(const CCableSegmentSpec& cable);
  virtual void PrfCableRecolor(const CCableSegmentSpec& cable);
  // The values live in the patch's maps and focus: only a redraw.
  void PrfSetMorph(unsigned char id, unsigned char paramNo, int8_t amount);
  void PrfSetMorphGroup(unsigned char id, unsigned char paramNo, unsigned char group);
  void PrfSetFocus(unsigned char id, unsigned char paramNo, bool focused);

  // ---- edit builders: forwarded to the area's data.
  void MolGetModuleDeleteMolecules(CUndoRedoPair& pair, CPatchSelection& selection);
  void MolGetModuleReplaceMolecules(CUndoRedoPair& pair, unsigned char id, unsigned char type);
  void MolGetConnectCableMolecules(CUndoRedoPair& pair, const CCableSegmentSpec& cable);
  void MolGetDisconnectCableNodeMolecules(CUndoRedoPair& pair, const CConnector& connector);
  void MolGetBreakCableNodeMolecules(CUndoRedoPair& pair, const CConnector& connector);
  void MolGetDeleteCableChainMolecules(CUndoRedoPair& pair, const CConnector& connector);
  void MolGetMoveCableNodeMolecules(CUndoRedoPair& pair, const CConnector& from,
                                    const CConnector& to);
  void MolGetCableRecolorMolecules(CUndoRedoPair& pair, const CConnector& connector,
                                   ECableColor color);

  // ---- what the synthesizer has told
  bool IsDirty() const;
  void ClearAllDirtyFlags();
  void ClearDirtyModulesFlag() { fData.fIsModulesDirty = false; }
  void ClearDirtyCablesFlag() { fData.ClearDirtyCablesFlag(); }
  void ClearDirtyCustomDataFlag() { fData.fIsCustomDataDirty = false; }
  void ClearDirtyModuleNameFlag(unsigned char id) { fData.ClearDirtyModuleNameFlag(id); }
  void ClearDirtyModuleParamsFlag(unsigned char id) { fData.ClearDirtyModuleParamsFlag(id); }
  // XPDontExist for a missing module, XPIncompleteData for a count that
  // is not the module's.
  void ValidateParamCount(unsigned char id, std::size_t count) const;
  void ValidateCustomDataSize(unsigned char id, std::size_t size) const;

  bool IsParamValid(const CParamSpec& param) const;
  virtual bool IsParamMorphable(const CParamSpec& param) const = 0;

  // ---- the canvas
  // A new module of that type with its default name and values, owned by
  // the caller; null for an unknown type.
  virtual CPatchModuleABC* CreateModule(unsigned char type) = 0;
  // Redraws a module after a change of the model.
  virtual void InvalidateModule(CPatchModuleABC& module) = 0;
  // The module has left the area's data: the canvas takes its panel away
  // and deletes it.
  virtual void DisposeModule(CPatchModuleABC* module) { delete module; }
  // The cable drawing changed.
  virtual void InvalidateCables() = 0;
  virtual void UpdateParamHint(unsigned char id, unsigned char paramNo) = 0;
  // Shows the area's LEDs from the two indexes on and advances them.
  virtual void UpdateBlink(const CLedBlinkData& data, unsigned char& dualIndex,
                           unsigned char& multiIndex) = 0;
  virtual void SetCableColorVisibility(ECableColor color, bool visible) = 0;
  virtual void SetCableStyle(unsigned char style) = 0;
  virtual void ShakeCables() = 0;
  virtual void ReleaseAllDragOperations() = 0;
  // The scroll view that shows the area, for drags over it; null while
  // the area has no view.
  virtual CScrollViewEx* GetAreaView() const { return nullptr; }

 private:
  CPatchModuleABC& ModuleOrThrow(unsigned char id) const;
  bool SendRequest(CMolecule* request) const;

  CPatch* fPatch;
  CPatchData fData;
};
