// Scenario 4, faults: the editor program under Xvfb, driven by real X input,
// against the simulated synthesizer program on a JACK server of the test's
// own, while things go wrong. The synthesizer stops answering, is killed in
// the middle of a bank upload and comes back under its name; a second start
// of the editor hands its file to the first. Each step is checked on both
// sides: the editor's windows, files and output, and the synthesizer's own
// state dump.

#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <sstream>
#include <thread>

#include "ScenarioHarness.h"
#include "ScreenPlaces.h"
#include "portable/Port/SynthPort.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

using e2e::Holds;
using namespace e2e::places;

// Window-local places in the dialogs, from their layouts.
constexpr SPoint kUploadBrowse{391, 124};
constexpr SPoint kUploadStart{315, 228};
constexpr SPoint kUploadExit{405, 228};
// The patch name, or the result once the transfer has ended.
constexpr int kUploadResultX = 28, kUploadResultY = 86, kUploadResultW = 404, kUploadResultH = 16;

// Wall-clock limits from the link's costs in the editor's running time.
// Running time is the wall clock as far as the editor saw it pass: a gap
// between two passes longer than a second (a hold, a starved processor)
// counts one second. On a loaded machine (one core shared with a busy
// loop, the display and the JACK server) the passes came up to 3 s apart,
// so a second of running time may take up to kStall seconds of wall clock.
constexpr int kStall = 3;
constexpr auto kAnswerTime = std::chrono::milliseconds(CSynthPort::CTimeoutManager::kRequestResponseTimeout);
constexpr auto kKeepAliveTime = std::chrono::milliseconds(CSynthPort::CTimeoutManager::kSafeConnectionTimeout);
constexpr int kSendings = CSynthPort::kErrorRetry + 1;  // a request and its re-sends

// Reading every slot once the editor runs again after a hold. Over JACK an
// answer that comes while the editor stands still is lost: nothing reads
// its port then, and a loaded server drops MIDI for a client that misses
// its cycle, so answers can be lost while the editor runs too. Each lost
// answer (a request's, or the fence's behind its re-send) costs one answer
// time, and the editor says so in its trace; an answer costs a line too.
// So the harness waits as long as the link moves: a quiet spell longer
// than one answer time of running time (and 4 s for the sanitized reads on
// a loaded machine) is a stuck link, and so is a major error.
constexpr auto kLinkQuietLimit = kStall * kAnswerTime + 4s;

// A synthesizer that falls silent is found when the outstanding request
// has gone out every time allowed and the last answer time is over, or,
// with nothing out, after the keep-alive's wait and one answer time.
constexpr auto kSilenceFoundLimit = kStall * (kSendings * kAnswerTime + kKeepAliveTime);

// The alert box has no title: it is told by its size.
constexpr int kAlertWidth = 420, kAlertHeight = 150;


class FaultScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    // Where the answers went, should a step fail: both sides' MIDI dumps.
    fScenario.DumpMidi();
    ASSERT_EQ(fScenario.StartDisplayAndJack(), "") << "Xvfb, xdotool and jackd2 must run here (scripts/install-deps)";
  }

  void StartSynth(const std::vector<std::string>& more = {}) {
    fControl = fScenario.Home() / "synth-control.txt";
    std::vector<std::string> args{"--model", "rack", "--slot-patches", "--control-file", fControl.string()};
    args.insert(args.end(), more.begin(), more.end());
    ASSERT_EQ(fScenario.StartSynth(args, &fSynth), "");
  }

  void Click(const e2e::SWindow& window, SPoint p) { fScenario.Click(window.fX + p.fX, window.fY + p.fY); }

  // The alert box, when one is up.
  bool FindAlert(e2e::SWindow* alert, std::chrono::milliseconds limit) {
    return e2e::WaitUntil(
        [&] {
          for (const e2e::SWindow& w : fScenario.Windows())
            if (w.fWidth == kAlertWidth && w.fHeight == kAlertHeight) {
              *alert = w;
              return true;
            }
          return false;
        },
        limit);
  }

  void FocusTitled(const std::string& title) {
    e2e::SWindow window;
    if (fScenario.FindWindow(title, &window)) fScenario.Focus(window);
  }

  std::vector<unsigned char> Display() { return fScenario.Grab(kDisplayX, kDisplayY, kDisplayW, kDisplayH); }

  // Every slot of the synthesizer on port 1 read into its window: four
  // windows tied to the synthesizer ("<-->", ", Slot X", edited or not),
  // none still "Reading...". The editor is waited for while its link
  // moves (a trace line within kLinkQuietLimit) and has had no major
  // error, and at most as long as a silent synthesizer takes to be found,
  // twice. What was seen when not read, and where the answers the editor
  // missed were lost (a starved JACK server drops what a synthesizer
  // sent).
  std::string AllSlotsRead() {
    std::string seen;
    size_t heard = fScenario.EditorOutput().size();
    const size_t from = heard;
    auto lastMove = std::chrono::steady_clock::now();
    std::string why;
    const bool read = e2e::WaitUntil(
        [&] {
          const std::string output = fScenario.EditorOutput();
          if (output.size() > heard) {
            heard = output.size();
            lastMove = std::chrono::steady_clock::now();
          }
          if (Holds(output.substr(std::min(from, output.size())), "Major error")) {
            why = "a major error; ";
            return true;
          }
          if (std::chrono::steady_clock::now() - lastMove > kLinkQuietLimit) {
            why = "the link stood still; ";
            return true;
          }
          seen.clear();
          int slots = 0;
          for (const e2e::SWindow& w : fScenario.Windows()) {
            if (!Holds(w.fName, "<-->")) continue;  // no longer tied to a slot
            seen += "\"" + w.fName + "\" ";
            if (w.fName.rfind("Reading...", 0) == 0) return false;
            const std::string name = w.fName.ends_with("*") ? w.fName.substr(0, w.fName.size() - 1) : w.fName;
            for (const char slot : {'A', 'B', 'C', 'D'})
              if (name.ends_with(std::string(", Slot ") + slot)) ++slots;
          }
          return slots == 4;
        },
        2 * kSilenceFoundLimit);
    if (read && why.empty()) return std::string();
    return "not every slot read: " + why + seen + "\n" + fScenario.UnansweredRequests();
  }

  // Right after port 1 has been enabled the user turns to another program,
  // and the editor is busy for longer than the keep-alive's 2 s (twice,
  // with a pass of the editor between). In the background the editor asks
  // nothing of its own, yet every slot is read. An answer lost during
  // either hold costs one answer time, counted from its request; the wait
  // starts at the end of the second hold.
  std::string AllSlotsReadInTheBackground() {
    fScenario.FocusElsewhere();
    fScenario.HoldEditor(2500ms);
    std::this_thread::sleep_for(200ms);  // the editor runs between the holds
    fScenario.HoldEditor(2500ms);
    return AllSlotsRead();
  }

  // The lines of the synthesizer's state about slot `slot`'s modules and
  // cables in the voice and common areas, as "module A ID TYPE X Y" and
  // "cable A M C OUT M C OUT" (its two ends in order), sorted.
  static std::vector<std::string> SlotFromState(const std::string& state, int slot) {
    std::vector<std::string> lines;
    std::istringstream in(state);
    const std::string prefix = "slot " + std::to_string(slot) + " ";
    for (std::string line; std::getline(in, line);) {
      if (line.rfind(prefix, 0) != 0) continue;
      std::istringstream fields(line.substr(prefix.size()));
      std::string kind;
      fields >> kind;
      unsigned area = 0, a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
      if (kind == "module" && fields >> area >> a >> b >> c >> d) {
        lines.push_back(Line("module", {area, a, b, c, d}));
      } else if (kind == "cable" && fields >> area >> a >> b >> c >> d >> e >> f) {
        lines.push_back(Cable(area, {b, c, d}, {e, f, 0}));  // the colour is the editor's own
      }
    }
    std::sort(lines.begin(), lines.end());
    return lines;
  }
  // The same lines from a saved patch file's module and cable dumps.
  static std::vector<std::string> SlotFromFile(const std::string& file) {
    std::vector<std::string> lines;
    std::istringstream in(file);
    std::string section;
    int area = -1;
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line == "[ModuleDump]" || line == "[CableDump]") {
        section = line;
        area = -1;
        continue;
      }
      if (line.rfind("[/", 0) == 0) {
        section.clear();
        continue;
      }
      if (section.empty()) continue;
      std::istringstream fields(line);
      std::vector<unsigned> numbers;
      for (unsigned n = 0; fields >> n;) numbers.push_back(n);
      if (area < 0) {
        if (!numbers.empty()) area = static_cast<int>(numbers[0]);
        continue;
      }
      const auto a = static_cast<unsigned>(area);
      if (section == "[ModuleDump]" && numbers.size() >= 4) {
        lines.push_back(Line("module", {a, numbers[0], numbers[1], numbers[2], numbers[3]}));
      } else if (section == "[CableDump]" && numbers.size() >= 7) {
        // A segment joins two connectors, either written first.
        lines.push_back(Cable(a, {numbers[1], numbers[2], numbers[3]}, {numbers[4], numbers[5], numbers[6]}));
      }
    }
    std::sort(lines.begin(), lines.end());
    return lines;
  }
  static std::string Cable(unsigned area, std::array<unsigned, 3> one, std::array<unsigned, 3> other) {
    if (other < one) std::swap(one, other);
    return Line("cable", {area, one[0], one[1], one[2], other[0], other[1], other[2]});
  }
  static std::string Line(const std::string& kind, std::initializer_list<unsigned> numbers) {
    std::string line = kind;
    for (unsigned n : numbers) line += " " + std::to_string(n);
    return line;
  }

  e2e::CScenario fScenario{"faults"};
  int fSynth = -1;
  fs::path fControl;
};

