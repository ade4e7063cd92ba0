#pragma once
// How many voices each slot of a synthesizer has.
//
// Kept inline: the voice count molecule below the synth layer embeds it.

#include "Core/Foundation/Debug.h"
#include "portable/Utility/CheckedEnum.h"

class CCurrentVoiceInfo {
 public:
  using TSlot = CRange<unsigned char, 0, 3, TagSlotNumber>;

  static constexpr unsigned char kMaxSlots = 4;
  static constexpr unsigned char kMaxVoices = 32;

  // A count above 4 is reported and taken as 4, so no loop over the slots
  // runs past the counts.
  explicit CCurrentVoiceInfo(unsigned char slotCount) : kSlotCount(BoundedCount(slotCount)) {}
  CCurrentVoiceInfo(const CCurrentVoiceInfo&) = default;

  // Copies the source's counts (bounded by 4 and the source's count); the
  // rest become 1. This record keeps its own count.
  CCurrentVoiceInfo& operator=(const CCurrentVoiceInfo& other) {
    const unsigned copied = other.kSlotCount < kMaxSlots ? other.kSlotCount : kMaxSlots;
    for (unsigned slot = 0; slot < kMaxSlots; ++slot) {
      fVoices[slot] = slot < copied ? other.fVoices[slot] : 1;
    }
    return *this;
  }

  void SetNumber(TSlot slot, unsigned char voices) {
    CheckSlot(slot);
    if (voices > kMaxVoices) {
      _Assert("CurrentVoiceInfo", __LINE__);
      voices = kMaxVoices;
    }
    fVoices[slot] = voices;
  }
  unsigned char GetNumber(TSlot slot) const {
    CheckSlot(slot);
    return fVoices[slot];
  }

  const unsigned char kSlotCount;
  unsigned char fVoices[kMaxSlots] = {1, 1, 1, 1};

 private:
  static unsigned char BoundedCount(unsigned char count) {
    if (count > kMaxSlots) {
      _Assert("CurrentVoiceInfo", __LINE__);
      return kMaxSlots;
    }
    return count;
  }
  void CheckSlot(TSlot slot) const {
    if (slot >= kSlotCount) _Assert("CurrentVoiceInfo", __LINE__);
  }
};
