// Patch files of version 3.0: the sections each dump writes, what the
// reader makes of them, round trips, and the errors of damaged files and
// failed saves.

#include "portable/File/PatchFilePort.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "File/FileTestSupport.h"
#include "File/PatchFileTestSupport.h"
#include "portable/File/XFileBase.h"
#include "support/AssertionRecorder.h"
#include "support/TempHome.h"

using namespace patchfiletest;
using filetest::Content;
using filetest::WriteFixture;

namespace {

constexpr const char* kEmptyPatchFile =
    "[Header]\r\n"
    "Version=Zelk Quorvex patch 3.0\r\n"
    "0 127 0 127 2 0 0 1 600 2 1 1 1 1 1 1 1 1 1 1 1 1 1 0 \r\n"
    "[/Header]\r\n"
    "[ModuleDump]\r\n1 \r\n[/ModuleDump]\r\n"
    "[ModuleDump]\r\n0 \r\n[/ModuleDump]\r\n"
    "[CurrentNoteDump]\r\n64 0 0 64 0 0 \r\n[/CurrentNoteDump]\r\n"
    "[CableDump]\r\n1 \r\n[/CableDump]\r\n"
    "[CableDump]\r\n0 \r\n[/CableDump]\r\n"
    "[ParameterDump]\r\n1 \r\n[/ParameterDump]\r\n"
    "[ParameterDump]\r\n0 \r\n[/ParameterDump]\r\n"
    "[CustomDump]\r\n1 \r\n[/CustomDump]\r\n"
    "[CustomDump]\r\n0 \r\n[/CustomDump]\r\n"
    "[NameDump]\r\n1 \r\n[/NameDump]\r\n"
    "[NameDump]\r\n0 \r\n[/NameDump]\r\n";

// A 3.0 file of the empty patch with `sections` put in where the writer
// puts them: the notes last, the maps before the custom data.
std::string FileWith(const std::string& sections) {
  std::string text = kEmptyPatchFile;
  if (sections.rfind("[Notes]", 0) == 0) return text + sections;
  return text.insert(text.find("[CustomDump]"), sections);
}

// The empty patch's dumps, as the patch dump builds them.
void FillEmptyDump(CBubble& bubble) {
  bubble.push_back(new CMPatchHeaderDump());
  for (EContext area : {kPoly, kMono}) {
    auto dump = new CMModuleDump();
    dump->fContext = area;
    bubble.push_back(dump);
  }
  bubble.push_back(new CMCurrentNotesDump());
  for (EContext area : {kPoly, kMono}) {
    auto dump = new CMCableDump();
    dump->fContext = area;
    bubble.push_back(dump);
  }
  for (EContext area : {kPoly, kMono}) {
    auto dump = new CMModuleParamDump();
    dump->fContext = area;
    bubble.push_back(dump);
  }
  bubble.push_back(new CMMorphMapDump());
  bubble.push_back(new CMKnobMapDump());
  bubble.push_back(new CMCtrlMapDump());
  for (EContext area : {kPoly, kMono}) {
    auto dump = new CMModuleCustomDataDump();
    dump->fContext = area;
    bubble.push_back(dump);
  }
  for (EContext area : {kPoly, kMono}) {
    auto dump = new CMModuleNameDump();
    dump->fContext = area;
    bubble.push_back(dump);
  }
}

std::string SaveOne(CMolecule* molecule, const std::string& notes = "") {
  testsupport::TempDir dir;
  SContainer container;
  container.fBubble.push_back(molecule);
  container.fNotes = notes;
  return SaveTo(dir / "one.pch", container);
}

template <typename Dump>
const Dump& DumpAt(const CBubble& bubble, size_t index) {
  auto it = bubble.begin();
  std::advance(it, long(index));
  const Dump* dump = dynamic_cast<const Dump*>(*it);
  EXPECT_NE(dump, nullptr) << index;
  return *dump;
}

void ExpectLoadError(const std::string& bytes, XFileBase::EFileExeption kind, const std::string& message) {
  SContainer container;
  container.fNotes = "kept";
  try {
    testsupport::AssertionRecorder recorder;
    LoadBytes(bytes, container);
    ADD_FAILURE() << "no error; expected \"" << message << "\"";
  } catch (const XFileBase& error) {
    EXPECT_EQ(error.fResult, kind) << message;
    EXPECT_EQ(error.fMessage, message);
  }
  EXPECT_TRUE(container.fBubble.empty()) << message;
  EXPECT_EQ(container.fNotes, "kept") << message;
}

// --- Writing -------------------------------------------------------------------

TEST(PatchFileWrite, EmptyPatchHasOnlyTheAlwaysSections) {
  testsupport::TempDir dir;
  SContainer container;
  FillEmptyDump(container.fBubble);
  EXPECT_EQ(SaveTo(dir / "empty.pch", container), kEmptyPatchFile);

  SContainer loaded;
  LoadBytes(kEmptyPatchFile, loaded);
  ASSERT_EQ(loaded.fBubble.size(), 15u);
  EXPECT_EQ(Describe(loaded.fBubble), Describe(container.fBubble));
  EXPECT_TRUE(DumpAt<CMKnobMapDump>(loaded.fBubble, 9).fMap.empty());
  EXPECT_TRUE(DumpAt<CMCtrlMapDump>(loaded.fBubble, 10).fMap.empty());
  EXPECT_TRUE(DumpAt<CMMorphMapDump>(loaded.fBubble, 8).fMap.empty());
  EXPECT_EQ(loaded.fNotes, "");
}

TEST(PatchFileWrite, HeaderLineHoldsTwentyThreeValuesThenThePedalMode) {
  auto header = new CMPatchHeaderDump();
  header->fHeader.SetVoiceCount(4);
  header->fHeader.SetSplitterPos(64);
  EXPECT_EQ(SaveOne(header),
            "[Header]\r\nVersion=Zelk Quorvex patch 3.0\r\n"
            "0 127 0 127 2 0 0 4 64 2 1 1 1 1 1 1 1 1 1 1 1 1 1 0 \r\n[/Header]\r\n");
}

TEST(PatchFileWrite, ModuleAndMorphLines) {
  auto modules = new CMModuleDump();
  modules->ModuleListPushBack({7, 1, 0, 0, kModuleColorRed, kABCodeForceB2A});
  EXPECT_EQ(SaveOne(modules), "[ModuleDump]\r\n1 \r\n1 7 0 0 \r\n[/ModuleDump]\r\n");

  auto morphs = new CMMorphMapDump();
  morphs->MorphMapAdd(CParamSpec(kPoly, 3, 1), CMorphSpec(2, -7));
  morphs->MorphMapAdd(CParamSpec(kMono, 1, 0), CMorphSpec(0, 100));
  const std::string text = SaveOne(morphs);
  EXPECT_EQ(text, "[MorphMapDump]\r\n0 0 0 0 \r\n0 1 0 0 100 1 3 1 2 -7 \r\n[/MorphMapDump]\r\n");

  SContainer loaded;
  LoadBytes(FileWith(text), loaded);
  EXPECT_EQ(Describe(*std::next(loaded.fBubble.begin(), 8)), "morphs values 0 0 0 0 keyboard 0 0 0 0: 0.1.0>0/100 1.3.1>2/-7");
}

// Morph knob values are kept also when no parameter is morphed.
TEST(PatchFileWrite, MorphValuesWithoutAssignments) {
  auto morphs = new CMMorphMapDump();
  morphs->fMap.SetMorphValue(2, 90);
  const std::string text = SaveOne(morphs);
  EXPECT_EQ(text, "[MorphMapDump]\r\n0 0 90 0 \r\n\r\n[/MorphMapDump]\r\n");
  SContainer loaded;
  LoadBytes(FileWith(text), loaded);
  EXPECT_EQ(DumpAt<CMMorphMapDump>(loaded.fBubble, 8).fMap.fMorphValue[2], 90);

  EXPECT_EQ(SaveOne(new CMMorphMapDump()), "");
}

TEST(PatchFileWrite, NotesGetAnExclamationMarkOnEveryLine) {
  struct SCase {
    std::string fNotes;
    std::string fSection;
    std::string fReadBack;
  };
  const std::vector<SCase> cases = {
      {"a\rb", "!a\r\n!b\r\n", "a\rb\r"},
      {"a\rb\r", "!a\r\n!b\r\n", "a\rb\r"},
      {"\r", "!\r\n", "\r"},
      {"x\r\ry", "!x\r\n!\r\n!y\r\n", "x\r\ry\r"},
      {"  lead\r!bang\r[Header]\r   last", "!  lead\r\n!!bang\r\n![Header]\r\n!   last\r\n",
       "  lead\r!bang\r[Header]\r   last\r"},
  };
  for (const SCase& c : cases) {
    const std::string text = SaveOne(new CMCurrentNotesDump(), c.fNotes);
    const std::string section = "[Notes]\r\n" + c.fSection + "[/Notes]\r\n";
    EXPECT_NE(text.find(section), std::string::npos) << c.fSection;
    SContainer loaded;
    LoadBytes(FileWith(section), loaded);
    EXPECT_EQ(loaded.fNotes, c.fReadBack);

    // Saved again, the same section.
    EXPECT_NE(SaveOne(new CMCurrentNotesDump(), loaded.fNotes).find(section), std::string::npos);
  }
  // Files of the old writer end the notes with a line without "!".
  SContainer old;
  LoadBytes(FileWith("[Notes]\r\n!a\r\nb\r\n[/Notes]\r\n"), old);
  EXPECT_EQ(old.fNotes, "a\rb\r");
}

// Lines written by hand, without the editor's "!", keep every leading
// space; the next save puts a "!" before them. A notes section of any
// length is read whole.
TEST(PatchFileRead, HandWrittenNotesLinesKeepTheirLeadingSpaces) {
  const std::string longLine(1000, 'n');
  struct SCase {
    std::string fLines;  // between "[Notes]" and its end marker
    std::string fRead;
    std::string fSavedAgain;
  };
  const std::vector<SCase> cases = {
      {"  two spaces\r\n", "  two spaces\r", "!  two spaces\r\n"},
      {" one space\r\n", " one space\r", "! one space\r\n"},
      {"!  mine\r\n  theirs\r\nplain\r\n", "  mine\r  theirs\rplain\r", "!  mine\r\n!  theirs\r\n!plain\r\n"},
      {" \t tab\r\n \r\n", " \t tab\r \r", "! \t tab\r\n! \r\n"},
      {longLine + "\r\n " + longLine + "\r\n", longLine + "\r " + longLine + "\r",
       "!" + longLine + "\r\n! " + longLine + "\r\n"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.fLines.substr(0, 40)));
    SContainer loaded;
    LoadBytes(FileWith("[Notes]\r\n" + c.fLines + "[/Notes]\r\n"), loaded);
    EXPECT_EQ(loaded.fNotes, c.fRead);
    EXPECT_NE(SaveOne(new CMCurrentNotesDump(), loaded.fNotes).find("[Notes]\r\n" + c.fSavedAgain + "[/Notes]\r\n"),
              std::string::npos);
  }
  // An end marker with spaces or tabs around it, put there by hand, still
  // ends the notes.
  for (const char* marker : {" [/Notes]", "\t[/Notes]", "[/Notes] ", "[/Notes]\t", " \t[/Notes] \t"}) {
    SCOPED_TRACE(::testing::PrintToString(marker));
    SContainer indented;
    LoadBytes(FileWith(std::string("[Notes]\r\n a\r\n") + marker + "\r\n"), indented);
    EXPECT_EQ(indented.fNotes, " a\r");
  }
}