TEST_F(FaultScenario, SilentSynthReportedLocalEditKeptSynthFoundAgainByName) {
  StartSynth();
  ASSERT_EQ(fScenario.StartEditor(), "");
  fScenario.Snapshot("01-started");

  // A local patch, before any synthesizer: File New, an oscillator, its
  // pitch knob turned.
  fScenario.Focus(fScenario.Windows().at(1));
  fScenario.Key("ctrl+n");
  e2e::SWindow patchWindow;
  ASSERT_TRUE(fScenario.FindWindow("NoName", &patchWindow)) << "File New made no patch window";
  fScenario.Click(kOscTab.fX, kOscTab.fY);
  fScenario.Drag(kOscAButton.fX, kOscAButton.fY, kOscDrop.fX, kOscDrop.fY);
  const std::vector<unsigned char> startDisplay = Display();
  fScenario.Drag(kOscPitchKnob.fX, kOscPitchKnob.fY, kOscPitchKnob.fX + 40, kOscPitchKnob.fY);
  const std::vector<unsigned char> turnedDisplay = Display();
  ASSERT_NE(turnedDisplay, startDisplay) << "the knob did not turn";
  fScenario.Snapshot("02-local-patch");

  const size_t connecting = fScenario.EditorOutput().size();
  ASSERT_TRUE(fScenario.OpenPortOne(fSynth, "03-port-enabled")) << fScenario.EditorOutput();
  // The focused slot's patch comes into a window of its own: its names last.
  EXPECT_TRUE(fScenario.WaitForOutput("ModuleNameDump()", 20s, connecting)) << fScenario.EditorOutput();
  fScenario.Settle();
  fScenario.Snapshot("04-connected");

  // The synthesizer stops answering (its MIDI ports stay): the editor finds
  // it out by its keep-alive question, closes the port and says why.
  const size_t before = fScenario.EditorOutput().size();
  ASSERT_TRUE(fScenario.SynthFrontPanel(fSynth, fControl, "fault no-answer"));
  e2e::SWindow alert;
  ASSERT_TRUE(FindAlert(&alert, kSilenceFoundLimit)) << fScenario.EditorOutput().substr(before);
  fScenario.Settle();
  fScenario.Snapshot("05-synth-silent");
  EXPECT_TRUE(Holds(fScenario.EditorOutput().substr(before), "Synth does not answer"))
      << fScenario.EditorOutput().substr(before);
  EXPECT_TRUE(fScenario.EditorRunning());
  fScenario.Focus(alert);
  fScenario.Key("Return");
  ASSERT_TRUE(e2e::WaitUntil([&] { return !FindAlert(&alert, 0ms); }, 10s)) << "the alert stayed";
  fScenario.Snapshot("06-alert-answered");

  // The local patch is as it was, brought in front from the Window menu.
  ASSERT_TRUE(fScenario.FindWindow("NoName", &patchWindow, 0ms)) << "the local patch window went";
  fScenario.MenuItem(kWindowMenu, 1);  // Window, its first window: "NoName"
  fScenario.Snapshot("07-local-patch-again");
  EXPECT_EQ(Display(), turnedDisplay) << "the local edit was lost";

  // The silent synthesizer is switched off; another comes with the same
  // name, and port 1 opens on it again by the devices' names.
  fScenario.StopSynth(fSynth);
  StartSynth();
  const size_t reconnecting = fScenario.EditorOutput().size();
  ASSERT_TRUE(fScenario.OpenPortOne(fSynth, "08-port-enabled-again")) << fScenario.EditorOutput();
  // The new synthesizer's slot A patch comes into the editor again, and
  // every other slot with it, though the editor went to the background.
  EXPECT_EQ(AllSlotsReadInTheBackground(), "") << fScenario.EditorOutput().substr(reconnecting);
  EXPECT_TRUE(fScenario.WaitForOutput("ModuleNameDump()", 0s, reconnecting)) << fScenario.EditorOutput();
  const std::string prefs =
      e2e::ReadWholeFile(fScenario.Home() / "home/.config/BrelinQuorvexEditor Preferences");
  EXPECT_TRUE(Holds(prefs, "Quorvex Rack In")) << prefs;
  fScenario.Settle();
  fScenario.Snapshot("09-connected-again");

  // Port 1 disabled and enabled again on the same synthesizer: the same.
  fScenario.Focus(fScenario.Windows().at(1));  // the editor in front again
  ASSERT_TRUE(fScenario.ClosePortOne("09a-port-disabled")) << fScenario.EditorOutput();
  const size_t reenabling = fScenario.EditorOutput().size();
  ASSERT_TRUE(fScenario.OpenPortOne(fSynth, "09b-port-enabled-once-more")) << fScenario.EditorOutput();
  EXPECT_EQ(AllSlotsReadInTheBackground(), "") << fScenario.EditorOutput().substr(reenabling);
  fScenario.Snapshot("09c-read-once-more");

  // The editor stopped for 6 s while it reads the slots (a suspended
  // machine, a debugger): longer than the answer time. Over JACK the answer
  // sent meanwhile is lost, so this tests the recovery from a lost answer
  // (an answer kept while the editor stands still is the synth port
  // tests'): the request goes again once its answer time is over, and the
  // fence's answer behind it lets the next one go. Every slot is
  // read, each lost answer costing one answer time, and nothing is said.
  // Three times.
  for (int round = 1; round <= 3; ++round) {
    const std::string step = "09d-held-" + std::to_string(round);
    fScenario.Focus(fScenario.Windows().at(1));
    ASSERT_TRUE(fScenario.ClosePortOne(step + "-port-disabled")) << fScenario.EditorOutput();
    const size_t holding = fScenario.EditorOutput().size();
    ASSERT_TRUE(fScenario.OpenPortOne(fSynth, step + "-port-enabled")) << fScenario.EditorOutput();
    fScenario.HoldEditor(6000ms);
    EXPECT_EQ(AllSlotsRead(), "") << round << fScenario.EditorOutput().substr(holding);
    EXPECT_FALSE(FindAlert(&alert, 0ms)) << round << fScenario.EditorOutput().substr(holding);
    EXPECT_FALSE(Holds(fScenario.EditorOutput().substr(holding), "Major error"))
        << round << fScenario.EditorOutput().substr(holding);
    fScenario.Snapshot(step + "-read");
  }
  // Slot A as the editor holds it is the synthesizer's own.
  const fs::path slotA = fScenario.Home() / "slot-a.pch";
  FocusTitled(", Slot A");
  fScenario.Key("ctrl+s");
  ASSERT_TRUE(fScenario.AnswerFileDialog("Save the patch as", slotA)) << fScenario.EditorOutput();
  ASSERT_TRUE(e2e::WaitUntil([&] { return fs::exists(slotA) && fs::file_size(slotA) > 0; }, 10s));
  const std::vector<std::string> held = SlotFromFile(e2e::ReadWholeFile(slotA));
  EXPECT_FALSE(held.empty());
  EXPECT_EQ(held, SlotFromState(fScenario.SynthState(fSynth), 0));

  // The local patch saved: the oscillator and its turned knob are in it.
  const fs::path saved = fScenario.Home() / "kept.pch";
  FocusTitled("NoName");
  fScenario.Key("ctrl+s");
  ASSERT_TRUE(fScenario.AnswerFileDialog("Save the patch as", saved)) << fScenario.EditorOutput();
  ASSERT_TRUE(e2e::WaitUntil([&] { return fs::exists(saved) && fs::file_size(saved) > 0; }, 10s));
  const std::string file = e2e::ReadWholeFile(saved);
  EXPECT_TRUE(Holds(file, "[ModuleDump]\r\n1 \r\n1 7 0 1 \r\n")) << file;
  fScenario.Snapshot("10-saved");
  EXPECT_TRUE(fScenario.EditorRunning());
}

