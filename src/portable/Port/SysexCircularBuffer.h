#pragma once
// The receive ring: complete messages back to back, from the MIDI thread
// (the only writer) to the main thread (the only reader), without a lock.
//
// Both sides count bytes on, without wrap: the writer owns fWritten,
// the reader fReadBytes, and each only reads the other's counter. The
// positions in the ring are derived from the counters (the ring size
// divides 2^32), so no side ever copies a position the other is moving.
// A counter is published with release after the bytes it covers, and read
// with acquire before those bytes are touched.
//
// The reader also counts on in 64 bits (fReadTotal): a message's arrival
// is the count of bytes received before it, which the link compares with
// the count at each sending, so that no answer is paired with a sending
// made after it arrived, however long the ring has run. Each message also
// keeps the time the MIDI thread put it in (CTimer's clock, in us), so
// that the link can tell a message that came back sooner than any answer
// could.

#include <atomic>
#include <cstdint>

#include "portable/Port/SysexMIDIInput.h"

class CSysexMIDIInput::CCircularBuffer {
 public:
  static constexpr uint32_t kBufferSize = 65536;
  // The ring never holds more than this.
  static constexpr uint32_t kMaxHeldBytes = kBufferSize - 1;

  CCircularBuffer();

  // MIDI thread. False when the message was dropped (ring overrun).
  bool PushCompleteSysex(const CSysexReference& message);

  // Main thread.
  bool HasSysex() const;
  // `arrival` and `arrivedAtUS`, when given, receive the message's
  // arrival and the time it was put in.
  CRawSysex* PopNextCompleteSysex(uint64_t* arrival = nullptr, uint64_t* arrivedAtUS = nullptr);
  void Flush();
  // Bytes received so far: a message received from now on arrives at
  // this count or later.
  uint64_t ReceivedSoFar() const;

  bool IsOverRun() const { return fOverRunFlag.load(std::memory_order_acquire); }
  uint32_t BytesAvailable() const;
  uint32_t GetOverRunDropCount() const { return fOverRunDrops.load(std::memory_order_relaxed); }

 private:
  // Length of the oldest message, 0xF0 to 0xF7, or 0 when the ring does
  // not hold one where it should.
  int32_t GetLengthOfSysex(uint32_t readBytes, uint32_t available) const;
  void PopBytes(int32_t count, unsigned char* dest);
  // Moves the reader's counters up to `read` (main thread).
  void ReadUpTo(uint32_t read);

  // Every message holds at least two bytes: never more than this many in
  // the ring.
  static constexpr uint32_t kMostMessages = kBufferSize / 2;

  unsigned char fBuffer[kBufferSize];
  // When each message was put in, by the count of messages written.
  uint64_t fPutInAtUS[kMostMessages];
  // Bytes (low half) and messages (high half) written: one store
  // publishes a message and its time together.
  std::atomic<uint64_t> fWritten{0};
  std::atomic<uint32_t> fReadBytes{0};
  uint64_t fReadTotal = 0;     // main thread only
  uint32_t fReadMessages = 0;  // main thread only
  std::atomic<bool> fOverRunFlag{false};
  std::atomic<uint32_t> fOverRunDrops{0};
};
