#pragma once
// The patch file writer as the dump molecules reach it: each dump's
// `UseOnFile` calls the installed file handler, which forwards to the port
// it is given. Saving a patch file installs it.

#include "portable/BubbleAndMolecules/MoleculeHandlers.h"

class CPatchFileMoleculeHandler final : public CFileMoleculeHandlerABC {
 public:
  // Installs the one forwarder.
  static void InstallForPatchFiles();

  void WriteKnobDump(CPatchFilePort& file, const CMKnobMapDump& dump) override;
  void WriteCtrlDump(CPatchFilePort& file, const CMCtrlMapDump& dump) override;
  void WriteMorphDump(CPatchFilePort& file, const CMMorphMapDump& dump) override;
  void WriteHeaderDump(CPatchFilePort& file, const CMPatchHeaderDump& dump) override;
  void WriteCurrentNotesDump(CPatchFilePort& file, const CMCurrentNotesDump& dump) override;
  void WriteCableDump(CPatchFilePort& file, const CMCableDump& dump) override;
  void WriteModuleDump(CPatchFilePort& file, const CMModuleDump& dump) override;
  void WriteParameterDump(CPatchFilePort& file, const CMModuleParamDump& dump) override;
  void WriteNameDump(CPatchFilePort& file, const CMModuleNameDump& dump) override;
  void WriteCustomDataMapDump(CPatchFilePort& file, const CMModuleCustomDataDump& dump) override;
};
