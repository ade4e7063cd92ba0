// Bank and single-patch transfers between patch files and the simulated
// synthesizer's flash: folders and list files sent down, banks brought up
// into files and a list, the log, progress, stops and the synthesizer's
// refusals, and names from lists that would leave the folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "File/FileTestSupport.h"
#include "File/PatchFileTestSupport.h"
#include "Patch/StandInPatchUI.h"
#include "Synth/SynthTestSupport.h"
#include "portable/BubbleAndMolecules/FlashMolecules.h"
#include "portable/File/FlashDumper.h"
#include "portable/File/PatchFileOperations.h"
#include "portable/File/PatchList.h"
#include "portable/Patch/PatchManager.h"
#include "support/AssertionRecorder.h"
#include "support/TempHome.h"
// After the simulated synthesizer: the framework's views bring macros.
#include "Core/ShellTestSupport.h"
#include "Core/Interface/TerminalView.h"

namespace {

using simsynth::Model;
using synthtest::SynthLink;
namespace fs = std::filesystem;

class FlashDumperTest : public ::testing::Test {
 protected:
  FlashDumperTest() {
    shelltest::EnsureQApplication();  // the busy cursor while a folder is read
    CFlashDumper::Install();
    fLink = std::make_unique<SynthLink>(Model::kRack);
    fManager = std::make_unique<CPatchManager>();
    fLink->UsePatchLink(CPatchManager::GetSynthPatchLink());
    fLink->Open();
    EXPECT_TRUE(fLink->RunUntil([&] { return Settled(); }, 3000));
  }
  ~FlashDumperTest() override {
    for (CPatch* patch : fManager->GetPatchList()) fApp.CloseView(*patch);
    fManager->DeleteAll();
    fManager.reset();
    fLink.reset();
    CBankTransferABC::SetCreator(nullptr);
  }

