// Scenario 2, one synthesizer: the editor program under Xvfb, driven by real
// X input, against the simulated synthesizer program on a JACK server of the
// test's own. Each step is checked on both sides: the editor's windows and
// files, and the synthesizer's own state dump.

#include <gtest/gtest.h>


#include "ScenarioHarness.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }


class OneSynthScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why = fScenario.StartDisplay();
    if (why.empty()) why = fScenario.StartJack();
    if (!why.empty()) GTEST_SKIP() << why;
    fControl = fScenario.Home() / "synth-0-control.txt";
    ASSERT_EQ(fScenario.StartSynth({"--model", "rack", "--slot-patches", "--control-file", fControl.string()}), "");
  }

  // A menu of the menu bar, then its item `downs` places
  // down, by keys (the open menu takes them).
  void MenuItem(const e2e::SWindow& menuBar, int titleX, int downs) {
    fScenario.Click(menuBar.fX + titleX, menuBar.fY + 8);
    for (int i = 0; i < downs; ++i) fScenario.Key("Down");
    fScenario.Key("Return");
  }

  e2e::CScenario fScenario{"onesynth"};
  fs::path fControl;
};

TEST_F(OneSynthScenario, SynthFoundByNameFollowedBothWays) {
  // The synthesizer's own dump, before the editor: its slot patches.
  const std::string atStart = fScenario.SynthState(0);
  ASSERT_TRUE(Holds(atStart, "slot 0 name Slot A\n")) << atStart;
  EXPECT_TRUE(Holds(atStart, "slot 3 name Slot D\n")) << atStart;
  EXPECT_TRUE(Holds(atStart, "slot 0 module 1 1 43 0 0\n")) << atStart;
  EXPECT_TRUE(Holds(atStart, "slot 0 param 1 1 40,0\n")) << atStart;
  EXPECT_TRUE(Holds(atStart, "slot 1 param 1 1 41,0\n")) << atStart;
  EXPECT_TRUE(Holds(atStart, "slot 0 cable 1 1 1 0 1 2 0\n")) << atStart;
  EXPECT_TRUE(Holds(atStart, "version-requests 0\n")) << atStart;

  ASSERT_EQ(fScenario.StartEditor(), "");
  fScenario.Snapshot("01-started");
  const std::vector<e2e::SWindow> windows = fScenario.Windows();
  ASSERT_GE(windows.size(), 2u);
  const e2e::SWindow menuBar = windows[0];

  // MIDI setup: port 1 on the synthesizer's devices, found by name.
  MenuItem(menuBar, 330, 2);  // Setup, "MIDI setup..."
  e2e::SWindow setup;
  ASSERT_TRUE(fScenario.FindWindow("MIDI setup", &setup)) << fScenario.EditorOutput();
  fScenario.Snapshot("02-midi-setup");
  fScenario.Click(setup.fX + 400, setup.fY + 46);  // port 1 "Enabled"
  fScenario.Snapshot("03-port-enabled");
  fScenario.Click(setup.fX + 465, setup.fY + 236);  // OK
  ASSERT_TRUE(e2e::WaitUntil(
      [&] {
        e2e::SWindow still;
        return !fScenario.FindWindow("MIDI setup", &still, 0ms);
      },
      20s))
      << "the MIDI setup stayed open";
  fScenario.Settle();
  fScenario.Snapshot("04-port-open");
  // The choice is kept by the devices' names.
  const std::string prefs =
      e2e::ReadWholeFile(fScenario.Home() / "home/.config/BrelinQuorvexEditor Preferences");
  EXPECT_TRUE(Holds(prefs, "Quorvex Rack Out")) << prefs;
  EXPECT_TRUE(Holds(prefs, "Quorvex Rack In")) << prefs;

  // The handshake: the synthesizer was asked, and the editor knows it by
  // its name.
  EXPECT_TRUE(e2e::WaitUntil([&] { return !Holds(fScenario.SynthState(0), "version-requests 0\n"); }, 10s));
  fScenario.Settle();
  fScenario.Snapshot("05-connected");

  // Slot A's patch downloads into its window: modules, parameters, cable.
  MenuItem(menuBar, 281, 2);  // Synth, "Open the slot's patch"
  e2e::SWindow slotA;
  ASSERT_TRUE(fScenario.FindWindow("Slot A<-->Quorvex Rack, Slot A", &slotA)) << fScenario.EditorOutput();
  fScenario.Settle();
  fScenario.Snapshot("06-slot-a");
  // Still to come: waiting for the whole download (names, parameters and
  // cables arrive after the modules), a knob turned in the window, a
  // parameter, module and cable changed on the synthesizer, the other
  // slots, the keyboard floater.
}

}  // namespace
