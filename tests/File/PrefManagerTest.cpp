// The preferences file: its exact text, reading it back, the values it
// repairs, damaged and missing files, and saves that fail.

#include "portable/File/PrefManager.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "File/FileTestSupport.h"
#include "portable/File/XFileBase.h"
#include "support/AssertionRecorder.h"
#include "support/TempHome.h"
#include "support/TraceRecorder.h"

using filetest::Content;
using filetest::WriteFixture;
using NSRavlin::CGlobalRect;

namespace {

// Drives CPrefManager through its text file, with the exact default text below as the base of most
// cases. The fixture points XDG_CONFIG_HOME at a temporary folder and logs the calls of two static
// hooks. Typically DefaultsWith swaps one piece of the default text, WritePrefs stores it and a
// new manager reads it; the test then checks the settings, whether the file was set aside, and
// what a save writes. The variable and the hooks are shared by the whole process, so they must be
// set before a manager is constructed and put back afterwards.
const std::string kDefaultFile =
    "Version 11 \r\n"
    "[MIDI]\r\n"
    "0 0 0 0 \r\n"
    "\r\n\r\n\r\n\r\n"
    "\r\n\r\n\r\n\r\n"
    "[/MIDI]\r\n"
    "[Options]\r\n"
    "1 1000 1 1 1 1 [/Options]\r\n"
    "[Window Positions]\r\n"
    "0 0 0 0 0 \r\n"
    "0 0 0 0 0 \r\n"
    "0 0 0 0 0 60 0 \r\n"
    "[/Window Positions]\r\n"
    "[Browser]\r\n"
    "0 0 0 0 0 \r\n"
    "[/Browser]\r\n";

bool SameRect(const CGlobalRect& a, const CGlobalRect& b) {
  return a.fLeft == b.fLeft && a.fTop == b.fTop && a.fRight == b.fRight && a.fBottom == b.fBottom;
}

// Every setting the file keeps, compared field by field.
void ExpectSameFileSettings(const CPrefManager::SPreferenceData& a, const CPrefManager::SPreferenceData& b) {
  // The two fDialogSaveInSynth fields are not compared, since they never reach the file;
  // EverySettingComesBack checks them separately. A setting newly added to the file needs a line
  // here, or the tests that compare through this function will not notice when it gets lost.
  EXPECT_EQ(a.fMIDIPortOn, b.fMIDIPortOn);
  EXPECT_EQ(a.fMIDIPortIn, b.fMIDIPortIn);
  EXPECT_EQ(a.fMIDIPortOut, b.fMIDIPortOut);
  EXPECT_EQ(a.fCableStyle, b.fCableStyle);
  EXPECT_EQ(a.fHintTimeout, b.fHintTimeout);
  EXPECT_EQ(a.fKnobMode, b.fKnobMode);
  EXPECT_EQ(a.fAutoUpload, b.fAutoUpload);
  EXPECT_EQ(a.fMaximizeWindows, b.fMaximizeWindows);
  EXPECT_EQ(a.fRecycleWindows, b.fRecycleWindows);
  EXPECT_TRUE(SameRect(a.fNotesPosition, b.fNotesPosition));
  EXPECT_EQ(a.fNotesFloaterOpen, b.fNotesFloaterOpen);
  EXPECT_TRUE(SameRect(a.fKnobFloaterPosition, b.fKnobFloaterPosition));
  EXPECT_EQ(a.fKnobFloaterOpen, b.fKnobFloaterOpen);
  EXPECT_TRUE(SameRect(a.fKeyboardFloaterPosition, b.fKeyboardFloaterPosition));
  EXPECT_EQ(a.fKeyboardFloaterOpen, b.fKeyboardFloaterOpen);
  EXPECT_EQ(a.fKeyboardFloaterLastNote, b.fKeyboardFloaterLastNote);
  EXPECT_EQ(a.fKeyboardFloaterMode, b.fKeyboardFloaterMode);
  EXPECT_TRUE(SameRect(a.fBrowserPosition, b.fBrowserPosition));
  EXPECT_EQ(a.fBrowserFloaterOpen, b.fBrowserFloaterOpen);
}

// Each test has its own preferences folder, and records what reaches the
// cable renderer and the knobs.
class Preferences : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = getenv("XDG_CONFIG_HOME");
    // getenv gives null for an unset variable, which a std::string cannot be built from. The text
    // is copied at once because the setenv that follows may invalidate the pointer.
    fOldConfig = old ? old : "";
    setenv("XDG_CONFIG_HOME", fDir.Path().c_str(), 1);
    // The hooks are static and capture this fixture, so TearDown has to clear them before the
    // fixture is gone. They are set before any manager exists because construction already calls
    // them.
    CPrefManager::gCableStyleHook = [this](CPrefManager::ERenderStyle style) { fStyles.push_back(style); };
    CPrefManager::gKnobModeHook = [this](CPrefManager::EMouseMode mode) { fModes.push_back(mode); };
  }
  void TearDown() override {
    CPrefManager::gCableStyleHook = nullptr;
    CPrefManager::gKnobModeHook = nullptr;
    // A variable that was unset comes back as an empty one, which the XDG base directory rules
    // treat the same way.
    setenv("XDG_CONFIG_HOME", fOldConfig.c_str(), 1);
  }

  std::filesystem::path PrefPath() const { return fDir / CPrefManager::kPrefName; }
  void WritePrefs(const std::string& text) const { WriteFixture(PrefPath(), text); }

  // The default file with one line replaced.
  static std::string DefaultsWith(const std::string& line, const std::string& replacement) {
    std::string text = kDefaultFile;
    // Only the first match is replaced. "0 0 0 0 \r\n" also occurs at the end of the window
    // position lines, but the flags line of [MIDI] comes first and is the one that changes.
    const size_t at = text.find(line);
    // An ASSERT cannot be used in a function that returns a value. If the line is not found, the
    // replace below throws std::out_of_range, so a mistyped case cannot go on with unchanged text.
    EXPECT_NE(at, std::string::npos) << line;
    return text.replace(at, line.size(), replacement);
  }

  testsupport::TempDir fDir;
  std::string fOldConfig;
  std::vector<CPrefManager::ERenderStyle> fStyles;
  std::vector<CPrefManager::EMouseMode> fModes;
};