// Notes whose lines end in CR, LF or CR LF (pasted or written by another
// program) come back as the same lines, ended by CR: the writer ends a line
// where every reader ends one, so no line end hides inside a "!" line.
TEST(PatchFileRoundTrip, NotesKeepTheirLinesWhateverTheirLineEnds) {
  struct SCase {
    std::string fNotes;
    std::string fReadBack;
  };
  const std::vector<SCase> cases = {
      {"one\rtwo", "one\rtwo\r"},
      {"one\ntwo", "one\rtwo\r"},
      {"one\r\ntwo", "one\rtwo\r"},
      {"one\r\ntwo\r\n", "one\rtwo\r"},
      {"a\n!b\r!c\r\n!d", "a\r!b\r!c\r!d\r"},
      {"a\n[/Notes]\nb", "a\r[/Notes]\rb\r"},
      {"a\r\n[/Notes]\r\n!", "a\r[/Notes]\r!\r"},
      {"a\n\nb", "a\r\rb\r"},
      {"a\r\r\nb", "a\r\rb\r"},
      {"\n", "\r"},
      {"\r\n", "\r"},
      {"a\n\rb", "a\r\rb\r"},  // LF, then CR: two line ends
  };
  const auto roundTrip = [](const std::string& notes) {
    const std::string text = SaveOne(new CMCurrentNotesDump(), notes);
    SContainer loaded;
    LoadBytes(FileWith(text.substr(text.find("[Notes]"))), loaded);
    return loaded.fNotes;
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.fNotes));
    EXPECT_EQ(roundTrip(c.fNotes), c.fReadBack);
    // Once more: the same lines, no empty line grown.
    EXPECT_EQ(roundTrip(c.fReadBack), c.fReadBack);
  }
}

