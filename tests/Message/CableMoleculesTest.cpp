// Cable molecules: bodies bit for bit, the output-end-first rule of the
// dump, the colour fallback on reading, round trips at the ends of every
// range, and a dump too large for its count.

#include "portable/BubbleAndMolecules/CableMolecules.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Message/MoleculeTestSupport.h"
#include "portable/Exceptions/XMMalformedMolecule.h"

namespace {

using moltest::BitsToBytes;
using moltest::Body;
using moltest::Bytes;

// These two ends recur throughout the tests. In single-cable bodies an end takes two bytes, module
// and then connector, with 64 added for an output: this one is 05 42, and the input below is 07
// 00.
const CConnector kOut52(5, 2, true);
const CConnector kIn70(7, 0, false);

// A case holds a factory instead of a finished molecule, so each test builds its own. The name
// becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores.
struct SBodyCase {
  const char* fName;
  std::function<std::unique_ptr<CMolecule>()> fMake;
  Bytes fBody;
};

class CableBodyTest : public ::testing::TestWithParam<SBodyCase> {};

// The whole byte vector is compared, so a body that is too long or too short fails as well.
TEST_P(CableBodyTest, WritesTheBytes) { EXPECT_EQ(GetParam().fBody, Body(*GetParam().fMake())); }

// The second byte of a single-cable body packs its flags. For a connect it is three zero bits,
// action, voice area and three colour bits: 0x19 is 000 1 1 001. A delete has no colour and ends
// in action and area, so 0x02 is an edit in the common area. A recolour has no action bit: 0x0D is
// 0000 1 101, colour 5 in the voice area. These bodies keep the ends in the order given, even with
// an input first.
INSTANTIATE_TEST_SUITE_P(
    Cables, CableBodyTest,
    ::testing::Values(
        SBodyCase{"ConnectEditVoiceArea",
                  moltest::Make<CMCableConnect>(kPoly, kOut52, kIn70, kCableColorControl, CMCableABC::kAction),
                  {0x50, 0x19, 0x05, 0x42, 0x07, 0x00}},
        SBodyCase{"ConnectPartOfDumpCommonAreaNoSignal",
                  moltest::Make<CMCableConnect>(kMono, kIn70, kOut52, kCableColorNoSignal, CMCableABC::kDump),
                  {0x50, 0x06, 0x07, 0x00, 0x05, 0x42}},
        SBodyCase{"DeleteWithModuleDeletion", moltest::Make<CMCableDelete>(kPoly, kOut52, kIn70, CMCableABC::kDump),
                  {0x51, 0x01, 0x05, 0x42, 0x07, 0x00}},
        SBodyCase{"DeleteEditCommonArea", moltest::Make<CMCableDelete>(kMono, kOut52, kIn70, CMCableABC::kAction),
                  {0x51, 0x02, 0x05, 0x42, 0x07, 0x00}},
        SBodyCase{"RecolorVoiceArea", moltest::Make<CMCableRecolor>(kPoly, kOut52, kIn70, kCableColorUser2),
                  {0x54, 0x0D, 0x05, 0x42, 0x07, 0x00}},
        SBodyCase{"ConnectorEnds", moltest::Make<CMCableRecolor>(kMono, CConnector(127, 63, true),
                                                                 CConnector(0, 63, false), kCableColorAudio),
                  {0x54, 0x00, 0x7F, 0x7F, 0x00, 0x3F}},
        SBodyCase{"EmptyCommonAreaDump",
                  [] {
                    // The area is set by hand because a new dump starts in the voice area. The
                    // common area clears the top bit of the second byte, and the third byte is the
                    // cable count.
                    auto dump = std::make_unique<CMCableDump>();
                    dump->fContext = kMono;
                    return std::unique_ptr<CMolecule>(std::move(dump));
                  },
                  {0x52, 0x00, 0x00}},
        SBodyCase{"DumpOfOneCable",
                  [] {
                    // The area keeps its default, hence 0x80. The cable takes 3 + 7 + 6 + 1 + 7 +
                    // 6 = 30 bits, which fill four bytes with two bits to spare.
                    auto dump = std::make_unique<CMCableDump>();
                    dump->CableListPushBack(CCableSegmentSpec(kOut52, kIn70, kCableColorControl));
                    return std::unique_ptr<CMolecule>(std::move(dump));
                  },
                  moltest::Concat({0x52, 0x80, 0x01}, BitsToBytes("001 0000101 000010 1 0000111 000000"))},
        SBodyCase{"RequestCommonArea", moltest::Make<CMCableRequest>(kMono, uint16_t(0xFFFF)), {0x53, 0x00}},
        SBodyCase{"RequestVoiceArea", moltest::Make<CMCableRequest>(kPoly), {0x53, 0x01}}),
    [](const ::testing::TestParamInfo<SBodyCase>& info) { return std::string(info.param.fName); });

// ------------------------------------------------------------------ dumps

CCableSegmentSpec Cable(CConnector a, CConnector b, ECableColor color) { return CCableSegmentSpec(a, b, color); }

// Builds a dump with the cables in the given order. The concrete type is returned so that tests
// can reach fList and add more cables.
std::unique_ptr<CMCableDump> Dump(EContext context, std::initializer_list<CCableSegmentSpec> cables) {
  auto dump = std::make_unique<CMCableDump>();
  dump->fContext = context;
  for (const CCableSegmentSpec& cable : cables) dump->CableListPushBack(cable);
  return dump;
}

// Compares field by field, so a failure names the part of the connector that differs.
void ExpectSameEnds(const CConnector& expected, const CConnector& actual) {
  EXPECT_EQ(expected.fModuleID, actual.fModuleID);
  EXPECT_EQ(expected.fConnectorNo, actual.fConnectorNo);
  EXPECT_EQ(expected.fIsOutput, actual.fIsOutput);
}

TEST(CableDumpTest, OutputEndGoesFirstAndReadsBackAsTheFirstEnd) {
  // The cable is stored input end first. The dump has one direction bit, placed after the first
  // end, and none for the second, so the output must lead for that bit to describe it. The reader
  // takes the second end as an input.
  const auto dump = Dump(kPoly, {Cable(kIn70, kOut52, kCableColorControl)});
  const Bytes body = Body(*dump);
  // The same bits as the cable stored output end first.
  EXPECT_EQ(moltest::Concat({0x52, 0x80, 0x01}, BitsToBytes("001 0000101 000010 1 0000111 000000")), body);
  const auto read = moltest::Read<CMCableDump>(body);
  ASSERT_EQ(1u, read->fList.size());
  ExpectSameEnds(kOut52, read->fList.front().fA);
  ExpectSameEnds(kIn70, read->fList.front().fB);
  EXPECT_EQ(kCableColorControl, read->fList.front().fColor);
}

// With no output to move forward, the ends stay as stored: module 3 is still first. The clear bit
// after it makes the reader take both ends as inputs.
TEST(CableDumpTest, CableBetweenTwoInputsKeepsItsOrderWithTheBitClear) {
  const CConnector in31(3, 1, false);
  const auto dump = Dump(kMono, {Cable(in31, kIn70, kCableColorAudio)});
  const Bytes body = Body(*dump);
  EXPECT_EQ(moltest::Concat({0x52, 0x00, 0x01}, BitsToBytes("000 0000011 000001 0 0000111 000000")), body);
  const auto read = moltest::Read<CMCableDump>(body);
  ASSERT_EQ(1u, read->fList.size());
  ExpectSameEnds(in31, read->fList.front().fA);
  ExpectSameEnds(kIn70, read->fList.front().fB);
}

TEST(CableDumpTest, ColourSevenReadsAsNoSignal) {
  // Three bits can hold 7, but the last colour is 6, which is no signal itself. The bodies are put
  // together by hand so that both codes reach the reader directly.
  for (const unsigned colour : {6u, 7u}) {
    const Bytes body = moltest::Concat(
        {0x52, 0x00, 0x01}, BitsToBytes(std::string(colour == 6 ? "110" : "111") + "0000101 000010 1 0000111 000000"));
    const auto read = moltest::Read<CMCableDump>(body);
    ASSERT_EQ(1u, read->fList.size());
    EXPECT_EQ(kCableColorNoSignal, read->fList.front().fColor) << colour;
  }
}

TEST(CableDumpTest, RoundTripAtTheEndsOfEveryRange) {
  for (const EContext context : {kMono, kPoly}) {
    auto dump = Dump(context, {});
    // Every colour, module ids 0 and 127, connectors 0 and 63, each end
    // order; then filled up to the largest count.
    for (unsigned colour = 0; colour <= kCableColorNoSignal; ++colour) {
      // Seven colours with two cables each make 14, and the cable between two inputs below is the
      // 15th. The fill loop then adds the remaining 240.
      dump->CableListPushBack(
          Cable(CConnector(0, 0, true), CConnector(127, 63, false), static_cast<ECableColor>(colour)));
      dump->CableListPushBack(
          Cable(CConnector(127, 63, true), CConnector(0, 0, false), static_cast<ECableColor>(colour)));
    }
    dump->CableListPushBack(Cable(CConnector(1, 2, false), CConnector(3, 4, false), kCableColorUser1));
    while (dump->fList.size() < CMCableDump::kMaxCables) {
      // The count so far varies the filler, and the remainders keep each field within its width.
      // For n = 15 the output is module 15, connector 15, the input is module 105, connector 11,
      // and the colour is 1.
      const unsigned n = unsigned(dump->fList.size());
      dump->CableListPushBack(Cable(CConnector(n % 128, n % 64, true), CConnector((n * 7) % 128, (n * 5) % 64, false),
                                    static_cast<ECableColor>(n % 7)));
    }
    const Bytes body = Body(*dump);
    // Cables follow each other without padding, and only the total is rounded up to whole bytes:
    // 255 * 30 = 7650 bits take 957 bytes, 960 with the three header bytes.
    EXPECT_EQ(3u + (255u * 30 + 7) / 8, body.size());
    EXPECT_EQ(255, body[2]);
    const auto read = moltest::Read<CMCableDump>(body);
    EXPECT_EQ(context, read->fContext);
    ASSERT_EQ(dump->fList.size(), read->fList.size());
    // Walks the written list in step with the one read. The size check above must stop the test on
    // a mismatch, or this iterator could run past its end. No ends were swapped, since each output
    // was stored first.
    auto expected = dump->fList.begin();
    for (const CCableSegmentSpec& cable : read->fList) {
      ExpectSameEnds(expected->fA, cable.fA);
      ExpectSameEnds(expected->fB, cable.fB);
      EXPECT_EQ(expected->fColor, cable.fColor);
      ++expected;
    }
  }
}

TEST(CableDumpTest, MoreCablesThanTheCountHoldsAreRefusedBeforeAnythingIsWritten) {
  auto dump = Dump(kPoly, {});
  // The loop includes its limit, so 256 cables go in. Adding them is accepted; the refusal comes
  // when the dump is written, as 256 does not fit the one-byte count and would wrap to 0.
  for (unsigned n = 0; n <= CMCableDump::kMaxCables; ++n) {
    dump->CableListPushBack(Cable(CConnector(1, 0, true), CConnector(2, n % 64, false), kCableColorAudio));
  }
  // A filler other than zero makes even a written zero byte visible in the final comparison.
  Bytes buffer(moltest::kWriteBufferSize, 0xAA);
  CMIDIOutStream stream(uint32_t(buffer.size()), buffer.data());
  // The exception is caught by hand because its message and type chain are checked too: the
  // message has to name the refused count.
  try {
    dump->WriteStream(stream);
    FAIL() << "a count of 256 was written";
  } catch (const XMMalformedMolecule& error) {
    EXPECT_NE(std::string::npos, error.fMessage.find("256")) << error.fMessage;
    EXPECT_STREQ("!XBrelinBase!!XMMalformedMolecule!!", error.GetTypeChain());
  }
  EXPECT_EQ(0u, stream.GetUsedBytes());
  EXPECT_EQ(Bytes(moltest::kWriteBufferSize, 0xAA), buffer);
}

// ---------------------------------------------- single cables, decoded here

struct SDecodedCable {
  // The defaults stay where a body has no such field: fAction is false for a recolour and fColor
  // is 0 for a delete.
  bool fAction = false;
  bool fPoly = false;
  unsigned fColor = 0;
  CConnector fA, fB;
};

// The connector bytes of the single-cable bodies: module, then connector
// number with 64 for an output.
void DecodeEnds(moltest::CBitReader& in, SDecodedCable& cable) {
  for (CConnector* end : {&cable.fA, &cable.fB}) {
    end->fModuleID = static_cast<unsigned char>(in.Byte());
    // Byte 0x42 is 66: 66 & 63 gives connector 2, and the bit worth 64 marks an output.
    const unsigned connector = in.Byte();
    end->fConnectorNo = static_cast<unsigned char>(connector & 63);
    end->fIsOutput = (connector & 64) != 0;
  }
}

// Reads the bodies without using the molecules' own reader, so a mistake shared by writer and
// reader would still show. The flag fields of each kind add up to one byte, and the unused leading
// bits must be zero.
SDecodedCable Decode(const Bytes& body) {
  moltest::CBitReader in(body);
  SDecodedCable cable;
  const unsigned id = in.Byte();
  if (id == CMCableConnect::kId) {
    EXPECT_EQ(0u, in.Bits(3));
    cable.fAction = in.Bit();
    cable.fPoly = in.Bit();
    cable.fColor = in.Bits(3);
  } else if (id == CMCableDelete::kId) {
    EXPECT_EQ(0u, in.Bits(6));
    cable.fAction = in.Bit();
    cable.fPoly = in.Bit();
  } else {
    // Any id other than connect or delete lands here, so an unexpected one fails this check
    // instead of passing as a recolour.
    EXPECT_EQ(unsigned(CMCableRecolor::kId), id);
    EXPECT_EQ(0u, in.Bits(4));
    cable.fPoly = in.Bit();
    cable.fColor = in.Bits(3);
  }
  DecodeEnds(in, cable);
  // Bytes left over after the second end would mean the body is longer than its layout.
  EXPECT_TRUE(in.AtEnd());
  return cable;
}

TEST(SingleCableTest, RoundTripThroughTheProtocolDecoder) {
  // The pairs cover the limits of both fields, an input before an output, and two inputs. Each end
  // carries its own output bit here, so the order must survive, unlike in a dump.
  const CConnector ends[][2] = {{CConnector(0, 0, true), CConnector(127, 63, false)},
                                {CConnector(127, 63, false), CConnector(0, 0, true)},
                                {CConnector(64, 32, false), CConnector(1, 1, false)}};
  for (const auto& pair : ends) {
    for (const EContext context : {kMono, kPoly}) {
      for (unsigned colour = 0; colour <= kCableColorNoSignal; ++colour) {
        const auto color = static_cast<ECableColor>(colour);
        for (const auto part : {CMCableABC::kAction, CMCableABC::kDump}) {
          const SDecodedCable connect = Decode(Body(CMCableConnect(context, pair[0], pair[1], color, part)));
          EXPECT_EQ(part == CMCableABC::kAction, connect.fAction);
          EXPECT_EQ(context == kPoly, connect.fPoly);
          EXPECT_EQ(colour, connect.fColor);
          ExpectSameEnds(pair[0], connect.fA);
          ExpectSameEnds(pair[1], connect.fB);

          const SDecodedCable deleted = Decode(Body(CMCableDelete(context, pair[0], pair[1], part)));
          EXPECT_EQ(part == CMCableABC::kAction, deleted.fAction);
          EXPECT_EQ(context == kPoly, deleted.fPoly);
          ExpectSameEnds(pair[0], deleted.fA);
          ExpectSameEnds(pair[1], deleted.fB);
        }
        // A recolour has no action or dump variant, so it stands outside the loop over the parts
        // and runs once for each colour.
        const SDecodedCable recolor = Decode(Body(CMCableRecolor(context, pair[0], pair[1], color)));
        EXPECT_EQ(context == kPoly, recolor.fPoly);
        EXPECT_EQ(colour, recolor.fColor);
        ExpectSameEnds(pair[0], recolor.fA);
        ExpectSameEnds(pair[1], recolor.fB);
      }
    }
  }
}

TEST(SingleCableTest, ConstructorsAndDefaults) {
  const CMCableConnect connect;
  EXPECT_EQ(kPoly, connect.fContext);
  EXPECT_EQ(CMCableABC::kAction, connect.fPartOfDump);
  const CMCableDelete deleted(kMono, kOut52, kIn70, CMCableABC::kDump);
  // A delete takes no colour, so its segment falls back to kCableColorAudio. The connect built
  // from a segment below keeps the colour it was given.
  EXPECT_EQ(kCableColorAudio, deleted.fSegment.fColor);
  const CMCableConnect fromSegment(kMono, Cable(kOut52, kIn70, kCableColorLogic), CMCableABC::kDump);
  EXPECT_EQ(kCableColorLogic, fromSegment.fSegment.fColor);
  EXPECT_EQ(CMCableABC::kDump, fromSegment.fPartOfDump);
  const CMCableRequest request(kMono, uint16_t(1234));
  EXPECT_EQ(kMono, request.fContext);
}

}  // namespace
