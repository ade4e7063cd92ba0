// The mixer, audio and dynamics module types: each built from its tables
// has the counts, blink weight, DSP cost and palette place its type has,
// keeps its items inside its panel, and shows its own display texts.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Panel/PanelTestSupport.h"
#include "portable/Modules/AudioTypes.h"
#include "portable/Modules/Graphs.h"
#include "portable/Modules/MixerTypes.h"
#include "portable/Modules/Module.h"
#include "portable/Modules/ModuleFactory.h"
#include "portable/Modules/TableModule.h"
#include "portable/Panel/PanelHole.h"
#include "portable/Panel/PanelLed.h"
#include "portable/Panel/PanelMeter.h"
#include "portable/Panel/panelCustom.h"
#include "support/AssertionRecorder.h"
#include "support/TraceRecorder.h"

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
    {&kDistaType, "Audio", 61, 3, 2, 1, 3, 7, 0, 0, 31, true},
    {&kDistbType, "Audio", 62, 2, 2, 1, 3, 6, 0, 1, 27, true},
    {&kWraperType, "Audio", 74, 2, 2, 1, 3, 6, 0, 2, 27, true},
    {&kQuantType, "Audio", 54, 1, 1, 1, 2, 4, 0, 4, 23, true},
    {&kDelayType, "Audio", 78, 2, 2, 2, 3, 7, 0, 5, 27, true},
    {&kShType, "Audio", 53, 0, 2, 1, 2, 3, 0, 6, 19, true},
    {&kDiodType, "Audio", 82, 1, 1, 1, 2, 3, 0, 7, 23, true},
    {&kUnisonType, "Audio", 94, 3, 1, 2, 3, 6, 0, 8, 31, true},
    {&kAllpassType, "Audio", 102, 11, 3, 1, 7, 20, 1, 9, 63, true},
    {&kBalunType, "Audio", 57, 2, 1, 1, 2, 4, 0, 11, 27, true},
    {&kVeldynType, "Audio", 83, 1, 1, 1, 2, 3, 0, 13, 23, true},
    {&kCompresType, "Audio", 21, 9, 3, 2, 7, 23, 3, 15, 55, false},
    {&kExpandType, "Audio", 105, 9, 3, 2, 7, 23, 3, 16, 55, false},
    {&kAmType, "Audio", 117, 2, 3, 1, 3, 6, 0, 17, 27, true},
    {&kResampType, "Audio", 118, 5, 2, 1, 3, 10, 0, 18, 39, true},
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
      {&kAllpassType, 6, 2, "3"},         {&kAllpassType, 5, 0, "-64"},
      {&kQuantType, 0, 12, "Off"},        {&kQuantType, 0, 11, "12"},
      {&kQuantType, 0, 0, "1"},           {&kDelayType, 1, 0, "0.00ms"},
      {&kDelayType, 1, 64, "1.33ms"},     {&kDelayType, 1, 127, "2.65ms"},
      {&kDiodType, 0, 0, "Off"},          {&kDiodType, 0, 1, "Half"},
      {&kDiodType, 0, 2, "Full"},         {&kBalunType, 0, 0, "No shift"},
      {&kBalunType, 0, 1, "Shift down"},  {&kBalunType, 0, 2, "Shift up"},
      {&kBalunType, 1, 0, "No invert"},   {&kBalunType, 1, 1, "Invert"},
      {&kVeldynType, 0, 0, "Log2"},       {&kVeldynType, 0, 1, "Log1"},
      {&kVeldynType, 0, 2, "Lin"},        {&kVeldynType, 0, 3, "Exp1"},
      {&kVeldynType, 0, 4, "Exp2"},       {&kAmType, 1, 0, "None"},
      {&kAmType, 1, 1, "1"},              {&kAmType, 1, 63, "63"},
      {&kAmType, 1, 64, "AM"},            {&kAmType, 1, 65, "65"},
      {&kAmType, 1, 126, "126"},          {&kAmType, 1, 127, "RM"},
      {&kResampType, 0, 0, "1"},          {&kResampType, 0, 11, "12"},
      {&kResampType, 3, 1, "1"},          {&kResampType, 4, 0, "0"},
      {&kUnisonType, 2, 1, "On"},
      // the compressor and expander
      {&kCompresType, 0, 0, "Fast"},      {&kCompresType, 0, 1, "0.53m"},
      {&kCompresType, 0, 51, "9.51m"},    {&kCompresType, 0, 52, "10.1m"},
      {&kCompresType, 0, 91, "95.9m"},    {&kCompresType, 0, 92, "102m"},
      {&kCompresType, 0, 127, "767m"},    {&kCompresType, 1, 0, "125m"},
      {&kCompresType, 1, 59, "966m"},     {&kCompresType, 1, 60, "1.00s"},
      {&kCompresType, 1, 126, "9.85s"},   {&kCompresType, 1, 127, "10.2s"},
      {&kCompresType, 2, 0, "-30dB"},     {&kCompresType, 2, 41, "11dB"},
      {&kCompresType, 2, 42, "Off"},      {&kCompresType, 3, 0, "1.0:1"},
      {&kCompresType, 3, 9, "1.9:1"},     {&kCompresType, 3, 10, "2.0:1"},
      {&kCompresType, 3, 24, "4.8:1"},    {&kCompresType, 3, 25, "5.0:1"},
      {&kCompresType, 3, 34, "9.5:1"},    {&kCompresType, 3, 35, "10:1"},
      {&kCompresType, 3, 45, "20:1"},     {&kCompresType, 3, 59, "48:1"},
      {&kCompresType, 3, 60, "50:1"},     {&kCompresType, 3, 66, "80:1"},
      {&kCompresType, 4, 0, "-30dB"},     {&kCompresType, 4, 42, "12dB"},
      {&kCompresType, 5, 0, "-12dB"},     {&kCompresType, 5, 23, "11dB"},
      {&kCompresType, 5, 24, "Off"},      {&kCompresType, 8, 1, "On"},
      {&kExpandType, 0, 52, "10.1m"},     {&kExpandType, 1, 60, "1.00s"},
      {&kExpandType, 2, 0, "Off"},        {&kExpandType, 2, 1, "-83dB"},
      {&kExpandType, 2, 84, "0dB"},       {&kExpandType, 3, 35, "10:1"},
      {&kExpandType, 4, 72, "-12dB"},     {&kExpandType, 5, 0, "Off"},
      {&kExpandType, 5, 1, "4m"},         {&kExpandType, 5, 127, "508m"},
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