TEST_F(Preferences, DefaultsAndTheirFile) {
  CPrefManager prefs;
  EXPECT_EQ(fStyles, std::vector{CPrefManager::k3DSnake}) << "applied at construction";
  EXPECT_EQ(fModes, std::vector{CPrefManager::kHorizontal});
  EXPECT_FALSE(prefs.FindPrefFile());
  prefs.ReadFile();  // no file: nothing changes
  ExpectSameFileSettings(prefs.fPrefData, CPrefManager::SPreferenceData());
  // Both variables start with values other than the expected ones, so the checks hold only if the
  // call writes them.
  uint8_t note = 0;
  EKnobFloaterMode mode = kKFDrone;
  prefs.GetKeyboardFloaterData(note, mode);
  EXPECT_EQ(note, 60);
  EXPECT_EQ(mode, kKFNormal);

  prefs.SaveFile();
  EXPECT_EQ(Content(PrefPath()), kDefaultFile);
  // A single item in the folder means that saving leaves no temporary file beside the preferences.
  EXPECT_EQ(filetest::CountItems(fDir.Path()), 1u);
}

TEST_F(Preferences, EverySettingComesBack) {
  CPrefManager saved;
  CPrefManager::SPreferenceData& d = saved.fPrefData;
  d.fMIDIPortOn = {true, false, true, true};
  // Ports are found by name: leading and trailing spaces stay.
  d.fMIDIPortIn = {" Leading space", "Trailing ", "", "Synth:Port 1 128:0"};
  // Two of these names are awkward to read back: one holds a byte that is not valid UTF-8, the
  // other has brackets like a section marker and must still be taken as a name.
  d.fMIDIPortOut = {"a", "  two", "\xA5 Mac Roman", "[not a marker]"};
  saved.SetCableStyle(CPrefManager::kSlimSnake);
  // This is the highest unsigned 32-bit value; it would not come back if it were read as a signed
  // 32-bit number.
  d.fHintTimeout = 4294967295u;
  saved.SetKnobMode(CPrefManager::kVertical);
  d.fAutoUpload = false;
  d.fMaximizeWindows = false;
  d.fRecycleWindows = false;
  // The left and right edges use both ends of the 16-bit range that coordinates are kept in.
  d.fNotesPosition = CGlobalRect(-32768, -5, 32767, 800);
  d.fNotesFloaterOpen = true;
  d.fKnobFloaterPosition = CGlobalRect(1, 2, 3, 4);
  d.fKnobFloaterOpen = true;
  d.fKeyboardFloaterPosition = CGlobalRect(10, 20, 300, 400);
  d.fKeyboardFloaterOpen = true;
  saved.SetKeyboardFloaterData(uint8_t(127), kKFRepeat);
  d.fBrowserPosition = CGlobalRect(5, 6, 7, 8);
  d.fBrowserFloaterOpen = true;
  // Neither value is the default, so the zeros expected from the second manager show that saving
  // leaves these two out.
  d.fDialogSaveInSynthBank = 8;
  d.fDialogSaveInSynthProgram = 98;
  saved.SaveFile();

  CPrefManager read;
  read.ReadFile();
  ExpectSameFileSettings(read.fPrefData, d);
  EXPECT_EQ(read.fPrefData.fDialogSaveInSynthBank, 0) << "kept in memory only";
  EXPECT_EQ(read.fPrefData.fDialogSaveInSynthProgram, 0);
  // Constructing the second manager logged the default style after the setter calls of the first.
  // The last entry can therefore be kSlimSnake only if ReadFile applied what it read.
  EXPECT_EQ(fStyles.back(), CPrefManager::kSlimSnake) << "the read style takes effect";
  EXPECT_EQ(fModes.back(), CPrefManager::kVertical);

  // Saving what was read gives the same file.
  const std::string first = Content(PrefPath());
  read.SaveFile();
  EXPECT_EQ(Content(PrefPath()), first);
}

