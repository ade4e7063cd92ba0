#pragma once
// The assembler: collects one message at a time from fragments.
//
// Two buffers: one collects the message being received, the other holds
// the message just completed until it has been passed on. Runs on the MIDI
// thread only; the drop counters are read from the main thread.

#include <atomic>
#include <cstdint>

#include "portable/Port/SysexMIDIInput.h"

class CSysexMIDIInput::CLinearBuffer {
 public:
  // A message of this many bytes or more is dropped.
  static constexpr int32_t kBufferSize = 8192;

  CLinearBuffer();

  // Takes bytes from the front of the fragment up to the end of the first
  // message that completes in it, or the whole fragment. Returns the bytes
  // consumed: at least 1 for a fragment that is not empty.
  int32_t AddSysexFragment(int32_t size, const unsigned char* bytes);

  bool HasCompleteSysex() const { return fHasCompleteSysex; }
  // The complete message; valid until DisposeCompleteSysex.
  CSysexReference GetBuffer() const;
  void DisposeCompleteSysex() { fHasCompleteSysex = false; }

  uint32_t GetTooLongCount() const { return fTooLongCount.load(std::memory_order_relaxed); }
  uint32_t GetCutShortCount() const { return fCutShortCount.load(std::memory_order_relaxed); }

 private:
  void StartMessage();
  void AbandonMessage(std::atomic<uint32_t>& reason);
  // False when the byte made the message too long (it is then dropped).
  bool Append(unsigned char byte);
  void SwapWorkingBuffer();

  unsigned char fBuffer[2][kBufferSize];
  int32_t fBytesAvailable[2];
  bool fHasStartFlag;
  bool fHasCompleteSysex;
  unsigned char fWorkingBuffer;
  std::atomic<uint32_t> fTooLongCount{0};
  std::atomic<uint32_t> fCutShortCount{0};
};
