// The master oscillator, noise and percussion module types: each built from
// its tables has the counts, custom bytes, DSP cost, palette place and
// read-outs its type has, and its own display texts read as the panel says.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Panel/PanelTestSupport.h"
#include "portable/Modules/Infos.h"
#include "portable/Modules/Module.h"
#include "portable/Modules/ModuleFactory.h"
#include "portable/Modules/OscTypes.h"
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
  unsigned char fType, fParams, fInputs, fOutputs, fRows, fItems, fCustomBytes;
  uint16_t fToolbarIndex;  // place in the "Osc" palette, gaps counted
  unsigned char fDynMem;
  signed char fSlaveOut;  // the slave output's number, -1 without
  signed char fFine;      // the fine pitch linked with parameter 0, -1 without
};

const SCounts kCounts[] = {
    {&kMstoscType, 97, 5, 2, 1, 3, 9, 1, 0, 40, 0, 1},
    {&kOscType, 7, 10, 5, 2, 6, 18, 1, 1, 60, 1, 1},
    {&kOscbType, 8, 9, 4, 2, 6, 16, 1, 2, 56, 1, 1},
    {&kOsccType, 9, 6, 3, 2, 4, 12, 1, 3, 44, 1, 1},
    {&kTiltoscType, 107, 10, 4, 2, 5, 17, 1, 4, 60, 1, 1},
    {&kNoisoscType, 96, 7, 3, 2, 4, 14, 1, 5, 48, 1, 1},
    {&kNoiseaType, 31, 1, 0, 1, 2, 2, 0, 15, 23, -1, -1},
    {&kTfilterType, 95, 7, 3, 1, 4, 12, 1, 17, 48, -1, 5},
    {&kDrumType, 58, 16, 3, 1, 9, 24, 0, 18, 83, -1, -1},
};

class OscTypes : public paneltest::PainterTest, public ::testing::WithParamInterface<SCounts> {};

TEST_P(OscTypes, BuildsCompleteWithItsCountsAndEveryItemInsideThePanel) {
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
  EXPECT_EQ(module->GetInputCount(), c.fInputs);
  EXPECT_EQ(module->GetOutputCount(), c.fOutputs);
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
  for (unsigned char o = 0; o < module->GetOutputCount(); ++o) {
    const bool slave = dynamic_cast<CPnlSlaveOutHole*>(module->fOutHoleList[o]) != nullptr;
    EXPECT_EQ(slave, o == c.fSlaveOut) << int(o);
  }
  unsigned char other = 0;
  EXPECT_EQ(descriptor.IsParamLinked(0, other), c.fFine >= 0);
  if (c.fFine >= 0) {
    EXPECT_EQ(other, c.fFine);
  }
  for (unsigned char p = 0; p < descriptor.GetParamCount(); ++p) {
    EXPECT_TRUE(descriptor.IsParamMorphable(p));
    for (unsigned v = 0; v <= descriptor.GetParamSpec(p).fMax; ++v) {
      std::string text;
      descriptor.GetParamText(p, static_cast<unsigned char>(v), *module, text);
      EXPECT_FALSE(text.empty()) << int(p) << " " << v;
    }
  }
  EXPECT_TRUE(asserts.None());
}

TEST_P(OscTypes, TheFactoryPlacesItInTheOscPalette) {
  const SCounts& c = GetParam();
  const CModuleFactory factory;
  const CBuildModule* descriptor = factory.GetModuleBuilder(c.fType);
  ASSERT_NE(descriptor, nullptr);
  EXPECT_EQ(factory.GetCategoryName(descriptor->GetCategoryIndex()), "Osc");
  EXPECT_EQ(descriptor->GetToolbarIndex(), c.fToolbarIndex);
  std::string hint;
  descriptor->GetToolbarHintText(hint);
  EXPECT_EQ(hint.rfind(c.fTable->fHintText, 0), 0u) << hint;
  std::unique_ptr<CModule> module(factory.CreateModuleFromType(c.fType));
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->fName, c.fTable->fDefName);
}

INSTANTIATE_TEST_SUITE_P(Types, OscTypes, ::testing::ValuesIn(kCounts));

class OscPanel : public paneltest::PainterTest {};

struct STextCase {
  const SModuleTypeTable* fTable;
  unsigned char fParam, fValue;
  const char* fText;
};

TEST_F(OscPanel, OwnAndSharedDisplayTextsReadAsThePanelNamesThem) {
  const STextCase cases[] = {
      {&kNoisoscType, 4, 0, "1"},    {&kNoisoscType, 4, 126, "127"}, {&kNoisoscType, 4, 127, "Rnd"},
      {&kTiltoscType, 3, 0, "Odd"},  {&kTiltoscType, 3, 1, "All"},   {&kDrumType, 10, 0, "LP"},
      {&kDrumType, 10, 1, "BP"},     {&kDrumType, 10, 2, "HP"},      {&kTfilterType, 5, 64, "64"},
      {&kMstoscType, 2, 0, "Off"},   {&kMstoscType, 2, 1, "Key"},    {&kMstoscType, 2, 127, "Key"},
      {&kOscType, 2, 64, "Key"},     {&kOscType, 9, 1, "On"},
  };
  for (const STextCase& c : cases) {
    const CModuleTypeDescriptor descriptor(*c.fTable);
    std::unique_ptr<CModule> module(descriptor.BuildNewModule());
    std::string text;
    descriptor.GetParamText(c.fParam, c.fValue, *module, text);
    EXPECT_EQ(text, c.fText) << c.fTable->fDefName << " " << int(c.fParam) << " " << int(c.fValue);
  }
}

