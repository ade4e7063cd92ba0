/*
 * Hands each molecule straight to the CSynth passed with it and keeps no state of its own, so one
 * handler can serve several synths. Session, slot, voice, settings and flash molecules go to the
 * CSynth method of the same name, which does the work. The flash dump marker's outcomes instead go
 * through Transfer(), which looks up the synth's bank transfer and yields null when none is built;
 * the handler then does nothing more.
 */
#include "portable/Synth/SynthMoleculeHandler.h"

#include "Core/Foundation/Debug.h"
#include "portable/Synth/BankTransferABC.h"
#include "portable/Synth/Synth.h"

namespace {

// The marker answers a bank transfer step; without a transfer it is
// dropped.
CBankTransferABC* Transfer(CSynth& synth) {
  // The synth owns the transfer through a unique_ptr, so this pointer is only borrowed: callers
  // fetch it anew for each marker and do not store it.
  CBankTransferABC* transfer = synth.GetBankTransfer();
  if (transfer == nullptr) _Trace("CSynth: flash dump marker without a bank transfer, dropped");
  return transfer;
}

}  // namespace

// The slot is passed on unchecked, and its type allows for none, so the synth has to deal with
// that case.
void CSynthMoleculeHandler::HandleSessionNumberDump(CSynth& synth, const CMSessionNumberDump& dump, TSlotOrNone slot) {
  synth.HandleSessionNumberDump(dump, slot);
}

void CSynthMoleculeHandler::HandleSessionPatchRelease(CSynth& synth, const CMSessionPatchRelease& release) {
  synth.HandleSessionPatchRelease(release);
}

void CSynthMoleculeHandler::HandleSlotSelectionDump(CSynth& synth, const CMSlotSelectionDump& dump) {
  synth.HandleSlotSelectionDump(dump);
}

void CSynthMoleculeHandler::HandleSlotFocusDump(CSynth& synth, const CMSlotFocusDump& dump) {
  synth.HandleSlotFocusDump(dump);
}

void CSynthMoleculeHandler::HandleNumberOfVoicesDump(CSynth& synth, const CMNumberOfVoicesDump& dump) {
  synth.HandleNumberOfVoicesDump(dump);
}

void CSynthMoleculeHandler::HandleSynthDataDump(CSynth& synth, const CMSynthDataDump& dump) {
  synth.HandleSynthDataDump(dump);
}

void CSynthMoleculeHandler::HandleFlashDataDump(CSynth& synth, const CMFlashDataDump& dump) {
  synth.HandleFlashDataDump(dump);
}

void CSynthMoleculeHandler::HandleFlashUsageDump(CSynth& synth, uint16_t usage) { synth.HandleFlashUsageDump(usage); }

void CSynthMoleculeHandler::HandleFlashDeleteDump(CSynth& synth, const CMFlashDeleteDump& dump) {
  synth.HandleFlashDeleteDump(dump);
}

void CSynthMoleculeHandler::HandleFlashCommandResult(CSynth& synth, const CMFlashCommandResult& result) {
  synth.HandleFlashCommandResult(result);
}

void CSynthMoleculeHandler::HandleDumpDownOK(CSynth& synth) {
  if (CBankTransferABC* transfer = Transfer(synth)) transfer->HandleDumpDownOK();
}

void CSynthMoleculeHandler::HandleMemoryProtected(CSynth& synth) {
  if (CBankTransferABC* transfer = Transfer(synth)) transfer->HandleMemoryProtected();
}

// Bubble and name are passed on by reference, without a copy made here.
void CSynthMoleculeHandler::HandleDumpUp(CSynth& synth, const CBubble& bubble, const std::string& patchName) {
  if (CBankTransferABC* transfer = Transfer(synth)) transfer->HandleDumpUp(bubble, patchName);
}

void CSynthMoleculeHandler::HandleMemoryFull(CSynth& synth) {
  if (CBankTransferABC* transfer = Transfer(synth)) transfer->HandleMemoryFull();
}

void CSynthMoleculeHandler::HandleEntryEmpty(CSynth& synth, const CFlashEntry& entry) {
  if (CBankTransferABC* transfer = Transfer(synth)) transfer->HandleEntryEmpty(entry);
}
