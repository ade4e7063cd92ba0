// The MIDI thread pushes fragments while the main thread reads: no message
// may be lost or torn until the ring is full. Built for ThreadSanitizer
// too (a build with -DQUORVEX_SANITIZE=thread).

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "MoreAPI/LoopbackBackend.h"
#include "MoreAPI/MIDIBackend.h"
#include "portable/Port/SysexMIDIInput.h"

namespace {

using Bytes = std::vector<unsigned char>;

uint32_t Next(uint32_t& seed) {
  seed = seed * 1664525u + 1013904223u;
  return seed >> 8;
}

// Message `number`: its number in three 7-bit bytes, then bytes that
// follow from the number and the position, so a torn or shifted message
// shows.
Bytes Message(uint32_t number, size_t size) {
  Bytes m(size);
  m[0] = 0xF0;
  m[1] = number & 0x7F;
  m[2] = (number >> 7) & 0x7F;
  m[3] = (number >> 14) & 0x7F;
  for (size_t i = 4; i + 1 < size; ++i) m[i] = static_cast<unsigned char>((number * 31 + i * 7) & 0x7F);
  m[size - 1] = 0xF7;
  return m;
}

size_t SizeOf(uint32_t number) { return 5 + (number * 2654435761u >> 7) % 700; }

// Checks one received message; returns its number, or -1 when torn.
long Check(const CRawSysex& got) {
  if (got.GetSize() < 5) return -1;
  const unsigned char* b = got.GetBinary();
  const uint32_t number = b[1] | (b[2] << 7) | (b[3] << 14);
  if (static_cast<size_t>(got.GetSize()) != SizeOf(number)) return -1;
  const Bytes want = Message(number, SizeOf(number));
  return Bytes(b, b + got.GetSize()) == want ? static_cast<long>(number) : -1;
}

// The writer's stream: the messages cut into random fragments, so that a
// fragment may end one message, hold several and start another.
// With a reader count given, the writer stays well below the ring's size;
// with a gate too, at message `gate` it hands over all it holds, waits
// until the reader has read everything before it, and then writes unpaced.
template <typename TPush>
void PushAll(uint32_t count, uint32_t seed, TPush push, const std::atomic<uint32_t>* readCount = nullptr,
             uint32_t gate = 0) {
  Bytes pending;
  for (uint32_t n = 0; n < count; ++n) {
    if (readCount != nullptr && (gate == 0 || n < gate)) {
      while (n - readCount->load() > 60) std::this_thread::yield();
    } else if (readCount != nullptr && n == gate) {
      if (!pending.empty()) push(pending.data(), pending.size());
      pending.clear();
      while (readCount->load() < gate) std::this_thread::yield();
    }
    const Bytes m = Message(n, SizeOf(n));
    pending.insert(pending.end(), m.begin(), m.end());
    while (pending.size() > 1500 || (n + 1 == count && !pending.empty())) {
      const size_t size = std::min<size_t>(pending.size(), 1 + Next(seed) % 1500);
      push(pending.data(), size);
      pending.erase(pending.begin(), pending.begin() + static_cast<long>(size));
    }
  }
}

// The MIDI thread of the unpaced tests: pushes `count` messages straight
// into `input`, as fast as it can (after the gate, when one is given).
// Joined when it goes, so that a test ended early by a failed ASSERT still
// ends cleanly.
class UnpacedWriter {
 public:
  UnpacedWriter(CSysexMIDIInput& input, uint32_t count, uint32_t seed,
                const std::atomic<uint32_t>* readCount = nullptr, uint32_t gate = 0)
      : fThread([this, &input, count, seed, readCount, gate] {
          PushAll(
              count, seed,
              [&](const unsigned char* b, size_t n) { input.InterruptAddSysexFragment(b, static_cast<int32_t>(n)); },
              readCount, gate);
          fDone.store(true);
        }) {}
  ~UnpacedWriter() { Join(); }
  UnpacedWriter(const UnpacedWriter&) = delete;
  UnpacedWriter& operator=(const UnpacedWriter&) = delete;

  bool IsDone() const { return fDone.load(); }
  void Join() {
    if (fThread.joinable()) fThread.join();
  }

