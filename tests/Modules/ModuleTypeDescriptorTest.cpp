// The descriptor of a type read from its table: fields, defaults, display
// texts (bound formatters, the number when none, two-value texts in both
// orders), edit order wrapping, linked pairs, morph rules, the palette hint
// with its DSP share, the completeness check, and faulty tables reported and
// made safe.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Modules/TestModuleTypes.h"
#include "portable/Modules/ModuleTypeDescriptor.h"
#include "portable/Modules/ParamText.h"
#include "portable/Patch/PatchLoad.h"
#include "support/AssertionRecorder.h"
#include "support/TraceRecorder.h"

using namespace testtypes;

namespace {

// The trace lines that are not assertion reports.
std::vector<std::string> Texts(const testsupport::TraceRecorder& trace) {
  // rfind with start position 0 can only match at the very beginning, so this is a prefix test; a
  // line that mentions the words further on is kept.
  std::vector<std::string> texts;
  for (const std::string& line : trace.Lines()) {
    if (line.rfind("Assertion failed", 0) != 0) texts.push_back(line);
  }
  return texts;
}

// The value is passed apart from the module's stored values, and the text follows the value
// passed: asking for kWaveform 2 while the module holds 1 gives the text for 2. The stored values
// supply the other parameter of a two-value text.
std::string TextOf(const CBuildModule& descriptor, unsigned char paramNo, unsigned char value,
                   const CParamValues& module) {
  std::string text;
  descriptor.GetParamText(paramNo, value, module, text);
  return text;
}

TEST(ModuleTypeDescriptor, TakesHeaderParametersAndDefaultsFromItsTable) {
  const CModuleTypeDescriptor osc(kOsc);
  EXPECT_EQ(osc.GetType(), 7);
  EXPECT_EQ(osc.GetBitmapID(), NSRavlin::TBitmapID(406));
  EXPECT_EQ(osc.fHintText, "OSC A");
  EXPECT_EQ(osc.GetDefaultName(), "OscA");
  EXPECT_EQ(osc.GetPanelHeight(), 6);
  EXPECT_EQ(osc.GetToolbarIcon(), 0u);
  ASSERT_NE(osc.GetModuleResourceSpec(), nullptr);
  EXPECT_EQ(osc.GetModuleResourceSpec()->fCustom, 2);
  // Stops the test on a wrong count, because the loop below indexes fParams directly.
  ASSERT_EQ(osc.GetParamCount(), 6);
  const unsigned char maxima[] = {127, 127, 3, 127, 1, 127};
  const unsigned char defaults[] = {64, 64, 1, 100, 0, 0};
  for (unsigned char i = 0; i < 6; ++i) {
    std::string name;
    osc.GetParamName(i, name);
    EXPECT_EQ(name, kOscRows[i].fName);
    // The accessor and the public array are both checked, as they have to show the same row.
    EXPECT_EQ(osc.GetParamSpec(i).fMax, maxima[i]) << int(i);
    EXPECT_EQ(osc.fParams[i].fMax, maxima[i]) << int(i);
    EXPECT_EQ(osc.GetDefaultValue(i), defaults[i]) << int(i);
  }
  EXPECT_TRUE(osc.DebugCheckInited());
}

TEST(ModuleTypeDescriptor, TextBindingsCallTheirFormatters) {
  const CModuleTypeDescriptor osc(kOsc);
  // Values stand in parameter number order: coarse 70, fine 20, waveform 1, level 100, polarity 0,
  // amount 5.
  CParamValues module({70, 20, 1, 100, 0, 5});
  // A single formatter, and the number for a parameter without one.
  EXPECT_EQ(TextOf(osc, kCoarse, 70, module), ParamText::SemitoneKey(70));
  EXPECT_EQ(TextOf(osc, kWaveform, 2, module), ParamText::OscWaveFull(2));
  EXPECT_EQ(TextOf(osc, kAmount, 5, module), "5");
  // Inverse order: the coarse value (the other parameter) comes first.
  ASSERT_NE(ParamText::OscFreq(70, 20), ParamText::OscFreq(20, 70));
  // The text asked for belongs to fine, yet coarse 70 is the first argument. The inequality
  // checked just before makes sure that swapped arguments could not pass unnoticed.
  EXPECT_EQ(TextOf(osc, kFine, 20, module), ParamText::OscFreq(70, 20));
  // Normal order: own value first; the text follows the other parameter.
  EXPECT_EQ(TextOf(osc, kLevel, 100, module), ParamText::BiUniPol(100, 0));
  // Only the stored polarity changes while level stays at 100, so a new text shows that the other
  // value is read afresh at each call.
  module.fValues[kPolarity] = 1;
  EXPECT_EQ(TextOf(osc, kLevel, 100, module), ParamText::BiUniPol(100, 1));
  // Without this difference the two level checks above would prove nothing about polarity.
  EXPECT_NE(ParamText::BiUniPol(100, 0), ParamText::BiUniPol(100, 1));
}

TEST(ModuleTypeDescriptor, EditOrderWrapsAtBothEnds) {
  const CModuleTypeDescriptor osc(kOsc);
  // Order: Waveform, Coarse, Fine, Amount, Level, Polarity.
  const unsigned char order[] = {kWaveform, kCoarse, kFine, kAmount, kLevel, kPolarity};
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(osc.GetNextParamFrom(order[i]), order[(i + 1) % 6]) << i;
    // Adding 5 modulo 6 steps back by one without going negative: from index 0 (Waveform) it gives
    // 5, Polarity.
    EXPECT_EQ(osc.GetPreviousParamFrom(order[i]), order[(i + 5) % 6]) << i;
  }
  const CModuleTypeDescriptor audio(testtypes::kAudio);  // one parameter: itself both ways
  EXPECT_EQ(audio.GetNextParamFrom(0), 0);
  EXPECT_EQ(audio.GetPreviousParamFrom(0), 0);
}

