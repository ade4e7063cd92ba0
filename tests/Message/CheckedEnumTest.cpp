// Checked-range values: clamping, none values, increments and tags.

#include "portable/Utility/CheckedEnum.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "support/AssertionRecorder.h"

namespace {

using SlotRange = CRange<unsigned char, 0, 3, TagSlotNumber>;
using SlotOrNone = CRangeAddOff<unsigned char, 0, 3, TagSlotNumber>;
using MorphOrNone = CRangeAddOff<unsigned char, 0, 3, TagMorphGroup>;
using CtrlOrNone = CRangeAddOff<unsigned char, 0, 120, TagMIDICtrl>;
using KnobOrNone = CRangeAddOff<unsigned char, 0, 22, TagMIDICtrl>;
using ParamValue = CRange<unsigned char, 0, 127, TagDefaultType>;
using FlashBank = CRangeLimit<unsigned char, 0, 8, TagFlashBankNumber>;
using FlashProgram = CRangeLimit<unsigned char, 0, 98, TagFlashProgramNumber>;
using PortRange = CRange<unsigned char, 0, 3, TagPortNumber>;

// Types with an added none value accept one more than their stated top, and that extra value means
// none: 0 to 3 gives 4, 0 to 120 gives 121.
TEST(CheckedRangeTest, ConstructionInRangeKeepsValueSilently) {
  EXPECT_EQ(2, SlotRange(2));
  EXPECT_EQ(4, SlotOrNone(4));  // the none value
  EXPECT_EQ(121, CtrlOrNone(121));
  EXPECT_EQ(23, KnobOrNone(23));
  EXPECT_EQ(127, ParamValue(127));
  EXPECT_EQ(8, FlashBank(8));
  EXPECT_EQ(98, FlashProgram(98));
}

// Clamping goes to the greatest value the type accepts. From 5, the plain slot becomes 3 but the
// slot with a none value becomes 4, which is none.
TEST(CheckedRangeTest, ConstructionAboveTopAssertsAndClamps) {
  struct Case {
    const char* what;
    int built;
    int expected;
  };
  // Has to exist before the table, because the values are built, and assert, while the table is
  // initialised.
  testsupport::AssertionRecorder rec;
  const Case cases[] = {
      {"slot from 5", SlotRange(5), 3},
      {"slot or none from 5", SlotOrNone(5), 4},
      {"controller from 122", CtrlOrNone(122), 121},
      {"knob from 24", KnobOrNone(24), 23},
      {"parameter from 200", ParamValue(200), 127},
      {"flash bank from 9", FlashBank(9), 8},
      {"flash program from 99", FlashProgram(99), 98},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, c.built) << c.what;
  }
  EXPECT_EQ(7, rec.Count());
  EXPECT_TRUE(rec.Contains("CheckedEnum"));
  EXPECT_TRUE(rec.Contains("137"));
}

TEST(CheckedRangeTest, AssignmentAboveTopAssertsAndClamps) {
  SlotOrNone slot;
  slot = 4;
  EXPECT_EQ(4, slot);
  // Created after the valid assignment, so the count of 2 comes from the 9 and the 130.
  testsupport::AssertionRecorder rec;
  slot = 9;
  EXPECT_EQ(4, slot);
  ParamValue value;
  value = 130;
  EXPECT_EQ(127, value);
  EXPECT_EQ(2, rec.Count());
}

TEST(CheckedRangeTest, DefaultIsZero) {
  EXPECT_EQ(0, ParamValue());
  EXPECT_EQ(0, SlotOrNone());
  EXPECT_EQ(0, FlashProgram());
}

TEST(CheckedRangeTest, IncrementPastTopOfAddOffAndLimitStopsSilently) {
  MorphOrNone group(4);
  ++group;
  EXPECT_EQ(4, group);
  FlashProgram program(98);
  program++;
  EXPECT_EQ(98, program);
  FlashBank bank(8);
  ++bank;
  EXPECT_EQ(8, bank);
}

// Unlike the two kinds above, a plain range reports the step past its top, though the value stays
// put all the same.
TEST(CheckedRangeTest, IncrementPastTopOfRangeAsserts) {
  ParamValue value(127);
  testsupport::AssertionRecorder rec;
  ++value;
  EXPECT_EQ(127, value);
  EXPECT_EQ(1, rec.Count());
  EXPECT_TRUE(rec.Contains("CheckedEnum"));
}

TEST(CheckedRangeTest, PostfixIncrementReturnsOldValue) {
  SlotOrNone slot(3);
  SlotOrNone before = slot++;
  EXPECT_EQ(3, before);
  EXPECT_EQ(4, slot);
}

TEST(CheckedRangeTest, DecrementIsUnchecked) {
  ParamValue value(5);
  --value;
  EXPECT_EQ(4, value);
  ParamValue before = value--;
  EXPECT_EQ(4, before);
  EXPECT_EQ(3, value);
}

// The loop ends because the slot can step from 3 to the none value 4. With a plain range of 0 to 3
// the increment would stay at 3 and the condition would hold forever.
TEST(CheckedRangeTest, StandardLoopOverSlotsEndsAtNone) {
  int visited = 0;
  for (SlotOrNone slot(0); slot < 4; slot++) {
    ++visited;
  }
  EXPECT_EQ(4, visited);
}

// Checked by the compiler. Ports and slots have the same base type and bounds, so only the tag
// stops one from being passed as the other; the two controller types share a tag and differ by
// their top.
TEST(CheckedRangeTest, ValuesAreOneByteAndTagsKeepTypesApart) {
  static_assert(sizeof(ParamValue) == 1);
  static_assert(sizeof(SlotOrNone) == 1);
  static_assert(!std::is_convertible_v<PortRange, SlotRange>);
  static_assert(!std::is_same_v<KnobOrNone, CtrlOrNone>);
  static_assert(std::is_trivially_copyable_v<ParamValue>);
}

// The constants count from zero, so kKnob18 is 17 and kFour is 3.
TEST(CheckedRangeTest, NamedConstants) {
  EXPECT_EQ(0, Port::kOne);
  EXPECT_EQ(3, Port::kFour);
  EXPECT_EQ(0, Slot::kOne);
  EXPECT_EQ(3, Slot::kFour);
  EXPECT_EQ(0, Morph::kGrp1);
  EXPECT_EQ(3, Morph::kGrp4);
  EXPECT_EQ(0, Knob::kKnob1);
  EXPECT_EQ(17, Knob::kKnob18);
  EXPECT_EQ(19, Knob::kPedal);
  EXPECT_EQ(20, Knob::kAfterTouch);
  EXPECT_EQ(22, Knob::kFootSwitch);
  static_assert(std::is_same_v<std::remove_cv_t<decltype(Slot::kOne)>, SlotRange>);
}

}  // namespace
