// What drawing may cost on the path of every update, measured in a
// headless window on the tests' synthetic images:
// - a canvas is a cheap stack object: opening one inside a drawing burst
//   allocates nothing ("allocs" per canvas);
// - consecutive drawing with the same font and colour, and on the port
//   that is already current, switches the port no more ("port_switches"
//   per text drawn);
// - a bitmap is decoded once and then served from the cache ("allocs" per
//   request);
// - a knob draw creates no bitmap ("allocs" per draw).

#include <benchmark/benchmark.h>

#include <memory>

#include "AllocationCounter.h"
#include "Core/Graphics/GraphicManager.h"
#include "Panel/PanelTestSupport.h"

using namespace NSRavlin;
using namespace paneltest;

namespace {

// One canvas opened and closed while the window's update pass holds one.
void BM_CanvasInDrawingBurst(benchmark::State& state) {
  ctltest::EnsureApplication();
  CPainterTestApplication app;
  ctltest::CTestWindow window(320, 200);
  CCanvas burst(window.GetRootView()->GetCanvasSpec());
  uint64_t allocs = 0;
  for (auto _ : state) {
    const benchalloc::CScope scope;
    CCanvas canvas(window.GetRootView()->GetCanvasSpec());
    benchmark::DoNotOptimize(&canvas);
    allocs += scope.Count();
  }
  state.counters["allocs"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CanvasInDrawingBurst)->Unit(benchmark::kNanosecond);

// 100 texts in one font and colour on one canvas.
void BM_TextsInOneFont(benchmark::State& state) {
  ctltest::EnsureApplication();
  CPainterTestApplication app;
  ctltest::CTestWindow window(640, 400);
  CCanvas canvas(window.GetRootView()->GetCanvasSpec());
  const CFontSpec font = CFontSpec::GetSmallSystemFont();
  const CRGBColor black(0, 0, 0);
  canvas.DrawText(0, 12, "warm", font, black);  // glyphs cached before timing
  CGraphicManager* manager = CGraphicManager::gGraphicMgr;
  const uint32_t before = manager ? manager->SetGWorldCallCount() : 0;
  uint64_t allocs = 0, texts = 0;
  for (auto _ : state) {
    const benchalloc::CScope scope;
    for (int i = 0; i < 100; ++i)
      canvas.DrawText(static_cast<int16_t>((i % 10) * 60), static_cast<int16_t>(12 + (i / 10) * 14), "440.0 Hz", font,
                      black);
    allocs += scope.Count();
    texts += 100;
  }
  state.counters["port_switches"] =
      manager ? static_cast<double>(manager->SetGWorldCallCount() - before) / static_cast<double>(texts) : -1;
  state.counters["allocs"] = static_cast<double>(allocs) / static_cast<double>(texts);
  state.SetItemsProcessed(static_cast<int64_t>(texts));
}
BENCHMARK(BM_TextsInOneFont)->Unit(benchmark::kMicrosecond);

// A bitmap asked for again after its first use.
void BM_CachedBitmap(benchmark::State& state) {
  ctltest::EnsureApplication();
  CPainterTestApplication app;
  InstallSyntheticImages(app);
  const TBitmapID id(230);
  app.GetBitmap(nullptr, id);
  const int registered = app.fCache.Count();
  uint64_t allocs = 0;
  for (auto _ : state) {
    const benchalloc::CScope scope;
    benchmark::DoNotOptimize(app.GetBitmap(nullptr, id));
    allocs += scope.Count();
  }
  state.counters["allocs"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
  state.counters["registered"] = registered;
  state.counters["new_entries"] = app.fCache.Count() - registered;
}
BENCHMARK(BM_CachedBitmap)->Unit(benchmark::kNanosecond);

// One big knob (29 x 32) drawn with its morph wedge.
void BM_KnobDraw(benchmark::State& state) {
  ctltest::EnsureApplication();
  CPainterTestApplication app;
  InstallSyntheticImages(app);
  KnobGUI::InitBitmaps();
  {
    ctltest::CTestWindow window(200, 100);
    CPaintView view(window.GetRootView(), CLocalRect(0, 0, 200, 100));
    CBigKnobGUI knob(&view);
    knob.SetValue(40);
    knob.SetMorphStartValue(40);
    knob.SetMorphEndValue(90);
    knob.fMorphGroup = 1;
    const CLocalRect where(10, 10, 39, 42);
    // As in the window's update pass, a canvas is open while items draw.
    CCanvas burst(window.GetRootView()->GetCanvasSpec());
    knob.Draw(where);  // scratch pads made before counting
    uint64_t allocs = 0;
    const int64_t liveBefore = benchalloc::LiveBytes();
    for (auto _ : state) {
      const benchalloc::CScope scope;
      knob.Draw(where);
      allocs += scope.Count();
    }
    state.counters["allocs"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
    state.counters["live_bytes_growth"] = static_cast<double>(benchalloc::LiveBytes() - liveBefore);
  }
  KnobGUI::DisposeBitmaps();
}
BENCHMARK(BM_KnobDraw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
