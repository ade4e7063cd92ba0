// The logic and sequencer module types: each built from its tables has the
// counts, connector kinds, custom bytes, DSP cost, palette place, morph
// exclusions and read-outs its type has; the logic processor's own text;
// the sequencers' step LEDs and the note sequencer's random range.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Panel/PanelTestSupport.h"
#include "portable/Modules/Graphs.h"
#include "portable/Modules/LogicTypes.h"
#include "portable/Modules/Module.h"
#include "portable/Modules/ModuleFactory.h"
#include "portable/Modules/SeqTypes.h"
#include "portable/Modules/TableModule.h"
#include "portable/Panel/PanelHole.h"
#include "portable/Panel/PanelLed.h"
#include "portable/Panel/panelCustom.h"
#include "portable/Patch/PatchLoad.h"
#include "support/AssertionRecorder.h"
#include "support/TraceRecorder.h"

namespace {

using NSRavlin::CLocalRect;

// Counts typed from the types' descriptions, apart from their tables.
struct SCounts {
  const SModuleTypeTable* fTable;
  const char* fCategory;
  unsigned char fType, fParams;
  const char* fInputs;   // connector kinds: a audio, c control, l logic
  const char* fOutputs;
  unsigned char fRows, fItems, fCustomBytes, fBlink;
  uint16_t fToolbarIndex;  // place in the category's palette, gaps counted
  unsigned char fDynMem;
  unsigned char fFirstFixed;  // parameters from here on cannot be morphed
  bool fOwnLayout;            // positions not given: no two items overlap
};

const SCounts kCounts[] = {
    {&kGatedlyType, "Logic", 36, 1, "l", "l", 2, 4, 0, 0, 0, 23, 1, false},
    {&kGatenegType, "Logic", 64, 1, "l", "l", 2, 4, 0, 0, 1, 23, 1, false},
    {&kPulseType, "Logic", 38, 1, "l", "l", 2, 4, 0, 0, 2, 23, 1, false},
    {&kTrigdlyType, "Logic", 37, 1, "l", "l", 2, 4, 0, 0, 3, 23, 1, false},
    {&kGateinvType, "Logic", 70, 0, "l", "l", 2, 2, 0, 0, 5, 19, 0, true},
    {&kLogicType, "Logic", 73, 1, "ll", "l", 2, 4, 0, 0, 7, 23, 1, false},
    {&kCompareType, "Logic", 59, 1, "c", "l", 2, 4, 0, 0, 9, 23, 1, true},
    {&kCompare2Type, "Logic", 89, 0, "cc", "l", 2, 3, 0, 0, 10, 19, 0, true},
    {&kClkdivType, "Logic", 69, 1, "ll", "l", 2, 5, 0, 0, 12, 23, 1, true},
    {&kClkdivfType, "Logic", 77, 0, "ll", "lll", 2, 5, 0, 0, 13, 19, 0, true},
    {&kEventbType, "Seq", 17, 36, "ll", "llll", 5, 60, 0, 16, 0, 163, 0, false},
    {&kSeqdType, "Seq", 91, 19, "ll", "cll", 7, 42, 0, 16, 2, 95, 16, true},
    {&kSeqbType, "Seq", 15, 21, "ll", "clll", 7, 45, 0, 16, 4, 103, 16, true},
    {&kSeqcType, "Seq", 90, 21, "ll", "clll", 9, 46, 2, 16, 5, 104, 16, true},
};

char KindOf(const CPnlHole* hole) {
  if (dynamic_cast<const CPnlAudioInHole*>(hole) || dynamic_cast<const CPnlAudioOutHole*>(hole)) return 'a';
  if (dynamic_cast<const CPnlControlInHole*>(hole) || dynamic_cast<const CPnlControlOutHole*>(hole)) return 'c';
  if (dynamic_cast<const CPnlLogicInHole*>(hole) || dynamic_cast<const CPnlLogicOutHole*>(hole)) return 'l';
  return '?';
}

template <class THole>
std::string Kinds(const std::vector<THole*>& holes) {
  std::string kinds;
  for (const THole* hole : holes) kinds += KindOf(hole);
  return kinds;
}

bool Overlap(const CLocalRect& a, const CLocalRect& b) {
  return a.fLeft < b.fRight && b.fLeft < a.fRight && a.fTop < b.fBottom && b.fTop < a.fBottom;
}

class LogicSeqTypes : public paneltest::PainterTest, public ::testing::WithParamInterface<SCounts> {};

TEST_P(LogicSeqTypes, BuildsCompleteWithItsCountsAndEveryItemInsideThePanel) {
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
  EXPECT_EQ(Kinds(module->fInHoleList), c.fInputs);
  EXPECT_EQ(Kinds(module->fOutHoleList), c.fOutputs);
  EXPECT_EQ(module->GetCustomData().GetSize(), c.fCustomBytes);
  EXPECT_EQ(module->fBlink, c.fBlink);
  EXPECT_EQ(module->fLed, nullptr);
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
    for (size_t j = 0; c.fOwnLayout && j < i; ++j)
      EXPECT_FALSE(Overlap(r, table->GetItem(j)->GetRect())) << i << " " << j;
  }
  for (unsigned char p = 0; p < descriptor.GetParamCount(); ++p) {
    EXPECT_EQ(descriptor.IsParamMorphable(p), p < c.fFirstFixed) << int(p);
    for (unsigned v = 0; v <= descriptor.GetParamSpec(p).fMax; ++v) {
      std::string text;
      descriptor.GetParamText(p, static_cast<unsigned char>(v), *module, text);
      EXPECT_FALSE(text.empty()) << int(p) << " " << v;
    }
  }
  EXPECT_TRUE(asserts.None());
}

