// A received LED blink message of any content, decoded into the slots'
// blink data: it changes only the slot it names, or nothing.
//
// Input: the number of slots the caller offers (-1 to 5), then the message.

#include "FuzzTarget.h"
#include "portable/Port/LedBlinkData.h"
#include "portable/Port/SysexFrame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzztarget::CTaker taker(data, size);
  const int slotCount = int(taker.Byte() % 7) - 1;
  const fuzztarget::Bytes message(taker.Data(), taker.Data() + taker.Size());  // exactly its size
  CLedBlinkData slots[CLedBlinkData::kNumberOfSlots];
  for (CLedBlinkData& slot : slots) slot.MarkAllAsRead();  // any change shows as a flag
  const bool decoded =
      CLedBlinkData::InterruptDecode(CSysexReference(message.data(), int32_t(message.size())), slots, slotCount);
  const int target = message.size() > 2 ? (message[2] & CSysexFrame::kSysexChannelMask) : -1;
  if (decoded && target >= slotCount) std::abort();
  for (int s = 0; s < CLedBlinkData::kNumberOfSlots; ++s) {
    if (decoded && s == target) continue;
    if (slots[s].IsChanged()) std::abort();
  }
  return 0;
}