// The six knob read-outs of a new module, in parameter order.
TEST_F(MixerAudioPanel, NewDynamicsModulesShowTheirDefaultTextsWithTheSwitchesOff) {
  const struct {
    const SModuleTypeTable* fTable;
    const char* fTexts[6];
  } cases[] = {
      {&kCompresType, {"Fast", "250m", "-12dB", "4.0:1", "0dB", "0dB"}},
      {&kExpandType, {"Fast", "250m", "-60dB", "4.0:1", "Off", "Off"}},
  };
  for (const auto& c : cases) {
    const CModuleTypeDescriptor descriptor(*c.fTable);
    std::unique_ptr<CModule> module(descriptor.BuildNewModule());
    auto& table = dynamic_cast<CTableModule&>(*module);
    for (unsigned char p = 0; p < 6; ++p) {
      auto* info = dynamic_cast<CPnlCustom*>(table.GetItem(14 + p));
      ASSERT_NE(info, nullptr);
      EXPECT_EQ(info->GetDependencies(), (std::vector<unsigned char>{p}));
      std::string text;
      descriptor.GetParamText(p, module->GetParam(p), *module, text);
      EXPECT_EQ(text, c.fTexts[p]) << c.fTable->fDefName << " " << int(p);
    }
    for (unsigned char p = 6; p < 9; ++p) EXPECT_EQ(module->GetParam(p), 0) << int(p);
    EXPECT_EQ(module->fLed, nullptr);
  }
}

TEST_F(MixerAudioPanel, DynamicsBlinkDrivesTheMeterFromTheLowSixBitsAndTheLedFromBitSix) {
  const struct {
    uint16_t fValue;
    short fMeter;
    bool fLed;
  } cases[] = {{69, 65, true}, {10, 130, false}, {192, 0, true}, {63, 819, false}, {0, 0, false}};
  for (const SModuleTypeTable* type : {&kCompresType, &kExpandType}) {
    const CModuleTypeDescriptor descriptor(*type);
    std::unique_ptr<CModule> module(descriptor.BuildNewModule());
    auto& table = dynamic_cast<CTableModule&>(*module);
    auto* meter = dynamic_cast<CPnlVUMeterABC*>(table.GetItem(kDynamicsMeterItem));
    auto* led = dynamic_cast<CPnlGreenLed*>(table.GetItem(kDynamicsLedItem));
    ASSERT_NE(meter, nullptr);
    ASSERT_NE(led, nullptr);
    for (const auto& c : cases) {
      testsupport::TraceRecorder trace;
      module->Blink(c.fValue);
      EXPECT_EQ(meter->fValue, c.fMeter) << type->fDefName << " " << c.fValue;
      EXPECT_EQ(led->isOn, c.fLed) << type->fDefName << " " << c.fValue;
      const std::string line = std::string(type == &kCompresType ? "Compress" : "Expander") + " blink " +
                               std::to_string(c.fValue);
      EXPECT_NE(std::find_if(trace.Lines().begin(), trace.Lines().end(),
                             [&](const std::string& l) { return l.find(line) != std::string::npos; }),
                trace.Lines().end())
          << line;
    }
  }
}

