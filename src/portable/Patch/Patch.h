#pragma once
// One patch document: the modules and cables of its two areas, its
// settings, maps, DSP load, name and notes, the parameter focus, the
// selection and the undo history. It mirrors one slot of a synthesizer or
// stands alone.
//
// Every change of the content shared with the synthesizer arrives as a
// bubble: BubbleInput applies it molecule by molecule. Edits are built as
// molecules, sent to the slot and then applied the same way.

#include <cstdint>
#include <memory>
#include <string>

#include "portable/BubbleAndMolecules/CtrlMap.h"
#include "portable/BubbleAndMolecules/KnobMap.h"
#include "portable/BubbleAndMolecules/MoleculeHandlers.h"
#include "portable/BubbleAndMolecules/MorphMap.h"
#include "portable/BubbleAndMolecules/ParamSpec.h"
#include "portable/Patch/PatchData.h"
#include "portable/BubbleAndMolecules/PatchHeader.h"
#include "portable/Patch/PatchMaps.h"
#include "portable/BubbleAndMolecules/VoiceList.h"
#include "portable/Patch/ModulePatchInterface.h"
#include "portable/Utility/CheckedEnum.h"

namespace NSRavlin {
class CFileSpec;
class CView;
}
class CBubble;
class CLedBlinkData;
class CPatchBackground;
class CPatchLoad;
class CPatchViewABC;
class CSynth;
class CUndoRedo;
class CUndoRedoPair;
class CMolecule;
class CMCableConnect;
class CMCableDelete;
class CMCableDump;
class CMCableRecolor;
class CMCtrlAssign;
class CMCtrlDeassign;
class CMCtrlMapDump;
class CMCurrentNotesDump;
class CMCustomData;
class CMKnobAssign;
class CMKnobDeassign;
class CMKnobMapDump;
class CMModuleABCode;
class CMModuleCustomDataDump;
class CMModuleDelete;
class CMModuleDump;
class CMModuleMove;
class CMModuleName;
class CMModuleNameDump;
class CMModuleNew;
class CMModuleParamDump;
class CMModuleRecolor;
class CMMorphAssign;
class CMMorphChange;
class CMMorphKeyboardAssign;
class CMMorphMapDump;
class CMParamChange;
class CMParamFocusDump;
class CMPatchHeaderDump;
class CMPatchNameDump;

class CPatch : public CPatchMapOwnerABC, public CModulePatchInterface, public CPatchMoleculeHandlerABC {
 public:
  // The window is opened on the frame of `like` when given.
  explicit CPatch(bool openWindow = false, const CPatchViewABC* like = nullptr);
  ~CPatch() override;
  CPatch(const CPatch&) = delete;
  CPatch& operator=(const CPatch&) = delete;

  // ---- window
  void OpenPatchView(const CPatchViewABC* like = nullptr);
  CPatchViewABC* GetPatchView() const { return fPatchView; }
  void PatchViewSelect();
  void ViewTryClosing();
  void HandlePatchViewDestruction();
  void SetStatusWantsToClose();
  bool WantsToClose() const { return fWantsToClose; }
  void ClearWantsToClose() { fWantsToClose = false; }
  const std::string& GetWindowName() const { return fWindowName; }
  void SetWindowName();
  void ForceSetup();
  void AbortUserActions();

  // ---- the file the patch was last loaded from or saved to
  bool HasDefaultFileSpec() const { return fDefaultFileSpec != nullptr; }
  const NSRavlin::CFileSpec* GetDefaultFileSpec() const { return fDefaultFileSpec.get(); }
  void SetDefaultFileSpec(const NSRavlin::CFileSpec& spec);
  // The default file's name with its extension; an assertion and "" when
  // the patch has none.
  std::string GetNameFromDefaultFileSpec() const;

  // ---- selection
  void AddToSelection(CPatchModuleABC* panel);
  void RemoveFromSelection(CPatchModuleABC* panel);
  void ClearSelection();
  bool IsSelectionEmpty() const;
  CPatchSelection& GetSelection() { return *fSelection; }
  // Moves or copies the selection when the mouse is dragged from the
  // pressed panel; (x, y) in absolute area coordinates.
  void TriggCopyDragSelection(NSRavlin::CView* panel, int16_t x, int16_t y);

  // ---- connection
  bool IsConnected() const { return fSynth != nullptr; }
  CSynth* GetSynth() const;
  TPortNumber GetPortNumber() const;
  TSlotNumber GetSlotNumber() const;
  bool IsSlotEnabled() const;
  bool IsLocked() const;
  unsigned char GetCurrentNumberOfVoices(bool& valid) const;
  void ConnectSynth(CSynth* synth, TSlotNumber slot, bool download);
  void DisconnectSynth();

  // ---- edited state
  bool IsEdited() const { return fEdited; }
  void SetEdited();
  void ClearEditedFlag();
  bool NeedToBeSaved() const;
  bool IsDeletable() const { return !HasPatchView() && !IsConnected(); }

