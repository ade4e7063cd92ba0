// The "Filter" module types: each built from its tables has the counts,
// connector kinds, custom bytes, DSP cost, palette place, morph rule,
// dependencies and module LED its type has, and its own display texts read
// as the panel says.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Panel/PanelTestSupport.h"
#include "portable/Modules/FilterTypes.h"
#include "portable/Modules/Module.h"
#include "portable/Modules/ModuleFactory.h"
#include "portable/Modules/TableModule.h"
#include "portable/Panel/PanelHole.h"
#include "portable/Panel/PanelLed.h"
#include "portable/Panel/panelCustom.h"
#include "portable/Patch/PatchLoad.h"
#include "support/AssertionRecorder.h"

namespace {

using NSRavlin::CLocalRect;

// Counts typed from the types' descriptions, apart from their tables.
struct SCounts {
  const SModuleTypeTable* fTable;
  unsigned char fType, fParams, fRows, fItems, fCustomBytes;
  const char* fInputs;   // one letter per input: 'a' audio, 'c' control
  const char* fOutputs;  // as above
  uint16_t fToolbarIndex;  // place in the "Filter" palette, gaps counted
  unsigned char fDynMem;
  std::vector<unsigned char> fFrozen;  // the parameters that offer no morph
  signed char fModuleLed;              // the module LED's item, -1 without
};

const std::vector<unsigned char> kNone;

const SCounts kCounts[] = {
    {&kFilterfType, 86, 1, 2, 4, 0, "a", "a", 0, 23, kNone, -1},
    {&kFiltergType, 87, 1, 2, 4, 0, "a", "a", 1, 23, kNone, -1},
    {&kFilterbType, 50, 3, 4, 9, 1, "a", "aaa", 2, 32, kNone, -1},
    {&kFilteraType, 49, 4, 5, 11, 1, "ca", "aaa", 4, 36, kNone, -1},
    {&kFiltercType, 51, 10, 6, 18, 1, "aaaa", "a", 5, 60, {0}, -1},
    {&kFilterhType, 92, 7, 6, 14, 1, "cca", "a", 6, 48, kNone, -1},
    {&kFormfltType, 45, 9, 5, 16, 0, "acc", "a", 8, 55, {0, 1, 2}, -1},
    {&kVocoderType, 108, 19, 8, 24, 0, "aa", "a", 9, 95,
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18}, -1},
    {&kFilterBankType, 32, 15, 7, 18, 0, "a", "a", 10, 79, kNone, -1},
    {&kEqpeakType, 103, 5, 4, 12, 0, "a", "a", 12, 39, kNone, 11},
    {&kEqshelvType, 104, 5, 4, 11, 0, "a", "a", 13, 39, kNone, 10},
};

const std::vector<unsigned char> kSixteenBands = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

std::string Kinds(const CModule& module, bool outputs) {
  std::string kinds;
  const unsigned char count = outputs ? module.GetOutputCount() : module.GetInputCount();
  for (unsigned char i = 0; i < count; ++i) {
    const CPnlHole* hole = outputs ? static_cast<const CPnlHole*>(module.fOutHoleList[i])
                                   : static_cast<const CPnlHole*>(module.fInHoleList[i]);
    kinds += hole->GetColor() == kAudio ? 'a' : hole->GetColor() == kControl ? 'c' : '?';
  }
  return kinds;
}

class FilterTypes : public paneltest::PainterTest, public ::testing::WithParamInterface<SCounts> {};

