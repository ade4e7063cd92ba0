// The master oscillator, noise and percussion module types: each built from
// its tables has the counts, custom bytes, DSP cost, palette place and
// read-outs its type has, and its own display texts read as the panel says.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Modules/TypeTableTestSupport.h"
#include "Panel/PanelTestSupport.h"
#include "portable/Modules/Infos.h"
#include "portable/Modules/OscTypes.h"
#include "portable/Panel/PanelLed.h"

namespace {

using typetest::Bytes;
using typetest::STextCase;
using typetest::STypeCase;

// Slave outputs ('S'), the fine pitch linked with parameter 0 and the drum's
// module LED.
const STypeCase kCases[] = {
    {&kMstoscType, 97, 3, 9, 1, 40, 0, "CC", "S", Bytes<64, 64, 1, 0, 0>, {}, Bytes<0, 1>, false},
    {&kOscType, 7, 6, 18, 1, 60, 1, "AAAAA", "AS", Bytes<64, 64, 64, 64, 0, 0, 0, 0, 0, 0>, {}, Bytes<0, 1>, false},
    {&kOscbType, 8, 6, 16, 1, 56, 2, "ACCC", "AS", Bytes<64, 64, 64, 0, 0, 0, 0, 0, 0>, {}, Bytes<0, 1>, false},
    {&kOsccType, 9, 4, 12, 1, 44, 3, "AAA", "AS", Bytes<64, 64, 1, 0, 0, 0>, {}, Bytes<0, 1>, false},
    {&kTiltoscType, 107, 5, 17, 1, 60, 4, "ACCC", "AS", Bytes<64, 64, 64, 1, 0, 0, 0, 0, 1, 0>, {}, Bytes<0, 1>,
     false},
    {&kNoisoscType, 96, 4, 14, 1, 48, 5, "CCC", "AS", Bytes<64, 64, 1, 0, 0, 0, 0>, {}, Bytes<0, 1>, false},
    {&kNoiseaType, 31, 2, 2, 0, 23, 15, "", "A", Bytes<0>, {}, {}, false},
    {&kTfilterType, 95, 4, 12, 1, 48, 17, "AAC", "A", Bytes<64, 64, 64, 0, 0, 64, 0>, {}, Bytes<0, 5>, false},
    {&kDrumType, 58, 9, 24, 0, 83, 18, "LCC", "A",
     Bytes<0, 0, 25, 25, 25, 25, 25, 25, 25, 25, 0, 25, 25, 25, 25, 0>, {}, {}, true, 1, 23},
};

// Adds nothing to the painter fixture but the parameter: each TEST_P body below gets one row of
// kCases through GetParam, so a type added to that table is covered without a new test.
class OscTypes : public paneltest::PainterTest, public ::testing::WithParamInterface<STypeCase> {};

TEST_P(OscTypes, BuildsCompleteWithItsCountsAndEveryItemInsideThePanel) { typetest::CheckBuiltType(GetParam()); }

TEST_P(OscTypes, TheFactoryPlacesItInTheOscPalette) { typetest::CheckPlaceInPalette(GetParam(), "Osc"); }

// Nine rows through two test bodies give 18 tests; a row left out of kCases is simply not tested.
INSTANTIATE_TEST_SUITE_P(Types, OscTypes, ::testing::ValuesIn(kCases));

class OscPanel : public paneltest::PainterTest {};

TEST_F(OscPanel, OwnAndSharedDisplayTextsReadAsThePanelNamesThem) {
  // Each row holds a type, a parameter, a stored value and its expected text. The values sit where
  // the reading changes: the noise oscillator shows value plus one, so 126 reads "127", but 127
  // reads "Rnd", not "128"; the master oscillator reads "Key" at both 1 and 127.
  const STextCase cases[] = {
      {&kNoisoscType, 4, 0, "1"},    {&kNoisoscType, 4, 126, "127"}, {&kNoisoscType, 4, 127, "Rnd"},
      {&kTiltoscType, 3, 0, "Odd"},  {&kTiltoscType, 3, 1, "All"},   {&kDrumType, 10, 0, "LP"},
      {&kDrumType, 10, 1, "BP"},     {&kDrumType, 10, 2, "HP"},      {&kTfilterType, 5, 64, "64"},
      {&kMstoscType, 2, 0, "Off"},   {&kMstoscType, 2, 1, "Key"},    {&kMstoscType, 2, 127, "Key"},
      {&kOscType, 2, 64, "Key"},     {&kOscType, 9, 1, "On"},
  };
  typetest::CheckTexts(cases);
}

TEST_F(OscPanel, OscCStepsMuteBeforeFmAmountAndWraps) {
  const CBModuleOscc descriptor;
  // All six parameters appear once, ending at 0, where the round began. 5 coming before 4 shows
  // that the order is not simply that of the indices.
  EXPECT_EQ(typetest::EditRound(descriptor, 0), (std::vector<unsigned char>{1, 2, 3, 5, 4, 0}));
}

TEST_F(OscPanel, TheFrequencyReadOutFollowsCoarseAndFineAndKeepsItsModeAsCustomData) {
  const CBModuleTfilter descriptor;
  std::unique_ptr<CModule> module(descriptor.BuildNewModule());
  // The reference cast throws on a wrong module class, while the pointer cast after it yields
  // null, which the ASSERT catches before text is used. The read-out is found as the table's last
  // item, so a row appended after it breaks this lookup.
  auto& table = dynamic_cast<CTableModule&>(*module);
  auto* text = dynamic_cast<Infos::CMasterOscText*>(table.GetItem(table.GetItemCount() - 1));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetDependencies(), (std::vector<unsigned char>{0, 5}));
  CCustomData data;
  data.WriteCustomUBYTE(1);
  // The byte goes in through the module, not the read-out, so this also checks that the module
  // hands it on to the item that keeps it.
  module->SetCustomData(data);
  EXPECT_EQ(text->fMode, 1);
}

