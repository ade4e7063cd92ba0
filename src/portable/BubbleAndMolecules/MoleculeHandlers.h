#pragma once
// The receivers' handlers, as this layer calls them.
//
// A molecule applies itself by calling its receiver's handler for its own
// kind. The receivers (the patch, the synth model and the patch file writer)
// live in higher layers, so this layer declares what it calls as three
// interfaces. The patch implements its own and is handed to the molecule
// that is applied to it (`UseOnPatch(patch)` calls
// `patch.HandleKnobMapDump(*this)` and so on). The synth model and the file
// writer each install one object that forwards to the receiver; until one
// is installed a molecule applied there is reported and does nothing.

#include <cstdint>
#include <string>

#include "portable/Utility/CheckedEnum.h"

class CBubble;
class CFlashEntry;
class CPatchFilePort;
class CSynth;

class CMKnobMapDump;
class CMCtrlMapDump;
class CMMorphMapDump;
class CMPatchHeaderDump;
class CMPatchNameDump;
class CMCurrentNotesDump;
class CMSessionNumberDump;
class CMSessionPatchRelease;
class CMSlotSelectionDump;
class CMSlotFocusDump;
class CMNumberOfVoicesDump;
class CMSynthDataDump;
class CMFlashDataDump;
class CMFlashDeleteDump;
class CMFlashCommandResult;
class CMCableConnect;
class CMCableDelete;
class CMCableRecolor;
class CMCableDump;
class CMModuleNew;
class CMModuleMove;
class CMModuleDelete;
class CMModuleName;
class CMModuleRecolor;
class CMModuleABCode;
class CMModuleDump;
class CMModuleParamDump;
class CMModuleNameDump;
class CMModuleCustomDataDump;
class CMParamFocusDump;
class CMParamChange;
class CMMorphChange;
class CMCustomData;
class CMKnobAssign;
class CMKnobDeassign;
class CMCtrlAssign;
class CMCtrlDeassign;
class CMMorphAssign;
class CMMorphKeyboardAssign;

// Filled in by the patch layer: the patch document's handler of each kind.
class CPatchMoleculeHandlerABC {
 public:
  virtual ~CPatchMoleculeHandlerABC() = default;

  virtual void HandleKnobMapDump(const CMKnobMapDump& dump) = 0;
  virtual void HandleCtrlMapDump(const CMCtrlMapDump& dump) = 0;
  virtual void HandleMorphMapDump(const CMMorphMapDump& dump) = 0;
  virtual void HandlePatchHeaderDump(const CMPatchHeaderDump& dump) = 0;
  virtual void HandlePatchNameDump(const CMPatchNameDump& dump) = 0;
  virtual void HandleCurrentNotesDump(const CMCurrentNotesDump& dump) = 0;

  virtual void HandleCableConnect(const CMCableConnect& molecule) = 0;
  virtual void HandleCableDelete(const CMCableDelete& molecule) = 0;
  virtual void HandleCableRecolor(const CMCableRecolor& molecule) = 0;
  virtual void HandleCableDump(const CMCableDump& dump) = 0;

  virtual void HandleModuleNew(const CMModuleNew& molecule) = 0;
  virtual void HandleModuleMove(const CMModuleMove& molecule) = 0;
  virtual void HandleModuleDelete(const CMModuleDelete& molecule) = 0;
  virtual void HandleModuleName(const CMModuleName& molecule) = 0;
  virtual void HandleModuleRecolor(const CMModuleRecolor& molecule) = 0;
  virtual void HandleModuleABCode(const CMModuleABCode& molecule) = 0;

  virtual void HandleModuleDump(const CMModuleDump& dump) = 0;
  virtual void HandleModuleParamDump(const CMModuleParamDump& dump) = 0;
  virtual void HandleModuleNameDump(const CMModuleNameDump& dump) = 0;
  virtual void HandleModuleCustomDataDump(const CMModuleCustomDataDump& dump) = 0;
  virtual void HandleParamFocusDump(const CMParamFocusDump& dump) = 0;

