// The mixer, audio and dynamics module types: each built from its tables
// has the counts, blink weight, DSP cost and palette place its type has,
// keeps its items inside its panel, and shows its own display texts.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Modules/TypeTableTestSupport.h"
#include "Panel/PanelTestSupport.h"
#include "portable/Modules/AudioTypes.h"
#include "portable/Modules/Graphs.h"
#include "portable/Modules/MixerTypes.h"
#include "portable/Panel/PanelMeter.h"
#include "support/TraceRecorder.h"

namespace {

using typetest::Bytes;
using typetest::STextCase;
using typetest::STypeCase;

// Checks the mixer, audio and dynamics module types. Two row tables feed the shared build and
// palette checks, one fixture for each palette, and a third fixture holds the tests of single
// behaviours. Those cover display texts with their end values, texts that depend on a second
// parameter, the LEDs and meters driven by Blink, the dependency order of the graphs and the edit
// order. They find items by position in the item table, often the last one, so appending an item
// to a type can break them.
const STypeCase kMixerCases[] = {
    {&kMixlType, 19, 2, 7, 0, 31, 0, "AAA", "A", Bytes<127, 127, 127>, {}, {}, false, 0},
    {&kMixbigType, 40, 4, 19, 0, 55, 1, "AAAAAAAA", "A", Bytes<100, 100, 100, 100, 100, 100, 100, 100, 0>, {}, {},
     true, 1, 18},
    {&kVcaType, 44, 2, 4, 0, 23, 3, "AA", "A", Bytes<0>, {}, {}, false, 0},
    {&kMixsType, 18, 3, 6, 0, 27, 5, "AAA", "A", Bytes<0, 64>, {}, {}, false, 0},
    {&kPanType, 47, 3, 6, 0, 27, 6, "AA", "AA", Bytes<0, 64>, {}, {}, false, 0},
    {&kFade1t2Type, 113, 2, 4, 0, 23, 8, "A", "AA", Bytes<64>, {}, {}, false, 0},
    {&kFade2t1Type, 114, 2, 4, 0, 23, 9, "AA", "A", Bytes<64>, {}, {}, false, 0},
    {&kLvlmultType, 111, 2, 5, 0, 27, 10, "A", "A", Bytes<64, 1>, {}, {}, false, 0},
    {&kLvladdType, 112, 2, 5, 0, 27, 11, "A", "A", Bytes<64, 1>, {}, {}, false, 0},
    {&kOnoffType, 76, 2, 3, 0, 23, 13, "A", "A", Bytes<1>, {}, {}, false, 0},
    {&kKnobmuxType, 79, 3, 11, 0, 43, 15, "AAAA", "A", Bytes<0, 127, 127, 127, 127, 0>, {}, {}, false, 0},
    {&kKnobdemuxType, 88, 3, 8, 0, 31, 16, "A", "AAAA", Bytes<0, 127, 0>, {}, {}, false, 0},
    {&kAmpType, 81, 2, 4, 0, 23, 18, "A", "A", Bytes<64>, {}, {}, false, 0},
};

// The dynamics twins offer no morph.
const STypeCase kAudioCases[] = {
    {&kDistaType, 61, 3, 7, 0, 31, 0, "AA", "A", Bytes<0, 0, 0>, {}, {}, false, 0},
    {&kDistbType, 62, 3, 6, 0, 27, 1, "AC", "A", Bytes<0, 0>, {}, {}, false, 0},
    {&kWraperType, 74, 3, 6, 0, 27, 2, "AA", "A", Bytes<0, 0>, {}, {}, false, 0},
    {&kQuantType, 54, 2, 4, 0, 23, 4, "A", "A", Bytes<12>, {}, {}, false, 0},
    {&kDelayType, 78, 3, 7, 0, 27, 5, "AC", "AA", Bytes<0, 64>, {}, {}, false, 0},
    {&kShType, 53, 2, 3, 0, 19, 6, "LA", "A", {}, {}, {}, false, 0},
    {&kDiodType, 82, 2, 3, 0, 23, 7, "A", "A", Bytes<0>, {}, {}, false, 0},
    {&kUnisonType, 94, 3, 6, 0, 31, 8, "A", "AA", Bytes<64, 64, 0>, {}, {}, false, 0},
    {&kAllpassType, 102, 7, 20, 0, 63, 9, "ACC", "A", Bytes<60, 1, 0, 64, 0, 64, 2, 64, 0, 64, 127>, {}, {}, true, 1,
     18},
    {&kBalunType, 57, 2, 4, 0, 27, 11, "A", "A", Bytes<2, 0>, {}, {}, false, 0},
    {&kVeldynType, 83, 2, 3, 0, 23, 13, "A", "A", Bytes<2>, {}, {}, false, 0},
    {&kCompresType, 21, 7, 23, 0, 55, 15, "AAA", "AA", Bytes<0, 20, 18, 20, 30, 12, 0, 0, 0>,
     Bytes<0, 1, 2, 3, 4, 5, 6, 7, 8>, {}, false, 3},
    {&kExpandType, 105, 7, 23, 0, 55, 16, "AAA", "AA", Bytes<0, 20, 24, 20, 0, 0, 0, 0, 0>,
     Bytes<0, 1, 2, 3, 4, 5, 6, 7, 8>, {}, false, 3},
    {&kAmType, 117, 3, 6, 0, 27, 17, "AAA", "A", Bytes<0, 64>, {}, {}, false, 0},
    {&kResampType, 118, 3, 10, 0, 39, 18, "AC", "A", Bytes<11, 64, 0, 0, 0>, {}, {}, false, 0},
};

class MixerTypes : public paneltest::PainterTest, public ::testing::WithParamInterface<STypeCase> {};

TEST_P(MixerTypes, BuildsCompleteWithItsCountsAndEveryItemInsideThePanel) { typetest::CheckBuiltType(GetParam()); }

TEST_P(MixerTypes, TheFactoryPlacesItInTheMixerPalette) { typetest::CheckPlaceInPalette(GetParam(), "Mixer"); }

INSTANTIATE_TEST_SUITE_P(Types, MixerTypes, ::testing::ValuesIn(kMixerCases));

// The audio rows need a fixture of their own because a row table is bound to a whole fixture, and
// each palette test names one fixed palette in its body.
class AudioTypes : public paneltest::PainterTest, public ::testing::WithParamInterface<STypeCase> {};

TEST_P(AudioTypes, BuildsCompleteWithItsCountsAndEveryItemInsideThePanel) { typetest::CheckBuiltType(GetParam()); }

TEST_P(AudioTypes, TheFactoryPlacesItInTheAudioPalette) { typetest::CheckPlaceInPalette(GetParam(), "Audio"); }

INSTANTIATE_TEST_SUITE_P(Types, AudioTypes, ::testing::ValuesIn(kAudioCases));

class MixerAudioPanel : public paneltest::PainterTest {};

// A text shown with the other parameters at their defaults.
TEST_F(MixerAudioPanel, OwnAndSharedDisplayTextsReadAsThePanelNamesThem) {
  // The crossfaders show the louder side on a doubled scale. Below 64 the first side reads 128
  // less twice the value, held to 127 at the start: 0 gives 127, 1 gives 126 and 63 gives 2. From
  // 64 on the second side reads twice the distance from 64, so 126 gives 124, while the last value
  // jumps to the full 127.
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
  // The ratio texts grow in steps that widen at 10, 25, 35, 45 and 60. Value 24 is 2.0 + 14 * 0.2
  // = 4.8, 34 is 5.0 + 9 * 0.5 = 9.5, 45 is 10 + 10 = 20, 59 is 20 + 14 * 2 = 48 and 66 is 50 + 6
  // * 5 = 80. The cases sit on both sides of these borders, where a wrong step would show first.
  typetest::CheckTexts(cases);
}

TEST_F(MixerAudioPanel, TheAdjustableGainsTextFollowsItsPolarityWithoutTouchingTheGain) {
  // The bipolar text of the multiplier is twice the value less 128, so 126 gives 124 and 1 gives
  // -126, but 0 stops at -127. The adder reads half the value while unipolar and the value less 64
  // while bipolar; its top value 127 is shown as 64 in both, although the sums give 63.5 and 63.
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
    // The text item is the last one of both types. It has to depend on the polarity as well as on
    // the gain, or it would keep its old text when the polarity is switched.
    auto* info = dynamic_cast<CPnlCustom*>(table.GetItem(table.GetItemCount() - 1));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetDependencies(), (std::vector<unsigned char>{0, 1}));
    module->SetParam(0, c.fValue);
    // A new module starts unipolar, with parameter 1 at 1, so the first text is read without
    // setting the polarity.
    std::string text;
    descriptor.GetParamText(0, c.fValue, *module, text);
    EXPECT_EQ(text, c.fUnipolar) << int(c.fValue);
    module->SetParam(1, 0);
    descriptor.GetParamText(0, c.fValue, *module, text);
    EXPECT_EQ(text, c.fBipolar) << int(c.fValue);
    // Switching the polarity may change the reading but not the stored gain.
    EXPECT_EQ(module->GetParam(0), c.fValue);
  }
}