// A rename from the toolbar while slot A is still being read: the
// synthesizer holds back its answers to the session number request three
// times, so the slot stays locked for three answer times (the most before
// the port gives up, and the time the sanitized editor beside a busy loop
// needs for the user's steps). The rename waits for the free slot and then
// goes: the window and the synthesizer end with the new name, and no
// internal check trips.
TEST_F(FaultScenario, ARenameWhileTheSlotIsReadWaitsAndReachesBothSides) {
  static_assert(kSendings == 4, "the session number request must be answered at its last sending");
  StartSynth({"--fault", "no-answer,id=53,times=3"});  // 53: the session number request
  ASSERT_EQ(fScenario.StartEditor(), "");
  ASSERT_TRUE(fScenario.OpenPortOne(fSynth, "01-port-enabled")) << fScenario.EditorOutput();
  e2e::SWindow slotA;
  ASSERT_TRUE(fScenario.FindWindow(", Slot A", &slotA, 20s)) << fScenario.EditorOutput();
  ASSERT_EQ(slotA.fName.rfind("Reading...", 0), 0u) << slotA.fName;

  fScenario.Click(kToolbarPatchName.fX, kToolbarPatchName.fY);
  e2e::SWindow nameDialog;
  ASSERT_TRUE(fScenario.FindWindow("Patch name", &nameDialog)) << "the name click opened no dialog";
  fScenario.Focus(nameDialog);
  fScenario.Key("ctrl+a");
  fScenario.Type("Renamed");
  // Still read when the name is confirmed: the slot is locked.
  ASSERT_TRUE(fScenario.FindWindow("Reading...", &slotA, 0ms)) << "slot A was read before the rename";
  fScenario.Key("Return");
  fScenario.Snapshot("02-rename-confirmed");
  ASSERT_TRUE(fScenario.WaitGone("Patch name"));

  // Read at last (each held answer costs one answer time), then renamed:
  // the window's title marks the patch edited.
  std::string state;
  EXPECT_TRUE(e2e::WaitUntil(
      [&] {
        state = fScenario.SynthState(fSynth);
        return Holds(state, "slot 0 name Renamed\n");
      },
      kSilenceFoundLimit))
      << state << fScenario.EditorOutput();
  EXPECT_TRUE(fScenario.FindWindow("Renamed<-->Quorvex Rack, Slot A*", &slotA)) << fScenario.EditorOutput();
  // The other slots are read as long as the link moves: an answer JACK
  // loses costs one answer time, not a quiet limit from the rename.
  EXPECT_EQ(AllSlotsRead(), "") << fScenario.EditorOutput();
  fScenario.Settle();
  fScenario.Snapshot("03-renamed");
  EXPECT_FALSE(Holds(fScenario.EditorOutput(), "Assertion failed")) << fScenario.EditorOutput();
  EXPECT_TRUE(fScenario.EditorRunning());
}

