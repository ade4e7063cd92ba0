// The file dialogs over a stand-in chooser: what each dialog asks, and how
// a chosen path or a cancel comes back.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Controls/ControlTestSupport.h"
#include "Core/Foundation/Exceptions.h"
#include "Core/Foundation/MacRomanTable.h"
#include "Core/Platform/QtFileDialogs.h"
#include "support/AssertionRecorder.h"
#include "support/TempHome.h"

using namespace NSRavlin;
using namespace ctltest;

namespace {

// Answers every dialog with a scripted path or a cancel, and keeps what it
// was asked. Asked whether to replace a file, it answers fReplace; a "no"
// makes its next answer fAnswerAfterNo (a cancel unless set), as a user
// would choose anew. Told of a missing folder, it answers that next too.
class CStandInChooser : public CFileDialogChooser {
 public:
  CStandInChooser() { fPrevious = Install(this); }
  ~CStandInChooser() override { Install(fPrevious); }
  SFileDialogAnswer Choose(const SFileDialogRequest& request) override {
    fRequest = request;
    fRequests.push_back(request);
    ++fCount;
    return fAnswer;
  }
  bool ConfirmReplace(const SFileDialogRequest&, const std::string& path) override {
    fReplaceAsked.push_back(path);
    if (!fReplace) fAnswer = fAnswerAfterNo;
    return fReplace;
  }
  void ReportMissingFolder(const SFileDialogRequest&, const std::string& folder) override {
    fMissingFolders.push_back(folder);
    fAnswer = fAnswerAfterNo;
  }
  void RefuseName(const SFileDialogRequest&, const std::string& message) override {
    fRefusals.push_back(message);
    fAnswer = fAnswerAfterNo;
  }
  void Choose(const std::string& path, int16_t filter = -1) {
    fAnswer.fConfirmed = true;
    fAnswer.fPath = path;
    fAnswer.fChosenFilter = filter;
  }
  void Cancel() { fAnswer = SFileDialogAnswer(); }

  SFileDialogRequest fRequest;
  std::vector<SFileDialogRequest> fRequests;
  SFileDialogAnswer fAnswer;
  int fCount = 0;
  bool fReplace = true;
  SFileDialogAnswer fAnswerAfterNo;
  std::vector<std::string> fReplaceAsked;
  std::vector<std::string> fMissingFolders;
  std::vector<std::string> fRefusals;  // Mac Roman

 private:
  CFileDialogChooser* fPrevious = nullptr;
};

const CFileType kPatch("Patch", ".pch", "PCH ");
const CFileType kPatchList("Patch list", ".pchList", "PCHL");

class FileDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    types.AddFileType(&kPatch);
    types.AddFileType(&kPatchList);
    std::ofstream(dir / "Bass.pch") << "x";
    std::ofstream(dir / "Notes.txt") << "x";
  }
  std::string PathOf(const char* name) const { return (dir / name).string(); }
  // The same path as a spec names it (the folder with links resolved).
  std::string SpecPathOf(const char* name) const { return CFileSpec::MacFromPath(PathOf(name)).MacGetPath(); }

  testsupport::TempDir dir;
  CUserFileTypeList types;
  CStandInChooser chooser;
  const CABCWindow* owner = nullptr;
};

TEST_F(FileDialogsTest, CancelGivesFalseAndNullsEveryOutParameter) {
  chooser.Cancel();
  auto* staleSpec = reinterpret_cast<CFileSpec*>(0x1);
  auto* staleType = reinterpret_cast<CFileType*>(0x1);
  CFileSpec* spec = staleSpec;
  CFileType* type = staleType;
  EXPECT_FALSE(COpenFileDialog::DoOpenDialogSomeFileTypes(owner, "Open", types, &type, &spec, nullptr));
  EXPECT_EQ(nullptr, spec);
  EXPECT_EQ(nullptr, type);
  spec = staleSpec;
  type = staleType;
  EXPECT_FALSE(CSaveFileDialog::DoSaveDialogSomeFileTypes(owner, "Save as", "Untitled", types, kPatch, &spec,
                                                          &type, nullptr));
  EXPECT_EQ(nullptr, spec);
  EXPECT_EQ(nullptr, type);
  auto* dirSpec = reinterpret_cast<CDirSpec*>(0x1);
  EXPECT_FALSE(DoFolderChooserDialog(owner, "Bank folder", &dirSpec, nullptr));
  EXPECT_EQ(nullptr, dirSpec);
  EXPECT_EQ(3, chooser.fCount);
}