TEST(PatchFileWrite, NameLines) {
  auto names = new CMModuleNameDump();
  names->AddName(3, "Osc 2");
  names->AddName(4, "");
  const std::string text = SaveOne(names);
  EXPECT_EQ(text, "[NameDump]\r\n1 \r\n3 Osc 2\r\n4 \r\n[/NameDump]\r\n");
  std::string file = kEmptyPatchFile;
  const std::string empty = "[NameDump]\r\n1 \r\n[/NameDump]\r\n";
  file.replace(file.find(empty), empty.size(), text);
  SContainer loaded;
  LoadBytes(file, loaded);
  EXPECT_EQ(Describe(*std::next(loaded.fBubble.begin(), 13)), "names 1: 3=\"Osc 2\" 4=\"\"");
}

// A line end in a name would leave a file that cannot be read back.
TEST(PatchFileWrite, LineEndsInNamesBecomeSpaces) {
  auto names = new CMModuleNameDump();
  names->AddName(2, "a\rb\nc");
  EXPECT_EQ(SaveOne(names), "[NameDump]\r\n1 \r\n2 a b c\r\n[/NameDump]\r\n");
}

TEST(PatchFileWrite, MoleculeOfAnotherKindAsserts) {
  testsupport::TempDir dir;
  SContainer container;
  container.fBubble.push_back(new CMPatchNameDump("x"));
  testsupport::AssertionRecorder recorder;
  EXPECT_EQ(SaveTo(dir / "p.pch", container), "");
  EXPECT_FALSE(recorder.None());
}

