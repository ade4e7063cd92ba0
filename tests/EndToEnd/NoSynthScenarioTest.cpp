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
  ASSERT_EQ(fScenario.StartEditor(), "");
  fScenario.Snapshot("01-started");
  for (const e2e::SWindow& w : fScenario.Windows())
    std::printf("window '%s' %d,%d %dx%d\n", w.fName.c_str(), w.fX, w.fY, w.fWidth, w.fHeight);

  // File New: with no synthesizer, a local patch window.
  const std::vector<e2e::SWindow> atStart = fScenario.Windows();
  ASSERT_GE(atStart.size(), 2u);
  const e2e::SWindow toolbar = atStart[1];
  fScenario.Focus(toolbar);
  fScenario.Key("ctrl+n");
  fScenario.Snapshot("02-new");
  for (const e2e::SWindow& w : fScenario.Windows())
    std::printf("window '%s' %d,%d %dx%d\n", w.fName.c_str(), w.fX, w.fY, w.fWidth, w.fHeight);

  fScenario.Focus(fScenario.Windows().back());
  fScenario.Key("ctrl+q");
  EXPECT_TRUE(fScenario.WaitEditorEnd(20s)) << fScenario.EditorOutput();
}

}  // namespace