TEST_F(FileDialogsTest, OpenListsTheTypesAndReturnsTheFileWithItsType) {
  const CDirSpec start = CDirSpec::MacFromPath(dir.Path().string());
  chooser.Choose(PathOf("Bass.pch"));
  CFileSpec* spec = nullptr;
  CFileType* type = nullptr;
  ASSERT_TRUE(COpenFileDialog::DoOpenDialogSomeFileTypes(owner, "Open a patch", types, &type, &spec, &start));
  std::unique_ptr<CFileSpec> specOwner(spec);
  std::unique_ptr<CFileType> typeOwner(type);
  EXPECT_EQ(SFileDialogRequest::kOpenFile, chooser.fRequest.fKind);
  ASSERT_EQ(2u, chooser.fRequest.fFilters.size());
  EXPECT_EQ("Patch", chooser.fRequest.fFilters[0].fName);
  EXPECT_EQ(".pchList", chooser.fRequest.fFilters[1].fExtensions[0]);
  EXPECT_EQ(start.MacGetPath(), chooser.fRequest.fInitialDirectory);
  char name[kMaxSpecNameLength + 1];
  spec->GetFileNameWithExtension(name);
  EXPECT_STREQ("Bass.pch", name);
  ASSERT_NE(nullptr, type);
  EXPECT_TRUE(type->IsEqual(&kPatch));
}

TEST_F(FileDialogsTest, FileOfNoListedTypeComesWithoutType) {
  chooser.Choose(PathOf("Notes.txt"));
  CFileSpec* spec = nullptr;
  CFileType* type = nullptr;
  ASSERT_TRUE(COpenFileDialog::DoOpenDialogSomeFileTypes(owner, "Open", types, &type, &spec, nullptr));
  delete spec;
  EXPECT_EQ(nullptr, type);
}

TEST_F(FileDialogsTest, OneTypeFormsAndTheApplicationFormBehaveAlike) {
  chooser.Choose(PathOf("Bass.pch"));
  CFileSpec* spec = nullptr;
  ASSERT_TRUE(COpenFileDialog::DoOpenDialogOneFilterType(static_cast<const CApplication*>(nullptr), "Open",
                                                         kPatch, &spec, nullptr));
  delete spec;
  ASSERT_EQ(1u, chooser.fRequest.fFilters.size());
  chooser.Choose(PathOf("New.pch"));
  spec = nullptr;
  ASSERT_TRUE(CSaveFileDialog::DoSaveDialogOneFileType(owner, "Save the patch", "Untitled.pch", kPatch, &spec,
                                                       nullptr));
  std::unique_ptr<CFileSpec> specOwner(spec);
  EXPECT_FALSE(spec->DoesFileExist());
  EXPECT_EQ("Untitled.pch", chooser.fRequest.fTemplateName);
}

TEST_F(FileDialogsTest, SaveOffersTheTypeChoiceStartingAtTheDefault) {
  chooser.Choose(PathOf("Bank.pch"), 0);
  CFileSpec* spec = nullptr;
  CFileType* type = nullptr;
  ASSERT_TRUE(CSaveFileDialog::DoSaveDialogSomeFileTypes(owner, "Save as", "Untitled", types, kPatchList, &spec,
                                                         &type, nullptr));
  std::unique_ptr<CFileSpec> specOwner(spec);
  std::unique_ptr<CFileType> typeOwner(type);
  EXPECT_TRUE(chooser.fRequest.fTypeChoice);
  EXPECT_EQ(1, chooser.fRequest.fSelectedFilter);
  EXPECT_EQ("Save as", chooser.fRequest.fPrompt);
  EXPECT_TRUE(type->IsEqual(&kPatch));
}

TEST_F(FileDialogsTest, OneTypeInAGivenFolderShowsNoTypeChoice) {
  const CDirSpec start = CDirSpec::MacFromPath(dir.Path().string());
  chooser.Choose(PathOf("A.pch"), 5);
  CFileSpec* spec = nullptr;
  ASSERT_TRUE(CSaveFileDialog::DoSaveDialogOneFileType(owner, "Save", "A.pch", kPatch, &spec, &start));
  delete spec;
  EXPECT_FALSE(chooser.fRequest.fTypeChoice);
  chooser.Choose(PathOf("A.pch"));
  spec = nullptr;
  ASSERT_TRUE(CSaveFileDialog::DoSaveDialogOneFileType(owner, "Save", "A.pch", kPatch, &spec, nullptr));
  delete spec;
  EXPECT_TRUE(chooser.fRequest.fTypeChoice);
}

