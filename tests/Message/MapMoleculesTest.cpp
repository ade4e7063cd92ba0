// Knob, controller and morph map dumps and their requests: bit layouts,
// round trips at the ends of every range, and damaged bodies.

#include "portable/BubbleAndMolecules/MapMolecules.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "Message/MoleculeTestSupport.h"
#include "portable/Exceptions/XMStreamOverflow.h"
#include "support/AssertionRecorder.h"

namespace {

using moltest::CBitReader;
using moltest::CBitWriter;
using moltest::Bytes;

// Every field of a map, in iterator order.
std::vector<std::tuple<int, int, int, int>> Entries(const CKnobMap& map) {
  // The assignment is read from the iterator, not from the parameter it points at. Enums and bytes
  // become plain int, so gtest can compare and print whole vectors: knob 4 on common module 3
  // parameter 1 gives {0, 3, 1, 4}.
  std::vector<std::tuple<int, int, int, int>> out;
  for (CKnobMap::CParamIterator it(map); !it.IsAtEnd(); ++it)
    out.emplace_back((*it).fContext, (*it).fModuleID, (*it).fParamNo, it.GetAssignment());
  return out;
}
// The same four fields as for knobs, with the controller number last.
std::vector<std::tuple<int, int, int, int>> Entries(const CCtrlMap& map) {
  std::vector<std::tuple<int, int, int, int>> out;
  for (CCtrlMap::CParamIterator it(map); !it.IsAtEnd(); ++it)
    out.emplace_back((*it).fContext, (*it).fModuleID, (*it).fParamNo, it.GetAssignment());
  return out;
}
// Morph group and signed delta take the place of the single assignment. Group values and keyboard
// sources do not show up here, so a full comparison also needs ExpectSameMorphSettings.
std::vector<std::tuple<int, int, int, int, int>> Entries(const CMorphMap& map) {
  std::vector<std::tuple<int, int, int, int, int>> out;
  for (CMorphMap::CParamIterator it(map); !it.IsAtEnd(); ++it)
    out.emplace_back((*it).fContext, (*it).fModuleID, (*it).fParamNo, it.GetMorphGrp(), it.GetMorphDelta());
  return out;
}
// EXPECT instead of ASSERT lets each of the four groups report its own mismatch. The group is cast
// to int because an unsigned char would print as a character.
void ExpectSameMorphSettings(const CMorphMap& a, const CMorphMap& b) {
  for (unsigned char g = 0; g < 4; ++g) {
    EXPECT_EQ(a.GetMorphValue(g), b.GetMorphValue(g)) << "group " << int(g);
    EXPECT_EQ(a.GetKeybAssignFromGroup(g), b.GetKeybAssignFromGroup(g)) << "group " << int(g);
  }
}

// ---------------------------------------------------------- byte examples


TEST(MapMolecules, BodiesAreBitForBitAsSpecified) {
  // The bytes exclude the id, and spare low bits of the last byte are zero. Knob 0 assigned takes
  // 1 + 2 + 7 + 7 = 17 bits, then 22 clear flags follow: 39 bits, so five bytes. The flag gives
  // 0x80, and the last bit of module number 1 lands in the second byte as 0x40.
  const std::vector<moltest::BodyExample> examples = {
      {"empty knob map: 23 zero bits", [] { return new CMKnobMapDump(); }, {0, 0, 0}},
      {"knob 0 on common module 1 parameter 0",
       [] {
         auto* dump = new CMKnobMapDump();
         dump->fMap.AddKnob(CParamSpec(kMono, 1, 0), 0);
         return dump;
       },
       {0x80, 0x40, 0, 0, 0}},
      {"empty controller map", [] { return new CMCtrlMapDump(); }, {0x00}},
      {"empty morph map: 41 zero bits", [] { return new CMMorphMapDump(); }, {0, 0, 0, 0, 0, 0}},
      {"knob map request", [] { return new CMKnobMapRequest(); }, {}},
      {"controller map request", [] { return new CMCtrlMapRequest(); }, {}},
      {"morph map request", [] { return new CMMorphMapRequest(); }, {}},
      {"flush blink", [] { return new CMFlushBlink(); }, {}},
  };
  moltest::ExpectBodies(examples);
}

// A knob's number is never sent: it is the position of its flag among the 23. Controllers are sent
// as a counted list, so each entry has to carry its number.
TEST(MapMolecules, KnobAndControllerEntriesFollowTheTableField) {
  CMKnobMapDump knobs;
  // Knob 22 is added before knob 5, which shows that writing follows the knob numbers and not the
  // order of adding.
  knobs.fMap.AddKnob(CParamSpec(kPoly, 127, 99), 22);
  knobs.fMap.AddKnob(CParamSpec(kToolbar, 1, 3), 5);
  CBitWriter expected;
  for (int knob = 0; knob < 23; ++knob) {
    // A set flag is followed at once by its parameter, so each assigned knob shifts all later
    // flags by 16 bits.
    if (knob == 5) expected.Put(1, 1).Put(2, 2).Put(7, 1).Put(7, 3);
    else if (knob == 22) expected.Put(1, 1).Put(2, 1).Put(7, 127).Put(7, 99);
    else expected.Put(1, 0);
  }
  EXPECT_EQ(moltest::After(moltest::Body(knobs)), expected.Result());

  CMCtrlMapDump ctrls;
  ctrls.fMap.AddCtrl(CParamSpec(kPoly, 4, 2), 120);
  ctrls.fMap.AddCtrl(CParamSpec(kMono, 9, 0), 7);
  CBitWriter expectedCtrls;
  // The count takes seven bits and each entry 7 + 2 + 7 + 7 = 23.
  expectedCtrls.Put(7, 2);
  expectedCtrls.Put(7, 7).Put(2, 0).Put(7, 9).Put(7, 0);  // key order: common area first
  expectedCtrls.Put(7, 120).Put(2, 1).Put(7, 4).Put(7, 2);
  EXPECT_EQ(moltest::After(moltest::Body(ctrls)), expectedCtrls.Result());
}

// Reads the body field by field to pin the order: four morph values, four keyboard sources, the
// count, then the entries.
TEST(MapMolecules, MorphEntryRangeIsTwosComplement) {
  CMMorphMapDump dump;
  dump.fMap.SetMorphValue(1, 127);
  dump.fMap.SetKeyboardMorphAssign(2, kNote);
  dump.fMap.SetKeyboardMorphAssign(3, kVelocity);
  dump.MorphMapAdd(CParamSpec(kPoly, 5, 3), CMorphSpec(2, -1));
  const Bytes body = moltest::Body(dump);
  CBitReader bits(body, 8);
  EXPECT_EQ(bits.Bits(7), 0u);
  EXPECT_EQ(bits.Bits(7), 127u);
  // Groups 2 and 3 together, seven bits each.
  EXPECT_EQ(bits.Bits(14), 0u);
  EXPECT_EQ(bits.Bits(2), 0u);
  EXPECT_EQ(bits.Bits(2), 0u);
  // kNote is coded as 2 and kVelocity as 1.
  EXPECT_EQ(bits.Bits(2), 2u);
  EXPECT_EQ(bits.Bits(2), 1u);
  EXPECT_EQ(bits.Bits(5), 1u);
  // A morph entry spends one bit on the context where knobs and controllers spend two, so
  // kToolbar, code 2, does not fit.
  EXPECT_EQ(bits.Bits(1), 1u);
  EXPECT_EQ(bits.Bits(7), 5u);
  EXPECT_EQ(bits.Bits(7), 3u);
  EXPECT_EQ(bits.Bits(2), 2u);
  EXPECT_EQ(bits.Bits(8), 0xFFu);
  // The position counts from the start of the body: 8 + 41 + 25 = 74 bits, rounded up to ten
  // bytes.
  EXPECT_EQ(body.size(), (bits.Position() + 7) / 8);

  CMMorphMapDump read;
  moltest::RoundTrip(dump, read);
  CMorphSpec spec;
  ASSERT_TRUE(read.fMap.FindMorphFromParam(CParamSpec(kPoly, 5, 3), spec));
  EXPECT_EQ(spec.fDelta, -1);
  EXPECT_EQ(spec.fGrp, 2);
}

// ------------------------------------------------------------- round trips

TEST(MapMolecules, KnobMapRoundTripsEmptySparseAndFull) {
  for (int assigned : {0, 1, 22, 23}) {
    CKnobMap map;
    for (int knob = 0; knob < assigned; ++knob) {
      const EContext context = static_cast<EContext>(knob % 3);
      // Modules fall from 127 to 105, parameters rise from 0 to 110 and knobs fall from 22 to 0,
      // all within their seven bits or 23 flags.
      map.AddKnob(CParamSpec(context, static_cast<unsigned char>(127 - knob), static_cast<unsigned char>(knob * 5)),
                  static_cast<unsigned char>(22 - knob));
    }
    CMKnobMapDump read;
    moltest::RoundTrip(CMKnobMapDump(map), read);
    EXPECT_EQ(Entries(read.fMap), Entries(map)) << assigned;
    // One id byte plus the bits rounded up: no knobs give 1 + 3 = 4 bytes, all 23 give 391 bits
    // and 1 + 49 = 50 bytes.
    EXPECT_EQ(moltest::Body(CMKnobMapDump(map)).size(), 1 + (23 + 16 * assigned + 7) / 8u);
  }
}

TEST(MapMolecules, ControllerMapRoundTripsUpToEveryController) {
  // 121 assigns every controller from 0 to 120, which still fits the seven-bit count.
  for (int count : {0, 1, 121}) {
    CCtrlMap map;
    for (int ctrl = 0; ctrl < count; ++ctrl) {
      map.AddCtrl(CParamSpec(ctrl % 2 ? kPoly : kMono, static_cast<unsigned char>(1 + ctrl), 127),
                  static_cast<unsigned char>(120 - ctrl));
    }
    CMCtrlMapDump read;
    moltest::RoundTrip(CMCtrlMapDump(map), read);
    EXPECT_EQ(Entries(read.fMap), Entries(map)) << count;
    EXPECT_EQ(read.fMap.size(), size_t(count));
  }
}

TEST(MapMolecules, MorphMapRoundTripsToTheCountFieldsEnd) {
  for (int count : {0, 1, 25, 31}) {
    CMorphMap map;
    for (int i = 0; i < count; ++i) {
      // The first two entries take both ends of the signed byte. The rest step by 9 from -82; past
      // i = 25 the cast wraps, so 134 becomes -122.
      const int8_t delta = i == 0 ? -128 : i == 1 ? 127 : static_cast<int8_t>(i * 9 - 100);
      map.AddMorph(CParamSpec(i % 2 ? kPoly : kMono, static_cast<unsigned char>(127 - i), static_cast<unsigned char>(i)),
                   CMorphSpec(static_cast<unsigned char>(i % 4), delta));
    }
    map.SetMorphValue(0, 127);
    map.SetMorphValue(3, 64);
    map.SetKeyboardMorphAssign(0, kNote);
    map.SetKeyboardMorphAssign(1, kVelocity);
    CMMorphMapDump read;
    // Up to 31 entries fit the five-bit count, so no assertion may fire; 33 entries do raise one
    // in the next test.
    testsupport::AssertionRecorder none;
    moltest::RoundTrip(CMMorphMapDump(map), read);
    EXPECT_TRUE(none.None());
    EXPECT_EQ(Entries(read.fMap), Entries(map)) << count;
    ExpectSameMorphSettings(read.fMap, map);
  }
}

TEST(MapMolecules, MorphMapBeyondTheCountFieldSendsItsFirst31Entries) {
  CMorphMap map;
  for (int i = 0; i < 33; ++i) map.AddMorph(CParamSpec(kPoly, static_cast<unsigned char>(i + 1), 0), CMorphSpec(0, 1));
  CMMorphMapDump read;
  {
    testsupport::AssertionRecorder recorder;
    moltest::RoundTrip(CMMorphMapDump(map), read);
    // One report for the whole write, although two entries are dropped. Uncapped, 33 would leave
    // only 1 in the five count bits.
    EXPECT_EQ(recorder.Count(), 1);
  }
  EXPECT_EQ(read.fMap.size(), 31u);
  // Modules start at 1, so the last entry kept has module 31: the tail of the key order is what
  // gets cut.
  EXPECT_EQ(std::get<1>(Entries(read.fMap).back()), 31);
}

TEST(MapMolecules, DumpsCarryACopyOfTheMapWithItsDirtyFlag) {
  CKnobMap knobs;
  // Cleared before AddKnob, so the check on the dump also relies on AddKnob leaving the flag
  // alone.
  knobs.fIsDirty = false;
  knobs.AddKnob(CParamSpec(kMono, 3, 1), 4);
  const CMKnobMapDump dump(knobs);
  // Changing the source after the dump was built must not reach the dump's own map.
  knobs.RemoveKnob(CParamSpec(kMono, 3, 1));
  EXPECT_FALSE(dump.fMap.fIsDirty);
  EXPECT_EQ(dump.fMap.size(), 1u);
  EXPECT_TRUE(CMKnobMapDump().fMap.fIsDirty);
  EXPECT_TRUE(CMCtrlMapDump().fMap.fIsDirty);
  EXPECT_TRUE(CMMorphMapDump().fMap.fIsDirty);
}

// -------------------------------------------------------- damaged bodies

TEST(MapMolecules, KeyboardSourceThreeIsReportedAndReadAsOff) {
  CBitWriter body;
  // The 28 zero bits are the four morph values; the sources for groups 0 to 3 are then 3, 1, 0 and
  // 2, and the count is 0.
  body.Put(8, 101).Put(28, 0).Put(2, 3).Put(2, 1).Put(2, 0).Put(2, 2).Put(5, 0);
  CMMorphMapDump dump;
  testsupport::AssertionRecorder recorder;
  // Consuming the whole body proves that reading goes on in step after the bad code.
  EXPECT_EQ(moltest::ReadInto(dump, body.Result()), body.Result().size());
  EXPECT_EQ(recorder.Count(), 1);
  EXPECT_EQ(dump.fMap.GetKeybAssignFromGroup(0), kOff);
  EXPECT_EQ(dump.fMap.GetKeybAssignFromGroup(1), kVelocity);
  EXPECT_EQ(dump.fMap.GetKeybAssignFromGroup(3), kNote);
}

TEST(MapMolecules, KeyboardSourceOutsideItsValuesIsWrittenAsOff) {
  CMMorphMapDump dump;
  // Writes the field directly to plant a value with no enumerator.
  dump.fMap.fKeyboardAssign[2] = static_cast<EKeyboardMorphAssign>(3);
  testsupport::AssertionRecorder recorder;
  const Bytes body = moltest::Body(dump);
  EXPECT_EQ(recorder.Count(), 1);
  // Skips the id, the four morph values and the sources of groups 0 and 1.
  CBitReader bits(body, 8 + 28 + 4);
  EXPECT_EQ(bits.Bits(2), 0u);
}

TEST(MapMolecules, ConflictingReceivedEntriesAreRefusedByTheMap) {
  // Knobs 0 and 1 on one parameter: the parameter keeps knob 0.
  CBitWriter knobs;
  knobs.Put(8, 98);
  for (int knob = 0; knob < 23; ++knob) {
    if (knob < 2) knobs.Put(1, 1).Put(2, 1).Put(7, 8).Put(7, 2);
    else knobs.Put(1, 0);
  }
  CMKnobMapDump knobDump;
  moltest::ReadInto(knobDump, knobs.Result());
  EXPECT_EQ(Entries(knobDump.fMap), (std::vector<std::tuple<int, int, int, int>>{{1, 8, 2, 0}}));

  // One controller on two parameters: the first one read keeps it.
  CBitWriter ctrls;
  // The voice area entry comes first, against key order, so its survival shows that arrival
  // decides and not the key.
  ctrls.Put(8, 96).Put(7, 2).Put(7, 7).Put(2, 1).Put(7, 9).Put(7, 1).Put(7, 7).Put(2, 0).Put(7, 3).Put(7, 0);
  CMCtrlMapDump ctrlDump;
  moltest::ReadInto(ctrlDump, ctrls.Result());
  EXPECT_EQ(Entries(ctrlDump.fMap), (std::vector<std::tuple<int, int, int, int>>{{1, 9, 1, 7}}));
}

TEST(MapMolecules, ContextCodeThreeIsReportedAndReadAsVoiceArea) {
  CBitWriter knobs;
  // Only the context code is bad; module 8, parameter 2 and the 22 clear flags after it must still
  // be read from their usual places.
  knobs.Put(8, 98).Put(1, 1).Put(2, 3).Put(7, 8).Put(7, 2).Put(22, 0);
  CMKnobMapDump dump;
  testsupport::AssertionRecorder recorder;
  moltest::ReadInto(dump, knobs.Result());
  EXPECT_EQ(recorder.Count(), 1);
  EXPECT_EQ(Entries(dump.fMap), (std::vector<std::tuple<int, int, int, int>>{{1, 8, 2, 0}}));
}

TEST(MapMolecules, TruncatedBodiesThrowStreamOverflow) {
  CKnobMap knobs;
  // All 23 knobs are assigned, giving 391 bits, so even the last byte holds seven data bits and
  // losing it must be noticed.
  for (int knob = 0; knob < 23; ++knob) knobs.AddKnob(CParamSpec(kPoly, static_cast<unsigned char>(knob + 1), 0), knob);
  CCtrlMap ctrls;
  ctrls.AddCtrl(CParamSpec(kPoly, 1, 1), 1);
  CMorphMap morphs;
  morphs.AddMorph(CParamSpec(kPoly, 1, 1), CMorphSpec(1, 1));
  const std::vector<std::pair<Bytes, moltest::Maker>> cases = {
      {moltest::Body(CMKnobMapDump(knobs)), [] { return new CMKnobMapDump(); }},
      {moltest::Body(CMCtrlMapDump(ctrls)), [] { return new CMCtrlMapDump(); }},
      {moltest::Body(CMMorphMapDump(morphs)), [] { return new CMMorphMapDump(); }},
  };
  moltest::ExpectEveryCutThrows(cases);
}

TEST(MapMolecules, DumpsCallTheirPatchAndFileHandlers) {
  moltest::CRecordingHandlers handlers;
  const CMKnobMapDump knobs;
  const CMCtrlMapDump ctrls;
  const CMMorphMapDump morphs;
  for (const CMolecule* m : std::vector<const CMolecule*>{&knobs, &ctrls, &morphs}) {
    m->UseOnPatch(handlers);
    // Compares addresses: the handler gets the molecule itself, not a copy.
    EXPECT_EQ(handlers.fLast, m);
    m->UseOnFile(moltest::StandIn<CPatchFilePort>());
    EXPECT_EQ(handlers.fLast, m);
  }
  // The full list is what proves that each dump called its patch handler first and its file
  // handler second.
  EXPECT_EQ(handlers.fCalls, (std::vector<std::string>{"HandleKnobMapDump", "WriteKnobDump", "HandleCtrlMapDump",
                                                        "WriteCtrlDump", "HandleMorphMapDump", "WriteMorphDump"}));
}

}  // namespace