  bool Settled() {
    CSynth* synth = fLink->Synth();
    if (synth == nullptr || synth->IsSynthLocked()) return false;
    for (unsigned char slot = 0; slot < synth->GetNumberOfSlots(); ++slot) {
      if (!synth->IsPatchConnected(slot) || synth->GetPatch(slot)->IsPatchDirty()) return false;
    }
    return true;
  }
  CFlashDumper& Dumper() {
    CSynth* synth = fLink->Synth();
    if (synth == nullptr) {
      ADD_FAILURE() << "the synthesizer was lost";
      throw std::runtime_error("no synthesizer");
    }
    return *synth->GetFlashDumper();
  }
  bool Finish(int limit = 6000) {
    return fLink->RunUntil([&] { return !Dumper().IsRunning(); }, limit);
  }
  // A patch file of a patch without modules (this test registers no
  // module types).
  void WritePatch(const fs::path& path, uint8_t bend = 12) {
    CPatch* patch = fManager->CreateEmptyPatch(false);
    patch->ClearAllDirtyFlags();
    CPatchHeader header;
    header.SetBendRange(bend);
    patch->SendPatchHeaderBubble(header);
    PatchFileOperations::SaveToFile(*patch, patchfiletest::SpecOf(path));
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (int32_t i = fLog.CountStrings() - 1; i >= 0; --i) lines.push_back(fLog.GetString(i));
    return lines;
  }
  bool Logged(const std::string& line) const {
    const std::vector<std::string> lines = Lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  void UploadReadsBack(const std::string& name, const std::function<void(CBubble& dumps, CBubble& answer)>& arrange);
  const simsynth::FlashEntry& Flash(int bank, int program) const { return fLink->fSim.Flash(bank, program); }
  void FillFlash(int bank, int program, const std::string& name) {
    fLink->fSim.SetFlashPatch(bank, program, name, fLink->fSim.Flash(0, 0).patch.Bodies());
  }
  // A patch in bank 1, program 1 of the synthesizer, sent from a file.
  void SeedFlash() {
    WritePatch(fDir / "Seed.pch");
    Dumper().SendPatchFileToFlash(patchfiletest::SpecOf(fDir / "Seed.pch"), CFlashEntry(0, 0), fLog);
    ASSERT_TRUE(Finish());
    ASSERT_EQ(Dumper().fDumpResult, CFlashDumper::kDumpOK);
    ASSERT_TRUE(Flash(0, 0).used);
  }

  standin::CPatchApp fApp;
  std::unique_ptr<SynthLink> fLink;
  std::unique_ptr<CPatchManager> fManager;
  testsupport::TempDir fDir;
  NSRavlin::CStringList fLog{100, 60};
};

TEST_F(FlashDumperTest, AFolderGoesDownSortedAndEmptiesTheRestOfTheBank) {
  for (int p = 0; p < 99; ++p) FillFlash(2, p, "Old");  // replaced or deleted
  fs::create_directory(fDir / "bank");
  WritePatch(fDir / "bank" / "b.pch", 3);
  WritePatch(fDir / "bank" / "a.pch", 4);
  filetest::WriteFixture(fDir / "bank" / "notes.txt", "no patch");
  Dumper().SendDirToFlash(NSRavlin::CDirSpec::MacFromPath((fDir / "bank").string()), 2, fLog);
  ASSERT_TRUE(Dumper().IsRunning());
  EXPECT_EQ(Dumper().GetProgress(), 0u);
  ASSERT_TRUE(fLink->RunUntil([&] { return Dumper().fDumpIndex.fProgram == 49; }, 6000));
  EXPECT_EQ(Dumper().GetProgress(), 494u);
  EXPECT_EQ(Dumper().GetLastPatchName(), CFlashDumper::kNoneName);
  ASSERT_TRUE(Finish());
  EXPECT_EQ(Dumper().fDumpResult, CFlashDumper::kDumpOK);
  EXPECT_EQ(Dumper().GetProgress(), 0u);
  EXPECT_EQ(Flash(2, 0).name, "a");
  EXPECT_EQ(Flash(2, 1).name, "b");
  for (int p = 2; p < 99; ++p) EXPECT_FALSE(Flash(2, p).used) << p;
  EXPECT_EQ(fLog.CountStrings(), 0);
}

TEST_F(FlashDumperTest, AFolderWithoutPatchFilesIsNotStarted) {
  fs::create_directory(fDir / "empty");
  Dumper().SendDirToFlash(NSRavlin::CDirSpec::MacFromPath((fDir / "empty").string()), 0, fLog);
  EXPECT_FALSE(Dumper().IsRunning());
  EXPECT_EQ(Dumper().fDumpResult, CFlashDumper::kDumpError);
  EXPECT_EQ(Lines(), std::vector<std::string>{"Can't find any patch files in the folder."});
}

TEST_F(FlashDumperTest, AListPlacesItsFilesAndFindsNamesWithoutTheExtension) {
  for (int p = 0; p < 5; ++p) FillFlash(1, p, "Old");
  WritePatch(fDir / "Lead");  // listed with the extension, stored without
  filetest::WriteFixture(fDir / "bank.pchList", "3 \r\nLead.pch\r\n");
  Dumper().SendListToFlash(patchfiletest::SpecOf(fDir / "bank.pchList"), 1, fLog);
  ASSERT_TRUE(Finish());
  EXPECT_EQ(Dumper().fDumpResult, CFlashDumper::kDumpOK);
  EXPECT_FALSE(Flash(1, 0).used);
  EXPECT_FALSE(Flash(1, 1).used);
  EXPECT_EQ(Flash(1, 2).name, "Lead");
  EXPECT_FALSE(Flash(1, 3).used);
}

// A name made from a file name drops the extension in any letter case:
// the name the log shows and the name stored in flash alike, whether the
// files come from a folder or a list.
TEST_F(FlashDumperTest, NamesFromFilesDropTheExtensionInAnyCase) {
  fs::create_directory(fDir / "bank");
  filetest::WriteFixture(fDir / "bank" / "Junk.PCH", "not a patch");
  WritePatch(fDir / "bank" / "Lead.PCH");
  WritePatch(fDir / "bank" / "Pad.Pch");
  filetest::WriteFixture(fDir / "bank" / "bank.pchList", "1 \r\nJunk.PCH\r\nLead.PCH\r\nPad.Pch\r\n");
  const struct {
    const char* fHow;
    std::function<void()> fSend;
  } cases[] = {
      {"folder", [&] { Dumper().SendDirToFlash(NSRavlin::CDirSpec::MacFromPath((fDir / "bank").string()), 1, fLog); }},
      {"list", [&] { Dumper().SendListToFlash(patchfiletest::SpecOf(fDir / "bank" / "bank.pchList"), 1, fLog); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fHow);
    for (int p = 0; p < 3; ++p) FillFlash(1, p, "Old");
    c.fSend();
    ASSERT_TRUE(Finish());
    ASSERT_EQ(fLog.CountStrings(), 1);
    EXPECT_EQ(Lines()[0].rfind("201 : Junk : ", 0), 0u) << Lines()[0];
    EXPECT_FALSE(Flash(1, 0).used);
    EXPECT_EQ(Flash(1, 1).name, "Lead");
    EXPECT_EQ(Flash(1, 2).name, "Pad");
  }
}

TEST_F(FlashDumperTest, BrokenListsAreRefused) {
  const struct {
    const char* content;
    const char* line;
  } cases[] = {
      {"0 \r\na.pch\r\n", "List file corrupt"},
      {"100 \r\na.pch\r\n", "List file corrupt"},
      {"5 \r\na.pch\r\n2 \r\nb.pch\r\n", "List file corrupt"},
  };
  for (const auto& c : cases) {
    filetest::WriteFixture(fDir / "bad.pchList", c.content);
    Dumper().SendListToFlash(patchfiletest::SpecOf(fDir / "bad.pchList"), 0, fLog);
    EXPECT_FALSE(Dumper().IsRunning());
    EXPECT_EQ(Dumper().fDumpResult, CFlashDumper::kDumpError);
    EXPECT_EQ(Lines(), std::vector<std::string>{c.line}) << c.content;
  }
  Dumper().SendListToFlash(patchfiletest::SpecOf(fDir / "missing.pchList"), 0, fLog);
  EXPECT_EQ(Lines(), std::vector<std::string>{"Can't read dump file"});
}

TEST_F(FlashDumperTest, ListNamesThatLeaveTheFolderAreSkippedAndTheTransferFails) {
  fs::create_directory(fDir / "inner");
  WritePatch(fDir / "Outside.pch");
  WritePatch(fDir / "inner" / "Good.pch");
  filetest::WriteFixture(fDir / "inner" / "bank.pchList",
                         "1 \r\n../Outside.pch\r\nGood.pch\r\nMissing.pch\r\n");
  FillFlash(0, 0, "Keep?");
  Dumper().SendListToFlash(patchfiletest::SpecOf(fDir / "inner" / "bank.pchList"), 0, fLog);
  ASSERT_TRUE(Finish());
  EXPECT_FALSE(Flash(0, 0).used);  // the bank is replaced as a whole
  EXPECT_EQ(Flash(0, 1).name, "Good");
  EXPECT_FALSE(Flash(0, 2).used);
  ASSERT_EQ(fLog.CountStrings(), 2);
  EXPECT_EQ(Lines()[0], "101 : ../Outside : Not a file of the folder-skipped");
  EXPECT_EQ(Lines()[1].rfind("103 : Missing : ", 0), 0u);
  EXPECT_TRUE(Lines()[1].ends_with("-skipped"));
  // A skipped program is not a transfer that went well.
  EXPECT_EQ(Dumper().fDumpResult, CFlashDumper::kDumpError);
}

TEST_F(FlashDumperTest, ABankComesUpIntoFilesAndAListWithFreeNames) {
  SeedFlash();
  for (int p : {0, 1, 2, 3, 4, 9}) FillFlash(3, p, p < 2 ? "Same" : "P" + std::to_string(p));
  fs::create_directory(fDir / "up");
  WritePatch(fDir / "up" / "P3.pch");  // already there: kept
  Dumper().GetListFromFlash(patchfiletest::SpecOf(fDir / "up" / "bank.pchList"), 3, fLog);
  ASSERT_TRUE(Finish());
  EXPECT_EQ(Dumper().fDumpResult, CFlashDumper::kDumpOK);
  // The file of an uploaded patch is the file it was sent from.
  EXPECT_EQ(filetest::Content(fDir / "up" / "P9.pch"), filetest::Content(fDir / "Seed.pch"));
  EXPECT_EQ(filetest::Content(fDir / "up" / "bank.pchList"),
            "1 \r\nSame.pch\r\nSame1.pch\r\nP2.pch\r\nP31.pch\r\nP4.pch\r\n10 \r\nP9.pch\r\n");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"402 : Name changed to Same1", "404 : Name changed to P31"}));
  // The files written read back and send the bank down again.
  for (int p = 0; p < 99; ++p) fLink->fSim.ClearFlash(3, p);
  Dumper().SendListToFlash(patchfiletest::SpecOf(fDir / "up" / "bank.pchList"), 3, fLog);
  ASSERT_TRUE(Finish());
  EXPECT_EQ(Dumper().fDumpResult, CFlashDumper::kDumpOK) << (Lines().empty() ? "" : Lines()[0]);
  EXPECT_EQ(Flash(3, 1).name, "Same1");
  EXPECT_EQ(Flash(3, 9).name, "P9");
}

