// The older marker-based text reader and writer.

#include "portable/File/FileManager.h"

#include <gtest/gtest.h>

#include <string>

#include "Core/Foundation/Exceptions.h"
#include "File/FileTestSupport.h"
#include "portable/File/EditorFileTypes.h"
#include "portable/File/FileManager2.h"
#include "portable/File/XFileBase.h"
#include "support/AssertionRecorder.h"
#include "support/TempHome.h"

using filetest::Content;
using filetest::WriteFixture;
using NSRavlin::CFileSpec;

namespace {

CFileSpec SpecOf(const std::filesystem::path& path) { return CFileSpec::MacFromPath(path.string()); }

// One CFileManager serves for both writing and reading. fDir is declared before fFile, so the
// manager is destroyed first, while the folder object still exists.
class LegacyText : public ::testing::Test {
 protected:
  // Reads `text` through a fixture file.
  void Load(const std::string& text) {
    WriteFixture(fDir / "in.txt", text);
    fFile.Open(SpecOf(fDir / "in.txt"));
    fFile.Read();
    // The tests take their values only after this Close, so Read must already have brought the
    // whole text into memory.
    fFile.Close();
  }
  std::string Next() {
    std::string value;
    fFile.GetValue(value);
    return value;
  }

  testsupport::TempDir fDir;
  CFileManager fFile;
};

TEST_F(LegacyText, Writes) {
  fFile.Init();
  fFile.WriteMarker("Header");
  fFile.WriteValue(std::string());
  fFile.WriteBlank();
  fFile.WriteValue(true);
  fFile.WriteBlank();
  fFile.WriteValue(int32_t(-5));
  fFile.WriteNewLine();
  fFile.WriteLine(false);
  fFile.WriteLine(int32_t(12));
  fFile.WriteLine(std::string("Version=Zelk"));
  // Without a name the end marker takes that of the marker written before, here Header; a given
  // name is used as it is, though no [Other] was opened.
  fFile.WriteEndMarker();
  fFile.WriteEndMarker("Other");
  fFile.Create(SpecOf(fDir / "out.txt"), kMacCreator, kPatchFileType);
  fFile.Close();
  EXPECT_EQ(Content(fDir / "out.txt"),
            "[Header]\r\n#empty! true -5\r\nfalse\r\n12\r\nVersion=Zelk\r\n[/Header]\r\n[/Other]\r\n");
}

TEST_F(LegacyText, ReadsValuesAndSections) {
  Load("\r\n  [Header]\r\nName #empty!\r\nOn true\r\nOff yes\r\nCount -12x\r\n[/Header]\r\n");
  EXPECT_TRUE(fFile.IsMarker("Header"));
  ASSERT_TRUE(fFile.FindMarker("Header"));
  EXPECT_TRUE(fFile.IsValue("Name"));
  EXPECT_TRUE(fFile.IsValue("Name")) << "a comparison does not move";
  fFile.SkipValue();
  std::string text = "x";
  fFile.GetToEndOfLine(text);
  EXPECT_EQ(text, "");
  fFile.SkipValue();
  EXPECT_TRUE(fFile.GetBool());
  fFile.SkipValue();
  // Of the two words tried only "true" gives true; "yes" reads as false and is still used up, so
  // the next SkipValue passes Count.
  EXPECT_FALSE(fFile.GetBool());
  fFile.SkipValue();
  EXPECT_EQ(fFile.GetLong(), -12);
  EXPECT_TRUE(fFile.IsEndMarker());
  EXPECT_TRUE(fFile.IsEndMarker("Header"));
  EXPECT_FALSE(fFile.IsEndMarker("Other"));
}

TEST_F(LegacyText, NumbersAsAtolGivesThem) {
  // A word without leading digits gives 0, a number beyond 32 bits stops at the nearest limit, and
  // a second sign or the x of 0x10 ends the number, leaving 0. A call uses up its whole word:
  // after abc the next one reads 99999999999.
  Load("abc 99999999999 -99999999999 +7 +-7 0x10");
  EXPECT_EQ(fFile.GetLong(), 0);
  EXPECT_EQ(fFile.GetLong(), INT32_MAX);
  EXPECT_EQ(fFile.GetLong(), INT32_MIN);
  EXPECT_EQ(fFile.GetLong(), 7);
  EXPECT_EQ(fFile.GetLong(), 0);
  EXPECT_EQ(fFile.GetLong(), 0);
}

TEST_F(LegacyText, FindingAndGoingBack) {
  Load("one two\r\nthree four\r\nfive");
  EXPECT_FALSE(fFile.FindValueAndMove("six"));
  EXPECT_EQ(Next(), "one") << "not found: the position stays";
  ASSERT_TRUE(fFile.FindValueAndMove("four"));
  EXPECT_EQ(Next(), "five");
  // Goes back to where the last successful find matched, not to the value read last: "five" was
  // read since, yet "four" comes again.
  fFile.RestorePos();
  EXPECT_EQ(Next(), "four");
  // Reading "four" also passed its line end, so the line skipped here is "five", and nothing is
  // left to read.
  fFile.SkipLine();
  EXPECT_EQ(Next(), "");
}

// From the start of a line, back to the start of the line before; near
// the start of the text it stops there.
TEST_F(LegacyText, SkipBackLine) {
  struct SCase {
    std::string fLine;  // the position: the start of this line
    std::string fNext;  // the value after going back
  };
  for (const SCase& c : {SCase{"c1", "b1"}, SCase{"b1", "a1"}, SCase{"a1", "a1"}}) {
    Load("a1\r\nb1\r\nc1\r\nd1");
    ASSERT_TRUE(fFile.FindValueAndMove(c.fLine));
    // The find stops behind the value, for c1 at the start of d1; without this step back to c1,
    // SkipBackLine would give c1 instead of b1.
    fFile.RestorePos();
    fFile.SkipBackLine();
    EXPECT_EQ(Next(), c.fNext) << c.fLine;
  }
}

TEST_F(LegacyText, FileVersion) {
  Load("x\r\n[Header]\r\nName=a\r\nVersion=Zelk Quorvex patch 2.10\r\nnext");
  EXPECT_EQ(fFile.GetFileVersionStr(), "Version=Zelk Quorvex patch 2.10");
  EXPECT_EQ(Next(), "next");
  // A Version line counts only after a [Header] marker; here it stands before any marker, and
  // [Head] is not taken for [Header].
  Load("Version=1\r\n[Head]\r\n");
  EXPECT_EQ(fFile.GetFileVersionStr(), "Not Valid");
  Load("[Header]\r\nName=a\r\n");
  EXPECT_EQ(fFile.GetFileVersionStr(), "Not Valid");
  // The failed search leaves the position at the start, so the marker itself is read next.
  EXPECT_EQ(Next(), "[Header]");
}

TEST_F(LegacyText, FileErrors) {
  WriteFixture(fDir / "empty", "");
  fFile.Open(SpecOf(fDir / "empty"));
  try {
    fFile.Read();
    ADD_FAILURE() << "an empty file was read";
  } catch (const XFileBase& error) {
    EXPECT_EQ(error.fMessage, "File format or Alias is not a Quorvex file!");
  }
  fFile.Close();
  {
    testsupport::AssertionRecorder assertions;
    EXPECT_THROW(fFile.Open(SpecOf(fDir / "missing")), NSRavlin::XFile);
    EXPECT_EQ(assertions.Count(), 1) << "opening a missing file asserts";
  }

  // The writer keeps to the reader's bound and leaves the old file.
  WriteFixture(fDir / "old", "old");
  fFile.Init();
  fFile.PutValue(std::string(CFileManager2::kMaxFileSize + 1, 'x'));
  EXPECT_THROW(fFile.Create(SpecOf(fDir / "old"), kMacCreator, kPatchFileType), XFileBase);
  fFile.Close();
  EXPECT_EQ(Content(fDir / "old"), "old");
  // The two are "empty" and "old": neither the missing file nor a partly written one was left
  // behind.
  EXPECT_EQ(filetest::CountItems(fDir.Path()), 2u);
}

}  // namespace