TEST_P(FilterTypes, BuildsCompleteWithItsCountsAndEveryItemInsideThePanel) {
  const SCounts& c = GetParam();
  testsupport::AssertionRecorder asserts;
  const CModuleTypeDescriptor descriptor(*c.fTable);
  EXPECT_TRUE(descriptor.DebugCheckInited());
  EXPECT_EQ(descriptor.GetParamCount(), c.fParams);
  EXPECT_EQ(descriptor.GetPanelHeight(), c.fRows);
  EXPECT_EQ(descriptor.GetModuleResourceSpec()->fDynMem, c.fDynMem);
  std::unique_ptr<CModule> module(descriptor.BuildNewModule());
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->GetParamCount(), c.fParams);
  EXPECT_EQ(Kinds(*module, false), c.fInputs);
  EXPECT_EQ(Kinds(*module, true), c.fOutputs);
  EXPECT_EQ(module->GetCustomData().GetSize(), c.fCustomBytes);
  auto* table = dynamic_cast<CTableModule*>(module.get());
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->GetItemCount(), c.fItems);
  const CLocalRect panel = module->GetRect();
  for (size_t i = 0; i < table->GetItemCount(); ++i) {
    const CLocalRect r = table->GetItem(i)->GetRect();
    EXPECT_GE(r.fLeft, 0) << i;
    EXPECT_GE(r.fTop, 0) << i;
    EXPECT_LE(r.fRight, panel.fRight - panel.fLeft) << i;
    EXPECT_LE(r.fBottom, panel.fBottom - panel.fTop) << i;
  }
  if (c.fModuleLed < 0) {
    EXPECT_EQ(module->fLed, nullptr);
    EXPECT_EQ(module->fBlink, 0);
  } else {
    EXPECT_EQ(module->fLed, dynamic_cast<CPnlClipLed*>(table->GetItem(static_cast<size_t>(c.fModuleLed))));
    EXPECT_NE(module->fLed, nullptr);
    EXPECT_EQ(module->fBlink, 1);
  }
  unsigned char other = 0;
  for (unsigned char p = 0; p < descriptor.GetParamCount(); ++p) {
    const bool frozen = std::find(c.fFrozen.begin(), c.fFrozen.end(), p) != c.fFrozen.end();
    EXPECT_EQ(descriptor.IsParamMorphable(p), !frozen) << int(p);
    EXPECT_FALSE(descriptor.IsParamLinked(p, other)) << int(p);
    for (unsigned v = 0; v <= descriptor.GetParamSpec(p).fMax; ++v) {
      std::string text;
      descriptor.GetParamText(p, static_cast<unsigned char>(v), *module, text);
      EXPECT_FALSE(text.empty()) << int(p) << " " << v;
    }
  }
  EXPECT_TRUE(asserts.None());
}

TEST_P(FilterTypes, TheFactoryPlacesItInTheFilterPalette) {
  const SCounts& c = GetParam();
  const CModuleFactory factory;
  const CBuildModule* descriptor = factory.GetModuleBuilder(c.fType);
  ASSERT_NE(descriptor, nullptr);
  EXPECT_EQ(factory.GetCategoryName(descriptor->GetCategoryIndex()), "Filter");
  EXPECT_EQ(descriptor->GetToolbarIndex(), c.fToolbarIndex);
  std::string hint;
  descriptor->GetToolbarHintText(hint);
  EXPECT_EQ(hint.rfind(c.fTable->fHintText, 0), 0u) << hint;
  std::unique_ptr<CModule> module(factory.CreateModuleFromType(c.fType));
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->fName, c.fTable->fDefName);
}

INSTANTIATE_TEST_SUITE_P(Types, FilterTypes, ::testing::ValuesIn(kCounts));

class FilterPanel : public paneltest::PainterTest {};

// What an info text, graph or preset item depends on, in order.
struct SDepsCase {
  const SModuleTypeTable* fTable;
  size_t fItem;
  std::vector<unsigned char> fDeps;
};

TEST_F(FilterPanel, ReadOutsAndGraphsFollowTheirParametersInOrder) {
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
    auto* custom = dynamic_cast<CPnlCustom*>(table.GetItem(c.fItem));
    ASSERT_NE(custom, nullptr) << c.fTable->fDefName << " " << c.fItem;
    EXPECT_EQ(custom->GetDependencies(), c.fDeps) << c.fTable->fDefName << " " << c.fItem;
  }
}