TEST_P(LogicSeqTypes, TheFactoryPlacesItInItsPalette) {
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

INSTANTIATE_TEST_SUITE_P(Types, LogicSeqTypes, ::testing::ValuesIn(kCounts));

class LogicSeqPanel : public paneltest::PainterTest {};

struct STextCase {
  const SModuleTypeTable* fTable;
  unsigned char fParam, fValue;
  const char* fText;
};

TEST_F(LogicSeqPanel, OwnAndSharedDisplayTextsReadAsThePanelNamesThem) {
  const STextCase cases[] = {
      {&kLogicType, 0, 0, "AND"},  {&kLogicType, 0, 1, "OR"},  {&kLogicType, 0, 2, "XOR"},
      {&kClkdivType, 0, 0, "1"},   {&kCompareType, 0, 64, "0"}, {&kCompareType, 0, 127, "+64"},
      {&kPulseType, 0, 0, "1.0ms"},
      {&kSeqbType, 0, 64, "0"},    {&kSeqcType, 15, 65, "+1"},  {&kSeqcType, 0, 0, "-64"},
      {&kSeqbType, 16, 15, "16"},  {&kSeqcType, 17, 0, "1"},    {&kSeqbType, 19, 0, "Go"},
      {&kSeqbType, 19, 1, "Stop"}, {&kSeqdType, 17, 1, "Unipolar"}, {&kSeqdType, 3, 64, "0"},
      {&kEventbType, 0, 15, "16"}, {&kEventbType, 2, 0, "Trig"}, {&kEventbType, 3, 1, "Gate"},
      {&kEventbType, 4, 0, "Off"}, {&kEventbType, 35, 1, "On"},
  };
  for (const STextCase& c : cases) {
    const CModuleTypeDescriptor descriptor(*c.fTable);
    std::unique_ptr<CModule> module(descriptor.BuildNewModule());
    std::string text;
    descriptor.GetParamText(c.fParam, c.fValue, *module, text);
    EXPECT_EQ(text, c.fText) << c.fTable->fDefName << " " << int(c.fParam) << " " << int(c.fValue);
  }
}

TEST_F(LogicSeqPanel, TheTimedLogicTypesDifferOnlyInTheirHeaderAndThePulseName) {
  for (const SModuleTypeTable* table : {&kGatenegType, &kPulseType, &kTrigdlyType}) {
    EXPECT_EQ(table->fItems.data(), kGatedlyType.fItems.data()) << table->fDefName;
    EXPECT_EQ(table->fParams[0].fMax, 127);
    EXPECT_EQ(table->fParams[0].fDefault, 64);
    EXPECT_EQ(table->fParams[0].fText.fSingle, kGatedlyType.fParams[0].fText.fSingle);
    EXPECT_EQ(std::string(table->fParams[0].fName), table == &kPulseType ? "Pulse wdth" : "Time");
  }
}

std::vector<bool> Lit(const CTableModule& module) {
  std::vector<bool> lit;
  for (size_t i = 0; i < module.GetItemCount(); ++i) {
    if (auto* led = dynamic_cast<const CPnlGreenLed*>(module.GetItem(i))) lit.push_back(led->isOn);
  }
  return lit;
}

std::vector<bool> Only(int step) {
  std::vector<bool> lit(16, false);
  if (step >= 0) lit[static_cast<size_t>(step)] = true;
  return lit;
}

TEST_F(LogicSeqPanel, EverySequencerLightsTheStepItIsGivenAndNonePastTheLast) {
  struct SBlink {
    uint16_t fValue;
    int fLit;  // -1: none
  };
  const SBlink blinks[] = {{3, 3}, {4, 4}, {0, 0}, {15, 15}, {16, -1}, {65535, -1}, {7, 7}};
  for (const SModuleTypeTable* type : {&kEventbType, &kSeqdType, &kSeqbType, &kSeqcType}) {
    const CModuleTypeDescriptor descriptor(*type);
    std::unique_ptr<CModule> module(descriptor.BuildNewModule());
    const auto& table = dynamic_cast<const CTableModule&>(*module);
    EXPECT_EQ(Lit(table), Only(-1)) << type->fDefName;
    for (const SBlink& b : blinks) {
      testsupport::TraceRecorder trace;
      module->Blink(b.fValue);
      EXPECT_EQ(Lit(table), Only(b.fLit)) << type->fDefName << " " << b.fValue;
      const bool aliased = std::ranges::count(trace.Lines(), std::string("Aliasing...")) == 1;
      EXPECT_EQ(aliased, b.fLit < 0) << type->fDefName << " " << b.fValue;
    }
  }
}

TEST_F(LogicSeqPanel, ANewNoteSequencerBDrawsRandomNotesFromTheNotesItsGraphShows) {
  const CBModuleSeqc descriptor;
  std::unique_ptr<CModule> module(descriptor.BuildNewModule());
  auto* source = dynamic_cast<CRndRangeSourceInterface*>(module.get());
  ASSERT_NE(source, nullptr);
  unsigned char low = 0, high = 0;
  source->GetRndRange(low, high);
  EXPECT_EQ(low, 53);
  EXPECT_EQ(high, 76);
  // Zoom 1 at the top of the scroll range is cut at note 127.
  CCustomData data;
  data.WriteCustomUBYTE(1);
  data.WriteCustomUBYTE(100);
  module->SetCustomData(data);
  source->GetRndRange(low, high);
  EXPECT_LE(high, 127);
  EXPECT_LT(low, high);
  auto& table = dynamic_cast<CTableModule&>(*module);
  auto* graph = dynamic_cast<CPnlNoteSeqGraph*>(table.GetItem(table.GetItemCount() - 1));
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->GetDependencies().size(), 16u);
}

