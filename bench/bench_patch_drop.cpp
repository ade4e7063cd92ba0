// One copy drop of 60 modules with 200 cables into an area of 60 modules:
// clone of the dropped set, cut, adapt, placement, making room and the
// undo/redo molecules. The set lands over the area's modules, so every
// column pushes modules down.

#include <benchmark/benchmark.h>

#include <memory>

#include "Patch/StandInModule.h"
#include "portable/BubbleAndMolecules/Bubble.h"
#include "portable/BubbleAndMolecules/UndoRedo.h"
#include "portable/Patch/PatchData.h"

namespace {

constexpr unsigned char kPlain = 10;
constexpr int kModules = 60;
constexpr int kNets = 40;
constexpr int kCablesPerNet = 5;

// Modules in six columns, two rows high with a free row between.
void AddModules(CPatchData& data) {
  for (int i = 0; i < kModules; ++i) {
    standin::Add(data, kPlain, static_cast<unsigned char>(i + 1), static_cast<unsigned char>(i % 6),
                 static_cast<unsigned char>(i / 6 * 3), 2);
  }
}

// 40 nets, each an output with five inputs hanging from it in two chains.
void AddCables(CPatchData& data) {
  int input = 0;
  for (int net = 0; net < kNets; ++net) {
    CTree::CIterator base = data.fCableTree.push_back(
        CConnectorSpec(static_cast<unsigned char>(net + 1), 0, true, kCableColorAudio));
    CTree::CIterator parent = base;
    for (int k = 0; k < kCablesPerNet; ++k, ++input) {
      if (k == 3) parent = base;
      parent = data.fCableTree.insert(
          parent, CConnectorSpec(static_cast<unsigned char>(input / 4 + 1),
                                 static_cast<unsigned char>(input % 4), false, kCableColorAudio));
    }
  }
}

void BM_CopyDrop(benchmark::State& state) {
  CPatchData target(CPatchData::kDestroy, kPoly);
  AddModules(target);
  CPatchData clipboard(CPatchData::kDestroy, kPoly);
  AddModules(clipboard);
  AddCables(clipboard);

  std::size_t molecules = 0;
  for (auto _ : state) {
    std::unique_ptr<CPatchData> set(clipboard.Clone());
    set->CutForMergingWith(target);
    set->AdaptForMergingWith(target);
    set->AdjustPositionForDroppingOn(target, 0, 40, false);
    CUndoRedoPair pair(false);
    target.GetMakeRoomForMolecules(pair, *set);
    set->GetNewModulesMolecules(pair);
    molecules = pair.fRedo->size() + pair.fUndo->size();
    benchmark::DoNotOptimize(molecules);
  }
  state.counters["molecules"] = static_cast<double>(molecules);
}
BENCHMARK(BM_CopyDrop)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