TEST_F(MixerAudioPanel, TheEightInputMixersClipLedTakesTwoBitLedValues) {
  const CBModuleMixbig descriptor;
  std::unique_ptr<CModule> module(descriptor.BuildNewModule());
  auto& table = dynamic_cast<CTableModule&>(*module);
  auto* led = dynamic_cast<CPnlClipLed*>(table.GetItem(table.GetItemCount() - 1));
  ASSERT_NE(led, nullptr);
  // The module must point to the very LED that lies in its item table, since the test drives it
  // through the module and then reads the item.
  EXPECT_EQ(module->fLed, led);
  module->Blink(kLedRed);
  EXPECT_TRUE(led->isOn);
  module->Blink(kLedOff);
  EXPECT_FALSE(led->isOn);
}

// The six knob read-outs of a new module, in parameter order.
TEST_F(MixerAudioPanel, NewDynamicsModulesShowTheirDefaultTextsWithTheSwitchesOff) {
  // The texts are those of the start values in the row tables. The compressor's threshold of 18
  // reads 18 - 30 = -12dB, and the expander's 24 reads 24 - 84 = -60dB.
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
      // The six read-outs lie next to each other in the item table in parameter order, from item
      // 14 for parameter 0 to item 19 for parameter 5.
      auto* info = dynamic_cast<CPnlCustom*>(table.GetItem(14 + p));
      ASSERT_NE(info, nullptr);
      // Each read-out depends on its own parameter alone, so turning one knob does not concern the
      // other five.
      EXPECT_EQ(info->GetDependencies(), (std::vector<unsigned char>{p}));
      std::string text;
      descriptor.GetParamText(p, module->GetParam(p), *module, text);
      EXPECT_EQ(text, c.fTexts[p]) << c.fTable->fDefName << " " << int(p);
    }
    for (unsigned char p = 6; p < 9; ++p) EXPECT_EQ(module->GetParam(p), 0) << int(p);
    // These types leave the module's general LED pointer empty. Their LED is found by its item
    // index, because a blink value carries a meter level besides the LED state.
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
    // Both types share the two item constants, so the meter and the LED must keep the same
    // positions in the compressor and the expander.
    auto* meter = dynamic_cast<CPnlVUMeterABC*>(table.GetItem(kDynamicsMeterItem));
    auto* led = dynamic_cast<CPnlGreenLed*>(table.GetItem(kDynamicsLedItem));
    ASSERT_NE(meter, nullptr);
    ASSERT_NE(led, nullptr);
    for (const auto& c : cases) {
      testsupport::TraceRecorder trace;
      module->Blink(c.fValue);
      EXPECT_EQ(meter->fValue, c.fMeter) << type->fDefName << " " << c.fValue;
      EXPECT_EQ(led->isOn, c.fLed) << type->fDefName << " " << c.fValue;
      // The trace shows the whole value as received, such as "Compress blink 69", and not the
      // split parts.
      const std::string line = std::string(type == &kCompresType ? "Compress" : "Expander") + " blink " +
                               std::to_string(c.fValue);
      // The text may stand anywhere within any line, so other trace lines before it do not disturb
      // the check.
      EXPECT_NE(std::find_if(trace.Lines().begin(), trace.Lines().end(),
                             [&](const std::string& l) { return l.find(line) != std::string::npos; }),
                trace.Lines().end())
          << line;
    }
  }
}

