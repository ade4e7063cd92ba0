// The painters of 100 module panels, each with six knobs (two of each size,
// some with a morph wedge), two buttons and an info text, drawn into a
// headless window on the synthetic test images. Target: a full redraw of
// 100 panels well inside one 20 ms frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Panel/PanelTestSupport.h"
#include "portable/Panel/TextViewUI.h"

using namespace NSRavlin;
using namespace paneltest;

namespace {

// Owns the painters of one panel and its top left corner in the window. DrawPanel finds painters
// by position, so the order in which MakePanel fills the vectors matters.
struct SPanelPainters {
  std::vector<std::unique_ptr<CABCKnobGUI>> fKnobs;
  std::vector<std::unique_ptr<CABCButtonBaseGUI>> fButtons;
  std::unique_ptr<CTextViewGUI> fInfo;
  int16_t fX = 0, fY = 0;
};

// Lays the panels out in ten columns of 128 by 60: index 37 lands at x = 7 * 128 = 896, y = 3 * 60
// = 180. Index 99 ends at 1280 by 600, exactly the window's size. The painters are given `view`,
// which the caller keeps alive longer than them.
SPanelPainters MakePanel(CView* view, int index) {
  SPanelPainters p;
  p.fX = static_cast<int16_t>((index % 10) * 128);
  p.fY = static_cast<int16_t>((index / 10) * 60);
  for (int k = 0; k < 6; ++k) {
    std::unique_ptr<CABCKnobGUI> knob;
    if (k < 2) knob = std::make_unique<CBigKnobGUI>(view);
    else if (k < 4) knob = std::make_unique<CMediumKnobGUI>(view);
    else knob = std::make_unique<CSmallKnobGUI>(view);
    // Spreads the values over 0 to 63. Index 10 with k = 3 gives 103 % 64 = 39 and a morph end of
    // 59; a start of 50 wraps to an end of 6, below its start.
    const int value = (index * 7 + k * 11) % 64;
    knob->SetValue(value);
    knob->SetMorphStartValue(value);
    knob->SetMorphEndValue((value + 20) % 64);
    // Only the odd knobs get a group, so each size has one knob with it and one left at its
    // default.
    if (k % 2 == 1) knob->fMorphGroup = static_cast<unsigned char>(index % 4);
    p.fKnobs.push_back(std::move(knob));
  }
  auto on = std::make_unique<CTextButtonGUI>(view, "On");
  on->fMorphGroup = static_cast<unsigned char>(index % 5);
  p.fButtons.push_back(std::move(on));
  auto icon = std::make_unique<CBitmapButtonGUI>(view, 300);
  icon->fIsUp = index % 2 == 0;
  p.fButtons.push_back(std::move(icon));
  p.fInfo = std::make_unique<CTextViewGUI>(view, "440.0 Hz");
  return p;
}

void DrawPanel(const SPanelPainters& p) {
  const int16_t x = p.fX, y = p.fY;
  const int16_t widths[3] = {29, 23, 21};
  const int16_t heights[3] = {32, 25, 23};
  for (int k = 0; k < 6; ++k) {
    // Knobs come in pairs of one size, hence k / 2. The step of 21 is less than the 29 and 23 of
    // the larger knobs, so a later knob's rectangle overlaps the one before; the last ends at 105
    // + 21 = 126, inside the panel's 128.
    const int16_t left = static_cast<int16_t>(x + 21 * k), w = widths[k / 2], h = heights[k / 2];
    p.fKnobs[k]->Draw(CLocalRect(left, y, static_cast<int16_t>(left + w), static_cast<int16_t>(y + h)));
  }
  p.fButtons[0]->Draw(CLocalRect(x, static_cast<int16_t>(y + 34), static_cast<int16_t>(x + 30),
                                 static_cast<int16_t>(y + 49)));
  p.fButtons[1]->Draw(CLocalRect(static_cast<int16_t>(x + 32), static_cast<int16_t>(y + 34),
                                 static_cast<int16_t>(x + 57), static_cast<int16_t>(y + 49)));
  p.fInfo->Draw(CLocalRect(static_cast<int16_t>(x + 60), static_cast<int16_t>(y + 34),
                           static_cast<int16_t>(x + 120), static_cast<int16_t>(y + 48)));
}

void BM_HundredPanelsOfPainters(benchmark::State& state) {
  ctltest::EnsureApplication();
  CPainterTestApplication app;
  InstallSyntheticImages(app);
  KnobGUI::InitBitmaps();
  {
    ctltest::CTestWindow window(1280, 600);
    CPaintView view(window.GetRootView(), CLocalRect(0, 0, 1280, 600));
    // Declared after the view, so the painters are destroyed before it.
    std::vector<SPanelPainters> panels;
    for (int i = 0; i < 100; ++i) panels.push_back(MakePanel(&view, i));
    for (const auto& p : panels) DrawPanel(p);  // glyphs and cache filled before timing
    for (auto _ : state) {
      // One iteration draws all 100 panels, so the reported time compares directly with the frame
      // target.
      for (const auto& p : panels) DrawPanel(p);
      benchmark::DoNotOptimize(window.Port());
    }
  }
  KnobGUI::DisposeBitmaps();
  ButtonGUI::DisposeBitmaps();
}
BENCHMARK(BM_HundredPanelsOfPainters)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
