// The LFO, clock and random module types: each built from its tables has
// the counts, connectors, defaults, morph rules and palette place its type
// has; the rate text follows the range, the graphs read their parameters in
// their order, and the types' own texts read as the panel names them.

#include <gtest/gtest.h>

#include "Modules/TypeTableTestSupport.h"
#include "Panel/PanelTestSupport.h"
#include "portable/Modules/Graphs.h"
#include "portable/Modules/Infos.h"
#include "portable/Modules/LfoTypes.h"
#include "portable/Modules/ParamText.h"
#include "portable/Panel/PanelInfo.h"
#include "portable/Panel/PanelLed.h"

namespace {

using typetest::Bytes;
using typetest::STextCase;
using typetest::STypeCase;

// Checks the LFO, clock and random module types against their tables. The rows here drive the
// shared build and palette checks, and the tests on the second fixture look at what a row does not
// hold: tempo and rate texts, the dependency order of the graphs, the stored mode of the slave
// read-outs, the LED and the edit order. Those tests build a module from a descriptor and reach
// its items by position or by searching for their type, so they rely on the order of the item
// tables.
const STypeCase kCases[] = {
    {&kLfoaType, 24, 5, 16, 0, 51, 0, "CL", "SC", Bytes<64, 1, 0, 0, 0, 0, 64, 0>, Bytes<1, 4>, {}, true},
    {&kLfobType, 25, 5, 17, 0, 51, 1, "CLC", "CS", Bytes<64, 1, 64, 0, 0, 0, 0, 64>, Bytes<1, 4>, {}, true},
    {&kLfocType, 26, 4, 11, 0, 43, 2, "C", "CS", Bytes<64, 1, 0, 0, 0, 0>, Bytes<1, 4>, {}, true},
    {&kLfohType, 80, 4, 12, 1, 40, 4, "SL", "C", Bytes<64, 64, 0, 0, 0>, Bytes<3>, {}, true},
    {&kLfodType, 27, 2, 5, 1, 24, 5, "S", "C", Bytes<64>, {}, {}, true},
    {&kLfoeType, 28, 2, 5, 1, 24, 6, "S", "C", Bytes<64>, {}, {}, true},
    {&kLfofType, 29, 2, 5, 1, 24, 7, "S", "C", Bytes<64>, {}, {}, true},
    {&kLfogType, 30, 2, 5, 1, 24, 8, "S", "C", Bytes<64>, {}, {}, true},
    {&kClkgenType, 68, 3, 8, 0, 27, 10, "L", "LLSL", Bytes<64, 1>, Bytes<1>, {}, false},
    {&kRandomaType, 33, 2, 4, 0, 27, 12, "L", "C", Bytes<0, 0>, Bytes<0>, {}, false},
    {&kRandombType, 34, 2, 5, 1, 24, 13, "S", "C", Bytes<64>, {}, {}, true},
    {&kRandomdType, 110, 2, 5, 1, 24, 14, "S", "C", Bytes<64>, {}, {}, true},
    {&kRandomcType, 35, 2, 3, 0, 23, 15, "", "L", Bytes<64>, {}, {}, true},
    {&kLooprndType, 99, 4, 12, 0, 39, 16, "LLC", "C", Bytes<0, 0, 0, 15, 0>, {}, {}, false},
};

class LfoTypes : public paneltest::PainterTest, public ::testing::WithParamInterface<STypeCase> {};

TEST_P(LfoTypes, BuildsCompleteWithItsCountsDefaultsAndMorphRules) { typetest::CheckBuiltType(GetParam()); }

TEST_P(LfoTypes, TheFactoryPlacesItInTheLfoPalette) { typetest::CheckPlaceInPalette(GetParam(), "LFO"); }

INSTANTIATE_TEST_SUITE_P(Types, LfoTypes, ::testing::ValuesIn(kCases));

class LfoPanel : public paneltest::PainterTest {};

TEST_F(LfoPanel, OwnAndSharedDisplayTextsReadAsThePanelNamesThem) {
  // The tempo moves in steps of 2 at both ends and of 1 in the middle: value 31 is 24 + 62 = 86
  // BPM, 32 is 88, 96 is 88 + 64 = 152, and 127 is 152 + 62 = 214. The pattern length reads one
  // above its value, so 15 shows "16", while 0 shows "Off".
  const STextCase cases[] = {
      {&kClkgenType, 0, 0, "24 BPM"},     {&kClkgenType, 0, 31, "86 BPM"},    {&kClkgenType, 0, 32, "88 BPM"},
      {&kClkgenType, 0, 64, "120 BPM"},   {&kClkgenType, 0, 96, "152 BPM"},   {&kClkgenType, 0, 97, "154 BPM"},
      {&kClkgenType, 0, 127, "214 BPM"},  {&kClkgenType, 1, 1, "On"},         {&kRandomaType, 1, 0, "White"},
      {&kRandomaType, 1, 1, "Colored"},   {&kLooprndType, 3, 0, "Off"},       {&kLooprndType, 3, 1, "2"},
      {&kLooprndType, 3, 15, "16"},       {&kLooprndType, 3, 127, "128"},     {&kLooprndType, 2, 0, "High"},
      {&kLooprndType, 2, 1, "Low"},       {&kLooprndType, 0, 5, "5"},         {&kLfoaType, 2, 3, "3"},
      {&kLfoaType, 1, 0, "Sub"},          {&kLfocType, 4, 1, "On"},
  };
  typetest::CheckTexts(cases);
  // The waveform names where the panel has them.
  for (const SModuleTypeTable* table : {&kLfocType, &kLfohType}) {
    const CModuleTypeDescriptor descriptor(*table);
    std::unique_ptr<CModule> module(descriptor.BuildNewModule());
    std::string text;
    descriptor.GetParamText(2, 4, *module, text);
    EXPECT_EQ(text, ParamText::LFOWaveFull(4)) << table->fDefName;
  }
}

TEST_F(LfoPanel, ThePatternGeneratorsDeltaTextReportsAValueAboveItsMaximum) {
  testsupport::AssertionRecorder asserts;
  // Parameter values run from 0 to 1 here, so 2 is the first one out of range. It still yields the
  // text of 1 and raises one assertion, unlike the output formatters, which return an empty text.
  EXPECT_EQ(CBModuleLooprnd::ParamTextColor(2), "Low");
  EXPECT_EQ(asserts.Count(), 1);
}

// The rate read-out of every master LFO depends on rate and range, so a
// change of range alone changes the rate text.
TEST_F(LfoPanel, TheRateTextOfAMasterLfoFollowsItsRange) {
  // The number is the position of the rate read-out in the type's item table and has to follow
  // changes to that table.
  const std::pair<const SModuleTypeTable*, size_t> readOuts[] = {{&kLfoaType, 12}, {&kLfobType, 13}, {&kLfocType, 9}};
  for (const auto& [type, item] : readOuts) {
    SCOPED_TRACE(type->fDefName);
    const CModuleTypeDescriptor descriptor(*type);
    std::unique_ptr<CModule> module(descriptor.BuildNewModule());
    auto& table = dynamic_cast<CTableModule&>(*module);
    auto* rate = dynamic_cast<CPnlInfoTextABC*>(table.GetItem(item));
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->GetDependencies(), (std::vector<unsigned char>{0, 1}));
    std::string lo, hi;
    rate->GetText(lo);
    // A new module has rate 64 in parameter 0 and range 1 in parameter 1, so this is the expected
    // text before any change.
    EXPECT_EQ(lo, ParamText::LFOFreq(64, 1));
    // The rate stays at 64, so a different text can come from the range alone.
    module->SetParam(1, 2);
    rate->GetText(hi);
    EXPECT_EQ(hi, ParamText::LFOFreq(64, 2));
    EXPECT_NE(lo, hi);
    std::string text;
    // The descriptor gets the value of the rate as an argument but has to take the range from the
    // module, which is why the module is passed along.
    descriptor.GetParamText(0, 64, *module, text);
    EXPECT_EQ(text, hi);
  }
}

