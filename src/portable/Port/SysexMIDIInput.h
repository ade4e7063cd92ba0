#pragma once
// Puts received system-exclusive fragments together into complete
// messages on the MIDI thread and hands them to the main thread.
//
// MIDI thread: InterruptAddSysexFragment, which asks InterruptKeepSysex
// about each complete message and pushes the kept ones into a ring.
// Main thread: IsMessageAvailable, PopNextCompleteSysex, Flush.
// No lock is taken and the MIDI thread allocates nothing: both buffers
// are made once, by the constructor.

#include <cstdint>
#include <memory>

#include "portable/Port/RawSysex.h"
#include "portable/Port/SysexReference.h"

class CSysexMIDIInput {
 public:
  class CLinearBuffer;    // the assembler, SysexLinearBuffer.h
  class CCircularBuffer;  // the receive ring, SysexCircularBuffer.h

  CSysexMIDIInput();
  virtual ~CSysexMIDIInput();
  CSysexMIDIInput(const CSysexMIDIInput&) = delete;
  CSysexMIDIInput& operator=(const CSysexMIDIInput&) = delete;

  // MIDI thread: one fragment as it came in; it may hold pieces of several
  // messages and bytes between them.
  void InterruptAddSysexFragment(const unsigned char* bytes, int32_t size);
  // MIDI thread: whether a complete message goes on to the main thread.
  virtual bool InterruptKeepSysex(const CSysexReference& message);

  // Main thread. A complete message is waiting and the ring is not overrun.
  bool IsMessageAvailable();
  // The oldest message, owned by the caller; asserts that one is waiting.
  // Null without a report when an overrun began after IsMessageAvailable.
  // `arrival`, when given, receives the count of bytes received before
  // the message; `arrivedAtUS` when the MIDI thread received it, on
  // CTimer's clock.
  CRawSysex* PopNextCompleteSysex(uint64_t* arrival = nullptr, uint64_t* arrivedAtUS = nullptr);
  // Main thread: the count of bytes received so far; a message received
  // from now on has an arrival at least this.
  uint64_t ReceivedSoFar() const;
  // Discards every unread message and ends an overrun.
  void Flush();
  bool IsOverRun() const;
  // Frees both buffers; later fragments are ignored.
  void Dispose();

  // Messages the MIDI thread dropped: longer than the assembler holds,
  // cut short by a new start or a status byte, or refused by a full ring.
  uint32_t GetTooLongCount() const;
  uint32_t GetCutShortCount() const;
  uint32_t GetOverRunDropCount() const;

 private:
  // Reports on the main thread what the MIDI thread could only count.
  void ReportInterruptDrops();

  std::unique_ptr<CCircularBuffer> fCircularBuffer;
  std::unique_ptr<CLinearBuffer> fLinearBuffer;
  uint32_t fReportedTooLong = 0;
};

// Self-test over a fresh input: traces what comes out of a fixed byte
// sequence fed in fragments of three bytes.
void SysexComUnitTest();
