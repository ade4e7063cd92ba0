// The bank upload and download dialogs over the simulated synthesizer on
// a loopback port: Start waiting for a location, the controls while a
// transfer runs and after it, the result cleared on reopening and on a
// bank change, the warning, the single bank of the small model, a port
// that goes away, and a quit request from outside mid-transfer. Writes dialog-bankupload.png and
// dialog-bankdownload.png.

#include <filesystem>

#include "File/FileTestSupport.h"
#include "File/PatchFileTestSupport.h"
#include "File/ScriptedChooser.h"
#include "Patch/StandInPatchUI.h"
#include "Synth/SynthTestSupport.h"
#include "Core/Foundation/Timer.h"
#include "portable/Dialogs/BankTransferDialogs.h"
#include "portable/Dialogs/DialogPatchDownload.h"
#include "portable/Dialogs/DialogPatchUpload.h"
#include "portable/File/FlashDumper.h"
#include "portable/File/PatchFileOperations.h"
#include "portable/Patch/PatchManager.h"
#include "support/TempHome.h"
#include "support/TraceRecorder.h"
// After the simulated synthesizer: Qt's keyword macros would rename its
// slot lists.
#include "Dialogs/DialogTestSupport.h"
#undef slots

namespace {

using namespace NSRavlin;
using simsynth::Model;
namespace fs = std::filesystem;

class DialogBankTransferTest : public dialogtest::DialogTest {
 protected:
  void TearDown() override {
    fApp->fOnIdle = nullptr;
    shelltest::DeleteAllWindows();
    if (fManager) {
      fManager->DeleteAll();
      fManager.reset();
    }
    fLink.reset();
    CBankTransferABC::SetCreator(nullptr);
    DialogTest::TearDown();
  }

  void Connect(Model model = Model::kRack) {
    CFlashDumper::Install();
    fLink = std::make_unique<synthtest::SynthLink>(model);
    fManager = std::make_unique<CPatchManager>();
    fLink->UsePatchLink(CPatchManager::GetSynthPatchLink());
    fLink->Open();
    ASSERT_TRUE(fLink->RunUntil([&] { return fLink->Synth() != nullptr && !fLink->Synth()->IsSynthLocked(); }, 3000));
    fApp->fOnIdle = [this] { fLink->Step(); };
  }
  CFlashDumper& Dumper() { return *fLink->Synth()->GetFlashDumper(); }
  // The upload dialog, its upload into Bank1.pchList started and running.
  CDialogPatchUpload* StartUpload() {
    auto* dialog = new CDialogPatchUpload(0);
    dialog->PrimeAtCentre();
    dialog->fLocation.reset(new CFileSpec(patchfiletest::SpecOf(fDir / "Bank1.pchList")));
    Refresh();
    Click(dialog, dialog->fButtonStartUpload);
    EXPECT_TRUE(Until([&] { return Dumper().fDumpIndex.fProgram >= 10; }));
    EXPECT_TRUE(Dumper().IsRunning());
    return dialog;
  }
  // Lets the loop run until the condition holds, then one set-up pass.
  bool Until(const std::function<bool()>& done, int turns = 3000) {
    const bool held = Turn(done, turns);
    Refresh();
    return held;
  }
  void Refresh() {
    CABCApplication::ForceSetup();
    Turns(1);
  }
  static std::string Shown(const CStaticTextView& view) {
    char text[1001] = {};
    view.GetString(text);
    return text;
  }

