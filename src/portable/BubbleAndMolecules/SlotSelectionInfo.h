#pragma once
// Which slots are selected on a synthesizer.
//
// Kept inline: the slot selection molecule below the synth layer embeds it.

#include "Core/Foundation/Debug.h"
#include "portable/Utility/CheckedEnum.h"

class CSlotSelectionInfo {
 public:
  using TSlot = CRange<unsigned char, 0, 3, TagSlotNumber>;
  using TSlotOrNone = CRangeAddOff<unsigned char, 0, 3, TagSlotNumber>;

  static constexpr unsigned char kMaxSlots = 4;

  // A count above 4 is reported and taken as 4, so no loop over the slots
  // runs past the flags.
  explicit CSlotSelectionInfo(unsigned char slotCount) : kSlotCount(BoundedCount(slotCount)) {}
  CSlotSelectionInfo(const CSlotSelectionInfo&) = default;

  // Copies the source's flags (bounded by 4 and the source's count, not by
  // this one's); this record keeps its own count.
  CSlotSelectionInfo& operator=(const CSlotSelectionInfo& other) {
    const unsigned copied = other.kSlotCount < kMaxSlots ? other.kSlotCount : kMaxSlots;
    for (unsigned slot = 0; slot < kMaxSlots; ++slot) {
      fEnabled[slot] = slot < copied ? other.fEnabled[slot] : false;
    }
    return *this;
  }

  void SetStatus(TSlot slot, bool selected) {
    CheckSlot(slot);
    fEnabled[slot] = selected;
  }
  bool GetStatus(TSlot slot) const {
    CheckSlot(slot);
    return fEnabled[slot];
  }

  // Makes the slot the only selected one, unless it is selected already
  // (then the others stay too). True when the selection changed.
  bool SelectSlot(TSlot slot) {
    CheckSlot(slot);
    if (fEnabled[slot]) return false;
    for (unsigned other = 0; other < kSlotCount; ++other) fEnabled[other] = false;
    fEnabled[slot] = true;
    return true;
  }

  // Adds or removes a slot, keeping at least one selected. True when the
  // removed slot held the focus; the new focus is then in `newFocus`: the
  // nearest selected slot below, else the nearest above.
  bool ToggleSlot(TSlot slot, TSlotOrNone oldFocus, TSlot& newFocus) {
    CheckSlot(slot);
    if (!fEnabled[slot]) {
      fEnabled[slot] = true;
      return false;
    }
    int selectedCount = 0;
    int below = -1;
    int above = -1;
    for (int other = 0; other < kSlotCount; ++other) {
      if (!fEnabled[other]) continue;
      ++selectedCount;
      if (other < slot) below = other;
      if (other > slot && above < 0) above = other;
    }
    if (selectedCount <= 1) return false;
    fEnabled[slot] = false;
    if (oldFocus != slot) return false;
    newFocus = static_cast<unsigned char>(below >= 0 ? below : above);
    return true;
  }

  const unsigned char kSlotCount;
  bool fEnabled[kMaxSlots] = {false, false, false, false};

 private:
  static unsigned char BoundedCount(unsigned char count) {
    if (count > kMaxSlots) {
      _Assert("SlotSelectionInfo", __LINE__);
      return kMaxSlots;
    }
    return count;
  }
  void CheckSlot(TSlot slot) const {
    if (slot >= kSlotCount) _Assert("SlotSelectionInfo", __LINE__);
  }
};