// A dialog given no folder, or one that has gone, starts in the folder of
// the file last chosen to open or to save; a cancel changes nothing.
TEST_F(FileDialogsTest, WithoutAFolderADialogStartsWhereTheLastFileWasChosen) {
  std::filesystem::create_directories(dir / "sub");
  auto folder = [](const std::filesystem::path& path) {
    return CDirSpec::MacFromPath(path.string()).MacGetPath();
  };
  CFileSpec* spec = nullptr;
  auto open = [&](const CDirSpec* start) {
    const bool chosen = COpenFileDialog::DoOpenDialogOneFilterType(owner, "Open", kPatch, &spec, start);
    delete spec;
    return chosen;
  };
  chooser.Choose((dir / "sub" / "Bass.pch").string());
  ASSERT_TRUE(open(nullptr));
  chooser.Cancel();
  EXPECT_FALSE(CSaveFileDialog::DoSaveDialogOneFileType(owner, "Save", "A.pch", kPatch, &spec, nullptr));
  EXPECT_EQ(folder(dir / "sub"), chooser.fRequest.fInitialDirectory);
  const CDirSpec gone = CDirSpec::MacFromPath((dir / "gone").string());
  EXPECT_FALSE(open(&gone));
  EXPECT_EQ(folder(dir / "sub"), chooser.fRequest.fInitialDirectory);

  const CDirSpec given = CDirSpec::MacFromPath(dir.Path().string());
  EXPECT_FALSE(open(&given));
  EXPECT_EQ(folder(dir.Path()), chooser.fRequest.fInitialDirectory);
  chooser.Choose(PathOf("New.pch"));
  ASSERT_TRUE(
      CSaveFileDialog::DoSaveDialogOneFileType(owner, "Save", "New.pch", kPatch, &spec, nullptr));
  delete spec;
  chooser.Cancel();
  EXPECT_FALSE(open(nullptr));
  EXPECT_EQ(folder(dir.Path()), chooser.fRequest.fInitialDirectory);
}

// Files are matched to their type by extension: a name typed without the
// chosen type's extension gets it, once; one that ends in it (letter case
// aside) is kept as typed. Spaces before and after the name, and before
// its extension, are dropped, as the toolbar drops them from the patch's.
TEST_F(FileDialogsTest, SaveAddsTheChosenTypesExtensionToANameWithoutIt) {
  const struct {
    const char* fTyped;
    int16_t fChosenType;  // in the pop-up: 0 patch, 1 patch list
    const char* fWritten;
  } cases[] = {
      {"mypatch", 0, "mypatch.pch"},
      {"mypatch.pch", 0, "mypatch.pch"},
      {"Loud.PCH", 0, "Loud.PCH"},
      {"Lead 2.0", 0, "Lead 2.0.pch"},  // a dot in a name is no extension of the type
      {"Bank1", 1, "Bank1.pchList"},
      {"Bank1.pchList", 1, "Bank1.pchList"},
      {"Bank1.pch", 1, "Bank1.pch.pchList"},
      {"Pad.pchList", 0, "Pad.pchList.pch"},
      {"  Spaced name  ", 0, "Spaced name.pch"},
      {"  Spaced name  .pch", 0, "Spaced name.pch"},
      {" Bank1 .pchList ", 1, "Bank1.pchList"},
      {"Lead .pch ", 1, "Lead .pch.pchList"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fTyped);
    chooser.Choose(PathOf(c.fTyped), c.fChosenType);
    CFileSpec* spec = nullptr;
    CFileType* type = nullptr;
    ASSERT_TRUE(CSaveFileDialog::DoSaveDialogSomeFileTypes(owner, "Save as", "Untitled", types, kPatch, &spec,
                                                           &type, nullptr));
    std::unique_ptr<CFileSpec> specOwner(spec);
    std::unique_ptr<CFileType> typeOwner(type);
    EXPECT_EQ(SpecPathOf(c.fWritten), spec->MacGetPath());
    char name[kMaxSpecNameLength + 1];
    spec->GetFileNameWithExtension(name);
    EXPECT_TRUE(type->IsEqual(name, "")) << "the file written is one of the type returned";
  }
  // The one-type form, as Save as of a patch and the bank's list ask.
  chooser.Choose(PathOf("Untitled"));
  CFileSpec* spec = nullptr;
  ASSERT_TRUE(CSaveFileDialog::DoSaveDialogOneFileType(owner, "Patch Bank file", "Bank1", kPatchList, &spec,
                                                       nullptr));
  std::unique_ptr<CFileSpec> specOwner(spec);
  EXPECT_EQ(SpecPathOf("Untitled.pchList"), spec->MacGetPath());
  EXPECT_TRUE(chooser.fReplaceAsked.empty()) << "no file of either name exists";
}