TEST_F(Preferences, AnotherVersionIsIgnored) {
  std::string text = DefaultsWith("Version 11 ", "Version 10 ");
  // The first match is the port flags line of [MIDI]; replacing 7 characters leaves its last blank
  // and line end alone. With the flags turned on, a reader that went past the wrong version would
  // be noticed.
  text.replace(text.find("0 0 0 0 \r\n"), 7, "1 1 1 1");
  WritePrefs(text);
  CPrefManager prefs;
  prefs.ReadFile();
  ExpectSameFileSettings(prefs.fPrefData, CPrefManager::SPreferenceData());
}

// A file of settings that are not the defaults, as this version saves it.
std::string SavedNonDefaults() {
  CPrefManager saved;
  saved.fPrefData.fMIDIPortOn = {true, true, false, true};
  saved.fPrefData.fMIDIPortIn = {" In", "", "Port 2", ""};
  saved.fPrefData.fMIDIPortOut = {"Out ", "", "", "x"};
  saved.SetCableStyle(CPrefManager::kSlimSnake);
  saved.fPrefData.fAutoUpload = false;
  saved.fPrefData.fKnobFloaterPosition = CGlobalRect(10, 20, 300, 400);
  saved.fPrefData.fKnobFloaterOpen = true;
  saved.fPrefData.fBrowserPosition = CGlobalRect(5, 6, 700, 800);
  saved.fPrefData.fBrowserFloaterOpen = true;
  saved.SaveFile();
  // A free function has no PrefPath(), so the same path is built from the variable that SetUp set.
  // Call this only from a test of the fixture; the saved file stays in the folder until the caller
  // overwrites it.
  return Content(std::filesystem::path(getenv("XDG_CONFIG_HOME")) / CPrefManager::kPrefName);
}