  virtual void HandleParamChange(const CMParamChange& molecule) = 0;
  virtual void HandleMorphChange(const CMMorphChange& molecule) = 0;
  virtual void HandleCustomData(const CMCustomData& molecule) = 0;
  virtual void HandleKnobAssign(const CMKnobAssign& molecule) = 0;
  virtual void HandleKnobDeassign(const CMKnobDeassign& molecule) = 0;
  virtual void HandleCtrlAssign(const CMCtrlAssign& molecule) = 0;
  virtual void HandleCtrlDeassign(const CMCtrlDeassign& molecule) = 0;
  virtual void HandleMorphAssign(const CMMorphAssign& molecule) = 0;
  virtual void HandleMorphKeyboardAssign(const CMMorphKeyboardAssign& molecule) = 0;
};

// Filled in by the synth layer: CSynth's handlers, and the flash dumper's
// that the dump marker reaches through the synth model.
class CSynthMoleculeHandlerABC {
 public:
  virtual ~CSynthMoleculeHandlerABC() = default;

  virtual void HandleSessionNumberDump(CSynth& synth, const CMSessionNumberDump& dump,
                                       TSlotOrNone slot) = 0;
  virtual void HandleSessionPatchRelease(CSynth& synth, const CMSessionPatchRelease& release) = 0;
  virtual void HandleSlotSelectionDump(CSynth& synth, const CMSlotSelectionDump& dump) = 0;
  virtual void HandleSlotFocusDump(CSynth& synth, const CMSlotFocusDump& dump) = 0;
  virtual void HandleNumberOfVoicesDump(CSynth& synth, const CMNumberOfVoicesDump& dump) = 0;
  virtual void HandleSynthDataDump(CSynth& synth, const CMSynthDataDump& dump) = 0;
  virtual void HandleFlashDataDump(CSynth& synth, const CMFlashDataDump& dump) = 0;
  virtual void HandleFlashUsageDump(CSynth& synth, uint16_t usage) = 0;
  virtual void HandleFlashDeleteDump(CSynth& synth, const CMFlashDeleteDump& dump) = 0;
  virtual void HandleFlashCommandResult(CSynth& synth, const CMFlashCommandResult& result) = 0;

  // The synth model's flash dumper.
  virtual void HandleDumpDownOK(CSynth& synth) = 0;
  virtual void HandleMemoryProtected(CSynth& synth) = 0;
  virtual void HandleDumpUp(CSynth& synth, const CBubble& bubble, const std::string& patchName) = 0;
  virtual void HandleMemoryFull(CSynth& synth) = 0;
  virtual void HandleEntryEmpty(CSynth& synth, const CFlashEntry& entry) = 0;

  static CSynthMoleculeHandlerABC* Get();
  static void Install(CSynthMoleculeHandlerABC* handler);
};

// Filled in by the patch file layer: CPatchFilePort's section writers.
class CFileMoleculeHandlerABC {
 public:
  virtual ~CFileMoleculeHandlerABC() = default;

  virtual void WriteKnobDump(CPatchFilePort& file, const CMKnobMapDump& dump) = 0;
  virtual void WriteCtrlDump(CPatchFilePort& file, const CMCtrlMapDump& dump) = 0;
  virtual void WriteMorphDump(CPatchFilePort& file, const CMMorphMapDump& dump) = 0;
  virtual void WriteHeaderDump(CPatchFilePort& file, const CMPatchHeaderDump& dump) = 0;
  virtual void WriteCurrentNotesDump(CPatchFilePort& file, const CMCurrentNotesDump& dump) = 0;
  virtual void WriteCableDump(CPatchFilePort& file, const CMCableDump& dump) = 0;
  virtual void WriteModuleDump(CPatchFilePort& file, const CMModuleDump& dump) = 0;
  virtual void WriteParameterDump(CPatchFilePort& file, const CMModuleParamDump& dump) = 0;
  virtual void WriteNameDump(CPatchFilePort& file, const CMModuleNameDump& dump) = 0;
  virtual void WriteCustomDataMapDump(CPatchFilePort& file, const CMModuleCustomDataDump& dump) = 0;

  static CFileMoleculeHandlerABC* Get();
  static void Install(CFileMoleculeHandlerABC* handler);
};