// A name the file system or a patch list cannot hold is refused in the
// dialog, saying why, and the dialog comes again with the name as typed:
// one longer than the folder allows (255 bytes with its extension, an
// accented letter taking two), one with a control character (a line break
// cannot stand in a patch list), one of spaces alone. Every name up to the
// limit is taken.
TEST_F(FileDialogsTest, SaveRefusesANameTheFileSystemOrAPatchListCannotHold) {
  const std::string tooLong = "The name is too long: with its extension it takes ";
  const std::string limit = " bytes, and a file name can take at most 255 (a letter with an accent takes two). "
                            "Choose a shorter name.";
  const std::string control =
      "A name cannot hold a line break, a tab or another control character. Choose another name.";
  std::string accented;  // 125 times "é", 250 bytes
  for (int i = 0; i < 125; ++i) accented += "\xC3\xA9";
  const struct {
    std::string fTyped;
    std::string fRefusal;  // empty: taken
  } cases[] = {
      {std::string(251, 'a'), ""},
      {std::string(251, 'a') + ".pch", ""},
      {accented + "x", ""},
      {std::string(252, 'a'), tooLong + "256" + limit},
      {std::string(300, 'a'), tooLong + "304" + limit},
      {accented + "\xC3\xA9", tooLong + "256" + limit},
      {"Line\nbreak", control},
      {"Tab\there", control},
      {"Bell\x07", control},
      {"Del\x7F", control},
      {"   ", "The name is empty. Choose another name."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.fTyped.substr(0, 20)) + " of " + std::to_string(c.fTyped.size()));
    chooser.fRequests.clear();
    chooser.fRefusals.clear();
    chooser.Choose(PathOf(c.fTyped.c_str()));
    chooser.fAnswerAfterNo = SFileDialogAnswer();  // a cancel after a refusal
    CFileSpec* spec = nullptr;
    const bool chosen = CSaveFileDialog::DoSaveDialogOneFileType(owner, "Save", "Untitled", kPatch, &spec, nullptr);
    std::unique_ptr<CFileSpec> specOwner(spec);
    if (c.fRefusal.empty()) {
      ASSERT_TRUE(chosen);
      const std::string written = std::filesystem::path(spec->MacGetPath()).filename().string();
      EXPECT_EQ(255u, written.size());
      EXPECT_TRUE(chooser.fRefusals.empty());
      continue;
    }
    EXPECT_FALSE(chosen);
    EXPECT_EQ(std::vector<std::string>{c.fRefusal}, chooser.fRefusals);
    ASSERT_EQ(2u, chooser.fRequests.size()) << "the dialog comes again";
    EXPECT_EQ(MacRoman::FromUtf8(c.fTyped), chooser.fRequests[1].fTemplateName);
  }
}

// The file that would be replaced is the one with the extension: the user
// is asked about that one, whatever else of the typed name exists.
TEST_F(FileDialogsTest, SaveAsksBeforeReplacingTheFileWithTheExtension) {
  std::ofstream(dir / "Lead") << "not a patch";
  CFileSpec* spec = nullptr;
  auto save = [&] {
    delete spec;
    spec = nullptr;
    return CSaveFileDialog::DoSaveDialogOneFileType(owner, "Save", "Untitled", kPatch, &spec, nullptr);
  };
  chooser.Choose(PathOf("Lead"));
  ASSERT_TRUE(save());
  EXPECT_EQ(SpecPathOf("Lead.pch"), spec->MacGetPath());
  EXPECT_TRUE(chooser.fReplaceAsked.empty()) << "\"Lead\" is not the file written";

  for (const char* typed : {"Bass", "Bass.pch"}) {
    SCOPED_TRACE(typed);
    chooser.fReplaceAsked.clear();
    chooser.fReplace = true;
    chooser.Choose(PathOf(typed));
    ASSERT_TRUE(save());
    EXPECT_EQ(SpecPathOf("Bass.pch"), spec->MacGetPath());
    EXPECT_EQ(std::vector<std::string>{PathOf("Bass.pch")}, chooser.fReplaceAsked) << "asked once";
  }

  // "No": the dialog comes back in that folder with the name as typed; the
  // user then picks another name.
  const CDirSpec elsewhere = CDirSpec::MacFromPath(std::filesystem::temp_directory_path().string());
  chooser.fReplaceAsked.clear();
  chooser.fRequests.clear();
  chooser.fReplace = false;
  chooser.Choose(PathOf("Bass"));
  chooser.fAnswerAfterNo.fConfirmed = true;
  chooser.fAnswerAfterNo.fPath = PathOf("Bass 2");
  delete spec;
  spec = nullptr;
  ASSERT_TRUE(CSaveFileDialog::DoSaveDialogOneFileType(owner, "Save", "Untitled", kPatch, &spec, &elsewhere));
  EXPECT_EQ(SpecPathOf("Bass 2.pch"), spec->MacGetPath());
  ASSERT_EQ(2u, chooser.fRequests.size());
  EXPECT_EQ("Untitled", chooser.fRequests[0].fTemplateName);
  EXPECT_EQ("Bass", chooser.fRequests[1].fTemplateName);
  EXPECT_EQ(CDirSpec::MacFromPath(dir.Path().string()).MacGetPath(), chooser.fRequests[1].fInitialDirectory);

  // "No", then a cancel: nothing is chosen.
  chooser.Choose(PathOf("Bass"));
  chooser.fAnswerAfterNo = SFileDialogAnswer();
  EXPECT_FALSE(save());
  EXPECT_EQ(nullptr, spec);
}