TEST_F(OscPanel, ANewOscAHasItsPitchKbtAndPulseWidthCentred) {
  const CBModuleOsc descriptor;
  std::unique_ptr<CModule> module(descriptor.BuildNewModule());
  for (unsigned char p = 0; p < module->GetParamCount(); ++p)
    EXPECT_EQ(module->GetParam(p), p < 4 ? 64 : 0) << int(p);
}

TEST_F(OscPanel, OscCStepsMuteBeforeFmAmountAndWraps) {
  const CBModuleOscc descriptor;
  const unsigned char expected[] = {1, 2, 3, 5, 4, 0};
  unsigned char at = 0;
  for (const unsigned char next : expected) {
    at = descriptor.GetNextParamFrom(at);
    EXPECT_EQ(at, next);
  }
}

TEST_F(OscPanel, TheFrequencyReadOutFollowsCoarseAndFineAndKeepsItsModeAsCustomData) {
  const CBModuleTfilter descriptor;
  std::unique_ptr<CModule> module(descriptor.BuildNewModule());
  auto& table = dynamic_cast<CTableModule&>(*module);
  auto* text = dynamic_cast<Infos::CMasterOscText*>(table.GetItem(table.GetItemCount() - 1));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetDependencies(), (std::vector<unsigned char>{0, 5}));
  CCustomData data;
  data.WriteCustomUBYTE(1);
  module->SetCustomData(data);
  EXPECT_EQ(text->fMode, 1);
}

TEST_F(OscPanel, TheDrumsLedIsTheModuleLedAndItsPresetsFollowEveryParameterButMute) {
  const CBModuleDrum descriptor;
  std::unique_ptr<CModule> module(descriptor.BuildNewModule());
  auto& table = dynamic_cast<CTableModule&>(*module);
  auto* led = dynamic_cast<CPnlGreenLed*>(table.GetItem(23));
  ASSERT_NE(led, nullptr);
  EXPECT_EQ(module->fLed, led);
  EXPECT_EQ(module->fBlink, 1);
  module->Blink(kLedGreen);
  EXPECT_TRUE(led->isOn);
  auto* presets = dynamic_cast<CPnlCustom*>(table.GetItem(22));
  ASSERT_NE(presets, nullptr);
  ASSERT_EQ(presets->GetDependencies().size(), 15u);
  EXPECT_FALSE(presets->IsDependentOf(15));
  for (unsigned char p = 0; p < 15; ++p) EXPECT_EQ(presets->GetDependencies()[p], p);
}

// Faulty tables are reported when the first module is built.
using enum EPanelItemClass;
const SModuleParamRow kOneParam[] = {{"P", 127, 0}};
const unsigned char kOneOrder[] = {0};
const SPanelItemRow kDependsAhead[] = {
    {.fClass = kDefaultText, .fX = 0, .fY = 0, .fMember = "fDInfo0", .fWidth = 32, .fDeps = Deps<0>},
    {EPanelItemClass::kSmallKnob, 40, 0, "fCP"},
};
const SPanelItemRow kLedOnAKnob[] = {
    {.fClass = EPanelItemClass::kSmallKnob, .fX = 0, .fY = 0, .fMember = "fCP", .fLed = kModuleLed},
};
const SPanelItemRow kTwoModuleLeds[] = {
    {EPanelItemClass::kSmallKnob, 0, 0, "fCP"},
    {.fClass = EPanelItemClass::kGreenLed, .fX = 40, .fY = 0, .fMember = "fDInfo0", .fLed = kModuleLed},
    {.fClass = EPanelItemClass::kGreenLed, .fX = 60, .fY = 0, .fMember = "fDInfo1", .fLed = kModuleLed},
};
const SPanelItemRow kUndeclaredCustomByte[] = {
    {EPanelItemClass::kSmallKnob, 0, 0, "fCP"},
    {.fClass = kMasterOscText, .fX = 40, .fY = 0, .fMember = "fDInfo0", .fWidth = 55, .fDeps = Deps<0>},
};

SModuleTypeTable Faulty(std::span<const SPanelItemRow> items) {
  return {.fType = 120, .fBitmapID = 0, .fHintText = "Faulty", .fDefName = "Faulty", .fPanelHight = 2,
          .fLoad = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, .fParams = kOneParam, .fEditOrder = kOneOrder,
          .fItems = items};
}

TEST_F(OscPanel, AFaultyItemTableIsReportedAndStillBuildsASafeModule) {
  for (const std::span<const SPanelItemRow> items :
       {std::span<const SPanelItemRow>(kDependsAhead), std::span<const SPanelItemRow>(kLedOnAKnob),
        std::span<const SPanelItemRow>(kTwoModuleLeds), std::span<const SPanelItemRow>(kUndeclaredCustomByte)}) {
    testsupport::AssertionRecorder asserts;
    const SModuleTypeTable table = Faulty(items);
    const CModuleTypeDescriptor descriptor(table);
    std::unique_ptr<CModule> module(descriptor.BuildNewModule());
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->GetParamCount(), 1);
    EXPECT_EQ(asserts.Count(), 1) << items.front().fMember << " " << items.size();
  }
}

}  // namespace