// --- Round trip -------------------------------------------------------------------

TEST(PatchFileRoundTrip, EveryKindOfContentComesBackAndSavesToTheSameBytes) {
  testsupport::TempDir dir;
  SContainer original;
  FillCompleteDump(original.fBubble);
  original.fNotes = RichNotes();
  const std::string first = SaveTo(dir / "a.pch", original);

  SContainer loaded;
  LoadBytes(first, loaded);
  ASSERT_EQ(loaded.fBubble.size(), 15u);
  EXPECT_EQ(Describe(loaded.fBubble), Describe(original.fBubble));
  EXPECT_EQ(loaded.fNotes, original.fNotes);
  EXPECT_EQ(SaveTo(dir / "b.pch", loaded), first);
}

// Far above the 20000 bytes older readers allowed.
TEST(PatchFileRoundTrip, LargePatch) {
  testsupport::TempDir dir;
  SContainer original;
  FillCompleteDump(original.fBubble, 126, 64, 255);
  const std::string first = SaveTo(dir / "big.pch", original);
  EXPECT_GT(first.size(), 60000u);
  SContainer loaded;
  LoadBytes(first, loaded);
  EXPECT_EQ(Describe(loaded.fBubble), Describe(original.fBubble));
}

TEST(PatchFileRead, HeaderWithoutPedalModeOrWithMoreValues) {
  struct SCase {
    const char* fValues;
    CPatchHeader::EPedalMode fPedal;
  };
  for (const SCase& c : {SCase{"0 127 0 127 2 0 0 1 600 2 1 1 1 1 1 1 1 1 1 1 1 1 1 ", CPatchHeader::kSustain},
                         SCase{"0 127 0 127 2 0 0 1 600 2 1 1 1 1 1 1 1 1 1 1 1 1 1 1 ", CPatchHeader::kOnOff},
                         SCase{"0 127 0 127 2 0 0 1 600 2 1 1 1 1 1 1 1 1 1 1 1 1 1 1 9 x", CPatchHeader::kOnOff}}) {
    std::string text = kEmptyPatchFile;
    const size_t at = text.find("0 127");
    text.replace(at, text.find('\r', at) - at, c.fValues);
    SContainer loaded;
    LoadBytes(text, loaded);
    EXPECT_EQ(DumpAt<CMPatchHeaderDump>(loaded.fBubble, 0).fHeader.GetPedalMode(), c.fPedal) << c.fValues;
    EXPECT_EQ(DumpAt<CMModuleDump>(loaded.fBubble, 1).fContext, kPoly);
  }
}