// Nothing can be written in a folder that does not exist (Qt's dialog
// takes a path typed relative to the folder shown, "bank/Bank1" inside
// "bank"): the user is told, and the dialog comes back in the nearest
// folder that exists with what was typed, seen from there.
TEST_F(FileDialogsTest, SaveRefusesANameInAFolderThatDoesNotExist) {
  std::filesystem::create_directories(dir / "bank");
  std::ofstream(dir / "file") << "x";
  const struct {
    const char* fTyped;
    const char* fMissing;
    const char* fShownAgainIn;
    const char* fOfferedAgain;  // what was typed, seen from there
  } cases[] = {
      {"bank/bank/Bank1", "bank/bank", "bank", "bank/Bank1"},
      {"gone/deeper/Bank1", "gone/deeper", "", "gone/deeper/Bank1"},
      {"file/Bank1", "file", "", "file/Bank1"},  // a file is no folder
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fTyped);
    chooser.fRequests.clear();
    chooser.fMissingFolders.clear();
    chooser.Choose(PathOf(c.fTyped));
    chooser.fAnswerAfterNo.fConfirmed = true;
    chooser.fAnswerAfterNo.fPath = PathOf("bank/Bank1");
    CFileSpec* spec = nullptr;
    ASSERT_TRUE(CSaveFileDialog::DoSaveDialogOneFileType(owner, "Patch Bank file", "Bank1", kPatchList,
                                                         &spec, nullptr));
    std::unique_ptr<CFileSpec> specOwner(spec);
    EXPECT_EQ(SpecPathOf("bank/Bank1.pchList"), spec->MacGetPath());
    EXPECT_EQ(std::vector<std::string>{SpecPathOf(c.fMissing)}, chooser.fMissingFolders);
    EXPECT_TRUE(chooser.fReplaceAsked.empty());
    ASSERT_EQ(2u, chooser.fRequests.size());
    EXPECT_EQ(c.fOfferedAgain, chooser.fRequests[1].fTemplateName);
    EXPECT_EQ(CDirSpec::MacFromPath((dir / c.fShownAgainIn).string()).MacGetPath(),
              chooser.fRequests[1].fInitialDirectory);
  }
  // Told, then a cancel: nothing is chosen.
  chooser.Choose(PathOf("gone/Bank1"));
  chooser.fAnswerAfterNo = SFileDialogAnswer();
  CFileSpec* spec = nullptr;
  EXPECT_FALSE(CSaveFileDialog::DoSaveDialogOneFileType(owner, "Patch Bank file", "Bank1", kPatchList,
                                                        &spec, nullptr));
  EXPECT_EQ(nullptr, spec);
}

// A file cannot replace a folder: a name whose file would be one is refused
// in a word, never offered for replacing, and the dialog comes again with
// the name as typed; a folder of the typed name alone is no obstacle.
TEST_F(FileDialogsTest, SaveRefusesANameWhoseFileWouldBeAFolder) {
  std::filesystem::create_directory(dir / "Drums.pch");
  std::filesystem::create_directory(dir / "Pads");
  CFileSpec* spec = nullptr;
  auto save = [&] {
    delete spec;
    spec = nullptr;
    return CSaveFileDialog::DoSaveDialogOneFileType(owner, "Save", "Untitled", kPatch, &spec, nullptr);
  };
  const std::string refusal = "\xD2" "Drums.pch\xD3 is a folder. Choose another name.";
  for (const char* typed : {"Drums", "Drums.pch"}) {
    SCOPED_TRACE(typed);
    chooser.fRequests.clear();
    chooser.fRefusals.clear();
    chooser.Choose(PathOf(typed));
    chooser.fAnswerAfterNo.fConfirmed = true;
    chooser.fAnswerAfterNo.fPath = PathOf("Drums 2");
    ASSERT_TRUE(save());
    EXPECT_EQ(SpecPathOf("Drums 2.pch"), spec->MacGetPath());
    EXPECT_EQ(std::vector<std::string>{refusal}, chooser.fRefusals);
    EXPECT_TRUE(chooser.fReplaceAsked.empty());
    ASSERT_EQ(2u, chooser.fRequests.size()) << "the dialog comes again";
    EXPECT_EQ(typed, chooser.fRequests[1].fTemplateName);
    EXPECT_EQ(CDirSpec::MacFromPath(dir.Path().string()).MacGetPath(), chooser.fRequests[1].fInitialDirectory);
  }

  // Refused, then cancelled: nothing is chosen.
  chooser.fRefusals.clear();
  chooser.Choose(PathOf("Drums"));
  chooser.fAnswerAfterNo = SFileDialogAnswer();
  EXPECT_FALSE(save());
  EXPECT_EQ(nullptr, spec);
  EXPECT_EQ(1u, chooser.fRefusals.size());

  chooser.fRefusals.clear();
  chooser.Choose(PathOf("Pads"));
  ASSERT_TRUE(save());
  EXPECT_EQ(SpecPathOf("Pads.pch"), spec->MacGetPath());
  EXPECT_TRUE(chooser.fRefusals.empty());
  delete spec;
}

