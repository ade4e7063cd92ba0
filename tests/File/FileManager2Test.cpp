// The text layer: whole files in and out, the values and lines it writes,
// the reads the file readers build on, and the errors of each failure.

#include "portable/File/FileManager2.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "File/FileTestSupport.h"
#include "portable/File/EditorFileTypes.h"
#include "portable/File/XFileBase.h"
#include "support/AssertionRecorder.h"
#include "support/TempHome.h"

using NSRavlin::CFileSpec;
using filetest::Content;
using filetest::WriteFixture;

namespace {

constexpr uint32_t kMax = CFileManager2::kMaxFileSize;

CFileSpec SpecOf(const std::filesystem::path& path) { return CFileSpec::MacFromPath(path.string()); }

// A text to read, without a file: reading appends to the buffer as `Put` does.
void Load(CFileManager2& text, const std::string& bytes) {
  // Clears the text and the state of an earlier load, so a test can put one text after another
  // into the same object, even after reading has reached the end.
  text.Init();
  text.Put(bytes);
}

// What the buffer holds, as a file would have it.
std::string Written(CFileManager2& text) {
  testsupport::TempDir dir;
  // The buffer is seen by the way of a real save. The content may be read only after Close,
  // because the file appears under its name at that point. It is returned as a string, as the
  // folder goes away with this call.
  text.Create(SpecOf(dir / "out.txt"), kMacCreator, kPatchFileType);
  text.Write();
  text.Close();
  return Content(dir / "out.txt");
}

// Runs the call and checks result code, message and type chain of the error. File errors carry
// kMajorAbort, so a caller can tell them from damaged contents. An exception of another type
// passes through and fails the test.
void ExpectFileError(const std::function<void()>& call, const std::string& message) {
  try {
    call();
    ADD_FAILURE() << "no error; expected \"" << message << "\"";
  } catch (const XFileBase& error) {
    EXPECT_EQ(error.fResult, XFileBase::kMajorAbort);
    EXPECT_EQ(error.fMessage, message);
    EXPECT_STREQ(error.GetTypeChain(), "!XBrelinBase!!XFileBase!!");
  }
}

// --- Files -------------------------------------------------------------------

TEST(TextFileRead, SizeBound) {
  struct SCase {
    size_t fSize;
    bool fRead;
  };
  // Both ends of the accepted range, each with its neighbour: empty files and files one byte above
  // the bound are refused, 1 byte and exactly the bound are read.
  for (const SCase& c : {SCase{0, false}, SCase{1, true}, SCase{kMax, true}, SCase{kMax + 1, false}}) {
    testsupport::TempDir dir;
    const std::string bytes(c.fSize, 'x');
    WriteFixture(dir / "f", bytes);
    CFileManager2 text;
    // Opening succeeds for each of the sizes; the size is judged in Read.
    text.Open(SpecOf(dir / "f"));
    if (c.fRead) {
      text.Read();
      std::string line;
      // The bytes hold no line end, so one GetLine must return the whole file.
      ASSERT_TRUE(text.GetLine(line)) << c.fSize;
      EXPECT_EQ(line, bytes);
    } else {
      // A refused Read raises but keeps the file open, so the caller has to close it after the
      // error as well.
      ExpectFileError([&] { text.Read(); }, "File format or Alias is not a Quorvex file!");
      EXPECT_TRUE(text.IsFileOpen()) << "the caller closes";
    }
    text.Close();
    EXPECT_FALSE(text.IsFileOpen());
  }
}

TEST(TextFileRead, AppendsAtTheWritePosition) {
  testsupport::TempDir dir;
  WriteFixture(dir / "f", "def\r\n");
  CFileManager2 text;
  // Text is already in the buffer when the file is read. Read adds the file behind it and leaves
  // the read position alone, so the first line returned is still abc.
  Load(text, "abc\r\n");
  text.Open(SpecOf(dir / "f"));
  text.Read();
  text.Close();
  std::string line;
  ASSERT_TRUE(text.GetLine(line));
  EXPECT_EQ(line, "abc");
  ASSERT_TRUE(text.GetLine(line));
  EXPECT_EQ(line, "def");
}

TEST(TextFileOpen, MissingFileOrFolder) {
  testsupport::TempDir dir;
  CFileManager2 text;
  ExpectFileError([&] { text.Open(SpecOf(dir / "missing")); }, "Can't Open file");
  // A folder exists but cannot be read as a file, and it gives the same error as a missing one.
  // Neither failure leaves the object with an open file.
  ExpectFileError([&] { text.Open(SpecOf(dir.Path())); }, "Can't Open file");
  EXPECT_FALSE(text.IsFileOpen());
}

TEST(TextFileOpen, OpeningTwiceOrReadingWithoutAFileAsserts) {
  testsupport::TempDir dir;
  WriteFixture(dir / "f", "x");
  CFileManager2 text;
  testsupport::AssertionRecorder assertions;
  // Read and Write without a file assert once each and return without an exception, which gives
  // the count of 2.
  text.Read();
  text.Write();
  EXPECT_EQ(assertions.Count(), 2);
  text.Open(SpecOf(dir / "f"));
  // A second Open and a Create while a file is open assert once each, bringing the count to 4. The
  // object still has a file open afterwards.
  text.Open(SpecOf(dir / "f"));
  text.Create(SpecOf(dir / "g"), kMacCreator, kPatchFileType);
  EXPECT_EQ(assertions.Count(), 4);
  EXPECT_TRUE(text.IsFileOpen());
}

TEST(TextFileWrite, ReplacesTheOldFileAtClose) {
  testsupport::TempDir dir;
  WriteFixture(dir / "f", "old");
  CFileManager2 text;
  text.Init();
  text.PutLine("new");
  text.Create(SpecOf(dir / "f"), kMacCreator, kPatchFileType);
  text.Write();
  // Write has run, but the old content must stand until Close puts the new file in its place. A
  // crash between the two would thus leave the old file whole.
  EXPECT_EQ(Content(dir / "f"), "old");
  text.Close();
  EXPECT_EQ(Content(dir / "f"), "new\r\n");
  // One item in the folder means that nothing used for the replacement was left beside the file.
  EXPECT_EQ(filetest::CountItems(dir.Path()), 1u);
}

TEST(TextFileWrite, CreateFailures) {
  testsupport::TempDir dir;
  CFileManager2 text;
  ExpectFileError([&] { text.Create(SpecOf(dir / "no folder" / "f"), kMacCreator, kPatchFileType); },
                  "Can't Create file");
  // A locked file stays as it is.
  WriteFixture(dir / "locked", "old");
  // On POSIX systems replacing a file by rename depends on the rights of the folder, not those of
  // the file. Create therefore has to refuse a read-only file itself, or Close would replace it.
  std::filesystem::permissions(dir / "locked", std::filesystem::perms::owner_read);
  ExpectFileError([&] { text.Create(SpecOf(dir / "locked"), kMacCreator, kPatchFileType); }, "Can't Create file");
  EXPECT_EQ(Content(dir / "locked"), "old");
  EXPECT_FALSE(text.IsFileOpen());
}

TEST(TextFileWrite, AFailedRenameAtCloseIsAWriteError) {
  testsupport::TempDir dir;
  // The target name belongs to a folder, and a file cannot be renamed over a folder. Create and
  // Write do not notice, so the error comes up only at Close.
  std::filesystem::create_directory(dir / "taken");
  CFileManager2 text;
  text.Init();
  text.PutLine("x");
  text.Create(SpecOf(dir / "taken"), kMacCreator, kPatchFileType);
  text.Write();
  ExpectFileError([&] { text.Close(); }, "Can't Write file");
  // After the failed Close the object has no file open, and the count below shows that the
  // unfinished file was removed and only the folder remains.
  EXPECT_FALSE(text.IsFileOpen());
  EXPECT_TRUE(std::filesystem::is_directory(dir / "taken"));
  EXPECT_EQ(filetest::CountItems(dir.Path()), 1u);
}

// The writer and the reader agree on one bound: what is written can be
// read, and a text above the bound is refused before it replaces anything.
TEST(TextFileWrite, SizeBoundKeepsTheOldFile) {
  testsupport::TempDir dir;
  WriteFixture(dir / "f", "old");
  CFileManager2 text;
  text.Init();
  // Put takes a text of any size here; the bound is checked in Write, before the file is replaced.
  text.Put(std::string(kMax + 1, 'x'));
  text.Create(SpecOf(dir / "f"), kMacCreator, kPatchFileType);
  ExpectFileError([&] { text.Write(); }, CFileManager2::kTooLargeText);
  // Closing after a refused Write raises no error and does not put the unfinished file in place of
  // the old one.
  text.Close();
  EXPECT_EQ(Content(dir / "f"), "old");
  EXPECT_EQ(filetest::CountItems(dir.Path()), 1u);

  // The same object is used again after the failure. Init empties the buffer, so exactly kMax
  // bytes are written this time, and a second object reads them back.
  text.Init();
  text.Put(std::string(kMax, 'y'));
  text.Create(SpecOf(dir / "f"), kMacCreator, kPatchFileType);
  text.Write();
  text.Close();
  CFileManager2 reader;
  reader.Open(SpecOf(dir / "f"));
  reader.Read();
  // The text is held in the buffer after Read, so lines can be taken once the file is closed.
  reader.Close();
  std::string line;
  ASSERT_TRUE(reader.GetLine(line));
  EXPECT_EQ(line.size(), kMax);
}

TEST(TextFileWrite, AFailedWriteRaisesAndKeepsTheOldFile) {
  testsupport::TempDir dir;
  // The old file has 3000 bytes, the new text 2000 and the limit is 1000. The three sizes differ,
  // so a cut or partly replaced file could not pass for the old one.
  const std::string old(3000, 'o');
  WriteFixture(dir / "f", old);
  const int outcome = filetest::SaveWithFileSizeLimit(
      1000,
      [&] {
        CFileManager2 text;
        text.Init();
        text.Put(std::string(2000, 'n'));
        text.Create(SpecOf(dir / "f"), kMacCreator, kPatchFileType);
        // The error may come from Write or only from Close, so both stand in the block. The
        // handler closes before it passes the error on, which lets the item count below check that
        // nothing unfinished remains.
        try {
          text.Write();
          text.Close();
        } catch (const XFileBase&) {
          text.Close();
          throw;
        }
      },
      "Can't Write file");
  EXPECT_EQ(outcome, filetest::kRaisedExpected);
  EXPECT_EQ(Content(dir / "f"), old);
  EXPECT_EQ(filetest::CountItems(dir.Path()), 1u);
}

TEST(TextFileWrite, AReadOnlyFolderRaisesAndKeepsTheOldFile) {
  testsupport::TempDir dir;
  WriteFixture(dir / "f", "old");
  const int outcome = filetest::SaveInReadOnlyFolder(
      dir.Path(),
      [&] {
        CFileManager2 text;
        text.Init();
        text.PutLine("new");
        // The failure is expected here already, as the message shows: in a folder without write
        // permission the new file cannot be made, so Write and Close are not reached.
        text.Create(SpecOf(dir / "f"), kMacCreator, kPatchFileType);
        text.Write();
        text.Close();
      },
      "Can't Create file");
  EXPECT_EQ(outcome, filetest::kRaisedExpected);
  EXPECT_EQ(Content(dir / "f"), "old");
}

// --- Writing -------------------------------------------------------------------

TEST(TextFilePut, ValuesLinesAndMarkers) {
  CFileManager2 text;
  text.Init();
  // The argument's type picks the form. Numbers and bools are written in decimal with one space
  // behind each, bools as 1 or 0 and 8-bit values as numbers, not characters. Strings and markers
  // get no space, and line ends are CR LF.
  text.Put(true);
  text.Put(int8_t(-3));
  text.PutNewLine();
  text.Put(false);
  text.Put(uint8_t(255));
  text.Put(int16_t(-32768));
  text.Put(uint16_t(65535));
  text.Put(int32_t(INT32_MIN));
  text.Put(uint32_t(UINT32_MAX));
  text.Put(uint32_t(0));
  text.PutNewLine();
  text.PutMarker("Header");
  text.Put("Version=");
  text.Put(std::string("x"));
  text.PutLine(" y");
  text.PutLine("");
  text.PutEndMarker("Header");
  EXPECT_EQ(Written(text),
            "1 -3 \r\n"
            "0 255 -32768 65535 -2147483648 4294967295 0 \r\n"
            "[Header]\r\nVersion=x y\r\n\r\n[/Header]\r\n");
}

// --- Reading -------------------------------------------------------------------

std::vector<std::string> AllLines(CFileManager2& text) {
  std::vector<std::string> lines;
  // Starts with a text that no case contains, so the check after the loop can tell whether the
  // last, failing GetLine touched the string.
  std::string line = "unchanged";
  while (text.GetLine(line)) lines.push_back(line);
  EXPECT_EQ(line, lines.empty() ? "unchanged" : lines.back()) << "a failed GetLine leaves the string";
  return lines;
}

TEST(TextFileGetLine, Lines) {
  struct SCase {
    std::string fText;
    std::vector<std::string> fLines;
  };
  // Together with the lines of 499 and 500 characters below, this checks that no length splits a
  // line or swallows the one after it.
  const std::string longLine(100000, 'w');
  // A line end belongs to the line before it, so abc with a CR gives one line and not a second,
  // empty one. The order matters for pairs: CR LF is one end, but LF CR is two, so x, LF, CR, y
  // gives an empty line in the middle.
  const std::vector<SCase> cases = {
      {" abc\r\ndef", {"abc", "def"}},
      {"  abc\r\n", {" abc"}},                 // one space only
      // Line ends changed by another program: an LF alone ends a line too.
      {"a\nb\nc\r\nd\r\n", {"a", "b", "c", "d"}},
      {"\n\n", {"", ""}},
      {"\n", {""}},
      {" abc\ndef", {"abc", "def"}},
      {"a\n\r\nb\n", {"a", "", "b"}},
      {"\r\n\r\n", {"", ""}},
      // A CR alone ends a line; an LF right after a CR belongs to it.
      {"x\ry\r\n", {"x", "y"}},
      {"x\r\r\ny", {"x", "", "y"}},
      {"x\n\ry", {"x", "", "y"}},
      {"abc\r", {"abc"}},
      {"abc\n", {"abc"}},
      {"abc ", {"abc "}},
      {"", {}},
      {std::string(499, 'a') + "\r\n" + std::string(500, 'b') + "\r\nc", {std::string(499, 'a'), std::string(500, 'b'), "c"}},
      {longLine + "\r\n[Next]\r\n", {longLine, "[Next]"}},
      {longLine + "\n[Next]", {longLine, "[Next]"}},
  };
  for (const SCase& c : cases) {
    CFileManager2 text;
    Load(text, c.fText);
    EXPECT_EQ(AllLines(text), c.fLines) << c.fText.substr(0, 40);
    // Running out of lines sets the end state but not the failed state, which is kept for damaged
    // text.
    EXPECT_TRUE(text.IsEOF());
    EXPECT_FALSE(text.IsFailed());
  }
}

// A line of any length is read whole: the sections after it are still found.
TEST(TextFileGetLine, ALongLineLosesNoLaterSection) {
  CFileManager2 text;
  Load(text, "[Notes]\r\n!" + std::string(5000, 'n') + "\r\n[/Notes]\r\n[Later]\r\n1 \r\n");
  ASSERT_TRUE(text.FindMarker("Notes"));
  std::string line;
  ASSERT_TRUE(text.GetLine(line));
  // The 5000 characters and the exclamation mark before them.
  EXPECT_EQ(line.size(), 5001u);
  EXPECT_TRUE(text.IsEndMarker("Notes"));
  ASSERT_TRUE(text.FindMarker("Later"));
  EXPECT_EQ(text.GetLong(), 1);
  EXPECT_FALSE(text.IsFailed());
}

TEST(TextFileGetLine, AsIsKeepsALeadingSpace) {
  // GetLine would drop the first space; this variant keeps it, and the one at the end, with either
  // line end.
  for (const char* lineEnd : {"\r\n", "\n"}) {
    CFileManager2 text;
    Load(text, std::string(" port a ") + lineEnd + "b");
    std::string line;
    ASSERT_TRUE(text.GetLineAsIs(line));
    EXPECT_EQ(line, " port a ");
    ASSERT_TRUE(text.GetLineAsIs(line));
    EXPECT_EQ(line, "b");
  }
}

// Sections are found and closed on lines ended by LF alone as on CR LF.
TEST(TextFileGetLine, SectionsOfLinesEndedByLfAlone) {
  CFileManager2 text;
  Load(text, "Version=1\n[A]\n1 2 \n[/A]\n[B]\n!note\n[/B]\n");
  ASSERT_TRUE(text.FindMarker("A"));
  // The order in which the two reads run is not fixed by the language, but the sum is the same
  // either way.
  EXPECT_EQ(text.GetLong() + text.GetLong(), 3);
  EXPECT_TRUE(text.IsEndMarker("A"));
  std::string marker;
  // The end marker line was consumed by IsEndMarker, so the next marker found is the opening of B.
  ASSERT_TRUE(text.GetNextMarker(marker));
  EXPECT_EQ(marker, "[B]");
  std::string line;
  ASSERT_TRUE(text.GetLine(line));
  EXPECT_EQ(line, "!note");
  EXPECT_TRUE(text.IsEndMarker("B"));
  EXPECT_FALSE(text.FindMarker("A")) << "searches never look back";
  EXPECT_FALSE(text.IsFailed());
}

// Each case reads one number from the text: the value, or the failed state.
TEST(TextFileNumbers, Reads) {
  enum EKind { kLong, kULong, kBool, kUByte, kNumAsUByte };
  struct SCase {
    EKind fKind;
    std::string fText;
    int64_t fValue;  // when read well
    bool fFailed;
  };
  // Leading blanks are skipped, and the number ends at the first character that is no digit, so
  // +7x gives 7. Numbers out of range fail and are not clamped. GetUByte accepts up to 65535 and
  // keeps the low byte: 300 - 256 = 44. GetNumAsUByte also takes negative numbers, so -1 becomes
  // 255.
  const std::vector<SCase> cases = {
      {kLong, " \r\n\t-12 ", -12, false},
      {kLong, "+7x", 7, false},
      {kLong, "2147483647 ", INT32_MAX, false},
      {kLong, "-2147483648 ", INT32_MIN, false},
      {kLong, "2147483648 ", 0, true},
      {kLong, "99999999999999999999999 ", 0, true},
      {kLong, "abc", 0, true},
      {kLong, "[Header]", 0, true},
      {kLong, "- 1", 0, true},
      {kLong, "   ", 0, true},
      {kLong, "", 0, true},
      {kULong, "4294967295 ", UINT32_MAX, false},
      {kULong, "4294967296 ", 0, true},
      {kULong, "-1 ", 0, true},
      {kBool, "0 ", 0, false},
      {kBool, "1 ", 1, false},
      {kBool, "2 ", 0, true},
      {kBool, "true ", 0, true},
      {kUByte, "300 ", 44, false},
      {kUByte, "65535 ", 255, false},
      {kUByte, "65536 ", 0, true},
      {kUByte, "-1 ", 0, true},
      {kNumAsUByte, "300 ", 44, false},
      {kNumAsUByte, "-1 ", 255, false},
      {kNumAsUByte, "12 ", 12, false},
  };
  for (const SCase& c : cases) {
    CFileManager2 text;
    Load(text, c.fText);
    // Wide enough for both INT32_MIN and UINT32_MAX, so one variable and one table column serve
    // the signed and unsigned reads.
    int64_t value = 0;
    switch (c.fKind) {
      case kLong: value = text.GetLong(); break;
      case kULong: value = text.GetULong(); break;
      case kBool: value = text.GetBool(); break;
      case kUByte: value = text.GetUByte(); break;
      case kNumAsUByte: value = text.GetNumAsUByte(); break;
    }
    EXPECT_EQ(text.IsFailed(), c.fFailed) << c.fText;
    if (c.fFailed) {
      // A failed read also reports the end of the text, so a loop that tests nothing but IsEOF
      // stops on damaged input too.
      EXPECT_TRUE(text.IsEOF()) << c.fText;
    } else {
      EXPECT_EQ(value, c.fValue) << c.fText;
    }
  }
}

// Damaged text ends the reading: every later read fails, and the reader
// can tell it from a text that simply ended.
TEST(TextFileNumbers, TheFailedStateSticks) {
  CFileManager2 text;
  Load(text, "1 x 2\r\n[Later]\r\nline\r\n");
  EXPECT_EQ(text.GetLong(), 1);
  // The letter x is no number, which sets the failed state. The 2 behind it is no longer reached:
  // the next read gives 0.
  text.GetLong();
  ASSERT_TRUE(text.IsFailed());
  EXPECT_EQ(text.GetLong(), 0);
  std::string s = "kept";
  EXPECT_FALSE(text.GetLine(s));
  EXPECT_EQ(s, "kept");
  EXPECT_FALSE(text.FindMarker("Later"));
  // Searching from the start does not clear the state either. The section Later does exist in the
  // text, so only the failed state can make these searches fail.
  EXPECT_FALSE(text.FindMarkerFromStart("Later"));
  EXPECT_FALSE(text.IsAnyMarker());
  EXPECT_FALSE(text.IsEndMarker("Later"));
  EXPECT_FALSE(text.GetNextMarker(s));
  EXPECT_TRUE(text.IsFailed());
  EXPECT_TRUE(text.IsEOF());
}

TEST(TextFileNumbers, ReadingUpToTheEndIsNoFailure) {
  CFileManager2 text;
  Load(text, "4 5");
  EXPECT_EQ(text.GetLong(), 4);
  // A space and the 5 are still to come. The end is reported once the 5, which has nothing behind
  // it, has been read.
  EXPECT_FALSE(text.IsEOF());
  EXPECT_EQ(text.GetLong(), 5);
  EXPECT_TRUE(text.IsEOF());
  EXPECT_FALSE(text.IsFailed());

  // The item loop of every section reader stops at the end of the text.
  Load(text, "[Dump]\r\n1 2 \r\n3 4 \r\n");
  ASSERT_TRUE(text.FindMarker("Dump"));
  int32_t sum = 0, items = 0;
  // IsEndMarker is asked first because it takes the blanks before it looks. The line end after the
  // 4 is thus gone when IsEOF is asked, and no third item is begun. The limit of 10 keeps a faulty
  // reader from looping without end.
  while (!text.IsEndMarker("Dump") && !text.IsEOF() && items < 10) {
    sum += text.GetLong() * text.GetLong();
    ++items;
  }
  EXPECT_EQ(items, 2);
  // 1 * 2 + 3 * 4 = 14.
  EXPECT_EQ(sum, 14);
  EXPECT_TRUE(text.IsEOF());
  EXPECT_FALSE(text.IsFailed());
}

TEST(TextFileWords, GetStrGetKeyGetValue) {
  CFileManager2 text;
  // GetKey skips the blanks, stops at the equals sign and takes it along, so the value can be read
  // directly afterwards.
  Load(text, "  KbRangeMin=12\r\n");
  std::string key;
  text.GetKey(key);
  EXPECT_EQ(key, "KbRangeMin");
  EXPECT_EQ(text.GetNumAsUByte(), 12);

  // A word that is not followed by an equals sign is no key: the 5 and its line end are dropped on
  // the way to Voices.
  Load(text, "5\r\nVoices=3");
  text.GetKey(key);
  EXPECT_EQ(key, "Voices");
  EXPECT_EQ(text.GetLong(), 3);

  Load(text, "Name=Osc 2\r\nX=1");
  text.GetKey(key);
  std::string value;
  // The value runs to the end of the line and keeps its inner space, where GetStr would stop after
  // the first word.
  text.GetValue(value);
  EXPECT_EQ(value, "Osc 2");
  text.GetKey(key);  // takes the line end left unread
  EXPECT_EQ(key, "X");

  // An equals sign with no word before it gives an empty key. The text has not run out at that
  // point, so IsEOF tells this from having no key left.
  Load(text, "\r\n \r\n=");
  text.GetKey(key);
  EXPECT_EQ(key, "");
  EXPECT_FALSE(text.IsEOF());

  // With no equals sign at all the search takes word after word and ends with the last one.
  // Callers see the end of the text, not a failure.
  Load(text, "no equals here");
  text.GetKey(key);
  EXPECT_EQ(key, "here");
  EXPECT_TRUE(text.IsEOF());
  EXPECT_FALSE(text.IsFailed());

  Load(text, " \tVersion 11 ");
  std::string word;
  text.GetStr(word);
  EXPECT_EQ(word, "Version");
  EXPECT_EQ(text.GetLong(), 11);
  // Unlike GetKey, asking for a word when none is left counts as a failure.
  text.GetStr(word);
  EXPECT_TRUE(text.IsFailed()) << "no word left";
}

TEST(TextFileMarkers, FindMarkerSearchesForwardOnly) {
  CFileManager2 text;
  Load(text, "[Notes]\r\nfirst\r\n[Other]\r\nsecond\r\n");
  std::string line;
  // Two lines are read, so the position is behind first and the marker Notes lies before it.
  text.GetLine(line);
  text.GetLine(line);
  EXPECT_FALSE(text.FindMarker("Notes"));
  EXPECT_FALSE(text.IsEOF()) << "running into the end is cleared";
  ASSERT_TRUE(text.GetLine(line));
  EXPECT_EQ(line, "[Other]") << "the position stays";
  ASSERT_TRUE(text.FindMarkerFromStart("Notes"));
  ASSERT_TRUE(text.GetLine(line));
  EXPECT_EQ(line, "first");
  // A failed search from the start must return to the old position, behind first, and not stay at
  // the start or the end.
  EXPECT_FALSE(text.FindMarkerFromStart("Missing"));
  ASSERT_TRUE(text.GetLine(line));
  EXPECT_EQ(line, "[Other]") << "back where it was";
}

TEST(TextFileMarkers, MarkerLinesMatchExactly) {
  CFileManager2 text;
  // The first line has a space after the bracket and the second differs in case, so neither
  // matches. The third does, because one leading space is dropped when a line is read.
  Load(text, "[Notes] \r\n[notes]\r\n [Notes]\r\nafter\r\n");
  ASSERT_TRUE(text.FindMarker("Notes"));  // the one with a leading space
  std::string line;
  text.GetLine(line);
  EXPECT_EQ(line, "after");
}

TEST(TextFileMarkers, IsEndMarker) {
  CFileManager2 text;
  // The opening marker of the same name is not an end marker, but it is a marker line, so the
  // check reads past it although it answers false.
  Load(text, "[ModuleDump]\r\nnext\r\n");
  EXPECT_FALSE(text.IsEndMarker("ModuleDump"));
  std::string line;
  text.GetLine(line);
  EXPECT_EQ(line, "next") << "the marker line is consumed";

  // What follows the blanks is a digit and not a bracket, so nothing more is taken and the number
  // can still be read. After it, the end marker is found in the middle of the line.
  Load(text, "  \r\n 7 [/A]\r\n");
  EXPECT_FALSE(text.IsEndMarker("A"));
  EXPECT_EQ(text.GetLong(), 7) << "only the blanks are consumed";
  EXPECT_TRUE(text.IsEndMarker("A"));
  EXPECT_FALSE(text.IsAnyMarker());
  EXPECT_TRUE(text.IsEOF());
}

TEST(TextFileMarkers, GetNextMarker) {
  CFileManager2 text;
  // The blank line after Type=5 is dropped without being reported, and the last marker has no line
  // end, which is the case that ends the walk.
  Load(text, "[Module 1]\r\nType=5\r\n\r\n[Knobs]\r\nM1=2\r\n[Voices]");
  std::vector<std::string> seen;
  std::string marker;
  while (text.GetNextMarker(marker)) seen.push_back(marker);
  // The last dropped line comes back in place of the marker, the marker on
  // the next call; the last marker, which runs into the end of the text,
  // ends the walk.
  EXPECT_EQ(seen, (std::vector<std::string>{"[Module 1]", "Type=5", "[Knobs]", "M1=2"}));
  // The call that returned false has still stored the marker, so the string is the only place
  // where a caller can find the last one.
  EXPECT_EQ(marker, "[Voices]");
}

}  // namespace