TEST(ModuleTypeDescriptor, NavigationFromAParameterTheTypeLacksIsReported) {
  const CModuleTypeDescriptor osc(kOsc);
  testsupport::AssertionRecorder recorder;
  // The type has parameters 0 to 5, so 6 is the first number past the end. A number out of range
  // comes back unchanged, with one report for each call.
  EXPECT_EQ(osc.GetNextParamFrom(6), 6);
  EXPECT_EQ(osc.GetPreviousParamFrom(200), 200);
  EXPECT_EQ(recorder.Count(), 2);
}

TEST(ModuleTypeDescriptor, LinkedPairsAreFoundFromEitherSide) {
  const CModuleTypeDescriptor osc(kOsc);
  // 99 is no parameter of this type, so it shows below whether a failed lookup leaves the output
  // alone.
  unsigned char other = 99;
  EXPECT_TRUE(osc.IsParamLinked(kFine, other));
  EXPECT_EQ(other, kCoarse);
  EXPECT_TRUE(osc.IsParamLinked(kCoarse, other));
  EXPECT_EQ(other, kFine);
  other = 99;
  EXPECT_FALSE(osc.IsParamLinked(kLevel, other));
  EXPECT_EQ(other, 99);
  // Modules record their pairs again each time one is built: kept once.
  osc.AddLinkedMorphParams(kCoarse, kFine);
  osc.AddLinkedMorphParams(kLevel, kAmount);
  osc.AddLinkedMorphParams(kLevel, kAmount);
  EXPECT_EQ(osc.fLinkedMorphParamsList.size(), 2u);
  EXPECT_TRUE(osc.IsParamLinked(kAmount, other));
  EXPECT_EQ(other, kLevel);
}

