// Scenario 2, one synthesizer: the editor program under Xvfb, driven by real
// X input, against the simulated synthesizer program on a JACK server of the
// test's own. Each step is checked on both sides: the editor's windows and
// files, and the synthesizer's own state dump.

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>

#include "ScenarioHarness.h"
#include "ScreenPlaces.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

using e2e::Holds;

// Screen places of slot A's window, which lies below the toolbar: the
// constant "Level A" on top of the amplifier "Gain A" in column 0.
using e2e::places::SPoint;
struct SBox {
  int fX, fY, fWidth, fHeight;
};
constexpr SBox kPanels{0, 88, 256, 60};
constexpr SPoint kLevelKnob{184, 101};
constexpr SBox kLevelDisplay{130, 96, 40, 14};
// Across column 0, where the cable from the level's output (right) to the
// gain's input (left) hangs.
constexpr SBox kCableBox{20, 104, 210, 14};
// Column 1's top, where the amplifier added on the synthesizer lands, and
// the way from the first amplifier's output to it.
constexpr SBox kNewModule{256, 88, 256, 30};
constexpr SBox kNewCableBox{240, 112, 24, 30};
// As far to the right again: bare grid in the same place of the pattern.
constexpr int kEmptyGridX = 512;
// A white key, E above middle C, in the floater's middle.
constexpr SPoint kKeyE{100, 25};

class OneSynthScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(fScenario.StartDisplayAndJack(), "") << "Xvfb, xdotool and jackd2 must run here (scripts/install-deps)";
    fControl = fScenario.Home() / "synth-0-control.txt";
    ASSERT_EQ(fScenario.StartSynth({"--model", "rack", "--slot-patches", "--control-file", fControl.string()}), "");
  }

  std::vector<unsigned char> Grab(const SBox& box) { return fScenario.Grab(box.fX, box.fY, box.fWidth, box.fHeight); }
  void Drag(SPoint from, SPoint to) { fScenario.Drag(from.fX, from.fY, to.fX, to.fY); }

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
  ASSERT_GE(fScenario.Windows().size(), 2u);

  // MIDI setup: port 1 on the synthesizer's devices, found by name; the
  // handshake follows, and the editor reads every slot from then on.
  const size_t connectedAt = fScenario.EditorOutput().size();
  ASSERT_TRUE(fScenario.OpenPortOne(0, "03-port-enabled")) << fScenario.EditorOutput();
  fScenario.Settle();
  fScenario.Snapshot("04-port-open");
  // The choice is kept by the devices' names.
  const std::string prefs =
      e2e::ReadWholeFile(fScenario.Home() / "home/.config/BrelinQuorvexEditor Preferences");
  EXPECT_TRUE(Holds(prefs, "Quorvex Rack Out")) << prefs;
  EXPECT_TRUE(Holds(prefs, "Quorvex Rack In")) << prefs;

  // The editor knows the synthesizer by its name.
  fScenario.Settle();
  fScenario.Snapshot("05-connected");

  // Slot A's patch downloads into its window: modules, parameters, cable
  // (on a quick link it may be read before the window opens).
  fScenario.MenuItem(e2e::places::kSynthMenu, 2);  // Synth, "Open the slot's patch"
  e2e::SWindow slotA;
  ASSERT_TRUE(fScenario.FindWindow("Slot A<-->Quorvex Rack, Slot A", &slotA)) << fScenario.EditorOutput();
  fScenario.Settle();
  fScenario.Snapshot("06-slot-a");

  // The whole download: names, parameters and the cable come after the
  // modules. The panels' place is still and drawn, not the bare grid.
  ASSERT_TRUE(fScenario.WaitForOutput("ModuleNameDump()", 20s, connectedAt)) << fScenario.EditorOutput();
  ASSERT_TRUE(fScenario.WaitForOutput("HandleModuleParamDump()", 20s, connectedAt)) << fScenario.EditorOutput();
  ASSERT_TRUE(fScenario.WaitForOutput("CableDump()", 20s, connectedAt)) << fScenario.EditorOutput();
  std::vector<unsigned char> panels;
  ASSERT_TRUE(e2e::WaitUntil(
      [&] {
        std::vector<unsigned char> now = Grab(kPanels);
        const bool still = !now.empty() && now == panels;
        panels.swap(now);
        return still && panels != Grab({kPanels.fX + kEmptyGridX, kPanels.fY, kPanels.fWidth, kPanels.fHeight});
      },
      20s))
      << "slot A's panels did not settle";
  fScenario.Settle();
  fScenario.Snapshot("07-downloaded");
  const std::vector<unsigned char> levelAtStart = Grab(kLevelDisplay);
  const std::vector<unsigned char> cableAtStart = Grab(kCableBox);
  EXPECT_NE(cableAtStart, Grab({kCableBox.fX + kEmptyGridX, kCableBox.fY, kCableBox.fWidth, kCableBox.fHeight}))
      << "no cable drawn";
  // Nothing downloaded changed the synthesizer.
  EXPECT_TRUE(Holds(fScenario.SynthState(0), "slot 0 param 1 1 40,0\n"));

  // A knob turned in the window: the synthesizer's level follows.
  Drag(kLevelKnob, {kLevelKnob.fX + 40, kLevelKnob.fY});
  fScenario.Snapshot("08-knob");
  EXPECT_NE(Grab(kLevelDisplay), levelAtStart) << "the knob did not turn";
  std::string turned;
  EXPECT_TRUE(e2e::WaitUntil(
      [&] {
        turned = fScenario.SynthState(0);
        return Holds(turned, "slot 0 param 1 1 ") && !Holds(turned, "slot 0 param 1 1 40,0\n");
      },
      10s))
      << turned << fScenario.EditorOutput();
  // Turned to the right: a higher level.
  const std::string levelLine = "slot 0 param 1 1 ";
  const size_t levelAt = turned.find(levelLine);
  ASSERT_NE(levelAt, std::string::npos) << turned;
  EXPECT_GT(std::atoi(turned.c_str() + levelAt + levelLine.size()), 40) << turned;
  EXPECT_TRUE(Holds(turned, "slot 1 param 1 1 41,0\n")) << "another slot changed: " << turned;

  // On the synthesizer's front panel: the level, a second amplifier in
  // column 1 and a cable to it from the first. The window shows each.
  const struct {
    const char* fCommand;
    SBox fWhere;
    const char* fStep;
  } kFrontPanel[] = {
      {"param 0 1 1 0 100", kLevelDisplay, "09-synth-param"},
      {"module 0 1 3 81 1 0 Gain Z", kNewModule, "10-synth-module"},
      {"cable 0 1 0 2 0 1 3 0", kNewCableBox, "11-synth-cable"},
  };
  for (const auto& edit : kFrontPanel) {
    const std::vector<unsigned char> before = Grab(edit.fWhere);
    ASSERT_TRUE(fScenario.SynthFrontPanel(0, fControl, edit.fCommand)) << edit.fCommand;
    EXPECT_TRUE(e2e::WaitUntil([&] { return Grab(edit.fWhere) != before; }, 10s))
        << "the window did not show the synthesizer's " << edit.fCommand;
    fScenario.Settle();
    fScenario.Snapshot(edit.fStep);
  }
  const std::string changed = fScenario.SynthState(0);
  EXPECT_TRUE(Holds(changed, "slot 0 param 1 1 100,0\n")) << changed;
  EXPECT_TRUE(Holds(changed, "slot 0 module 1 3 81 1 0\n")) << changed;
  EXPECT_TRUE(Holds(changed, "slot 0 cable 1 0 2 0 1 3 0\n")) << changed;
  EXPECT_TRUE(Holds(changed, "slot 0 cable 1 1 1 0 1 2 0\n")) << changed;

  // The keyboard floater plays the focused slot: a key sounds while it is
  // held. Held as a hand does: a press and release that reach the editor
  // together play nothing.
  fScenario.MenuItem(e2e::places::kToolsMenu, 2);  // Tools, "Keyboard floater"
  e2e::SWindow keyboard;
  ASSERT_TRUE(fScenario.FindWindow("Keyboard Floater", &keyboard)) << fScenario.EditorOutput();
  fScenario.Snapshot("12-keyboard");
  const SPoint key{keyboard.fX + kKeyE.fX, keyboard.fY + kKeyE.fY};
  Drag(key, key);
  fScenario.Snapshot("13-note-played");
  std::string played;
  EXPECT_TRUE(e2e::WaitUntil(
      [&] {
        played = fScenario.SynthState(0);
        return Holds(played, "note 0 off 64\n");
      },
      10s))
      << played;
  const size_t on = played.find("note 0 on 64\n");
  EXPECT_NE(on, std::string::npos) << played;
  EXPECT_LT(on, played.find("note 0 off 64\n")) << played;
}