// What is typed is made plain once: the dots are resolved, and an answer
// that then names a folder names no file. Such an answer, and one whose
// file would be hidden, is refused in a word (a missing folder as ever);
// the dialog comes back, never a ".pch" file of no name or a hidden one.
TEST_F(FileDialogsTest, SaveMakesTheTypedNamePlainOnceAndRefusesWhatIsNoFileName) {
  std::filesystem::create_directory(dir / "sub");
  const std::string folderName = dir.Path().filename().string();
  const std::string parentName = dir.Path().parent_path().filename().string();
  const std::string isAFolder = "\xD3 is a folder. Choose another name.";
  const std::string hidden = "\xD3 would be hidden: a name cannot begin with a dot. Choose another name.";
  const struct {
    const char* fTyped;
    const char* fWritten;  // null: refused
    std::string fRefusal;  // empty: the folder is missing
    std::string fShownAgainIn;
    const char* fOfferedAgain;
  } cases[] = {
      {"Lead", "Lead.pch", "", "", ""},
      {"Lead.PCH", "Lead.PCH", "", "", ""},
      {"sub/../Lead", "Lead.pch", "", "", ""},
      {"./sub/Pad", "sub/Pad.pch", "", "", ""},
      {"Gone/", nullptr, "", dir.Path().string(), "Gone/"},
      {"sub/Gone/", nullptr, "", (dir / "sub").string(), "Gone/"},
      {".", nullptr, "\xD2" + folderName + isAFolder, dir.Path().string(), "Untitled"},
      {"..", nullptr, "\xD2" + parentName + isAFolder, dir.Path().parent_path().string(), "Untitled"},
      {"sub/..", nullptr, "\xD2" + folderName + isAFolder, dir.Path().string(), "Untitled"},
      {"sub/", nullptr, "\xD2sub" + isAFolder, (dir / "sub").string(), "Untitled"},
      {".pch", nullptr, "\xD2.pch" + hidden, dir.Path().string(), ".pch"},
      {".PCH", nullptr, "\xD2.PCH" + hidden, dir.Path().string(), ".PCH"},
      {"...", nullptr, "\xD2....pch" + hidden, dir.Path().string(), "..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fTyped);
    chooser.fRequests.clear();
    chooser.fRefusals.clear();
    chooser.fMissingFolders.clear();
    chooser.Choose(PathOf(c.fTyped));
    chooser.fAnswerAfterNo = SFileDialogAnswer();  // a cancel after a refusal
    CFileSpec* spec = nullptr;
    const bool chosen = CSaveFileDialog::DoSaveDialogOneFileType(owner, "Save", "Untitled", kPatch, &spec, nullptr);
    std::unique_ptr<CFileSpec> specOwner(spec);
    if (c.fWritten != nullptr) {
      ASSERT_TRUE(chosen);
      EXPECT_EQ(SpecPathOf(c.fWritten), spec->MacGetPath());
      EXPECT_TRUE(chooser.fRefusals.empty());
      EXPECT_TRUE(chooser.fMissingFolders.empty());
      continue;
    }
    EXPECT_FALSE(chosen);
    EXPECT_EQ(nullptr, spec);
    if (c.fRefusal.empty()) {
      EXPECT_EQ(std::vector<std::string>{SpecPathOf(c.fTyped)}, chooser.fMissingFolders);
      EXPECT_TRUE(chooser.fRefusals.empty());
    } else {
      EXPECT_EQ(std::vector<std::string>{c.fRefusal}, chooser.fRefusals);
      EXPECT_TRUE(chooser.fMissingFolders.empty());
    }
    ASSERT_EQ(2u, chooser.fRequests.size()) << "the dialog comes again";
    EXPECT_EQ(CDirSpec::MacFromPath(c.fShownAgainIn).MacGetPath(), chooser.fRequests[1].fInitialDirectory);
    EXPECT_EQ(c.fOfferedAgain, chooser.fRequests[1].fTemplateName);
  }
}

// Every dialog names a type the same way: its name, then its patterns.
TEST_F(FileDialogsTest, DialogsNameEveryTypeWithItsPatterns) {
  chooser.Cancel();
  CFileSpec* spec = nullptr;
  CFileType* type = nullptr;
  EXPECT_FALSE(COpenFileDialog::DoOpenDialogOneFilterType(owner, "Open", kPatch, &spec, nullptr));
  EXPECT_EQ("Patch (*.pch)", chooser.fRequest.OpenFilterText());
  EXPECT_FALSE(COpenFileDialog::DoOpenDialogSomeFileTypes(owner, "Open", types, &type, &spec, nullptr));
  EXPECT_EQ("Patch, Patch list (*.pch *.pchList)", chooser.fRequest.OpenFilterText());
  EXPECT_FALSE(CSaveFileDialog::DoSaveDialogSomeFileTypes(owner, "Save as", "x", types, kPatch, &spec, &type,
                                                          nullptr));
  ASSERT_EQ(2u, chooser.fRequest.fFilters.size());
  EXPECT_EQ("Patch (*.pch)", chooser.fRequest.fFilters[0].Text());
  EXPECT_EQ("Patch list (*.pchList)", chooser.fRequest.fFilters[1].Text());
  const CFileType jpeg("JPEG Bitmap", ".jpeg;.jpg", "JPEG");
  EXPECT_FALSE(COpenFileDialog::DoOpenDialogOneFilterType(owner, "Open", jpeg, &spec, nullptr));
  EXPECT_EQ("JPEG Bitmap (*.jpeg *.jpg)", chooser.fRequest.OpenFilterText());
}

TEST_F(FileDialogsTest, SaveMisuseIsReported) {
  chooser.Cancel();
  CFileSpec* spec = nullptr;
  CFileType* type = nullptr;
  const CFileType other("Other", ".oth", "OTHR");
  testsupport::AssertionRecorder rec;
  CSaveFileDialog::DoSaveDialogSomeFileTypes(owner, "", "x", types, other, &spec, &type, nullptr);
  EXPECT_EQ(2, rec.Count());
  // A long prompt is cut.
  CSaveFileDialog::DoSaveDialogSomeFileTypes(owner, std::string(80, 'p').c_str(), "x", types, kPatch, &spec,
                                             &type, nullptr);
  EXPECT_EQ(50u, chooser.fRequest.fPrompt.size());
}

TEST_F(FileDialogsTest, FolderChooserReturnsTheFolder) {
  chooser.Choose(dir.Path().string());
  CDirSpec* folder = nullptr;
  ASSERT_TRUE(CDirSelectDialog::DoOpen(owner, "Bank folder", &folder, nullptr));
  std::unique_ptr<CDirSpec> folderOwner(folder);
  EXPECT_EQ(CDirSpec::MacFromPath(dir.Path().string()).MacGetPath(), folder->MacGetPath());
  EXPECT_EQ(SFileDialogRequest::kChooseFolder, chooser.fRequest.fKind);
}

TEST_F(FileDialogsTest, ChooserAnswerThatIsNoPathIsAnError) {
  chooser.Choose("relative/name.pch");
  CFileSpec* spec = nullptr;
  CFileType* type = nullptr;
  EXPECT_THROW(COpenFileDialog::DoOpenDialogSomeFileTypes(owner, "Open", types, &type, &spec, nullptr), XBase);
  EXPECT_EQ(nullptr, spec);
}

// The platform's dialogs over Qt, answered by a script that acts on
// whichever of them is up: Qt's file dialog names the types as every
// dialog does and leaves the replace question to the save dialog, which
// asks it about the name with the extension. A name typed with a folder
// that does not exist is accepted by Qt's dialog, and so is a missing
// folder typed with its slash (Qt hands on "<folder>/Gone/"): the save
// dialog says so and shows Qt's dialog again where the user was.
TEST(QtFileDialogs, ThePlatformDialogsNameTheTypeAndAskAboutTheFileWritten) {
  EnsureApplication();
  testsupport::TempDir dir;
  std::ofstream(dir / "Bass.pch") << "x";
  std::filesystem::create_directory(dir / "Drums.pch");
  const CDirSpec start = CDirSpec::MacFromPath(dir.Path().string());
  std::vector<QStringList> filters;
  std::vector<bool> qtAsksToReplace;
  std::vector<QString> questions;
  std::vector<QString> shownIn;
  std::vector<QString> typed = {"gone/Bass", "Gone/", "Drums", "Bass", "Bass 2"};
  int fired = 0;
  QTimer script;
  script.setInterval(0);
  QObject::connect(&script, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (++fired > 200) {  // a script that went wrong must not hang the test
      if (modal != nullptr) modal->close();
      return;
    }
    if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      filters.push_back(dialog->nameFilters());
      if (dialog->acceptMode() == QFileDialog::AcceptSave) {
        qtAsksToReplace.push_back(!dialog->testOption(QFileDialog::DontConfirmOverwrite));
        shownIn.push_back(dialog->directory().absolutePath());
      }
      if (dialog->acceptMode() == QFileDialog::AcceptOpen || typed.empty()) {
        dialog->reject();
        return;
      }
      dialog->selectFile(typed.front());
      typed.erase(typed.begin());
      static_cast<QDialog*>(dialog)->accept();  // as the Save button does
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      questions.push_back(box->text());
      QAbstractButton* no = box->button(QMessageBox::No);
      (no != nullptr ? no : box->button(QMessageBox::Ok))->click();
    }
  });
  script.start();

  CFileSpec* spec = nullptr;
  EXPECT_FALSE(COpenFileDialog::DoOpenDialogOneFilterType(static_cast<const CABCWindow*>(nullptr), "Open", kPatch,
                                                          &spec, &start));
  ASSERT_TRUE(CSaveFileDialog::DoSaveDialogOneFileType(static_cast<const CABCWindow*>(nullptr), "Save", "Untitled",
                                                       kPatch, &spec, &start));
  script.stop();
  std::unique_ptr<CFileSpec> specOwner(spec);
  EXPECT_EQ(CFileSpec::MacFromPath((dir / "Bass 2.pch").string()).MacGetPath(), spec->MacGetPath());
  ASSERT_EQ(6u, filters.size()) << "open, save, again after each missing folder, the folder and the \"no\"";
  for (const QStringList& offered : filters) EXPECT_EQ(QStringList{"Patch (*.pch)"}, offered);
  EXPECT_EQ((std::vector<bool>{false, false, false, false, false}), qtAsksToReplace);
  const QString folder = QString::fromStdString(start.MacGetPath());
  EXPECT_EQ((std::vector<QString>{folder, folder, folder, folder, folder}), shownIn);
  ASSERT_EQ(4u, questions.size());
  const QString notFound = "\nDirectory not found.\nPlease verify the correct directory name was given.";
  EXPECT_EQ(folder + "/gone" + notFound, questions[0]);
  EXPECT_EQ(folder + "/Gone" + notFound, questions[1]);
  EXPECT_EQ(QString::fromUtf8("\u201CDrums.pch\u201D is a folder. Choose another name."), questions[2]);
  EXPECT_TRUE(questions[3].startsWith("Bass.pch already exists.")) << questions[3].toStdString();
}