struct STextCase {
  const SModuleTypeTable* fTable;
  unsigned char fParam, fValue;
  const char* fText;
};

TEST_F(FilterPanel, OwnAndSharedDisplayTextsReadAsThePanelNamesThem) {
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
  for (const STextCase& c : cases) {
    const CModuleTypeDescriptor descriptor(*c.fTable);
    std::unique_ptr<CModule> module(descriptor.BuildNewModule());
    std::string text;
    descriptor.GetParamText(c.fParam, c.fValue, *module, text);
    EXPECT_EQ(text, c.fText) << c.fTable->fDefName << " " << int(c.fParam) << " " << int(c.fValue);
  }
  // Values beyond the switches' maxima keep the last text.
  EXPECT_EQ(CBModuleFilterc::ParamTextType(200), "BR");
  EXPECT_EQ(CBModuleFilterc::ParamTextSlope(200), "24dB");
  EXPECT_EQ(CBModuleFilterh::ParamTextType(200), "24 dB");
  EXPECT_EQ(CBModuleEqshelv::ParamTextHiLo(200), "High");
}

TEST_F(FilterPanel, AVowelBeyondTheTableIsReportedAndShownAsUnknown) {
  testsupport::AssertionRecorder asserts;
  EXPECT_EQ(CBModuleFormflt::ParamTextVovel(9), "?");
  EXPECT_EQ(CBModuleFormflt::ParamTextVovel(255), "?");
  EXPECT_EQ(asserts.Count(), 2);
}

struct SEditOrderCase {
  const SModuleTypeTable* fTable;
  std::vector<unsigned char> fWalk;  // from the first entry, wrapping back to it
};

TEST_F(FilterPanel, TheNextParameterCommandWalksTheEditOrderAndWraps) {
  const SEditOrderCase cases[] = {
      {&kFiltercType, {3, 4, 1, 5, 6, 0, 7, 2, 8, 9, 3}},
      {&kFormfltType, {3, 0, 1, 2, 4, 5, 6, 7, 8, 3}},
      {&kVocoderType, {17, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 18, 16, 17}},
  };
  for (const SEditOrderCase& c : cases) {
    const CModuleTypeDescriptor descriptor(*c.fTable);
    unsigned char at = c.fWalk.front();
    for (size_t i = 1; i < c.fWalk.size(); ++i) {
      at = descriptor.GetNextParamFrom(at);
      EXPECT_EQ(at, c.fWalk[i]) << c.fTable->fDefName << " step " << i;
    }
  }
}

struct SDefaultsCase {
  const SModuleTypeTable* fTable;
  std::vector<unsigned char> fValues;  // every parameter's default, by number
};

TEST_F(FilterPanel, ANewModuleHasItsDefaults) {
  const SDefaultsCase cases[] = {
      {&kFilterfType, {64}},
      {&kFilterbType, {60, 0, 1}},
      {&kFiltercType, {0, 1, 0, 60, 64, 0, 0, 1, 0, 0}},
      {&kFilterhType, {60, 64, 0, 0, 0, 2, 0}},
      {&kFormfltType, {0, 1, 2, 100, 64, 0, 64, 0, 64}},
      {&kVocoderType, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 64, 0, 0}},
      {&kFilterBankType, {127, 127, 127, 127, 127, 127, 127, 127, 127, 127, 127, 127, 127, 127, 0}},
      {&kEqpeakType, {60, 64, 64, 0, 127}},
      {&kEqshelvType, {60, 64, 0, 0, 127}},
  };
  for (const SDefaultsCase& c : cases) {
    const CModuleTypeDescriptor descriptor(*c.fTable);
    std::unique_ptr<CModule> module(descriptor.BuildNewModule());
    ASSERT_EQ(module->GetParamCount(), c.fValues.size());
    for (unsigned char p = 0; p < module->GetParamCount(); ++p)
      EXPECT_EQ(module->GetParam(p), c.fValues[p]) << c.fTable->fDefName << " " << int(p);
  }
}

}  // namespace
