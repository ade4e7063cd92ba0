// The slave oscillator module types: each built from its tables has the
// counts, connectors, defaults, morph rules and palette place its type has;
// the detune pair feeds the ratio read-out and the partial stepper.

#include <gtest/gtest.h>

#include "Modules/TypeTableTestSupport.h"
#include "Panel/PanelTestSupport.h"
#include "portable/Modules/Infos.h"
#include "portable/Panel/PanelInfo.h"
#include "portable/Modules/SlaveOscTypes.h"

namespace {

using typetest::Bytes;
using typetest::STextCase;
using typetest::STypeCase;

// Each row lists, in the order of STypeCase, the type id, rows, items, custom bytes, dynamic
// memory, palette place, connector kinds, defaults, unmorphable parameters and linked pairs. The
// defaults need one entry per parameter, as CheckBuiltType asserts the count before it goes on.
// For kOscjType, 24 defaults are six triples of 64, 64, 100 followed by six switches; its linked
// pairs are the first two of each triple, so 2, 5, 8 and so on stay out of them.
const STypeCase kCases[] = {
    {&kOschType, 14, 4, 12, 1, 40, 7, "SAAA", "A", Bytes<64, 64, 0, 0, 0>, {}, Bytes<0, 1>, false},
    {&kOscdType, 10, 3, 10, 1, 40, 8, "SA", "A", Bytes<64, 64, 64, 0, 0>, {}, Bytes<0, 1>, false},
    {&kOsceType, 11, 3, 9, 1, 36, 9, "SA", "A", Bytes<64, 64, 0, 0>, {}, Bytes<0, 1>, false},
    {&kOscfType, 12, 3, 9, 1, 36, 10, "SA", "A", Bytes<64, 64, 0, 0>, {}, Bytes<0, 1>, false},
    {&kOscgType, 13, 3, 10, 1, 36, 11, "SAA", "A", Bytes<64, 64, 0, 0>, {}, Bytes<0, 1>, false},
    {&kOscjType, 106, 10, 46, 0, 115, 12, "SAAAAAAAA", "A",
     Bytes<64, 64, 100, 64, 64, 100, 64, 64, 100, 64, 64, 100, 64, 64, 100, 64, 64, 100, 0, 1, 1, 1, 1, 1>,
     Bytes<18, 19, 20, 21, 22, 23>, Bytes<0, 1, 3, 4, 6, 7, 9, 10, 12, 13, 15, 16>, false},
    {&kOscopType, 85, 3, 11, 1, 40, 13, "SAA", "A", Bytes<64, 64, 0, 0, 0>, Bytes<2>, Bytes<0, 1>, false},
};

// Joins the panel fixture with a row of kCases, so both tests below run once per type and a
// failure names the row.
class SlaveOscTypes : public paneltest::PainterTest, public ::testing::WithParamInterface<STypeCase> {};

TEST_P(SlaveOscTypes, BuildsCompleteWithItsCountsDefaultsAndMorphRules) { typetest::CheckBuiltType(GetParam()); }

TEST_P(SlaveOscTypes, TheFactoryPlacesItInTheOscPalette) { typetest::CheckPlaceInPalette(GetParam(), "Osc"); }

INSTANTIATE_TEST_SUITE_P(Types, SlaveOscTypes, ::testing::ValuesIn(kCases));

class SlaveOscPanel : public paneltest::PainterTest {};

// Every detune pair feeds one ratio read-out and one partial stepper; a new
// slave reads 1:1.
TEST_F(SlaveOscPanel, EachDetunePairFeedsItsReadOutAndItsPartialStepper) {
  // One linked pair and the two items that must follow it. Only the coarse number is given,
  // because the fine parameter is taken to be fCoarse + 1.
  struct SPairCase {
    const SModuleTypeTable* fTable;
    size_t fReadOut, fStepper;  // item indices
    unsigned char fCoarse;
    int16_t fStepperWidth, fStepperHeight;
  };
  // The last three rows sample partials 0, 2 and 5 of kOscjType: partial n has its coarse
  // parameter at 3n, its read-out at item 34 + n and its stepper at 40 + n. Its steppers stand
  // upright, 11 by 21, where the other types' lie flat.
  const SPairCase cases[] = {
      {&kOschType, 10, 11, 0, 21, 11},  {&kOscdType, 8, 9, 0, 21, 11},  {&kOsceType, 7, 8, 0, 21, 11},
      {&kOscfType, 7, 8, 0, 21, 11},    {&kOscgType, 8, 9, 0, 21, 11},  {&kOscopType, 9, 10, 0, 21, 11},
      {&kOscjType, 34, 40, 0, 11, 21},  {&kOscjType, 36, 42, 6, 11, 21}, {&kOscjType, 39, 45, 15, 11, 21},
  };
  for (const SPairCase& c : cases) {
    SCOPED_TRACE(std::string(c.fTable->fDefName) + " " + std::to_string(c.fCoarse));
    const CModuleTypeDescriptor descriptor(*c.fTable);
    std::unique_ptr<CModule> module(descriptor.BuildNewModule());
    auto& table = dynamic_cast<CTableModule&>(*module);
    auto* readOut = dynamic_cast<CPnlInfoTextABC*>(table.GetItem(c.fReadOut));
    auto* stepper = dynamic_cast<CPnlCustom*>(table.GetItem(c.fStepper));
    ASSERT_NE(readOut, nullptr);
    ASSERT_NE(stepper, nullptr);
    // The comparison is by order as well as content: the coarse parameter has to come first.
    const std::vector<unsigned char> pair = {c.fCoarse, static_cast<unsigned char>(c.fCoarse + 1)};
    EXPECT_EQ(readOut->GetDependencies(), pair);
    EXPECT_EQ(stepper->GetDependencies(), pair);
    const NSRavlin::CLocalRect r = stepper->GetRect();
    EXPECT_EQ(r.fRight - r.fLeft, c.fStepperWidth);
    EXPECT_EQ(r.fBottom - r.fTop, c.fStepperHeight);
    std::string text;
    readOut->GetText(text);
    EXPECT_EQ(text, "1:1");
    // Twelve steps above the default of 64 are an octave, so the ratio doubles while the fine
    // parameter keeps its default.
    module->SetParam(c.fCoarse, 76);
    readOut->GetText(text);
    EXPECT_EQ(text, "2:1");
  }
}

TEST_F(SlaveOscPanel, TheRatioReadOutKeepsItsModeAsTheModulesCustomByte) {
  const CBModuleOsch descriptor;
  std::unique_ptr<CModule> module(descriptor.BuildNewModule());
  auto& table = dynamic_cast<CTableModule&>(*module);
  auto* readOut = dynamic_cast<Infos::CSlaveOscText*>(table.GetItem(10));
  ASSERT_NE(readOut, nullptr);
  EXPECT_EQ(readOut->fMode, 0);
  CCustomData data;
  // The value 2 differs from the initial mode 0, so the last check can pass only if the byte
  // reached the read-out.
  data.WriteCustomUBYTE(2);
  module->SetCustomData(data);
  EXPECT_EQ(readOut->fMode, 2);
}

TEST_F(SlaveOscPanel, TheSineBankStepsDetunesFinesMutesThenLevelsAndWraps) {
  const CBModuleOscj descriptor;
  // Starting from 17, the last entry, the first step must wrap to 0; after 24 steps, one per
  // parameter, the round is back at 17.
  const std::vector<unsigned char> expected = {0,  3,  6,  9,  12, 15, 1, 4, 7,  10, 13, 16,
                                               18, 19, 20, 21, 22, 23, 2, 5, 8, 11, 14, 17};
  EXPECT_EQ(typetest::EditRound(descriptor, 17), expected);
}

TEST_F(SlaveOscPanel, SlaveCAndSlaveDBuildIdenticalPanels) {
  const CBModuleOsce c;
  const CBModuleOscf d;
  std::unique_ptr<CModule> mc(c.BuildNewModule());
  std::unique_ptr<CModule> md(d.BuildNewModule());
  auto& tc = dynamic_cast<CTableModule&>(*mc);
  auto& td = dynamic_cast<CTableModule&>(*md);
  // Has to hold before the loop, which uses one index for both panels.
  ASSERT_EQ(tc.GetItemCount(), td.GetItemCount());
  for (size_t i = 0; i < tc.GetItemCount(); ++i) {
    const NSRavlin::CLocalRect a = tc.GetItem(i)->GetRect();
    const NSRavlin::CLocalRect b = td.GetItem(i)->GetRect();
    // Binding references first lets typeid look at the item's dynamic type without a call inside
    // its operand.
    const auto& itemC = *tc.GetItem(i);
    const auto& itemD = *td.GetItem(i);
    EXPECT_EQ(typeid(itemC), typeid(itemD)) << i;
    EXPECT_TRUE(a.fLeft == b.fLeft && a.fTop == b.fTop && a.fRight == b.fRight && a.fBottom == b.fBottom) << i;
  }
  // Both types have four parameters by their rows in kCases, so the count of c serves for d too.
  for (unsigned char p = 0; p < c.GetParamCount(); ++p)
    EXPECT_STREQ(c.GetParamSpec(p).fName, d.GetParamSpec(p).fName);
  // Shows that the two descriptors do not simply share one table.
  EXPECT_NE(c.GetModuleResourceSpec()->fACyc, d.GetModuleResourceSpec()->fACyc);
}

TEST_F(SlaveOscPanel, DisplayTextsOfTheSlaveParameters) {
  // The fine parameter reads as an offset from its centre, so 0 gives -64, while the level of
  // kOscjType shows its raw value.
  const STextCase cases[] = {
      {&kOschType, 0, 64, "0"},   {&kOschType, 1, 0, "-64"},  {&kOschType, 4, 1, "On"},
      {&kOscdType, 3, 5, "5"},    {&kOscopType, 2, 1, "On"},  {&kOscopType, 2, 0, "Off"},
      {&kOscjType, 2, 100, "100"}, {&kOscjType, 19, 1, "On"},
  };
  typetest::CheckTexts(cases);
}

}  // namespace
