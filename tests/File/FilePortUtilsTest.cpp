// The patch file dialogs over a stand-in chooser: what they ask and what
// a choice or a cancel leaves in the caller's spec.

#include "portable/File/FilePortUtils.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "File/PatchFileTestSupport.h"
#include "File/ScriptedChooser.h"
#include "support/AssertionRecorder.h"
#include "support/TempHome.h"

using NSRavlin::CFileSpec;
using NSRavlin::SFileDialogAnswer;
using NSRavlin::SFileDialogRequest;

namespace {

using filetest::CScriptedChooser;

TEST(FilePortUtils, SaveDialogOffersTheNameAndGivesTheChosenSpec) {
  testsupport::TempDir dir;
  CScriptedChooser chooser;
  chooser.fAnswer.fConfirmed = true;
  chooser.fAnswer.fPath = (dir / "Bass.pch").string();
  std::unique_ptr<CFileSpec> spec;
  testsupport::AssertionRecorder recorder;  // no prompt texts in the test resources
  EXPECT_NE(CFilePortUtils::SaveAsPatchDialog(spec, "Bass"), 0);
  EXPECT_EQ(chooser.fRequest.fKind, SFileDialogRequest::kSaveFile);
  EXPECT_EQ(chooser.fRequest.fTemplateName, "Bass");
  ASSERT_EQ(chooser.fRequest.fFilters.size(), 1u);
  EXPECT_EQ(chooser.fRequest.fFilters[0].fExtensions, std::vector<std::string>{".pch"});
  ASSERT_NE(spec, nullptr);
  EXPECT_EQ(spec->MacGetPath(), (dir / "Bass.pch").string());

  chooser.fAnswer = SFileDialogAnswer();
  EXPECT_EQ(CFilePortUtils::SaveAsPatchDialog(spec, "Lead"), 0);
  EXPECT_EQ(spec, nullptr);
}

// A save dialog asks again after every refusal: the scripted chooser
// fails the test at a refusal it was not told of and cancels from then
// on, so an answer refused again and again ends instead of looping.
TEST(FilePortUtils, TheScriptedChooserFailsAtARefusalItWasNotToldOf) {
  testsupport::TempDir dir;
  testsupport::AssertionRecorder recorder;  // no prompt texts in the test resources
  std::unique_ptr<CFileSpec> spec;
  {
    CScriptedChooser chooser;
    chooser.fAnswer.fConfirmed = true;
    chooser.fAnswer.fPath = (dir / "..").string();  // refused every time
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(CFilePortUtils::SaveAsPatchDialog(spec, "Bass"), 0),
                            "refused an answer unexpectedly");
    EXPECT_EQ(chooser.fRefusals.size(), 1u);
    EXPECT_EQ(spec, nullptr);
  }
  // Told of it: the next answer is taken.
  CScriptedChooser chooser;
  chooser.fRefusalsExpected = 1;
  chooser.Then((dir / "Gone" / "Bass").string());
  chooser.Then((dir / "Bass").string());
  EXPECT_NE(CFilePortUtils::SaveAsPatchDialog(spec, "Bass"), 0);
  ASSERT_NE(spec, nullptr);
  EXPECT_EQ(spec->MacGetPath(), (dir / "Bass.pch").string());
  EXPECT_EQ(chooser.fMissingFolders.size(), 1u);
}

TEST(FilePortUtils, LoadDialogCopiesTheChoiceOrKeepsTheSpec) {
  testsupport::TempDir dir;
  filetest::WriteFixture(dir / "Pad.pch", "x");
  CScriptedChooser chooser;
  testsupport::AssertionRecorder recorder;
  CFileSpec spec = patchfiletest::SpecOf(dir / "Old.pch");
  EXPECT_EQ(CFilePortUtils::LoadPatchDialog(spec), 0);
  EXPECT_EQ(chooser.fRequest.fKind, SFileDialogRequest::kOpenFile);
  EXPECT_EQ(spec.MacGetPath(), (dir / "Old.pch").string());

  chooser.fAnswer.fConfirmed = true;
  chooser.fAnswer.fPath = (dir / "Pad.pch").string();
  EXPECT_NE(CFilePortUtils::LoadPatchDialog(spec), 0);
  EXPECT_EQ(spec.MacGetPath(), (dir / "Pad.pch").string());
}

}  // namespace
