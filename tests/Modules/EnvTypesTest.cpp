// The envelope module types: each built from its tables has the counts,
// connectors, defaults, morph rules and palette place its type has; the
// graphs and the trigger arrow read their parameters in their order, and
// the types' own texts read as the panel names them.

#include <gtest/gtest.h>

#include "Modules/TypeTableTestSupport.h"
#include "Panel/PanelTestSupport.h"
#include "portable/Modules/Customs.h"
#include "portable/Modules/EnvTypes.h"
#include "portable/Modules/Graphs.h"
#include "portable/Panel/PanelLed.h"

namespace {

using typetest::Bytes;
using typetest::STextCase;
using typetest::STypeCase;

// Each row feeds both parameterized tests below. The first byte list is indexed by parameter
// number: position 2 of the kEnvcType row holds 77, which the ADSR graph test expects for the
// parameter it leaves alone, and position 1 of the kEnvbiType row holds 45, which the level test
// reads back. A changed default therefore has to be changed in those tests too. The rows stop
// before the last members of STypeCase, which the filter rows do fill, so those take their
// defaults.
const STypeCase kCases[] = {
    {&kEnvcType, 20, 5, 18, 0, 43, 0, "ALLC", "CA", Bytes<0, 0, 77, 127, 0, 0>, Bytes<0>, {}, true},
    {&kEnvdType, 84, 3, 13, 0, 31, 1, "LAC", "CA", Bytes<0, 77, 0>, {}, {}, true},
    {&kEnvmodType, 23, 6, 25, 0, 55, 2, "LLCCCCAC", "CA", Bytes<0, 77, 127, 0, 0, 0, 0, 0, 0>, {}, {}, true},
    {&kEnvahdType, 46, 5, 19, 0, 43, 3, "LCCCAC", "CA", Bytes<0, 32, 77, 0, 0, 0>, {}, {}, true},
    {&kEnvbiType, 52, 7, 28, 0, 63, 4, "LAC", "CA", Bytes<127, 45, 64, 0, 0, 30, 30, 30, 0, 3, 2>, Bytes<10>, {},
     true},
    {&kEnvfol2Type, 71, 3, 6, 0, 27, 6, "A", "C", Bytes<0, 20>, {}, {}, false},
};

// PainterTest already is a googletest fixture, so the row is added through WithParamInterface.
// TestWithParam would bring in a second ::testing::Test base.
class EnvTypes : public paneltest::PainterTest, public ::testing::WithParamInterface<STypeCase> {};

TEST_P(EnvTypes, BuildsCompleteWithItsCountsDefaultsAndMorphRules) { typetest::CheckBuiltType(GetParam()); }

TEST_P(EnvTypes, TheFactoryPlacesItInTheEnvPalette) { typetest::CheckPlaceInPalette(GetParam(), "Env"); }

// Without this line the TEST_P bodies above have no rows to run on. The generated names end in the
// row's index, so kEnvbiType runs as number 4, and a row inserted in the middle renumbers those
// after it.
INSTANTIATE_TEST_SUITE_P(Types, EnvTypes, ::testing::ValuesIn(kCases));

class EnvPanel : public paneltest::PainterTest {
 protected:
  // Takes ownership of the raw pointer the descriptor returns, so the module is freed even when an
  // ASSERT leaves the test early. Callers declare the descriptor before the module, which makes it
  // outlive the module.
  static std::unique_ptr<CModule> Build(const CBuildModule& descriptor) {
    return std::unique_ptr<CModule>(descriptor.BuildNewModule());
  }
  // Reads the parameter's current value from the module and passes the module along as well,
  // because a text can depend on another parameter: a level of kEnvbiType reads differently once
  // parameter 10 changes.
  static std::string Text(const CBuildModule& descriptor, const CModule& module, unsigned char param) {
    std::string text;
    descriptor.GetParamText(param, module.GetParam(param), module, text);
    return text;
  }
};

TEST_F(EnvPanel, OwnAndSharedDisplayTextsReadAsThePanelNamesThem) {
  // A row is type, parameter, value, expected text. The kEnvbiType levels show half the value
  // here, 45 as 22.5 and 64 as 32; the next test covers their bipolar reading.
  const STextCase cases[] = {
      {&kEnvcType, 1, 0, "0.5m"},      {&kEnvcType, 2, 77, "520m"},     {&kEnvcType, 3, 127, "64"},
      {&kEnvcType, 4, 0, "0.5m"},      {&kEnvcType, 0, 0, "Log"},       {&kEnvcType, 5, 1, "On"},
      {&kEnvdType, 2, 0, "Trig"},      {&kEnvdType, 2, 1, "Gate"},      {&kEnvmodType, 4, 10, "-10"},
      {&kEnvmodType, 6, 10, "10"},     {&kEnvmodType, 7, 10, "-10"},    {&kEnvahdType, 3, 10, "-10"},
      {&kEnvahdType, 4, 10, "10"},     {&kEnvahdType, 5, 10, "-10"},    {&kEnvbiType, 1, 45, "22.5"},
      {&kEnvbiType, 2, 64, "32"},      {&kEnvbiType, 9, 0, "--"},       {&kEnvbiType, 9, 1, "L1"},
      {&kEnvbiType, 9, 3, "L3"},       {&kEnvbiType, 9, 4, "L4"},       {&kEnvbiType, 10, 0, "Bipolar"},
      {&kEnvbiType, 10, 1, "Uni/Exp"}, {&kEnvbiType, 10, 2, "Uni/Lin"}, {&kEnvfol2Type, 0, 0, "Fast"},
      {&kEnvfol2Type, 0, 12, "1.00m"}, {&kEnvfol2Type, 0, 127, "767m"}, {&kEnvfol2Type, 1, 0, "Fast"},
      {&kEnvfol2Type, 1, 1, "41.4m"},  {&kEnvfol2Type, 1, 20, "80.0m"}, {&kEnvfol2Type, 1, 67, "408m"},
      {&kEnvfol2Type, 1, 127, "3.26s"},
  };
  typetest::CheckTexts(cases);
}

TEST_F(EnvPanel, TheMultistageLevelsReadBipolarOnlyWhilePolWaveIsBipolar) {
  const CBModuleEnvbi descriptor;
  std::unique_ptr<CModule> module = Build(descriptor);
  // The cast to a reference throws if the module is of another class, while the pointer cast below
  // yields null, which the ASSERT catches before the item is used.
  auto& table = dynamic_cast<CTableModule&>(*module);
  auto* level2 = dynamic_cast<CPnlCustom*>(table.GetItem(18));
  ASSERT_NE(level2, nullptr);
  level2->UpdateGraphics();
  // With 0, "Bipolar", a level reads as its value minus 64: 45 gives -19 and 64 gives 0.
  module->SetParam(10, 0);
  EXPECT_EQ(Text(descriptor, *module, 1), "-19");
  EXPECT_EQ(Text(descriptor, *module, 2), "0");
  // The wave setting changes how the level is written out, not the stored value.
  EXPECT_EQ(module->GetParam(1), 45);
  // The level's read-out follows its own control only.
  EXPECT_FALSE(level2->IsDependentOf(10));
  // Any of the unipolar settings would do; 1 is "Uni/Exp", and the same 45 reads as 45 / 2 = 22.5
  // again.
  module->SetParam(10, 1);
  EXPECT_EQ(Text(descriptor, *module, 1), "22.5");
}

TEST_F(EnvPanel, TheMultistageEnvelopeStepsFromTime5ToPolWaveThenSusPlace) {
  const CBModuleEnvbi descriptor;
  // The round lists the parameters reached after 8 and ends on 8 itself. Parameter 10 comes before
  // 9, then the walk wraps to 0, so the eleven parameters appear once apiece.
  EXPECT_EQ(typetest::EditRound(descriptor, 8),
            (std::vector<unsigned char>{10, 9, 0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(EnvPanel, OwnTextsReportAValueAboveTheirMaximumAndStillReadAsTheLast) {
  // Has to exist before the calls below so that it counts their reports. 5 and 3 are the first
  // values past the ends of the two text lists, and each call is expected to add one report.
  testsupport::AssertionRecorder asserts;
  EXPECT_EQ(CBModuleEnvbi::ParamTextPlace(5), "L4");
  EXPECT_EQ(CBModuleEnvbi::ParamTextPolWave(3), "Uni/Lin");
  EXPECT_EQ(asserts.Count(), 2);
}

// Which item reads which parameters, in the order it reads them.
struct SDepCase {
  const SModuleTypeTable* fTable;
  // Index for GetItem, which counts panel items and not parameters.
  size_t fItem;
  // Compared as a whole vector, so the order and the length matter as well as the members.
  std::vector<unsigned char> fDeps;
};

TEST_F(EnvPanel, GraphsAndTheTriggerArrowDependOnTheirParametersInOrder) {
  // The ADSR graph on item 12 takes parameter 0 fifth, after 1 to 4, so its list must not be
  // sorted.
  const SDepCase cases[] = {
      {&kEnvcType, 12, {1, 2, 3, 4, 0, 5}},
      {&kEnvdType, 8, {0, 1}},
      {&kEnvdType, 12, {2}},
      {&kEnvmodType, 19, {0, 1, 2, 3, 8}},
      {&kEnvahdType, 14, {0, 1, 2}},
      {&kEnvbiType, 16, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {&kEnvbiType, 27, {9}},
  };
  for (const SDepCase& c : cases) {
    const CModuleTypeDescriptor descriptor(*c.fTable);
    std::unique_ptr<CModule> module = Build(descriptor);
    auto* item = dynamic_cast<CPnlCustom*>(dynamic_cast<CTableModule&>(*module).GetItem(c.fItem));
    // A failed ASSERT leaves the whole test, so later rows are not tried; a mismatch in the EXPECT
    // below lets the loop go on. Both name the type and item, since the line alone does not tell
    // the row.
    ASSERT_NE(item, nullptr) << c.fTable->fDefName << " " << c.fItem;
    EXPECT_EQ(item->GetDependencies(), c.fDeps) << c.fTable->fDefName << " " << c.fItem;
  }
}

TEST_F(EnvPanel, TheAdsrGraphTakesUpItsParametersAndTheModEnvGraphKeepsALinearAttack) {
  const CBModuleEnvc adsr;
  std::unique_ptr<CModule> module = Build(adsr);
  auto* graph = dynamic_cast<CPnlADSRGraph*>(dynamic_cast<CTableModule&>(*module).GetItem(12));
  ASSERT_NE(graph, nullptr);
  // Three parameters get values other than their defaults 0, 127 and 0, so the checks after
  // UpdateGraphics cannot pass on stale defaults.
  module->SetParam(0, 2);
  module->SetParam(3, 100);
  module->SetParam(5, 1);
  graph->UpdateGraphics();
  EXPECT_EQ(graph->fAt, 2);
  EXPECT_EQ(graph->fS, 100);
  EXPECT_EQ(graph->fInvert, 1);
  // Parameter 2 was not set, so this is its default from the table.
  EXPECT_EQ(graph->fD, 77);

  const CBModuleEnvmod mod;
  std::unique_ptr<CModule> modModule = Build(mod);
  auto* modGraph = dynamic_cast<CPnlModEnvGraph*>(dynamic_cast<CTableModule&>(*modModule).GetItem(19));
  ASSERT_NE(modGraph, nullptr);
  modModule->SetParam(8, 1);
  modGraph->UpdateGraphics();
  EXPECT_EQ(modGraph->fInvert, 1);
  // Parameter 0 of this module is still at its default 0, so fAt does not come from it, unlike in
  // the ADSR graph above.
  EXPECT_EQ(modGraph->fAt, 1);
}

TEST_F(EnvPanel, TheTriggerArrowFollowsTheEnvTypeButton) {
  const CBModuleEnvd descriptor;
  std::unique_ptr<CModule> module = Build(descriptor);
  auto* arrow = dynamic_cast<CPnlTrigArrow*>(dynamic_cast<CTableModule&>(*module).GetItem(12));
  ASSERT_NE(arrow, nullptr);
  // The default is 0, so setting 1 first proves a real change, and going back to 0 proves the
  // arrow follows both ways. fTrig holds the button's value as it is: 1 belongs to the text
  // "Gate", 0 to "Trig".
  module->SetParam(2, 1);
  arrow->UpdateGraphics();
  EXPECT_EQ(arrow->fTrig, 1);
  module->SetParam(2, 0);
  arrow->UpdateGraphics();
  EXPECT_EQ(arrow->fTrig, 0);
}

TEST_F(EnvPanel, GateEnvelopesLightTheirLedAndTheFollowerTakesNoLedData) {
  // A new module is built for each type, so a LED lit in one round cannot make the next one pass.
  for (const SModuleTypeTable* table : {&kEnvcType, &kEnvdType, &kEnvmodType, &kEnvahdType, &kEnvbiType}) {
    const CModuleTypeDescriptor descriptor(*table);
    std::unique_ptr<CModule> module = Build(descriptor);
    EXPECT_EQ(module->fBlink, 1) << table->fDefName;
    // Gives null both for a missing LED and for one of another class, so the ASSERT covers both
    // before isOn is read.
    auto* led = dynamic_cast<CPnlGreenLed*>(module->fLed);
    ASSERT_NE(led, nullptr) << table->fDefName;
    module->Blink(kLedGreen);
    EXPECT_TRUE(led->isOn) << table->fDefName;
  }
  const CBModuleEnvfol2 follower;
  std::unique_ptr<CModule> module = Build(follower);
  EXPECT_EQ(module->fBlink, 0);
}

}  // namespace