// Qt's save dialog as the user meets it again after a refusal: what was
// typed stands in the name field ("Gone/" after "Directory not found", a
// name too long after it was refused), and the type row keeps the prompt.
// A name longer than the folder allows leaves Save enabled and is refused
// with its reason, not kept back without a word. The size and date columns
// are wide enough for their whole texts.
TEST(QtFileDialogs, TheSaveDialogKeepsWhatWasTypedItsLabelsAndWholeColumns) {
  EnsureApplication();
  testsupport::TempDir dir;
  std::ofstream(dir / "Bass.pch") << std::string(579, 'x');
  std::ofstream(dir / "Lead.pch") << std::string(123456, 'x');
  const CDirSpec start = CDirSpec::MacFromPath(dir.Path().string());
  const QString longName(300, 'a');
  const std::vector<QString> typed = {"Gone/", longName};
  std::vector<QString> shownNames;  // in the name field as each dialog comes
  std::vector<QString> typeLabels;
  std::vector<bool> saveEnabled;    // after typing
  std::vector<QString> messages;
  std::vector<int> columnShortfalls;  // per column, content width beyond the column's
  size_t round = 0;
  bool measured = false;
  QElapsedTimer guard;
  guard.start();
  QTimer script;
  script.setInterval(0);
  QObject::connect(&script, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (guard.elapsed() > 30000) {  // a script that went wrong must not hang the test
      if (modal != nullptr) modal->close();
      return;
    }
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      messages.push_back(box->text());
      box->button(QMessageBox::Ok)->click();
      return;
    }
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (dialog == nullptr) return;
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    auto* label = dialog->findChild<QLabel*>("fileTypeLabel");
    auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
    auto* details = dialog->findChild<QTreeView*>("treeView");
    ASSERT_TRUE(name != nullptr && label != nullptr && buttons != nullptr && details != nullptr);
    if (round == 0) {
      // The first dialog: measure the columns once the folder is listed
      // and laid out.
      if (details->model()->rowCount(details->rootIndex()) < 2) return;
      if (!measured) {
        measured = true;
        return;
      }
      if (columnShortfalls.empty()) {
        const QAbstractItemView* view = details;  // where the content width is public
        for (int column = 1; column < 4; ++column)
          columnShortfalls.push_back(
              std::max(0, view->sizeHintForColumn(column) - details->header()->sectionSize(column)));
      }
    }
    if (round == typed.size()) {
      shownNames.push_back(name->text());
      typeLabels.push_back(label->text());
      dialog->reject();
      ++round;
      return;
    }
    if (round > typed.size()) {
      dialog->reject();
      return;
    }
    shownNames.push_back(name->text());
    typeLabels.push_back(label->text());
    name->setText(typed[round]);
    QPushButton* save = buttons->button(QDialogButtonBox::Save);
    saveEnabled.push_back(save->isEnabled());
    ++round;
    if (save->isEnabled()) {
      save->click();
    } else {
      dialog->reject();
    }
  });
  script.start();

  CFileSpec* spec = nullptr;
  EXPECT_FALSE(CSaveFileDialog::DoSaveDialogOneFileType(static_cast<const CABCWindow*>(nullptr), "Save the patch as",
                                                        "Untitled", kPatch, &spec, &start));
  script.stop();
  EXPECT_EQ(nullptr, spec);
  const auto texts = [](const std::vector<QString>& strings) {
    std::vector<std::string> result;
    for (const QString& text : strings) result.push_back(text.toStdString());
    return result;
  };
  EXPECT_EQ((std::vector<std::string>{"Untitled", "Gone/", longName.toStdString()}), texts(shownNames));
  EXPECT_EQ((std::vector<std::string>{"Save the patch as", "Save the patch as", "Save the patch as"}),
            texts(typeLabels));
  EXPECT_EQ((std::vector<bool>{true, true}), saveEnabled);
  EXPECT_EQ((std::vector<int>{0, 0, 0}), columnShortfalls) << "size, type and date are shown whole";
  ASSERT_EQ(2u, messages.size());
  EXPECT_TRUE(messages[0].endsWith("/Gone\nDirectory not found.\nPlease verify the correct directory name was given."))
      << messages[0].toStdString();
  EXPECT_TRUE(messages[1].startsWith("The name is too long")) << messages[1].toStdString();
}

}  // namespace