// The same bank uploaded again into the same folder, each time with a list
// of its own: every patch gets the next free number, the numbered names
// are logged and listed, earlier files stay as they were, and every list
// reads back to the files of the patches the bank held.
TEST_F(FlashDumperTest, UploadsIntoOneFolderTakeTheNextFreeNames) {
  const std::map<int, std::string> bank = {{0, "Lead"}, {1, "Pad"}, {2, "Lead"}, {5, "Bass"}};
  for (const auto& [program, name] : bank) {
    const fs::path folder = fDir / "sent" / std::to_string(program);
    fs::create_directories(folder);
    WritePatch(folder / (name + ".pch"), uint8_t(2 + program));
    Dumper().SendPatchFileToFlash(patchfiletest::SpecOf(folder / (name + ".pch")),
                                  CFlashEntry(3, program), fLog);
    ASSERT_TRUE(Finish());
    ASSERT_EQ(Dumper().fDumpResult, CFlashDumper::kDumpOK);
  }
  const struct {
    const char* list;
    const char* content;
    std::vector<std::string> log;
  } uploads[] = {
      {"one.pchList",
       "1 \r\nLead.pch\r\nPad.pch\r\nLead1.pch\r\n6 \r\nBass.pch\r\n",
       {"403 : Name changed to Lead1"}},
      {"two.pchList",
       "1 \r\nLead2.pch\r\nPad1.pch\r\nLead3.pch\r\n6 \r\nBass1.pch\r\n",
       {"401 : Name changed to Lead2", "402 : Name changed to Pad1", "403 : Name changed to Lead3",
        "406 : Name changed to Bass1"}},
      {"three.pchList",
       "1 \r\nLead4.pch\r\nPad2.pch\r\nLead5.pch\r\n6 \r\nBass2.pch\r\n",
       {"401 : Name changed to Lead4", "402 : Name changed to Pad2", "403 : Name changed to Lead5",
        "406 : Name changed to Bass2"}},
  };
  const fs::path folder = fDir / "bank";
  fs::create_directory(folder);
  std::map<std::string, std::string> earlier;  // file name: content
  for (const auto& upload : uploads) {
    SCOPED_TRACE(upload.list);
    Dumper().GetListFromFlash(patchfiletest::SpecOf(folder / upload.list), 3, fLog);
    ASSERT_TRUE(Finish());
    EXPECT_EQ(Dumper().fDumpResult, CFlashDumper::kDumpOK);
    EXPECT_EQ(Lines(), upload.log);
    EXPECT_EQ(filetest::Content(folder / upload.list), upload.content);
    for (const auto& [name, content] : earlier)
      EXPECT_EQ(filetest::Content(folder / name), content) << name;
    for (const auto& entry : fs::directory_iterator(folder))
      earlier[entry.path().filename().string()] = filetest::Content(entry.path());
  }
  EXPECT_EQ(earlier.size(), 3 * (1 + bank.size()));
  for (const auto& upload : uploads) {
    SCOPED_TRACE(upload.list);
    std::vector<std::string> list;
    std::string error;
    ASSERT_TRUE(PatchList::ReadFile(patchfiletest::SpecOf(folder / upload.list), list, error)) << error;
    for (size_t program = 0; program < list.size(); ++program) {
      const auto sent = bank.find(int(program));
      if (sent == bank.end()) {
        EXPECT_EQ(list[program], "") << program;
        continue;
      }
      EXPECT_EQ(filetest::Content(folder / list[program]),
                filetest::Content(fDir / "sent" / std::to_string(program) / (sent->second + ".pch")))
          << program;
    }
  }
}