// Graphs read their parameters by their place in the dependency list.
TEST_F(LfoPanel, EachLfoGraphDependsOnItsParametersInItsOrder) {
  struct SGraphCase {
    const SModuleTypeTable* fTable;
    size_t fItem;
    std::vector<unsigned char> fDeps;
  };
  // The order matters and is not sorted: the first type lists 6 before 2, the second 2 before 7.
  // Comparing whole vectors catches two swapped parameters, which a comparison of sets would miss.
  const SGraphCase cases[] = {
      {&kLfoaType, 14, {6, 2}},
      {&kLfobType, 15, {2, 7}},
      {&kLfohType, 10, {0, 1, 2}},
  };
  for (const SGraphCase& c : cases) {
    const CModuleTypeDescriptor descriptor(*c.fTable);
    std::unique_ptr<CModule> module(descriptor.BuildNewModule());
    auto& table = dynamic_cast<CTableModule&>(*module);
    auto* graph = dynamic_cast<CPnlLFOGraphABC*>(table.GetItem(c.fItem));
    ASSERT_NE(graph, nullptr) << c.fTable->fDefName;
    EXPECT_EQ(graph->GetDependencies(), c.fDeps) << c.fTable->fDefName;
  }
}

TEST_F(LfoPanel, TheSlaveRateReadOutKeepsItsModeAsTheModulesCustomByte) {
  for (const SModuleTypeTable* type : {&kLfohType, &kLfodType, &kRandombType, &kRandomdType}) {
    const CModuleTypeDescriptor descriptor(*type);
    std::unique_ptr<CModule> module(descriptor.BuildNewModule());
    auto& table = dynamic_cast<CTableModule&>(*module);
    Infos::CSlaveLfoText* text = nullptr;
    // The read-out sits at different places in these types, so the search stops at the first item
    // of the right class. If there is none, the pointer stays null and the assertion below ends
    // the test.
    for (size_t i = 0; i < table.GetItemCount() && text == nullptr; ++i)
      text = dynamic_cast<Infos::CSlaveLfoText*>(table.GetItem(i));
    ASSERT_NE(text, nullptr) << type->fDefName;
    std::string ratio;
    text->GetText(ratio);
    EXPECT_EQ(ratio, "1:1") << type->fDefName;
    // The custom data is a single byte. The module hands it to the read-out as its mode, so 1 must
    // arrive in fMode; the ratio "1:1" read before shows that a new module starts in the ratio
    // mode.
    CCustomData data;
    data.WriteCustomUBYTE(1);
    module->SetCustomData(data);
    EXPECT_EQ(text->fMode, 1) << type->fDefName;
  }
}

TEST_F(LfoPanel, AnLfoLedShowsTheBlinkDataItIsGiven) {
  const CBModuleLfod descriptor;
  std::unique_ptr<CModule> module(descriptor.BuildNewModule());
  // The module keeps its LED under a more general type, so the cast also proves that it is a green
  // one. Blink is called on the module and must reach this same object.
  auto* led = dynamic_cast<CPnlGreenLed*>(module->fLed);
  ASSERT_NE(led, nullptr);
  EXPECT_EQ(module->fBlink, 1);
  module->Blink(kLedGreen);
  EXPECT_TRUE(led->isOn);
  module->Blink(kLedOff);
  EXPECT_FALSE(led->isOn);
}

TEST_F(LfoPanel, ThePatternGeneratorStepsStepBeforeDeltaAndWraps) {
  const CBModuleLooprnd descriptor;
  // The expected round visits the five parameters once, with 3 ahead of 2, so the edit order
  // differs from the index order. Parameter 0 coming first although 4 is passed in shows the wrap.
  EXPECT_EQ(typetest::EditRound(descriptor, 4), (std::vector<unsigned char>{0, 1, 3, 2, 4}));
}

}  // namespace
