// Applying a full patch's complete dump (two areas of 126 modules, with
// cables, parameter values and names) to an empty patch, on stand-in
// areas. The counter "midi_share" is the time taken as a share of the time
// the same dump takes on a 31,250-baud MIDI cable (sysex 8-to-7 coding,
// ten bits a byte); the goal is under 0.01.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "Patch/StandInPatchUI.h"
#include "portable/BubbleAndMolecules/Bubble.h"
#include "portable/BubbleAndMolecules/CableMolecules.h"
#include "portable/BubbleAndMolecules/MIDIStream.h"
#include "portable/BubbleAndMolecules/ModuleDumpMolecules.h"
#include "portable/BubbleAndMolecules/ModuleParamLayout.h"
#include "support/TestResources.h"

namespace {

constexpr int kModules = 126;

// Every type has two parameters of 0..127.
class CLayout : public CModuleParamLayoutInterface {
 public:
  bool IsTypeRegistered(unsigned char) const override { return true; }
  unsigned char GetParamCount(unsigned char) const override { return 2; }
  TParamValue GetMaxParamValue(unsigned char, unsigned char) const override { return 127; }
};

void FillArea(CPatch& patch, EContext context) {
  CBubble bubble;
  auto* modules = new CMModuleDump;
  modules->fContext = context;
  auto* cables = new CMCableDump;
  cables->fContext = context;
  auto* params = new CMModuleParamDump;
  params->fContext = context;
  auto* names = new CMModuleNameDump;
  names->fContext = context;
  for (int i = 0; i < kModules; ++i) {
    auto id = static_cast<unsigned char>(i + 1);
    CMModuleDump::CModuleDumpItem item;
    item.fType = 3;
    item.fID = id;
    item.fXPos = static_cast<unsigned char>(i % 16);
    item.fYPos = static_cast<unsigned char>(i / 16 * 2);
    modules->ModuleListPushBack(item);
    params->AddParam(id, new CMModuleParamDump::TParamList{static_cast<TParamValue>(i % 128), 64}, 3);
    names->AddName(id, "Module" + std::to_string(id));
    if (i + 1 < kModules) {
      cables->CableListPushBack(CCableSegmentSpec(CConnector(id, 0, true),
                                                  CConnector(static_cast<unsigned char>(id + 1), 0, false),
                                                  kCableColorAudio));
    }
  }
  bubble.push_back(modules);
  bubble.push_back(cables);
  bubble.push_back(params);
  bubble.push_back(names);
  patch.BubbleInput(bubble);
}

// Seconds the dump takes on a MIDI cable.
double MidiSeconds(const CBubble& dump) {
  uint32_t bytes = 0;
  std::vector<unsigned char> buffer(1 << 16);
  for (const CMolecule* molecule : dump) {
    CMIDIOutStream stream(static_cast<uint32_t>(buffer.size()), buffer.data());
    molecule->WriteStream(stream);
    bytes += stream.GetUsedBytes();
  }
  const double coded = bytes * 8.0 / 7.0;
  return coded * 10.0 / 31250.0;
}

void BM_ApplyCompleteDump(benchmark::State& state) {
  testsupport::InstallStringResource("RSTR", 128, "40 {Unknown Patch} 41 {No Name}");
  CLayout layout;
  CModuleParamLayoutInterface::gLayout = &layout;
  standin::CPatchApp app;
  CPatch source;
  FillArea(source, kPoly);
  FillArea(source, kMono);
  source.ClearAllDirtyFlags();
  CBubble dump;
  source.GetCompletePatchDump(dump);
  const double midi = MidiSeconds(dump);

  double seconds = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    CPatch patch;
    patch.BubbleInput(dump);
    benchmark::DoNotOptimize(patch.IsPatchDirty());
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["midi_seconds"] = midi;
  state.counters["midi_share"] = seconds / static_cast<double>(state.iterations()) / midi;
  CModuleParamLayoutInterface::gLayout = nullptr;
}
BENCHMARK(BM_ApplyCompleteDump)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
