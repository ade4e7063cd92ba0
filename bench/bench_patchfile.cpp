// Saves and loads a large patch file: two areas of 126 modules with 64
// values each, 255 cables each, and every map filled.

#include <benchmark/benchmark.h>

#include <string>

#include "File/PatchFileTestSupport.h"
#include "support/AssertionRecorder.h"

using namespace patchfiletest;

namespace {

// The largest maps a patch holds.
void FillMaps(CBubble& bubble) {
  // Molecules of any other type match none of the casts and stay as they are.
  for (CMolecule* molecule : bubble) {
    if (auto* knobs = dynamic_cast<CMKnobMapDump*>(molecule)) {
      for (unsigned char knob = 0; knob < CKnobMap::kKnobCount; ++knob)
        knobs->fMap.AddKnob(CParamSpec(kPoly, uint8_t(10 + knob), 1), knob);
    } else if (auto* ctrls = dynamic_cast<CMCtrlMapDump*>(molecule)) {
      // Runs to 120 inclusive, so 121 entries alternate between the areas: ctrl 7 gets kPoly and
      // 8, ctrl 8 gets kMono and 9.
      for (unsigned char ctrl = 0; ctrl <= 120; ++ctrl)
        ctrls->fMap.AddCtrl(CParamSpec(ctrl % 2 ? kPoly : kMono, uint8_t(1 + ctrl), 2), ctrl);
    } else if (auto* morphs = dynamic_cast<CMMorphMapDump*>(molecule)) {
      for (unsigned char i = 0; i < CMorphMap::kMaxMorphs; ++i)
        morphs->MorphMapAdd(CParamSpec(kPoly, uint8_t(40 + i), 3), CMorphSpec(i % 4, int8_t(i - 12)));
    }
  }
}

struct SLargePatch {
  SLargePatch() {
    // FillMaps adds only to molecules already in the bubble, so the dump has to be filled first.
    FillCompleteDump(fContainer.fBubble, 126, 64, 255);
    FillMaps(fContainer.fBubble);
    fContainer.fNotes = RichNotes();
  }
  testsupport::TempDir fDir;
  SContainer fContainer;
};

void BM_SaveLargePatch(benchmark::State& state) {
  SLargePatch patch;
  const auto path = patch.fDir / "large.pch";
  // Each pass saves to the same path with a new port, so passes after the first meet an existing
  // file.
  for (auto _ : state) {
    CPatchFilePort port;
    port.Save(SpecOf(path), patch.fContainer);
  }
  state.counters["bytes"] = double(filetest::Content(path).size());
}
BENCHMARK(BM_SaveLargePatch)->Unit(benchmark::kMillisecond);

void BM_LoadLargePatch(benchmark::State& state) {
  SLargePatch patch;
  const auto path = patch.fDir / "large.pch";
  CPatchFilePort().Save(SpecOf(path), patch.fContainer);
  for (auto _ : state) {
    // A new container for each pass keeps one load's molecules out of the next; building and
    // freeing it counts in the time.
    SContainer loaded;
    CPatchFilePort port;
    port.Load(SpecOf(path), loaded);
    benchmark::DoNotOptimize(loaded.fBubble.size());
  }
}
BENCHMARK(BM_LoadLargePatch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
