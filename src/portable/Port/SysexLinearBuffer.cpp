#include "portable/Port/SysexLinearBuffer.h"

namespace {
constexpr unsigned char kSysexStart = 0xF0;
constexpr unsigned char kSysexEnd = 0xF7;
constexpr unsigned char kFirstRealTime = 0xF8;
}  // namespace

CSysexMIDIInput::CLinearBuffer::CLinearBuffer()
    : fBuffer{}, fBytesAvailable{0, 0}, fHasStartFlag(false), fHasCompleteSysex(false), fWorkingBuffer(0) {}

int32_t CSysexMIDIInput::CLinearBuffer::AddSysexFragment(int32_t size, const unsigned char* bytes) {
  // Nothing here may report or allocate: this runs on the MIDI thread.
  // Each message is judged on its own bytes, so a fragment that ends one
  // message and holds the next gives two messages.
  for (int32_t i = 0; i < size;) {
    const unsigned char b = bytes[i++];
    if (!fHasStartFlag) {
      if (b == kSysexStart) {  // bytes before a start are ignored
        StartMessage();
        Append(b);
      }
      continue;
    }
    if (b == kSysexStart) {
      // The message being collected lost its end; this one starts anew.
      AbandonMessage(fCutShortCount);
      StartMessage();
      Append(b);
    } else if (b >= kFirstRealTime) {
      // Real-time bytes may sit inside a message on the cable; they are
      // not part of it.
    } else if (b == kSysexEnd) {
      if (Append(b)) {
        SwapWorkingBuffer();
        return i;
      }
    } else if (b & 0x80) {
      // Any other status byte ends a system-exclusive message unfinished.
      AbandonMessage(fCutShortCount);
    } else {
      Append(b);
    }
  }
  return size;
}

CSysexReference CSysexMIDIInput::CLinearBuffer::GetBuffer() const {
  if (!fHasCompleteSysex) return CSysexReference();
  const int complete = 1 - fWorkingBuffer;
  return CSysexReference(fBuffer[complete], fBytesAvailable[complete]);
}

void CSysexMIDIInput::CLinearBuffer::StartMessage() {
  fHasStartFlag = true;
  fBytesAvailable[fWorkingBuffer] = 0;
}

void CSysexMIDIInput::CLinearBuffer::AbandonMessage(std::atomic<uint32_t>& reason) {
  reason.fetch_add(1, std::memory_order_relaxed);
  fHasStartFlag = false;
  fBytesAvailable[fWorkingBuffer] = 0;
}

bool CSysexMIDIInput::CLinearBuffer::Append(unsigned char byte) {
  int32_t& count = fBytesAvailable[fWorkingBuffer];
  if (count + 1 >= kBufferSize) {
    // Dropped whole; the assembler waits for the next start.
    AbandonMessage(fTooLongCount);
    return false;
  }
  fBuffer[fWorkingBuffer][count++] = byte;
  return true;
}

void CSysexMIDIInput::CLinearBuffer::SwapWorkingBuffer() {
  // The caller passes every complete message on before adding more bytes,
  // so the other buffer is always free here.
  fWorkingBuffer = static_cast<unsigned char>(1 - fWorkingBuffer);
  fBytesAvailable[fWorkingBuffer] = 0;
  fHasStartFlag = false;
  fHasCompleteSysex = true;
}
