// The logic and sequencer module types: each built from its tables has the
// counts, connector kinds, custom bytes, DSP cost, palette place, morph
// exclusions and read-outs its type has; the logic processor's own text;
// the sequencers' step LEDs and the note sequencer's random range.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Modules/TypeTableTestSupport.h"
#include "Panel/PanelTestSupport.h"
#include "portable/Modules/Graphs.h"
#include "portable/Modules/LogicTypes.h"
#include "portable/Modules/SeqTypes.h"
#include "portable/Panel/PanelLed.h"
#include "support/TraceRecorder.h"

namespace {

using typetest::Bytes;
using typetest::STextCase;
using typetest::STypeCase;

// Checks the logic and the sequencer module types. Two row tables, one for each palette, feed the
// same shared checks through two fixtures. The tests on the third fixture cover behaviour: shared
// item tables, display texts, step LEDs, the random note range, polarity and the edit order. The
// LED test relies on two helpers, one that collects the state of a module's green LEDs and one
// that builds the expected pattern for a step.
const STypeCase kLogicCases[] = {
    {&kGatedlyType, 36, 2, 4, 0, 23, 0, "L", "L", Bytes<64>, {}, {}, false, 0},
    {&kGatenegType, 64, 2, 4, 0, 23, 1, "L", "L", Bytes<64>, {}, {}, false, 0},
    {&kPulseType, 38, 2, 4, 0, 23, 2, "L", "L", Bytes<64>, {}, {}, false, 0},
    {&kTrigdlyType, 37, 2, 4, 0, 23, 3, "L", "L", Bytes<64>, {}, {}, false, 0},
    {&kGateinvType, 70, 2, 2, 0, 19, 5, "L", "L", {}, {}, {}, false, 0, -1, true},
    {&kLogicType, 73, 2, 4, 0, 23, 7, "LL", "L", Bytes<0>, {}, {}, false, 0},
    {&kCompareType, 59, 2, 4, 0, 23, 9, "C", "L", Bytes<64>, {}, {}, false, 0, -1, true},
    {&kCompare2Type, 89, 2, 3, 0, 19, 10, "CC", "L", {}, {}, {}, false, 0, -1, true},
    {&kClkdivType, 69, 2, 5, 0, 23, 12, "LL", "L", Bytes<0>, {}, {}, false, 0, -1, true},
    {&kClkdivfType, 77, 2, 5, 0, 19, 13, "LL", "LLL", {}, {}, {}, false, 0, -1, true},
};

// In a row the first byte list holds the start values of a new module and the second the
// parameters that offer no morph. The event sequencer excludes all its 36 parameters; the other
// three exclude those from 16 up and keep the sixteen step values morphable.
const STypeCase kSeqCases[] = {
    {&kEventbType, 17, 5, 60, 0, 163, 0, "LL", "LLLL",
     Bytes<15, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
           0, 0>,
     Bytes<0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,
           28, 29, 30, 31, 32, 33, 34, 35>,
     {}, false, 16},
    {&kSeqdType, 91, 7, 42, 0, 95, 2, "LL", "CLL",
     Bytes<64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 15, 0, 1>, Bytes<16, 17, 18>, {}, false,
     16, -1, true},
    {&kSeqbType, 15, 7, 45, 0, 103, 4, "LL", "CLLL",
     Bytes<64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 15, 0, 0, 0, 1>,
     Bytes<16, 17, 18, 19, 20>, {}, false, 16, -1, true},
    {&kSeqcType, 90, 9, 46, 2, 104, 5, "LL", "CLLL",
     Bytes<64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 15, 0, 0, 0, 1>,
     Bytes<16, 17, 18, 19, 20>, {}, false, 16, -1, true},
};

class LogicTypes : public paneltest::PainterTest, public ::testing::WithParamInterface<STypeCase> {};

TEST_P(LogicTypes, BuildsCompleteWithItsCountsAndEveryItemInsideThePanel) { typetest::CheckBuiltType(GetParam()); }

TEST_P(LogicTypes, TheFactoryPlacesItInTheLogicPalette) { typetest::CheckPlaceInPalette(GetParam(), "Logic"); }

INSTANTIATE_TEST_SUITE_P(Types, LogicTypes, ::testing::ValuesIn(kLogicCases));

class SeqTypes : public paneltest::PainterTest, public ::testing::WithParamInterface<STypeCase> {};

TEST_P(SeqTypes, BuildsCompleteWithItsCountsAndEveryItemInsideThePanel) { typetest::CheckBuiltType(GetParam()); }

TEST_P(SeqTypes, TheFactoryPlacesItInTheSeqPalette) { typetest::CheckPlaceInPalette(GetParam(), "Seq"); }

INSTANTIATE_TEST_SUITE_P(Types, SeqTypes, ::testing::ValuesIn(kSeqCases));

class LogicSeqPanel : public paneltest::PainterTest {};

TEST_F(LogicSeqPanel, OwnAndSharedDisplayTextsReadAsThePanelNamesThem) {
  // Signed texts are the value less 64, so 65 reads "+1" and 0 reads "-64". The top value is the
  // exception: 127 reads "+64" and not "+63". Step counts read one above the value, so 15 shows
  // "16".
  const STextCase cases[] = {
      {&kLogicType, 0, 0, "AND"},  {&kLogicType, 0, 1, "OR"},  {&kLogicType, 0, 2, "XOR"},
      {&kClkdivType, 0, 0, "1"},   {&kCompareType, 0, 64, "0"}, {&kCompareType, 0, 127, "+64"},
      {&kPulseType, 0, 0, "1.0ms"},
      {&kSeqbType, 0, 64, "0"},    {&kSeqcType, 15, 65, "+1"},  {&kSeqcType, 0, 0, "-64"},
      {&kSeqbType, 16, 15, "16"},  {&kSeqcType, 17, 0, "1"},    {&kSeqbType, 19, 0, "Go"},
      {&kSeqbType, 19, 1, "Stop"}, {&kSeqdType, 17, 1, "Unipolar"}, {&kSeqdType, 3, 64, "0"},
      {&kEventbType, 0, 15, "16"}, {&kEventbType, 2, 0, "Trig"}, {&kEventbType, 3, 1, "Gate"},
      {&kEventbType, 4, 0, "Off"}, {&kEventbType, 35, 1, "On"},
  };
  typetest::CheckTexts(cases);
}

TEST_F(LogicSeqPanel, TheTimedLogicTypesDifferOnlyInTheirHeaderAndThePulseName) {
  for (const SModuleTypeTable* table : {&kGatenegType, &kPulseType, &kTrigdlyType}) {
    // This compares addresses, so the types must use the very same item array. An equal copy would
    // fail, and a change to the shared array reaches all four types.
    EXPECT_EQ(table->fItems.data(), kGatedlyType.fItems.data()) << table->fDefName;
    EXPECT_EQ(table->fParams[0].fMax, 127);
    EXPECT_EQ(table->fParams[0].fDefault, 64);
    EXPECT_EQ(table->fParams[0].fText.fSingle, kGatedlyType.fParams[0].fText.fSingle);
    EXPECT_EQ(std::string(table->fParams[0].fName), table == &kPulseType ? "Pulse wdth" : "Time");
  }
}

// Returns the state of the green LEDs in item order and skips all other items. Index and step
// agree as long as the step LEDs stand in step order in the item table.
std::vector<bool> Lit(const CTableModule& module) {
  std::vector<bool> lit;
  for (size_t i = 0; i < module.GetItemCount(); ++i) {
    if (auto* led = dynamic_cast<const CPnlGreenLed*>(module.GetItem(i))) lit.push_back(led->isOn);
  }
  return lit;
}

// Builds the expected pattern of sixteen LEDs with one lit, or none for a negative step. As
// vectors of different length are unequal, comparing with it also checks that a module has exactly
// sixteen green LEDs.
std::vector<bool> Only(int step) {
  std::vector<bool> lit(16, false);
  if (step >= 0) lit[static_cast<size_t>(step)] = true;
  return lit;
}

TEST_F(LogicSeqPanel, EverySequencerLightsTheStepItIsGivenAndNonePastTheLast) {
  struct SBlink {
    uint16_t fValue;
    int fLit;  // -1: none
  };
  // The values run in sequence on one module. 4 after 3 shows that the former LED goes dark, 16 is
  // the first value past the last step, 65535 the largest the type holds, and 7 at the end shows
  // that a valid step lights again afterwards.
  const SBlink blinks[] = {{3, 3}, {4, 4}, {0, 0}, {15, 15}, {16, -1}, {65535, -1}, {7, 7}};
  for (const SModuleTypeTable* type : {&kEventbType, &kSeqdType, &kSeqbType, &kSeqcType}) {
    const CModuleTypeDescriptor descriptor(*type);
    std::unique_ptr<CModule> module(descriptor.BuildNewModule());
    const auto& table = dynamic_cast<const CTableModule&>(*module);
    EXPECT_EQ(Lit(table), Only(-1)) << type->fDefName;
    for (const SBlink& b : blinks) {
      testsupport::TraceRecorder trace;
      module->Blink(b.fValue);
      EXPECT_EQ(Lit(table), Only(b.fLit)) << type->fDefName << " " << b.fValue;
      // A value past the last step must leave exactly one such line in the trace, and a valid step
      // must not. The recorder is new for each value, so earlier lines do not count.
      const bool aliased = std::ranges::count(trace.Lines(), std::string("Aliasing...")) == 1;
      EXPECT_EQ(aliased, b.fLit < 0) << type->fDefName << " " << b.fValue;
    }
  }
}

TEST_F(LogicSeqPanel, ANewNoteSequencerBDrawsRandomNotesFromTheNotesItsGraphShows) {
  const CBModuleSeqc descriptor;
  std::unique_ptr<CModule> module(descriptor.BuildNewModule());
  // The random range is offered through a separate interface, which the cast reaches from the
  // module pointer. It stays null if the module class does not implement it.
  auto* source = dynamic_cast<CRndRangeSourceInterface*>(module.get());
  ASSERT_NE(source, nullptr);
  unsigned char low = 0, high = 0;
  source->GetRndRange(low, high);
  // The start range 53 to 76 spans 24 notes, both ends included.
  EXPECT_EQ(low, 53);
  EXPECT_EQ(high, 76);
  // Zoom 1 at the top of the scroll range is cut at note 127.
  CCustomData data;
  // The order of the two bytes is fixed: zoom first, then scroll position.
  data.WriteCustomUBYTE(1);
  data.WriteCustomUBYTE(100);
  module->SetCustomData(data);
  source->GetRndRange(low, high);
  EXPECT_LE(high, 127);
  EXPECT_LT(low, high);
  auto& table = dynamic_cast<CTableModule&>(*module);
  auto* graph = dynamic_cast<CPnlNoteSeqGraph*>(table.GetItem(table.GetItemCount() - 1));
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->GetDependencies().size(), 16u);
}