// A drop from each palette tab into slot A's window, as the README has a
// new user do. Each tab's button is the place of a type the synthesizer
// knows only from the editor's own tables; the oscillator and the two
// outputs land where the scenario without a synthesizer puts them, one
// column to the right (column 0 holds slot A's own modules), the rest in
// the columns' free rows.
struct SPaletteDrop {
  int fTabX;
  SPoint fButton, fDrop;
  int fType;
};
constexpr int kColumn = 256;
// The first and third places of a tab (the second of the Ctrl tab is a
// gap).
constexpr SPoint kFirstButton{17, 72}, kThirdButton{48, 72};
// The alert box has no title: it is told by its size.
constexpr int kAlertWidth = 420, kAlertHeight = 150;
constexpr SPaletteDrop kPaletteDrops[] = {
    {e2e::places::kOscTab.fX,
     e2e::places::kOscAButton,
     {e2e::places::kOscDrop.fX + kColumn, e2e::places::kOscDrop.fY},
     7},
    {e2e::places::kInOutTab.fX,
     e2e::places::kTwoOutputsButton,
     {e2e::places::kOutputsDrop.fX + kColumn, e2e::places::kOutputsDrop.fY},
     4},
    {e2e::places::kLfoTab.fX, kFirstButton, {3 * kColumn + 128, 130}, 24},
    {e2e::places::kEnvTab.fX, kFirstButton, {3 * kColumn + 128, 300}, 20},
    {e2e::places::kFilterTab.fX, kFirstButton, {3 * kColumn + 128, 470}, 86},
    {e2e::places::kMixerTab.fX, kFirstButton, {3 * kColumn + 128, 640}, 19},
    {e2e::places::kAudioTab.fX, kFirstButton, {128, 330}, 61},
    {e2e::places::kCtrlTab.fX, kThirdButton, {128, 470}, 39},
    {e2e::places::kLogicTab.fX, kFirstButton, {128, 620}, 36},
    {e2e::places::kSeqTab.fX, kFirstButton, {kColumn + 128, 560}, 17},
};

// The lines of every [name] section of a patch file, the area line first.
std::string Sections(const std::string& file, const std::string& name) {
  std::string all;
  const std::string open = "[" + name + "]\r\n", close = "[/" + name + "]";
  for (size_t at = file.find(open); at != std::string::npos; at = file.find(open, at)) {
    at += open.size();
    const size_t end = file.find(close, at);
    if (end == std::string::npos) break;
    all += file.substr(at, end - at) + "|";
    at = end;
  }
  return all;
}

// The lines of a synthesizer's state dump that start with `start`, without
// it.
std::vector<std::string> LinesAfter(const std::string& state, const std::string& start) {
  std::vector<std::string> found;
  std::istringstream lines(state);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(start, 0) == 0) found.push_back(line.substr(start.size()));
  return found;
}

// The module types of slot 0's voice area in a synthesizer's state dump.
std::set<int> SlotTypes(const std::string& state) {
  std::set<int> types;
  for (const std::string& line : LinesAfter(state, "slot 0 module 1 ")) {
    int id = 0, type = 0;
    if (std::istringstream(line) >> id >> type) types.insert(type);
  }
  return types;
}