TEST(ModuleTypeDescriptor, ParametersMarkedSoCannotBeMorphed) {
  const CModuleTypeDescriptor osc(kOsc);
  // The list comparison also fixes the order, which is that of the parameter numbers.
  EXPECT_EQ(osc.fDisabledMorphParamsList, (std::list<unsigned char>{kWaveform, kPolarity}));
  for (unsigned char i = 0; i < 6; ++i) {
    EXPECT_EQ(osc.IsParamMorphable(i), i != kWaveform && i != kPolarity) << int(i);
  }
}

TEST(ModuleTypeDescriptor, TypeWithoutParametersHasNoTablesAndPassesTheCheck) {
  const CModuleTypeDescriptor sh(kSh);
  // With a count of zero the null tables are a valid state, and the completeness check must accept
  // them. Code that walks these arrays has to go by the count first.
  EXPECT_EQ(sh.GetParamCount(), 0);
  EXPECT_EQ(sh.fParams, nullptr);
  EXPECT_EQ(sh.fDefaultParams, nullptr);
  EXPECT_EQ(sh.fParamEditOrder, nullptr);
  EXPECT_TRUE(sh.DebugCheckInited());
}

TEST(ModuleTypeDescriptor, PaletteHintShowsTheCycleShareWithDecimalsBySize) {
  struct SCase {
    uint16_t fACyc;
    uint16_t fBCyc;
    const char* fText;
  };
  // 100 * (A + B / 4) / 787 percent.
  const SCase cases[] = {
      {0, 0, "Osc (0.00%)"}, {4, 0, "Osc (0.51%)"}, {0, 16, "Osc (0.51%)"},
      {40, 0, "Osc (5.1%)"}, {94, 0, "Osc (12%)"},  {787, 0, "Osc (100%)"},
  };
  for (const SCase& c : cases) {
    // No rows, edit order or links are given, since the hint needs only the text and the load.
    const SModuleTypeTable table = {
        9, 0, "Osc", "Osc", 1, {.fACyc = c.fACyc, .fBCyc = c.fBCyc, .fDynMem = 1}, {}, {}};
    const CModuleTypeDescriptor descriptor(table);
    std::string hint;
    descriptor.GetToolbarHintText(hint);
    EXPECT_EQ(hint, c.fText) << c.fACyc << " " << c.fBCyc;
  }
}

// A descriptor made by hand, for the base's own checks.
class CHandMade : public CBuildModule {
 public:
  CModule* BuildModule() const override { return nullptr; }
  using CBuildModule::ConnectText;
};

TEST(ModuleTypeDescriptor, CompletenessCheckNamesEveryUnsetFieldInOrder) {
  CHandMade descriptor;
  // A count above zero makes the missing parameter tables count as errors; with zero they may be
  // null, as for kSh.
  descriptor.fParamCount = 2;
  testsupport::AssertionRecorder assertions;
  testsupport::TraceRecorder trace;
  EXPECT_FALSE(descriptor.DebugCheckInited());
  const std::vector<std::string> expected = {
      "BuildModule: Load not initialized.",           "BuildModule: Param spec not initialized.",
      "BuildModule: Type not initialized.",           "BuildModule: Hint text not initialized.",
      "BuildModule: Default params not initialized.", "BuildModule: Panel height not initialized.",
      "BuildModule: ParamEditOrder not initialized."};
  EXPECT_EQ(Texts(trace), expected);
  // One assertion goes with each of the seven messages, so the check carries on after the first
  // gap instead of stopping there.
  EXPECT_EQ(assertions.Count(), 7);

  // Value initialisation leaves fDynMem at zero. The load is now set, so the first message is
  // about its content and no longer about the load being absent.
  const SModuleResourceSpec noDynMem{};
  descriptor.fLoad = &noDynMem;
  // Drops the lines of the first run, so that index 0 below belongs to the second.
  trace.Clear();
  descriptor.DebugCheckInited();
  ASSERT_FALSE(Texts(trace).empty());
  EXPECT_EQ(Texts(trace)[0], "BuildModule: No dyn mem set up to be allocated.");
}

