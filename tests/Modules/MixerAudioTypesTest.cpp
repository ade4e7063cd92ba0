// The mixer, audio and dynamics module types: each built from its tables
// has the counts, blink weight, DSP cost and palette place its type has,
// keeps its items inside its panel, and shows its own display texts.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Panel/PanelTestSupport.h"
#include "portable/Modules/MixerTypes.h"
#include "portable/Modules/Module.h"
#include "portable/Modules/ModuleFactory.h"
#include "portable/Modules/TableModule.h"
#include "portable/Panel/PanelLed.h"
#include "portable/Panel/panelCustom.h"
#include "support/AssertionRecorder.h"

namespace {

using NSRavlin::CLocalRect;

// Counts typed from the types' descriptions, apart from their tables.
struct SCounts {
  const SModuleTypeTable* fTable;
  const char* fCategory;
  unsigned char fType, fParams, fInputs, fOutputs, fRows, fItems, fBlink;
  uint16_t fToolbarIndex;  // place in the category's palette, gaps counted
  unsigned char fDynMem;
  bool fMorphable;  // every parameter, or none
};

const SCounts kCounts[] = {
    {&kMixlType, "Mixer", 19, 3, 3, 1, 2, 7, 0, 0, 31, true},
    {&kMixbigType, "Mixer", 40, 9, 8, 1, 4, 19, 1, 1, 55, true},
    {&kVcaType, "Mixer", 44, 1, 2, 1, 2, 4, 0, 3, 23, true},
    {&kMixsType, "Mixer", 18, 2, 3, 1, 3, 6, 0, 5, 27, true},
    {&kPanType, "Mixer", 47, 2, 2, 2, 3, 6, 0, 6, 27, true},
    {&kFade1t2Type, "Mixer", 113, 1, 1, 2, 2, 4, 0, 8, 23, true},
    {&kFade2t1Type, "Mixer", 114, 1, 2, 1, 2, 4, 0, 9, 23, true},
    {&kLvlmultType, "Mixer", 111, 2, 1, 1, 2, 5, 0, 10, 27, true},
    {&kLvladdType, "Mixer", 112, 2, 1, 1, 2, 5, 0, 11, 27, true},
    {&kOnoffType, "Mixer", 76, 1, 1, 1, 2, 3, 0, 13, 23, true},
    {&kKnobmuxType, "Mixer", 79, 6, 4, 1, 3, 11, 0, 15, 43, true},
    {&kKnobdemuxType, "Mixer", 88, 3, 1, 4, 3, 8, 0, 16, 31, true},
    {&kAmpType, "Mixer", 81, 1, 1, 1, 2, 4, 0, 18, 23, true},
};

class MixerAudioTypes : public paneltest::PainterTest, public ::testing::WithParamInterface<SCounts> {};

TEST_P(MixerAudioTypes, BuildsCompleteWithItsCountsAndEveryItemInsideThePanel) {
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
  EXPECT_EQ(module->GetCustomData().GetSize(), 0u);
  EXPECT_EQ(module->fBlink, c.fBlink);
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
  for (unsigned char p = 0; p < descriptor.GetParamCount(); ++p) {
    EXPECT_EQ(descriptor.IsParamMorphable(p), c.fMorphable) << int(p);
    EXPECT_LE(module->GetParam(p), descriptor.GetParamSpec(p).fMax) << int(p);
    for (unsigned v = 0; v <= descriptor.GetParamSpec(p).fMax; ++v) {
      std::string text;
      descriptor.GetParamText(p, static_cast<unsigned char>(v), *module, text);
      EXPECT_FALSE(text.empty()) << int(p) << " " << v;
    }
  }
  EXPECT_TRUE(asserts.None());
}

TEST_P(MixerAudioTypes, TheFactoryPlacesItInItsPalette) {
  const SCounts& c = GetParam();
  const CModuleFactory factory;
  const CBuildModule* descriptor = factory.GetModuleBuilder(c.fType);
  ASSERT_NE(descriptor, nullptr);
  EXPECT_EQ(factory.GetCategoryName(descriptor->GetCategoryIndex()), c.fCategory);
  EXPECT_EQ(descriptor->GetToolbarIndex(), c.fToolbarIndex);
  std::string hint;
  descriptor->GetToolbarHintText(hint);
  EXPECT_EQ(hint.rfind(c.fTable->fHintText, 0), 0u) << hint;
  std::unique_ptr<CModule> module(factory.CreateModuleFromType(c.fType));
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->fName, c.fTable->fDefName);
}

INSTANTIATE_TEST_SUITE_P(Types, MixerAudioTypes, ::testing::ValuesIn(kCounts));

class MixerAudioPanel : public paneltest::PainterTest {};

struct STextCase {
  const SModuleTypeTable* fTable;
  unsigned char fParam, fValue;
  const char* fText;
};