TEST_F(FaultScenario, SynthKilledDuringBankUpload) {
  // The bank must still be on its way when the synthesizer is killed: the
  // slow link spreads its transfer over seconds.
  ASSERT_EQ(fScenario.StartJack(testsupport::JackServer::kSlowPeriod), "");
  StartSynth({"--fill-bank", "0"});
  const std::string atStart = fScenario.SynthState(fSynth);
  ASSERT_TRUE(Holds(atStart, "flash 0 0 Fill 0-01\n")) << atStart;
  ASSERT_TRUE(Holds(atStart, "flash 0 98 Fill 0-99\n")) << atStart;
  ASSERT_EQ(fScenario.StartEditor(), "");
  ASSERT_TRUE(fScenario.OpenPortOne(fSynth, "01-port-enabled")) << fScenario.EditorOutput();
  ASSERT_EQ(AllSlotsRead(), "") << fScenario.EditorOutput();
  fScenario.Settle();

  // Synth, "Bank upload...": bank 1 into a patch list in a folder of its
  // own.
  fScenario.MenuItem(kSynthMenu, 3);
  e2e::SWindow upload;
  ASSERT_TRUE(fScenario.FindWindow("Bank Upload From", &upload)) << fScenario.EditorOutput();
  fScenario.Snapshot("02-upload-dialog");
  const fs::path folder = fScenario.Home() / "bank";
  fs::create_directories(folder);
  Click(upload, kUploadBrowse);
  ASSERT_TRUE(fScenario.AnswerFileDialog("Patch Bank file", folder / "Bank1.pchList")) << fScenario.EditorOutput();
  Click(upload, kUploadStart);

  // Killed once a few patches are on the disk.
  // The files written whole: one being written lies aside under a hidden
  // name until it is renamed into place.
  auto files = [&] {
    std::map<std::string, std::string> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (!name.starts_with(".")) found[name] = e2e::ReadWholeFile(entry.path());
    }
    return found;
  };
  ASSERT_TRUE(e2e::WaitUntil([&] { return files().size() >= 5; }, 30s)) << fScenario.EditorOutput();
  ::kill(fScenario.SynthPid(fSynth), SIGKILL);
  const std::map<std::string, std::string> atKill = files();
  fScenario.Snapshot("03-killed");
  const std::vector<unsigned char> resultWhileRunning =
      fScenario.Grab(upload.fX + kUploadResultX, upload.fY + kUploadResultY, kUploadResultW, kUploadResultH);
  ASSERT_LT(atKill.size(), 99u) << "the whole bank was through before the kill";

  // The editor finds the synthesizer gone (by its silence): the port
  // alert, and the dialog says the transfer failed.
  e2e::SWindow alert;
  ASSERT_TRUE(FindAlert(&alert, kSilenceFoundLimit)) << fScenario.EditorOutput();
  fScenario.Settle();
  fScenario.Snapshot("04-alert");
  EXPECT_TRUE(fScenario.EditorRunning());
  fScenario.Focus(alert);
  fScenario.Key("Return");
  // The dialog's result in place of the last patch name, only Exit left.
  EXPECT_TRUE(fScenario.WaitForOutput("Bank transfer ended with its port: Dump Error", 10s))
      << fScenario.EditorOutput();
  fScenario.Settle();
  fScenario.Snapshot("05-dump-error");
  EXPECT_NE(fScenario.Grab(upload.fX + kUploadResultX, upload.fY + kUploadResultY, kUploadResultW, kUploadResultH),
            resultWhileRunning)
      << "the dialog still shows the last patch name";

  // What was written before the kill is all there, unchanged, and whole.
  const std::map<std::string, std::string> after = files();
  for (const auto& [name, bytes] : atKill) {
    ASSERT_TRUE(after.count(name)) << name << " was lost";
    EXPECT_EQ(after.at(name), bytes) << name << " changed";
    if (name.ends_with(".pch")) {
      EXPECT_TRUE(Holds(bytes, "[ModuleDump]\r\n1 \r\n")) << name << ":\n" << bytes;
      EXPECT_TRUE(Holds(bytes, "[/CableDump]")) << name << " is cut short:\n" << bytes;
    }
  }
  EXPECT_TRUE(after.count("Fill 0-01.pch")) << "the first patch is missing";

  FocusTitled("Bank Upload From");
  Click(upload, kUploadExit);
  EXPECT_TRUE(fScenario.WaitGone("Bank Upload From", 10s));
  EXPECT_TRUE(fScenario.EditorRunning());
}