// Every place is answered twice, the copy coming once the next place has
// been asked: a copy names its own place and is not filed under the next
// one, whether it brings a patch or says the place is empty.
TEST_F(FlashDumperTest, RepeatedAnswersAreNotFiledUnderTheNextProgram) {
  SeedFlash();
  for (int p : {0, 1, 2, 5, 6}) FillFlash(4, p, "P" + std::to_string(p));
  fs::create_directory(fDir / "up");
  testsupport::AssertionRecorder assertions;  // the answers the copies displaced
  fLink->fSim.Faults().Add(simsynth::Fault::kEcho).ForId(simsynth::id::kFlashDumpRequest).Delay(2);
  Dumper().GetListFromFlash(patchfiletest::SpecOf(fDir / "up" / "bank.pchList"), 4, fLog);
  ASSERT_TRUE(Finish(20000));
  EXPECT_EQ(Dumper().fDumpResult, CFlashDumper::kDumpOK);
  EXPECT_EQ(Lines(), std::vector<std::string>{});
  EXPECT_EQ(filetest::Content(fDir / "up" / "bank.pchList"),
            "1 \r\nP0.pch\r\nP1.pch\r\nP2.pch\r\n6 \r\nP5.pch\r\nP6.pch\r\n");
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(fDir / "up")) files.push_back(entry.path().filename().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"P0.pch", "P1.pch", "P2.pch", "P5.pch", "P6.pch", "bank.pchList"}));
  EXPECT_EQ(filetest::Content(fDir / "up" / "P5.pch"), filetest::Content(fDir / "Seed.pch"));
}

