// Synth system settings, slot selection and voice counts.

#include <gtest/gtest.h>

#include "portable/BubbleAndMolecules/CurrentVoiceInfo.h"
#include "portable/BubbleAndMolecules/SlotSelectionInfo.h"
#include "portable/BubbleAndMolecules/SynthDataSystemInfo.h"
#include "support/AssertionRecorder.h"

namespace {

using Info = CSynthDataSystemInfo;

TEST(SynthDataSystemInfoTest, Defaults) {
  const Info info;
  EXPECT_EQ(0, info.GetMorphVelSenseMin());
  EXPECT_EQ(127, info.GetMorphVelSenseMax());
  EXPECT_EQ(Info::kInternal, info.GetMidiClockSource());
  EXPECT_EQ(128, info.GetInternalClockRate());
  EXPECT_EQ(4, info.GetGlobalSyncBeatDivider());
  EXPECT_TRUE(info.IsBlinkOn());
  EXPECT_EQ(0, info.GetMasterTune());
  EXPECT_TRUE(info.IsLocalOn());
  EXPECT_EQ(Info::kActiveSlot, info.GetKeyboardMode());
  EXPECT_EQ(Info::kNormal, info.GetSustainPolarity());
  EXPECT_TRUE(info.GetSendProgramChange());
  EXPECT_TRUE(info.GetRecieveProgramChange());
  EXPECT_EQ(Info::kHook, info.GetKnobMode());
  EXPECT_EQ("", info.GetName());
  for (unsigned char slot = 0; slot < 4; ++slot) {
    EXPECT_EQ(0, info.GetChannel(slot));
    EXPECT_FALSE(info.IsMidiEnabled(slot));
    // Bus n of each slot starts routed to n, so the default table is the identity. The route cases
    // further down rely on bus 3 of slot 1 reading 3.
    for (unsigned char bus = 0; bus < 4; ++bus) EXPECT_EQ(bus, info.GetRoute(slot, bus));
  }
}

// Bad input is handled in different ways. Clock rate, beat divider and tune leave the default in
// place: 240 gives 128, not 239. Velocity sense, channel and route target stop at the nearest
// limit: channel 16 gives 15. The unlisted enumeration values tried here become 1 without an
// assertion. A name that is too long is reported once yet kept whole.
TEST(SynthDataSystemInfoTest, SettersKeepValuesInRange) {
  struct Case {
    const char* what;
    // A lambda without captures converts to this plain function pointer. It writes, reads back and
    // converts to int, so that one column can hold bytes, signed values, enumerators and a name's
    // length.
    int (*set)(Info&);
    int stored;
    int assertions;
  };
  // Limits are tried from both sides, such as 30 and 31 or 239 and 240. The row for bus 4 writes 0
  // past the last bus and reads back bus 3, which still holds its default 3; an index clamped to 3
  // would have made it 0.
  const Case cases[] = {
      {"clock 30", [](Info& i) { i.SetInternalClockRate(30); return int(i.GetInternalClockRate()); }, 128, 1},
      {"clock 240", [](Info& i) { i.SetInternalClockRate(240); return int(i.GetInternalClockRate()); }, 128, 1},
      {"clock 31", [](Info& i) { i.SetInternalClockRate(31); return int(i.GetInternalClockRate()); }, 31, 0},
      {"clock 239", [](Info& i) { i.SetInternalClockRate(239); return int(i.GetInternalClockRate()); }, 239, 0},
      {"divider 0", [](Info& i) { i.SetGlobalSyncBeatDivider(0); return int(i.GetGlobalSyncBeatDivider()); }, 4, 1},
      {"divider 33", [](Info& i) { i.SetGlobalSyncBeatDivider(33); return int(i.GetGlobalSyncBeatDivider()); }, 4, 1},
      {"divider 32", [](Info& i) { i.SetGlobalSyncBeatDivider(32); return int(i.GetGlobalSyncBeatDivider()); }, 32, 0},
      {"tune -101", [](Info& i) { i.SetMasterTune(-101); return int(i.GetMasterTune()); }, 0, 1},
      {"tune 101", [](Info& i) { i.SetMasterTune(101); return int(i.GetMasterTune()); }, 0, 1},
      {"tune -100", [](Info& i) { i.SetMasterTune(-100); return int(i.GetMasterTune()); }, -100, 0},
      {"sense min 200", [](Info& i) { i.SetMorphVelSenseMin(200); return int(i.GetMorphVelSenseMin()); }, 127, 1},
      {"sense max 128", [](Info& i) { i.SetMorphVelSenseMax(128); return int(i.GetMorphVelSenseMax()); }, 127, 1},
      {"channel 16", [](Info& i) { i.SetChannel(2, 16); return int(i.GetChannel(2)); }, 15, 1},
      {"channel 9", [](Info& i) { i.SetChannel(2, 9); return int(i.GetChannel(2)); }, 9, 0},
      {"route to 4", [](Info& i) { i.SetRoute(1, 0, 4); return int(i.GetRoute(1, 0)); }, 3, 1},
      {"route bus 4", [](Info& i) { i.SetRoute(1, 4, 0); return int(i.GetRoute(1, 3)); }, 3, 1},
      {"clock source 5", [](Info& i) { i.SetMidiClockSource(Info::EMidiClockSource(5)); return int(i.GetMidiClockSource()); }, 1, 0},
      {"clock source 0", [](Info& i) { i.SetMidiClockSource(Info::kExternal); return int(i.GetMidiClockSource()); }, 0, 0},
      {"keyboard mode 3", [](Info& i) { i.SetKeyboardMode(Info::EKeyboardMode(3)); return int(i.GetKeyboardMode()); }, 1, 0},
      {"polarity 2", [](Info& i) { i.SetSustainPolarity(Info::ESustainPolarity(2)); return int(i.GetSustainPolarity()); }, 1, 0},
      {"knob mode 0", [](Info& i) { i.SetKnobMode(Info::kAbsolute); return int(i.GetKnobMode()); }, 0, 0},
      {"long name", [](Info& i) { i.SetName("SEVENTEEN LETTERS"); return int(i.GetName().size()); }, 17, 1},
  };
  for (const Case& c : cases) {
    // A fresh object per row keeps a stored value from passing for the next row's default, and a
    // fresh recorder makes the count belong to this row alone.
    Info info;
    testsupport::AssertionRecorder rec;
    EXPECT_EQ(c.stored, c.set(info)) << c.what;
    EXPECT_EQ(c.assertions, rec.Count()) << c.what;
  }
}

TEST(SynthDataSystemInfoTest, RouteOfBusOutsideReadsNothing) {
  const Info info;
  testsupport::AssertionRecorder rec;
  // Zero is the answer to a bad index and not a neighbour's value: bus 3 would give 3.
  EXPECT_EQ(0, info.GetRoute(0, 4));
  EXPECT_EQ(1, rec.Count());
}

TEST(SynthDataSystemInfoTest, Equality) {
  const Info base;
  EXPECT_EQ(base, Info());
  Info route;
  // By default this cell holds 2, so writing 0 changes a single route, and that alone must break
  // equality.
  route.SetRoute(3, 2, 0);
  EXPECT_NE(base, route);
  Info a;
  a.SetName("A");
  Info aSpace;
  aSpace.SetName("A ");
  // A trailing space counts as part of the name, so it is neither trimmed on storing nor skipped
  // in the comparison.
  EXPECT_NE(a, aSpace);
  Info enabled;
  enabled.SetMidiEnabled(0, true);
  EXPECT_NE(base, enabled);
  Info copy;
  // Assigning to an object built beforehand exercises operator=, which a declaration with an
  // initialiser would not.
  copy = route;
  EXPECT_EQ(route, copy);
}

TEST(SlotSelectionInfoTest, NewSelectionHasNoSlotSelected) {
  const CSlotSelectionInfo selection(4);
  for (unsigned char slot = 0; slot < 4; ++slot) EXPECT_FALSE(selection.GetStatus(slot));
  EXPECT_EQ(4, selection.kSlotCount);
}

// Assignment takes over flags but not the slot count, which is fixed when the object is built. The
// source decides how many flags are taken: a one-slot object receives all four from a four-slot
// source.
TEST(SlotSelectionInfoTest, AssignmentIsBoundedByTheSourceCount) {
  CSlotSelectionInfo four(4);
  four.SetStatus(0, true);
  four.SetStatus(3, true);
  CSlotSelectionInfo one(1);
  one = four;
  EXPECT_EQ(1, one.kSlotCount);
  // The array is read directly because GetStatus reports a slot beyond the object's own count,
  // such as slot 2 of a one-slot selection.
  for (unsigned char slot = 0; slot < 4; ++slot) EXPECT_EQ(four.fEnabled[slot], one.fEnabled[slot]);

  CSlotSelectionInfo two(2);
  two.SetStatus(1, true);
  CSlotSelectionInfo target(4);
  // Slots 0 and 3 are switched on first so that the next assignment has flags to clear: slot 0 by
  // copying false from the source, slot 3 because it lies beyond the source's two slots.
  target = four;
  target = two;  // flags above the source's count become false
  EXPECT_FALSE(target.fEnabled[0]);
  EXPECT_TRUE(target.fEnabled[1]);
  EXPECT_FALSE(target.fEnabled[3]);
}

TEST(SlotSelectionInfoTest, SelectSlot) {
  CSlotSelectionInfo selection(4);
  selection.SetStatus(1, true);
  selection.SetStatus(2, true);
  EXPECT_FALSE(selection.SelectSlot(2));  // already selected: others stay
  EXPECT_TRUE(selection.GetStatus(1));
  // The return value tells whether the selection changed. Choosing a slot that is off makes it the
  // sole selected one.
  EXPECT_TRUE(selection.SelectSlot(0));
  EXPECT_TRUE(selection.GetStatus(0));
  EXPECT_FALSE(selection.GetStatus(1));
  EXPECT_FALSE(selection.GetStatus(2));
}

CSlotSelectionInfo Selected(std::initializer_list<unsigned char> slots) {
  CSlotSelectionInfo selection(4);
  for (unsigned char slot : slots) selection.SetStatus(slot, true);
  return selection;
}

// ToggleSlot returns true when the focus has to move: the toggled slot has the focus and another
// slot remains selected. In both such rows the new focus is the lowest slot still on: taking 2
// from 1, 2, 3 gives 1, and from 2, 3 gives 3. A slot that is the sole selected one stays on.
TEST(SlotSelectionInfoTest, ToggleSlot) {
  struct Case {
    const char* what;
    std::initializer_list<unsigned char> selected;
    // The old focus is a plain byte because 4, one past the last slot, stands for no focus; the
    // range type used for the new focus stops at 3.
    unsigned char toggled, oldFocus;
    bool result;
    int newFocus;  // -1: untouched
    bool stillSelected;
  };
  const Case cases[] = {
      {"only selected slot", {2}, 2, 2, false, -1, true},
      {"focused 2 of 1,2,3", {1, 2, 3}, 2, 2, true, 1, false},
      {"focused 2 of 2,3", {2, 3}, 2, 2, true, 3, false},
      {"unfocused 3 of 2,3", {2, 3}, 3, 2, false, -1, false},
      {"no focus", {0, 1}, 0, 4, false, -1, false},
      {"unselected slot", {0}, 3, 0, false, -1, true},
  };
  for (const Case& c : cases) {
    CSlotSelectionInfo selection = Selected(c.selected);
    CRange<unsigned char, 0, 3, TagSlotNumber> newFocus(0);
    const bool result = selection.ToggleSlot(c.toggled, c.oldFocus, newFocus);
    EXPECT_EQ(c.result, result) << c.what;
    if (c.newFocus >= 0) {
      EXPECT_EQ(c.newFocus, newFocus) << c.what;
    }
    EXPECT_EQ(c.stillSelected, selection.GetStatus(c.toggled)) << c.what;
  }
}

TEST(SlotSelectionInfoTest, SlotBeyondCountAndTooManySlotsAreReported) {
  testsupport::AssertionRecorder rec;
  CSlotSelectionInfo one(1);
  one.GetStatus(2);
  EXPECT_EQ(1, rec.Count());
  const CSlotSelectionInfo many(6);
  EXPECT_EQ(4, many.kSlotCount);
  // The count runs on from the first report: one for slot 2 of a one-slot object, one for asking
  // for six slots, which are cut to four.
  EXPECT_EQ(2, rec.Count());
}

TEST(CurrentVoiceInfoTest, CountsAndClamp) {
  CCurrentVoiceInfo voices(4);
  for (unsigned char slot = 0; slot < 4; ++slot) EXPECT_EQ(1, voices.GetNumber(slot));
  voices.SetNumber(2, 12);
  EXPECT_EQ(12, voices.GetNumber(2));
  // Recording starts after the valid calls, so the single report belongs to 40, which is cut to
  // 32.
  testsupport::AssertionRecorder rec;
  voices.SetNumber(1, 40);
  EXPECT_EQ(32, voices.GetNumber(1));
  EXPECT_EQ(1, rec.Count());
}

TEST(CurrentVoiceInfoTest, AssignmentIsBoundedByTheSourceCount) {
  CCurrentVoiceInfo two(2);
  two.SetNumber(0, 5);
  two.SetNumber(1, 6);
  CCurrentVoiceInfo target(4);
  target.SetNumber(3, 9);
  target = two;
  EXPECT_EQ(4, target.kSlotCount);
  EXPECT_EQ(5, target.GetNumber(0));
  EXPECT_EQ(6, target.GetNumber(1));
  // Slots beyond the source's two go back to one voice, the value a new object starts with, so the
  // 9 in slot 3 is lost.
  EXPECT_EQ(1, target.GetNumber(2));
  EXPECT_EQ(1, target.GetNumber(3));
}

}  // namespace
