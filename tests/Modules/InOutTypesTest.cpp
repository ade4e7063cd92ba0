// The in/out module types: each built from its tables is complete, keeps
// its items inside its panel and has the parameters, connectors and rows
// its type has.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Panel/PanelTestSupport.h"
#include "portable/Modules/InOutTypes.h"
#include "portable/Modules/Module.h"
#include "portable/Modules/ModuleFactory.h"
#include "portable/Modules/ModuleTypeDescriptor.h"
#include "portable/Modules/ParamText.h"
#include "portable/Modules/TableModule.h"
#include "portable/Panel/PanelMeter.h"
#include "support/AssertionRecorder.h"
#include "support/TraceRecorder.h"

namespace {

using NSRavlin::CLocalRect;

// Counts typed from the types' descriptions, apart from their tables.
struct SCounts {
  const SModuleTypeTable* fTable;
  unsigned char fType, fParams, fInputs, fOutputs, fRows;
  const char* fDefName;
};

const SCounts kCounts[] = {
    {&kMidiType, 1, 0, 0, 4, 2, "Keyboard"},
    {&kMidibType, 63, 0, 0, 4, 3, "KbdPatch"},
    {&kMidicType, 65, 0, 0, 3, 2, "MIDIGlobal"},
    {&kOut4Type, 3, 1, 4, 0, 3, "4 outputs"},
    {&kOut1Type, 5, 3, 1, 0, 3, "1 output"},
    {&kOut2Type, 4, 3, 2, 0, 3, "2 outputs"},
    {&kAudioType, 2, 0, 0, 2, 2, "AudioIn"},
    {&kPolyinType, 127, 1, 0, 2, 2, "PolyAreaIn"},
    {&kNotedetType, 67, 1, 0, 3, 2, "NoteDetect"},
    {&kSplitType, 100, 2, 3, 3, 3, "KeybSplit"},
};

class InOutTypes : public paneltest::PainterTest, public ::testing::WithParamInterface<SCounts> {};

TEST_P(InOutTypes, BuildsCompleteWithItsCountsAndEveryItemInsideThePanel) {
  const SCounts& c = GetParam();
  testsupport::AssertionRecorder asserts;
  const CModuleTypeDescriptor descriptor(*c.fTable);
  EXPECT_TRUE(descriptor.DebugCheckInited());
  EXPECT_EQ(descriptor.GetParamCount(), c.fParams);
  EXPECT_EQ(descriptor.GetPanelHeight(), c.fRows);
  std::unique_ptr<CModule> module(descriptor.BuildNewModule());
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->GetParamCount(), c.fParams);
  EXPECT_EQ(module->GetInputCount(), c.fInputs);
  EXPECT_EQ(module->GetOutputCount(), c.fOutputs);
  EXPECT_EQ(descriptor.GetDefaultName(), c.fDefName);
  EXPECT_LE(std::string(c.fDefName).size(), 16u);
  auto* table = dynamic_cast<CTableModule*>(module.get());
  ASSERT_NE(table, nullptr);
  const CLocalRect panel = module->GetRect();
  const int width = panel.fRight - panel.fLeft;
  const int height = panel.fBottom - panel.fTop;
  for (size_t i = 0; i < table->GetItemCount(); ++i) {
    const CLocalRect r = table->GetItem(i)->GetRect();
    EXPECT_GE(r.fLeft, 0) << i;
    EXPECT_GE(r.fTop, 0) << i;
    EXPECT_LE(r.fRight, width) << i;
    EXPECT_LE(r.fBottom, height) << i;
  }
  for (unsigned char p = 0; p < descriptor.GetParamCount(); ++p) {
    for (unsigned v = 0; v <= descriptor.GetParamSpec(p).fMax; ++v) {
      std::string text;
      descriptor.GetParamText(p, static_cast<unsigned char>(v), *module, text);
      EXPECT_FALSE(text.empty());
    }
  }
  EXPECT_TRUE(asserts.None());
}

TEST_P(InOutTypes, TheFactoryCreatesItFromItsTypeId) {
  const SCounts& c = GetParam();
  const CModuleFactory factory;
  std::unique_ptr<CModule> module(factory.CreateModuleFromType(c.fType));
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->GetOutputCount(), c.fOutputs);
}

class InOutPanel : public paneltest::PainterTest {};