TEST(PatchFileRead, Versions) {
  std::string spaced = kEmptyPatchFile;
  spaced.insert(spaced.find("3.0") + 3, "   ");
  SContainer loaded;
  LoadBytes(spaced, loaded);
  EXPECT_EQ(loaded.fBubble.size(), 15u);

  auto withVersion = [](const std::string& line) {
    std::string text = kEmptyPatchFile;
    text.replace(text.find("Version"), std::string("Version=Zelk Quorvex patch 3.0").size(), line);
    return text;
  };
  ExpectLoadError(withVersion("Version=Zelk Quorvex patch 3.01"), XFileBase::kMajorAbort,
                  "File format is not supported:  3.01. Convert in editor V2.10");
  ExpectLoadError(withVersion("Version=4"), XFileBase::kMajorAbort,
                  std::string("File format is not supported:  Version=4. Convert in editor V2.10").substr(0, 64));
  ExpectLoadError(withVersion("Version=Zelk Quorvex patch 3.0 and a much longer tail of text"), XFileBase::kMajorAbort,
                  std::string("File format is not supported:  3.0 and a much longer tail of text. Convert in editor V2.10")
                      .substr(0, 64));
  // Line ends turned into LF alone leave the version line as it was.
  std::string lineFeeds;
  for (const char c : withVersion("Version=Zelk Quorvex patch 3.01"))
    if (c != '\r') lineFeeds += c;
  ExpectLoadError(lineFeeds, XFileBase::kMajorAbort, "File format is not supported:  3.01. Convert in editor V2.10");
  ExpectLoadError("[Header]\r\n0 1 2\r\n", XFileBase::kMajorAbort, "File format is not a known Quorvex file");
  ExpectLoadError("", XFileBase::kMajorAbort, "File format or Alias is not a Quorvex file!");
}

