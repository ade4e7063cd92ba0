// Scenario 5, two synthesizers at once: a rack on MIDI port 1 and the
// one-slot model on port 2. The toolbar, the slot dialog and the store in
// the synthesizer's flash must each act on the synthesizer the user chose,
// and leave the other one as it was: each step is checked on the editor's
// windows and on both synthesizers' own state dumps.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>

#include "ScenarioHarness.h"
#include "ScreenPlaces.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

using e2e::Holds;
using e2e::places::kPatchMenu;
using e2e::places::kSetupMenu;
using e2e::places::kSynthMenu;

int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// The lines of a state dump that start with `head`, in order.
std::string LinesStarting(const std::string& state, const std::string& head) {
  std::istringstream in(state);
  std::string line, found;
  while (std::getline(in, line))
    if (line.compare(0, head.size(), head) == 0) found += line + "\n";
  return found;
}

// A slot's patch in a state dump (its name, modules, parameters, cables
// and module names; not the raw messages it came in) without the "slot N "
// head, so that two slots compare.
std::string SlotLines(const std::string& state, int slot) {
  const std::string head = "slot " + std::to_string(slot) + " ";
  std::string lines = LinesStarting(state, head), stripped;
  std::istringstream in(lines);
  std::string line;
  while (std::getline(in, line))
    if (line.compare(head.size(), 5, "body ") != 0) stripped += line.substr(head.size()) + "\n";
  return stripped;
}

// The place of the MIDI port `client`:midi in the editor's device lists,
// found by name: the editor lists the other programs' MIDI ports in the
// order JACK gives them, its inputs from the ports that send, its outputs
// from the ports that take. -1 when JACK does not list it.
int DevicePlace(const std::string& client, bool editorInput) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen("jack_lsp -p -t 2>/dev/null", "r"), ::pclose);
  if (!pipe) return -1;
  std::string text;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) text += buffer;
  // A port's name line, then its tab-indented properties and type.
  struct SPort {
    std::string fName, fDetails;
  };
  std::vector<SPort> ports;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    if (line[0] != '\t')
      ports.push_back({line, {}});
    else if (!ports.empty())
      ports.back().fDetails += line;
  }
  int place = 0;
  for (const SPort& port : ports) {
    if (!Holds(port.fDetails, "midi")) continue;
    if (!Holds(port.fDetails, editorInput ? "output" : "input")) continue;
    if (port.fName == client + ":midi") return place;
    ++place;
  }
  return -1;
}

constexpr const char* kRack = "Quorvex Rack";
constexpr const char* kSmall = "Pinnet";

class TwoSynthScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(fScenario.StartDisplayAndJack(), "") << "Xvfb, xdotool and jackd2 must run here (scripts/install-deps)";
    // One after the other, so JACK lists their ports in this order.
    ASSERT_EQ(fScenario.StartSynth({"--model", "rack", "--name", kRack, "--slot-patches"}), "");
    // The small one's first answer to the editor's handshake is lost, as a
    // busy JACK server loses a message for a client late in its cycle: the
    // editor finds it only when it looks again (id 256 is the simulated
    // synthesizer's name for the version request).
    ASSERT_EQ(fScenario.StartSynth(
                  {"--model", "small", "--name", kSmall, "--slot-patches", "--fault", "no-answer,id=256,times=1"}),
              "");
  }

  // A pop-up button of the MIDI setup (its top left corner), then its
  // item `place`: the menu opens under the button, one row of 22 pixels
  // an item.
  void PopupItem(int left, int top, int place) {
    fScenario.Click(left + 70, top + 10);
    fScenario.Settle();
    fScenario.Click(left + 60, top + 20 + 11 + 22 * place);
    fScenario.Settle();
  }
  // A slot button of the toolbar: row `port`, column `slot`.
  void ClickToolbarSlot(int port, int slot) {
    fScenario.Click(fMenuBar.fX + kSlotButtonsX + 17 * slot + 8, fMenuBar.fY + kToolbarTop + 3 + 15 * port + 7);
  }

  // The front patch window's first panels (column 0, under the toolbar)
  // are drawn and still, not the bare grid seen further right.
  bool PanelsDrawn() {
    constexpr int kTop = 88, kWidth = 256, kHeight = 60, kEmptyGridX = 512;
    std::vector<unsigned char> panels;
    return e2e::WaitUntil(
        [&] {
          std::vector<unsigned char> now = fScenario.Grab(0, kTop, kWidth, kHeight);
          const bool still = !now.empty() && now == panels;
          panels.swap(now);
          return still && panels != fScenario.Grab(kEmptyGridX, kTop, kWidth, kHeight);
        },
        30s);
  }

  // The toolbar lies under the menu bar in the one window.
  static constexpr int kToolbarTop = 22;
  static constexpr int kSlotButtonsX = 728;

  e2e::CScenario fScenario{"twosynth"};
  e2e::SWindow fMenuBar;
};