TEST_F(FaultScenario, SecondStartHandsItsFileToTheFirst) {
  ASSERT_EQ(fScenario.StartEditor(), "");
  // A patch file to open: a new patch, saved.
  const fs::path saved = fScenario.Home() / "handed.pch";
  fScenario.Focus(fScenario.Windows().at(1));
  fScenario.Key("ctrl+n");
  e2e::SWindow window;
  ASSERT_TRUE(fScenario.FindWindow("NoName", &window));
  FocusTitled("NoName");
  fScenario.Key("ctrl+s");
  ASSERT_TRUE(fScenario.AnswerFileDialog("Save the patch as", saved)) << fScenario.EditorOutput();
  ASSERT_TRUE(e2e::WaitUntil([&] { return fs::exists(saved) && fs::file_size(saved) > 0; }, 10s));
  FocusTitled("handed");
  fScenario.Key("ctrl+w");
  ASSERT_TRUE(fScenario.WaitGone("handed", 10s)) << "the saved patch stayed open";
  fScenario.Snapshot("01-saved-closed");

  // A second start with the file: it hands it over and ends; the first
  // opens it.
  EXPECT_EQ(fScenario.RunAnotherEditor({saved.string()}, 60s), 0) << fScenario.EditorOutput();
  EXPECT_TRUE(fScenario.FindWindow("handed", &window, 20s)) << fScenario.EditorOutput();
  fScenario.Settle();
  fScenario.Snapshot("02-handed-over");
  EXPECT_TRUE(fScenario.EditorRunning());
  EXPECT_EQ(e2e::ReadWholeFile(saved).empty(), false);
}

}  // namespace
