// Scenario: a floater open while MIDI port 1 is disabled and enabled again
// (issue 57). Enabling the port opens the four slots' windows in one turn;
// with a floater in front, their activations once posted clicks that
// activated them again, for good, and the idle pass that runs the MIDI link
// and carries out a quit never came: the windows stayed "Reading..." and
// neither Quit nor SIGTERM ended the editor. Each floater is a row of the
// table; both rows share one X server, JACK server and synthesizer, and
// each starts the editor afresh.

#include <gtest/gtest.h>

#include <signal.h>

#include <array>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "ScenarioHarness.h"
#include "ScreenPlaces.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

struct SFloaterRow {
  const char* fName;   // of the PNG files
  int fToolsDowns;     // its item in the Tools menu
  const char* fTitle;  // its window
};
constexpr SFloaterRow kFloaters[] = {
    {"knob", 1, "Knob Floater"},
    {"notes", 3, "Notes Floater"},
};

constexpr std::array<const char*, 4> kSlotTitles = {
    "Slot A<-->Quorvex Rack, Slot A", "Slot B<-->Quorvex Rack, Slot B", "Slot C<-->Quorvex Rack, Slot C",
    "Slot D<-->Quorvex Rack, Slot D"};

// Message ids of what the editor asks when it reads a slot: the modules,
// the cables, the parameters and the module names.
constexpr std::array<int, 4> kReadRequests = {75, 83, 76, 78};

// How many molecules of `id` the synthesizer received for `slot` (its
// "received S ID N" lines; 0 when none).
int Received(const std::string& state, int slot, int id) {
  std::istringstream lines(state);
  const std::string head = "received " + std::to_string(slot) + " " + std::to_string(id) + " ";
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(head, 0) == 0) return std::atoi(line.c_str() + head.size());
  return 0;
}

// Every slot's window is named after its patch and none is still reading.
bool SlotsNamed(e2e::CScenario& scenario) {
  int named = 0;
  for (const e2e::SWindow& w : scenario.Windows()) {
    if (w.fName.rfind("Reading...", 0) == 0) return false;
    for (const char* title : kSlotTitles) named += w.fName == title ? 1 : 0;
  }
  return named == static_cast<int>(kSlotTitles.size());
}

// The "received" lines of a state dump.
std::string ReceivedLines(const std::string& state) {
  std::istringstream lines(state);
  std::string found;
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("received ", 0) == 0) found += line + "\n";
  return found;
}

std::string Titles(e2e::CScenario& scenario) {
  std::string all;
  for (const e2e::SWindow& w : scenario.Windows()) all += "[" + w.fName + "] ";
  return all;
}

TEST(FloaterPortScenario, APortEnabledAgainUnderAFloaterReadsEverySlotAndSigtermEndsTheEditor) {
  e2e::CScenario scenario("floaterport");
  ASSERT_EQ(scenario.StartDisplayAndJack(), "") << "Xvfb, xdotool and jackd2 must run here (scripts/install-deps)";
  ASSERT_EQ(scenario.StartSynth({"--model", "rack", "--slot-patches"}), "");
  const fs::path preferences = scenario.Home() / "home/.config/BrelinQuorvexEditor Preferences";

  for (const SFloaterRow& row : kFloaters) {
    SCOPED_TRACE(row.fTitle);
    const std::string step = std::string(row.fName) + "-";
    // Each row starts as a new user does: port 1 not chosen yet.
    std::error_code ignored;
    fs::remove(preferences, ignored);
    ASSERT_EQ(scenario.StartEditor(), "");
    const size_t startedAt = scenario.EditorOutput().size();

    // Connected: the four slots are read into their windows.
    ASSERT_TRUE(scenario.OpenPortOne(0, step + "1-port-enabled")) << scenario.EditorOutput().substr(startedAt);
    ASSERT_TRUE(e2e::WaitUntil([&] { return SlotsNamed(scenario); }, 60s)) << Titles(scenario);
    scenario.MenuItem(e2e::places::kToolsMenu, row.fToolsDowns);
    e2e::SWindow floater;
    ASSERT_TRUE(scenario.FindWindow(row.fTitle, &floater)) << Titles(scenario);
    scenario.Settle();
    scenario.Snapshot(step + "2-floater");

    // The port disabled and enabled again: four windows open at once.
    const std::string before = scenario.SynthState(0);
    ASSERT_TRUE(scenario.ClosePortOne(step + "3-port-disabled")) << Titles(scenario);
    ASSERT_TRUE(scenario.OpenPortOne(0, step + "4-port-enabled-again")) << Titles(scenario);

    // Every slot is read again and named. A JACK server loses a message of
    // a client late in its cycle (under load); the editor asks again after
    // its five-second answer time, so each wait leaves room for that.
    EXPECT_TRUE(e2e::WaitUntil([&] { return SlotsNamed(scenario); }, 30s)) << Titles(scenario);
    std::string after;
    EXPECT_TRUE(e2e::WaitUntil(
        [&] {
          after = scenario.SynthState(0);
          for (int slot = 0; slot < 4; ++slot)
            for (int id : kReadRequests)
              if (Received(after, slot, id) <= Received(before, slot, id)) return false;
          return true;
        },
        30s))
        << "before:\n" << ReceivedLines(before) << "after:\n" << ReceivedLines(after);
    scenario.Settle();
    scenario.Snapshot(step + "5-read-again");
    // The floater stays in front of every patch window (topmost last).
    const std::vector<e2e::SWindow> windows = scenario.Windows();
    size_t floaterAt = 0, lastSlotAt = 0;
    for (size_t i = 0; i < windows.size(); ++i) {
      if (windows[i].fName == row.fTitle) floaterAt = i;
      if (windows[i].fName.find("Slot ") != std::string::npos) lastSlotAt = i;
    }
    EXPECT_GT(floaterAt, lastSlotAt) << Titles(scenario);

    // SIGTERM ends the editor at once: nothing was edited, so nothing asks.
    const auto signalled = e2e::Clock::now();
    ASSERT_EQ(::kill(scenario.EditorPid(), SIGTERM), 0);
    EXPECT_TRUE(scenario.WaitEditorEnd(5s)) << scenario.EditorOutput().substr(startedAt);
    EXPECT_LT(e2e::Clock::now() - signalled, 5s);
    if (::testing::Test::HasFailure()) return;
  }
}

