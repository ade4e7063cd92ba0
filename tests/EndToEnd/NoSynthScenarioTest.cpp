// Scenario 1, no synthesizer: the editor program under Xvfb, driven by real
// X input from start to quit, then started again to open what it saved.

#include <gtest/gtest.h>

#include <sstream>

#include "ScenarioHarness.h"
#include "ScreenPlaces.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

using namespace e2e::places;

// The lines of the first [name] section of a patch file, without their
// line ends; its first line is the area.
std::vector<std::string> FirstSection(const std::string& file, const std::string& name) {
  std::vector<std::string> lines;
  const std::string open = "[" + name + "]\r\n", close = "[/" + name + "]";
  size_t at = file.find(open);
  if (at == std::string::npos) return lines;
  at += open.size();
  const size_t end = file.find(close, at);
  while (at < end) {
    const size_t eol = file.find("\r\n", at);
    if (eol == std::string::npos || eol > end) break;
    lines.push_back(file.substr(at, eol - at));
    at = eol + 2;
  }
  return lines;
}

// What the session built, as the saved file holds it: the oscillator (type
// 7) in column 0 and the two outputs (type 4) in column 1, where they were
// dropped; one cable; the oscillator's pitch off its default of 64.
void ExpectSessionIn(const std::string& file) {
  EXPECT_EQ(FirstSection(file, "ModuleDump"), (std::vector<std::string>{"1 ", "1 7 0 1 ", "2 4 1 3 "}));
  EXPECT_EQ(FirstSection(file, "CableDump").size(), 2u) << "one cable";
  const std::vector<std::string> parameters = FirstSection(file, "ParameterDump");
  ASSERT_GE(parameters.size(), 2u);
  // Module id, type, parameter count, then the parameters.
  std::istringstream fields(parameters[1]);
  int id = 0, type = 0, count = 0, pitch = 0;
  fields >> id >> type >> count >> pitch;
  EXPECT_EQ(id, 1);
  EXPECT_EQ(type, 7);
  EXPECT_NE(pitch, 64) << "the turned knob was not saved: " << parameters[1];
}

class NoSynthScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(fScenario.StartDisplay(), "") << "Xvfb and xdotool must run here (scripts/install-deps)";
  }

  void Click(SPoint p) { fScenario.Click(p.fX, p.fY); }
  void Drag(SPoint from, SPoint to) { fScenario.Drag(from.fX, from.fY, to.fX, to.fY); }
  std::vector<unsigned char> Display() { return fScenario.Grab(kDisplayX, kDisplayY, kDisplayW, kDisplayH); }

  // The editor's own top window: keys go there.
  void FocusTop() { fScenario.Focus(fScenario.Windows().back()); }

  e2e::CScenario fScenario{"nosynth"};
};

TEST_F(NoSynthScenario, NewPatchEditedSavedAndOpenedAgain) {
  ASSERT_EQ(fScenario.StartEditor(), "");
  fScenario.Snapshot("01-started");

  // File New: with no synthesizer, a local patch window.
  const std::vector<e2e::SWindow> atStart = fScenario.Windows();
  ASSERT_GE(atStart.size(), 2u);
  fScenario.Focus(atStart[1]);
  fScenario.Key("ctrl+n");
  fScenario.Snapshot("02-new");
  e2e::SWindow patchWindow;
  ASSERT_TRUE(fScenario.FindWindow("NoName", &patchWindow)) << "File New made no patch window";


  // Two modules from the palette: each pressed on its button, dragged into
  // the window and let go there.
  const std::vector<unsigned char> emptyDisplay = Display();
  Click(kOscTab);
  Drag(kOscAButton, kOscDrop);
  Click(kInOutTab);
  Drag(kTwoOutputsButton, kOutputsDrop);
  fScenario.Snapshot("03-modules");
  const std::vector<unsigned char> startDisplay = Display();
  ASSERT_NE(startDisplay, emptyDisplay) << "no oscillator where it was dropped";

  // A cable from the oscillator's output to the outputs' first input.
  auto cableBox = [&] { return fScenario.Grab(kCableBoxLeft, kCableBoxTop, kCableBoxWidth, kCableBoxHeight); };
  const std::vector<unsigned char> beforeCable = cableBox();
  Drag(kOscOut, kOutputsIn1);
  fScenario.Snapshot("04-cable");
  EXPECT_TRUE(e2e::WaitUntil([&] { return cableBox() != beforeCable; }, 5s))
      << "no cable drawn";

  // A knob turned: dragged to the right, it shows a higher pitch.
  Drag(kOscPitchKnob, {kOscPitchKnob.fX + 40, kOscPitchKnob.fY});
  // The pointer away from the panel, so that no hover hint lies over the
  // display when it is compared.
  fScenario.MoveTo(kAwayFromPanels.fX, kAwayFromPanels.fY);
  fScenario.Settle();
  fScenario.Snapshot("05-knob");
  const std::vector<unsigned char> turnedDisplay = Display();
  ASSERT_NE(turnedDisplay, startDisplay) << "the knob did not turn";

  // Undo with its key, redo from the Edit menu (it has no key).
  FocusTop();
  fScenario.Key("ctrl+z");
  fScenario.Snapshot("06-undo");
  EXPECT_EQ(Display(), startDisplay) << "undo did not put the knob back";
  Click(kEditMenu);
  Click(kEditRedo);
  fScenario.Snapshot("07-redo");
  EXPECT_EQ(Display(), turnedDisplay) << "redo did not turn the knob again";

  // Renamed from the toolbar: a click on its name opens the rename dialog.
  Click(kToolbarPatchName);
  e2e::SWindow nameDialog;
  ASSERT_TRUE(fScenario.FindWindow("Patch name", &nameDialog)) << "the name click opened no dialog";
  fScenario.Snapshot("07a-rename");
  fScenario.Focus(nameDialog);
  fScenario.Type("Lead");
  fScenario.Key("Return");
  ASSERT_TRUE(fScenario.WaitGone("Patch name"));
  ASSERT_TRUE(fScenario.FindWindow("Lead", &patchWindow)) << "the window did not take the new name";
  fScenario.Snapshot("07b-renamed");

  // File Save: a new patch asks where.
  const fs::path first = fScenario.Home() / "scenario.pch";
  FocusTop();
  fScenario.Key("ctrl+s");
  fScenario.Snapshot("08-save-dialog");
  ASSERT_TRUE(fScenario.AnswerFileDialog("Save the patch as", first)) << fScenario.EditorOutput();
  ASSERT_TRUE(e2e::WaitUntil([&] { return fs::exists(first) && fs::file_size(first) > 0; }, 10s))
      << "nothing saved at " << first;
  fScenario.Snapshot("09-saved");
  const std::string saved = e2e::ReadWholeFile(first);
  ExpectSessionIn(saved);

  // Saved: Quit asks nothing.
  FocusTop();
  fScenario.Key("ctrl+q");
  ASSERT_TRUE(fScenario.WaitEditorEnd(20s)) << fScenario.EditorOutput();

  // Started again: File Open brings the patch back in its own window.
  ASSERT_EQ(fScenario.StartEditor(), "");
  FocusTop();
  fScenario.Key("ctrl+o");
  fScenario.Snapshot("10-open-dialog");
  ASSERT_TRUE(fScenario.AnswerFileDialog("Open", first)) << fScenario.EditorOutput();
  ASSERT_TRUE(fScenario.FindWindow("scenario", &patchWindow)) << "the file opened no patch window";
  fScenario.Snapshot("11-opened");
  EXPECT_EQ(Display(), turnedDisplay) << "the turned knob did not come back";

  // Saved again under another name: the same bytes.
  const fs::path second = fScenario.Home() / "again.pch";
  Click(kFileMenu);
  fScenario.Snapshot("12-file-menu");
  Click(kFileSaveAs);
  ASSERT_TRUE(fScenario.AnswerFileDialog("Save the patch as", second)) << fScenario.EditorOutput();
  ASSERT_TRUE(e2e::WaitUntil([&] { return fs::exists(second) && fs::file_size(second) > 0; }, 10s))
      << "nothing saved at " << second;
  fScenario.Snapshot("13-saved-again");
  EXPECT_EQ(e2e::ReadWholeFile(second), saved);
  EXPECT_EQ(e2e::ReadWholeFile(first), saved) << "the first file changed";

  FocusTop();
  fScenario.Key("ctrl+q");
  EXPECT_TRUE(fScenario.WaitEditorEnd(20s)) << fScenario.EditorOutput();
}