// Whatever name a program has, its file goes down to the same program:
// a leading space stays in the list, a line break never reaches it.
TEST_F(FlashDumperTest, UploadedNamesComeBackDownToTheirPrograms) {
  SeedFlash();
  FillFlash(4, 0, " Pad");
  FillFlash(4, 1, "Pad");
  FillFlash(4, 2, "Ba\rss");
  FillFlash(4, 3, "\rLead");
  fs::create_directory(fDir / "names");
  Dumper().GetListFromFlash(patchfiletest::SpecOf(fDir / "names" / "bank.pchList"), 4, fLog);
  ASSERT_TRUE(Finish());
  ASSERT_EQ(Dumper().fDumpResult, CFlashDumper::kDumpOK);
  EXPECT_EQ(filetest::Content(fDir / "names" / "bank.pchList"), "1 \r\n Pad.pch\r\nPad.pch\r\nBass.pch\r\nLead.pch\r\n");
  for (int p = 0; p < 99; ++p) fLink->fSim.ClearFlash(4, p);
  Dumper().SendListToFlash(patchfiletest::SpecOf(fDir / "names" / "bank.pchList"), 4, fLog);
  ASSERT_TRUE(Finish());
  EXPECT_EQ(Dumper().fDumpResult, CFlashDumper::kDumpOK) << (Lines().empty() ? "" : Lines()[0]);
  EXPECT_EQ(Flash(4, 0).name, " Pad");
  EXPECT_EQ(Flash(4, 1).name, "Pad");
  EXPECT_EQ(Flash(4, 2).name, "Bass");
  EXPECT_EQ(Flash(4, 3).name, "Lead");
}