// A text shown with the other parameters at their defaults.
TEST_F(MixerAudioPanel, OwnAndSharedDisplayTextsReadAsThePanelNamesThem) {
  const STextCase cases[] = {
      {&kVcaType, 0, 0, "None"},          {&kVcaType, 0, 1, "Up"},
      {&kFade1t2Type, 0, 0, "Out1: 127"}, {&kFade1t2Type, 0, 1, "Out1: 126"},
      {&kFade1t2Type, 0, 63, "Out1: 2"},  {&kFade1t2Type, 0, 64, "Out2: 0"},
      {&kFade1t2Type, 0, 126, "Out2: 124"}, {&kFade1t2Type, 0, 127, "Out2: 127"},
      {&kFade2t1Type, 0, 0, "In1: 127"},  {&kFade2t1Type, 0, 63, "In1: 2"},
      {&kFade2t1Type, 0, 64, "In2: 0"},   {&kFade2t1Type, 0, 126, "In2: 124"},
      {&kFade2t1Type, 0, 127, "In2: 127"}, {&kLvlmultType, 0, 64, "64"},
      {&kLvlmultType, 0, 127, "127"},     {&kLvlmultType, 1, 1, "Unipolar"},
      {&kLvladdType, 0, 64, "32"},        {&kLvladdType, 1, 0, "Bipolar"},
      {&kKnobmuxType, 0, 0, "1"},         {&kKnobmuxType, 0, 3, "4"},
      {&kKnobmuxType, 5, 1, "On"},        {&kKnobdemuxType, 0, 3, "4"},
      {&kMixbigType, 8, 1, "On"},         {&kMixsType, 1, 127, "+64"},
      {&kPanType, 1, 64, "0"},            {&kAmpType, 0, 64, "x1.00"},
      {&kOnoffType, 0, 1, "On"},
  };
  for (const STextCase& c : cases) {
    const CModuleTypeDescriptor descriptor(*c.fTable);
    std::unique_ptr<CModule> module(descriptor.BuildNewModule());
    std::string text;
    descriptor.GetParamText(c.fParam, c.fValue, *module, text);
    EXPECT_EQ(text, c.fText) << c.fTable->fDefName << " " << int(c.fParam) << " " << int(c.fValue);
  }
}

TEST_F(MixerAudioPanel, TheAdjustableGainsTextFollowsItsPolarityWithoutTouchingTheGain) {
  const struct {
    const SModuleTypeTable* fTable;
    unsigned char fValue;
    const char* fUnipolar;
    const char* fBipolar;
  } cases[] = {
      {&kLvlmultType, 64, "64", "0"},      {&kLvlmultType, 0, "0", "-127"},
      {&kLvlmultType, 1, "1", "-126"},     {&kLvlmultType, 126, "126", "124"},
      {&kLvladdType, 64, "32", "0"},       {&kLvladdType, 127, "64", "+64"},
  };
  for (const auto& c : cases) {
    const CModuleTypeDescriptor descriptor(*c.fTable);
    std::unique_ptr<CModule> module(descriptor.BuildNewModule());
    auto& table = dynamic_cast<CTableModule&>(*module);
    auto* info = dynamic_cast<CPnlCustom*>(table.GetItem(table.GetItemCount() - 1));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetDependencies(), (std::vector<unsigned char>{0, 1}));
    module->SetParam(0, c.fValue);
    std::string text;
    descriptor.GetParamText(0, c.fValue, *module, text);
    EXPECT_EQ(text, c.fUnipolar) << int(c.fValue);
    module->SetParam(1, 0);
    descriptor.GetParamText(0, c.fValue, *module, text);
    EXPECT_EQ(text, c.fBipolar) << int(c.fValue);
    EXPECT_EQ(module->GetParam(0), c.fValue);
  }
}

TEST_F(MixerAudioPanel, NewMixersStartAtTheirLevelsAndTheSwitchStartsOn) {
  const struct {
    const SModuleTypeTable* fTable;
    std::vector<unsigned char> fValues;
  } cases[] = {
      {&kMixbigType, {100, 100, 100, 100, 100, 100, 100, 100, 0}},
      {&kMixlType, {127, 127, 127}},
      {&kOnoffType, {1}},
      {&kKnobmuxType, {0, 127, 127, 127, 127, 0}},
  };
  for (const auto& c : cases) {
    const CModuleTypeDescriptor descriptor(*c.fTable);
    std::unique_ptr<CModule> module(descriptor.BuildNewModule());
    for (unsigned char p = 0; p < c.fValues.size(); ++p)
      EXPECT_EQ(module->GetParam(p), c.fValues[p]) << c.fTable->fDefName << " " << int(p);
  }
}

TEST_F(MixerAudioPanel, TheEightInputMixersClipLedTakesTwoBitLedValues) {
  const CBModuleMixbig descriptor;
  std::unique_ptr<CModule> module(descriptor.BuildNewModule());
  auto& table = dynamic_cast<CTableModule&>(*module);
  auto* led = dynamic_cast<CPnlClipLed*>(table.GetItem(table.GetItemCount() - 1));
  ASSERT_NE(led, nullptr);
  EXPECT_EQ(module->fLed, led);
  module->Blink(kLedRed);
  EXPECT_TRUE(led->isOn);
  module->Blink(kLedOff);
  EXPECT_FALSE(led->isOn);
}

}  // namespace