TEST_F(OscPanel, TheDrumsLedIsTheModuleLedAndItsPresetsFollowEveryParameterButMute) {
  const CBModuleDrum descriptor;
  std::unique_ptr<CModule> module(descriptor.BuildNewModule());
  auto& table = dynamic_cast<CTableModule&>(*module);
  // The last of the drum's 24 items, the same index its kCases row ends with.
  auto* led = dynamic_cast<CPnlGreenLed*>(table.GetItem(23));
  ASSERT_NE(led, nullptr);
  EXPECT_EQ(module->fLed, led);
  EXPECT_EQ(module->fBlink, 1);
  module->Blink(kLedGreen);
  EXPECT_TRUE(led->isOn);
  auto* presets = dynamic_cast<CPnlCustom*>(table.GetItem(22));
  ASSERT_NE(presets, nullptr);
  // Stops the test on a wrong size, since the loop below indexes entries 0 to 14 unchecked.
  ASSERT_EQ(presets->GetDependencies().size(), 15u);
  EXPECT_FALSE(presets->IsDependentOf(15));
  for (unsigned char p = 0; p < 15; ++p) EXPECT_EQ(presets->GetDependencies()[p], p);
}

// Faulty tables are reported when the first module is built.
using enum EPanelItemClass;
// One parameter and an order listing just it, shared by the faulty tables, so that their reports
// come from the item rows alone.
const SModuleParamRow kOneParam[] = {{"P", 127, 0}};
const unsigned char kOneOrder[] = {0};
// The text depends on parameter 0, but the knob that carries it comes only in the next row.
const SPanelItemRow kDependsAhead[] = {
    {.fClass = kDefaultText, .fX = 0, .fY = 0, .fMember = "fDInfo0", .fWidth = 32, .fDeps = Deps<0>},
    {EPanelItemClass::kSmallKnob, 40, 0, "fCP"},
};
// Marks a knob as the module's LED, though it is no LED item.
const SPanelItemRow kLedOnAKnob[] = {
    {.fClass = EPanelItemClass::kSmallKnob, .fX = 0, .fY = 0, .fMember = "fCP", .fLed = kModuleLed},
};
// Two rows claim the module LED, while a module has a single fLed.
const SPanelItemRow kTwoModuleLeds[] = {
    {EPanelItemClass::kSmallKnob, 0, 0, "fCP"},
    {.fClass = EPanelItemClass::kGreenLed, .fX = 40, .fY = 0, .fMember = "fDInfo0", .fLed = kModuleLed},
    {.fClass = EPanelItemClass::kGreenLed, .fX = 60, .fY = 0, .fMember = "fDInfo1", .fLed = kModuleLed},
};
// The dependency is in order here, knob first; the fault is that this read-out keeps its mode as
// custom data and Faulty declares none.
const SPanelItemRow kUndeclaredCustomByte[] = {
    {EPanelItemClass::kSmallKnob, 0, 0, "fCP"},
    {.fClass = kMasterOscText, .fX = 40, .fY = 0, .fMember = "fDInfo0", .fWidth = 55, .fDeps = Deps<0>},
};

// The span only views its rows, so they must outlive the table; the arrays above do, having static
// storage.
SModuleTypeTable Faulty(std::span<const SPanelItemRow> items) {
  return {.fType = 120, .fBitmapID = 0, .fHintText = "Faulty", .fDefName = "Faulty", .fPanelHight = 2,
          .fLoad = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, .fParams = kOneParam, .fEditOrder = kOneOrder,
          .fItems = items};
}

TEST_F(OscPanel, AFaultyItemTableIsReportedAndStillBuildsASafeModule) {
  for (const std::span<const SPanelItemRow> items :
       {std::span<const SPanelItemRow>(kDependsAhead), std::span<const SPanelItemRow>(kLedOnAKnob),
        std::span<const SPanelItemRow>(kTwoModuleLeds), std::span<const SPanelItemRow>(kUndeclaredCustomByte)}) {
    // A fresh recorder for each table, in place before the descriptor and module are built, keeps
    // the counts apart.
    testsupport::AssertionRecorder asserts;
    const SModuleTypeTable table = Faulty(items);
    const CModuleTypeDescriptor descriptor(table);
    std::unique_ptr<CModule> module(descriptor.BuildNewModule());
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->GetParamCount(), 1);
    // Exactly one report, so a fault that sets off a second one fails too. Three tables start with
    // "fCP", so the message adds the row count: 1, 3 or 2 tells them apart.
    EXPECT_EQ(asserts.Count(), 1) << items.front().fMember << " " << items.size();
  }
}

}  // namespace
