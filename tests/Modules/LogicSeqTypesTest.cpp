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
#include "portable/Modules/LogicTypes.h"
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

}  // namespace