  // ---- name and notes
  std::string GetFlashName() const;
  void SetFlashName(const std::string& name);
  // A new name for the patch and its slot. While the slot is locked (being
  // read, or a user bubble on its way) the name waits and goes once the
  // slot is free; a later name replaces a waiting one.
  void SendFlashNameDump(const std::string& name);
  // The name a save gave the patch, sent the same way unless the patch has
  // it and no other name waits; should it have to wait, its arrival leaves
  // the saved patch unedited.
  void SendSavedFlashName(const std::string& name);
  std::string GetNotesString() const { return fNotesString; }
  void SetNotesString(const std::string& text);
  void MarkCurrentNotesAsDirty();
  const CVoiceList& GetCurrentNotes() const { return fCurrentNotes; }

  // ---- settings
  const CPatchHeader& GetPatchHeader() const { return *fPatchHeader; }
  const CPatchHeader& GetRequestedPatchHeader() const { return *fRequestedPatchHeader; }
  uint32_t GetRequestPatchHeaderTimeStamp() const { return fRequestPatchHeaderTimeStamp; }
  void RequestPatchHeaderChange(const CPatchHeader& header);
  void SendPatchHeaderBubble(const CPatchHeader& header);
  void SendControllerSnapCommandBubble();

  // ---- areas and parameters
  CPatchBackground* GetBkg(EContext context) const;
  bool IsParamValid(const CParamSpec& param) const override;
  bool IsParamMorphable(const CParamSpec& param) const override;
  CPnlControl* GetControllerFromParamSpec(const CParamSpec& param) const override;
  void AddModuleToPatchLoad(CPatchModuleABC* module);
  void RemoveModuleFromPatchLoad(CPatchModuleABC* module);
  CPatchLoad& GetPatchLoad() { return *fPatchLoad; }
  CKnobMap& GetKnobMap() { return *fKnobMap; }
  CCtrlMap& GetCtrlMap() { return *fCtrlMap; }
  CMorphMap& GetMorphMap() { return *fMorphMap; }

  // ---- the patch as its module panels use it
  void RealTimeBubbleOutput(CBubble& bubble) override;
  void UndoRealTimeBubbleOutput(std::unique_ptr<CUndoRedoPair>& pair) override;
  void UndoUserBubbleOutput(std::unique_ptr<CUndoRedoPair>& pair) override;
  void AddUndoRedoBubblePair(std::unique_ptr<CUndoRedoPair>& pair) override;
  void InternalSetFocus(const CParamSpec& spec) override;
  const CParamSpec& GetFocus() const override { return fFocus; }
  bool HasPatchView() const override { return fPatchView != nullptr; }
  const CKnobMap& GetKnobMap() const override { return *fKnobMap; }
  const CCtrlMap& GetCtrlMap() const override { return *fCtrlMap; }
  const CMorphMap& GetMorphMap() const override { return *fMorphMap; }
  // (GetControllerFromParamSpec above serves the panels too.)
  CPatchModuleABC* GetModuleFromParamSpec(const CParamSpec& param) const override;
  void InternalCableDisconnect(EContext context, const CConnector& connector) override;
  void InternalCableBreak(EContext context, const CConnector& connector) override;
  void InternalCableDelete(EContext context, const CConnector& connector) override;
  void InternalRecolorCable(EContext context, const CConnector& connector, ECableColor color) override;

  // ---- focus
  bool HasFocusedParam() const { return fFocus.fModuleID != 0; }
  void PossibleSetNewFocus();
  void RemoveFocusFrom(EContext context, unsigned char moduleID);
  bool IsSelected() const;
  bool IsTrulyFocused() const;
  void SetTrulyFocused();
  // The help ids of the focused parameter and of any parameter: one id
  // for the toolbar's morph knobs, else the parameter's own by module type.
  uint32_t GetContextIdForFocus();
  uint32_t GetContextIdForParameter(const CParamSpec& spec);
  static constexpr uint32_t kToolbarContextHelpID = 80;

  // One 0..127 value per morph group 0..3.
  unsigned char GetMorphIndicator(TMorphGroup group) const;
  void SetMorphIndicator(TMorphGroup group, unsigned char value);

  // ---- LED blink: shown by a truly focused patch's window
  void Idle();
  void ZeroLedBlinkData();
  // The slot is asked to send its LED data again (next clean-up pass).
  void ClearBlinkSyncronized() { fIsBlinkSyncronized = false; }

  void SetCableStyle(unsigned char style);
  void ShakeCables();

  // ---- input
  void BubbleInput(const CBubble& bubble);

  // ---- output
  void UserBubbleOutput(CBubble& bubble);
  void CleanerBubbleOutput(CBubble& bubble) const override;

  // ---- undo and redo
  bool AnyUndo() const;
  bool AnyRedo() const;
  void Undo();
  void Redo();

  // ---- edits
  void InternalDeleteSelection();
  void InternalReplaceModule(EContext context, unsigned char ignored, unsigned char moduleID,
                             unsigned char newType);
  void InternalRecolorSelection(EModuleColor color);
  void InternalCableConnect(EContext context, const CCableSegmentSpec& cable);
  void InternalCableMove(EContext context, const CConnector& from, const CConnector& to);