TEST_F(LogicSeqPanel, TheControlSequencersLevelsReadByItsPolarity) {
  const CBModuleSeqd descriptor;
  std::unique_ptr<CModule> module(descriptor.BuildNewModule());
  std::string text;
  descriptor.GetParamText(5, module->GetParam(5), *module, text);
  EXPECT_EQ(text, "0");
  // Only the polarity changes here. The level stays at 64, which reads "0" while bipolar and 64 /
  // 2 = "32" once unipolar.
  module->SetParam(17, 1);
  descriptor.GetParamText(5, module->GetParam(5), *module, text);
  EXPECT_EQ(text, "32");
  auto& table = dynamic_cast<CTableModule&>(*module);
  auto* clear = dynamic_cast<CPnlCustom*>(table.GetItem(table.GetItemCount() - 1));
  ASSERT_NE(clear, nullptr);
  // Sixteen step levels and the polarity make seventeen dependencies, with the polarity, parameter
  // 17, at the end.
  ASSERT_EQ(clear->GetDependencies().size(), 17u);
  EXPECT_EQ(clear->GetDependencies().back(), 17);
}

TEST_F(LogicSeqPanel, TheEventSequencerStepsThroughTrackAThenTrackBAndWraps) {
  const CBModuleEventb descriptor;
  // The order jumps between settings and steps: 0 leads to 4, the last step of track A at 19 leads
  // to 2, that one to the first step of track B at 20, and the last step at 35 to 3. Stepping back
  // from 4 must return to 0.
  EXPECT_EQ(descriptor.GetNextParamFrom(0), 4);
  EXPECT_EQ(descriptor.GetNextParamFrom(19), 2);
  EXPECT_EQ(descriptor.GetNextParamFrom(2), 20);
  EXPECT_EQ(descriptor.GetNextParamFrom(35), 3);
  EXPECT_EQ(descriptor.GetPreviousParamFrom(4), 0);
  std::unique_ptr<CModule> module(descriptor.BuildNewModule());
  EXPECT_EQ(module->GetParam(1), 1);
  auto& table = dynamic_cast<CTableModule&>(*module);
  auto* clear = dynamic_cast<CPnlCustom*>(table.GetItem(table.GetItemCount() - 1));
  ASSERT_NE(clear, nullptr);
  // The steps of both tracks are parameters 4 to 35, which makes 32; the settings 0 to 3 are left
  // out.
  ASSERT_EQ(clear->GetDependencies().size(), 32u);
  EXPECT_EQ(clear->GetDependencies().front(), 4);
  EXPECT_EQ(clear->GetDependencies().back(), 35);
}

}  // namespace