TEST(PatchFileRead, CommonAreaSectionWithoutTheVoiceAreasGivesNoModules) {
  std::string text = kEmptyPatchFile;
  const std::string voice = "[ModuleDump]\r\n1 \r\n[/ModuleDump]\r\n";
  text.erase(text.find(voice), voice.size());
  text.replace(text.find("[ModuleDump]\r\n0 \r\n"), 18, "[ModuleDump]\r\n0 \r\n1 7 0 0 \r\n");
  SContainer loaded;
  LoadBytes(text, loaded);
  EXPECT_TRUE(DumpAt<CMModuleDump>(loaded.fBubble, 1).fList.empty());
  EXPECT_TRUE(DumpAt<CMModuleDump>(loaded.fBubble, 2).fList.empty());
}

TEST(PatchFileRead, ModuleTypeKeepsItsLowByte) {
  std::string text = kEmptyPatchFile;
  text.replace(text.find("[ParameterDump]\r\n1 \r\n"), 20, "[ParameterDump]\r\n1 \r\n5 300 2 0 127 \r\n");
  SContainer loaded;
  LoadBytes(text, loaded);
  EXPECT_EQ(Describe(*std::next(loaded.fBubble.begin(), 6)), "params 1: 5/44[0,127,]");
}

TEST(PatchFileRead, CurrentNotesKeepThirtyTwoVoices) {
  std::string triples;
  for (int i = 0; i < 40; ++i) triples += std::to_string(i) + " 1 2 ";
  std::string text = kEmptyPatchFile;
  text.replace(text.find("64 0 0 64 0 0 "), 14, "60 0 0 " + triples);
  SContainer loaded;
  LoadBytes(text, loaded);
  const CVoiceList& list = DumpAt<CMCurrentNotesDump>(loaded.fBubble, 3).fList;
  EXPECT_EQ(list.GetCount(), 32);
  EXPECT_EQ(list.fPoly[31].GetNote(), 31);
  EXPECT_EQ(list.fMono.GetNote(), 60);
}

// Values out of range, counts past what a module holds, and damaged text
// are all "File Corrupt"; nothing reaches the bubble.
TEST(PatchFileRead, CorruptFiles) {
  struct SCase {
    const char* fWhat;
    std::string fFind;
    std::string fReplace;
  };
  const std::vector<SCase> cases = {
      {"parameter value 128", "[ParameterDump]\r\n1 \r\n", "[ParameterDump]\r\n1 \r\n5 7 2 0 128 \r\n"},
      {"129 parameter values", "[ParameterDump]\r\n1 \r\n", "[ParameterDump]\r\n1 \r\n5 7 129 \r\n"},
      {"huge parameter count", "[ParameterDump]\r\n1 \r\n", "[ParameterDump]\r\n1 \r\n5 7 2147483647 1 \r\n"},
      {"256 custom bytes", "[CustomDump]\r\n1 \r\n", "[CustomDump]\r\n1 \r\n5 256 1 \r\n"},
      {"morph value 128", "[CustomDump]", "[MorphMapDump]\r\n0 128 0 0 \r\n\r\n[/MorphMapDump]\r\n[CustomDump]"},
      {"morph group 4", "[CustomDump]", "[MorphMapDump]\r\n0 0 0 0 \r\n1 1 1 4 5 \r\n[/MorphMapDump]\r\n[CustomDump]"},
      {"knob 23", "[CustomDump]", "[KnobMapDump]\r\n1 1 1 23 \r\n[/KnobMapDump]\r\n[CustomDump]"},
      {"controller 121", "[CustomDump]", "[CtrlMapDump]\r\n1 1 1 121 \r\n[/CtrlMapDump]\r\n[CustomDump]"},
      {"letter in a module line", "[ModuleDump]\r\n1 \r\n", "[ModuleDump]\r\n1 \r\n1 x 0 0 \r\n"},
      {"area flag 2", "[CableDump]\r\n1 \r\n", "[CableDump]\r\n2 \r\n"},
      {"header cut short", "1 1 1 1 1 1 1 0 \r\n", "1 \r\n"},
      {"cut in a cable line", "[CableDump]\r\n0 \r\n[/CableDump]", "[CableDump]\r\n0 \r\n1 2 3"},
      // Cut files: every writer writes the name sections, and ends each
      // section with its end marker and each line with its line end.
      {"ends before the common area's names", "[NameDump]\r\n0 \r\n[/NameDump]\r\n", ""},
      {"ends inside the common area's names", "[NameDump]\r\n0 \r\n[/NameDump]\r\n", "[NameDump]\r\n0 \r\n1 Osc\r\n"},
      {"ends inside the notes", "[NameDump]\r\n0 \r\n[/NameDump]\r\n",
       "[NameDump]\r\n0 \r\n[/NameDump]\r\n[Notes]\r\n!first\r\n"},
      {"last line without its line end", "[NameDump]\r\n0 \r\n[/NameDump]\r\n", "[NameDump]\r\n0 \r\n[/NameDump]"},
  };
  for (const SCase& c : cases) {
    std::string text = kEmptyPatchFile;
    const size_t at = text.find(c.fFind);
    ASSERT_NE(at, std::string::npos) << c.fWhat;
    text.replace(at, c.fFind.size(), c.fReplace);
    ExpectLoadError(text, XFileBase::kParsingCorrupt, "File Corrupt");
  }
}

