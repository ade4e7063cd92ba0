// Panels and palette as a musician first sees them at 1:1, for a person to
// look at: the two big oscillators, the 24 dB filter, the ADSR envelope and
// the small mixer on their legended faces in a new patch, then the
// palette's ten tabs one below the other. The real editor, with no
// synthesizer, under an X server of its own, driven by X input as the
// scenarios drive it.
//
//   quorvex-panel-pictures [FOLDER]
//
// writes FOLDER/nosynth-panels.png and FOLDER/nosynth-palette.png (FOLDER:
// the build's tests folder unless given). tests/EndToEnd/screens keeps the
// copies of the last look; give it as FOLDER to bring them up to date.
//
// A tool, not a test: it compares nothing. The palette tab patches test
// (tests/Panel/PaletteTabPatchesTest.cpp) compares panels drawn at 1:1 with
// its reference pictures, written the same way.

#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ScenarioHarness.h"
#include "ScreenPlaces.h"
#include "support/Pictures.h"

namespace {

namespace fs = std::filesystem;
using namespace e2e::places;

// Buttons on the palette's tabs.
constexpr SPoint kOscBButton{64, 72};      // on the Osc tab
constexpr SPoint kAdsrButton{18, 72};      // on the Env tab
constexpr SPoint kFilterEButton{118, 72};  // on the Filter tab
constexpr SPoint kMixerButton{18, 72};     // on the Mixer tab

// The palette's tab row and buttons, from its top.
constexpr int kStripTop = 44, kStripHeight = 42, kStripWidth = 440;

class CPanelPictures {
 public:
  // Empty on success, else what went wrong.
  std::string Take(const fs::path& folder) {
    std::string why = fScenario.StartDisplay();
    if (why.empty()) why = fScenario.StartEditor();
    if (!why.empty()) return why;
    const std::vector<e2e::SWindow> atStart = fScenario.Windows();
    if (atStart.size() < 2) return "the editor shows no window to give File New to";
    fScenario.Focus(atStart[1]);
    fScenario.Key("ctrl+n");
    e2e::SWindow patchWindow;
    if (!fScenario.FindWindow("NoName", &patchWindow)) return "File New made no patch window";

    struct SDrop {
      SPoint fTab, fButton, fAt;
    };
    const SDrop kDrops[] = {
        {kOscTab, kOscAButton, {128, 130}},        // OscA, column 0
        {kOscTab, kOscBButton, {384, 130}},        // OscB, column 1
        {kFilterTab, kFilterEButton, {640, 130}},  // FilterE, column 2
        {kEnvTab, kAdsrButton, {128, 250}},        // ADSR, column 0
        {kMixerTab, kMixerButton, {384, 230}},     // 3-input mixer, column 1
    };
    for (const SDrop& drop : kDrops) {
      Click(drop.fTab);
      fScenario.Drag(drop.fButton.fX, drop.fButton.fY, drop.fAt.fX, drop.fAt.fY);
    }
    Settle();
    const QImage panels = Cut(0, 86, 770, 196);
    if (panels.isNull()) return "the panels are not on the screen";
    if (!testsupport::SavePicture(panels, folder / "nosynth-panels.png")) return "cannot write in " + folder.string();

    QImage palette(kStripWidth, 10 * kStripHeight, QImage::Format_RGB32);
    QPainter painter(&palette);
    int row = 0;
    for (const SPoint& tab : {kInOutTab, kOscTab, kLfoTab, kEnvTab, kFilterTab, kMixerTab, kAudioTab, kCtrlTab,
                              kLogicTab, kSeqTab}) {
      Click(tab);
      Settle();
      painter.drawImage(0, kStripHeight * row++, Cut(0, kStripTop, kStripWidth, kStripHeight));
    }
    painter.end();
    if (!testsupport::SavePicture(palette, folder / "nosynth-palette.png")) return "cannot write in " + folder.string();
    return {};  // the scenario stops the editor, unsaved
  }

 private:
  void Click(SPoint p) { fScenario.Click(p.fX, p.fY); }

  // The pointer away from the panels, so that no hover hint lies over them.
  void Settle() {
    fScenario.MoveTo(kAwayFromPanels.fX, kAwayFromPanels.fY);
    fScenario.Settle();
  }

  // A part of the screen at 1:1.
  QImage Cut(int x, int y, int width, int height) {
    const std::vector<unsigned char> pixels = fScenario.Grab(x, y, width, height);
    if (pixels.empty()) return {};
    return QImage(pixels.data(), width, height, width * 4, QImage::Format_RGB32).copy();
  }

  e2e::CScenario fScenario{"pictures"};
};

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fprintf(stderr, "usage: %s [FOLDER]\n", argv[0]);
    return 2;
  }
  // The editor reads the resources of this build unless told otherwise.
  ::setenv("QUORVEX_RESOURCE_DIR", QUORVEX_BUILT_RESOURCES, 0);
  const fs::path folder = argc == 2 ? fs::path(argv[1]) : fs::path(QUORVEX_E2E_OUTPUT_DIR);
  const std::string why = CPanelPictures().Take(folder);
  if (!why.empty()) {
    std::fprintf(stderr, "%s: %s\n", argv[0], why.c_str());
    return 1;
  }
  std::printf("%s\n%s\n", (folder / "nosynth-panels.png").c_str(), (folder / "nosynth-palette.png").c_str());
  return 0;
}
