// A patch document's files: loading into a patch, saving it, the refused
// saves and loads, and the patch manager's creation from files.

#include <gtest/gtest.h>

#include "File/FileTestSupport.h"
#include "File/PatchFileTestSupport.h"
#include "File/ScriptedChooser.h"
#include "Patch/StandInPatchUI.h"
#include "portable/BubbleAndMolecules/Bubble.h"
#include "portable/BubbleAndMolecules/PanelEditMolecules.h"
#include "portable/File/PatchFileOperations.h"
#include "portable/File/PatchFilePort.h"
#include "portable/File/XFileBase.h"
#include "portable/Patch/PatchManager.h"
#include "support/AssertionRecorder.h"
#include "support/TempHome.h"
#include "support/TestResources.h"

namespace {

namespace fs = std::filesystem;

class PatchFileOperationsTest : public ::testing::Test {
 protected:
  PatchFileOperationsTest() {
    testsupport::InstallStringResource("RSTR", 128, "40 {Unknown Patch} 41 {No Name}");
    PatchFileOperations::Install();
  }
  ~PatchFileOperationsTest() override {
    for (CPatch* patch : fManager.GetPatchList()) fApp.CloseView(*patch);
    fManager.DeleteAll();
    CPatchManager::gSavePatch = nullptr;
  }

  // A clean local patch with settings, morph knob values and notes.
  CPatch& Prepared() {
    CPatch* patch = fManager.CreateEmptyPatch(false);
    patch->ClearAllDirtyFlags();
    CPatchHeader header;
    header.SetBendRange(7);
    header.SetVoiceCount(5);
    patch->SendPatchHeaderBubble(header);
    CBubble knob;
    knob.push_back(new CMParamChange(kToolbar, 1, 2, 99));
    patch->BubbleInput(knob);
    patch->SetNotesString("Line one\rLine two\r");
    return *patch;
  }

