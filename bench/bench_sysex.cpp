// Framing and unframing a whole 99-patch bank (BankFraming.h).
//
// The counter cable_x_cpu is how many times longer the bank's bytes take
// on a 31,250 baud MIDI cable (10 bits a byte) than the CPU time spent;
// the editor's goal is above 1000 (under 0.1% of the cable time).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BankFraming.h"

namespace {

using namespace bankframing;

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
    if (!FrameAndUnframeBank(input, wireBytes)) state.SkipWithError("payload lost");
  }
  SetCableCounters(state, wireBytes);
}

BENCHMARK(BM_FrameBank)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnframeBank)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameAndUnframeBank)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
