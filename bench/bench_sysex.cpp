// Framing and unframing a whole 99-patch bank.
//
// Each patch is taken at the worst case: a full outgoing command stream
// (8191 bytes of molecules) cut into 166-byte pieces, every piece 8-to-7
// coded and checksummed. Unframing is the receive path: assembly from
// fragments, the ring, the header and checksum tests, and Unpack.
//
// The counter cable_x_cpu is how many times longer the bank's bytes take
// on a 31,250 baud MIDI cable (10 bits a byte) than the CPU time spent;
// the editor's goal is above 1000 (under 0.1% of the cable time).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "portable/Port/PortMessage.h"
#include "portable/Port/SysexFrame.h"
#include "portable/Port/SysexMIDIInput.h"

namespace {

constexpr int kPatches = 99;
constexpr int32_t kPatchBytes = 8191;
constexpr int32_t kPieceBytes = 166;
constexpr int32_t kFragmentBytes = 64;
constexpr double kCableBytesPerSecond = 31250.0 / 10.0;

const std::vector<unsigned char>& Patch() {
  static const std::vector<unsigned char> patch = [] {
    std::vector<unsigned char> bytes(kPatchBytes);
    for (int32_t i = 0; i < kPatchBytes; ++i) bytes[static_cast<size_t>(i)] = static_cast<unsigned char>(i * 151 + 7);
    return bytes;
  }();
  return patch;
}

// Frames one patch; returns the framed bytes in order.
std::vector<unsigned char> FramePatch(int slot) {
  std::vector<unsigned char> wire;
  const std::vector<unsigned char>& patch = Patch();
  for (int32_t at = 0; at < kPatchBytes; at += kPieceBytes) {
    CPortMessage::CMessageInfo info;
    info.fRawData = patch.data() + at;
    info.fSize = std::min(kPieceBytes, kPatchBytes - at);
    info.fChannel = static_cast<unsigned char>(slot & 3);
    info.fDo8To7Convert = true;
    info.fBubbleBegin = at == 0;
    info.fBubbleEnd = at + info.fSize == kPatchBytes;
    info.fVoidSession = false;
    info.fSessionNumber = 5;
    CPortMessage message(info);
    wire.insert(wire.end(), message.GetData(), message.GetData() + message.GetMessageSize());
  }
  return wire;
}

// Assembles, checks and unpacks a stream of frames; returns payload bytes.
int64_t UnframeStream(CSysexMIDIInput& input, const std::vector<unsigned char>& wire) {
  static unsigned char unpacked[7159];
  int64_t payload = 0;
  for (size_t at = 0; at < wire.size(); at += kFragmentBytes) {
    const size_t size = std::min<size_t>(kFragmentBytes, wire.size() - at);
    input.InterruptAddSysexFragment(wire.data() + at, static_cast<int32_t>(size));
    while (input.IsMessageAvailable()) {
      std::unique_ptr<CRawSysex> message(input.PopNextCompleteSysex());
      const CSysexReference ref(message->GetBinary(), message->GetSize());
      if (!CSysexFrame::IsQuorvexSysex(ref) || !CSysexFrame::IsCheckSumOK(ref)) continue;
      int32_t unpackedSize = 0;
      if (CSysexFrame::Unpack(message->GetBinary(), message->GetSize(), unpacked, sizeof unpacked, unpackedSize))
        payload += unpackedSize - 6;
    }
  }
  return payload;
}

void SetCableCounters(benchmark::State& state, int64_t wireBytes) {
  state.counters["wire_bytes"] = static_cast<double>(wireBytes);
  state.counters["cable_s"] = static_cast<double>(wireBytes) / kCableBytesPerSecond;
  state.counters["cable_x_cpu"] = benchmark::Counter(static_cast<double>(wireBytes) / kCableBytesPerSecond,
                                                     benchmark::Counter::kIsIterationInvariantRate);
}

void BM_FrameBank(benchmark::State& state) {
  int64_t wireBytes = 0;
  for (auto _ : state) {
    wireBytes = 0;
    for (int p = 0; p < kPatches; ++p) {
      const std::vector<unsigned char> wire = FramePatch(p);
      wireBytes += static_cast<int64_t>(wire.size());
      benchmark::DoNotOptimize(wire.data());
    }
  }
  SetCableCounters(state, wireBytes);
}

void BM_UnframeBank(benchmark::State& state) {
  std::vector<std::vector<unsigned char>> bank;
  int64_t wireBytes = 0;
  for (int p = 0; p < kPatches; ++p) {
    bank.push_back(FramePatch(p));
    wireBytes += static_cast<int64_t>(bank.back().size());
  }
  CSysexMIDIInput input;
  for (auto _ : state) {
    int64_t payload = 0;
    for (const auto& wire : bank) payload += UnframeStream(input, wire);
    if (payload != int64_t{kPatches} * kPatchBytes) state.SkipWithError("payload lost");
  }
  SetCableCounters(state, wireBytes);
}

void BM_FrameAndUnframeBank(benchmark::State& state) {
  CSysexMIDIInput input;
  int64_t wireBytes = 0;
  for (auto _ : state) {
    wireBytes = 0;
    int64_t payload = 0;
    for (int p = 0; p < kPatches; ++p) {
      const std::vector<unsigned char> wire = FramePatch(p);
      wireBytes += static_cast<int64_t>(wire.size());
      payload += UnframeStream(input, wire);
    }
    if (payload != int64_t{kPatches} * kPatchBytes) state.SkipWithError("payload lost");
  }
  SetCableCounters(state, wireBytes);
}

BENCHMARK(BM_FrameBank)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnframeBank)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameAndUnframeBank)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
