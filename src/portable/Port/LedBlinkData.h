#pragma once
// The LED and level-meter values of one slot, as the synthesizer's blink
// messages report them.
//
// Each of the 40 value numbers holds a dual-bit value (0..3) and a
// multi-bit value (0..16383) in one 16-bit word, with one change flag per
// kind. The MIDI thread stores values (the decoder below); the main thread
// reads the changed ones, which clears their flags. Words and flags are
// atomic, so neither side ever takes a lock. The counts of set flags are
// worked out from the flags when asked, so they cannot disagree with them.

#include <atomic>
#include <cstdint>

#include "portable/Port/SysexReference.h"

class CLedBlinkData {
 public:
  static constexpr unsigned int kNumberOfValues = 40;
  static constexpr uint16_t kMultiBitMask = 0x3FFF;
  static constexpr uint16_t kDualBitMask = 0xC000;
  static constexpr int kDualBitShift = 14;
  static constexpr int kNumberOfSlots = 4;

  CLedBlinkData();
  CLedBlinkData(const CLedBlinkData&) = delete;
  CLedBlinkData& operator=(const CLedBlinkData&) = delete;

  // MIDI thread (or main thread). A value equal to the stored one changes
  // nothing; a number of 40 or more is ignored.
  void SetDualLed(unsigned int number, unsigned int value);
  void SetMultiLed(unsigned int number, unsigned int value);

  // Main thread: the value, marked as read.
  unsigned int GetDualLed(unsigned int number);
  unsigned int GetMultiLed(unsigned int number);
  bool IsDualLedChanged(unsigned int number) const;
  bool IsMultiLedChanged(unsigned int number) const;

  bool IsChanged() const;
  unsigned int CountDualChanged() const;
  unsigned int CountMultiChanged() const;

  // Keeps the values, forgets the changes.
  void MarkAllAsRead();
  // All values 0, nothing to redraw.
  void Clear();
  // All values 0 and every one changed, so every LED is redrawn as off.
  void ZeroData();

  // MIDI thread: decodes one complete blink message (flag check and
  // checksum already done by the caller) into the data of its slot.
  // `slotData` holds `numberOfSlots` slots, the synthesizer's slot count.
  // Returns false, touching nothing, for a slot the synthesizer does not
  // have or a message that is no blink message.
  static bool InterruptDecode(const CSysexReference& message, CLedBlinkData* slotData, int numberOfSlots);

 private:
  bool IsValidNumber(unsigned int number) const;

  std::atomic<uint16_t> fData[kNumberOfValues];
  std::atomic<bool> fDualBitChangeFlags[kNumberOfValues];
  std::atomic<bool> fMultiBitChangeFlags[kNumberOfValues];
};