// A file cut at any byte is refused as "File Corrupt", unless the cut lies
// where only a section that writers leave out can be missing; it then
// loads the patch of the whole sections before the cut. In a whole file
// only the notes, written last, are such a section: every other one is
// followed by sections that every writer writes.
// (Every kind of content, a few of each: one load per byte.)
void FillSmallCompleteDump(CBubble& bubble) {
  FillCompleteDump(bubble, 3, 3, 3);
  for (CMolecule* molecule : bubble) {
    if (auto* custom = dynamic_cast<CMModuleCustomDataDump*>(molecule)) {
      auto data = new CCustomData();
      for (unsigned char byte : {255, 7}) data->WriteCustomData(byte);
      custom->AddCustomData(1, data);
    }
  }
}

TEST(PatchFileRead, EveryCutOfAWholeFile) {
  testsupport::TempDir dir;
  SContainer whole;
  FillSmallCompleteDump(whole.fBubble);
  whole.fNotes = "short\rnotes";
  const std::string text = SaveTo(dir / "whole.pch", whole);
  SContainer bare;
  FillSmallCompleteDump(bare.fBubble);
  const std::string withoutNotes = SaveTo(dir / "bare.pch", bare);
  ASSERT_EQ(text.rfind(withoutNotes + "[Notes]\r\n", 0), 0u);

  const std::string full = LoadOutcome(text);
  const std::string noNotes = LoadOutcome(withoutNotes);
  ASSERT_EQ(full, Describe(whole.fBubble) + "notes \"short\rnotes\r\"");
  ASSERT_EQ(noNotes, Describe(whole.fBubble) + "notes \"\"");
  const std::string corrupt = "refused " + std::to_string(int(XFileBase::kParsingCorrupt)) + " File Corrupt";
  const size_t versionRead = text.find("Version") + 7;
  const auto differ = CutsThatDiffer(text, [&](size_t n) -> std::string {
    // A line's end may have lost its LF: a CR alone ends it.
    if (n + 1 >= text.size()) return full;
    if (n == withoutNotes.size() || n + 1 == withoutNotes.size()) return noNotes;
    return n < versionRead ? "" : corrupt;
  });
  EXPECT_TRUE(differ.empty()) << ::testing::PrintToString(differ);
}