TEST_F(MixerAudioPanel, EveryGraphReadsItsParametersInTheOrderItDrawsThem) {
  // The lists are in drawing order and not sorted: the first type has 2 before 1, and the phaser 7
  // before 5 and 6. A graph takes its parameters by their place in the list, so a swapped pair
  // would draw the wrong curve without any other error.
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
    // Exactly one graph is expected, and the test must stop here otherwise, because the next line
    // reads the first entry.
    ASSERT_EQ(graphs.size(), 1u) << c.fTable->fDefName;
    EXPECT_EQ(graphs[0]->GetDependencies(), c.fDeps) << c.fTable->fDefName;
  }
  const CBModuleAllpass phaser;
  std::unique_ptr<CModule> module(phaser.BuildNewModule());
  auto& table = dynamic_cast<CTableModule&>(*module);
  auto* graph = dynamic_cast<CPnlPhaserGraph*>(table.GetItem(table.GetItemCount() - 1));
  ASSERT_NE(graph, nullptr);
  // The three values differ from one another, so a mix-up of two parameters shows in the fields.
  // Parameter 7 must arrive as the spread, 5 as the feedback and 6 as the peaks, which is the
  // order of the dependency list above.
  module->SetParam(7, 10);
  module->SetParam(5, 20);
  module->SetParam(6, 4);
  // The fields are checked after this call, which brings the graph up to date with the module's
  // parameters.
  graph->UpdateGraphics();
  EXPECT_EQ(graph->fSpread, 10);
  EXPECT_EQ(graph->fFeedback, 20);
  EXPECT_EQ(graph->fPeaks, 4);
}

