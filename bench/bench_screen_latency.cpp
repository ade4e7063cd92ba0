// Latency at the screen: the real editor program under an X server of its
// own, driven through XTest, timed from sending each input event to the
// last screen update the server reports after it through XDamage. Nothing
// is read from the program's own clock.
//
// A patch file of 120 modules and 150 cables is written first and given
// to the editor at start. Steps measured, each many times:
//
//   wheel          one wheel notch over the patch area
//   arrow          a click on the vertical scroll bar's arrow
//   page           a click in the scroll bar's track, beside the thumb
//   thumb          one step of a drag of the scroll bar's thumb
//   first wheel    the first wheel notches after the patch opened (the
//                  editor started again for each round)
//   drag step      one step of a module drag
//   knob step      one step of a knob drag
//   drop           the release that ends a module drag
//
// Needs Xvfb and QUORVEX_RESOURCE_DIR (taken next to the program,
// ../resources, when unset). Prints a table, median and worst of each step.
// QUORVEX_LATENCY_ROUNDS (5) sets the rounds: the editor is started that
// many times for the first wheel steps, and each other step is taken 10
// times a round. QUORVEX_LATENCY_TRACE prints every screen update of every
// step, to see what came last. QUORVEX_LATENCY_STEPS (all) takes only the
// named steps, a list of wheel, arrow, page, thumb, first, knob and drag
// (drag steps and drops), to profile one of them alone.

#include "BenchPatchFile.h"
#include "ScenarioHarness.h"
#include "ScreenWatch.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/TempHome.h"

namespace fs = std::filesystem;

const char gRavlinCompanyName[] = "Brelin";

namespace {

constexpr int kModules = 120;
constexpr int kCables = 150;
constexpr int kRowHeight = 15;     // pixels of a module row
constexpr double kLimitMS = 16.0;

// Median and worst of a row, in milliseconds.
struct SRow {
  explicit SRow(std::string name) : fName(std::move(name)) {}
  std::string fName;
  std::vector<double> fSteps;
  int fMissed = 0;  // steps that changed nothing on the screen

  void Add(double ms) {
    if (ms < 0)
      ++fMissed;
    else
      fSteps.push_back(ms);
  }
  double Median() const {
    if (fSteps.empty()) return -1;
    std::vector<double> sorted = fSteps;
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    return n % 2 != 0 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
  }
  double Worst() const { return fSteps.empty() ? -1 : *std::max_element(fSteps.begin(), fSteps.end()); }
};

void PrintTable(const std::vector<SRow>& rows) {
  std::printf("\nLatency at the screen (input sent through XTest to the last update XDamage reports)\n");
  std::printf("%-34s %6s %10s %10s %8s  %s\n", "Step", "steps", "median ms", "worst ms", "limit",
              "result");
  for (const SRow& row : rows) {
    if (row.fSteps.empty() && row.fMissed == 0) continue;  // not taken this run
    const bool pass = !row.fSteps.empty() && row.fMissed == 0 && row.Worst() < kLimitMS;
    std::printf("%-34s %6zu %10.2f %10.2f %8.0f  %s", row.fName.c_str(), row.fSteps.size(), row.Median(),
                row.Worst(), kLimitMS, pass ? "pass" : "FAIL");
    if (row.fMissed > 0) std::printf(" (%d steps drew nothing)", row.fMissed);
    std::printf("\n");
  }
}

// The editor started on the patch, its patch window found and the screen
// quiet.
struct SSession {
  explicit SSession(const fs::path& patch) : fScenario("latency") {
    fWhy = fScenario.StartDisplay();
    if (fWhy.empty()) fWhy = fScenario.StartEditor({patch.string()});
    if (fWhy.empty() && !fScenario.FindWindow(patch.stem().string(), &fWindow)) {
      fScenario.Snapshot("latency-no-window");
      fWhy = "the patch window did not open; windows:";
      for (const e2e::SWindow& w : fScenario.Windows()) fWhy += " \"" + w.fName + "\"";
    }
    if (fWhy.empty() && !fWatch.Open(fScenario.Display())) fWhy = "no XTest or XDamage on the display";
    if (fWhy.empty() && !fWatch.WaitQuiet(300, 10000)) fWhy = "the screen never went quiet";
  }
  // A point of the window, from its top-left or (negative) its right or
  // bottom edge.
  int X(int x) const { return fWindow.fX + (x >= 0 ? x : fWindow.fWidth + x); }
  int Y(int y) const { return fWindow.fY + (y >= 0 ? y : fWindow.fHeight + y); }

  double Click(int x, int y, int button = 1) {
    fWatch.MoveTo(x, y);
    fWatch.Flush();
    fWatch.WaitQuiet(60);
    return fWatch.Step([&] {
      fWatch.Button(button, true);
      fWatch.Button(button, false);
    });
  }
  // A drag from (x, y) by (dx, dy) a step, `count` steps there and as many
  // back: each step into `steps`, the release into `release` when given.
  void Drag(int x, int y, int dx, int dy, int count, SRow* steps, SRow* release = nullptr) {
    fWatch.MoveTo(x, y);
    fWatch.Flush();
    fWatch.WaitQuiet(60);
    fWatch.Button(1, true);
    fWatch.Flush();
    fWatch.WaitQuiet(100);
    for (int i = 1; i <= 2 * count; ++i) {
      const int way = i <= count ? 1 : -1;
      x += way * dx;
      y += way * dy;
      steps->Add(fWatch.Step([&] { fWatch.MoveTo(x, y); }));
    }
    const double up = fWatch.Step([&] { fWatch.Button(1, false); });
    if (release != nullptr) release->Add(up);
  }