// The writer puts a "!" in front of every notes line and writes every
// section: a file whose notes lines lack it saves to more bytes than it
// has. Whatever loads must save again, so the bound holds for the file as
// it would be written.
TEST(PatchFileRead, BoundHoldsForTheFileAsItWouldBeWritten) {
  const std::string head = std::string(kEmptyPatchFile) + "[Notes]\r\n";
  const std::string tail = "[/Notes]\r\n";
  // An empty notes line: 2 bytes read, 3 ("!" CR LF) written.
  const size_t fits = (CFileManager2::kMaxFileSize - head.size() - tail.size()) / 3;
  for (size_t lines : {fits, fits + 1}) {
    std::string text = head;
    for (size_t i = 0; i < lines; ++i) text += "\r\n";
    text += tail;
    ASSERT_LT(text.size(), CFileManager2::kMaxFileSize);
    const size_t written = head.size() + 3 * lines + tail.size();
    if (written > CFileManager2::kMaxFileSize) {
      ExpectLoadError(text, XFileBase::kMajorAbort, CPatchFilePort::kTooLargeToOpenText);
      continue;
    }
    SContainer loaded;
    LoadBytes(text, loaded);
    testsupport::TempDir dir;
    const std::string saved = SaveTo(dir / "again.pch", loaded);
    EXPECT_EQ(saved.size(), written);
    SContainer again;
    LoadBytes(saved, again);
    EXPECT_EQ(again.fNotes, loaded.fNotes);
  }
}

// --- Failed saves -------------------------------------------------------------------

class PatchFileSaveFailure : public ::testing::Test {
 protected:
  void SetUp() override {
    FillCompleteDump(fContainer.fBubble, 40, 20, 100);
    fContainer.fNotes = RichNotes();
    filetest::WriteFixture(fDir / "p.pch", kEmptyPatchFile);
  }
  void Save() {
    CPatchFilePort port;
    port.Save(SpecOf(fDir / "p.pch"), fContainer);
  }

  testsupport::TempDir fDir;
  SContainer fContainer;
};

TEST_F(PatchFileSaveFailure, FullDiskKeepsTheOldFile) {
  EXPECT_EQ(filetest::SaveWithFileSizeLimit(1000, [&] { Save(); }, "Can't Write file"), filetest::kRaisedExpected);
  EXPECT_EQ(Content(fDir / "p.pch"), kEmptyPatchFile);
  EXPECT_EQ(filetest::CountItems(fDir.Path()), 1u);
}

TEST_F(PatchFileSaveFailure, ReadOnlyFolderKeepsTheOldFile) {
  EXPECT_EQ(filetest::SaveInReadOnlyFolder(fDir.Path(), [&] { Save(); }, "Can't Create file"),
            filetest::kRaisedExpected);
  EXPECT_EQ(Content(fDir / "p.pch"), kEmptyPatchFile);
  EXPECT_EQ(filetest::CountItems(fDir.Path()), 1u);
}

TEST_F(PatchFileSaveFailure, TooLargeIsRefusedAndKeepsTheOldFile) {
  fContainer.fNotes = std::string(CFileManager2::kMaxFileSize, 'x');
  try {
    Save();
    ADD_FAILURE() << "saved";
  } catch (const XFileBase& error) {
    EXPECT_EQ(error.fResult, XFileBase::kMajorAbort);
    EXPECT_EQ(error.fMessage, CFileManager2::kTooLargeText);
  }
  EXPECT_EQ(Content(fDir / "p.pch"), kEmptyPatchFile);
  EXPECT_EQ(filetest::CountItems(fDir.Path()), 1u);
}

TEST(PatchFileLoad, MissingFile) {
  testsupport::TempDir dir;
  SContainer container;
  CPatchFilePort port;
  try {
    port.Load(SpecOf(dir / "none.pch"), container);
    ADD_FAILURE();
  } catch (const XFileBase& error) {
    EXPECT_EQ(error.fMessage, "Can't Open file");
  }
  EXPECT_FALSE(port.IsFileOpen());
  EXPECT_TRUE(container.fBubble.empty());
}

}  // namespace