TEST_F(OneSynthScenario, AModuleFromEveryPaletteTabTakenByTheSynthAndReadBack) {
  ASSERT_EQ(fScenario.StartEditor(), "");
  const size_t connectedAt = fScenario.EditorOutput().size();  // slot A may be read before its window opens
  ASSERT_TRUE(fScenario.OpenPortOne(0, "30-port-enabled")) << fScenario.EditorOutput();
  fScenario.Settle();
  fScenario.MenuItem(e2e::places::kSynthMenu, 2);  // Synth, "Open the slot's patch"
  e2e::SWindow slotA;
  ASSERT_TRUE(fScenario.FindWindow("Slot A<-->Quorvex Rack, Slot A", &slotA))
      << fScenario.EditorOutput();
  ASSERT_TRUE(fScenario.WaitForOutput("CableDump()", 20s, connectedAt)) << fScenario.EditorOutput();
  fScenario.Settle();
  fScenario.Snapshot("31-slot-a");

  const size_t editsAt = fScenario.EditorOutput().size();
  for (const SPaletteDrop& drop : kPaletteDrops) {
    fScenario.Click(drop.fTabX, e2e::places::kOscTab.fY);
    Drag(drop.fButton, drop.fDrop);
  }
  fScenario.Snapshot("32-dropped");
  // The oscillator's output cabled to the outputs' first input, and its
  // pitch knob turned.
  Drag({e2e::places::kOscOut.fX + kColumn, e2e::places::kOscOut.fY},
       {e2e::places::kOutputsIn1.fX + kColumn, e2e::places::kOutputsIn1.fY});
  Drag({e2e::places::kOscPitchKnob.fX + kColumn, e2e::places::kOscPitchKnob.fY},
       {e2e::places::kOscPitchKnob.fX + kColumn + 40, e2e::places::kOscPitchKnob.fY});
  fScenario.MoveTo(1000, 740);
  fScenario.Settle();
  fScenario.Snapshot("33-cabled-knob");

  // Every module reached the synthesizer with no error: beside slot A's
  // own, the ten types; the new cable beside slot A's; the oscillator (id
  // 3, the first new one) off its middle pitch.
  std::string state;
  std::set<int> expected{43, 81};
  for (const SPaletteDrop& drop : kPaletteDrops) expected.insert(drop.fType);
  EXPECT_TRUE(e2e::WaitUntil(
      [&] {
        state = fScenario.SynthState(0);
        const std::vector<std::string> osc = LinesAfter(state, "slot 0 param 1 3 ");
        return SlotTypes(state) == expected && LinesAfter(state, "slot 0 cable 1 ").size() == 2 &&
               osc.size() == 1 && osc[0].rfind("64,", 0) != 0;
      },
      10s))
      << state << fScenario.EditorOutput().substr(editsAt);
  const std::string edits = fScenario.EditorOutput().substr(editsAt);
  EXPECT_FALSE(Holds(edits, "Synth reported an error")) << edits;
  EXPECT_FALSE(Holds(edits, "Stream execute error")) << edits;
  for (const e2e::SWindow& w : fScenario.Windows())
    EXPECT_FALSE(w.fWidth == kAlertWidth && w.fHeight == kAlertHeight) << "an alert is up";

  // What the window sent, saved. Then the editor ended and started again:
  // it opens port 1 by the devices' names and reads slot A into a fresh
  // window, saved too. The two hold the same modules, cables, values,
  // custom data and names.
  const fs::path sent = fScenario.Home() / "sent.pch", readBack = fScenario.Home() / "read-back.pch";
  auto saveAs = [&](const fs::path& path) {
    fScenario.Click(e2e::places::kFileMenu.fX, e2e::places::kFileMenu.fY);
    fScenario.Click(e2e::places::kFileSaveAs.fX, e2e::places::kFileSaveAs.fY);
    return fScenario.AnswerFileDialog("Save the patch as", path) &&
           e2e::WaitUntil([&] { return fs::exists(path) && fs::file_size(path) > 0; }, 10s);
  };
  ASSERT_TRUE(saveAs(sent)) << fScenario.EditorOutput();
  e2e::SWindow window;
  ASSERT_TRUE(fScenario.FindWindow("sent<-->Quorvex Rack, Slot A", &window)) << fScenario.EditorOutput();
  fScenario.Focus(window);
  fScenario.Key("ctrl+q");
  ASSERT_TRUE(fScenario.WaitEditorEnd(20s)) << fScenario.EditorOutput();

  ASSERT_EQ(fScenario.StartEditor(), "");
  // Named once read: every slot's window leaves its "Reading..." title.
  ASSERT_TRUE(fScenario.FindWindow("sent<-->Quorvex Rack, Slot A", &window, 30s))
      << fScenario.EditorOutput();
  EXPECT_TRUE(e2e::WaitUntil(
      [&] {
        for (const e2e::SWindow& w : fScenario.Windows())
          if (Holds(w.fName, "Reading...")) return false;
        return true;
      },
      30s));
  // Slot A's window in front: the slot focused on the toolbar, its patch
  // opened from the Synth menu.
  constexpr SPoint kSlotAButton{737, 32};
  fScenario.Click(kSlotAButton.fX, kSlotAButton.fY);
  fScenario.MenuItem(e2e::places::kSynthMenu, 2);
  fScenario.Settle();
  fScenario.Snapshot("34-read-back");
  ASSERT_TRUE(saveAs(readBack)) << fScenario.EditorOutput();
  const std::string before = e2e::ReadWholeFile(sent), after = e2e::ReadWholeFile(readBack);
  for (const char* section : {"ModuleDump", "CableDump", "ParameterDump", "CustomDump", "NameDump"}) {
    EXPECT_NE(Sections(before, section), "") << section;
    EXPECT_EQ(Sections(after, section), Sections(before, section)) << section;
  }
}

}  // namespace
