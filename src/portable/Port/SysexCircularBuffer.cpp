#include "portable/Port/SysexCircularBuffer.h"

#include <cstring>

#include "Core/Foundation/Debug.h"
#include "Core/Foundation/Timer.h"

namespace {
constexpr uint32_t kMask = CSysexMIDIInput::CCircularBuffer::kBufferSize - 1;
uint32_t BytesOf(uint64_t written) { return static_cast<uint32_t>(written); }
uint32_t MessagesOf(uint64_t written) { return static_cast<uint32_t>(written >> 32); }
static_assert((CSysexMIDIInput::CCircularBuffer::kBufferSize & kMask) == 0, "the ring size must be a power of two");
}  // namespace

CSysexMIDIInput::CCircularBuffer::CCircularBuffer() : fBuffer{}, fPutInAtUS{} {}

uint32_t CSysexMIDIInput::CCircularBuffer::BytesAvailable() const {
  return BytesOf(fWritten.load(std::memory_order_acquire)) - fReadBytes.load(std::memory_order_acquire);
}

bool CSysexMIDIInput::CCircularBuffer::PushCompleteSysex(const CSysexReference& message) {
  // MIDI thread: no report, no allocation. The assembler only hands over
  // whole messages; anything else is refused quietly.
  const uint32_t size = static_cast<uint32_t>(message.fSize);
  if (message.fData == nullptr || message.fSize < 2 || message.fData[0] != 0xF0 ||
      message.fData[message.fSize - 1] != 0xF7)
    return false;

  if (fOverRunFlag.load(std::memory_order_acquire)) {
    fOverRunDrops.fetch_add(1, std::memory_order_relaxed);
    return false;
  }
  const uint64_t writtenBoth = fWritten.load(std::memory_order_relaxed);  // ours
  const uint32_t written = BytesOf(writtenBoth);
  const uint32_t messages = MessagesOf(writtenBoth);
  const uint32_t read = fReadBytes.load(std::memory_order_acquire);
  if ((written - read) + size > kMaxHeldBytes) {
    fOverRunFlag.store(true, std::memory_order_release);
    fOverRunDrops.fetch_add(1, std::memory_order_relaxed);
    return false;
  }

  const uint32_t position = written & kMask;
  const uint32_t first = (size < kBufferSize - position) ? size : kBufferSize - position;
  std::memcpy(fBuffer + position, message.fData, first);
  if (first < size) std::memcpy(fBuffer, message.fData + first, size - first);
  // The messages in the ring are fewer than kMostMessages: this slot's
  // message was read.
  fPutInAtUS[messages % kMostMessages] = NSRavlin::CTimer::GetSystemUS();
  // Published only now that every byte is in place.
  fWritten.store((uint64_t{messages + 1} << 32) | (written + size), std::memory_order_release);
  return true;
}

bool CSysexMIDIInput::CCircularBuffer::HasSysex() const { return !IsOverRun() && BytesAvailable() > 0; }

int32_t CSysexMIDIInput::CCircularBuffer::GetLengthOfSysex(uint32_t readBytes, uint32_t available) const {
  if (fBuffer[readBytes & kMask] != 0xF0) return 0;
  for (uint32_t i = 1; i < available; ++i)
    if (fBuffer[(readBytes + i) & kMask] == 0xF7) return static_cast<int32_t>(i + 1);
  return 0;
}

uint64_t CSysexMIDIInput::CCircularBuffer::ReceivedSoFar() const {
  const uint32_t read = fReadBytes.load(std::memory_order_relaxed);  // ours
  return fReadTotal + (BytesOf(fWritten.load(std::memory_order_acquire)) - read);
}

void CSysexMIDIInput::CCircularBuffer::ReadUpTo(uint32_t read) {
  fReadTotal += read - fReadBytes.load(std::memory_order_relaxed);
  fReadBytes.store(read, std::memory_order_release);
}

CRawSysex* CSysexMIDIInput::CCircularBuffer::PopNextCompleteSysex(uint64_t* arrival, uint64_t* arrivedAtUS) {
  if (IsOverRun()) return nullptr;
  const uint32_t written = BytesOf(fWritten.load(std::memory_order_acquire));
  const uint32_t read = fReadBytes.load(std::memory_order_relaxed);  // ours
  const uint32_t available = written - read;
  if (available == 0) {
    _Assert("SysexCircularBuffer", __LINE__);
    return nullptr;
  }
  const int32_t length = GetLengthOfSysex(read, available);
  if (length == 0) {
    // The writer only stores whole messages; a ring that does not start
    // with one is discarded rather than read out of step.
    _Assert("SysexCircularBuffer", __LINE__);
    Flush();
    return nullptr;
  }
  auto* message = new CRawSysex(length);
  if (arrival != nullptr) *arrival = fReadTotal;
  if (arrivedAtUS != nullptr) *arrivedAtUS = fPutInAtUS[fReadMessages % kMostMessages];
  ++fReadMessages;
  PopBytes(length, message->GetBinary());
  return message;
}

void CSysexMIDIInput::CCircularBuffer::PopBytes(int32_t count, unsigned char* dest) {
  const uint32_t read = fReadBytes.load(std::memory_order_relaxed);
  const uint32_t available = BytesOf(fWritten.load(std::memory_order_acquire)) - read;
  if (count < 0 || static_cast<uint32_t>(count) > available || dest == nullptr) {
    _Assert("SysexCircularBuffer", __LINE__);
    return;
  }
  const uint32_t size = static_cast<uint32_t>(count);
  const uint32_t position = read & kMask;
  const uint32_t first = (size < kBufferSize - position) ? size : kBufferSize - position;
  std::memcpy(dest, fBuffer + position, first);
  if (first < size) std::memcpy(dest + first, fBuffer, size - first);
  ReadUpTo(read + size);
}

void CSysexMIDIInput::CCircularBuffer::Flush() {
  // The reader moves up to what the writer has published, never to where
  // the writer may be copying; a message pushed meanwhile is either kept
  // whole or lost whole. The overrun ends only after the reader moved, so
  // the writer never sees a cleared flag with the old read count.
  const uint64_t written = fWritten.load(std::memory_order_acquire);
  ReadUpTo(BytesOf(written));
  fReadMessages = MessagesOf(written);
  fOverRunFlag.store(false, std::memory_order_release);
}
