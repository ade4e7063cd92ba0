// The value side of the knob, controller and morph maps: adding, finding,
// removing and walking entries.

#include <gtest/gtest.h>

#include <vector>

#include "portable/BubbleAndMolecules/CtrlMap.h"
#include "portable/BubbleAndMolecules/KnobMap.h"
#include "portable/BubbleAndMolecules/MorphMap.h"
#include "support/AssertionRecorder.h"

namespace {

// Exercises the maps that tie a parameter to a knob, a controller or a morph group, with a fresh
// map built in every test. The three specs below serve as keys throughout and sort as kCommon,
// kOsc, kFilter, because the area is compared before the module; the expected walk orders rest on
// that. Where misuse is expected, an AssertionRecorder is created just before the call, so that
// its count covers that call and not the setup.
const CParamSpec kOsc(kPoly, 3, 1);
const CParamSpec kFilter(kPoly, 4, 0);
const CParamSpec kCommon(kMono, 9, 2);

TEST(KnobMap, AddRefusesAUsedKnobAndASecondKnobForAParameter) {
  CKnobMap map;
  EXPECT_TRUE(map.fIsDirty);
  EXPECT_TRUE(map.AddKnob(kOsc, 5));
  EXPECT_FALSE(map.AddKnob(kFilter, 5));  // knob 5 is taken
  EXPECT_FALSE(map.AddKnob(kOsc, 6));     // the parameter keeps knob 5
  TKnob knob;
  ASSERT_TRUE(map.FindKnobFromParam(kOsc, knob));
  EXPECT_EQ(knob, 5);
  EXPECT_FALSE(map.IsKnobUsed(6));
  EXPECT_FALSE(map.IsParamUsed(kFilter));
  EXPECT_EQ(map.size(), 1u);
}

TEST(KnobMap, FindRemoveAndWalkInKeyOrder) {
  CKnobMap map;
  map.AddKnob(kFilter, Knob::kPedal);
  map.AddKnob(kOsc, Knob::kKnob1);
  map.AddKnob(kCommon, Knob::kFootSwitch);
  std::vector<CParamSpec> order;
  std::vector<int> knobs;
  for (CKnobMap::CParamIterator it(map); !it.IsAtEnd(); ++it) {
    order.push_back(*it);
    knobs.push_back(it.GetAssignment());
  }
  // The entries went in as kFilter, kOsc, kCommon. The walk gives the kMono key first, then module
  // 3 before module 4, and the assignments 22, 0 and 19 must stay paired with their keys.
  EXPECT_EQ(order, (std::vector<CParamSpec>{kCommon, kOsc, kFilter}));
  EXPECT_EQ(knobs, (std::vector<int>{22, 0, 19}));

  CParamSpec param;
  ASSERT_TRUE(map.FindParamFromKnob(Knob::kPedal, param));
  EXPECT_EQ(param, kFilter);
  EXPECT_FALSE(map.FindParamFromKnob(18, param));
  EXPECT_TRUE(map.RemoveKnob(Knob::kPedal));
  // Removal by knob and removal by parameter both return whether an entry was there, so each
  // repeated call gives false. Three entries less two leaves one.
  EXPECT_FALSE(map.RemoveKnob(Knob::kPedal));
  EXPECT_TRUE(map.RemoveKnob(kOsc));
  EXPECT_FALSE(map.RemoveKnob(kOsc));
  EXPECT_EQ(map.size(), 1u);
}

TEST(PatchMapABC, SecondHolderOfAnItemIsFoundInKeyOrder) {
  // Only a map filled behind AddItem's back holds an item twice (a received
  // map before its repair).
  CCtrlMap map;
  map.emplace(kFilter, 7);
  map.emplace(kCommon, 7);
  map.emplace(kOsc, 7);
  map.emplace(CParamSpec(kPoly, 5, 0), 8);
  // In key order item 7 is held by kCommon, kOsc and kFilter, so the second holder is kOsc
  // although kFilter was put in first. Item 8 has one holder and item 9 none, and both give end().
  auto second = map.GetSecondItem(7);
  ASSERT_NE(second, map.end());
  EXPECT_EQ(second->first, kOsc);
  EXPECT_EQ(map.GetSecondItem(8), map.end());
  EXPECT_EQ(map.GetSecondItem(9), map.end());
  EXPECT_TRUE(map.RemoveCtrl(7));  // the first holder in key order goes
  EXPECT_FALSE(map.IsKeyUsed(kCommon));
  EXPECT_TRUE(map.IsCtrlUsed(7));
}

TEST(PatchMapABC, AdvancingAnIteratorAtItsEndIsReported) {
  CKnobMap map;
  CKnobMap::CParamIterator it(map);
  ASSERT_TRUE(it.IsAtEnd());
  testsupport::AssertionRecorder recorder;
  // On an empty map the iterator starts at its end. The extra step is reported once and must leave
  // the iterator there, so that a walk still terminates.
  ++it;
  EXPECT_EQ(recorder.Count(), 1);
  EXPECT_TRUE(it.IsAtEnd());
}

TEST(MorphMap, NewMapIsDirtyEmptyOffAndAtZero) {
  const CMorphMap map;
  EXPECT_TRUE(map.fIsDirty);
  EXPECT_TRUE(map.empty());
  for (unsigned char g = 0; g < 4; ++g) {
    EXPECT_EQ(map.GetKeybAssignFromGroup(g), kOff);
    EXPECT_EQ(map.GetMorphValue(g), 0);
  }
  // Every group starts on kOff, so kOff counts as used in a new map.
  EXPECT_TRUE(map.IsKeybAssignUsed(kOff));
  EXPECT_FALSE(map.IsKeybAssignUsed(kNote));
}

TEST(MorphMap, AddFindChangeRemove) {
  CMorphMap map;
  EXPECT_TRUE(map.AddMorph(kOsc, CMorphSpec(Morph::kGrp3, -20)));
  // The refusal depends on the parameter alone: another group and delta do not replace the first
  // entry, which still holds group index 2 and delta -20.
  EXPECT_FALSE(map.AddMorph(kOsc, CMorphSpec(Morph::kGrp1, 5)));
  CMorphSpec spec;
  ASSERT_TRUE(map.FindMorphFromParam(kOsc, spec));
  EXPECT_EQ(spec, CMorphSpec(2, -20));
  map.ChangeMorph(kOsc, 127);
  map.FindMorphFromParam(kOsc, spec);
  EXPECT_EQ(spec.fDelta, 127);
  {
    testsupport::AssertionRecorder recorder;
    // Changing a parameter that has no morph is reported and must not create an entry. The block
    // ends the recorder before the removals that follow.
    map.ChangeMorph(kFilter, 1);
    EXPECT_EQ(recorder.Count(), 1);
    EXPECT_FALSE(map.FindMorphFromParam(kFilter, spec));
  }
  EXPECT_TRUE(map.RemoveMorph(kOsc));
  EXPECT_FALSE(map.RemoveMorph(kOsc));
  map.AddMorph(kOsc, CMorphSpec(0, 1));
  map.ClearMap();
  EXPECT_TRUE(map.empty());
}

TEST(MorphMap, RoomForMorphsEndsAt25AndForLinkedPairsAt24) {
  CMorphMap map;
  // Modules 1 to 23 give 23 distinct keys and leave two places, just enough for a linked pair. The
  // 24th morph leaves one place, for a single morph only, and the 25th fills the map.
  for (unsigned char i = 0; i < 23; ++i) map.AddMorph(CParamSpec(kPoly, i + 1, 0), CMorphSpec(0, 1));
  EXPECT_TRUE(map.IsFreeLinkedMorphs());
  map.AddMorph(CParamSpec(kPoly, 30, 0), CMorphSpec(0, 1));
  EXPECT_FALSE(map.IsFreeLinkedMorphs());
  EXPECT_TRUE(map.IsFreeMorphs());
  map.AddMorph(CParamSpec(kPoly, 31, 0), CMorphSpec(0, 1));
  EXPECT_FALSE(map.IsFreeMorphs());
}

TEST(MorphMap, KeyboardSourcesAndMorphValuesIgnoreGroupNone) {
  CMorphMap map;
  map.SetKeyboardMorphAssign(Morph::kGrp2, kVelocity);
  map.SetKeyboardMorphAssign(4, kNote);
  map.SetMorphValue(Morph::kGrp4, 127);
  map.SetMorphValue(4, 99);
  EXPECT_EQ(map.GetKeybAssignFromGroup(1), kVelocity);
  EXPECT_TRUE(map.IsKeybAssignUsed(kVelocity));
  EXPECT_FALSE(map.IsKeybAssignUsed(kNote));
  EXPECT_EQ(map.GetMorphValue(3), 127);
  // Created after the setters, so the count of 2 comes from the two getters alone: each reports
  // group 4 and falls back, to 0 and to kOff.
  testsupport::AssertionRecorder recorder;
  EXPECT_EQ(map.GetMorphValue(4), 0);
  EXPECT_EQ(map.GetKeybAssignFromGroup(4), kOff);
  EXPECT_EQ(recorder.Count(), 2);
}

TEST(MorphMap, IteratorGivesGroupAndSignedDeltaInKeyOrder) {
  CMorphMap map;
  // The deltas -128 and 127 are the ends of a signed byte, so a delta handled as unsigned on the
  // way would show up here.
  map.AddMorph(kFilter, CMorphSpec(3, -128));
  map.AddMorph(kCommon, CMorphSpec(1, 127));
  CMorphMap::CParamIterator it(map);
  EXPECT_EQ(*it, kCommon);
  EXPECT_EQ(it.GetMorphGrp(), 1);
  EXPECT_EQ(it.GetMorphDelta(), 127);
  ++it;
  EXPECT_EQ(*it, kFilter);
  EXPECT_EQ(it.GetMorphDelta(), -128);
  ++it;
  EXPECT_TRUE(it.IsAtEnd());
}

}  // namespace
