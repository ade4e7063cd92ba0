#pragma once
// Graphs under test: each graph placed on a recording container with one
// stand-in control per dependency, added in the order the graph reads
// them, so a test sets parameter values and reads the scratch bitmap.

#include <memory>
#include <vector>

#include "Panel/PanelItemTestSupport.h"
#include "portable/Modules/Graphs.h"

namespace graphtest {

using namespace NSRavlin;
using namespace paneltest;

// A parameter control that only holds its value.
class CValueControl : public CPnlControl {
 public:
  CValueControl(CGroupView* parent, TParamValue value) : CPnlControl(parent, 0, 0) { fVal = value; }
  void Draw() override {}
};

// The graph colours (the high bytes of their 16-bit channels).
inline constexpr Rgb kBack{0x00, 0x80, 0x80};
inline constexpr Rgb kBlack{0x00, 0x00, 0x00};
inline constexpr Rgb kGreen{0x00, 0xFF, 0x00};
inline constexpr Rgb kGrey{0xC0, 0xC0, 0xC0};
inline constexpr Rgb kShade{0x4B, 0x63, 0x63};
inline constexpr Rgb kFill{0xC0, 0xDC, 0xC0};
inline constexpr Rgb kSustain{0xC8, 0xC8, 0x00};
inline constexpr Rgb kNoteBack{0xDC, 0xDC, 0xDC};

// The scratch bitmap's pixel: what the last Draw computed.
inline Rgb Scratch(int x, int y) { return Get(*CPnlGraphABC::GetScratchPad(), x, y); }

// A graph with its dependency controls on one container.
template <class TGraph>
struct SPlaced {
  std::vector<std::unique_ptr<CValueControl>> fControls;
  std::unique_ptr<TGraph> fGraph;
  TGraph* operator->() { return fGraph.get(); }
  // New values, read at the next update, then drawn.
  void Set(const std::vector<int>& values) {
    for (size_t i = 0; i < values.size() && i < fControls.size(); ++i)
      fControls[i]->fVal = static_cast<TParamValue>(values[i]);
    for (size_t i = 0; i < fControls.size(); ++i) fGraph->ParamChange(static_cast<unsigned char>(i));
    fGraph->UpdateGraphics();
    fGraph->Draw();
  }
};

template <class TGraph>
SPlaced<TGraph> Place(CRecordingContainer& box, const std::vector<int>& values, int x = 10, int y = 10) {
  SPlaced<TGraph> placed;
  box.fControls.clear();
  for (int v : values) placed.fControls.push_back(std::make_unique<CValueControl>(&box, static_cast<TParamValue>(v)));
  placed.fGraph = std::make_unique<TGraph>(&box, x, y);
  for (auto& c : placed.fControls) placed.fGraph->AddDependency(c.get());
  placed.fGraph->UpdateGraphics();
  placed.fGraph->Draw();
  return placed;
}

// The note graph's scroll bar: track rows in kTrack, the thumb in kThumb.
inline constexpr Rgb kTrack{90, 90, 95};
inline constexpr Rgb kThumb{245, 245, 245};
inline std::unique_ptr<CBitmap32> ScrollBarImage() {
  auto b = Filled(11, 83, kTrack);
  FillRect(*b, 0, 72, 11, 11, kThumb);
  return b;
}

class GraphTest : public PainterTest {
 protected:
  void SetUp() override {
    PainterTest::SetUp();
    Graph::InitBitmaps();
    app->Register(TBitmapID(271), ScrollBarImage());
    box = std::make_unique<CRecordingContainer>(window->GetRootView());
  }
  void TearDown() override {
    box.reset();
    Graph::DisposeBitmaps();
    PainterTest::TearDown();
  }
  std::unique_ptr<CRecordingContainer> box;
};

}  // namespace graphtest
