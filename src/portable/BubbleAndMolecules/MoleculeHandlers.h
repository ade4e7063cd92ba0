#pragma once
// The receivers' handlers, as this layer calls them.
//
// A molecule applies itself by calling its receiver's handler for its own
// kind. The receivers (the patch, the synth model and the patch file writer)
// live in higher layers, so this layer declares what it calls as three
// interfaces; each higher layer installs one object that forwards to its
// receiver (`patch.HandleKnobMapDump(dump)` and so on). Until one is
// installed a molecule applied there is reported and does nothing.

#include <cstdint>
#include <string>

#include "portable/Utility/CheckedEnum.h"

class CBubble;
class CFlashEntry;
class CPatch;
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

// Filled in by the patch layer: CPatch's handlers.
class CPatchMoleculeHandlerABC {
 public:
  virtual ~CPatchMoleculeHandlerABC() = default;

  virtual void HandleKnobMapDump(CPatch& patch, const CMKnobMapDump& dump) = 0;
  virtual void HandleCtrlMapDump(CPatch& patch, const CMCtrlMapDump& dump) = 0;
  virtual void HandleMorphMapDump(CPatch& patch, const CMMorphMapDump& dump) = 0;
  virtual void HandlePatchHeaderDump(CPatch& patch, const CMPatchHeaderDump& dump) = 0;
  virtual void HandlePatchNameDump(CPatch& patch, const CMPatchNameDump& dump) = 0;
  virtual void HandleCurrentNotesDump(CPatch& patch, const CMCurrentNotesDump& dump) = 0;

  // The installed handler; reports and answers null when there is none.
  static CPatchMoleculeHandlerABC* Get();
  // Installs a handler (null removes it); not owned.
  static void Install(CPatchMoleculeHandlerABC* handler);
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

  static CFileMoleculeHandlerABC* Get();
  static void Install(CFileMoleculeHandlerABC* handler);
};