// A list of an older editor, with a name line indented by one space, still
// finds the file of the name without it.
TEST_F(FlashDumperTest, AnIndentedNameOfAnOlderListFindsItsFile) {
  WritePatch(fDir / "Lead.pch");
  filetest::WriteFixture(fDir / "old.pchList", "1 \r\n Lead.pch\r\n");
  Dumper().SendListToFlash(patchfiletest::SpecOf(fDir / "old.pchList"), 6, fLog);
  ASSERT_TRUE(Finish());
  EXPECT_EQ(Dumper().fDumpResult, CFlashDumper::kDumpOK) << (Lines().empty() ? "" : Lines()[0]);
  EXPECT_EQ(Flash(6, 0).name, "Lead");
}

TEST_F(FlashDumperTest, AnEmptyBankWritesNoList) {
  Dumper().GetListFromFlash(patchfiletest::SpecOf(fDir / "bank.pchList"), 5, fLog);
  ASSERT_TRUE(Finish());
  EXPECT_EQ(Dumper().fDumpResult, CFlashDumper::kDumpOK);
  EXPECT_FALSE(fs::exists(fDir / "bank.pchList"));
  EXPECT_EQ(Lines(), std::vector<std::string>{"No patches to upload."});
}

TEST_F(FlashDumperTest, AStopEndsTheTransferAtTheNextAnswer) {
  Dumper().GetListFromFlash(patchfiletest::SpecOf(fDir / "bank.pchList"), 0, fLog);
  ASSERT_TRUE(fLink->RunUntil([&] { return Dumper().fDumpIndex.fProgram == 3; }, 2000));
  Dumper().StopDump();
  ASSERT_TRUE(Finish(200));
  EXPECT_EQ(Dumper().fDumpIndex.fProgram, 3);
  EXPECT_EQ(Dumper().fDumpResult, CFlashDumper::kDumpError);
  EXPECT_EQ(Lines(), std::vector<std::string>{"Aborted by user"});
  EXPECT_FALSE(fs::exists(fDir / "bank.pchList"));
}

TEST_F(FlashDumperTest, TheSynthesizersRefusalsAbortTheDownload) {
  fs::create_directory(fDir / "bank");
  WritePatch(fDir / "bank" / "a.pch");
  fLink->fSim.State().memoryProtect = true;
  Dumper().SendDirToFlash(NSRavlin::CDirSpec::MacFromPath((fDir / "bank").string()), 1, fLog);
  ASSERT_TRUE(Finish());
  EXPECT_EQ(Dumper().fDumpResult, CFlashDumper::kDumpError);
  EXPECT_EQ(Lines(), std::vector<std::string>{"Memory protect on!"});

  fLink->fSim.State().memoryProtect = false;
  fLink->fSim.State().memoryFull = true;
  Dumper().SendDirToFlash(NSRavlin::CDirSpec::MacFromPath((fDir / "bank").string()), 1, fLog);
  ASSERT_TRUE(Finish());
  EXPECT_EQ(Dumper().fDumpResult, CFlashDumper::kDumpError);
  EXPECT_EQ(Lines(), std::vector<std::string>{"201 : Memory full!"});
}

TEST_F(FlashDumperTest, AnUnreadableSingleFileEndsTheTransfer) {
  filetest::WriteFixture(fDir / "Junk.pch", "not a patch");
  Dumper().SendPatchFileToFlash(patchfiletest::SpecOf(fDir / "Junk.pch"), CFlashEntry(0, 4), fLog);
  ASSERT_TRUE(Finish(50));
  EXPECT_EQ(Dumper().fDumpResult, CFlashDumper::kDumpError);
  ASSERT_EQ(fLog.CountStrings(), 1);
  EXPECT_EQ(Lines()[0].rfind("105 : Junk.pch : ", 0), 0u);
  EXPECT_FALSE(Flash(0, 4).used);
}