// The share of a window's pixels on the screen that are not white: a
// window given its pixels back and never drawn again shows all white.
double DrawnShare(e2e::CScenario& scenario, const e2e::SWindow& window) {
  const std::vector<unsigned char> pixels = scenario.Grab(window.fX, window.fY, window.fWidth, window.fHeight);
  if (pixels.empty()) return 0;
  size_t drawn = 0;
  for (size_t i = 0; i + 3 < pixels.size(); i += 4)
    if (pixels[i] != 0xFF || pixels[i + 1] != 0xFF || pixels[i + 2] != 0xFF) ++drawn;
  return static_cast<double>(drawn) / static_cast<double>(pixels.size() / 4);
}

// The slot window the screen shows on top (topmost last).
bool TopSlotWindow(e2e::CScenario& scenario, e2e::SWindow* top) {
  bool found = false;
  for (const e2e::SWindow& w : scenario.Windows())
    if (w.fName.find(", Slot ") != std::string::npos) {
      *top = w;
      found = true;
    }
  return found;
}

// Scenario: the editor started again with port 1 saved while the user
// works in another program: it opens the four slots' windows on its own,
// one over the other, and brings the synthesizer's focused slot forward.
// The slot window the screen shows on top is drawn.
TEST(BackgroundSlotWindowsScenario, SlotWindowsOpenedAtStartWhileAnotherProgramIsActiveAreDrawn) {
  e2e::CScenario scenario("background");
  ASSERT_EQ(scenario.StartDisplayAndJack(), "") << "Xvfb, xdotool and jackd2 must run here (scripts/install-deps)";
  ASSERT_EQ(scenario.StartSynth({"--model", "rack", "--slot-patches"}), "");

  // Port 1 saved by a session before this one.
  ASSERT_EQ(scenario.StartEditor(), "");
  ASSERT_TRUE(scenario.OpenPortOne(0, "1-port-saved")) << scenario.EditorOutput();
  ASSERT_TRUE(e2e::WaitUntil([&] { return SlotsNamed(scenario); }, 60s)) << Titles(scenario);
  ASSERT_EQ(::kill(scenario.EditorPid(), SIGTERM), 0);
  ASSERT_TRUE(scenario.WaitEditorEnd(10s));

  scenario.FocusElsewhere();
  ASSERT_EQ(scenario.StartEditor(), "");
  ASSERT_TRUE(e2e::WaitUntil([&] { return SlotsNamed(scenario); }, 60s)) << Titles(scenario);
  e2e::SWindow top;
  ASSERT_TRUE(TopSlotWindow(scenario, &top)) << Titles(scenario);
  EXPECT_TRUE(e2e::WaitUntil([&] { return DrawnShare(scenario, top) > 0.05; }, 10s))
      << top.fName << " shows " << DrawnShare(scenario, top) * 100 << " % drawn";
  // And stays drawn.
  std::this_thread::sleep_for(2s);
  EXPECT_GT(DrawnShare(scenario, top), 0.05) << top.fName;
  scenario.Snapshot("2-slots-in-the-background");

  ASSERT_EQ(::kill(scenario.EditorPid(), SIGTERM), 0);
  EXPECT_TRUE(scenario.WaitEditorEnd(10s));
}

}  // namespace
