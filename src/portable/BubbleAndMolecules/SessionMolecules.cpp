/*
 * Turns session, slot and voice-count messages into bytes or back, and hands received ones to the
 * handler. Each ReadStream checks the id and then takes its fields in wire order, so swapping two
 * calls would swap their values. UseOnSynth passes the filled molecule to whatever
 * CSynthMoleculeHandlerABC::Get() returns; without a handler the molecule changes nothing.
 */
#include "portable/BubbleAndMolecules/SessionMolecules.h"

#include "portable/BubbleAndMolecules/Bubble.h"
#include "portable/BubbleAndMolecules/MIDIStream.h"
#include "portable/BubbleAndMolecules/MoleculeHandlers.h"

namespace {
constexpr unsigned char kSelectionPadding = 4;
constexpr unsigned char kFocusPadding = 5;
constexpr unsigned char kSlotDumpSize = 2;
// One past the highest slot, 3, so it cannot be mistaken for a real slot.
constexpr unsigned char kNoSlot = 4;
}  // namespace

// ---------------------------------------------------------------- sessions

void CMSessionNumberDump::ReadStream(CMIDIInStream& stream) {
  stream.CheckId(kId);
  fSessionNumber = stream.GetUByte();
}

void CMSessionNumberDump::UseOnSynth(CSynth& synth, const CBubble& bubble) const {
  if (auto* handler = CSynthMoleculeHandlerABC::Get()) {
    // The body holds no slot, so the bubble's slot has to go along.
    handler->HandleSessionNumberDump(synth, *this, bubble.fSlot);
  }
}

void CMSessionPatchRelease::ReadStream(CMIDIInStream& stream) {
  stream.CheckId(kId);
  fSlotNumber = stream.GetUByte();
  fSessionNumber = stream.GetUByte();
}

void CMSessionPatchRelease::UseOnSynth(CSynth& synth, const CBubble&) const {
  if (auto* handler = CSynthMoleculeHandlerABC::Get()) handler->HandleSessionPatchRelease(synth, *this);
}

void CMDumpBubbleDestination::WriteStream(CMIDIOutStream& stream) const {
  stream.Initialize(kId, kRequest, kMSBNotUsed);
  stream.PutUByteWithMSBZero(fDestination == kFlash ? 1 : 0);
  // The flash index and the name are written for a slot destination too, so the body has the same
  // fields either way and the first byte tells the two apart.
  WriteFlashEntry(stream, fFlashIndex);
  stream.PutString(fPatchName, kMaxNameLength);
}

// ------------------------------------------------------------------- slots

void CMSlotSelectionDump::WriteStream(CMIDIOutStream& stream) const {
  stream.Initialize(kId, kNormal, kMSBNotUsed);
  stream.ZeroPad(kSelectionPadding);
  for (unsigned char slot = 0; slot < CSlotSelectionInfo::kMaxSlots; ++slot) {
    // The count is tested first so that GetStatus is not asked for a slot it would report: a
    // two-slot record with slot 1 selected goes out as 0000 0100.
    stream.PutBit(slot < fSlotInfo.kSlotCount && fSlotInfo.GetStatus(slot));
  }
}

void CMSlotSelectionDump::ReadStream(CMIDIInStream& stream) {
  stream.CheckId(kId);
  stream.SkipBits(kSelectionPadding);
  for (unsigned char slot = 0; slot < CSlotSelectionInfo::kMaxSlots; ++slot) {
    fSlotInfo.SetStatus(slot, stream.GetBit());
  }
}

void CMSlotSelectionDump::UseOnSynth(CSynth& synth, const CBubble&) const {
  if (auto* handler = CSynthMoleculeHandlerABC::Get()) handler->HandleSlotSelectionDump(synth, *this);
}

void CMSlotFocusDump::WriteStream(CMIDIOutStream& stream) const {
  stream.Initialize(kId, kRequest, kMSBNotUsed);
  stream.ZeroPad(kFocusPadding);
  // None needs a bit of its own because two bits hold only 0..3: slot 3 goes out as 00000 0 11,
  // none as 00000 1 00.
  if (fSlot == kNoSlot) {
    stream.PutBit(true);
    stream.ZeroPadToByteBoundary();
  } else {
    stream.PutBit(false);
    stream.PutUBits(kSlotDumpSize, fSlot);
  }
}

void CMSlotFocusDump::ReadStream(CMIDIInStream& stream) {
  stream.CheckId(kId);
  stream.SkipBits(kFocusPadding);
  if (stream.GetBit()) {
    fSlot = kNoSlot;
    stream.MoveToByteBoundary();
  } else {
    fSlot = stream.GetUBits(kSlotDumpSize);
  }
}

void CMSlotFocusDump::UseOnSynth(CSynth& synth, const CBubble&) const {
  if (auto* handler = CSynthMoleculeHandlerABC::Get()) handler->HandleSlotFocusDump(synth, *this);
}

void CMNumberOfVoicesDump::ReadStream(CMIDIInStream& stream) {
  stream.CheckId(kId);
  for (unsigned char slot = 0; slot < CCurrentVoiceInfo::kMaxSlots; ++slot) {
    fVoices.SetNumber(slot, stream.GetUByte());
  }
}

void CMNumberOfVoicesDump::UseOnSynth(CSynth& synth, const CBubble&) const {
  if (auto* handler = CSynthMoleculeHandlerABC::Get()) handler->HandleNumberOfVoicesDump(synth, *this);
}