TEST_F(LogicSeqPanel, TheControlSequencersLevelsReadByItsPolarity) {
  const CBModuleSeqd descriptor;
  std::unique_ptr<CModule> module(descriptor.BuildNewModule());
  std::string text;
  descriptor.GetParamText(5, module->GetParam(5), *module, text);
  EXPECT_EQ(text, "0");
  module->SetParam(17, 1);
  descriptor.GetParamText(5, module->GetParam(5), *module, text);
  EXPECT_EQ(text, "32");
  auto& table = dynamic_cast<CTableModule&>(*module);
  auto* clear = dynamic_cast<CPnlCustom*>(table.GetItem(table.GetItemCount() - 1));
  ASSERT_NE(clear, nullptr);
  ASSERT_EQ(clear->GetDependencies().size(), 17u);
  EXPECT_EQ(clear->GetDependencies().back(), 17);
}

TEST_F(LogicSeqPanel, TheEventSequencerStepsThroughTrackAThenTrackBAndWraps) {
  const CBModuleEventb descriptor;
  EXPECT_EQ(descriptor.GetNextParamFrom(0), 4);
  EXPECT_EQ(descriptor.GetNextParamFrom(19), 2);
  EXPECT_EQ(descriptor.GetNextParamFrom(2), 20);
  EXPECT_EQ(descriptor.GetNextParamFrom(35), 3);
  EXPECT_EQ(descriptor.GetPreviousParamFrom(4), 0);
  std::unique_ptr<CModule> module(descriptor.BuildNewModule());
  EXPECT_EQ(module->GetParam(1), 1);
  auto& table = dynamic_cast<CTableModule&>(*module);
  auto* clear = dynamic_cast<CPnlCustom*>(table.GetItem(table.GetItemCount() - 1));
  ASSERT_NE(clear, nullptr);
  ASSERT_EQ(clear->GetDependencies().size(), 32u);
  EXPECT_EQ(clear->GetDependencies().front(), 4);
  EXPECT_EQ(clear->GetDependencies().back(), 35);
}

}  // namespace