// File New chosen with the mouse makes the same window as its key: a
// palette drag lands in it. Resting on a palette button shows its tool
// tip; the wheel scrolls the patch window.
TEST_F(NoSynthScenario, FileNewFromTheMenuTakesPaletteDragsAndTheWheelScrolls) {
  constexpr SPoint kFileNew{kFileMenu.fX + 20, 30};
  // Low in the voice area, so that the oscillator reaches below its bottom
  // (the window fills the screen below the toolbar).
  constexpr SPoint kLowDrop{kOscDrop.fX, 652};
  constexpr SPoint kOverCanvas{300, 200};
  ASSERT_EQ(fScenario.StartEditor(), "");
  Click(kFileMenu);
  Click(kFileNew);
  e2e::SWindow patchWindow;
  ASSERT_TRUE(fScenario.FindWindow("NoName", &patchWindow)) << "File New from the menu made no patch window";
  fScenario.Snapshot("20-menu-new");

  const std::vector<unsigned char> emptyDisplay = Display();
  Click(kOscTab);
  Drag(kOscAButton, kOscDrop);
  fScenario.Snapshot("21-menu-new-drag");
  EXPECT_TRUE(e2e::WaitUntil([&] { return Display() != emptyDisplay; }, 5s))
      << "a palette drag into the window from the menu's File New did nothing";

  // The tool tip of a palette button, after the pointer rested on it.
  auto underButton = [&] { return fScenario.Grab(kOscAButton.fX, kOscAButton.fY + 12, 120, 30); };
  const std::vector<unsigned char> noTip = underButton();
  fScenario.MoveTo(kOscAButton.fX, kOscAButton.fY);
  EXPECT_TRUE(e2e::WaitUntil([&] { return underButton() != noTip; }, 5s)) << "no tool tip on the palette button";
  fScenario.Snapshot("22-tool-tip");
  fScenario.MoveTo(kOverCanvas.fX, kOverCanvas.fY);

  // A second oscillator low in the area: more than the window shows.
  Drag(kOscAButton, kLowDrop);
  fScenario.Snapshot("23-content-below");
  auto area = [&] { return fScenario.Grab(kOverCanvas.fX - 250, kOverCanvas.fY - 80, 500, 160); };
  const std::vector<unsigned char> top = area();
  for (int i = 0; i < 3; ++i) fScenario.Click(kOverCanvas.fX, kOverCanvas.fY, 5);
  fScenario.Snapshot("24-wheel-down");
  EXPECT_NE(area(), top) << "the wheel did not scroll the patch window";
  for (int i = 0; i < 6; ++i) fScenario.Click(kOverCanvas.fX, kOverCanvas.fY, 4);
  fScenario.Snapshot("25-wheel-up");
  EXPECT_EQ(area(), top) << "the wheel did not scroll back to the top";
}

}  // namespace