  // ---- synchronisation
  bool IsPatchDirty() const;
  void ClearAllDirtyFlags();
  void SetAllSyncronizationFlags();
  bool CleanDirtyData();
  bool SendPatchHeaderRequestBubble() const;
  void GetCompletePatchDump(CBubble& bubble) const;

  // ---- molecule handlers: what each kind applied to this patch does; a
  // molecule is handed the patch it is applied to (BubbleInput).
  void HandleModuleNew(const CMModuleNew& m) override;
  void HandleModuleDelete(const CMModuleDelete& m) override;
  void HandleModuleMove(const CMModuleMove& m) override;
  void HandleModuleName(const CMModuleName& m) override;
  void HandleModuleRecolor(const CMModuleRecolor& m) override;
  void HandleModuleABCode(const CMModuleABCode& m) override;
  void HandleCustomData(const CMCustomData& m) override;
  void HandleCableConnect(const CMCableConnect& m) override;
  void HandleCableDelete(const CMCableDelete& m) override;
  void HandleCableRecolor(const CMCableRecolor& m) override;
  void HandleParamChange(const CMParamChange& m) override;
  void HandleMorphChange(const CMMorphChange& m) override;
  void HandleCtrlAssign(const CMCtrlAssign& m) override;
  void HandleCtrlDeassign(const CMCtrlDeassign& m) override;
  void HandleKnobAssign(const CMKnobAssign& m) override;
  void HandleKnobDeassign(const CMKnobDeassign& m) override;
  void HandleMorphAssign(const CMMorphAssign& m) override;
  void HandleMorphKeyboardAssign(const CMMorphKeyboardAssign& m) override;
  void HandleParamFocusDump(const CMParamFocusDump& m) override;
  void HandleCurrentNotesDump(const CMCurrentNotesDump& m) override;
  void HandlePatchHeaderDump(const CMPatchHeaderDump& m) override;
  void HandlePatchNameDump(const CMPatchNameDump& m) override;
  void HandleModuleDump(const CMModuleDump& m) override;
  void HandleModuleParamDump(const CMModuleParamDump& m) override;
  void HandleCableDump(const CMCableDump& m) override;
  void HandleModuleNameDump(const CMModuleNameDump& m) override;
  void HandleModuleCustomDataDump(const CMModuleCustomDataDump& m) override;
  void HandleKnobMapDump(const CMKnobMapDump& m) override;
  void HandleCtrlMapDump(const CMCtrlMapDump& m) override;
  void HandleMorphMapDump(const CMMorphMapDump& m) override;

  // Shown while a patch's name is not known.
  static std::string kFlashNameDirtyName;
  // A header change asking for another voice count waits this long.
  static constexpr int32_t kRelinkDelayMS = 600;

 private:
  CPatchBackground& AreaOrThrow(EContext context) const;
  void SendPair(std::unique_ptr<CUndoRedoPair>& pair, bool realTime);
  void SendStored(CBubble& bubble, bool realTime);
  void ShowBlink(const CLedBlinkData& data);
  // Neither a local patch nor a free slot: what is sent now would trip the
  // synthesizer model's lock check.
  bool IsSlotLocked() const;
  // True, with a trace, when an edit must not go out now.
  bool RefusedWhileSlotLocked() const;
  void SendPatchNameBubble(const std::string& name);
  void SendOrHoldFlashName(const std::string& name, bool saved);
  void SendHeldFlashName();

  bool fWantsToClose;
  bool fIsBlinkSyncronized;
  std::unique_ptr<CUndoRedo> fUndoManager;
  bool fIsFocusSyncronized;
  bool fEdited;
  std::unique_ptr<NSRavlin::CFileSpec> fDefaultFileSpec;
  CPatchViewABC* fPatchView;
  std::unique_ptr<CPatchSelection> fSelection;
  std::unique_ptr<CPatchBackground> fMonoPatch;
  std::unique_ptr<CPatchBackground> fPolyPatch;
  std::unique_ptr<CCtrlMap> fCtrlMap;
  std::unique_ptr<CMorphMap> fMorphMap;
  std::unique_ptr<CKnobMap> fKnobMap;
  CSynth* fSynth;
  TSlotOrNone fSlotNumber;
  std::string fWindowName;
  CParamSpec fFocus;
  std::unique_ptr<CPatchLoad> fPatchLoad;
  std::string fNotesString;
  std::string fFlashName;
  bool fFlashNameDirty;
  std::string fRequestedFlashName;  // the name waiting for a free slot
  bool fRequestedFlashNameChanged;
  bool fRequestedFlashNameSaved;  // the waiting name is the one a save wrote
  std::unique_ptr<CPatchHeader> fPatchHeader;
  bool fPatchHeaderDirty;
  uint32_t fPatchHeaderTimeStamp;
  std::unique_ptr<CPatchHeader> fRequestedPatchHeader;
  bool fRequestedPatchHeaderChanged;
  uint32_t fRequestPatchHeaderTimeStamp;
  uint32_t fRequestPatchHeaderDumpTime;
  CRange<unsigned char, 0, 127, TagDefaultType> fMorphIndicator[4];
  bool fCurrentNotesDirty;
  CVoiceList fCurrentNotes;
};