struct STextCase {
  const SModuleTypeTable* fTable;
  unsigned char fParam, fValue;
  const char* fText;
};

TEST_F(InOutPanel, InOutDisplayTextsReadAsTheOutputsAreNamed) {
  const STextCase cases[] = {
      {&kOut1Type, 1, 0, "Out1"}, {&kOut1Type, 1, 3, "Out4"}, {&kOut1Type, 1, 4, "CL"},
      {&kOut1Type, 1, 5, "CR"},   {&kOut1Type, 2, 0, "Off"},  {&kOut1Type, 0, 115, "115"},
      {&kOut2Type, 1, 0, "1,2"},  {&kOut2Type, 1, 1, "3,4"},  {&kOut2Type, 1, 2, "CVA"},
  };
  for (const STextCase& c : cases) {
    const CModuleTypeDescriptor descriptor(*c.fTable);
    std::unique_ptr<CModule> module(descriptor.BuildNewModule());
    std::string text;
    descriptor.GetParamText(c.fParam, c.fValue, *module, text);
    EXPECT_EQ(text, c.fText) << c.fTable->fDefName << " " << int(c.fParam) << " " << int(c.fValue);
  }
}

TEST(InOutFormatters, ADestinationBeyondTheLastIsReportedAndEmpty) {
  testsupport::AssertionRecorder asserts;
  EXPECT_EQ(ParamText::Out1(6), "");
  EXPECT_EQ(ParamText::Out2(3), "");
  EXPECT_EQ(asserts.Count(), 2);
}

TEST_F(InOutPanel, ANewOut1HasLevel115OnOut1Unmuted) {
  const CModuleTypeDescriptor descriptor(kOut1Type);
  std::unique_ptr<CModule> module(descriptor.BuildNewModule());
  EXPECT_EQ(module->GetParam(0), 115);
  EXPECT_EQ(module->GetParam(1), 0);
  EXPECT_EQ(module->GetParam(2), 0);
}

TEST_F(InOutPanel, AudioAndPolyinSplitTheBlinkValueOverTheirMeters) {
  struct SCase {
    uint16_t fValue;
    short fUpper, fLower;
  };
  const SCase cases[] = {{0x3F81, 127, 1}, {0x007F, 0, 127}, {0, 0, 0}};
  for (const SModuleTypeTable* table : {&kAudioType, &kPolyinType}) {
    const CModuleTypeDescriptor descriptor(*table);
    std::unique_ptr<CModule> module(descriptor.BuildNewModule());
    auto& panel = dynamic_cast<CTableModule&>(*module);
    for (const SCase& c : cases) {
      testsupport::TraceRecorder trace;
      module->Blink(c.fValue);
      EXPECT_EQ(dynamic_cast<CPnlVUMeterABC*>(panel.GetItem(2))->fValue, c.fUpper) << table->fDefName;
      EXPECT_EQ(dynamic_cast<CPnlVUMeterABC*>(panel.GetItem(3))->fValue, c.fLower) << table->fDefName;
      const bool traced = !trace.Lines().empty() && trace.Lines()[0] == "Audio in blink " + std::to_string(c.fValue);
      EXPECT_EQ(traced, table == &kAudioType);
    }
  }
}

TEST_F(InOutPanel, TypeId127BuildsPolyin) {
  const CModuleFactory factory;
  std::unique_ptr<CModule> module(factory.CreateModuleFromType(127));
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->fBuilder->GetDefaultName(), "PolyAreaIn");
}

TEST_F(InOutPanel, NoteDetectorsNoteIsNotMorphableAndSplitEditsTheLowerNoteFirst) {
  const CModuleTypeDescriptor notedet(kNotedetType);
  EXPECT_FALSE(notedet.IsParamMorphable(0));
  const CModuleTypeDescriptor split(kSplitType);
  EXPECT_TRUE(split.IsParamMorphable(0));
  EXPECT_EQ(split.GetNextParamFrom(1), 0);
  std::unique_ptr<CModule> module(split.BuildNewModule());
  std::string text;
  split.GetParamText(0, 60, *module, text);
  EXPECT_EQ(text, ParamText::Semitone(60));
}

INSTANTIATE_TEST_SUITE_P(Types, InOutTypes, ::testing::ValuesIn(kCounts));

}  // namespace
