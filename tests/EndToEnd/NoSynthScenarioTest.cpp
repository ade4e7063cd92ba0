// Scenario 1, no synthesizer: the editor program under Xvfb, driven by real
// X input from start to quit, then started again to open what it saved.

#include <gtest/gtest.h>

#include "ScenarioHarness.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class NoSynthScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string why = fScenario.StartDisplay();
    if (!why.empty()) GTEST_SKIP() << why;
  }
  e2e::CScenario fScenario{"nosynth"};
};

TEST_F(NoSynthScenario, NewPatchEditedSavedAndOpenedAgain) {
  // Built so far: start, File New, a module from the palette, Quit with
  // its save question. Still to come: cables, knobs, undo and redo, save,
  // a second start that opens the file and saves it byte for byte.
  ASSERT_EQ(fScenario.StartEditor(), "");
  fScenario.Snapshot("01-started");

  // File New: with no synthesizer, a local patch window.
  const std::vector<e2e::SWindow> atStart = fScenario.Windows();
  ASSERT_GE(atStart.size(), 2u);
  const e2e::SWindow toolbar = atStart[1];
  fScenario.Focus(toolbar);
  fScenario.Key("ctrl+n");
  fScenario.Snapshot("02-new");
  e2e::SWindow patchWindow;
  ASSERT_TRUE(fScenario.FindWindow("NoName", &patchWindow)) << "File New made no patch window";

  // A module from the palette: pressed on its button, dragged into the
  // window and let go there.
  fScenario.Drag(18, 72, 200, 200);
  fScenario.Snapshot("03-module");

  fScenario.Focus(fScenario.Windows().back());
  fScenario.Key("ctrl+q");
  fScenario.Snapshot("04-quit");
  // The patch was edited: the editor asks before it ends.
  e2e::SWindow alert;
  ASSERT_TRUE(fScenario.FindWindow("", &alert)) << fScenario.EditorOutput();
  fScenario.Click(490, 424);  // "Don't save"
  EXPECT_TRUE(fScenario.WaitEditorEnd(20s)) << fScenario.EditorOutput();
}

}  // namespace
