/*
 * Stores LED and meter values decoded from blink messages and tells the reader which of them
 * changed. InterruptDecode picks the slot, unpacks the values and passes them to SetDualLed or
 * SetMultiLed, which write the word and then raise the flag of that kind. The getters lower the
 * flag and then read the word. That opposite order is what keeps a change from being missed
 * between the two threads, so it has to survive any edit.
 */
#include "portable/Port/LedBlinkData.h"

#include "Core/Foundation/Debug.h"
#include "portable/Port/SysexFrame.h"

CLedBlinkData::CLedBlinkData() { Clear(); }

bool CLedBlinkData::IsValidNumber(unsigned int number) const {
  // The number is unsigned, so a negative one converted by a caller becomes huge and fails here
  // too.
  if (number < kNumberOfValues) return true;
  _Assert("LedBlinkData", __LINE__);
  return false;
}

void CLedBlinkData::SetDualLed(unsigned int number, unsigned int value) {
  if (!IsValidNumber(number)) return;
  const uint16_t old = fData[number].load(std::memory_order_relaxed);
  // Replaces the top two bits and keeps the 14 below. Value 3 becomes 0xC000; of a larger value
  // the low two bits count, so 5 is stored as 1.
  const uint16_t updated =
      static_cast<uint16_t>((old & kMultiBitMask) | ((value << kDualBitShift) & kDualBitMask));
  if (updated == old) return;
  // The value before its flag, so a reader that sees the flag sees it.
  fData[number].store(updated, std::memory_order_release);
  fDualBitChangeFlags[number].store(true, std::memory_order_release);
}

void CLedBlinkData::SetMultiLed(unsigned int number, unsigned int value) {
  if (!IsValidNumber(number)) return;
  const uint16_t old = fData[number].load(std::memory_order_relaxed);
  const uint16_t updated = static_cast<uint16_t>((old & kDualBitMask) | (value & kMultiBitMask));
  if (updated == old) return;
  fData[number].store(updated, std::memory_order_release);
  fMultiBitChangeFlags[number].store(true, std::memory_order_release);
}

unsigned int CLedBlinkData::GetDualLed(unsigned int number) {
  if (!IsValidNumber(number)) return 0;
  // Lowered before the value is read: a change that comes in between raises the flag again and is
  // at worst read twice. Lowering it afterwards could hide a value that was not read.
  fDualBitChangeFlags[number].exchange(false, std::memory_order_acq_rel);
  return (fData[number].load(std::memory_order_acquire) & kDualBitMask) >> kDualBitShift;
}

unsigned int CLedBlinkData::GetMultiLed(unsigned int number) {
  if (!IsValidNumber(number)) return 0;
  fMultiBitChangeFlags[number].exchange(false, std::memory_order_acq_rel);
  return fData[number].load(std::memory_order_acquire) & kMultiBitMask;
}

bool CLedBlinkData::IsDualLedChanged(unsigned int number) const {
  return IsValidNumber(number) && fDualBitChangeFlags[number].load(std::memory_order_acquire);
}

bool CLedBlinkData::IsMultiLedChanged(unsigned int number) const {
  return IsValidNumber(number) && fMultiBitChangeFlags[number].load(std::memory_order_acquire);
}

unsigned int CLedBlinkData::CountDualChanged() const {
  unsigned int count = 0;
  // The flags are loaded one by one, so while the MIDI thread stores values the sum is no snapshot
  // of a single moment.
  for (const auto& flag : fDualBitChangeFlags) count += flag.load(std::memory_order_acquire) ? 1 : 0;
  return count;
}

unsigned int CLedBlinkData::CountMultiChanged() const {
  unsigned int count = 0;
  for (const auto& flag : fMultiBitChangeFlags) count += flag.load(std::memory_order_acquire) ? 1 : 0;
  return count;
}

bool CLedBlinkData::IsChanged() const { return CountDualChanged() != 0 || CountMultiChanged() != 0; }

void CLedBlinkData::MarkAllAsRead() {
  for (unsigned int i = 0; i < kNumberOfValues; ++i) {
    fDualBitChangeFlags[i].store(false, std::memory_order_release);
    fMultiBitChangeFlags[i].store(false, std::memory_order_release);
  }
}

void CLedBlinkData::Clear() {
  for (unsigned int i = 0; i < kNumberOfValues; ++i) {
    fData[i].store(0, std::memory_order_release);
    fDualBitChangeFlags[i].store(false, std::memory_order_release);
    fMultiBitChangeFlags[i].store(false, std::memory_order_release);
  }
}

void CLedBlinkData::ZeroData() {
  for (unsigned int i = 0; i < kNumberOfValues; ++i) {
    fData[i].store(0, std::memory_order_release);
    fDualBitChangeFlags[i].store(true, std::memory_order_release);
    fMultiBitChangeFlags[i].store(true, std::memory_order_release);
  }
}

bool CLedBlinkData::InterruptDecode(const CSysexReference& message, CLedBlinkData* slotData, int numberOfSlots) {
  // MIDI thread: outside input is checked, never reported from here.
  if (slotData == nullptr || !CSysexFrame::IsBlinkData(message)) return false;
  const unsigned char* bytes = message.fData;
  const int slot = bytes[CSysexFrame::kPosChannel] & CSysexFrame::kSysexChannelMask;
  // Checked against both the caller's count and the fixed limit before the slot is used as an
  // index.
  if (slot >= numberOfSlots || slot >= kNumberOfSlots) return false;
  CLedBlinkData& data = slotData[slot];

  // Values stop before the checksum and the closing 0xF7.
  const bool hasCheckSum = (bytes[CSysexFrame::kPosChannel] & CSysexFrame::kSysexCheckSumFlag) != 0;
  // With a checksum two bytes at the end are left out, without one just the last.
  const int32_t payloadEnd = message.fSize - 1 - (hasCheckSum ? 1 : 0);
  constexpr int32_t kPosFirst = CSysexFrame::kPosMessageStart + 1;
  constexpr int32_t kPosValues = kPosFirst + 1;
  // No first number, hence nothing to store, but still a blink message for a known slot.
  if (payloadEnd <= kPosFirst) return true;
  const unsigned int first = bytes[kPosFirst];

  if (bytes[CSysexFrame::kPosMessageStart] == CSysexFrame::kMesBlinkMultiBit) {
    // Up to five values of two 7-bit bytes, low byte first: 0x10, 0x02 gives 16 + 256 = 272. A
    // pair cut off by the end of the payload is dropped. The bound on first + k keeps the
    // assertion in IsValidNumber from being reached on this thread.
    for (unsigned int k = 0; k < 5 && first + k < kNumberOfValues; ++k) {
      const int32_t low = kPosValues + 2 * static_cast<int32_t>(k);
      if (low + 1 >= payloadEnd) break;
      data.SetMultiLed(first + k, (bytes[low] & 0x7Fu) | ((bytes[low + 1] & 0x7Fu) << 7));
    }
  } else {
    // Up to 20 values, cut off at the last number: first 30 stops after 39, and first 45 stores
    // nothing.
    const unsigned int last = (first + 20 > kNumberOfValues) ? kNumberOfValues : first + 20;
    int32_t position = kPosValues;
    int phase = 0;
    for (unsigned int number = first; number < last && position < payloadEnd; ++number) {
      // Three values share a byte, lowest bits first: 0x39 gives 1, 2 and 3 for three numbers in a
      // row.
      data.SetDualLed(number, (bytes[position] >> (2 * phase)) & 0x03u);
      if (++phase == 3) {
        phase = 0;
        ++position;
      }
    }
  }
  return true;
}