  standin::CPatchApp fPatchApp;
  std::unique_ptr<synthtest::SynthLink> fLink;
  std::unique_ptr<CPatchManager> fManager;
  testsupport::TempDir fDir;
};

// How many trace lines hold `text`.
size_t Traced(const testsupport::TraceRecorder& trace, const std::string& text) {
  size_t count = 0;
  for (const std::string& line : trace.Lines()) count += line.find(text) != std::string::npos;
  return count;
}

TEST_F(DialogBankTransferTest, AnUploadRunsWithOnlyStopEnabledAndEndsWithItsResult) {
  testsupport::TraceRecorder trace;
  Connect();
  auto* dialog = new CDialogPatchUpload(0);
  dialog->PrimeAtCentre();
  Refresh();
  char title[256];
  dialog->GetTitle(title);
  EXPECT_EQ(std::string(title).rfind("Bank Upload From ", 0), 0u);
  EXPECT_EQ(dialog->GetDefaultItem(), &dialog->fButtonExit);
  EXPECT_EQ(dialog->GetCancelItem(), &dialog->fButtonExit);
  EXPECT_FALSE(dialog->fButtonStartUpload.IsEnabled());
  EXPECT_FALSE(dialog->fButtonStopUpload.IsEnabled());
  EXPECT_FALSE(dialog->fButtonMore.IsEnabled());
  EXPECT_EQ(Shown(dialog->fStaticTextFile), "");
  WritePicture(dialog, "dialog-bankupload.png");

  dialog->fBank = 4;
  dialog->fLocation.reset(new CFileSpec(patchfiletest::SpecOf(fDir / "Bank5.pchList")));
  Refresh();
  EXPECT_TRUE(dialog->fButtonStartUpload.IsEnabled());
  EXPECT_EQ(Shown(dialog->fStaticTextFile), "Bank5.pchList");

  Click(dialog, dialog->fButtonStartUpload);
  ASSERT_TRUE(Until([&] { return Dumper().fDumpIndex.fProgram >= 10; }));
  ASSERT_TRUE(Dumper().IsRunning());
  EXPECT_FALSE(dialog->fButtonExit.IsEnabled());
  EXPECT_FALSE(dialog->fButtonBrowse.IsEnabled());
  EXPECT_FALSE(dialog->fButtonStartUpload.IsEnabled());
  EXPECT_FALSE(dialog->fPopupBank.IsEnabled());
  EXPECT_TRUE(dialog->fButtonStopUpload.IsEnabled());
  EXPECT_EQ(dialog->fProgressBar.GetPos(), Dumper().GetProgress());
  EXPECT_GT(dialog->fProgressBar.GetPos(), 0);
  EXPECT_EQ(Shown(dialog->fStaticTextPatchName), CFlashDumper::kNoneName);

  ASSERT_TRUE(Until([&] { return !Dumper().IsRunning(); }));
  EXPECT_EQ(Shown(dialog->fStaticTextPatchName), "Dump OK");  // an empty bank: no list file
  Refresh();
  EXPECT_EQ(Traced(trace, "Bank transfer ended: Dump OK"), 1u) << "the end is traced once";
  EXPECT_EQ(dialog->fProgressBar.GetPos(), 0);
  EXPECT_TRUE(dialog->fButtonExit.IsEnabled());
  EXPECT_TRUE(dialog->fButtonMore.IsEnabled());
  EXPECT_EQ(BankTransferDialogs::LogTitle(&Dumper(), "E", "OK"), "OK");

  // A bank change clears the result and the log.
  dialog->fPopupBank.RequestIndex(2);
  Refresh();
  EXPECT_EQ(dialog->fBank, 2);
  EXPECT_EQ(Shown(dialog->fStaticTextPatchName), "");
  EXPECT_FALSE(dialog->fButtonMore.IsEnabled());

  // Reopened, the dialog shows the bank of the last transfer and no result.
  Dumper().fDumpResult = CFlashDumper::kDumpError;
  dialog->TryClosing();
  ASSERT_TRUE(Turn([&] { return !CABCWindow::IsWindow(dialog); }));
  auto* again = new CDialogPatchUpload(0);
  again->PrimeAtCentre();
  Refresh();
  EXPECT_EQ(again->fBank, 4);
  EXPECT_EQ(Dumper().fDumpResult, CFlashDumper::kNoResult);
  EXPECT_EQ(Shown(again->fStaticTextPatchName), "");
}

// The user's second upload into the folder of the first: a name typed as
// "bank/mybank" inside "bank" names a folder that does not exist and is
// refused, the list of the first upload is only replaced when the user
// says so, and the patches come up under the next free names.
TEST_F(DialogBankTransferTest, ASecondUploadIntoTheSameFolderNumbersItsFiles) {
  Connect();
  CPatch* patch = fManager->CreateEmptyPatch(false);
  patch->ClearAllDirtyFlags();
  PatchFileOperations::SaveToFile(*patch, patchfiletest::SpecOf(fDir / "Lead.pch"));
  CStringList sendLog(100, 60);
  for (uint8_t program : {0, 1}) {
    Dumper().SendPatchFileToFlash(patchfiletest::SpecOf(fDir / "Lead.pch"), CFlashEntry(0, program),
                                  sendLog);
    ASSERT_TRUE(Until([&] { return !Dumper().IsRunning(); }));
  }
  const fs::path folder = fDir / "bank";
  fs::create_directory(folder);
  filetest::CScriptedChooser chooser;
  auto* dialog = new CDialogPatchUpload(0);
  dialog->PrimeAtCentre();
  Refresh();
  auto upload = [&] {
    Click(dialog, dialog->fButtonStartUpload);
    EXPECT_TRUE(Until([&] { return Dumper().fDumpResult != CFlashDumper::kNoResult; }));
    EXPECT_EQ(Shown(dialog->fStaticTextPatchName), "Dump OK");
  };

  chooser.Then((folder / "mybank").string());
  Click(dialog, dialog->fButtonBrowse);
  Refresh();
  EXPECT_EQ(Shown(dialog->fStaticTextFile), "mybank.pchList");
  upload();
  EXPECT_EQ(filetest::Content(folder / "mybank.pchList"), "1 \r\nLead.pch\r\nLead1.pch\r\n");
  const std::string first = filetest::Content(folder / "Lead.pch");

  chooser.Then((folder / "bank" / "mybank").string());
  chooser.Then((folder / "mybank").string());
  chooser.fRefusalsExpected = 1;
  Click(dialog, dialog->fButtonBrowse);
  EXPECT_EQ(chooser.fMissingFolders,
            std::vector<std::string>{CDirSpec::MacFromPath((folder / "bank").string()).MacGetPath()});
  EXPECT_EQ(chooser.fReplaceAsked, std::vector<std::string>{(folder / "mybank.pchList").string()});
  upload();
  EXPECT_EQ(filetest::Content(folder / "mybank.pchList"), "1 \r\nLead2.pch\r\nLead3.pch\r\n");
  ASSERT_EQ(dialog->fLog.CountStrings(), 2);
  EXPECT_EQ(std::string(dialog->fLog.GetString(1)), "101 : Name changed to Lead2");
  EXPECT_EQ(std::string(dialog->fLog.GetString(0)), "102 : Name changed to Lead3");
  EXPECT_EQ(filetest::Content(folder / "Lead.pch"), first);
  EXPECT_EQ(filetest::Content(folder / "Lead2.pch"), first);
}

TEST_F(DialogBankTransferTest, ADownloadWarnsWhileIdleAndKeepsOneLocation) {
  Connect();
  auto* dialog = new CDialogPatchDownload(0);
  dialog->PrimeAtCentre();
  Refresh();
  EXPECT_FALSE(dialog->fButtonStartDownload.IsEnabled());
  EXPECT_EQ(Shown(dialog->fStaticTextWarning), CDialogPatchDownload::kWarningText);
  WritePicture(dialog, "dialog-bankdownload.png");

  filetest::WriteFixture(fDir / "bank.pchList", "1 \r\nMissing.pch\r\n");
  dialog->SetLocationFile(new CFileSpec(patchfiletest::SpecOf(fDir / "bank.pchList")));
  dialog->SetLocationDir(new CDirSpec(CDirSpec::MacFromPath(fDir.Path().string())));
  EXPECT_EQ(dialog->fLocationFile, nullptr);
  Refresh();
  EXPECT_TRUE(dialog->fButtonStartDownload.IsEnabled());
  EXPECT_EQ(Shown(dialog->fStaticTextFile), "");
  dialog->SetLocationFile(new CFileSpec(patchfiletest::SpecOf(fDir / "bank.pchList")));
  EXPECT_EQ(dialog->fLocationDir, nullptr);
  Refresh();
  EXPECT_EQ(Shown(dialog->fStaticTextFile), "bank.pchList");

  Click(dialog, dialog->fButtonStartDownload);
  ASSERT_TRUE(Until([&] { return Dumper().fDumpIndex.fProgram >= 10; }));
  ASSERT_TRUE(Dumper().IsRunning());
  EXPECT_EQ(Shown(dialog->fStaticTextWarning), "");
  EXPECT_FALSE(dialog->fButtonBrowseFolder.IsEnabled());
  EXPECT_TRUE(dialog->fButtonMore.IsEnabled());  // the missing file is logged

  ASSERT_TRUE(Until([&] { return !Dumper().IsRunning(); }));
  EXPECT_EQ(Shown(dialog->fStaticTextPatchName), "Dump Error");
  EXPECT_EQ(Shown(dialog->fStaticTextWarning), CDialogPatchDownload::kWarningText);
  EXPECT_EQ(BankTransferDialogs::LogTitle(&Dumper(), "Bank Download Error Log", "x"), "Bank Download Error Log");
}

TEST_F(DialogBankTransferTest, TheSmallModelOffersOneBank) {
  Connect(Model::kSmall);
  auto* dialog = new CDialogPatchUpload(0);
  Refresh();
  ASSERT_NE(dialog->fMenuBank, nullptr);
  EXPECT_EQ(dialog->fMenuBank->CountItems(), 1);
}

TEST_F(DialogBankTransferTest, APortThatGoesAwayLeavesOnlyExit) {
  Connect();
  auto* dialog = new CDialogPatchDownload(0);
  dialog->SetLocationDir(new CDirSpec(CDirSpec::MacFromPath(fDir.Path().string())));
  Refresh();
  EXPECT_TRUE(dialog->fButtonStartDownload.IsEnabled());
  fApp->fOnIdle = nullptr;
  fLink->fManager->DestroyPort(0);
  Refresh();
  EXPECT_TRUE(dialog->fButtonExit.IsEnabled());
  for (const CView* view : std::initializer_list<const CView*>{
           &dialog->fButtonStartDownload, &dialog->fButtonBrowse, &dialog->fButtonBrowseFolder,
           &dialog->fButtonStopDownload, &dialog->fButtonMore, &dialog->fPopupBank})
    EXPECT_FALSE(view->IsEnabled());
}

// The synthesizer lost in the middle of a bank: the engine goes with the
// port, and the dialog says the transfer failed instead of showing the
// last patch name as if it still ran.
TEST_F(DialogBankTransferTest, APortThatGoesAwayDuringAnUploadShowsDumpError) {
  testsupport::TraceRecorder trace;
  Connect();
  CDialogPatchUpload* dialog = StartUpload();
  ASSERT_FALSE(HasFailure());
  EXPECT_FALSE(dialog->fButtonExit.IsEnabled());

  fApp->fOnIdle = nullptr;
  fLink->fManager->DestroyPort(0);
  Refresh();
  EXPECT_EQ(Shown(dialog->fStaticTextPatchName), BankTransferDialogs::kDumpErrorText);
  EXPECT_EQ(dialog->fProgressBar.GetPos(), 0);
  EXPECT_TRUE(dialog->fButtonExit.IsEnabled());
  EXPECT_FALSE(dialog->fButtonStopUpload.IsEnabled());
  Refresh();
  EXPECT_EQ(Shown(dialog->fStaticTextPatchName), BankTransferDialogs::kDumpErrorText);
  EXPECT_EQ(Traced(trace, "Bank transfer ended with its port: Dump Error"), 1u);
}

// A quit request from outside (a signal, the session ending) while an
// upload runs and the user works in another program: Exit cannot act
// until the upload has ended; within a second of that the dialog ends as
// Exit ends it, and the program quits.
TEST_F(DialogBankTransferTest, AQuitFromOutsideMidTransferEndsTheDialogOnceTheTransferHasEnded) {
  Connect();
  CDialogPatchUpload* dialog = StartUpload();
  ASSERT_FALSE(HasFailure());
  EventRecord suspend;
  suspend.what = kOSEvent;
  suspend.message = kSuspendResumeMessage << 24;
  CEventQueue::Post(suspend);
  ASSERT_TRUE(Turn([&] { return !fApp->IsActive(); }));

  MacPostHighLevelEvent(kQuitApplicationEvent);
  // The modal loop turns without a pause, as the main loop does here, and
  // the link's setup requests reach the windows as the program's link
  // passes them on. Far beyond the second the dialog may take after the
  // upload's end (on the link's clock), only a lost request waits.
  fApp->SetIdleRate(0);
  constexpr int32_t kLostMS = 10000;
  int32_t endMS = 0;
  bool lost = false;
  fApp->fOnIdle = [&] {
    const int setUps = fLink->fApplication.fForceSetupCount;
    fLink->Step();
    if (fLink->fApplication.fForceSetupCount != setUps) CABCApplication::ForceSetup();
    if (Dumper().IsRunning() || lost) return;
    if (endMS == 0) endMS = CTimer::GetSystemMS();
    if (CTimer::GetSystemMS() - endMS > kLostMS) {
      lost = true;
      dialog->MarkForClosing();
    }
  };
  CModalDialog::DoModalDialog(dialog);
  EXPECT_FALSE(lost) << "the dialog was still open " << kLostMS << " ms after the upload had ended";
  EXPECT_FALSE(Dumper().IsRunning()) << "the dialog ended before the upload";
  EXPECT_EQ(Dumper().fDumpResult, CFlashDumper::kDumpOK);
  EXPECT_LE(CTimer::GetSystemMS() - endMS, 1000);
  EXPECT_TRUE(Turn([&] { return fApp->GetRunState() == CApplication::kQuitting; }));
}

}  // namespace