TEST_F(TwoSynthScenario, ToolbarSlotDialogAndStoreActOnTheChosenSynth) {
  // Before the editor: the rack's four slots, the one-slot model's one.
  const std::string rackAtStart = fScenario.SynthState(0);
  const std::string smallAtStart = fScenario.SynthState(1);
  ASSERT_TRUE(Holds(rackAtStart, "slot 3 name Slot D\n")) << rackAtStart;
  ASSERT_TRUE(Holds(smallAtStart, "slot 0 name Slot A\n")) << smallAtStart;
  ASSERT_FALSE(Holds(smallAtStart, "slot 1 ")) << smallAtStart;
  EXPECT_EQ(LinesStarting(rackAtStart, "flash "), "");
  EXPECT_EQ(LinesStarting(smallAtStart, "flash "), "");

  // Where each synthesizer's devices stand in the editor's lists.
  const int rackIn = DevicePlace(std::string(kRack) + " Out", true);
  const int rackOut = DevicePlace(std::string(kRack) + " In", false);
  const int smallIn = DevicePlace(std::string(kSmall) + " Out", true);
  const int smallOut = DevicePlace(std::string(kSmall) + " In", false);
  ASSERT_TRUE(rackIn >= 0 && rackOut >= 0 && smallIn >= 0 && smallOut >= 0)
      << rackIn << " " << rackOut << " " << smallIn << " " << smallOut;

  ASSERT_EQ(fScenario.StartEditor(), "");
  fScenario.Snapshot("01-started");
  const std::vector<e2e::SWindow> windows = fScenario.Windows();
  ASSERT_GE(windows.size(), 2u);
  fMenuBar = windows[0];

  // MIDI setup: port 1 on the rack's devices, port 2 on the small one's.
  fScenario.MenuItem(kSetupMenu, 2);  // Setup, "MIDI setup..."
  e2e::SWindow setup;
  ASSERT_TRUE(fScenario.FindWindow("MIDI setup", &setup)) << fScenario.EditorOutput();
  fScenario.Click(setup.fX + e2e::places::kSetupPort1Enabled.fX, setup.fY + 46);  // port 1 "Enabled"
  fScenario.Settle();
  PopupItem(setup.fX + 88, setup.fY + 36, rackIn);
  PopupItem(setup.fX + e2e::places::kSetupOutputLeft, setup.fY + 36, rackOut);
  fScenario.Click(setup.fX + e2e::places::kSetupPort1Enabled.fX, setup.fY + 92);  // port 2 "Enabled"
  fScenario.Settle();
  PopupItem(setup.fX + 88, setup.fY + 82, smallIn);
  PopupItem(setup.fX + e2e::places::kSetupOutputLeft, setup.fY + 82, smallOut);
  fScenario.Settle();
  fScenario.Snapshot("02-midi-setup");
  fScenario.Click(setup.fX + e2e::places::kSetupOK.fX, setup.fY + e2e::places::kSetupOK.fY);  // OK
  ASSERT_TRUE(fScenario.WaitGone("MIDI setup")) << "the MIDI setup stayed open";
  const std::string prefs =
      e2e::ReadWholeFile(fScenario.Home() / "home/.config/BrelinQuorvexEditor Preferences");
  const size_t rackAt = prefs.find(std::string(kRack) + " Out");
  const size_t smallAt = prefs.find(std::string(kSmall) + " Out");
  ASSERT_TRUE(rackAt != std::string::npos && smallAt != std::string::npos) << prefs;
  EXPECT_LT(rackAt, smallAt) << "port 1 should be the rack's, port 2 the small one's";
  EXPECT_TRUE(Holds(prefs, std::string(kRack) + " In")) << prefs;
  EXPECT_TRUE(Holds(prefs, std::string(kSmall) + " In")) << prefs;

  // Both synthesizers found, the rack's four slots and the small one's
  // slot read into their windows: the toolbar has no row for a
  // synthesizer not found.
  ASSERT_TRUE(e2e::WaitUntil([&] { return fScenario.SlotWindowsRead(5); }, 60s)) << fScenario.EditorOutput();
  fScenario.Settle();
  fScenario.Snapshot("03-connected");

  // Toolbar: the small synthesizer's slot, then "Open the slot's patch":
  // its window, not the rack's.
  // A slot chosen on the toolbar, then "Open the slot's patch": the
  // window of that synthesizer's slot comes on top, the other synthesizer
  // is left as it was.
  struct SOpen {
    int fPort, fSlot;
    std::string fTitle, fStep;
    int fOther;
    std::string fOtherAtStart;
  };
  const SOpen opens[] = {
      {1, 0, std::string("Slot A<-->") + kSmall + ", Slot A", "05-small-slot-a", 0, rackAtStart},
      {0, 1, std::string("Slot B<-->") + kRack + ", Slot B", "06-rack-slot-b", 1, smallAtStart},
  };
  for (const SOpen& open : opens) {
    SCOPED_TRACE(open.fTitle);
    ClickToolbarSlot(open.fPort, open.fSlot);
    fScenario.Settle();
    fScenario.MenuItem(kSynthMenu, 2);  // Synth, "Open the slot's patch"
    e2e::SWindow window;
    ASSERT_TRUE(fScenario.FindWindow(open.fTitle, &window)) << fScenario.EditorOutput();
    fScenario.Settle();
    fScenario.Snapshot(open.fStep);
    EXPECT_EQ(fScenario.Windows().back().fName, window.fName);
    EXPECT_EQ(LinesStarting(fScenario.SynthState(open.fOther), "slot "), LinesStarting(open.fOtherAtStart, "slot "));
  }
  e2e::SWindow smallA;
  ASSERT_TRUE(fScenario.FindWindow(opens[0].fTitle, &smallA, 0ms));

  // Store in the synthesizer from the small one's window, brought to the
  // front, while the slot focus stays on the rack's slot B (the toolbar
  // click above): the dialog names the small one, its flash gains the
  // window's patch, the rack's stays empty.
  fScenario.Focus(smallA);
  fScenario.MenuItem(kPatchMenu, 3);  // Patch, "Store patch in the synth..."
  e2e::SWindow store;
  ASSERT_TRUE(fScenario.FindWindow("Store patch in the synth", &store)) << fScenario.EditorOutput();
  fScenario.Settle();
  fScenario.Snapshot("07-store-in-small");
  fScenario.Click(store.fX + 345, store.fY + 176);  // Save
  ASSERT_TRUE(fScenario.WaitGone("Store patch in the synth")) << "the store dialog stayed open";
  EXPECT_TRUE(e2e::WaitUntil([&] { return LinesStarting(fScenario.SynthState(1), "flash ") == "flash 0 0 Slot A\n"; },
                             20s))
      << fScenario.SynthState(1);
  EXPECT_EQ(LinesStarting(fScenario.SynthState(0), "flash "), "");
  fScenario.Settle();
  fScenario.Snapshot("08-stored");

  // The rack's slots C and D read too: the editor reads slot after slot,
  // one answered request at a time and the two synthesizers in turn, so
  // these come last (many seconds on a slow MIDI server). Each window's
  // title shows the slot's patch name, "Reading..." until it is known;
  // the module names come late in a slot's reading (one name dump for
  // each slot read: the small one's A and the rack's A up to this one),
  // then the panels show the whole patch.
  for (int slot : {2, 3}) {
    const std::string letter(1, static_cast<char>('A' + slot));
    ClickToolbarSlot(0, slot);
    fScenario.Settle();
    fScenario.MenuItem(kSynthMenu, 2);  // Synth, "Open the slot's patch"
    e2e::SWindow rackSlot;
    ASSERT_TRUE(fScenario.FindWindow("Slot " + letter + "<-->" + kRack + ", Slot " + letter, &rackSlot, 60s))
        << fScenario.EditorOutput();
    const int slotsRead = 1 + slot + 1;
    EXPECT_TRUE(e2e::WaitUntil([&] { return Count(fScenario.EditorOutput(), "ModuleNameDump()") >= slotsRead; }, 60s))
        << fScenario.EditorOutput();
    EXPECT_TRUE(PanelsDrawn()) << "slot " << letter << "'s panels did not settle";
    fScenario.Settle();
    fScenario.Snapshot("09-rack-slot-" + letter);
  }
  EXPECT_EQ(LinesStarting(fScenario.SynthState(0), "slot "), LinesStarting(rackAtStart, "slot "));

  // The slot dialog from the rack's slot D window (in front): its patch
  // goes to the small one's slot A. The Patch menu stays disabled while
  // the window's patch is still being read: the last requests of slot D
  // follow its panels, so the menu is tried again until the dialog opens.
  e2e::SWindow slotDialog;
  EXPECT_TRUE(e2e::WaitUntil(
      [&] {
        fScenario.MenuItem(kPatchMenu, 2);  // Patch, "Send patch to a slot..."
        if (fScenario.FindWindow("Slot Selection", &slotDialog, 2s)) return true;
        fScenario.Key("Escape");  // the menu, when nothing in it could be chosen
        fScenario.Settle();
        return false;
      },
      40s))
      << fScenario.EditorOutput();
  ASSERT_TRUE(Holds(slotDialog.fName, "Slot D")) << slotDialog.fName;
  fScenario.Settle();
  fScenario.Snapshot("10-slot-dialog");
  const std::string smallBefore = fScenario.SynthState(1);
  fScenario.Click(slotDialog.fX + 34, slotDialog.fY + 166);  // port 2's "Slot"
  fScenario.Settle();
  fScenario.Snapshot("11-slot-chosen");
  fScenario.Click(slotDialog.fX + 237, slotDialog.fY + 232);  // OK
  ASSERT_TRUE(fScenario.WaitGone("Slot Selection")) << "the slot dialog stayed open";
  // The small one's slot now holds what the rack's slot D held; the rack
  // keeps its slots, the small one its flash.
  const std::string rackD = SlotLines(rackAtStart, 3);
  ASSERT_NE(rackD, "");
  EXPECT_TRUE(e2e::WaitUntil([&] { return SlotLines(fScenario.SynthState(1), 0) == rackD; }, 30s))
      << fScenario.SynthState(1) << "\nwanted:\n" << rackD;
  EXPECT_NE(SlotLines(smallBefore, 0), rackD);
  EXPECT_EQ(LinesStarting(fScenario.SynthState(0), "slot "), LinesStarting(rackAtStart, "slot "));
  EXPECT_EQ(LinesStarting(fScenario.SynthState(1), "flash "), "flash 0 0 Slot A\n");
  // The window went with its patch.
  e2e::SWindow moved;
  EXPECT_TRUE(fScenario.FindWindow(std::string("Slot D<-->") + kSmall + ", Slot A", &moved, 20s))
      << fScenario.EditorOutput();
  fScenario.Settle();
  fScenario.Snapshot("12-sent-to-small");
}

}  // namespace