  standin::CPatchApp fApp;
  CPatchManager fManager;
  testsupport::TempDir fDir;
  testsupport::AssertionRecorder fAsserts;
};

TEST_F(PatchFileOperationsTest, AFileTheEditorWroteLoadsAndSavesBackToTheSameBytes) {
  CPatch& source = Prepared();
  PatchFileOperations::SaveToFile(source, patchfiletest::SpecOf(fDir / "Bass1.pch"));
  const std::string written = filetest::Content(fDir / "Bass1.pch");
  EXPECT_EQ(source.GetFlashName(), "Bass1");
  EXPECT_FALSE(source.IsEdited());

  CPatch* copy = fManager.CreateEmptyPatch(false);
  PatchFileOperations::LoadFromFile(*copy, patchfiletest::SpecOf(fDir / "Bass1.pch"));
  EXPECT_FALSE(copy->IsPatchDirty());
  EXPECT_EQ(copy->GetFlashName(), "Bass1");
  EXPECT_EQ(copy->GetPatchHeader().GetBendRange(), 7);
  EXPECT_EQ(copy->GetNotesString(), "Line one\rLine two\r");
  copy->OpenPatchView();
  copy->SetEdited();
  // Named like its file: saved there without a dialog.
  EXPECT_TRUE(PatchFileOperations::SavePatch(*copy));
  EXPECT_EQ(filetest::Content(fDir / "Bass1.pch"), written);
}

TEST_F(PatchFileOperationsTest, ADirtyPatchIsNotSavedAndTheSaveAnswersFalse) {
  CPatch& source = Prepared();
  PatchFileOperations::SaveToFile(source, patchfiletest::SpecOf(fDir / "Bass1.pch"));
  const std::string written = filetest::Content(fDir / "Bass1.pch");
  source.MarkCurrentNotesAsDirty();
  EXPECT_FALSE(PatchFileOperations::SavePatch(source));
  ASSERT_FALSE(fApp.fAlerts.empty());
  EXPECT_EQ(fApp.fAlerts.back().rfind("[STOP][File Save Error]", 0), 0u);
  EXPECT_EQ(filetest::Content(fDir / "Bass1.pch"), written);
}

TEST_F(PatchFileOperationsTest, AFailedSaveKeepsTheOldFile) {
  CPatch& source = Prepared();
  filetest::WriteFixture(fDir / "Bass1.pch", "old");
  EXPECT_EQ(filetest::SaveInReadOnlyFolder(
                fDir.Path(),
                [&] { PatchFileOperations::SaveToFile(source, patchfiletest::SpecOf(fDir / "Bass1.pch")); },
                "Can't Create file"),
            filetest::kRaisedExpected);
  EXPECT_EQ(filetest::Content(fDir / "Bass1.pch"), "old");
}

TEST_F(PatchFileOperationsTest, AnUnreadableFileOpensNothing) {
  filetest::WriteFixture(fDir / "Bad.pch", "Version=Something else\r\n");
  PatchFileOperations::CreateLocalPatchFromFile(patchfiletest::SpecOf(fDir / "Bad.pch"));
  ASSERT_EQ(fApp.fAlerts.size(), 1u);
  EXPECT_EQ(fApp.fAlerts.front().rfind("500128007:", 0), 0u);
  EXPECT_TRUE(fApp.fViews.empty());
  fManager.Idle();
  EXPECT_EQ(fManager.GetNumberOfPatches(), 0);
}

// The alert tells what is wrong with a file that is refused, in one line.
TEST_F(PatchFileOperationsTest, ARefusedFileIsToldWhatIsWrongWithIt) {
  CPatch& source = Prepared();
  PatchFileOperations::SaveToFile(source, patchfiletest::SpecOf(fDir / "Good.pch"));
  const std::string good = filetest::Content(fDir / "Good.pch");
  // Empty notes lines: 2 bytes each read, 3 ("!" CR LF) written.
  std::string large = good;
  std::string emptyLines;
  for (int i = 0; i < 400000; ++i) emptyLines += "\r\n";
  large.insert(large.find("[/Notes]"), emptyLines);
  ASSERT_LT(large.size(), CFileManager2::kMaxFileSize);

  const struct {
    const char* fName;
    std::string fBytes;
    std::string fTold;
  } cases[] = {
      {"larger than the bound when saved again", large, CPatchFilePort::kTooLargeToOpenText},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fName);
    fApp.fAlerts.clear();
    filetest::WriteFixture(fDir / "Refused.pch", c.fBytes);
    PatchFileOperations::CreateLocalPatchFromFile(patchfiletest::SpecOf(fDir / "Refused.pch"));
    EXPECT_EQ(fApp.fAlerts, std::vector<std::string>{"500128007:" + c.fTold});
    EXPECT_TRUE(fApp.fViews.empty());
  }
}

// A file whose line ends another program changed to LF alone (a text
// editor, a version control checkout, a mail) is still the user's patch.
TEST_F(PatchFileOperationsTest, AFileWithLineEndsOfLfAloneOpensAsThePatch) {
  CPatch& source = Prepared();
  PatchFileOperations::SaveToFile(source, patchfiletest::SpecOf(fDir / "Good.pch"));
  std::string lineFeeds;
  for (const char c : filetest::Content(fDir / "Good.pch"))
    if (c != '\r') lineFeeds += c;
  filetest::WriteFixture(fDir / "Mailed.pch", lineFeeds);
  PatchFileOperations::CreateLocalPatchFromFile(patchfiletest::SpecOf(fDir / "Mailed.pch"));
  EXPECT_TRUE(fApp.fAlerts.empty());
  ASSERT_EQ(fManager.GetPatchList().size(), 2u);
  const CPatch& opened = *fManager.GetPatchList().back();
  EXPECT_EQ(opened.GetPatchHeader().GetBendRange(), 7);
  EXPECT_EQ(opened.GetPatchHeader().GetVoiceCount(), 5);
  EXPECT_EQ(opened.GetNotesString(), "Line one\rLine two\r");
}

