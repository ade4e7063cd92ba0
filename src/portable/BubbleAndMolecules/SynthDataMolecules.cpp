/*
 * Packs a synthesizer's settings record into a bit stream, unpacks a received one, and writes note
 * on and note off messages. The settings' WriteStream and ReadStream mirror each other field by
 * field, so a change of order or width in one must be made in the other. Reading stores the
 * numbers through the record's setters, which replace those out of range, and UseOnSynth gives the
 * result to the handler if there is one.
 */
#include "portable/BubbleAndMolecules/SynthDataMolecules.h"

#include "Core/Foundation/Debug.h"
#include "portable/BubbleAndMolecules/MIDIStream.h"
#include "portable/BubbleAndMolecules/MoleculeHandlers.h"

namespace {
constexpr unsigned char kVelSenseDumpSize = 7;
constexpr unsigned char kBeatDividerDumpSize = 5;
constexpr unsigned char kRouteDumpSize = 2;
constexpr unsigned char kHighestChannel = 15;
constexpr unsigned char kHighestNote = 127;
}  // namespace

void CMSynthDataDump::WriteStream(CMIDIOutStream& stream) const {
  const CSynthDataSystemInfo& info = fSystemInfo;
  // Full eight-bit values follow, such as a clock rate of 128 or a negative tune, so the top bit
  // is in use here, unlike in CMPlayNote.
  stream.Initialize(kId, kNormal, kMSBUsed);
  stream.PutBit(info.GetMidiClockSource() == CSynthDataSystemInfo::kInternal);
  stream.PutUBits(kVelSenseDumpSize, info.GetMorphVelSenseMin());
  stream.PutBit(info.IsBlinkOn());
  stream.PutUBits(kVelSenseDumpSize, info.GetMorphVelSenseMax());
  // The 16-bit setting travels as its low byte.
  stream.PutUByte(static_cast<unsigned char>(info.GetInternalClockRate() & 0xFF));
  stream.PutBit(info.IsLocalOn());
  stream.PutBit(info.GetKeyboardMode() == CSynthDataSystemInfo::kSelectedSlots);
  stream.PutBit(info.GetSustainPolarity() == CSynthDataSystemInfo::kInverted);
  // Dividers 1..32 go out as 0..31 to fit five bits: 4 is sent as 3, and reading adds the 1 back.
  stream.PutUBits(kBeatDividerDumpSize, static_cast<unsigned char>(info.GetGlobalSyncBeatDivider() - 1));
  stream.PutSByte(info.GetMasterTune());
  stream.PutBit(info.GetRecieveProgramChange());
  stream.PutBit(info.GetSendProgramChange());
  stream.PutBit(info.GetKnobMode() == CSynthDataSystemInfo::kHook);
  stream.PutString(info.GetName(), kMaxNameLength);
  for (unsigned char slot = 0; slot < CSynthDataSystemInfo::kSlotCount; ++slot) {
    // An off slot sends 16 in place of its channel, so the channel is not carried: channel 5 with
    // MIDI off reads back as channel 0, still off.
    stream.PutUByte(info.IsMidiEnabled(slot) ? info.GetChannel(slot) : kMidiOff);
    for (unsigned char bus = 0; bus < CSynthDataSystemInfo::kBusCount; ++bus) {
      stream.PutUBits(kRouteDumpSize, info.GetRoute(slot, bus));
    }
  }
}

void CMSynthDataDump::ReadStream(CMIDIInStream& stream) {
  CSynthDataSystemInfo& info = fSystemInfo;
  stream.CheckId(kId);
  info.SetMidiClockSource(stream.GetBit() ? CSynthDataSystemInfo::kInternal
                                          : CSynthDataSystemInfo::kExternal);
  info.SetMorphVelSenseMin(stream.GetUBits(kVelSenseDumpSize));
  info.SetBlinkOn(stream.GetBit());
  info.SetMorphVelSenseMax(stream.GetUBits(kVelSenseDumpSize));
  // The byte can hold rates the setter refuses: 20 lies below 31, so it is reported and stored as
  // 128.
  info.SetInternalClockRate(stream.GetUByte());
  info.SetLocalOn(stream.GetBit());
  info.SetKeyboardMode(stream.GetBit() ? CSynthDataSystemInfo::kSelectedSlots
                                       : CSynthDataSystemInfo::kActiveSlot);
  info.SetSustainPolarity(stream.GetBit() ? CSynthDataSystemInfo::kInverted
                                          : CSynthDataSystemInfo::kNormal);
  info.SetGlobalSyncBeatDivider(static_cast<unsigned char>(stream.GetUBits(kBeatDividerDumpSize) + 1));
  info.SetMasterTune(stream.GetSByte());
  info.SetRecieveProgramChange(stream.GetBit());
  info.SetSendProgramChange(stream.GetBit());
  info.SetKnobMode(stream.GetBit() ? CSynthDataSystemInfo::kHook : CSynthDataSystemInfo::kAbsolute);
  info.SetName(stream.GetString(kMaxNameLength));
  for (unsigned char slot = 0; slot < CSynthDataSystemInfo::kSlotCount; ++slot) {
    const unsigned char channel = stream.GetUByte();
    const bool enabled = channel <= kHighestChannel;
    // An off slot gets channel 0, since handing 16 to SetChannel would be reported and stored as
    // 15.
    info.SetChannel(slot, enabled ? channel : 0);
    info.SetMidiEnabled(slot, enabled);
    for (unsigned char bus = 0; bus < CSynthDataSystemInfo::kBusCount; ++bus) {
      // Two bits give 0..3, exactly the range SetRoute accepts.
      info.SetRoute(slot, bus, stream.GetUBits(kRouteDumpSize));
    }
  }
}

void CMSynthDataDump::UseOnSynth(CSynth& synth, const CBubble&) const {
  if (auto* handler = CSynthMoleculeHandlerABC::Get()) handler->HandleSynthDataDump(synth, *this);
}

CMPlayNote::CMPlayNote(EAction action, unsigned char noteNr) : fNoteNr(noteNr), fAction(action) {
  if (noteNr > kHighestNote) {
    _Assert("SynthDataMolecules", __LINE__);
    fNoteNr = kHighestNote;
  }
}

void CMPlayNote::WriteStream(CMIDIOutStream& stream) const {
  stream.Initialize(kId, kNormal, kMSBNotUsed);
  // Both body bytes stay below 128: the action is 0 or 1, and the constructor limits the note.
  stream.PutUByteWithMSBZero(fAction == kNoteOff ? 1 : 0);
  stream.PutUByteWithMSBZero(fNoteNr);
}
