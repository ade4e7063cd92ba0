// Save all: every patch with a window is written to its file, edited or
// not; a patch without a file asks for one; the first save that fails or
// is cancelled ends the command with its error shown.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Core/Platform/QtFileDialogs.h"
#include "File/FileTestSupport.h"
#include "File/PatchFileTestSupport.h"
#include "Patch/StandInPatchUI.h"
#include "portable/File/PatchFileOperations.h"
#include "portable/Patch/Patch.h"
#include "portable/Patch/PatchManager.h"
#include "support/AssertionRecorder.h"
#include "support/TempHome.h"
#include "support/TestResources.h"

namespace {

namespace fs = std::filesystem;
using NSRavlin::CFileDialogChooser;
using NSRavlin::SFileDialogAnswer;
using NSRavlin::SFileDialogRequest;

// The file dialog: answers in turn, a cancel once they run out.
class CScriptedChooser : public CFileDialogChooser {
 public:
  // Install hands back the chooser that was active before, and the destructor puts it back.
  // Choosers must therefore be destroyed in the reverse order of their creation.
  CScriptedChooser() { fPrevious = Install(this); }
  ~CScriptedChooser() override { Install(fPrevious); }
  SFileDialogAnswer Choose(const SFileDialogRequest& request) override {
    // Recorded before the answer is looked up, so a request that ends in a cancel is counted too.
    fRequests.push_back(request.fTemplateName);
    if (fAnswers.empty()) return SFileDialogAnswer();
    SFileDialogAnswer answer = fAnswers.front();
    fAnswers.pop_front();
    return answer;
  }
  void Answer(const fs::path& path) {
    SFileDialogAnswer answer;
    answer.fConfirmed = true;
    answer.fPath = path.string();
    fAnswers.push_back(answer);
  }

  std::vector<std::string> fRequests;
  std::deque<SFileDialogAnswer> fAnswers;

 private:
  CFileDialogChooser* fPrevious = nullptr;
};

class PatchSaveAllTest : public ::testing::Test {
 protected:
  PatchSaveAllTest() {
    testsupport::InstallStringResource("RSTR", 128, "40 {Unknown Patch} 41 {No Name}");
    PatchFileOperations::Install();
  }
  ~PatchSaveAllTest() override {
    for (CPatch* patch : fManager.GetPatchList()) fApp.CloseView(*patch);
    fManager.DeleteAll();
    // The pointer is static, so it is cleared here to keep this fixture's save function out of
    // later tests.
    CPatchManager::gSavePatch = nullptr;
  }

  // A clean patch; with a window when asked, with a file of that name
  // (already written once) when given.
  CPatch& Patch(bool window, const std::string& fileName = "") {
    CPatch* patch = fManager.CreateEmptyPatch(false);
    patch->ClearAllDirtyFlags();
    patch->SetAllSyncronizationFlags();
    // Saving once ties the patch to its file, which is why a later save of it does not ask for a
    // name. The window is opened only afterwards.
    if (!fileName.empty()) PatchFileOperations::SaveToFile(*patch, patchfiletest::SpecOf(fDir / fileName));
    if (window) patch->OpenPatchView();
    return *patch;
  }

  standin::CPatchApp fApp;
  CPatchManager fManager;
  testsupport::TempDir fDir;
  CScriptedChooser fChooser;
  testsupport::AssertionRecorder fAsserts;
};

TEST_F(PatchSaveAllTest, EditedUneditedAndNewPatchesAreAllWrittenButNotOnesWithoutWindow) {
  CPatch& edited = Patch(true, "Edited.pch");
  Patch(true, "Clean.pch");
  CPatch& fresh = Patch(true);
  Patch(false, "Hidden.pch");
  edited.SetEdited();
  fresh.SetEdited();
  // The setup has already written these files. They are removed so that a file found later can
  // only come from SaveAllPatches.
  for (const char* name : {"Edited.pch", "Clean.pch", "Hidden.pch"}) fs::remove(fDir / name);
  // Exactly one answer is queued: a second request would get a cancel and make the command return
  // false.
  fChooser.Answer(fDir / "Fresh.pch");

  EXPECT_TRUE(fManager.SaveAllPatches());
  EXPECT_TRUE(fs::exists(fDir / "Edited.pch"));
  EXPECT_TRUE(fs::exists(fDir / "Clean.pch")) << "a patch without edits is saved too";
  EXPECT_TRUE(fs::exists(fDir / "Fresh.pch"));
  EXPECT_FALSE(fs::exists(fDir / "Hidden.pch")) << "a patch without window is left alone";
  EXPECT_EQ(fChooser.fRequests.size(), 1u) << "only the patch without a file asks for one";
  EXPECT_FALSE(edited.IsEdited());
  EXPECT_FALSE(fresh.IsEdited());
  EXPECT_EQ(fresh.GetFlashName(), "Fresh");
  EXPECT_TRUE(fApp.fAlerts.empty());
}

TEST_F(PatchSaveAllTest, TheFirstCancelledOrFailedSaveEndsIt) {
  // Both rows expect false and an unsaved second patch. They differ in the alert: a cancel shows
  // none, a failed write shows one.
  struct Case {
    const char* what;
    bool cancel;  // else the chosen file is read-only: it cannot be replaced
    bool errorShown;
  } cases[] = {{"cancelled", true, false}, {"failed", false, true}};
  for (const Case& c : cases) {
    fApp.fAlerts.clear();
    fChooser.fRequests.clear();
    // Created first so that it is saved first: its failure has to come before the turn of
    // After.pch.
    Patch(true);  // no file: asks first
    Patch(true, "After.pch");
    fs::remove(fDir / "After.pch");
    // The cancelled row queues no answer, and the empty queue makes the chooser return an
    // unconfirmed one.
    if (!c.cancel) {
      std::ofstream(fDir / "Locked.pch") << "old";
      fs::permissions(fDir / "Locked.pch", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
      fChooser.Answer(fDir / "Locked.pch");
    }

    EXPECT_FALSE(fManager.SaveAllPatches()) << c.what;
    EXPECT_EQ(fChooser.fRequests.size(), 1u) << c.what;
    EXPECT_FALSE(fs::exists(fDir / "After.pch")) << c.what << ": the patches after it are not saved";
    EXPECT_EQ(fApp.fAlerts.size(), c.errorShown ? 1u : 0u) << c.what;
    // A failed EXPECT does not end the test, so the list is checked again before front() is called
    // on it.
    if (c.errorShown && !fApp.fAlerts.empty()) {
      EXPECT_NE(fApp.fAlerts.front().find("File Save Error"), std::string::npos) << fApp.fAlerts.front();
    }
    // Without this the next row would also find this row's patches, and the one without a file
    // would ask again.
    for (CPatch* patch : fManager.GetPatchList()) fApp.CloseView(*patch);
    fManager.DeleteAll();
  }
}

}  // namespace
