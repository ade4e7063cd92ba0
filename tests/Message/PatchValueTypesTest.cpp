// Parameter, connector and cable specs, and the voice list.

#include <gtest/gtest.h>

#include <map>

#include "portable/BubbleAndMolecules/Connector.h"
#include "portable/BubbleAndMolecules/ParamSpec.h"
#include "portable/BubbleAndMolecules/VoiceList.h"
#include "support/AssertionRecorder.h"

namespace {

// Pins down how the small value types compare, convert and limit their input. Parameter specs have
// a strict order that maps rely on, while connectors and cable segments are checked for equality,
// in which colour plays no part. Specs can also be built from a pointer to an object that hands
// out its own spec. The voice list starts with default values, and its setters limit and report
// what lies out of range.
TEST(ParamSpecTest, DefaultsAndDefaultFocus) {
  const CParamSpec spec;
  EXPECT_EQ(kPoly, spec.fContext);
  EXPECT_EQ(0, spec.fModuleID);
  EXPECT_EQ(0, spec.fParamNo);
  EXPECT_EQ(CParamSpec(kToolbar, 1, 0), CParamSpec::kDefaultFocus);
}

TEST(ParamSpecTest, OrderIsAreaThenModuleThenParameter) {
  // Listed in ascending order. The first entry has the largest module and parameter numbers but
  // the lowest area, so it shows that the area decides first.
  const CParamSpec ordered[] = {
      {kMono, 5, 9}, {kPoly, 0, 0}, {kPoly, 0, 1}, {kPoly, 2, 0}, {kToolbar, 1, 0}};
  // Tests every pair in both directions and each spec against itself, as std::map needs a strict
  // ordering: a key that compared less than itself would break lookups.
  for (size_t i = 0; i < std::size(ordered); ++i) {
    EXPECT_FALSE(ordered[i] < ordered[i]);
    for (size_t j = i + 1; j < std::size(ordered); ++j) {
      EXPECT_TRUE(ordered[i] < ordered[j]) << i << " " << j;
      EXPECT_FALSE(ordered[j] < ordered[i]) << i << " " << j;
    }
  }
  // A map walk follows the same order.
  std::map<CParamSpec, int> map;
  // Filled from last to first, so the ascending walk must come from the comparison and not from
  // the order of insertion.
  for (int i = 4; i >= 0; --i) map[ordered[i]] = i;
  int expected = 0;
  for (const auto& [spec, index] : map) EXPECT_EQ(expected++, index);
}

TEST(ParamSpecTest, FromAControlTakesItsSpec) {
  // A local struct is enough here, since the constructor needs only a GetParamSpec() on the object
  // it is given.
  struct FakeControl {
    CParamSpec GetParamSpec() const { return CParamSpec(kMono, 12, 3); }
  } control;
  EXPECT_EQ(CParamSpec(kMono, 12, 3), CParamSpec(&control));
}

TEST(ConnectorTest, EqualityOfConnectorsAndSpecs) {
  EXPECT_NE(CConnector(3, 1, true), CConnector(3, 1, false));
  EXPECT_EQ(CConnector(3, 1, true), CConnector(3, 1, true));
  // Two specs that differ only in colour are equal, but the direction flag counts, as the next
  // check shows.
  EXPECT_EQ(CConnectorSpec(3, 1, true, kCableColorAudio),
            CConnectorSpec(3, 1, true, kCableColorLogic));
  EXPECT_NE(CConnectorSpec(3, 1, true, kCableColorAudio),
            CConnectorSpec(3, 1, false, kCableColorAudio));
}

TEST(ConnectorTest, SpecConstructors) {
  const CConnectorSpec none;
  EXPECT_EQ(CConnector(0, 0, false), none);
  EXPECT_EQ(kCableColorAudio, none.fColor);
  // Without a colour argument the spec takes kCableColorAudio, the same as a default one.
  const CConnectorSpec fromConnector(CConnector(4, 2, true));
  EXPECT_EQ(kCableColorAudio, fromConnector.fColor);
  const CConnectorSpec coloured(CConnector(4, 2, true), kCableColorUser2);
  EXPECT_EQ(kCableColorUser2, coloured.fColor);
  EXPECT_EQ(4, coloured.fModuleID);

  struct FakeHole {
    CConnectorSpec GetConnectorSpec() const { return CConnectorSpec(9, 5, false, kCableColorMstSlv); }
  } hole;
  const CConnectorSpec fromHole(&hole);
  EXPECT_EQ(CConnector(9, 5, false), fromHole);
  EXPECT_EQ(kCableColorMstSlv, fromHole.fColor);
}

TEST(CableSegmentSpecTest, HasNoDirectionAndNoColourInEquality) {
  const CConnector out3(3, 0, true);
  const CConnector in7(7, 2, false);
  // The ends are swapped and the colour differs, yet the segments are equal. Below, the same two
  // ends with one direction flag turned give a different segment.
  EXPECT_EQ(CCableSegmentSpec(out3, in7, kCableColorAudio),
            CCableSegmentSpec(in7, out3, kCableColorLogic));
  EXPECT_NE(CCableSegmentSpec(out3, in7, kCableColorAudio),
            CCableSegmentSpec(out3, CConnector(7, 2, true), kCableColorAudio));
  const CCableSegmentSpec none;
  // An empty segment starts as kCableColorNoSignal, unlike an empty connector spec, which starts
  // as kCableColorAudio.
  EXPECT_EQ(kCableColorNoSignal, none.fColor);
  EXPECT_EQ(CConnector(), none.fA);
}

TEST(VoiceListTest, NewListHasDefaultVoicesAndOneInUse) {
  const CVoiceList list;
  EXPECT_EQ(1, list.GetCount());
  EXPECT_EQ(64, list.fMono.GetNote());
  for (const CLastUsedVoice& voice : list.fPoly) {
    EXPECT_EQ(64, voice.GetNote());
    EXPECT_EQ(0, voice.GetVelOn());
    EXPECT_EQ(0, voice.GetVelOff());
  }
}

TEST(VoiceListTest, SettersClamp) {
  CLastUsedVoice voice;
  CVoiceList list;
  testsupport::AssertionRecorder rec;
  voice.SetNote(200);
  EXPECT_EQ(127, voice.GetNote());
  voice.SetVelOn(128);
  EXPECT_EQ(127, voice.GetVelOn());
  voice.SetVelOff(255);
  EXPECT_EQ(127, voice.GetVelOff());
  list.SetCount(0);
  EXPECT_EQ(1, list.GetCount());
  list.SetCount(33);
  EXPECT_EQ(32, list.GetCount());
  // One report for each value out of range: note 200, velocities 128 and 255, and counts 0 and 33.
  EXPECT_EQ(5, rec.Count());
  rec.Clear();
  // The limits themselves, 32 voices and note 127, are accepted without a report.
  list.SetCount(32);
  voice.SetNote(127);
  EXPECT_EQ(32, list.GetCount());
  EXPECT_EQ(0, rec.Count());
}

}  // namespace
