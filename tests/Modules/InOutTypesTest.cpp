// The in/out module types: each built from its tables is complete, keeps
// its items inside its panel and has the parameters, connectors and rows
// its type has.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "Modules/TypeTableTestSupport.h"
#include "Panel/PanelTestSupport.h"
#include "portable/Modules/InOutTypes.h"
#include "portable/Modules/ParamText.h"
#include "portable/Panel/PanelMeter.h"
#include "support/TraceRecorder.h"

namespace {

using typetest::Bytes;
using typetest::STextCase;
using typetest::STypeCase;

// Checks the in/out module types in two ways. The rows of this table go one by one through the
// shared type checks, which compare a built module and its palette place with the row. The tests
// on the second fixture then look at single properties: names, display texts, start values, meters
// and edit rules. They build a descriptor from a table and a module from the descriptor, with the
// descriptor declared first so that it outlives the module.
const STypeCase kCases[] = {
    {&kMidiType, 1, 2, 4, 0, 19, 0, "", "CLCC", {}, {}, {}, false},
    {&kMidibType, 63, 3, 4, 0, 19, 1, "", "CLCC", {}, {}, {}, false},
    {&kMidicType, 65, 2, 3, 0, 19, 2, "", "LLL", {}, {}, {}, false},
    {&kOut4Type, 3, 3, 5, 0, 23, 9, "AAAA", "", Bytes<115>, {}, {}, false},
    {&kOut1Type, 5, 3, 4, 0, 31, 7, "A", "", Bytes<115, 0, 0>, {}, {}, false},
    {&kOut2Type, 4, 3, 5, 0, 31, 8, "AA", "", Bytes<115, 0, 0>, {}, {}, false},
    {&kAudioType, 2, 2, 4, 0, 19, 4, "", "AA", {}, {}, {}, false},
    {&kPolyinType, 127, 2, 5, 0, 23, 5, "", "AA", Bytes<0>, {}, {}, false},
    {&kNotedetType, 67, 2, 5, 0, 23, 11, "", "LCC", Bytes<60>, Bytes<0>, {}, false},
    {&kSplitType, 100, 3, 10, 0, 27, 12, "CLC", "CLC", Bytes<64, 64>, {}, {}, false},
};

class InOutTypes : public paneltest::PainterTest, public ::testing::WithParamInterface<STypeCase> {};

TEST_P(InOutTypes, BuildsCompleteWithItsCountsAndEveryItemInsideThePanel) { typetest::CheckBuiltType(GetParam()); }

TEST_P(InOutTypes, TheFactoryCreatesItFromItsTypeId) { typetest::CheckPlaceInPalette(GetParam(), "In/Out"); }

// Ten rows and two test bodies give twenty tests, so a new row needs no further code.
INSTANTIATE_TEST_SUITE_P(Types, InOutTypes, ::testing::ValuesIn(kCases));

class InOutPanel : public paneltest::PainterTest {};

TEST_F(InOutPanel, EachTypeNamesANewModuleAsItsSynthesizerDoes) {
  const std::pair<const SModuleTypeTable*, const char*> names[] = {
      {&kMidiType, "Keyboard"},   {&kMidibType, "KbdPatch"},    {&kMidicType, "MIDIGlobal"},
      {&kOut4Type, "4 outputs"},  {&kOut1Type, "1 output"},     {&kOut2Type, "2 outputs"},
      {&kAudioType, "AudioIn"},   {&kPolyinType, "PolyAreaIn"}, {&kNotedetType, "NoteDetect"},
      {&kSplitType, "KeybSplit"},
  };
  for (const auto& [table, name] : names) EXPECT_EQ(CModuleTypeDescriptor(*table).GetDefaultName(), name);
}

TEST_F(InOutPanel, InOutDisplayTextsReadAsTheOutputsAreNamed) {
  // A case gives the table, the parameter index, the value and the expected text: parameter 1 of
  // the single output reads "CL" at value 4.
  const STextCase cases[] = {
      {&kOut1Type, 1, 0, "Out1"}, {&kOut1Type, 1, 3, "Out4"}, {&kOut1Type, 1, 4, "CL"},
      {&kOut1Type, 1, 5, "CR"},   {&kOut1Type, 2, 0, "Off"},  {&kOut1Type, 0, 115, "115"},
      {&kOut2Type, 1, 0, "1,2"},  {&kOut2Type, 1, 1, "3,4"},  {&kOut2Type, 1, 2, "CVA"},
  };
  typetest::CheckTexts(cases);
}

TEST(InOutFormatters, ADestinationBeyondTheLastIsReportedAndEmpty) {
  // The recorder has to exist before the calls, since it counts the assertions raised while it
  // lives: one from each formatter makes two.
  testsupport::AssertionRecorder asserts;
  // Value 5 is the last destination here and 2 the last for the stereo output, so 6 and 3 are the
  // first values past the end.
  EXPECT_EQ(ParamText::Out1(6), "");
  EXPECT_EQ(ParamText::Out2(3), "");
  EXPECT_EQ(asserts.Count(), 2);
}

TEST_F(InOutPanel, ANewOut1HasLevel115OnOut1Unmuted) {
  const CModuleTypeDescriptor descriptor(kOut1Type);
  std::unique_ptr<CModule> module(descriptor.BuildNewModule());
  EXPECT_EQ(module->GetParam(0), 115);
  EXPECT_EQ(module->GetParam(1), 0);
  EXPECT_EQ(module->GetParam(2), 0);
}

TEST_F(InOutPanel, AudioAndPolyinSplitTheBlinkValueOverTheirMeters) {
  struct SCase {
    uint16_t fValue;
    short fUpper, fLower;
  };
  // The value holds two seven-bit levels, the upper one in bits 7 to 13. 0x3F81 shifted right by
  // seven is 127, and its low seven bits are 1; 0x007F leaves the upper meter at 0.
  const SCase cases[] = {{0x3F81, 127, 1}, {0x007F, 0, 127}, {0, 0, 0}};
  for (const SModuleTypeTable* table : {&kAudioType, &kPolyinType}) {
    const CModuleTypeDescriptor descriptor(*table);
    std::unique_ptr<CModule> module(descriptor.BuildNewModule());
    auto& panel = dynamic_cast<CTableModule&>(*module);
    for (const SCase& c : cases) {
      // A new recorder for each value makes the first trace line the one written by this Blink
      // call.
      testsupport::TraceRecorder trace;
      module->Blink(c.fValue);
      // Items 2 and 3 are positions in the type's item table, so reordering that table in front of
      // the meters breaks these casts.
      EXPECT_EQ(dynamic_cast<CPnlVUMeterABC*>(panel.GetItem(2))->fValue, c.fUpper) << table->fDefName;
      EXPECT_EQ(dynamic_cast<CPnlVUMeterABC*>(panel.GetItem(3))->fValue, c.fLower) << table->fDefName;
      // The audio input must trace the undivided value, such as "Audio in blink 16257" for 0x3F81,
      // and the other type must not. The check for an empty list guards the index.
      const bool traced = !trace.Lines().empty() && trace.Lines()[0] == "Audio in blink " + std::to_string(c.fValue);
      EXPECT_EQ(traced, table == &kAudioType);
    }
  }
}

TEST_F(InOutPanel, TypeId127BuildsPolyin) {
  const CModuleFactory factory;
  std::unique_ptr<CModule> module(factory.CreateModuleFromType(127));
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->fBuilder->GetDefaultName(), "PolyAreaIn");
}

TEST_F(InOutPanel, NoteDetectorsNoteIsNotMorphableAndSplitEditsTheLowerNoteFirst) {
  const CModuleTypeDescriptor notedet(kNotedetType);
  EXPECT_FALSE(notedet.IsParamMorphable(0));
  const CModuleTypeDescriptor split(kSplitType);
  EXPECT_TRUE(split.IsParamMorphable(0));
  EXPECT_EQ(split.GetNextParamFrom(1), 0);
  std::unique_ptr<CModule> module(split.BuildNewModule());
  std::string text;
  // The value is passed in, so the text is for note 60 although the module was not set to it.
  split.GetParamText(0, 60, *module, text);
  EXPECT_EQ(text, ParamText::Semitone(60));
}

}  // namespace