// A file that is not whole (another version's, cut short, or holding what
// is not a value) loses settings when read: it is set aside under a name of
// its own before anything saves, so the next save writes beside it.
TEST_F(Preferences, ADamagedFileIsSetAsideBeforeTheNextSave) {
  const std::string whole = SavedNonDefaults();
  const std::filesystem::path aside = fDir / (std::string(CPrefManager::kPrefName) + " (damaged)");
  const struct {
    const char* fWhat;
    std::string fText;
  } cases[] = {
      {"cut at 10 %", whole.substr(0, whole.size() / 10)},
      {"cut at 50 %", whole.substr(0, whole.size() / 2)},
      {"cut at 90 %", whole.substr(0, whole.size() * 9 / 10)},
      {"cut in the port names", whole.substr(0, whole.find("Port 2"))},
      {"a newer version", DefaultsWith("Version 11 ", "Version 12 ")},
      {"an older version", DefaultsWith("Version 11 ", "Version 10 ")},
      {"no version", "[MIDI]\r\n1 1 1 1 \r\n"},
      {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0garbage", 16)},
      {"a value that is not one", DefaultsWith("1 1000 1 1 1 1 ", "1 1000 x 1 1 1 ")},
      {"a section missing", DefaultsWith("[Window Positions]", "[Window Place]")},
  };
  for (const auto& c : cases) {
    // Each case needs the plain "(damaged)" name to be free. With the file of the previous case
    // still there, the next one would get a number added, as the end of this test shows.
    std::filesystem::remove(aside);
    WritePrefs(c.fText);
    CPrefManager prefs;
    testsupport::TraceRecorder trace;
    testsupport::AssertionRecorder assertions;
    prefs.ReadFile();
    EXPECT_TRUE(prefs.WasFileDamaged()) << c.fWhat;
    EXPECT_EQ(prefs.GetSetAsideName(), aside.filename().string()) << c.fWhat;
    EXPECT_FALSE(std::filesystem::exists(PrefPath())) << c.fWhat;
    // A save right after a damaged read must create a new file under the normal name and leave the
    // one set aside byte for byte as it was.
    prefs.SaveFile();
    EXPECT_TRUE(std::filesystem::exists(PrefPath())) << c.fWhat;
    EXPECT_EQ(Content(aside), c.fText) << c.fWhat;
  }
  // A second damaged file keeps the first one set aside too.
  WritePrefs("Version 13 \r\n");
  CPrefManager again;
  again.ReadFile();
  // The file of the last case above still holds the plain name, so this one gets the number 2.
  EXPECT_EQ(again.GetSetAsideName(), std::string(CPrefManager::kPrefName) + " (damaged) 2");
  EXPECT_EQ(Content(fDir / again.GetSetAsideName()), "Version 13 \r\n");
  EXPECT_TRUE(std::filesystem::exists(aside));
}

// Files as this version writes them, also with values that are repaired
// or that an editor by hand would leave, are never set aside.
TEST_F(Preferences, AWholeFileIsNeverSetAside) {
  const std::string nonDefaults = SavedNonDefaults();
  const struct {
    const char* fWhat;
    std::string fText;
  } cases[] = {
      {"the defaults", kDefaultFile},
      {"settings of a user", nonDefaults},
      {"a value out of range", DefaultsWith("1 1000 1 1 1 1 ", "7 1000 1 1 1 1 ")},
      {"without the last end marker", kDefaultFile.substr(0, kDefaultFile.find("[/Browser]"))},
      {"without the last line end", kDefaultFile.substr(0, kDefaultFile.size() - 2)},
      {"text after the end", kDefaultFile + "notes\r\n"},
  };
  // Losing the last end marker or the last line end takes no value away, and a style of 7 is
  // merely replaced in memory, so neither counts as damage.
  for (const auto& c : cases) {
    WritePrefs(c.fText);
    CPrefManager prefs;
    testsupport::AssertionRecorder assertions;
    prefs.ReadFile();
    EXPECT_FALSE(prefs.WasFileDamaged()) << c.fWhat;
    EXPECT_EQ(prefs.GetSetAsideName(), "") << c.fWhat;
    EXPECT_EQ(filetest::CountItems(fDir.Path()), 1u) << c.fWhat;
    // Reading never writes: a repaired value, such as the style 7, stays in the file as it was
    // until something saves.
    EXPECT_EQ(Content(PrefPath()), c.fText) << c.fWhat;
  }
}

// Values the setters keep in range.
TEST_F(Preferences, OutOfRangeValues) {
  // fAssertions is how many assertions the reading must raise. A style, knob mode or keyboard mode
  // out of range raises one each, while a note out of range becomes 60 without any.
  struct SCase {
    std::string fLine, fReplacement;
    CPrefManager::ERenderStyle fStyle;
    CPrefManager::EMouseMode fMode;
    uint8_t fNote;
    EKnobFloaterMode fKeyboardMode;
    int fAssertions;
  };
  const std::string options = "1 1000 1 1 1 1 ";
  const std::string keyboard = "0 0 0 0 0 60 0 ";
  using P = CPrefManager;
  // In the options line the first number is the style and the third the knob mode, so "2 1000 5"
  // gives kStraightSlimLine and a mode out of range. That mode becomes kCircular, not the default
  // kHorizontal, whereas a bad style does become the default. In the keyboard line the note and
  // the mode come last: "200 2" gives note 60 and kKFRepeat.
  const std::vector<SCase> cases = {
      {options, "7 1000 1 1 1 1 ", P::k3DSnake, P::kHorizontal, 60, kKFNormal, 1},
      {options, "-1 1000 1 1 1 1 ", P::k3DSnake, P::kHorizontal, 60, kKFNormal, 1},
      {options, "2 1000 5 1 1 1 ", P::kStraightSlimLine, P::kCircular, 60, kKFNormal, 1},
      {options, "0 1000 2 1 1 1 ", P::kStraight3DLine, P::kVertical, 60, kKFNormal, 0},
      {keyboard, "0 0 0 0 0 200 2 ", P::k3DSnake, P::kHorizontal, 60, kKFRepeat, 0},
      {keyboard, "0 0 0 0 0 -1 1 ", P::k3DSnake, P::kHorizontal, 60, kKFDrone, 0},
      {keyboard, "0 0 0 0 0 0 3 ", P::k3DSnake, P::kHorizontal, 0, kKFNormal, 1},
      {keyboard, "0 0 0 0 0 127 -1 ", P::k3DSnake, P::kHorizontal, 127, kKFNormal, 1},
  };
  for (const SCase& c : cases) {
    WritePrefs(DefaultsWith(c.fLine, c.fReplacement));
    CPrefManager prefs;
    // Created after the manager, so the count covers the reading and not the construction.
    testsupport::AssertionRecorder assertions;
    prefs.ReadFile();
    EXPECT_EQ(prefs.fPrefData.fCableStyle, c.fStyle) << c.fReplacement;
    EXPECT_EQ(prefs.fPrefData.fKnobMode, c.fMode) << c.fReplacement;
    EXPECT_EQ(prefs.fPrefData.fKeyboardFloaterLastNote, c.fNote) << c.fReplacement;
    EXPECT_EQ(prefs.fPrefData.fKeyboardFloaterMode, c.fKeyboardMode) << c.fReplacement;
    EXPECT_EQ(assertions.Count(), c.fAssertions) << c.fReplacement;
  }
}

TEST_F(Preferences, CoordinatesBeyond16BitsAreClamped) {
  // Each coordinate is limited on its own: 40000 becomes 32767, -40000 becomes -32768, 2147483647
  // becomes 32767, and -7 stays. Cutting 40000 down to 16 bits would give -25536 instead.
  WritePrefs(DefaultsWith("[Browser]\r\n0 0 0 0 0 ", "[Browser]\r\n40000 -40000 2147483647 -7 1 "));
  CPrefManager prefs;
  prefs.ReadFile();
  EXPECT_TRUE(SameRect(prefs.fPrefData.fBrowserPosition, CGlobalRect(32767, -32768, 32767, -7)));
  // The open flag stands behind the coordinates, so this also shows that limiting them does not
  // end the reading.
  EXPECT_TRUE(prefs.fPrefData.fBrowserFloaterOpen);
}

TEST_F(Preferences, AMissingSectionKeepsItsSettings) {
  std::string text = kDefaultFile;
  // The section takes up two lines only, because its end marker stands on the same line as its
  // values.
  text.erase(text.find("[Options]"), std::string("[Options]\r\n1 1000 1 1 1 1 [/Options]\r\n").size());
  text.replace(text.find("0 0 0 0 0 60 0 "), 15, "1 2 3 4 1 64 1 ");
  WritePrefs(text);
  CPrefManager prefs;
  // The default is true, so a false after reading shows that the missing section neither set this
  // value nor reset it.
  prefs.fPrefData.fAutoUpload = false;  // as it stands before reading
  prefs.ReadFile();
  EXPECT_FALSE(prefs.fPrefData.fAutoUpload);
  EXPECT_EQ(prefs.fPrefData.fHintTimeout, 1000u);
  // The search for [Options] comes up empty, yet [Window Positions] behind it must still be found
  // and read.
  EXPECT_TRUE(SameRect(prefs.fPrefData.fKeyboardFloaterPosition, CGlobalRect(1, 2, 3, 4)));
  EXPECT_EQ(prefs.fPrefData.fKeyboardFloaterLastNote, 64);
  EXPECT_EQ(prefs.fPrefData.fKeyboardFloaterMode, kKFDrone);
}

// Sections are found only in the order written.
TEST_F(Preferences, SectionsOutOfOrder) {
  // [Browser] stands ahead of [Window Positions] here. Looking for the window section passes over
  // it, and the later search for [Browser] goes on from there and finds nothing, so its open flag
  // of 1 is not taken.
  WritePrefs(
      "Version 11 \r\n[MIDI]\r\n1 1 1 1 \r\na\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\n[/MIDI]\r\n"
      "[Browser]\r\n1 1 1 1 1 \r\n[/Browser]\r\n"
      "[Window Positions]\r\n2 2 2 2 1 \r\n3 3 3 3 1 \r\n4 4 4 4 1 70 2 \r\n[/Window Positions]\r\n");
  CPrefManager prefs;
  prefs.ReadFile();
  // The eight lines after the flags are four input names and then four output names, which makes
  // "h" the last output.
  EXPECT_EQ(prefs.fPrefData.fMIDIPortOut[3], "h");
  EXPECT_EQ(prefs.fPrefData.fKeyboardFloaterLastNote, 70);
  EXPECT_FALSE(prefs.fPrefData.fBrowserFloaterOpen) << "passed before its turn";
}

// The first damaged value ends the reading; what came before it stays
// read, everything after keeps its value.
TEST_F(Preferences, ADamagedValueEndsTheReading) {
  // The three flags show how far the reading got: fPortOn comes from [MIDI], fAutoUpload from
  // [Options] and fNotesOpen from [Window Positions]. fAutoUpload is true by default, so true
  // means that its value was not reached or was read as 1.
  struct SCase {
    std::string fLine, fReplacement;
    bool fPortOn, fAutoUpload, fNotesOpen;
  };
  // In "1 x 0 0" the first port flag is taken before the x ends the reading. In "1 1000 1 0 2 1"
  // auto upload is read as 0 and the 2 behind it is no flag. In "1 -5 1 0 0 0" the negative
  // timeout stops the reading first, so the 0 for auto upload is never seen and it stays true.
  const std::vector<SCase> cases = {
      {"0 0 0 0 \r\n", "1 x 0 0 \r\n", true, true, false},
      {"1 1000 1 1 1 1 ", "1 1000 1 0 2 1 ", false, false, false},
      {"1 1000 1 1 1 1 ", "1 -5 1 0 0 0 ", false, true, false},
      {"[Window Positions]\r\n0 0 0 0 0 ", "[Window Positions]\r\n0 0 0 0 1 x", false, true, true},
      {"[Browser]\r\n0 0 0 0 0 \r\n[/Browser]\r\n", "[Browser]\r\n0 0", false, true, false},
  };
  for (const SCase& c : cases) {
    WritePrefs(DefaultsWith(c.fLine, c.fReplacement));
    CPrefManager prefs;
    testsupport::TraceRecorder trace;
    prefs.ReadFile();
    EXPECT_EQ(prefs.fPrefData.fMIDIPortOn[0], c.fPortOn) << c.fReplacement;
    EXPECT_EQ(prefs.fPrefData.fAutoUpload, c.fAutoUpload) << c.fReplacement;
    EXPECT_EQ(prefs.fPrefData.fNotesFloaterOpen, c.fNotesOpen) << c.fReplacement;
    // Giving up in the middle must still close the file.
    EXPECT_FALSE(prefs.IsFileOpen());
    EXPECT_FALSE(trace.Lines().empty()) << c.fReplacement;
  }
}

TEST_F(Preferences, OnlyTheExactNameIsRead) {
  WriteFixture(fDir / "brelinquorvexeditor preferences", DefaultsWith("0 0 0 0 \r\n", "1 1 1 1 \r\n"));
  // Two near misses at once: a file whose name differs from kPrefName, and a folder that has the
  // exact name. If the file were taken, its first port flag would come back true.
  std::filesystem::create_directory(PrefPath());
  CPrefManager prefs;
  EXPECT_FALSE(prefs.FindPrefFile());
  prefs.ReadFile();
  EXPECT_FALSE(prefs.fPrefData.fMIDIPortOn[0]);
}

// A file that cannot be read raises before anything is parsed; the file is
// closed again and the settings keep their values.
TEST_F(Preferences, UnreadableFiles) {
  // One file is empty and the other is one byte over the largest size the file layer accepts.
  for (const std::string& text : {std::string(), std::string(CFileManager2::kMaxFileSize + 1, ' ')}) {
    WritePrefs(text);
    CPrefManager prefs;
    testsupport::TraceRecorder trace;
    try {
      prefs.ReadFile();
      // Without this line the test would also pass if ReadFile returned without raising.
      ADD_FAILURE() << "no error";
    } catch (const XFileBase& error) {
      EXPECT_EQ(error.fResult, XFileBase::kMajorAbort);
      EXPECT_EQ(error.fMessage, "File format or Alias is not a Quorvex file!");
    }
    EXPECT_FALSE(prefs.IsFileOpen());
    EXPECT_FALSE(trace.Lines().empty());
    ExpectSameFileSettings(prefs.fPrefData, CPrefManager::SPreferenceData());
    // Being damaged and being set aside are separate results: the empty file counts as damaged
    // too, but stays where it is.
    EXPECT_TRUE(prefs.WasFileDamaged());
    // What a file holds is kept aside; an empty one holds nothing.
    EXPECT_EQ(prefs.GetSetAsideName().empty(), text.empty());
    EXPECT_EQ(std::filesystem::exists(PrefPath()), text.empty());
  }
}

TEST_F(Preferences, AFailedSaveKeepsTheOldFile) {
  const std::string old = DefaultsWith("0 0 0 0 \r\n", "1 1 1 1 \r\n");
  WritePrefs(old);
  // The default text is longer than this limit, so the write cannot finish. The manager has read
  // nothing and would save the defaults, while the old file has its port flags on, so an
  // overwritten file would be noticed.
  const int full = filetest::SaveWithFileSizeLimit(
      100,
      [] {
        CPrefManager prefs;
        prefs.SaveFile();
        if (prefs.IsFileOpen()) throw std::runtime_error("left open");
      },
      "Can't Write file");
  EXPECT_EQ(full, filetest::kRaisedExpected);
  EXPECT_EQ(Content(PrefPath()), old);

  // Here the save already fails at creating a file, hence the other message.
  const int readOnly = filetest::SaveInReadOnlyFolder(
      fDir.Path(), [] { CPrefManager().SaveFile(); }, "Can't Create file");
  EXPECT_EQ(readOnly, filetest::kRaisedExpected);
  EXPECT_EQ(Content(PrefPath()), old);
  // Neither failure may leave a partly written file beside the old one.
  EXPECT_EQ(filetest::CountItems(fDir.Path()), 1u);
}

// A preferences folder that cannot be had: nothing to read, and a save
// raises the create error.
TEST_F(Preferences, NoPreferencesFolder) {
  WriteFixture(fDir / "a file", "x");
  // A plain file stands where the folder should be, so nothing can be created below it. Unlike
  // missing permissions, this also holds for a user with root rights.
  setenv("XDG_CONFIG_HOME", (fDir / "a file").c_str(), 1);
  CPrefManager prefs;
  testsupport::TraceRecorder trace;
  EXPECT_FALSE(prefs.FindPrefFile());
  // With no folder to look in, reading returns quietly, as it does when the file is missing; only
  // the save raises.
  prefs.ReadFile();
  EXPECT_EQ(filetest::SaveOutcome([&] { prefs.SaveFile(); }, "Can't Create file"), filetest::kRaisedExpected);
  EXPECT_EQ(Content(fDir / "a file"), "x");
}

TEST_F(Preferences, Setters) {
  CPrefManager prefs;
  // Construction has already logged a style and a mode; clearing them leaves just the calls made
  // by the setters below.
  fStyles.clear();
  fModes.clear();
  testsupport::AssertionRecorder assertions;
  // These overloads take plain numbers. 2 is valid for both settings, while style 4 and knob mode
  // 3 are out of range: each raises one assertion and passes its fallback, k3DSnake or kCircular,
  // on to the hook.
  prefs.SetCableStyle(int32_t(2));
  prefs.SetCableStyle(int32_t(4));
  prefs.SetKnobMode(int32_t(2));
  prefs.SetKnobMode(int32_t(3));
  EXPECT_EQ(fStyles, (std::vector{CPrefManager::kStraightSlimLine, CPrefManager::k3DSnake}));
  EXPECT_EQ(fModes, (std::vector{CPrefManager::kVertical, CPrefManager::kCircular}));
  EXPECT_EQ(assertions.Count(), 2);
  prefs.SetKeyboardFloaterData(uint8_t(128), kKFDrone);
  EXPECT_EQ(assertions.Count(), 3) << "the typed setter asserts a note of 128";

  // Without the hooks the setters only store.
  CPrefManager::gCableStyleHook = nullptr;
  CPrefManager::gKnobModeHook = nullptr;
  prefs.SetCableStyle(CPrefManager::kStraight3DLine);
  prefs.SetKnobMode(CPrefManager::kCircular);
  EXPECT_EQ(prefs.fPrefData.fCableStyle, CPrefManager::kStraight3DLine);
  // The two entries date from before the hooks were cleared, although the stored style has changed
  // since.
  EXPECT_EQ(fStyles.size(), 2u);
}

}  // namespace