  e2e::CScenario fScenario;
  e2e::SWindow fWindow;
  CScreenWatch fWatch;
  std::string fWhy;
};

// Places in the patch window (1024 x 680 on the 1024 x 768 display, below
// the toolbar): the voice area fills its top with its scroll bars along
// its right and bottom edges.
constexpr int kOverArea = 300;  // a point over the voice area, across and down
constexpr int kBarX = -8;       // the vertical scroll bar, from the right edge
constexpr int kUpArrowY = 7;    // its arrows
constexpr int kDownArrowY = 578;
constexpr int kThumbY = 60;      // on the thumb while it is at the top
constexpr int kPageDownY = 560;  // the track below the thumb at the top
constexpr int kPageUpY = 30;     // the track above the thumb moved down a page
constexpr int kModuleGrip = 45;  // a bare spot of module 1's panel, across
constexpr int kModuleGripY = 5;

// Whether the step of that name is to be taken this run.
bool Wanted(const char* name) {
  const char* steps = std::getenv("QUORVEX_LATENCY_STEPS");
  if (steps == nullptr || *steps == '\0') return true;
  const std::string list = std::string(",") + steps + ",";
  return list.find(std::string(",") + name + ",") != std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QUORVEX_RESOURCE_DIR") == nullptr) {
    const fs::path next =
        fs::canonical(fs::path(argc > 0 ? argv[0] : ".")).parent_path() / ".." / "resources";
    ::setenv("QUORVEX_RESOURCE_DIR", next.c_str(), 1);
  }
  const char* roundsText = std::getenv("QUORVEX_LATENCY_ROUNDS");
  const int rounds = roundsText != nullptr ? std::clamp(std::atoi(roundsText), 1, 100) : 5;
  testsupport::TempDir folder;
  const fs::path patch = folder / "Latency.pch";
  const SPatchLayout layout = WriteBenchPatch(patch, kModules, kCables);
  if (layout.fFirst.fType == 0) {
    std::fprintf(stderr, "bench_screen_latency: no module type fits the patch\n");
    return 1;
  }

  SRow wheel("wheel scroll step"), arrow("arrow scroll step"), page("page scroll step"),
      thumb("thumb scroll step"), firstWheel("first wheel steps after opening"), drag("drag step"),
      knob("knob step"), drop("drop");

  // The first notches after each opening, the editor started anew.
  for (int round = 0; round < (Wanted("first") ? rounds : 0); ++round) {
    SSession session(patch);
    if (!session.fWhy.empty()) {
      std::fprintf(stderr, "bench_screen_latency: %s\n", session.fWhy.c_str());
      return 1;
    }
    if (round == 0) session.fScenario.Snapshot("latency-opened");
    const int x = session.X(kOverArea), y = session.Y(kOverArea);
    for (int i = 0; i < 3; ++i) firstWheel.Add(session.Click(x, y, 5));
  }

  SSession session(patch);
  if (!session.fWhy.empty()) {
    std::fprintf(stderr, "bench_screen_latency: %s\n", session.fWhy.c_str());
    return 1;
  }
  const int steps = 10 * rounds;
  const int overX = session.X(kOverArea), overY = session.Y(kOverArea);
  // Five down, five up: every notch moves the content.
  for (int i = 0; i < (Wanted("wheel") ? steps : 0); ++i)
    wheel.Add(session.Click(overX, overY, (i / 5) % 2 == 0 ? 5 : 4));

  // Down, then up as many: the content ends where it began.
  const int barX = session.X(kBarX);
  for (int i = 0; i < (Wanted("arrow") ? steps : 0); ++i)
    arrow.Add(session.Click(barX, session.Y(i < steps / 2 ? kDownArrowY : kUpArrowY)));
  for (int i = 0; i < (Wanted("page") ? steps : 0); ++i)
    page.Add(session.Click(barX, session.Y(i % 2 == 0 ? kPageDownY : kPageUpY)));
  for (int i = 0; i < (Wanted("thumb") ? rounds : 0); ++i)
    session.Drag(barX, session.Y(kThumbY), 0, 8, 5, &thumb);
  session.fScenario.Snapshot("latency-scrolled");

  // A knob of module 1, to the right and back.
  const SType& first = layout.fFirst;
  const int knobX = session.X(first.fKnobX + 8), knobY = session.Y(first.fKnobY + 8);
  for (int i = 0; i < (Wanted("knob") ? rounds : 0); ++i) session.Drag(knobX, knobY, 4, 0, 5, &knob);
  // Module 1 down a row each step and back, dropped where it was.
  const int gripX = session.X(kModuleGrip), gripY = session.Y(kModuleGripY);
  for (int i = 0; i < (Wanted("drag") ? rounds : 0); ++i)
    session.Drag(gripX, gripY, 0, kRowHeight, 4, &drag, &drop);
  session.fScenario.Snapshot("latency-dragged");
  PrintTable({wheel, arrow, page, thumb, firstWheel, drag, knob, drop});
  return 0;
}