TEST_F(MixerAudioPanel, ThePhaserStepsInItsEditOrderAndTakesTwoBitValuesOnItsClipLed) {
  const CBModuleAllpass descriptor;
  // The edit order is not the index order: 9 is followed by 3, and 8 leads back to 0 although the
  // type has parameters up to 10.
  EXPECT_EQ(descriptor.GetNextParamFrom(9), 3);
  EXPECT_EQ(descriptor.GetNextParamFrom(8), 0);
  std::unique_ptr<CModule> module(descriptor.BuildNewModule());
  auto& table = dynamic_cast<CTableModule&>(*module);
  // Here the clip LED is item 18 and the graph comes last, unlike the eight-input mixer, whose LED
  // is the last item.
  auto* led = dynamic_cast<CPnlClipLed*>(table.GetItem(18));
  ASSERT_NE(led, nullptr);
  EXPECT_EQ(module->fLed, led);
  // Yellow has to light the LED just as red does in the mixer test, so any test for red alone
  // would not do.
  module->Blink(kLedYellow);
  EXPECT_TRUE(led->isOn);
}

TEST_F(MixerAudioPanel, SampleAndHoldHasNoParametersAndALogicThenAnAudioInput) {
  const CBModuleSh descriptor;
  EXPECT_EQ(descriptor.GetParamCount(), 0);
  std::unique_ptr<CModule> module(descriptor.BuildNewModule());
  // Both entries are read by index below, so a wrong count has to end the test here.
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
  // The subtraction yields an int, hence the cast back to the parameter type. The text reads one
  // above the value, so 11 shows "12", while 12 itself stands for "Off". The module keeps its
  // value, as the lower one is only passed in.
  descriptor.GetParamText(0, static_cast<unsigned char>(module->GetParam(0) - 1), *module, text);
  EXPECT_EQ(text, "12");
}

}  // namespace
