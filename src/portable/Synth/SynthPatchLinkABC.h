#pragma once
// What the synth model needs of the patch document, the patch manager and
// the preferences, which live in the layer above: the patch layer fills it
// in with one object that forwards to them, and every synth model is handed
// that object when it is made (CSynth::InstallSynthModels).
//
// Patches stay opaque here: a slot only points to its patch.

#include <string>

#include "portable/Utility/CheckedEnum.h"

class CBubble;
class CPatch;
class CSynth;

class CSynthPatchLinkABC {
 public:
  virtual ~CSynthPatchLinkABC();

  // --- the patch
  // The name shown for the patch (the flash name).
  virtual std::string GetFlashName(const CPatch& patch) const = 0;
  // The patch forgets its synthesizer (it calls CSynth::DisconnectPatch).
  virtual void DisconnectSynth(CPatch& patch) = 0;
  // Brings the patch's window forward when it has one.
  virtual void PatchViewSelect(CPatch& patch) = 0;
  // Applies a bubble the synthesizer sent for the patch's slot.
  virtual void BubbleInput(CPatch& patch, const CBubble& bubble) = 0;
  // Sends at most one bubble for the patch's missing data; true when sent.
  virtual bool CleanDirtyData(CPatch& patch) = 0;
  // Appends the whole patch, as dumps, to the bubble.
  virtual void GetCompletePatchDump(const CPatch& patch, CBubble& bubble) const = 0;

  // --- the patch manager
  // A patch for a slot of a new synth model, connected without download
  // (it calls CSynth::ConnectPatch).
  virtual void CreateInitialPatchForSynth(CSynth& synth, TSlotNumber slot) = 0;
  // Replaces the slot's patch by an empty patch that fills itself from the
  // slot.
  virtual void CreateEmptyUploadPatch(TPortNumber port, TSlotNumber slot, bool withWindow) = 0;

  // --- the preferences
  virtual bool IsAutoUpload() const = 0;
};