TEST(ModuleTypeDescriptor, ASecondFormatterForAParameterIsReportedAndTheFirstStays) {
  CHandMade descriptor;
  descriptor.ConnectText(0, ParamText::OnOff);
  // Set up after the first binding, so it counts only the two rejected ones: one with a single
  // value and one with two values.
  testsupport::AssertionRecorder recorder;
  descriptor.ConnectText(0, ParamText::Mute);
  descriptor.ConnectText(0, 1, ParamText::OscFreq, CBuildModule::kNormal);
  EXPECT_EQ(recorder.Count(), 2);
  // The text still comes from OnOff, so neither later call replaced the first formatter.
  EXPECT_EQ(TextOf(descriptor, 0, 1, CParamValues({1, 0})), ParamText::OnOff(1));
}

TEST(ModuleTypeDescriptor, BuildsThroughTheTypesModuleBuilder) {
  // Static, so that the lambda below can write to it without a capture.
  static const CBuildModule* asked = nullptr;
  // A copy, so that the shared kOsc keeps its empty builder for the last check of this test.
  SModuleTypeTable table = kOsc;
  table.fBuildModule = [](const CBuildModule& descriptor) -> CModule* {
    asked = &descriptor;
    return nullptr;
  };
  const CModuleTypeDescriptor descriptor(table);
  EXPECT_EQ(descriptor.BuildNewModule(), nullptr);
  // The addresses are compared: the builder has to receive this very descriptor, not a copy.
  EXPECT_EQ(asked, &descriptor);
  // A type without a panel yet builds nothing.
  EXPECT_EQ(CModuleTypeDescriptor(kOsc).BuildNewModule(), nullptr);
}

TEST(ModuleTypeDescriptor, FaultyTableIsReportedAndMadeSafe) {
  // Six faults are planted: a long name, a default of 9 above the maximum of 3, a text bound to
  // parameter 7, a bad edit order and two bad links. Six reports are expected.
  const SModuleParamRow rows[] = {
      {"Much too long name", 3, 9},                      // name cut, default held
      {"Dep", 127, 0, BindText(ParamText::OscFreq, 7)},  // other parameter missing
      {"Ok", 127, 5},
  };
  const unsigned char order[] = {0, 0, 2};  // not every parameter once
  // With three rows the highest parameter is 2, so the first pair points past the end, and the
  // second links a parameter to itself.
  const TLinkedParams linked[] = {{1, 3}, {2, 2}};
  const SModuleTypeTable table = {9, 0, "Bad", "Bad", 1, {.fDynMem = 1}, rows, order, linked};
  testsupport::AssertionRecorder recorder;
  const CModuleTypeDescriptor descriptor(table);
  EXPECT_EQ(recorder.Count(), 6);
  // From here on the recorder covers only the use of the finished descriptor, which the last line
  // expects to raise no report.
  recorder.Clear();

  // The name is cut to its first ten characters.
  EXPECT_STREQ(descriptor.GetParamSpec(0).fName, "Much too l");
  EXPECT_EQ(descriptor.GetDefaultValue(0), 3);
  // The binding to the missing parameter is dropped, so the value is shown as a plain number.
  EXPECT_EQ(TextOf(descriptor, 1, 9, CParamValues({0, 0, 0})), "9");
  unsigned char other = 0;
  EXPECT_FALSE(descriptor.IsParamLinked(1, other));
  EXPECT_FALSE(descriptor.IsParamLinked(2, other));
  // The numbering order stands in for the faulty edit order.
  EXPECT_EQ(descriptor.GetNextParamFrom(0), 1);
  // The substitute order wraps like a regular one, from the last parameter, 2, back to 0.
  EXPECT_EQ(descriptor.GetNextParamFrom(2), 0);
  EXPECT_TRUE(descriptor.DebugCheckInited());
  EXPECT_TRUE(recorder.None());
}

}  // namespace
