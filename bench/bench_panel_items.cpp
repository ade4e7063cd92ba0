// 100 module panels, each with six knobs (two of each size, some morphed),
// two buttons, four connectors (half plugged) and an info text, on the
// tests' synthetic images. Target: the panels draw in under 6 ms.
//
// BM_HundredPanelsDrawn draws each panel (frame, fill, name, items);
// BM_HundredPanelsWindowRedrawn redraws the whole window through the view
// tree, where a group view first cuts every sub-view out of its clip
// region: with 100 panels on one area that cut costs more than the panels.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Panel/PanelItemTestSupport.h"

using namespace NSRavlin;
using namespace paneltest;

namespace {

class CBenchInfo : public CPnlInfoTextABC {
 public:
  CBenchInfo(CGroupView* parent, int x, int y) : CPnlInfoTextABC(parent, x, y, 1, 60, 15) {}
  void GetText(std::string& text) const override { text = "440.0Hz"; }
};

struct SPanel {
  std::unique_ptr<CTestPanel> fPanel;
  std::vector<std::unique_ptr<CView>> fItems;
};

SPanel MakePanel(CRecordingArea& area, int index) {
  SPanel p;
  p.fPanel = std::make_unique<CTestPanel>(&area);
  CTestPanel& panel = *p.fPanel;
  panel.fName = "Panel " + std::to_string(index);
  panel.SetColor(static_cast<EModuleColor>(index % 5));
  for (int k = 0; k < 6; ++k) {
    CPnlKnobSliderABC* knob = nullptr;
    if (k < 2) knob = new CPnlBigKnob(&panel, 90 + 30 * k, 4);
    else if (k < 4) knob = new CPnlMediumKnob(&panel, 90 + 30 * k, 4);
    else knob = new CPnlSmallKnob(&panel, 90 + 30 * k, 4);
    knob->SetMaxVal(127);
    knob->fVal = static_cast<unsigned char>((index * 7 + k * 23) % 128);
    if (k % 2 == 1) {
      panel.fGroup[k] = index % 4;
      panel.fDelta[k] = 30;
    }
    p.fItems.emplace_back(knob);
  }
  auto* on = new CPnlCheckButton(&panel, 4, 16, 30, "On");
  on->SetMaxVal(1);
  on->fVal = static_cast<unsigned char>(index % 2);
  p.fItems.emplace_back(on);
  auto* mode = new CPnlCheckButton(&panel, 36, 16, 30, "Mono");
  mode->SetMaxVal(1);
  p.fItems.emplace_back(mode);
  p.fItems.emplace_back(new CPnlAudioInHole(&panel, 4, 40));
  p.fItems.emplace_back(new CPnlControlInHole(&panel, 20, 40));
  p.fItems.emplace_back(new CPnlAudioOutHole(&panel, 240, 40));
  p.fItems.emplace_back(new CPnlLogicOutHole(&panel, 224, 40));
  panel.fPlugged[0] = true;
  panel.fPlugged[2] = true;
  p.fItems.emplace_back(new CBenchInfo(&panel, 40, 40));
  panel.SetQuantHeight(4);
  const int16_t x = static_cast<int16_t>((index % 5) * 256), y = static_cast<int16_t>((index / 5) * 60);
  const CLocalRect place(x, y, static_cast<int16_t>(x + 256), static_cast<int16_t>(y + 60));
  panel.Position(&place);
  return p;
}

void RegisterPanelImages(CPainterTestApplication& app) {
  for (uint32_t id : {208u, 209u, 218u, 219u, 224u, 225u, 226u, 227u}) {
    auto hole = Filled(26, 13, {191, 191, 191});
    FillRect(*hole, 3, 3, 7, 7, {30, 30, 30});
    FillRect(*hole, 16, 3, 7, 7, {200, 40, 30});
    app.Register(TBitmapID(id), std::move(hole));
  }
  app.Register(TBitmapID(255), Filled(3, 144, {240, 240, 240}));
  app.Register(TBitmapID(256), Filled(3, 144, {90, 90, 90}));
  app.Register(TBitmapID(257), Filled(256, 3, {240, 240, 240}));
  app.Register(TBitmapID(258), Filled(256, 3, {90, 90, 90}));
}

void Run(benchmark::State& state, bool wholeWindow) {
  ctltest::EnsureApplication();
  CPainterTestApplication app;
  InstallSyntheticImages(app);
  RegisterPanelImages(app);
  KnobGUI::InitBitmaps();
  {
    ctltest::CTestWindow window(1280, 1200);
    CRecordingArea area(window.GetRootView());
    const CLocalRect all(0, 0, 1280, 1200);
    area.Position(&all);
    std::vector<SPanel> panels;
    for (int i = 0; i < 100; ++i) panels.push_back(MakePanel(area, i));
    window.GetRootView()->UpdateGraphics();
    window.Paint();  // glyphs and caches filled before timing
    for (auto _ : state) {
      if (wholeWindow) {
        window.Paint();
      } else {
        for (SPanel& p : panels) p.fPanel->Draw();
      }
      benchmark::DoNotOptimize(window.Port());
    }
    panels.clear();
  }
  KnobGUI::DisposeBitmaps();
  ButtonGUI::DisposeBitmaps();
}

void BM_HundredPanelsDrawn(benchmark::State& state) { Run(state, false); }
void BM_HundredPanelsWindowRedrawn(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_HundredPanelsDrawn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HundredPanelsWindowRedrawn)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
