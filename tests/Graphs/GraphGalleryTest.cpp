// Pictures for a person to look at: one PNG per graph kind, each a row of
// graphs at telling settings (graphs-<kind>.png in the working folder).
// The note graph wears the generated scroll bar when the resource file is
// built.

#include <QImage>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "Graphs/GraphTestSupport.h"
#include "support/TestResources.h"

using namespace graphtest;

namespace {

using Settings = std::vector<std::vector<int>>;

class GraphGalleryTest : public GraphTest {
 protected:
  // Places one graph per setting in rows across a window and saves it;
  // `prepare` may change a graph before it is drawn.
  template <class TGraph>
  void Picture(const char* name, const Settings& settings,
               const std::function<void(TGraph&, size_t)>& prepare = nullptr) {
    CLocalRect size;
    {
      CRecordingContainer probeBox(window->GetRootView());
      TGraph probe(&probeBox, 0, 0);
      size = probe.GetRect();
    }
    const int w = size.GetWidth(), h = size.GetHeight();
    const int columns = std::max(1, 640 / (w + 8));
    const int rows = (int(settings.size()) + columns - 1) / columns;
    const int16_t width = static_cast<int16_t>(8 + columns * (w + 8));
    const int16_t height = static_cast<int16_t>(8 + rows * (h + 8));
    ctltest::CTestWindow picture(width, height);
    CRecordingContainer area(picture.GetRootView());
    const CLocalRect all(0, 0, width, height);
    area.Position(&all);
    {
      CCanvas canvas(area.GetCanvasSpec());
      canvas.DrawRect(&all, CRGBColor(0xBF00, 0xBF00, 0xBF00));
    }
    std::vector<SPlaced<TGraph>> placed;
    for (size_t i = 0; i < settings.size(); ++i) {
      const int col = int(i) % columns, row = int(i) / columns;
      placed.push_back(Place<TGraph>(area, settings[i], 9 + col * (w + 8), 9 + row * (h + 8)));
      if (prepare) {
        prepare(*placed.back().fGraph, i);
        placed.back()->Draw();
      }
    }
    const std::string path = (std::filesystem::current_path() / (std::string("graphs-") + name + ".png")).string();
    // Three times the size, pixel for pixel, so single pixels show.
    const QImage image = picture.Port()->ToImage();
    ASSERT_TRUE(image.scaled(image.width() * 3, image.height() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                    .save(QString::fromStdString(path)));
    std::printf("wrote %s\n", path.c_str());
    Clear();  // the fixture's window becomes the current port again
  }
};

TEST_F(GraphGalleryTest, Filters) {
  // Frequency, Resonance, Type, Gain comp, Slope, Bypass.
  Picture<CPnlNormalFilterGraph>("filter", {{64, 80, 0, 0, 1, 0}, {64, 80, 1, 0, 1, 0}, {64, 80, 2, 0, 1, 0},
                                            {64, 80, 3, 0, 1, 0}, {64, 80, 0, 0, 1, 1}, {0, 0, 0, 0, 0, 0},
                                            {127, 127, 0, 1, 0, 0}, {30, 127, 3, 0, 0, 0}, {64, 127, 3, 0, 0, 0}});
  // Frequency, Resonance, Slope, Bypass.
  Picture<CPnlClassicFilterGraph>("classic-filter", {{64, 0, 0, 0}, {64, 100, 1, 0}, {64, 127, 2, 0}, {64, 80, 2, 1}});
  // Spread, Feedback, Peaks.
  Picture<CPnlPhaserGraph>("phaser", {{100, 20, 0}, {100, 50, 2}, {127, 76, 5}, {100, 127, 3}, {0, 40, 5}});
  Picture<CPnlEqMidGraph>("eq-mid", {{64, 127, 20}, {64, 0, 20}, {40, 110, 127}, {64, 64, 64}});
  Picture<CPnlEqHiLoGraph>("eq-shelving", {{64, 127, 0}, {64, 10, 0}, {64, 127, 1}, {20, 0, 1}});
  std::vector<int> straight(16), crossed(16), sparse(16, 0);
  for (int i = 0; i < 16; ++i) {
    straight[i] = i + 1;
    crossed[i] = 16 - i;
  }
  sparse[0] = 8;
  sparse[5] = 1;
  sparse[15] = 16;
  Picture<CPnlVocoderGraph>("vocoder", {straight, crossed, sparse});
}

TEST_F(GraphGalleryTest, Envelopes) {
  // Attack, Decay, Sustain, Release, Atk type, Invert: each attack shape
  // upright and inverted, then the sustain extremes.
  Picture<CPnlADSRGraph>("adsr", {{60, 50, 80, 60, 0, 0}, {60, 50, 80, 60, 1, 0}, {60, 50, 80, 60, 2, 0},
                                  {60, 50, 80, 60, 0, 1}, {60, 50, 80, 60, 1, 1}, {60, 50, 80, 60, 2, 1},
                                  {20, 127, 120, 60, 1, 0}, {30, 60, 0, 127, 1, 0}, {0, 60, 127, 127, 0, 0}});
  Picture<CPnlModEnvGraph>("mod-env", {{40, 60, 64, 60, 0}, {40, 60, 64, 60, 1}});
  Picture<CPnlADEnvGraph>("ad", {{20, 80}, {64, 0}, {0, 127}, {127, 127}});
  Picture<CPnlAHDEnvGraph>("ahd", {{20, 60, 80}, {0, 0, 11}, {60, 20, 127}});
  // Levels 1..4, Times 1..5, Sus place, Pol/Wave.
  Picture<CPnlMultiEnvGraph>("multi-env", {{127, 80, 100, 20, 20, 40, 40, 40, 40, 0, 0},
                                           {127, 80, 100, 20, 20, 40, 40, 40, 40, 0, 1},
                                           {127, 80, 100, 20, 20, 40, 40, 40, 40, 0, 2},
                                           {127, 80, 100, 20, 20, 40, 40, 40, 40, 3, 1},
                                           {127, 100, 64, 20, 0, 0, 0, 0, 0, 3, 2}});
}

TEST_F(GraphGalleryTest, LfosShapersAndDynamics) {
  // Phase, Waveform: each wave at phase 0 and 64.
  Settings lfo;
  for (int wave = 0; wave < 5; ++wave) {
    lfo.push_back({0, wave});
    lfo.push_back({64, wave});
  }
  lfo.push_back({100, 0});
  Picture<CPnlLFOAGraph>("lfo", lfo);
  Picture<CPnlLFOBGraph>("lfo-pulse", {{64, 64}, {64, 0}, {64, 20}, {0, 110}});
  Picture<CPnlSlaveLFOAGraph>("lfo-slave", {{64, 64, 0}, {76, 64, 1}, {52, 64, 2}, {0, 64, 4}, {127, 0, 0}});
  Picture<CPnlDistAGraph>("clip", {{0, 0}, {0, 60}, {1, 60}, {0, 127}});
  Picture<CPnlDistBGraph>("overdrive", {{0}, {5}, {21}, {60}, {127}});
  Picture<CPnlWrapGraph>("wrap", {{0}, {4}, {8}, {20}, {127}});
  Picture<CPnlAmpProcGraph>("amp-proc", {{24, 64, 24}, {48, 64, 0}, {0, 30, 48}});
  // Attack, Release, Threshold, Ratio, Ref Level, Limiter, SC, SC, Bypass.
  Picture<CPnlCompressorGraph>("compressor", {{0, 0, 30, 10, 20, 24, 0, 0, 0}, {0, 0, 20, 0, 42, 24, 0, 0, 0},
                                              {0, 0, 20, 66, 42, 12, 0, 0, 0}, {0, 0, 30, 34, 30, 20, 0, 0, 0},
                                              {0, 0, 30, 10, 20, 24, 0, 0, 1}});
  // Attack, Release, Threshold, Ratio, Gate, Gate hold, SC, SC, Bypass.
  Picture<CPnlExpanderGraph>("expander", {{0, 0, 60, 10, 20, 0, 0, 0, 0}, {0, 0, 60, 0, 20, 0, 0, 0, 0},
                                          {0, 0, 60, 66, 20, 0, 0, 0, 0}, {0, 0, 20, 66, 60, 0, 0, 0, 0},
                                          {0, 0, 60, 10, 20, 0, 0, 0, 1}});
}

TEST_F(GraphGalleryTest, NoteSequencer) {
  if (testsupport::UseApplicationResourceFile()) {
    COpenResourceFile resources(MacGetApplicationResFile());
    std::unique_ptr<CMedia> media(resources.Read("JPEG", 271));
    if (auto* memory = dynamic_cast<CMemoryMedia*>(media.get())) {
      QImage image;
      image.loadFromData(memory->GetBufferPtr(), int(memory->GetSize()));
      auto bar = std::make_unique<CBitmap32>(11, 83);
      bar->CopyFromImage(image.convertToFormat(QImage::Format_RGB32));
      app->Register(TBitmapID(271), std::move(bar));
    }
  }
  std::vector<int> notes = {36, 40, 43, 48, 52, 55, 60, 64, 67, 72, 76, 79, 84, 53, 20, 120};
  // Zoom 1, zoom 6 (with notes above and below the window), zoom 3.
  const unsigned char view[3][2] = {{1, 30}, {6, 50}, {3, 52}};
  Picture<CPnlNoteSeqGraph>("notes", {notes, notes, notes}, [&](CPnlNoteSeqGraph& g, size_t i) {
    CCustomData data;
    data.WriteCustomUBYTE(view[i][0]);
    data.WriteCustomUBYTE(view[i][1]);
    data.ResetRWOperation();
    g.SetCustomData(data);
  });
}

}  // namespace
