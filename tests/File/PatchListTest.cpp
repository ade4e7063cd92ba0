// The patch list file of a bank transfer: reading, writing and the names
// a list line may give.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "portable/File/FileManager2.h"
#include "portable/File/PatchList.h"
#include "File/FileTestSupport.h"
#include "support/TempHome.h"

namespace {

// Checks PatchList against text held in memory and against real files in a temporary folder.
// ParseText feeds literal text to PatchList::Parse through a CFileManager2, and FormatList runs
// PatchList::Format and joins the lines it wrote, so most tests need no disk. A list has 99 slots:
// the index is the program number minus one, and an empty string is a program without a patch.
// Later tests cover the names a line may give, the scan of a folder's names, and WriteFile with
// ReadFile, where a refused or failed write must not disturb the folder.
bool ParseText(const std::string& text, std::vector<std::string>& list, std::string& error) {
  CFileManager2 file;
  file.Init();
  file.Put(text);
  return PatchList::Parse(file, list, error);
}

// Each line end shows as "|", so the blank that follows a number stays visible in the expected
// text, as in "1 |N1.pch|".
std::string FormatList(const std::vector<std::string>& list) {
  CFileManager2 file;
  file.Init();
  PatchList::Format(file, list);
  std::string text, line;
  while (file.GetLineAsIs(line)) text += line + "|";
  return text;
}

TEST(PatchListTest, NumberLineThenOneNameLeavesTheOtherProgramsEmpty) {
  std::vector<std::string> list;
  std::string error;
  ASSERT_TRUE(ParseText("3 \r\nLead.pch\r\n", list, error));
  ASSERT_EQ(list.size(), 99u);
  // Number lines count from 1, so 3 puts the name at index 2. The other 98 slots must be there as
  // empty strings.
  for (size_t i = 0; i < 99; ++i) EXPECT_EQ(list[i], i == 2 ? "Lead.pch" : "") << i;
}

TEST(PatchListTest, BrokenNumberLinesAreCorrupt) {
  // 0 and 100 lie just outside the programs 1 to 99. In the third text A.pch already took program
  // 5, so the later 3 runs backwards. "-1" is refused even though no name follows it.
  for (const char* text : {"0 \r\nA.pch\r\n", "100 \r\nA.pch\r\n", "5 \r\nA.pch\r\n3 \r\nB.pch\r\n",
                           "x\r\nA.pch\r\n", "-1 \r\n"}) {
    std::vector<std::string> list;
    std::string error;
    EXPECT_FALSE(ParseText(text, list, error)) << text;
    EXPECT_EQ(error, "List file corrupt") << text;
  }
}

TEST(PatchListTest, FullListAndBlankLinesAndExtraLines) {
  std::string text = "1 \r\n";
  // The blank line after each name must not use up a program. If it did, P2 would land at index 2
  // instead of 1 and P99 would never reach index 98.
  for (int i = 1; i <= 99; ++i) text += "P" + std::to_string(i) + ".pch\r\n\r\n";
  // A hundredth name finds no slot left; it is dropped and the parse still succeeds.
  text += "Extra.pch\r\n";
  std::vector<std::string> list;
  std::string error;
  ASSERT_TRUE(ParseText(text, list, error));
  ASSERT_EQ(list.size(), 99u);
  EXPECT_EQ(list[0], "P1.pch");
  EXPECT_EQ(list[98], "P99.pch");
}

TEST(PatchListTest, WritesOneNumberLinePerRunAndReadsItBack) {
  std::vector<std::string> list(99);
  // The indexes form two runs, programs 1 to 5 and program 10, so exactly two number lines are
  // due, "1 " and "10 ".
  for (size_t i : {0u, 1u, 2u, 3u, 4u, 9u}) list[i] = "N" + std::to_string(i + 1) + ".pch";
  EXPECT_EQ(FormatList(list), "1 |N1.pch|N2.pch|N3.pch|N4.pch|N5.pch|10 |N10.pch|");

  CFileManager2 file;
  file.Init();
  PatchList::Format(file, list);
  std::vector<std::string> read;
  std::string error;
  ASSERT_TRUE(PatchList::Parse(file, read, error));
  EXPECT_EQ(read, list);
}

// A name comes back from the list exactly as it was written: leading and
// trailing spaces included. A blank line between runs is passed over.
TEST(PatchListTest, NamesReadBackExactlyAsWritten) {
  std::vector<std::string> list(99);
  list[0] = " Pad.pch";
  list[1] = "  Two spaces.pch";
  list[2] = "Trailing .pch";
  // Index 3 stays empty, so the names split into runs starting at programs 1, 5 and 99. Leading
  // blanks are thereby tried both right after a number line and inside a run.
  list[4] = "\tTab.pch";
  list[98] = "Last.pch";
  CFileManager2 file;
  file.Init();
  PatchList::Format(file, list);
  std::vector<std::string> read;
  std::string error;
  ASSERT_TRUE(PatchList::Parse(file, read, error));
  EXPECT_EQ(read, list);

  // The line of a single space is skipped although a name may itself begin with a space, so "
  // Pad.pch" still lands at program 2, index 1.
  ASSERT_TRUE(ParseText("2 \r\n \r\n Pad.pch\r\n", read, error));
  EXPECT_EQ(read[1], " Pad.pch");
}

TEST(PatchListTest, NamesThatWouldNotReadBackAreNotWritten) {
  testsupport::TempDir dir;
  const auto path = dir / "Bank.pchList";
  const auto spec = NSRavlin::CFileSpec::MacFromPath(path.string());
  // A line end inside a name would split it into two lines on reading, and the last name lacks the
  // patch extension.
  for (const char* name : {"Ba\rss.pch", "Ba\nss.pch", "NoExtension"}) {
    EXPECT_FALSE(PatchList::IsListableName(name)) << name;
    std::vector<std::string> list(99);
    list[3] = name;
    std::string error;
    EXPECT_FALSE(PatchList::WriteFile(spec, list, error)) << name;
    EXPECT_EQ(error, "Could not write list file");
    // A refused list must leave no file behind, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(path));
  }
  EXPECT_TRUE(PatchList::IsListableName(" Pad.pch"));
}

TEST(PatchListTest, FileCandidatesOfAnEntry) {
  using Names = std::vector<std::string>;
  EXPECT_EQ(PatchList::FileCandidates("Lead.pch"), (Names{"Lead.pch", "Lead"}));
  // The name as listed comes first, then the name without its extension, then the same pair
  // without the leading space.
  EXPECT_EQ(PatchList::FileCandidates(" Pad.pch"), (Names{" Pad.pch", " Pad", "Pad.pch", "Pad"}));
  EXPECT_EQ(PatchList::FileCandidates("x.pchy"), (Names{"x.pchy"}));
  EXPECT_EQ(PatchList::FileCandidates("../a.pch"), Names{});
  // Without the space only ".pch" is left, and cutting its extension would give an empty name.
  // That one is left out, so there are three candidates, not four.
  EXPECT_EQ(PatchList::FileCandidates(" .pch"), (Names{" .pch", " ", ".pch"}));
}

// A patch file's extension counts in any letter case, as the file types
// match it: in a list line, in a folder's names and in the name looked for.
TEST(PatchListTest, TheExtensionCountsInAnyLetterCase) {
  using Names = std::vector<std::string>;
  std::vector<std::string> list;
  std::string error;
  ASSERT_TRUE(ParseText("1 \r\nLead.PCH\r\nPad.Pch\r\n", list, error)) << error;
  EXPECT_EQ(Names(list.begin(), list.begin() + 3), (Names{"Lead.PCH", "Pad.Pch", ""}));
  EXPECT_TRUE(PatchList::IsListableName("Lead.PCH"));
  EXPECT_EQ(PatchList::FileCandidates("Lead.PCH"), (Names{"Lead.PCH", "Lead"}));
  std::string log;
  // ".PCH" has nothing before its extension and "x.PCHList" has another extension, so three names
  // remain. Capitals sort before small letters, which puts Pad.Pch ahead of a.pch.
  ASSERT_TRUE(PatchList::FromFolderNames({"Lead.PCH", "a.pch", "x.PCHList", ".PCH", "Pad.Pch"}, list, log));
  EXPECT_EQ(Names(list.begin(), list.begin() + 4), (Names{"Lead.PCH", "Pad.Pch", "a.pch", ""}));
}

TEST(PatchListTest, OnlyPlainNamesAreFiles) {
  EXPECT_TRUE(PatchList::IsPlainName("Lead.pch"));
  // Leading dots alone do not disqualify a name; "." and ".." are refused only as whole names.
  EXPECT_TRUE(PatchList::IsPlainName("..Lead.pch"));
  for (const char* name : {"", ".", "..", "../x.pch", "a/b.pch", "/etc/x.pch"})
    EXPECT_FALSE(PatchList::IsPlainName(name)) << name;
}

TEST(PatchListTest, PlaceText) {
  EXPECT_EQ(PatchList::PlaceText(0, 0), "101");
  // Both arguments count from zero and are shown from one, the second with two digits: (1, 6)
  // gives 2 and 07, so "207".
  EXPECT_EQ(PatchList::PlaceText(1, 6), "207");
  EXPECT_EQ(PatchList::PlaceText(2, 6), "307");
  EXPECT_EQ(PatchList::PlaceText(8, 98), "999");
}

TEST(PatchListTest, FolderNamesSortedCappedAndPadded) {
  std::vector<std::string> list;
  std::string log;
  EXPECT_FALSE(PatchList::FromFolderNames({"a.txt", ".pch", "x.pchList"}, list, log));
  EXPECT_EQ(log, "Can't find any patch files in the folder.");

  ASSERT_TRUE(PatchList::FromFolderNames({"b.pch", "B.pch", "a.pch", "notes.txt"}, list, log));
  // The log still held the message of the failed call above, so a successful call has to clear it.
  EXPECT_EQ(log, "");
  ASSERT_EQ(list.size(), 99u);
  EXPECT_EQ((std::vector<std::string>(list.begin(), list.begin() + 4)),
            (std::vector<std::string>{"B.pch", "a.pch", "b.pch", ""}));

  std::vector<std::string> many;
  // 100 to 204 makes 105 names, six too many. With three digits each, text order equals number
  // order, so index 98 must hold 100 + 98 = 198. The call still succeeds and only logs the
  // overflow.
  for (int i = 100; i < 205; ++i) many.push_back(std::to_string(i) + ".pch");
  ASSERT_TRUE(PatchList::FromFolderNames(many, list, log));
  EXPECT_EQ(log, "Too many patch files in the folder.");
  ASSERT_EQ(list.size(), 99u);
  EXPECT_EQ(list[98], "198.pch");
}

TEST(PatchListTest, FileRoundTripWithCRLFAndMissingFile) {
  testsupport::TempDir dir;
  const auto path = dir / "Bank.pchList";
  const auto spec = NSRavlin::CFileSpec::MacFromPath(path.string());
  std::vector<std::string> list(99), read;
  list[0] = "A.pch";
  list[6] = "G.pch";
  std::string error;
  ASSERT_TRUE(PatchList::WriteFile(spec, list, error));
  // Programs 2 to 6 are empty and get no lines of their own; index 6 starts a new run under the
  // number 7.
  EXPECT_EQ(filetest::Content(path), "1 \r\nA.pch\r\n7 \r\nG.pch\r\n");
  ASSERT_TRUE(PatchList::ReadFile(spec, read, error));
  EXPECT_EQ(read, list);

  const auto missing = NSRavlin::CFileSpec::MacFromPath((dir / "None.pchList").string());
  EXPECT_FALSE(PatchList::ReadFile(missing, read, error));
  EXPECT_EQ(error, "Can't read dump file");
}

TEST(PatchListTest, FailedWriteKeepsTheOldList) {
  testsupport::TempDir dir;
  const auto path = dir / "Bank.pchList";
  filetest::WriteFixture(path, "1 \r\nOld.pch\r\n");
  const auto spec = NSRavlin::CFileSpec::MacFromPath(path.string());
  std::vector<std::string> list(99, "Name.pch");
  // The name keeps its extension, so that the size and not a missing extension stops the write.
  list[0] = std::string(CFileManager2::kMaxFileSize, 'x') + ".pch";  // over the layer's bound
  std::string error;
  EXPECT_FALSE(PatchList::WriteFile(spec, list, error));
  EXPECT_EQ(error, "Could not write list file");
  EXPECT_EQ(filetest::Content(path), "1 \r\nOld.pch\r\n");
}

}  // namespace
