// The "Filter" module types: each built from its tables has the counts,
// connector kinds, custom bytes, DSP cost, palette place, morph rule,
// dependencies and module LED its type has, and its own display texts read
// as the panel says.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Modules/TypeTableTestSupport.h"
#include "Panel/PanelTestSupport.h"
#include "portable/Modules/FilterTypes.h"
#include "portable/Panel/PanelLed.h"

namespace {

using typetest::Bytes;
using typetest::STextCase;
using typetest::STypeCase;

// The first byte list is indexed by parameter number; in the kVocoderType row parameters 0 to 15
// default to 1 to 16. The two equalizer rows also fill the last member of STypeCase, which the
// other rows leave at its default. Both parameterized tests below run on these rows.
const STypeCase kCases[] = {
    {&kFilterfType, 86, 2, 4, 0, 23, 0, "A", "A", Bytes<64>, {}, {}, false, 0},
    {&kFiltergType, 87, 2, 4, 0, 23, 1, "A", "A", Bytes<64>, {}, {}, false, 0},
    {&kFilterbType, 50, 4, 9, 1, 32, 2, "A", "AAA", Bytes<60, 0, 1>, {}, {}, false, 0},
    {&kFilteraType, 49, 5, 11, 1, 36, 4, "CA", "AAA", Bytes<60, 64, 0, 0>, {}, {}, false, 0},
    {&kFiltercType, 51, 6, 18, 1, 60, 5, "AAAA", "A", Bytes<0, 1, 0, 60, 64, 0, 0, 1, 0, 0>, Bytes<0>, {}, false, 0},
    {&kFilterhType, 92, 6, 14, 1, 48, 6, "CCA", "A", Bytes<60, 64, 0, 0, 0, 2, 0>, {}, {}, false, 0},
    {&kFormfltType, 45, 5, 16, 0, 55, 8, "ACC", "A", Bytes<0, 1, 2, 100, 64, 0, 64, 0, 64>, Bytes<0, 1, 2>, {},
     false, 0},
    {&kVocoderType, 108, 8, 24, 0, 95, 9, "AA", "A",
     Bytes<1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 64, 0, 0>,
     Bytes<0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18>, {}, false, 0},
    {&kFilterBankType, 32, 7, 18, 0, 79, 10, "A", "A",
     Bytes<127, 127, 127, 127, 127, 127, 127, 127, 127, 127, 127, 127, 127, 127, 0>, {}, {}, false, 0},
    {&kEqpeakType, 103, 4, 12, 0, 39, 12, "A", "A", Bytes<60, 64, 64, 0, 127>, {}, {}, true, 1, 11},
    {&kEqshelvType, 104, 4, 11, 0, 39, 13, "A", "A", Bytes<60, 64, 0, 0, 127>, {}, {}, true, 1, 10},
};

// The dependencies shared by items 22 and 23 of the vocoder. Parameters 16 to 18 of that type are
// left out on purpose of the check: an item that also listed one of them would fail it.
const std::vector<unsigned char> kSixteenBands = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

// The row comes in through WithParamInterface because PainterTest already supplies the googletest
// base class.
class FilterTypes : public paneltest::PainterTest, public ::testing::WithParamInterface<STypeCase> {};

TEST_P(FilterTypes, BuildsCompleteWithItsCountsAndEveryItemInsideThePanel) { typetest::CheckBuiltType(GetParam()); }

TEST_P(FilterTypes, TheFactoryPlacesItInTheFilterPalette) { typetest::CheckPlaceInPalette(GetParam(), "Filter"); }

// The eleven rows run as numbers 0 to 10 in table order, so a failing test's number is the row's
// index in kCases.
INSTANTIATE_TEST_SUITE_P(Types, FilterTypes, ::testing::ValuesIn(kCases));

// For tests that choose their own types. They are TEST_F tests and get no row, so GetParam() is
// not available to them.
class FilterPanel : public paneltest::PainterTest {};

// What an info text, graph or preset item depends on, in order.
struct SDepsCase {
  const SModuleTypeTable* fTable;
  size_t fItem;
  // Order counts, as the vectors are compared element by element.
  std::vector<unsigned char> fDeps;
};

TEST_F(FilterPanel, ReadOutsAndGraphsFollowTheirParametersInOrder) {
  // Lists follow the order of reading, not of numbering: item 17 of kFiltercType starts with 3 and
  // 6 before 0 and 1, and does not take 2, 4, 5 or 8. Item 17 of kFilterBankType stops at 13,
  // leaving out the on/off parameter 14.
  const SDepsCase cases[] = {
      {&kFilterfType, 3, {0}},
      {&kFilterbType, 7, {0}},
      {&kFilterbType, 8, {1}},
      {&kFilteraType, 9, {0}},
      {&kFilteraType, 10, {2}},
      {&kFiltercType, 15, {3}},
      {&kFiltercType, 16, {6}},
      {&kFiltercType, 17, {3, 6, 0, 1, 7, 9}},
      {&kFilterhType, 11, {0}},
      {&kFilterhType, 12, {2}},
      {&kFilterhType, 13, {0, 2, 5, 6}},
      {&kFormfltType, 13, {0}},
      {&kFormfltType, 14, {1}},
      {&kFormfltType, 15, {2}},
      {&kVocoderType, 22, kSixteenBands},
      {&kVocoderType, 23, kSixteenBands},
      {&kFilterBankType, 17, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
      {&kEqpeakType, 7, {0}},
      {&kEqpeakType, 8, {1}},
      {&kEqpeakType, 9, {0, 1, 2}},
      {&kEqpeakType, 10, {2}},
      {&kEqshelvType, 7, {0}},
      {&kEqshelvType, 8, {1}},
      {&kEqshelvType, 9, {0, 1, 2}},
  };
  for (const SDepsCase& c : cases) {
    const CModuleTypeDescriptor descriptor(*c.fTable);
    std::unique_ptr<CModule> module(descriptor.BuildNewModule());
    auto& table = dynamic_cast<CTableModule&>(*module);
    // Null when the item is not a CPnlCustom, as when an item added to the table shifts the
    // indexes. The ASSERT then ends the test and names the row.
    auto* custom = dynamic_cast<CPnlCustom*>(table.GetItem(c.fItem));
    ASSERT_NE(custom, nullptr) << c.fTable->fDefName << " " << c.fItem;
    EXPECT_EQ(custom->GetDependencies(), c.fDeps) << c.fTable->fDefName << " " << c.fItem;
  }
}

TEST_F(FilterPanel, OwnAndSharedDisplayTextsReadAsThePanelNamesThem) {
  // The kEqpeakType widths fit (128 - value) / 64 octaves: 0 gives 2.00, 64 gives 1.00, and 127
  // gives 1 / 64, rounded to 0.02. Parameter 6 of kFormfltType reads "+64" at 127, one more than
  // 127 - 64. The slope texts differ in spacing between types, "12dB" for kFiltercType and "12 dB"
  // for kFilterhType.
  const STextCase cases[] = {
      {&kFiltercType, 0, 0, "LP"},    {&kFiltercType, 0, 1, "BP"},    {&kFiltercType, 0, 2, "HP"},
      {&kFiltercType, 0, 3, "BR"},    {&kFiltercType, 7, 0, "12dB"},  {&kFiltercType, 7, 1, "24dB"},
      {&kFiltercType, 1, 1, "1"},     {&kFiltercType, 9, 1, "On"},    {&kFilterbType, 2, 0, "Off"},
      {&kFilterbType, 2, 1, "On"},    {&kFilterhType, 5, 0, "12 dB"}, {&kFilterhType, 5, 1, "18 dB"},
      {&kFilterhType, 5, 2, "24 dB"}, {&kFilteraType, 1, 64, "Key"},  {&kFilterbType, 1, 100, "100"},
      {&kFormfltType, 0, 0, "A"},     {&kFormfltType, 1, 7, "AE"},    {&kFormfltType, 2, 8, "OE"},
      {&kFormfltType, 6, 127, "+64"}, {&kVocoderType, 0, 0, "Off"},   {&kVocoderType, 15, 16, "16"},
      {&kVocoderType, 17, 1, "On"},   {&kFilterBankType, 14, 1, "On"}, {&kFilterBankType, 13, 127, "127"},
      {&kEqpeakType, 2, 0, "2.00 Oct"}, {&kEqpeakType, 2, 64, "1.00 Oct"}, {&kEqpeakType, 2, 127, "0.02 Oct"},
      {&kEqshelvType, 2, 0, "Low"},   {&kEqshelvType, 2, 1, "High"},
  };
  typetest::CheckTexts(cases);
  // Values beyond the switches' maxima keep the last text.
  EXPECT_EQ(CBModuleFilterc::ParamTextType(200), "BR");
  // 200 lies far past the two slopes, 0 and 1. No recorder is set up here, so these lines check
  // the returned text and say nothing about reports.
  EXPECT_EQ(CBModuleFilterc::ParamTextSlope(200), "24dB");
  EXPECT_EQ(CBModuleFilterh::ParamTextType(200), "24 dB");
  EXPECT_EQ(CBModuleEqshelv::ParamTextHiLo(200), "High");
}

TEST_F(FilterPanel, TheEqualizersModuleLedIsAClipLed) {
  for (const SModuleTypeTable* type : {&kEqpeakType, &kEqshelvType}) {
    const CModuleTypeDescriptor descriptor(*type);
    std::unique_ptr<CModule> module(descriptor.BuildNewModule());
    // A missing LED also fails here, since the cast of a null pointer is null.
    EXPECT_NE(dynamic_cast<CPnlClipLed*>(module->fLed), nullptr) << type->fDefName;
  }
}

TEST_F(FilterPanel, AVowelBeyondTheTableIsReportedAndShownAsUnknown) {
  // Must be in place before the two calls so that both reports are counted. 9 follows directly on
  // 8, which reads "OE", and 255 is the largest value the parameter type holds. Unlike the switch
  // texts above, a vowel out of range does not fall back to the last name.
  testsupport::AssertionRecorder asserts;
  EXPECT_EQ(CBModuleFormflt::ParamTextVovel(9), "?");
  EXPECT_EQ(CBModuleFormflt::ParamTextVovel(255), "?");
  EXPECT_EQ(asserts.Count(), 2);
}

struct SEditOrderCase {
  const SModuleTypeTable* fTable;
  // The parameter the walk starts from; it is not the first entry of fRound but its last.
  unsigned char fFrom;
  std::vector<unsigned char> fRound;  // wrapping back to fFrom
};

TEST_F(FilterPanel, TheNextParameterCommandWalksTheEditOrderAndWraps) {
  // From 3, kFiltercType goes to 4, 1, 5 and so on, and meets its ten parameters once apiece
  // before returning to 3. The kVocoderType row starts at 17 to show the wrap to 0 at once; after
  // 15 it visits 18 before 16. Starting elsewhere on the same cycle rotates the list, so fFrom and
  // fRound have to be changed together.
  const SEditOrderCase cases[] = {
      {&kFiltercType, 3, {4, 1, 5, 6, 0, 7, 2, 8, 9, 3}},
      {&kFormfltType, 3, {0, 1, 2, 4, 5, 6, 7, 8, 3}},
      {&kVocoderType, 17, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 18, 16, 17}},
  };
  for (const SEditOrderCase& c : cases) {
    const CModuleTypeDescriptor descriptor(*c.fTable);
    EXPECT_EQ(typetest::EditRound(descriptor, c.fFrom), c.fRound) << c.fTable->fDefName;
  }
}

}  // namespace
