#pragma once
// The synthesizer's system settings as one molecule, its request, and the
// on-screen keyboard's notes.

#include "portable/BubbleAndMolecules/EmptyBodyMolecule.h"
#include "portable/BubbleAndMolecules/MoleculeBuilder.h"
#include "portable/BubbleAndMolecules/SynthDataSystemInfo.h"

class CMSynthDataRequest final : public TEmptyBodyMolecule<2, CMolecule::kRequest> {};

// Six bytes of packed settings, the name, then per slot the MIDI channel
// byte (16 = MIDI off) and four 2-bit routes.
class CMSynthDataDump final : public CMolecule {
 public:
  static constexpr unsigned char kId = 3;
  static constexpr unsigned char kMaxNameLength = 16;
  // The channel byte of a slot whose MIDI is off.
  static constexpr unsigned char kMidiOff = 16;

  CMSynthDataDump() = default;
  explicit CMSynthDataDump(const CSynthDataSystemInfo& info) : fSystemInfo(info) {}

  void WriteStream(CMIDIOutStream& stream) const override;
  void ReadStream(CMIDIInStream& stream) override;
  void UseOnSynth(CSynth& synth, const CBubble& bubble) const override;

  CSynthDataSystemInfo fSystemInfo;
};

// The action byte (0 note on, 1 note off), then the note number.
class CMPlayNote final : public CMolecule {
 public:
  static constexpr unsigned char kId = 86;

  enum EAction : unsigned char { kNoteOn = 0, kNoteOff = 1 };

  // A note of 128 or more is a caller's error: reported and sent as 127,
  // since a byte with the top bit set would end the message on the wire.
  CMPlayNote(EAction action, unsigned char noteNr);

  void WriteStream(CMIDIOutStream& stream) const override;
  // Sent through the synth model's output path; changes no patch.
  void UseOnPatch(CPatchMoleculeHandlerABC&) const override {}

  unsigned char fNoteNr;
  EAction fAction;
};

using CMBSynthDataDump = TMoleculeBuilder<CMSynthDataDump, CMSynthDataDump::kId, CMoleculeBuilder::kSynth>;
