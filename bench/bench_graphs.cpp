// One Draw of each graph kind on the shared scratch bitmap and its copy to
// a headless window, with a canvas open as in the window's update pass.
// Target: under 50 microseconds each, with no heap allocation while drawing
// (the "allocs" counter counts operator new calls per Draw).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "Graphs/GraphTestSupport.h"

namespace {
// Atomic because operator new may run on any thread of the process. The count only grows, so
// readers take the difference of two loads.
std::atomic<uint64_t> gAllocations{0};
}

// Replaces the allocator for the whole program, so library and framework allocations are counted
// along with the drawing code's own. The default array form ends up here too. Size zero is raised
// to 1 because malloc(0) may return null, which would be turned into bad_alloc although memory is
// not short.
void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Memory from the operator new above comes from malloc, so both delete forms must release it with
// free. Frees are not counted.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace graphtest;

namespace {

// Builds one graph of type TGraph from its parameter values, draws it once to warm up, counts
// allocations over 100 draws and only then enters the timed loop. `zoom` has an effect for
// CPnlNoteSeqGraph alone; the other graph kinds ignore it.
template <class TGraph>
void DrawGraph(benchmark::State& state, std::vector<int> values, unsigned char zoom = 3) {
  ctltest::EnsureApplication();
  CPainterTestApplication app;
  InstallSyntheticImages(app);
  // The images are registered ahead of Graph::InitBitmaps; keep that order when adding one.
  app.Register(TBitmapID(271), ScrollBarImage());
  Graph::InitBitmaps();
  {
    // The inner block ends the life of the canvas, the graph, the container and the window, in
    // that order, before the shared bitmaps are disposed below.
    ctltest::CTestWindow window(320, 200);
    CRecordingContainer box(window.GetRootView());
    auto placed = Place<TGraph>(box, values);
    // Decided at compile time, so the other graph types need not accept this data. The zoom byte
    // is written first and 20 second, and the read/write operation is reset before the graph gets
    // the data.
    if constexpr (std::is_same_v<TGraph, CPnlNoteSeqGraph>) {
      CCustomData data;
      data.WriteCustomUBYTE(zoom);
      data.WriteCustomUBYTE(20);
      data.ResetRWOperation();
      placed->SetCustomData(data);
    }
    // As in the window's update pass, a canvas is open while items draw.
    CCanvas open(window.GetRootView()->GetCanvasSpec());
    placed->Draw();  // caches filled before timing
    // Allocations counted over plain draws, apart from the timing loop.
    const uint64_t before = gAllocations.load();
    for (int i = 0; i < 100; ++i) placed->Draw();
    // An average over the 100 draws: a single allocation in just one of them shows as 0.01, so
    // anything above zero means that drawing still allocates.
    state.counters["allocs"] = benchmark::Counter(double(gAllocations.load() - before) / 100.0);
    for (auto _ : state) {
      placed->Draw();
      // Makes the window's port count as used, so the compiler can't drop the drawing as having no
      // effect.
      benchmark::DoNotOptimize(window.Port());
    }
  }
  Graph::DisposeBitmaps();
  KnobGUI::DisposeBitmaps();
  ButtonGUI::DisposeBitmaps();
}

// Sixteen rising values from 30 to 105 (30 + 5 * 15), shared by both note benchmarks so that they
// differ only in zoom.
std::vector<int> Notes() {
  std::vector<int> notes(16);
  for (int i = 0; i < 16; ++i) notes[i] = 30 + 5 * i;
  return notes;
}

void BM_FilterLowPass(benchmark::State& s) { DrawGraph<CPnlNormalFilterGraph>(s, {64, 100, 0, 1, 1, 0}); }
void BM_FilterBandReject(benchmark::State& s) { DrawGraph<CPnlNormalFilterGraph>(s, {64, 100, 3, 0, 1, 0}); }
void BM_ClassicFilter(benchmark::State& s) { DrawGraph<CPnlClassicFilterGraph>(s, {64, 100, 1, 0}); }
void BM_Phaser(benchmark::State& s) { DrawGraph<CPnlPhaserGraph>(s, {100, 50, 5}); }
void BM_EqMid(benchmark::State& s) { DrawGraph<CPnlEqMidGraph>(s, {64, 110, 60}); }
void BM_EqShelving(benchmark::State& s) { DrawGraph<CPnlEqHiLoGraph>(s, {64, 110, 1}); }
void BM_Vocoder(benchmark::State& s) {
  std::vector<int> bands(16);
  // A falling ramp, 16 for the first band down to 1 for the last.
  for (int i = 0; i < 16; ++i) bands[i] = 16 - i;
  DrawGraph<CPnlVocoderGraph>(s, bands);
}
void BM_Adsr(benchmark::State& s) { DrawGraph<CPnlADSRGraph>(s, {60, 50, 80, 60, 0, 0}); }
void BM_AdsrInverted(benchmark::State& s) { DrawGraph<CPnlADSRGraph>(s, {60, 50, 80, 60, 2, 1}); }
void BM_AdEnv(benchmark::State& s) { DrawGraph<CPnlADEnvGraph>(s, {20, 80}); }
void BM_AhdEnv(benchmark::State& s) { DrawGraph<CPnlAHDEnvGraph>(s, {20, 60, 80}); }
void BM_MultiEnv(benchmark::State& s) {
  DrawGraph<CPnlMultiEnvGraph>(s, {127, 80, 100, 20, 20, 40, 40, 40, 40, 3, 1});
}
void BM_LfoSine(benchmark::State& s) { DrawGraph<CPnlLFOAGraph>(s, {0, 0}); }
void BM_LfoSlaveFast(benchmark::State& s) { DrawGraph<CPnlSlaveLFOAGraph>(s, {127, 64, 4}); }
void BM_Clip(benchmark::State& s) { DrawGraph<CPnlDistAGraph>(s, {1, 60}); }
void BM_Overdrive(benchmark::State& s) { DrawGraph<CPnlDistBGraph>(s, {60}); }
void BM_Wrap(benchmark::State& s) { DrawGraph<CPnlWrapGraph>(s, {127}); }
void BM_AmpProc(benchmark::State& s) { DrawGraph<CPnlAmpProcGraph>(s, {48, 64, 0}); }
void BM_Compressor(benchmark::State& s) { DrawGraph<CPnlCompressorGraph>(s, {0, 0, 30, 10, 20, 24, 0, 0, 0}); }
void BM_Expander(benchmark::State& s) { DrawGraph<CPnlExpanderGraph>(s, {0, 0, 60, 10, 20, 0, 0, 0, 0}); }
void BM_NotesZoom1(benchmark::State& s) { DrawGraph<CPnlNoteSeqGraph>(s, Notes(), 1); }
void BM_NotesZoom6(benchmark::State& s) { DrawGraph<CPnlNoteSeqGraph>(s, Notes(), 6); }

}  // namespace

BENCHMARK(BM_FilterLowPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FilterBandReject)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClassicFilter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Phaser)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EqMid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EqShelving)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Vocoder)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Adsr)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdsrInverted)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdEnv)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AhdEnv)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MultiEnv)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LfoSine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LfoSlaveFast)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Clip)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Overdrive)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Wrap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AmpProc)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Compressor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Expander)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NotesZoom1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NotesZoom6)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