 private:
  std::atomic<bool> fDone{false};  // before the thread, which sets it
  std::thread fThread;
};

TEST(SysexStress, PacedWriterLosesAndTearsNothing) {
  // Through the whole receive path: loopback service, back-end input,
  // parser, assembler and ring.
  struct Parser : NSRavlin::CMIDIInputParser, CSysexMIDIInput {
    Parser() { EnableInterruptHandleSysex(true); }
    void InterruptHandleSysex(NSRavlin::CMIDIInput*, int32_t, const unsigned char* b, int32_t n) override {
      InterruptAddSysexFragment(b, n);
    }
  } parser;
  NSRavlin::CMIDIInputRegistry inputs;
  NSRavlin::CMIDIOutputRegistry outputs;
  auto loopback = std::make_unique<NSRavlin::CLoopbackBackend>();
  NSRavlin::CLoopbackPeer& peer = loopback->AddPeer("Synth", "Synth in");
  NSRavlin::InitCoreMIDI("QvxI", "QvxO", std::move(loopback));
  std::unique_ptr<NSRavlin::CMIDIInput> input(inputs.GetRegistered(0)->Create(&parser));

  constexpr uint32_t kCount = 20000;
  std::atomic<uint32_t> read{0};
  std::atomic<bool> done{false};
  std::thread midi([&] {
    PushAll(kCount, 7, [&](const unsigned char* b, size_t n) { peer.Send(b, n); }, &read);
    done.store(true);
  });
  long expected = 0;
  while (!done.load() || parser.IsMessageAvailable()) {
    if (!parser.IsMessageAvailable()) {
      std::this_thread::yield();
      continue;
    }
    std::unique_ptr<CRawSysex> got(parser.PopNextCompleteSysex());
    ASSERT_EQ(Check(*got), expected);
    read.store(static_cast<uint32_t>(++expected));
  }
  midi.join();
  EXPECT_EQ(expected, static_cast<long>(kCount));
  EXPECT_FALSE(parser.IsOverRun());
  input.reset();
  NSRavlin::DeinitCoreMIDI();
}

TEST(SysexStress, UnpacedWriterLosesNothingUntilTheRingIsFull) {
  CSysexMIDIInput input;
  constexpr uint32_t kCount = 20000;
  constexpr uint32_t kGate = 1000;
  // The writer waits at the gate until the reader has read every message
  // before it; the reader then stops reading, so the ring fills with no
  // pop racing the writer's check of the room left.
  std::atomic<uint32_t> readCount{0};
  UnpacedWriter midi(input, kCount, 11, &readCount, kGate);
  // A failed ASSERT below must not leave the writer waiting at the gate.
  struct OpenGate {
    std::atomic<uint32_t>& count;
    ~OpenGate() { count.store(kGate); }
  } openGate{readCount};
  uint32_t read = 0;
  while (read < kGate) {
    if (!input.IsMessageAvailable()) continue;
    std::unique_ptr<CRawSysex> got(input.PopNextCompleteSysex());
    ASSERT_NE(got, nullptr);
    ASSERT_EQ(Check(*got), static_cast<long>(read));
    readCount.store(++read);
  }
  while (!input.IsOverRun() && !midi.IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  midi.Join();
  ASSERT_TRUE(input.IsOverRun());
  // Messages read..first-1 were still stored when message `first` found no
  // room: the first loss came only when the ring was truly full.
  const uint32_t first = kCount - input.GetOverRunDropCount();
  ASSERT_GE(first, read);
  size_t stored = 0;
  for (uint32_t n = read; n < first; ++n) stored += SizeOf(n);
  EXPECT_LE(stored, 65535u);
  EXPECT_GT(stored + SizeOf(first), 65535u);
}

TEST(SysexStress, FlushWhileTheWriterPushesNeverLeavesTheReaderInsideAMessage) {
  CSysexMIDIInput input;
  constexpr uint32_t kCount = 20000;
  UnpacedWriter midi(input, kCount, 13);
  long last = -1;
  uint32_t turns = 0;
  while (!midi.IsDone() || input.IsMessageAvailable()) {
    if (++turns % 8 == 0) input.Flush();  // also ends any overrun
    if (!input.IsMessageAvailable()) continue;
    std::unique_ptr<CRawSysex> got(input.PopNextCompleteSysex());
    if (!got) {
      // An overrun may begin between the check and the pop; a reader left
      // inside a message would instead raise an assertion, failing the test.
      ASSERT_TRUE(input.IsOverRun());
      continue;
    }
    const long number = Check(*got);
    ASSERT_GT(number, last) << "torn or out of order";
    last = number;
  }
}

}  // namespace
