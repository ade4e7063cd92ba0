#pragma once
// The synth layer's receiver of the molecules that apply to a synthesizer:
// forwards each to the synth model, and the flash dump marker's results to
// the model's bank transfer. Installed by CSynth::InstallSynthModels.

#include "portable/BubbleAndMolecules/MoleculeHandlers.h"

class CSynthMoleculeHandler final : public CSynthMoleculeHandlerABC {
 public:
  void HandleSessionNumberDump(CSynth& synth, const CMSessionNumberDump& dump, TSlotOrNone slot) override;
  void HandleSessionPatchRelease(CSynth& synth, const CMSessionPatchRelease& release) override;
  void HandleSlotSelectionDump(CSynth& synth, const CMSlotSelectionDump& dump) override;
  void HandleSlotFocusDump(CSynth& synth, const CMSlotFocusDump& dump) override;
  void HandleNumberOfVoicesDump(CSynth& synth, const CMNumberOfVoicesDump& dump) override;
  void HandleSynthDataDump(CSynth& synth, const CMSynthDataDump& dump) override;
  void HandleFlashDataDump(CSynth& synth, const CMFlashDataDump& dump) override;
  void HandleFlashUsageDump(CSynth& synth, uint16_t usage) override;
  void HandleFlashDeleteDump(CSynth& synth, const CMFlashDeleteDump& dump) override;
  void HandleFlashCommandResult(CSynth& synth, const CMFlashCommandResult& result) override;

  void HandleDumpDownOK(CSynth& synth) override;
  void HandleMemoryProtected(CSynth& synth) override;
  void HandleDumpUp(CSynth& synth, const CBubble& bubble, const std::string& patchName) override;
  void HandleMemoryFull(CSynth& synth) override;
  void HandleEntryEmpty(CSynth& synth, const CFlashEntry& entry) override;
};
