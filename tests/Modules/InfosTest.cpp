// The read-outs: their texts per mode, the semitone marks, and the modes a
// click cycles through.

#include "Modules/ModuleTestSupport.h"

namespace moduletest {
namespace {

using testtypes::kAmount;
using testtypes::kCoarse;
using testtypes::kFine;
using testtypes::kLevel;
using testtypes::kPolarity;

// Checks the texts that the read-outs show in their modes, and how clicks and dependencies change
// them. This helper attaches a temporary read-out to the fixture's module, makes it depend on the
// coarse and fine controls, sets both parameters and the mode, and returns the text. It must take
// the read-out off the module's list before returning, because the read-out is a local object. The
// later tests use the read-outs that the module itself owns.
template <typename Info>
std::string TextOf(CModule& module, int a, int b, unsigned char mode) {
  Info info(&module, 10, 100, 60);
  info.AddDependency(module.GetControl(kCoarse));
  info.AddDependency(module.GetControl(kFine));
  module.SetParam(kCoarse, TParamValue(a));
  module.SetParam(kFine, TParamValue(b));
  // The mode is set directly and not by clicks, so values outside the cycle can be tried too.
  info.fMode = mode;
  std::string text;
  info.GetText(text);
  // This drops the last entry, so nothing else may join the list after the read-out is built.
  module.fCustomList.pop_back();  // the module does not outlive its items otherwise
  return text;
}

class InfosTest : public ModuleTest {};

TEST_F(InfosTest, ReadOutTexts) {
  // The read-outs are different types, so a row stores the matching instantiation of the helper as
  // a function pointer. The last two rows show that an unknown mode reads like the last one: mode
  // 7 of the master gives the text of mode 1, mode 9 of the slave that of mode 2.
  struct {
    const char* name;
    std::string (*text)(CModule&, int, int, unsigned char);
    int a, b;
    unsigned char mode;
    const char* expected;
  } const rows[] = {
      {"master 0", TextOf<Infos::CMasterOscText>, 64, 64, 0, "329.6Hz"},
      {"master 1", TextOf<Infos::CMasterOscText>, 64, 64, 1, "E4 KEY"},
      {"slave 0", TextOf<Infos::CSlaveOscText>, 64, 64, 0, "1:1"},
      {"slave 1", TextOf<Infos::CSlaveOscText>, 64, 64, 1, "0 (Oct)"},
      {"slave 2", TextOf<Infos::CSlaveOscText>, 64, 64, 2, "329.6Hz"},
      {"lfo 0", TextOf<Infos::CSlaveLfoText>, 64, 0, 0, "1:1"},
      {"lfo 1", TextOf<Infos::CSlaveLfoText>, 64, 0, 1, "0.64Hz"},
      {"small slave", TextOf<Infos::CSmallSlaveOscText>, 64, 64, 0, "1:1"},
      {"small slave octave", TextOf<Infos::CSmallSlaveOscText>, 76, 64, 0, "2:1"},
      {"filter 0", TextOf<Infos::CFilterText>, 65, 0, 0, "440Hz"},
      {"master other mode", TextOf<Infos::CMasterOscText>, 64, 64, 7, "E4 KEY"},
      {"slave other mode", TextOf<Infos::CSlaveOscText>, 64, 64, 9, "329.6Hz"},
  };
  for (const auto& row : rows) EXPECT_EQ(row.text(*module, row.a, row.b, row.mode), row.expected) << row.name;
}

TEST_F(InfosTest, SemitoneModeOfTheSlaveOscillator) {
  // The number is the coarse value less 64, and the name goes by the interval within an octave: 62
  // gives -2, which is 10 modulo 12 and so a 7th, as +10 is. The fine value must not matter.
  const int detune[] = {76, 71, 74, 65, 64, 62, 57, 52, 0};
  const char* const texts[] = {"+12 (Oct)", "+7 (5th)", "+10 (7th)", "+1", "0 (Oct)", "-2 (7th)", "-7", "-12 (Oct)", "-64"};
  for (size_t i = 0; i < std::size(detune); ++i)
    for (int fine : {0, 64, 127})
      EXPECT_EQ(TextOf<Infos::CSlaveOscText>(*module, detune[i], fine, 1), texts[i]) << detune[i] << " " << fine;
}

TEST_F(InfosTest, ClicksCycleTheModes) {
  // The module applies the custom data each click asks for.
  std::vector<int> slave, master;
  for (int i = 0; i < 4; ++i) {
    module->fDInfo2.OnClick(0, 0);
    slave.push_back(module->fDInfo2.fMode);
  }
  for (int i = 0; i < 3; ++i) {
    module->fDInfo1.OnClick(0, 0);
    master.push_back(module->fDInfo1.fMode);
  }
  // Both start at mode 0; the slave wraps after three modes and the master after two.
  EXPECT_EQ(slave, (std::vector<int>{1, 2, 0, 1}));
  EXPECT_EQ(master, (std::vector<int>{1, 0, 1}));
  const size_t sent = patch.fSent.size();
  EXPECT_FALSE(module->fDInfo3.OnClick(0, 0));
  EXPECT_EQ(patch.fSent.size(), sent) << "a one-mode read-out stores nothing";
}

TEST_F(InfosTest, ADefaultTextFollowsAFurtherDependency) {
  std::string before, after;
  module->SetParam(kLevel, 100);
  module->fDInfo3.GetText(before);
  module->SetParam(kPolarity, 1);
  module->fDInfo3.GetText(after);
  EXPECT_NE(before, after);
  std::string own;
  module->GetHintText(kLevel, own);
  // The read-out must show the same text as the module's own hint for the level, polarity
  // included.
  EXPECT_EQ(after, own);
  EXPECT_TRUE(module->fDInfo3.IsDependentOf(kPolarity));
  EXPECT_FALSE(module->fDInfo3.IsDependentOf(kAmount));
}

}  // namespace
}  // namespace moduletest
