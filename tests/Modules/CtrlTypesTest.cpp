// The control module types: each built from its tables has the counts,
// connectors, defaults, morph rules and palette place its type has, its
// items do not overlap, and the types' own texts read as the panel names
// them.

#include <gtest/gtest.h>

#include "Modules/TypeTableTestSupport.h"
#include "Panel/PanelTestSupport.h"
#include "portable/Modules/CtrlTypes.h"
#include "portable/Modules/Graphs.h"
#include "portable/Modules/Infos.h"

namespace {

using typetest::Bytes;
using typetest::STextCase;
using typetest::STypeCase;

// The first Bytes list in a row gives the defaults by parameter number. Const starts with 64 and
// 0, which is why its level is 64 in the polarity test below without being set.
const STypeCase kCases[] = {
    {&kConstType, 43, 2, 4, 0, 27, 0, "", "C", Bytes<64, 0>, {}, {}, false},
    {&kSmoothType, 39, 2, 4, 0, 23, 2, "C", "C", Bytes<64>, {}, {}, false},
    {&kSlideType, 48, 2, 4, 0, 23, 3, "CL", "C", Bytes<64>, {}, {}, false},
    {&kSlide2Type, 16, 2, 4, 0, 23, 4, "CL", "C", Bytes<64>, {}, {}, false},
    {&kScale3Type, 72, 2, 4, 0, 23, 6, "C", "C", Bytes<0>, {}, {}, false},
    {&kNoteqType, 75, 2, 6, 0, 27, 7, "C", "C", Bytes<127, 0>, {}, {}, false},
    {&kScaleqntType, 98, 4, 17, 0, 75, 8, "C", "C", Bytes<127, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0>, {}, {},
     false},
    {&kHarmqntType, 22, 2, 4, 0, 23, 9, "C", "C", Bytes<127>, {}, {}, false},
    {&kCtrlmixType, 66, 2, 8, 0, 39, 11, "CC", "C", Bytes<0, 127, 0, 127, 0>, Bytes<4>, {}, false},
    {&kAmpProcType, 115, 4, 11, 0, 35, 12, "CC", "C", Bytes<0, 24, 64, 24>, {}, {}, false},
};

// Adds a row of kCases as test parameter to the painter fixture, so that GetParam in the tests
// below returns the type to check.
class CtrlTypes : public paneltest::PainterTest, public ::testing::WithParamInterface<STypeCase> {};

TEST_P(CtrlTypes, BuildsCompleteWithItsCountsDefaultsAndMorphRules) { typetest::CheckBuiltType(GetParam()); }

TEST_P(CtrlTypes, TheFactoryPlacesItInTheCtrlPalette) { typetest::CheckPlaceInPalette(GetParam(), "Ctrl"); }

TEST_P(CtrlTypes, NoTwoItemsOverlapAndNoneTakesLedData) {
  const STypeCase& c = GetParam();
  typetest::CheckItemsApart(c);
  const CModuleTypeDescriptor descriptor(*c.fTable);
  // The descriptor is declared first so that the module built from it is destroyed before it.
  std::unique_ptr<CModule> module(descriptor.BuildNewModule());
  EXPECT_EQ(module->fBlink, 0);
}

// Three tests over ten rows give 30 runs; a type added to kCases is covered without further code.
INSTANTIATE_TEST_SUITE_P(Types, CtrlTypes, ::testing::ValuesIn(kCases));

class CtrlPanel : public paneltest::PainterTest {};

TEST_F(CtrlPanel, OwnAndSharedDisplayTextsReadAsThePanelNamesThem) {
  // Rows give type, parameter number, value and expected text. \xB1 is the plus-minus sign as a
  // single byte; the literal is split after it because a hex escape takes in the digits that
  // follow, as in \xB17. The half-step texts show half the value, 14 as 7.0, but the top value 127
  // shows 64 and not 63.5.
  const STextCase cases[] = {
      {&kScale3Type, 0, 0, "0 (Oct)"},      {&kScale3Type, 0, 14, "\xB1" "7.0 (5th)"},
      {&kScale3Type, 0, 127, "\xB1" "64"},  {&kScale3Type, 0, 1, "\xB1" "0.5"},
      {&kHarmqntType, 0, 0, "0"},           {&kHarmqntType, 0, 1, "\xB1" "1"},
      {&kHarmqntType, 0, 65, "\xB1" "33*"}, {&kHarmqntType, 0, 127, "\xB1" "64*"},
      {&kCtrlmixType, 4, 0, "Exp"},         {&kCtrlmixType, 4, 1, "Lin"},
      {&kCtrlmixType, 1, 127, "127"},       {&kAmpProcType, 1, 24, "0dB"},
      {&kAmpProcType, 1, 0, "-24dB"},       {&kAmpProcType, 3, 48, "24dB"},
      {&kAmpProcType, 0, 5, "5"},           {&kNoteqType, 0, 127, "\xB1" "64"},
      {&kNoteqType, 1, 0, "Off"},           {&kConstType, 0, 64, "0"},
      {&kSlideType, 0, 0, "0.5m"},          {&kScaleqntType, 5, 1, "On"},
  };
  typetest::CheckTexts(cases);
}

TEST_F(CtrlPanel, TheNoteScalerNamesOctavesFifthsAndSevenths) {
  for (unsigned v = 0; v < 128; ++v) {
    const std::string text = CBModuleScale3::ParamTextRange(static_cast<unsigned char>(v));
    // Values are half semitones, so 24 is an octave, 14 is 7 semitones, a fifth, and 20 is 10
    // semitones, a seventh. The remainder repeats the names in higher octaves: 38 leaves 14 and is
    // a fifth again. Value 0 counts as an octave.
    const char* suffix = v % 24 == 0 ? " (Oct)" : v % 24 == 14 ? " (5th)" : v % 24 == 20 ? " (7th)" : "";
    const std::string plain = ParamText::PlusMinusHalfSteps(static_cast<unsigned char>(v));
    EXPECT_EQ(text, plain + suffix) << v;
  }
  const std::string half = CBModuleHarmqnt::ParamTextGain(64);
  // The table above expects a star at 65; at 64 there must be none yet.
  EXPECT_EQ(half.find('*'), std::string::npos) << half;
}

TEST_F(CtrlPanel, TheConstantsLevelTextFollowsPolarityWithoutItsValueChanging) {
  const CBModuleConst descriptor;
  std::unique_ptr<CModule> module(descriptor.BuildNewModule());
  // A wrong type throws here, whereas the pointer cast below gives null and is caught by the
  // assertion.
  auto& table = dynamic_cast<CTableModule&>(*module);
  auto* readOut = dynamic_cast<Infos::CDefaultText*>(table.GetItem(3));
  ASSERT_NE(readOut, nullptr);
  std::string text;
  readOut->GetText(text);
  EXPECT_EQ(text, "0");
  // The read-out shows parameter 0, yet it must answer true for parameter 1, the polarity, since
  // that changes its text too.
  EXPECT_TRUE(readOut->ParamChange(1));
  module->SetParam(1, 1);
  readOut->GetText(text);
  EXPECT_EQ(text, "32");
  EXPECT_EQ(module->GetParam(0), 64);
}

TEST_F(CtrlPanel, TheKeyQuantizerEditsItsNotesFromCUpToBThenContMode) {
  const CBModuleScaleqnt descriptor;
  // Parameter numbers do not follow the keys: C to D sharp are 10 to 13, and E to B are 2 to 9.
  // After the twelve notes come 1 and 0, so the round visits all 14 parameters once.
  EXPECT_EQ(typetest::EditRound(descriptor, 0),
            (std::vector<unsigned char>{10, 11, 12, 13, 2, 3, 4, 5, 6, 7, 8, 9, 1, 0}));
}

TEST_F(CtrlPanel, TheScalingGraphReadsLeftGainBreakPointAndRightGain) {
  const CBModuleAmpProc descriptor;
  std::unique_ptr<CModule> module(descriptor.BuildNewModule());
  auto* graph = dynamic_cast<CPnlAmpProcGraph*>(dynamic_cast<CTableModule&>(*module).GetItem(7));
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->GetDependencies(), (std::vector<unsigned char>{1, 2, 3}));
  // Three different values, none of them the parameter's default, so a swapped or stale entry
  // would show.
  module->SetParam(1, 10);
  module->SetParam(2, 70);
  module->SetParam(3, 40);
  graph->UpdateGraphics();
  // iParam follows the dependency list and not the parameter numbers: index 0 holds parameter 1.
  EXPECT_EQ(graph->iParam[0], 10);
  EXPECT_EQ(graph->iParam[1], 70);
  EXPECT_EQ(graph->iParam[2], 40);
}

}  // namespace