TEST_F(FlashDumperTest, OnePatchComesUpIntoTheFolder) {
  SeedFlash();
  fs::create_directory(fDir / "one");
  Dumper().GetPatchFileFromFlash(NSRavlin::CDirSpec::MacFromPath((fDir / "one").string()), CFlashEntry(0, 0),
                                 fLog);
  ASSERT_TRUE(Finish());
  EXPECT_EQ(Dumper().fDumpResult, CFlashDumper::kDumpOK);
  EXPECT_TRUE(fs::exists(fDir / "one" / "Seed.pch"));
}

TEST_F(FlashDumperTest, AnswersWithoutATransferAreIgnored) {
  testsupport::AssertionRecorder assertions;
  CBubble bubble;
  Dumper().HandleDumpUp(bubble, "x");
  Dumper().HandleEntryEmpty(CFlashEntry(0, 0));
  Dumper().HandleDumpDownOK();
  Dumper().HandleMemoryFull();
  EXPECT_FALSE(Dumper().IsRunning());
  EXPECT_EQ(Dumper().fDumpResult, CFlashDumper::kNoResult);
  EXPECT_TRUE(Dumper().fDumpList.empty());
}

}  // namespace

namespace {

// A single upload answered with a complete dump, as `arrange` puts it
// behind the marker; the file written reads back with all 15 dumps.
void FlashDumperTest::UploadReadsBack(const std::string& name,
                                      const std::function<void(CBubble& dumps, CBubble& answer)>& arrange) {
  fs::create_directory(fDir / name);
  Dumper().GetPatchFileFromFlash(NSRavlin::CDirSpec::MacFromPath((fDir / name).string()), CFlashEntry(0, 7), fLog);
  patchfiletest::SContainer dumps;
  patchfiletest::FillCompleteDump(dumps.fBubble, 0, 0, 0);
  CBubble answer;
  auto* marker = new CMFlashDumpMarker;
  marker->fResult = CMFlashDumpMarker::kDumpUp;
  marker->fIndex = CFlashEntry(0, 7);
  answer.push_back(marker);
  arrange(dumps.fBubble, answer);
  dumps.fBubble.clear();
  Dumper().HandleDumpUp(answer, name);
  EXPECT_EQ(Dumper().fDumpResult, CFlashDumper::kDumpOK);
  patchfiletest::SContainer read;
  CPatchFilePort port;
  EXPECT_NO_THROW(port.Load(patchfiletest::SpecOf(fDir / name / (name + ".pch")), read));
  EXPECT_EQ(read.fBubble.size(), 15u);
  testsupport::AssertionRecorder assertions;  // the request's own answer comes late
  fLink->Step();
  fLink->Step();
}

TEST_F(FlashDumperTest, AnUploadInTheSynthesizersOwnOrderReadsBack) {
  // The synthesizer's own order: the dumps reversed, behind the marker.
  UploadReadsBack("Rev", [](CBubble& dumps, CBubble& answer) {
    for (auto it = dumps.rbegin(); it != dumps.rend(); ++it) answer.push_back(*it);
  });
}

// A patch that comes up without its settings dump still makes a file that
// opens and goes down again, with everything else it held.
TEST_F(FlashDumperTest, AnUploadWithoutSettingsReadsBack) {
  UploadReadsBack("Bare", [](CBubble& dumps, CBubble& answer) {
    for (CMolecule* dump : dumps) {
      if (dynamic_cast<CMPatchHeaderDump*>(dump) != nullptr)
        delete dump;
      else
        answer.push_back(dump);
    }
  });
}

// One that comes with its settings and modules only still makes a whole
// file: the sections every patch file holds are written empty.
TEST_F(FlashDumperTest, AnUploadWithModulesOnlyReadsBack) {
  UploadReadsBack("Modules", [](CBubble& dumps, CBubble& answer) {
    for (CMolecule* dump : dumps) {
      if (dynamic_cast<CMPatchHeaderDump*>(dump) != nullptr || dynamic_cast<CMModuleDump*>(dump) != nullptr)
        answer.push_back(dump);
      else
        delete dump;
    }
  });
}

}  // namespace