TEST_F(MixerAudioPanel, EveryGraphReadsItsParametersInTheOrderItDrawsThem) {
  const struct {
    const SModuleTypeTable* fTable;
    std::vector<unsigned char> fDeps;
  } cases[] = {
      {&kDistaType, {2, 1}},
      {&kDistbType, {1}},
      {&kWraperType, {1}},
      {&kAllpassType, {7, 5, 6}},
      {&kCompresType, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
      {&kExpandType, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
  };
  for (const auto& c : cases) {
    const CModuleTypeDescriptor descriptor(*c.fTable);
    std::unique_ptr<CModule> module(descriptor.BuildNewModule());
    auto& table = dynamic_cast<CTableModule&>(*module);
    std::vector<CPnlGraphABC*> graphs;
    for (size_t i = 0; i < table.GetItemCount(); ++i)
      if (auto* graph = dynamic_cast<CPnlGraphABC*>(table.GetItem(i))) graphs.push_back(graph);
    ASSERT_EQ(graphs.size(), 1u) << c.fTable->fDefName;
    EXPECT_EQ(graphs[0]->GetDependencies(), c.fDeps) << c.fTable->fDefName;
  }
  const CBModuleAllpass phaser;
  std::unique_ptr<CModule> module(phaser.BuildNewModule());
  auto& table = dynamic_cast<CTableModule&>(*module);
  auto* graph = dynamic_cast<CPnlPhaserGraph*>(table.GetItem(table.GetItemCount() - 1));
  ASSERT_NE(graph, nullptr);
  module->SetParam(7, 10);
  module->SetParam(5, 20);
  module->SetParam(6, 4);
  graph->UpdateGraphics();
  EXPECT_EQ(graph->fSpread, 10);
  EXPECT_EQ(graph->fFeedback, 20);
  EXPECT_EQ(graph->fPeaks, 4);
}

TEST_F(MixerAudioPanel, ThePhaserStepsInItsEditOrderAndTakesTwoBitValuesOnItsClipLed) {
  const CBModuleAllpass descriptor;
  EXPECT_EQ(descriptor.GetNextParamFrom(9), 3);
  EXPECT_EQ(descriptor.GetNextParamFrom(8), 0);
  std::unique_ptr<CModule> module(descriptor.BuildNewModule());
  auto& table = dynamic_cast<CTableModule&>(*module);
  auto* led = dynamic_cast<CPnlClipLed*>(table.GetItem(18));
  ASSERT_NE(led, nullptr);
  EXPECT_EQ(module->fLed, led);
  module->Blink(kLedYellow);
  EXPECT_TRUE(led->isOn);
}

TEST_F(MixerAudioPanel, SampleAndHoldHasNoParametersAndALogicThenAnAudioInput) {
  const CBModuleSh descriptor;
  EXPECT_EQ(descriptor.GetParamCount(), 0);
  std::unique_ptr<CModule> module(descriptor.BuildNewModule());
  ASSERT_EQ(module->GetInputCount(), 2);
  EXPECT_NE(dynamic_cast<CPnlLogicInHole*>(module->fInHoleList[0]), nullptr);
  EXPECT_NE(dynamic_cast<CPnlAudioInHole*>(module->fInHoleList[1]), nullptr);
}

TEST_F(MixerAudioPanel, TheQuantizerStartsOffAndOneStepDownShowsTwelveBits) {
  const CBModuleQuant descriptor;
  std::unique_ptr<CModule> module(descriptor.BuildNewModule());
  std::string text;
  descriptor.GetParamText(0, module->GetParam(0), *module, text);
  EXPECT_EQ(text, "Off");
  EXPECT_EQ(module->GetParam(0), 12);
  descriptor.GetParamText(0, static_cast<unsigned char>(module->GetParam(0) - 1), *module, text);
  EXPECT_EQ(text, "12");
}

}  // namespace
