#pragma once
// Shared by the targets that put received MIDI together into messages:
// every message the assembler gives out is one whole system-exclusive
// message (a start, data bytes, an end).

#include <cstdlib>
#include <memory>

#include "portable/Port/RawSysex.h"
#include "portable/Port/SysexMIDIInput.h"

namespace fuzztarget {

inline void CheckMessage(const CRawSysex& message) {
  const int32_t size = message.GetSize();
  const unsigned char* bytes = message.GetBinary();
  if (size < 2 || bytes[0] != 0xF0 || bytes[size - 1] != 0xF7) std::abort();
  for (int32_t i = 1; i + 1 < size; ++i)
    if (bytes[i] >= 0x80) std::abort();
}

// Takes every complete message, checking each.
inline void PopAll(CSysexMIDIInput& input) {
  while (input.IsMessageAvailable()) {
    std::unique_ptr<CRawSysex> message(input.PopNextCompleteSysex());
    if (!message) break;
    CheckMessage(*message);
  }
}

}  // namespace fuzztarget
