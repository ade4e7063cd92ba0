// Panel edit molecules: bodies byte for byte, magnitude-and-sign morph
// ranges, the clamps and fallbacks on reading, round trips at the ends of
// every range, and custom data too long for its count.

#include "portable/BubbleAndMolecules/PanelEditMolecules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Message/MoleculeTestSupport.h"
#include "portable/Exceptions/XMMalformedMolecule.h"
#include "support/AssertionRecorder.h"

namespace {

using moltest::Body;
using moltest::Bytes;
using moltest::Read;

// Checks the wire form of the panel edit molecules in both directions. Body gives the bytes a
// molecule writes, starting with its kind id, and these are compared with literal bytes. Kinds
// that can be read back go through Empty, Read or ReadInto and are compared as text made by
// Fields, while morph assignments, keyboard assignments and custom data are taken apart with a
// separate bit reader. Where a test expects reports, it keeps an AssertionRecorder alive across
// the call, so a silent correction and a reported one can be told apart.
TEST(PanelEditTest, Bodies) {
  // The last byte packs the context above a five-bit knob: kPoly is 1, so 1 << 5 gives 0x20, and
  // kKnob4 is stored as 3, which makes 0x23. With kToolbar (2) and knob 23 the next line gets 0x40
  // + 0x17 = 0x57.
  EXPECT_EQ((Bytes{37, 5, 2, 0x23}), Body(CMKnobAssign(CParamSpec(kPoly, 5, 2), Knob::kKnob4)));
  EXPECT_EQ((Bytes{37, 0, 0, 0x57}), Body(CMKnobAssign(CParamSpec(kToolbar, 0, 0), TKnob(23))));
  EXPECT_EQ((Bytes{38, 0x16}), Body(CMKnobDeassign(TKnob(22))));
  EXPECT_EQ((Bytes{35, 7}), Body(CMCtrlDeassign(TMIDICtrlNumber(7))));
  // Unlike the knob assignment, this kind gives the context a byte of its own ahead of id and
  // parameter, and the controller number stands alone at the end.
  EXPECT_EQ((Bytes{34, 0, 4, 1, 0x79}), Body(CMCtrlAssign(CParamSpec(kMono, 4, 1), TMIDICtrlNumber(121))));
  EXPECT_EQ((Bytes{64, 2, 1, 3, 99}), Body(CMParamChange(kToolbar, 1, 3, 99)));
  // The delta goes out as a magnitude byte followed by a sign byte, not in two's complement: -5
  // becomes 5, 1 and +5 becomes 5, 0.
  EXPECT_EQ((Bytes{67, 1, 8, 2, 5, 1}), Body(CMMorphChange(kPoly, 8, 2, -5)));
  EXPECT_EQ((Bytes{67, 0, 8, 2, 5, 0}), Body(CMMorphChange(kMono, 8, 2, 5)));
  EXPECT_EQ((Bytes{103, 2, 2}), Body(CMMorphKeyboardAssign(TMorphGroup(2), kNote)));
  EXPECT_EQ((Bytes{100, 0x00, 7, 1, 4, 0, 0}),
            Body(CMMorphAssign(CParamSpec(kMono, 7, 1), TMorphGroup(4), 0, CMMorphAssign::kDump)));
  // The flag byte holds the action bit (0x02) and the voice area bit (0x01) below six zero bits,
  // so a kPoly action gives 0x03. Group, magnitude and sign follow in whole bytes, and kGrp1
  // counts from 0.
  EXPECT_EQ((Bytes{100, 0x03, 7, 1, 0, 100, 1}),
            Body(CMMorphAssign(CParamSpec(kPoly, 7, 1), Morph::kGrp1, -100, CMMorphAssign::kAction)));
  // Empty custom data still sends its count byte, here 0, so the reader knows that nothing
  // follows.
  EXPECT_EQ((Bytes{66, 1, 9, 0}), Body(CMCustomData(kPoly, 9, CCustomData())));
  EXPECT_EQ((Bytes{66, 0, 9, 2, 0xFF, 0x80}), Body(CMCustomData(kMono, 9, moltest::Custom({0xFF, 0x80}))));
}

// An int8_t reaches -128, but its magnitude 128 does not fit the range of 0 to 127, so both kinds
// that carry a delta write 127 with the sign set.
TEST(PanelEditTest, MinusOneTwentyEightGoesAsTheLargestNegativeRange) {
  EXPECT_EQ((Bytes{67, 1, 8, 2, 127, 1}), Body(CMMorphChange(kPoly, 8, 2, -128)));
  EXPECT_EQ((Bytes{100, 0x03, 7, 1, 0, 127, 1}),
            Body(CMMorphAssign(CParamSpec(kPoly, 7, 1), Morph::kGrp1, -128, CMMorphAssign::kAction)));
}

// Default-built molecules are enough here, because the flags checked belong to the kind of message
// and not to field values.
TEST(PanelEditTest, MessageKinds) {
  EXPECT_TRUE(moltest::Write(CMParamChange()).fRealTime);
  EXPECT_TRUE(moltest::Write(CMMorphChange()).fRealTime);
  EXPECT_TRUE(moltest::Write(CMCustomData()).fCoded);
  EXPECT_FALSE(moltest::Write(CMKnobAssign()).fCoded);
}

// Reading: what each received body gives and how many reports it raises.
struct SReadCase {
  const char* fName;
  // Holds the whole body with the kind id first, since the test picks the molecule class from byte
  // 0.
  Bytes fBody;
  std::string fExpected;  // the fields as text
  // Zero matters as much as one: some out-of-range bytes are corrected silently, and the count
  // pins which ones.
  int fReports;
};

// Turns the fields into text so that molecules of different classes can share one table and one
// comparison. A new readable kind needs a branch here; without it both sides of a round trip would
// become "?" and match whatever they hold.
std::string Fields(const CMolecule& molecule) {
  auto text = [](std::initializer_list<int> values) {
    std::string s;
    // Each number is followed by a space, the last one too, which is why the expected texts end in
    // a blank. Going through int prints a signed delta as a number such as -5.
    for (const int v : values) s += std::to_string(v) + " ";
    return s;
  };
  if (auto* m = dynamic_cast<const CMParamChange*>(&molecule)) return text({m->fContext, m->fID, m->fParam, m->fValue});
  if (auto* m = dynamic_cast<const CMMorphChange*>(&molecule)) return text({m->fContext, m->fID, m->fParam, m->fDelta});
  if (auto* m = dynamic_cast<const CMKnobAssign*>(&molecule)) return text({m->fContext, m->fID, m->fParam, m->fKnob});
  if (auto* m = dynamic_cast<const CMKnobDeassign*>(&molecule)) return text({m->fKnob});
  if (auto* m = dynamic_cast<const CMCtrlAssign*>(&molecule)) return text({m->fContext, m->fID, m->fParam, m->fCtrl});
  if (auto* m = dynamic_cast<const CMCtrlDeassign*>(&molecule)) return text({m->fCtrl});
  return "?";
}

// Gives a default-built molecule for a kind id, to be filled by reading. The controller
// deassignment has no case of its own and comes from the default branch, so a new kind must be
// added above it.
std::unique_ptr<CMolecule> Empty(unsigned char id) {
  switch (id) {
    case CMParamChange::kId: return std::make_unique<CMParamChange>();
    case CMMorphChange::kId: return std::make_unique<CMMorphChange>();
    case CMKnobAssign::kId: return std::make_unique<CMKnobAssign>();
    case CMKnobDeassign::kId: return std::make_unique<CMKnobDeassign>();
    case CMCtrlAssign::kId: return std::make_unique<CMCtrlAssign>();
    default: return std::make_unique<CMCtrlDeassign>();
  }
}

class PanelEditReadTest : public ::testing::TestWithParam<SReadCase> {};

TEST_P(PanelEditReadTest, Reads) {
  const SReadCase& c = GetParam();
  auto molecule = Empty(c.fBody[0]);
  // Created after the molecule, so that only reports raised from here on, by the read, are
  // counted.
  testsupport::AssertionRecorder assertions;
  // The number of bytes consumed must equal the body size, even when a value was corrected, or
  // whatever follows in a stream would be read from the wrong position.
  EXPECT_EQ(c.fBody.size(), moltest::ReadInto(*molecule, c.fBody));
  EXPECT_EQ(c.fExpected, Fields(*molecule));
  EXPECT_EQ(c.fReports, assertions.Count());
}

// The rows separate three treatments of odd bytes. Padding is ignored: 0xF6 keeps its low five
// bits, 0x16, and gives knob 22. Too large a knob or controller becomes the "none" value, 23 or
// 121, with one report: 0x5F carries context 2 and knob 31, which reads as 23. A morph magnitude
// stops at 127 without a report, so 0xC8 (200) gives 127 and not the 72 that masking would leave.
INSTANTIATE_TEST_SUITE_P(
    PanelEdits, PanelEditReadTest,
    ::testing::Values(
        SReadCase{"ParamChange", {64, 1, 127, 0, 127}, "1 127 0 127 ", 0},
        SReadCase{"ParamValueAbove127Clamps", {64, 0, 3, 4, 0xC8}, "0 3 4 127 ", 1},
        SReadCase{"ParamContextCode3ReadsVoiceArea", {64, 3, 3, 4, 5}, "1 3 4 5 ", 1},
        SReadCase{"MorphNegative", {67, 1, 8, 2, 5, 1}, "1 8 2 -5 ", 0},
        SReadCase{"MorphAnySignByteNegates", {67, 0, 8, 2, 5, 2}, "0 8 2 -5 ", 0},
        SReadCase{"MorphAnyContextByteIsVoiceArea", {67, 0x45, 8, 2, 127, 0}, "1 8 2 127 ", 0},
        SReadCase{"MorphMagnitudeBeyondSevenBitsStops", {67, 1, 8, 2, 0xC8, 1}, "1 8 2 -127 ", 0},
        SReadCase{"KnobAssign", {37, 5, 2, 0x23}, "1 5 2 3 ", 0},
        SReadCase{"KnobNoneWithoutReport", {37, 5, 2, 0x17}, "0 5 2 23 ", 0},
        SReadCase{"KnobAbove23IsNone", {37, 5, 2, 0x5F}, "2 5 2 23 ", 1},
        SReadCase{"KnobPaddingBitSkipped", {37, 5, 2, 0x80}, "0 5 2 0 ", 0},
        SReadCase{"KnobContextCode3", {37, 5, 2, 0x61}, "1 5 2 1 ", 1},
        SReadCase{"KnobDeassignPaddingSkipped", {38, 0xF6}, "22 ", 0},
        SReadCase{"KnobDeassignAbove23", {38, 0x1F}, "23 ", 1},
        SReadCase{"CtrlAssign", {34, 2, 1, 0, 0x80 | 120}, "2 1 0 120 ", 0},
        SReadCase{"CtrlNoneWithoutReport", {34, 0, 1, 0, 121}, "0 1 0 121 ", 0},
        SReadCase{"CtrlAbove121IsNone", {34, 0, 1, 0, 127}, "0 1 0 121 ", 1},
        SReadCase{"CtrlDeassign", {35, 7}, "7 ", 0},
        SReadCase{"CtrlDeassignAbove121", {35, 0xFF}, "121 ", 1}),
    [](const ::testing::TestParamInfo<SReadCase>& info) { return std::string(info.param.fName); });

TEST(PanelEditTest, RoundTripAtTheEndsOfEveryRange) {
  for (const EContext context : {kMono, kPoly, kToolbar}) {
    for (const unsigned char low : {0, 127}) {
      // Pairs each end of the range with the opposite one (0 with 127, 127 with 0), so swapped
      // fields would show up in the comparison.
      const auto high = static_cast<unsigned char>(127 - low);
      auto param = Read<CMParamChange>(Body(CMParamChange(context, low, high, high)));
      EXPECT_EQ(Fields(CMParamChange(context, low, high, high)), Fields(*param));
      // The morph change tells only two contexts apart on reading, as the row with context byte
      // 0x45 shows by giving 1, so kToolbar could not come back as itself.
      if (context != kToolbar) {
        // Starts at -127, because -128 is written as -127 and would not survive the round trip.
        for (const int delta : {-127, -1, 0, 1, 127}) {
          const CMMorphChange sent(context, low, high, static_cast<int8_t>(delta));
          EXPECT_EQ(Fields(sent), Fields(*Read<CMMorphChange>(Body(sent))));
        }
      }
      // Runs up to and including 23, the "none" value, which must travel like a real knob. The
      // controller loop does the same with 121.
      for (unsigned knob = 0; knob <= 23; ++knob) {
        const CMKnobAssign sent(CParamSpec(context, low, high), TKnob(static_cast<unsigned char>(knob)));
        EXPECT_EQ(Fields(sent), Fields(*Read<CMKnobAssign>(Body(sent))));
        const CMKnobDeassign off{TKnob(static_cast<unsigned char>(knob))};
        EXPECT_EQ(Fields(off), Fields(*Read<CMKnobDeassign>(Body(off))));
      }
      for (unsigned ctrl = 0; ctrl <= 121; ++ctrl) {
        const CMCtrlAssign sent(CParamSpec(context, high, low), TMIDICtrlNumber(static_cast<unsigned char>(ctrl)));
        EXPECT_EQ(Fields(sent), Fields(*Read<CMCtrlAssign>(Body(sent))));
        const CMCtrlDeassign off{TMIDICtrlNumber(static_cast<unsigned char>(ctrl))};
        EXPECT_EQ(Fields(off), Fields(*Read<CMCtrlDeassign>(Body(off))));
      }
    }
  }
}

// The kinds the synthesizer never sends, taken apart as the protocol says.
TEST(PanelEditTest, WriteOnlyKindsThroughTheProtocolDecoder) {
  for (const EContext context : {kMono, kPoly}) {
    for (const unsigned char low : {0, 127}) {
      const auto high = static_cast<unsigned char>(127 - low);
      for (unsigned group = 0; group <= 4; ++group) {
        for (const int delta : {-128, -127, -1, 0, 1, 127}) {
          for (const auto part : {CMMorphAssign::kAction, CMMorphAssign::kDump}) {
            const Bytes body = Body(CMMorphAssign(CParamSpec(context, low, high), TMorphGroup(uint8_t(group)),
                                                  static_cast<int8_t>(delta), part));
            // Reads the fields in wire order, so each call below depends on the ones before it
            // having taken exactly their own width; the first mismatch shifts the rest.
            moltest::CBitReader in(body);
            EXPECT_EQ(100u, in.Byte());
            EXPECT_EQ(0u, in.Bits(6));
            EXPECT_EQ(part == CMMorphAssign::kAction, in.Bit());
            EXPECT_EQ(context == kPoly, in.Bit());
            EXPECT_EQ(low, in.Byte());
            EXPECT_EQ(high, in.Byte());
            EXPECT_EQ(group, in.Byte());
            const int magnitude = int(in.Byte());
            const int sign = int(in.Byte());
            // The expected delta is raised to -127 at the lowest: for -128 the bytes 127 and 1
            // decode to -127, which is what the maximum gives.
            EXPECT_EQ(std::max(delta, -127), sign ? -magnitude : magnitude);
            EXPECT_EQ(delta < 0 ? 1 : 0, sign);
            EXPECT_TRUE(in.AtEnd());
          }
        }
      }
      for (unsigned group = 0; group <= 4; ++group) {
        for (const EKeyboardMorphAssign mode : {kOff, kVelocity, kNote}) {
          const Bytes body = Body(CMMorphKeyboardAssign(TMorphGroup(uint8_t(group)), mode));
          EXPECT_EQ((Bytes{103, uint8_t(group), uint8_t(mode)}), body);
        }
      }
      // Custom data of no bytes and of the most bytes the count holds.
      for (const size_t size : {size_t(0), size_t(1), CMCustomData::kMaxBytes}) {
        CCustomData data;
        // Values fall from 255 downwards, so a shifted or reordered byte differs from its
        // neighbour, and bytes above 127 are covered too.
        for (size_t i = 0; i < size; ++i) data.WriteCustomData(static_cast<unsigned char>(255 - i));
        const Bytes body = Body(CMCustomData(context, low, data));
        moltest::CBitReader in(body);
        EXPECT_EQ(66u, in.Byte());
        EXPECT_EQ(context == kPoly ? 1u : 0u, in.Byte());
        EXPECT_EQ(low, in.Byte());
        // An ASSERT, because the loop below takes size bytes from the reader and makes sense only
        // when the count agrees.
        ASSERT_EQ(size, in.Byte());
        for (size_t i = 0; i < size; ++i) EXPECT_EQ(data.GetBytes()[i], in.Byte());
        EXPECT_TRUE(in.AtEnd());
      }
    }
  }
}

TEST(PanelEditTest, CustomDataOfMoreBytesThanTheCountHoldsIsRefused) {
  CCustomData data;
  // The <= adds one byte more than the limit. In a one-byte count 256 would wrap to 0 and the data
  // would be taken for whatever comes next.
  for (size_t i = 0; i <= CMCustomData::kMaxBytes; ++i) data.WriteCustomData(1);
  const CMCustomData molecule(kPoly, 3, data);
  // A known fill pattern lets the final comparison prove that no byte of the buffer was touched,
  // beyond the stream merely claiming that none was used.
  Bytes buffer(moltest::kWriteBufferSize, 0xAA);
  CMIDIOutStream stream(uint32_t(buffer.size()), buffer.data());
  testsupport::AssertionRecorder assertions;
  try {
    molecule.WriteStream(stream);
    FAIL() << "a wrapped count was written";
  } catch (const XMMalformedMolecule& error) {
    EXPECT_NE(std::string::npos, error.fMessage.find("255")) << error.fMessage;
  }
  EXPECT_EQ(1, assertions.Count());
  // The refusal must come before the kind id is written, otherwise a partial molecule would be
  // left in the stream.
  EXPECT_EQ(0u, stream.GetUsedBytes());
  EXPECT_EQ(Bytes(moltest::kWriteBufferSize, 0xAA), buffer);
}

TEST(PanelEditTest, ConstructorsCopyTheirFields) {
  CCustomData data = moltest::Custom({1, 2});
  const CMCustomData custom(kMono, 4, data);
  // Grows the source after construction; the molecule must still hold two bytes.
  data.WriteCustomData(3);
  EXPECT_EQ(2u, custom.fData.GetSize());  // a copy
  const CMKnobAssign knob(CParamSpec(kToolbar, 1, 2), Knob::kPedal);
  EXPECT_EQ(kToolbar, knob.fContext);
  EXPECT_EQ(1, knob.fID);
  EXPECT_EQ(2, knob.fParam);
  // Named knobs and groups are stored as plain numbers: kPedal is 19 here, and kGrp2 below is 1
  // because groups count from 0.
  EXPECT_EQ(19, knob.fKnob);
  const CMMorphAssign morph(CParamSpec(kPoly, 3, 4), Morph::kGrp2, -7, CMMorphAssign::kDump);
  EXPECT_EQ(1, morph.fGroup);
  EXPECT_EQ(-7, morph.fDelta);
  EXPECT_EQ(CMMorphAssign::kDump, morph.fPartOfDump);
}

}  // namespace
