// Patch files of version 2.10: the header keys, module sections with
// their values, bit values and input cables, the assignment, voice and
// notes sections, the repair for the new module set, and the damaged
// files the converter refuses.

#include "portable/File/Convert21To30.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "File/PatchFileTestSupport.h"
#include "portable/File/XFileBase.h"
#include "support/AssertionRecorder.h"

using namespace patchfiletest;

namespace {

// Only the opening marker and the version line stand before the body, and no closing marker
// follows. Lines at the start of a body are therefore read as header keys until the body brings a
// marker of its own.
std::string V210(const std::string& body) { return "[Header]\r\nVersion=Zelk Quorvex patch 2.10\r\n" + body; }

// A module section: type, name and position, then further lines.
std::string Module(int number, int type, const std::string& more = "", int y = 0, const std::string& name = "M") {
  // The four lines after the marker stand in the order the converter reads them in. Further lines
  // follow directly, so they may be values, bit values or cables of this module, or the marker of
  // a next section.
  return "[Module " + std::to_string(number) + "]\r\nType=" + std::to_string(type) + "\r\nName=" + name +
         "\r\nXPos=1\r\nYPos=" + std::to_string(y) + "\r\n" + more;
}

// The dumps of the file, described one per line (by file order).
std::vector<std::string> Converted(const std::string& text, std::string* notes = nullptr) {
  // The container gets 15 dumps even from a text that is nothing but a header, since sections the
  // text lacks still give empty dumps. That is what lets the tests index the result by EDump
  // without a check.
  SContainer container;
  LoadBytes(text, container);
  EXPECT_EQ(container.fBubble.size(), 15u);
  if (notes) *notes = container.fNotes;
  std::vector<std::string> lines;
  for (const CMolecule* m : container.fBubble) lines.push_back(Describe(m));
  return lines;
}

// Positions in the list that Converted returns, which follow the order of the dumps in the
// container. Positions 11, 12 and 14 have no name because no test here looks at them.
enum EDump { kHeader = 0, kPolyModules = 1, kMonoModules = 2, kNotes = 3, kPolyCables = 4, kMonoCables = 5,
             kPolyParams = 6, kMonoParams = 7, kMorphs = 8, kKnobs = 9, kCtrls = 10, kPolyNames = 13 };

// The header dump is the first in the container. The cast is to a reference, so a first dump of
// another type throws instead of being read as a header. The header is returned by value because
// the container dies with this call.
CPatchHeader HeaderOf(const std::string& text) {
  SContainer container;
  LoadBytes(text, container);
  return dynamic_cast<const CMPatchHeaderDump&>(*container.fBubble.front()).fHeader;
}

// Expects the load to be refused as corrupt and to leave nothing behind in the container, so that
// no half-read patch can reach a caller. An exception of another type is not caught here and fails
// the test by itself.
void ExpectCorrupt(const std::string& text, const char* what) {
  SContainer container;
  try {
    // Keeps assertions that damaged input may raise on the way to the exception inside the
    // recorder. It lives in the try block, so it is gone again before the handler runs.
    testsupport::AssertionRecorder recorder;
    LoadBytes(text, container);
    ADD_FAILURE() << what << ": no error";
  } catch (const XFileBase& error) {
    EXPECT_EQ(error.fResult, XFileBase::kParsingCorrupt) << what;
    EXPECT_EQ(error.fMessage, "File Corrupt") << what;
  }
  EXPECT_TRUE(container.fBubble.empty()) << what;
}

TEST(Convert21To30Header, SustainChangesNothing) {
  // The key is known and its value is 1, yet the pedal mode must stay what a default-constructed
  // header has.
  const CPatchHeader header = HeaderOf(V210("Sustain=1\r\n"));
  EXPECT_EQ(header.GetPedalMode(), CPatchHeader().GetPedalMode());
}

// A value left unread never takes the marker line after it along.
TEST(Convert21To30Header, UnreadValueBeforeAMarker) {
  const auto d = Converted(V210("Sustain=1\r\n" + Module(1, 2)));
  EXPECT_EQ(d[kPolyModules], "modules 1: 1/2/1/0/0/0");
}

TEST(Convert21To30Header, VoicesOnlyGivesDefaultsWithTheConvertersFixedValues) {
  CPatchHeader expected;
  // Only the voice count comes from the text. The other two settings are given by the converter
  // although no key asks for them.
  expected.SetVoiceCount(4);
  expected.SetMonoVoiceRetrig(false);
  expected.SetSplitterPos(4000);
  const CPatchHeader header = HeaderOf(V210("Voices=4\r\n"));
  EXPECT_TRUE(header == expected);
  // Checked through the getters as well, because the comparison alone would still pass if a setter
  // changed the value in both headers alike.
  EXPECT_FALSE(header.GetMonoVoiceRetrig());
  EXPECT_EQ(header.GetSplitterPos(), 4000);
}

TEST(Convert21To30Header, EveryKey) {
  // The last lines must have no effect: an unknown key whose value holds spaces is passed over,
  // and Voices=1 stands under another marker, so it may not replace the 9 read before.
  const CPatchHeader h = HeaderOf(V210(
      "KbRangeMin=12\r\nKbRangeMax=100\r\nVelRangeMin=3\r\nVelRangeMax=99\r\nBendRange=7\r\nPMMode=1\r\n"
      "PMTime=55\r\nVoices=9\r\nSustain=1\r\nOctShift=4\r\nRetrig=0\r\nCable0=0\r\nCable3=0\r\nMorph1=0\r\n"
      "Morph3=0\r\nUnknown=x y z\r\n[Other]\r\nVoices=1\r\n"));
  EXPECT_EQ(h.GetKBRangeMin(), 12);
  EXPECT_EQ(h.GetKBRangeMax(), 100);
  EXPECT_EQ(h.GetVelRangeMin(), 3);
  EXPECT_EQ(h.GetVelRangeMax(), 99);
  EXPECT_EQ(h.GetBendRange(), 7);
  EXPECT_EQ(h.GetPortamentoMode(), CPatchHeader::kAuto);
  EXPECT_EQ(h.GetPortamentoTime(), 55);
  EXPECT_EQ(h.GetVoiceCount(), 9);
  // The number in the file is not the shift itself: OctShift=4 comes out as a shift of 2.
  EXPECT_EQ(h.GetOctaveShift(), 2);
  EXPECT_FALSE(h.GetPolyVoiceRetrig());
  // Cable and morph keys count from 0, and a key that is missing leaves its colour or group
  // visible. Only 0 and 3 are switched off here, and below it is groups 1 and 3.
  const bool cables[7] = {false, true, true, false, true, true, true};
  for (unsigned char c = 0; c < 7; ++c) EXPECT_EQ(h.IsCabelColorVisible(c), cables[c]) << int(c);
  const bool groups[4] = {true, false, true, false};
  for (unsigned char g = 0; g < 4; ++g) EXPECT_EQ(h.IsMorphGroupVisible(g), groups[g]) << int(g);
}

TEST(Convert21To30Modules, ModuleGoesToTheVoiceArea) {
  // The described module reads number, type, column, row: 3/7/1/60, with row 30 doubled. The line
  // X9=4 is no value, bit or cable line, so the parameter list keeps just its two P values.
  const auto d = Converted(V210(Module(3, 7, "P0=1\r\nP1=2\r\nX9=4\r\n", 30, "Osc 2")));
  EXPECT_EQ(d[kPolyModules], "modules 1: 3/7/1/60/0/0");
  EXPECT_EQ(d[kMonoModules], "modules 0:");
  EXPECT_EQ(d[kPolyNames], "names 1: 3=\"Osc 2\"");
  EXPECT_EQ(d[kPolyParams], "params 1: 3/7[1,2,]");
  EXPECT_EQ(d[kMonoParams], "params 0:");
}

// Twice the row, never past the area's last row 127.
TEST(Convert21To30Modules, RowsDoubleWithinTheArea) {
  // The cases sit on both sides of the limit: 63 gives 126, while 64 would give 128 and is held at
  // 127. Row 130 lies outside the area even before doubling and is also brought to 127, not
  // refused.
  for (const auto& [y, doubled] : std::vector<std::pair<int, int>>{{0, 0}, {63, 126}, {64, 127}, {70, 127}, {130, 127}}) {
    const auto d = Converted(V210(Module(1, 1, "", y)));
    EXPECT_EQ(d[kPolyModules], "modules 1: 1/1/1/" + std::to_string(doubled) + "/0/0") << y;
  }
}

TEST(Convert21To30Modules, MorphModuleBecomesTheMorphValuesAndToolbarKnobs) {
  // A module of type 6 does not survive as a module: its values P0 to P3 become the four morph
  // values. Assignments to it are redirected as well. Knob 4 on module 2, value 2 becomes 2.1.2,
  // which is section 2, module 1, same value.
  const auto d = Converted(V210(Module(2, 6, "P0=10\r\nP1=20\r\nP2=30\r\nP3=40\r\n") +
                                "[Knobs]\r\nM4=2\r\nP=2\r\n[Controllers]\r\nM7=2\r\nP=1\r\n"));
  EXPECT_EQ(d[kPolyModules], "modules 1:");
  EXPECT_EQ(d[kPolyNames], "names 1:");
  EXPECT_EQ(d[kPolyParams], "params 1:");
  EXPECT_EQ(d[kMorphs], "morphs values 10 20 30 40 keyboard 0 0 0 0:");
  EXPECT_EQ(d[kKnobs], "knobs: 2.1.2>4");
  EXPECT_EQ(d[kCtrls], "ctrls: 2.1.1>7");
}

// Too few values: only those there are become morph values.
TEST(Convert21To30Modules, MorphModuleWithFewValues) {
  // The two values that are missing keep 0, and the conversion still succeeds.
  const auto d = Converted(V210(Module(2, 6, "P0=10\r\nP1=20\r\n")));
  EXPECT_EQ(d[kMorphs], "morphs values 10 20 0 0 keyboard 0 0 0 0:");
}

TEST(Convert21To30Modules, BitValues) {
  struct SCase {
    int fType;
    const char* fBits;
    const char* fValues;
  };
  // The bits of B0 are added behind the P values, lowest bit first, one value for each bit. For
  // type 90 the number 6 is binary 110, so 9 is followed by 0,1,1. For type 108 the number 2 gives
  // 0,1.
  const std::vector<SCase> cases = {
      {91, "5", "9,1,"},
      {15, "5", "9,1,0,1,"},
      {90, "6", "9,0,1,1,"},
      {106, "31", "9,1,1,1,1,1,"},
      {108, "2", "9,0,1,"},
  };
  for (const SCase& c : cases) {
    const auto d = Converted(V210(Module(1, c.fType, std::string("P0=9\r\nB0=") + c.fBits + "\r\n")));
    const std::string params = d[kPolyParams];
    if (c.fType == 106) {
      // Type 106 inverts its values 18 to 23 afterwards, which it lacks here.
      EXPECT_EQ(params, "params 1: 1/106[" + std::string(c.fValues) + "]");
    } else {
      // Looks only for the expected run of values, so the test leaves open how many further bit
      // values a type adds after it.
      EXPECT_NE(params.find(c.fValues), std::string::npos) << c.fType << ": " << params;
    }
  }
  // 4294967295 has all 32 bits set. Type 17 takes every one of them, so the number must be read as
  // a full unsigned 32-bit value. With no P line the list consists of the 32 ones alone.
  const auto seventeen = Converted(V210(Module(1, 17, "B0=4294967295\r\n")));
  EXPECT_EQ(seventeen[kPolyParams], "params 1: 1/17[" + [] {
    std::string s;
    for (int i = 0; i < 32; ++i) s += "1,";
    return s;
  }() + "]");

  // Type 3 has no bit values. Its B0 line asserts and is dropped, while the P value before it
  // stays. The recorder starts here so that it can only have caught this conversion.
  testsupport::AssertionRecorder recorder;
  const auto other = Converted(V210(Module(1, 3, "P0=9\r\nB0=5\r\n")));
  EXPECT_EQ(other[kPolyParams], "params 1: 1/3[9,]");
  EXPECT_FALSE(recorder.None());
}

TEST(Convert21To30Modules, InputCablesAndOutputs) {
  // An input cable is three lines: source module, connector and colour. Connector numbers from 64
  // up mean outputs, so C=65 is output 1 and C=64 is output 0, while C=3 is input 3. The colour 9
  // is brought down to 6, the last of the seven.
  const auto d = Converted(V210(Module(1, 1, "IN2=5\r\nC=65\r\nK=2\r\nIN3=4\r\nC=3\r\nK=9\r\nIN0=6\r\nC=64\r\nK=1\r\n")));
  EXPECT_EQ(d[kPolyCables], "cables 1: 6(1.3i-4.3i) 2(1.2i-5.1o) 1(1.0i-6.0o)");
  EXPECT_EQ(d[kMonoCables], "cables 0:");
}

TEST(Convert21To30Modules, ValueListChanges) {
  struct SCase {
    int fType;
    const char* fIn;
    const char* fOut;
  };
  // Many types split one value into a lowered value and a switch. A 0 stays 0 and adds a 1 at the
  // end; a larger number drops by one and adds a 0. So type 4 turns 7 0 5 into 7,0,5,1 and 7 2 5
  // into 7,1,5,0. Other types change a value in place and keep the length, as type 106 does by
  // inverting values 18 to 23; type 3 stays as it is.
  const std::vector<SCase> cases = {
      {4, "7 0 5", "7,0,5,1,"},   {4, "7 2 5", "7,1,5,0,"},     {5, "1 0", "1,0,1,"},
      {7, "0 0 0 0 3", "0,0,0,0,2,0,"},                         {8, "0 0 0 0", "0,0,0,0,1,"},
      {9, "0 0 0 0 0 0", "0,0,0,0,0,1,"},                       {10, "0 0 0 0 5", "0,0,0,0,0,"},
      {11, "0 0 0 1", "0,0,0,0,"},  {12, "0 0 0 0", "0,0,0,1,"}, {13, "0 0 0 0", "0,0,0,1,"},
      {14, "0 0 1", "0,0,0,0,"},   {24, "0 0 0", "0,0,0,1,"},    {26, "0 0 2", "0,0,1,0,"},
      {51, "0", "0,1,"},           {58, "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0", "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,"},
      {79, "4", "3,0,"},           {80, "0 0 0", "0,0,0,1,"},    {85, "0 0 0 0 1", "0,0,0,0,0,"},
      {88, "0", "0,1,"},           {92, "0 0 0 0 0 1", "0,0,0,0,0,0,0,"},
      {95, "0 0 0 0 0 0 0", "0,0,0,0,0,0,1,"},                  {96, "0 0 0 0", "0,0,0,1,"},
      {107, "0 0 0 0", "0,0,0,0,1,"},
      {106, "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 1 0 1",
       "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,0,1,0,1,0,"},
      {3, "0 1 2", "0,1,2,"},
      // Too short for its change: nothing is read past the end.
      {4, "7", "7,"},              {58, "1 1", "1,1,"},          {106, "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1",
                                                                  "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,0,"},
  };
  for (const SCase& c : cases) {
    std::string lines;
    int n = 0;
    std::string in = c.fIn;
    size_t start = 0;
    // Turns the list into numbered lines, so 7 0 5 becomes P0=7, P1=0 and P2=5.
    while (start < in.size()) {
      size_t end = in.find(' ', start);
      // The last number has no space behind it. It then ends with the string, and the next start
      // lies past the end, which stops the loop.
      if (end == std::string::npos) end = in.size();
      lines += "P" + std::to_string(n++) + "=" + in.substr(start, end - start) + "\r\n";
      start = end + 1;
    }
    const auto d = Converted(V210(Module(1, c.fType, lines)));
    EXPECT_EQ(d[kPolyParams], "params 1: 1/" + std::to_string(c.fType) + "[" + c.fOut + "]") << c.fType << " " << c.fIn;
  }
}

TEST(Convert21To30Sections, Controllers) {
  // Controllers 126 and 127 name no parameter but a keyboard source: P picks the morph group, and
  // the group gets 2 for 126 and 1 for 127. Lines for controllers 32 and 125 yield no assignment.
  // For type 17 the value number 40 moves to 40 - 28 = 12, while module 60, of type 2, keeps 40.
  const auto d = Converted(V210(Module(1, 17, "P0=0\r\n") + Module(60, 2) +
                                "[Controllers]\r\nM126=0\r\nP=2\r\nM127=0\r\nP=0\r\nM32=1\r\nP=0\r\n"
                                "M7=1\r\nP=40\r\nM8=60\r\nP=40\r\nM125=1\r\nP=0\r\nX=1\r\n"));
  EXPECT_EQ(d[kMorphs], "morphs values 0 0 0 0 keyboard 1 0 2 0:");
  EXPECT_EQ(d[kCtrls], "ctrls: 1.1.12>7 1.60.40>8");
}

TEST(Convert21To30Sections, KnobsAndMorphs) {
  // On a knob, value 33 of the type 15 module becomes 33 - 14 = 19, and type 1 keeps 33. Morph
  // lines do not shift the number: P=40 on the same type 15 module stays 40. D is taken as a
  // signed byte, so 250 becomes 250 - 256 = -6.
  const auto d = Converted(V210(Module(1, 15) + Module(2, 1) +
                                "[Knobs]\r\nM0=1\r\nP=33\r\nM5=2\r\nP=33\r\nM99=2\r\nP=1\r\n"
                                "[Morphs]\r\nM0=2\r\nP=3\r\nG=1\r\nD=-5\r\nM1=1\r\nP=40\r\nG=3\r\nD=250\r\n"));
  EXPECT_EQ(d[kKnobs], "knobs: 1.1.19>0 1.2.33>5");  // knob 99 is none: no assignment
  EXPECT_EQ(d[kMorphs], "morphs values 0 0 0 0 keyboard 0 0 0 0: 1.1.40>3/-6 1.2.3>1/-5");
}

TEST(Convert21To30Sections, Voices) {
  // A voice packs three bytes into one number. 197440 is 3 * 65536 + 3 * 256 + 64, which reads as
  // 64/3/3 from the lowest byte up.
  EXPECT_EQ(Converted(V210("[Voices]\r\nV0=197440\r\nV1=60\r\n"))[kNotes],
            "notes 64/0/0 count 2: 64/3/3 60/0/0");
  std::string many = "[Voices]\r\n";
  // 40 voices are offered and 32 are kept; the surplus is no error.
  for (int i = 0; i < 40; ++i) many += "V=" + std::to_string(i) + "\r\n";
  EXPECT_EQ(Converted(V210(many))[kNotes].substr(0, 24), "notes 64/0/0 count 32: 0");

  testsupport::AssertionRecorder recorder;
  // A section without voices asserts but still yields one default note 64, so the dump is not left
  // empty.
  EXPECT_EQ(Converted(V210("[Voices]\r\n"))[kNotes], "notes 64/0/0 count 1: 64/0/0");
  EXPECT_FALSE(recorder.None());
}

TEST(Convert21To30Sections, Notes) {
  std::string notes;
  // Each counted line gets a CR behind it. The leading space of the second line is kept, and its
  // brackets do not make it a marker, because the count decides what belongs to the notes.
  Converted(V210("[Notes]\r\nCount=2\r\nL0=first line\r\nL1= [second]\r\n"), &notes);
  EXPECT_EQ(notes, "first line\r [second]\r");
  // Without the Count key there is no number of lines to read, so the notes stay empty and the
  // load still succeeds.
  Converted(V210("[Notes]\r\nLines=2\r\nL0=x\r\n"), &notes);
  EXPECT_EQ(notes, "");
  // Fewer lines than the count: the notes were cut.
  ExpectCorrupt(V210("[Notes]\r\nCount=4000000000\r\nL0=only\r\n"), "count past the text");
  ExpectCorrupt(V210("[Notes]\r\nCount=2\r\nL0=only\r\n[Knobs]\r\n"), "count past the section");
}

TEST(Convert21To30Sections, ModuleNumbersAboveTheOldTableWork) {
  // Type 15 moves value 35 to 35 - 14 = 21, so the type of module 100 must be known when the knob
  // line is read.
  const auto d = Converted(V210(Module(100, 15) + "[Knobs]\r\nM2=100\r\nP=35\r\n"));
  EXPECT_EQ(d[kKnobs], "knobs: 1.100.21>2");
  // Leading zeros in the module number are accepted. The position lines are called X and Y here
  // and are read all the same, since they are taken by their order and not by their key.
  EXPECT_EQ(Converted(V210("[Module 0000127]\r\nType=2\r\nName=z\r\nX=0\r\nY=1\r\n"))[kPolyModules],
            "modules 1: 127/2/0/2/0/0");
}

TEST(Convert21To30, AdjustParamNoForBitParams) {
  // Each pair is a type and the amount its bit values move down. Numbers below 32 stay, and from
  // 32 on the amount is subtracted: for type 15, 31 stays 31, 32 becomes 18 and 60 becomes 46.
  // Type 1 has no bit values, hence 0.
  const std::vector<std::pair<int, int>> amounts = {{15, 14}, {17, 28}, {90, 14}, {91, 14}, {106, 13}, {108, 15}, {1, 0}};
  for (const auto& [type, amount] : amounts) {
    EXPECT_EQ(CConvert21To30::AdjustParamNoForBitParams(uint8_t(type), 31), 31) << type;
    EXPECT_EQ(CConvert21To30::AdjustParamNoForBitParams(uint8_t(type), 32), 32 - amount) << type;
    EXPECT_EQ(CConvert21To30::AdjustParamNoForBitParams(uint8_t(type), 60), 60 - amount) << type;
  }
}

TEST(Convert21To30, CorruptFiles) {
  // 128 is the first number refused for values and modules alike. The huge numbers check that a
  // value too large is refused and does not wrap round into the valid range.
  ExpectCorrupt(V210(Module(1, 1, "P0=128\r\n")), "P value 128");
  ExpectCorrupt(V210(Module(1, 1, "P0=x\r\n")), "letter in a P value");
  ExpectCorrupt(V210("[Module 128]\r\nType=1\r\nName=a\r\nXPos=0\r\nYPos=0\r\n"), "module number 128");
  ExpectCorrupt(V210("[Module 99999999999]\r\nType=1\r\nName=a\r\nXPos=0\r\nYPos=0\r\n"), "huge module number");
  ExpectCorrupt(V210("[Knobs]\r\nM1=128\r\nP=0\r\n"), "knob line module 128");
  ExpectCorrupt(V210("[Controllers]\r\nM1=4000000000\r\nP=0\r\n"), "controller line module");
  ExpectCorrupt(V210("[Module 1]\r\nType=1\r\nName=a\r\n[Module 2]\r\n"), "module cut short");
  ExpectCorrupt(V210(Module(1, 1, "IN1=2\r\nC=3\r\n")), "cable cut short");
  std::string many;
  // One more than the 128 values a module may hold.
  for (int i = 0; i < 129; ++i) many += "P=1\r\n";
  ExpectCorrupt(V210(Module(1, 1, many)), "129 values");
}

// A file cut at any byte is refused as "File Corrupt", unless the cut
// falls between two whole items: a header key, a module's marker with its
// four lines, a value, an input cable's three lines, an assignment, a
// voice, the counted notes lines. Version 2.10 has no end markers and lets
// any section be missing, so such a cut reads as the smaller whole file
// it then is.
TEST(Convert21To30, EveryCutOfAWholeFile) {
  const auto module = [](int number, int type) {
    return "[Module " + std::to_string(number) + "]\r\nType=" + std::to_string(type) + "\r\nName=M" +
           std::to_string(number) + "\r\nXPos=1\r\nYPos=" + std::to_string(number * 3) + "\r\n";
  };
  // Each string is one whole item in the sense above, so the text is valid after every one of
  // them. Lines that make sense only together, such as the three of a cable, share a string.
  const std::vector<std::string> items = {
      "[Header]\r\nVersion=Zelk Quorvex patch 2.10\r\n", "KbRangeMin=3\r\n", "Voices=4\r\n", "Sustain=1\r\n",
      "OctShift=3\r\n", "[/Header]\r\n", module(1, 4), "P0=7\r\n", "P1=0\r\n", "IN1=2\r\nC=3\r\nK=1\r\n",
      module(2, 6), "P0=10\r\n", "P1=20\r\n", module(3, 17), "P0=9\r\n", "B0=5\r\n", "IN2=1\r\nC=65\r\nK=2\r\n",
      "[Controllers]\r\n", "M7=1\r\nP=33\r\n", "M126=2\r\nP=1\r\n", "[Knobs]\r\n", "M0=1\r\nP=0\r\n",
      "M4=2\r\nP=40\r\n", "[Morphs]\r\n", "M0=1\r\nP=1\r\nG=2\r\nD=-4\r\n", "[Voices]\r\n", "V0=197440\r\n",
      "V1=60\r\n", "[Notes]\r\n", "Count=2\r\nL0=first line\r\nL1= [second]\r\n"};
  testsupport::AssertionRecorder recorder;  // a voices section without lines asserts
  std::string text;
  std::map<size_t, std::string> whole;  // the outcome of each cut between items
  for (const std::string& item : items) {
    text += item;
    whole[text.size()] = LoadOutcome(text);
    // A loaded patch is described starting with its header, so this asserts that each prefix
    // loads. The comparison below relies on these outcomes and would mean nothing if one were a
    // refusal.
    ASSERT_EQ(whole[text.size()].rfind("header", 0), 0u) << text;
  }
  // Module 2 is of type 6 and has gone into the morph values, so only modules 1 and 3 have names.
  EXPECT_NE(whole[text.size()].find("names 1: 1=\"M1\" 3=\"M3\""), std::string::npos);
  EXPECT_NE(whole[text.size()].find("notes \"first line\r [second]\r\""), std::string::npos);

  const std::string corrupt = "refused " + std::to_string(int(XFileBase::kParsingCorrupt)) + " File Corrupt";
  // The refusal is expected from the cut that leaves the word Version whole; 7 is the length of
  // that word.
  const size_t versionRead = text.find("Version") + 7;
  const auto differ = CutsThatDiffer(text, [&](size_t n) -> std::string {
    // A line's end may have lost its LF: a CR alone ends it.
    for (size_t end : {n, n + 1})
      if (whole.count(end)) return whole[end];
    return n < versionRead ? "" : corrupt;
  });
  EXPECT_TRUE(differ.empty()) << ::testing::PrintToString(differ);
}

// The repair splits one value of 13 module types into two. A module of
// such a type may hold one value less than the 128 a module of version 3.0
// holds: its converted list would be saved as 129 values, which no file
// may hold. What the converter makes saves and loads again to the same
// patch.
TEST(Convert21To30Modules, ConvertedValuesFitAVersion30Module) {
  // These types gain one value in the conversion, so 127 values become 128 and fit, while 128
  // would become 129. Types 106 and 3 in the loop below keep their length and must accept 128 as
  // well.
  const std::vector<int> splitting = {4, 5, 7, 8, 14, 24, 26, 51, 79, 80, 88, 92, 107};
  testsupport::TempDir dir;
  for (int type : {4, 5, 7, 8, 14, 24, 26, 51, 79, 80, 88, 92, 107, 106, 3}) {
    const bool splits = std::find(splitting.begin(), splitting.end(), type) != splitting.end();
    for (int count : {127, 128}) {
      std::string lines;
      for (int i = 0; i < count; ++i) lines += "P" + std::to_string(i) + "=" + std::to_string(i % 3) + "\r\n";
      const std::string text = V210(Module(1, type, lines));
      const std::string what = std::to_string(type) + " with " + std::to_string(count);
      if (splits && count == 128) {
        ExpectCorrupt(text, what.c_str());
        continue;
      }
      SContainer loaded;
      LoadBytes(text, loaded);
      const std::string converted = Describe(loaded.fBubble);
      // A value list that is not empty ends in a comma before the bracket. Without this check two
      // empty lists could compare equal further down.
      EXPECT_NE(converted.find(",]"), std::string::npos) << what;
      SContainer again;
      EXPECT_NO_THROW(LoadBytes(SaveTo(dir / "saved.pch", loaded), again)) << what;
      EXPECT_EQ(Describe(again.fBubble), converted) << what;
    }
  }
}

TEST(Convert21To30, UnknownMarkersAndLinesArePassedOver) {
  // A marker whose module number is no number at all counts as unknown and is skipped with its
  // lines, unlike module 128, which is refused.
  const auto d = Converted(V210("stray line\r\n[Whatever]\r\nA=1\r\n[Module x]\r\nType=1\r\n" + Module(1, 2)));
  EXPECT_EQ(d[kPolyModules], "modules 1: 1/2/1/0/0/0");
}

TEST(Convert21To30, ValidateRefusesMissingDumps) {
  File30::TDumpMolecules dumps;
  // One missing dump is enough for the refusal, which has its own result code and message,
  // distinct from those of a corrupt file.
  dumps.ctrlDumpMolecule.reset();
  try {
    CConvert21To30::Validate(dumps);
    ADD_FAILURE();
  } catch (const XFileBase& error) {
    EXPECT_EQ(error.fResult, XFileBase::kValidateFailed);
    EXPECT_EQ(error.fMessage, "Problem with converting from 2.1 to 3");
  }
}

// A converted patch is saved as version 3.0.
TEST(Convert21To30, ConvertedPatchSavesAsVersion30) {
  testsupport::TempDir dir;
  SContainer container;
  LoadBytes(V210(Module(1, 4, "P0=7\r\nP1=0\r\n", 5) + "[Notes]\r\nCount=1\r\nL=hi\r\n"), container);
  const std::string saved = SaveTo(dir / "new.pch", container);
  EXPECT_NE(saved.find("Version=Zelk Quorvex patch 3.0\r\n"), std::string::npos);
  SContainer again;
  LoadBytes(saved, again);
  // Equal descriptions also show that loading the saved file does not convert a second time: row 5
  // was doubled to 10, and another pass would make it 20.
  EXPECT_EQ(Describe(again.fBubble), Describe(container.fBubble));
  EXPECT_EQ(again.fNotes, "hi\r");
}

}  // namespace
