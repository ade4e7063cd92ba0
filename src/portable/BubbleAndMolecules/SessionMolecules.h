#pragma once
// Keeping the editor's model of a synthesizer in step: session numbers,
// replaced patches, slot selection, slot focus and voice counts, and the
// destination that leads every bubble carrying a complete patch.

#include <string>

#include "portable/BubbleAndMolecules/EmptyBodyMolecule.h"
#include "portable/BubbleAndMolecules/FlashEntry.h"
#include "portable/BubbleAndMolecules/MoleculeBuilder.h"
#include "portable/BubbleAndMolecules/CurrentVoiceInfo.h"
#include "portable/BubbleAndMolecules/SlotSelectionInfo.h"
#include "portable/Utility/CheckedEnum.h"

class CMSessionNumberRequest final : public TEmptyBodyMolecule<53, CMolecule::kRequest> {};
class CMSlotSelectionRequest final : public TEmptyBodyMolecule<6, CMolecule::kRequest> {};
class CMSlotFocusRequest final : public TEmptyBodyMolecule<8, CMolecule::kRequest> {};
class CMNumberOfVoicesRequest final : public TEmptyBodyMolecule<4, CMolecule::kRequest> {};

// The slot's session number; the slot is the bubble's.
class CMSessionNumberDump final : public CMolecule {
 public:
  static constexpr unsigned char kId = 54;

  unsigned char GetSessionNumber() const { return fSessionNumber; }

  void ReadStream(CMIDIInStream& stream) override;
  void UseOnSynth(CSynth& synth, const CBubble& bubble) const override;

  unsigned char fSessionNumber = 0;
};

// The synthesizer replaced a slot's patch: the slot byte, then the new
// session number.
class CMSessionPatchRelease final : public CMolecule {
 public:
  static constexpr unsigned char kId = 56;

  unsigned char GetSessionNumber() const { return fSessionNumber; }

  void ReadStream(CMIDIInStream& stream) override;
  void UseOnSynth(CSynth& synth, const CBubble& bubble) const override;

  unsigned char fSessionNumber = 0;
  TSlotNumber fSlotNumber;
};

// Leads a bubble that carries a complete patch: into the slot, or into a
// flash place under a name. A request, so the whole bubble is answered.
class CMDumpBubbleDestination final : public CMolecule {
 public:
  static constexpr unsigned char kId = 55;
  static constexpr unsigned char kMaxNameLength = 16;

  enum EDestination : unsigned char { kSlot = 0, kFlash = 1 };

  void WriteStream(CMIDIOutStream& stream) const override;

  EDestination fDestination = kSlot;
  CFlashEntry fFlashIndex;
  std::string fPatchName;
};

// Four zero bits, then one bit per slot 0..3, 1 = selected.
class CMSlotSelectionDump final : public CMolecule {
 public:
  static constexpr unsigned char kId = 7;

  CMSlotSelectionDump() : fSlotInfo(CSlotSelectionInfo::kMaxSlots) {}
  // Keeps the source's slot count: slots beyond it go out as not selected.
  explicit CMSlotSelectionDump(const CSlotSelectionInfo& info) : fSlotInfo(info) {}

  void WriteStream(CMIDIOutStream& stream) const override;
  void ReadStream(CMIDIInStream& stream) override;
  void UseOnSynth(CSynth& synth, const CBubble& bubble) const override;

  CSlotSelectionInfo fSlotInfo;
};

// One byte: five zero bits, a none bit, then the slot in two bits (zero
// when none). Written as a request: the editor waits for the answer.
class CMSlotFocusDump final : public CMolecule {
 public:
  static constexpr unsigned char kId = 9;

  CMSlotFocusDump() : fSlot(0) {}
  explicit CMSlotFocusDump(TSlotOrNone slot) : fSlot(slot) {}

  void WriteStream(CMIDIOutStream& stream) const override;
  void ReadStream(CMIDIInStream& stream) override;
  void UseOnSynth(CSynth& synth, const CBubble& bubble) const override;

  TSlotOrNone fSlot;
};

// Four bytes: the voice count of slot 0, 1, 2, 3.
class CMNumberOfVoicesDump final : public CMolecule {
 public:
  static constexpr unsigned char kId = 5;

  CMNumberOfVoicesDump() : fVoices(CCurrentVoiceInfo::kMaxSlots) {}

  void ReadStream(CMIDIInStream& stream) override;
  void UseOnSynth(CSynth& synth, const CBubble& bubble) const override;

  CCurrentVoiceInfo fVoices;
};

using CMBSessionNumberDump = TMoleculeBuilder<CMSessionNumberDump, CMSessionNumberDump::kId, CMoleculeBuilder::kSynth>;
using CMBSessionPatchRelease =
    TMoleculeBuilder<CMSessionPatchRelease, CMSessionPatchRelease::kId, CMoleculeBuilder::kSynth>;
using CMBSlotSelectionDump = TMoleculeBuilder<CMSlotSelectionDump, CMSlotSelectionDump::kId, CMoleculeBuilder::kSynth>;
using CMBSlotFocusDump = TMoleculeBuilder<CMSlotFocusDump, CMSlotFocusDump::kId, CMoleculeBuilder::kSynth>;
using CMBNumberOfVoicesDump =
    TMoleculeBuilder<CMNumberOfVoicesDump, CMNumberOfVoicesDump::kId, CMoleculeBuilder::kSynth>;