// Save as of a name typed without ".pch" writes the file with it, which
// the patch then keeps as its own: the next Save asks nothing.
TEST_F(PatchFileOperationsTest, SaveAsAddsTheExtensionTheNextSaveKeeps) {
  CPatch& source = Prepared();
  filetest::CScriptedChooser chooser;
  chooser.fAnswer.fConfirmed = true;
  chooser.fAnswer.fPath = (fDir / "mypatch").string();
  ASSERT_TRUE(PatchFileOperations::SavePatchAs(source));
  EXPECT_FALSE(fs::exists(fDir / "mypatch"));
  ASSERT_TRUE(fs::exists(fDir / "mypatch.pch"));
  EXPECT_EQ(source.GetFlashName(), "mypatch");
  const std::string written = filetest::Content(fDir / "mypatch.pch");

  chooser.fAnswer = NSRavlin::SFileDialogAnswer();
  chooser.fRequest = NSRavlin::SFileDialogRequest();
  source.SetEdited();
  ASSERT_TRUE(PatchFileOperations::SavePatch(source));
  EXPECT_TRUE(chooser.fRequest.fFilters.empty()) << "saved to its file without a dialog";
  EXPECT_EQ(filetest::Content(fDir / "mypatch.pch"), written);
  EXPECT_EQ(filetest::CountItems(fDir.Path()), 1u);
}

// Save as writes any name the file system can hold, up to its 255 bytes
// with the extension, and drops the spaces around a typed name; the file
// written opens again.
TEST_F(PatchFileOperationsTest, SaveAsWritesTheLongestNameAndDropsOuterSpaces) {
  const struct {
    std::string fTyped;
    std::string fWritten;
  } cases[] = {
      {std::string(251, 'L'), std::string(251, 'L') + ".pch"},
      {"  Spaced name  ", "Spaced name.pch"},
  };
  CPatch& source = Prepared();
  filetest::CScriptedChooser chooser;
  chooser.fAnswer.fConfirmed = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fWritten);
    chooser.fAnswer.fPath = (fDir / c.fTyped).string();
    ASSERT_TRUE(PatchFileOperations::SavePatchAs(source));
    ASSERT_TRUE(fs::exists(fDir / c.fWritten));
    CPatch* reopened = fManager.CreateEmptyPatch(false);
    PatchFileOperations::LoadFromFile(*reopened, patchfiletest::SpecOf(fDir / c.fWritten));
    EXPECT_EQ(reopened->GetNotesString(), "Line one\rLine two\r");
  }
  EXPECT_EQ(filetest::CountItems(fDir.Path()), 2u) << "no temporary file left";
}

// Save as asks in the folder of the patch's own file, where the user keeps
// it; a patch without one, in the folder last used.
TEST_F(PatchFileOperationsTest, SaveAsOpensInThePatchsFolderElseTheLastFolderUsed) {
  const fs::path mine = fDir / "mine", other = fDir / "other";
  fs::create_directories(mine);
  fs::create_directories(other);
  auto folder = [](const fs::path& path) {
    return NSRavlin::CDirSpec::MacFromPath(path.string()).MacGetPath();
  };
  CPatch& source = Prepared();
  PatchFileOperations::SaveToFile(source, patchfiletest::SpecOf(mine / "Bass1.pch"));
  filetest::CScriptedChooser chooser;
  chooser.fAnswer.fConfirmed = true;

  // A new patch is saved in another folder: the one last used now.
  CPatch* fresh = fManager.CreateEmptyPatch(false);
  fresh->ClearAllDirtyFlags();
  chooser.fAnswer.fPath = (other / "Lead.pch").string();
  ASSERT_TRUE(PatchFileOperations::SavePatchAs(*fresh));

  chooser.fAnswer.fPath = (other / "Bass2.pch").string();
  ASSERT_TRUE(PatchFileOperations::SavePatchAs(source));
  EXPECT_EQ(chooser.fRequest.fInitialDirectory, folder(mine));

  CPatch* another = fManager.CreateEmptyPatch(false);
  another->ClearAllDirtyFlags();
  chooser.fAnswer.fPath = (mine / "Pad.pch").string();
  ASSERT_TRUE(PatchFileOperations::SavePatchAs(*another));
  EXPECT_EQ(chooser.fRequest.fInitialDirectory, folder(other));
}

TEST_F(PatchFileOperationsTest, AGoodFileOpensInAWindow) {
  CPatch& source = Prepared();
  PatchFileOperations::SaveToFile(source, patchfiletest::SpecOf(fDir / "Pad.pch"));
  PatchFileOperations::CreateLocalPatchFromFile(patchfiletest::SpecOf(fDir / "Pad.pch"));
  EXPECT_TRUE(fApp.fAlerts.empty());
  ASSERT_EQ(fApp.fViews.size(), 1u);
  EXPECT_EQ(fApp.fViews.front()->fTitle, "Pad");
}

}  // namespace
