// The patch settings block: defaults, setter clamps and comparisons.

#include "portable/BubbleAndMolecules/PatchHeader.h"

#include <gtest/gtest.h>

#include "support/AssertionRecorder.h"

namespace {

// Pins the state and rules of the patch settings block: its defaults, what each setter stores for
// values outside its range, and how two headers compare. Three comparisons are kept apart.
// Equality sees every setting tried here, HasChangesEditedStatus ignores the view settings
// (splitter position and visibility flags), and IsRelinkParamsSame reacts to the voice count but
// not to the other settings tried. Most tests change one setting on a fresh header and measure it
// against a default one, so they lean on the defaults.
TEST(PatchHeaderTest, Defaults) {
  const CPatchHeader header;
  EXPECT_TRUE(header.GetMonoVoiceRetrig());
  EXPECT_TRUE(header.GetPolyVoiceRetrig());
  EXPECT_EQ(CPatchHeader::kNormal, header.GetPortamentoMode());
  EXPECT_EQ(CPatchHeader::kSustain, header.GetPedalMode());
  EXPECT_EQ(0, header.GetKBRangeMin());
  EXPECT_EQ(127, header.GetKBRangeMax());
  EXPECT_EQ(0, header.GetVelRangeMin());
  EXPECT_EQ(127, header.GetVelRangeMax());
  EXPECT_EQ(2, header.GetBendRange());
  EXPECT_EQ(0, header.GetPortamentoTime());
  EXPECT_EQ(1, header.GetVoiceCount());
  EXPECT_EQ(0, header.GetOctaveShift());
  EXPECT_EQ(600, header.GetSplitterPos());
  // Four morph groups and seven cable colours exist, so 3 and 6 are the last valid indexes; all
  // start visible.
  for (unsigned char group = 0; group < 4; ++group) EXPECT_TRUE(header.IsMorphGroupVisible(group));
  for (unsigned char color = 0; color < 7; ++color) EXPECT_TRUE(header.IsCabelColorVisible(color));
}

// Values out of range are not treated alike. The splitter goes to the nearest end, 20000 to 16383
// and -5 to 0. Bend range 25 and key maximum 200 both become 0, neither the limit nor the default,
// and a bad voice count becomes 1. Octave shift and the two modes are corrected without a report,
// so a caller gets no sign of it.
TEST(PatchHeaderTest, SettersKeepValuesInRange) {
  struct Case {
    const char* what;
    // Sets one value and reads it back as int, so that settings of different types fit one table.
    // The lambdas capture nothing, which lets them convert to a plain function pointer.
    int (*set)(CPatchHeader&);
    int stored;
    // Reports expected from the set and the read together: 0 for accepted values and for silent
    // corrections.
    int assertions;
  };
  const Case cases[] = {
      {"splitter 20000", [](CPatchHeader& h) { h.SetSplitterPos(20000); return int(h.GetSplitterPos()); }, 16383, 1},
      {"splitter 16384", [](CPatchHeader& h) { h.SetSplitterPos(16384); return int(h.GetSplitterPos()); }, 16383, 1},
      {"splitter 16383", [](CPatchHeader& h) { h.SetSplitterPos(16383); return int(h.GetSplitterPos()); }, 16383, 0},
      {"splitter -5", [](CPatchHeader& h) { h.SetSplitterPos(-5); return int(h.GetSplitterPos()); }, 0, 1},
      {"octave 3", [](CPatchHeader& h) { h.SetOctaveShift(3); return int(h.GetOctaveShift()); }, 0, 0},
      {"octave -2", [](CPatchHeader& h) { h.SetOctaveShift(-2); return int(h.GetOctaveShift()); }, -2, 0},
      {"voices 0", [](CPatchHeader& h) { h.SetVoiceCount(0); return int(h.GetVoiceCount()); }, 1, 1},
      {"voices 33", [](CPatchHeader& h) { h.SetVoiceCount(33); return int(h.GetVoiceCount()); }, 1, 1},
      {"voices 32", [](CPatchHeader& h) { h.SetVoiceCount(32); return int(h.GetVoiceCount()); }, 32, 0},
      {"bend 25", [](CPatchHeader& h) { h.SetBendRange(25); return int(h.GetBendRange()); }, 0, 1},
      {"bend 24", [](CPatchHeader& h) { h.SetBendRange(24); return int(h.GetBendRange()); }, 24, 0},
      {"key min 128", [](CPatchHeader& h) { h.SetKBRangeMin(128); return int(h.GetKBRangeMin()); }, 0, 1},
      {"key max 200", [](CPatchHeader& h) { h.SetKBRangeMax(200); return int(h.GetKBRangeMax()); }, 0, 1},
      {"velocity min 128", [](CPatchHeader& h) { h.SetVelRangeMin(128); return int(h.GetVelRangeMin()); }, 0, 1},
      {"velocity max 127", [](CPatchHeader& h) { h.SetVelRangeMax(127); return int(h.GetVelRangeMax()); }, 127, 0},
      {"portamento 130", [](CPatchHeader& h) { h.SetPortamentoTime(130); return int(h.GetPortamentoTime()); }, 0, 1},
      {"portamento mode 7", [](CPatchHeader& h) { h.SetPortamentoMode(CPatchHeader::EPortamentoMode(7)); return int(h.GetPortamentoMode()); }, 1, 0},
      {"pedal mode 9", [](CPatchHeader& h) { h.SetPedalMode(CPatchHeader::EPedalMode(9)); return int(h.GetPedalMode()); }, 1, 0},
      {"pedal mode 0", [](CPatchHeader& h) { h.SetPedalMode(CPatchHeader::EPedalMode(0)); return int(h.GetPedalMode()); }, 0, 0},
  };
  for (const Case& c : cases) {
    CPatchHeader header;
    // A new recorder and header for each row keep one row's reports and stored value out of the
    // next.
    testsupport::AssertionRecorder rec;
    EXPECT_EQ(c.stored, c.set(header)) << c.what;
    EXPECT_EQ(c.assertions, rec.Count()) << c.what;
  }
}

TEST(PatchHeaderTest, VisibilityFlags) {
  CPatchHeader header;
  header.SetVisibleMorphGroup(2, false);
  header.SetVisibleCableColor(kCableColorNoSignal, false);
  EXPECT_FALSE(header.IsMorphGroupVisible(2));
  // The neighbouring group must stay visible, which shows that each flag is changed on its own.
  EXPECT_TRUE(header.IsMorphGroupVisible(3));
  EXPECT_FALSE(header.IsCabelColorVisible(kCableColorNoSignal));
  testsupport::AssertionRecorder rec;
  // Index 4 is one past the last group and 7 one past the last colour, and each call raises one
  // report.
  header.SetVisibleMorphGroup(4, false);  // none
  header.SetVisibleCableColor(7, false);
  EXPECT_EQ(2, rec.Count());
  // Hiding a group and showing it again must leave nothing behind that equality could see.
  EXPECT_EQ(CPatchHeader(), [] {
    CPatchHeader h;
    h.SetVisibleMorphGroup(2, false);
    h.SetVisibleMorphGroup(2, true);
    return h;
  }());
}

// Changing the view makes headers unequal, but it must neither mark the patch as edited nor ask
// for a relink.
TEST(PatchHeaderTest, ViewSettingsDifferButDoNotEdit) {
  const CPatchHeader base;
  CPatchHeader splitter;
  splitter.SetSplitterPos(700);
  CPatchHeader hidden;
  hidden.SetVisibleCableColor(kCableColorAudio, false);
  CPatchHeader hiddenGroup;
  hiddenGroup.SetVisibleMorphGroup(0, false);
  for (const CPatchHeader* other : {&splitter, &hidden, &hiddenGroup}) {
    EXPECT_FALSE(base == *other);
    EXPECT_FALSE(base.HasChangesEditedStatus(*other));
    EXPECT_TRUE(base.IsRelinkParamsSame(*other));
  }
}

// Each entry sets a value that differs from its default, for example bend range 12 against 2;
// setting the default itself would change nothing and the check would fail. A new setting that
// affects the sound belongs in this list.
TEST(PatchHeaderTest, SoundSettingsMakeAPatchEdited) {
  const CPatchHeader base;
  void (*changes[])(CPatchHeader&) = {
      [](CPatchHeader& h) { h.SetKBRangeMin(10); },
      [](CPatchHeader& h) { h.SetKBRangeMax(100); },
      [](CPatchHeader& h) { h.SetVelRangeMin(1); },
      [](CPatchHeader& h) { h.SetVelRangeMax(126); },
      [](CPatchHeader& h) { h.SetBendRange(12); },
      [](CPatchHeader& h) { h.SetPortamentoTime(5); },
      [](CPatchHeader& h) { h.SetVoiceCount(8); },
      [](CPatchHeader& h) { h.SetPedalMode(CPatchHeader::kOnOff); },
      [](CPatchHeader& h) { h.SetMonoVoiceRetrig(false); },
      [](CPatchHeader& h) { h.SetPolyVoiceRetrig(false); },
      [](CPatchHeader& h) { h.SetPortamentoMode(CPatchHeader::kAuto); },
      [](CPatchHeader& h) { h.SetOctaveShift(-1); },
  };
  // The lambdas have no names, so a failure prints the position in the list, counted from 0: 4
  // means the bend range.
  int index = 0;
  for (auto change : changes) {
    CPatchHeader changed;
    change(changed);
    EXPECT_FALSE(base == changed) << index;
    EXPECT_TRUE(base.HasChangesEditedStatus(changed)) << index;
    ++index;
  }
}

// Both changes count as edits, yet only going from 1 voice to 4 breaks the relink comparison; a
// new bend range leaves it the same.
TEST(PatchHeaderTest, OnlyTheVoiceCountIsARelink) {
  const CPatchHeader base;
  CPatchHeader voices;
  voices.SetVoiceCount(4);
  CPatchHeader bend;
  bend.SetBendRange(7);
  EXPECT_FALSE(base.IsRelinkParamsSame(voices));
  EXPECT_TRUE(base.IsRelinkParamsSame(bend));
}

TEST(PatchHeaderTest, CopiedByAssignment) {
  CPatchHeader source;
  source.SetBendRange(9);
  source.SetVisibleCableColor(3, false);
  CPatchHeader copy;
  copy = source;
  EXPECT_EQ(source, copy);
  // Reads the flag directly as well, so the test does not rest on equality alone to show that
  // visibility is copied.
  EXPECT_FALSE(copy.IsCabelColorVisible(3));
}

}  // namespace
