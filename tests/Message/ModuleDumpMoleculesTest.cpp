// Module dump molecules: bodies bit for bit, value widths from the module
// types, round trips at the ends of every range, and dumps that cannot be
// written or read as they stand.

#include "portable/BubbleAndMolecules/ModuleDumpMolecules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Message/MoleculeTestSupport.h"
#include "portable/Exceptions/XMMalformedMolecule.h"
#include "portable/Exceptions/XMStreamOverflow.h"
#include "support/AssertionRecorder.h"

namespace {

using moltest::BitsToBytes;
using moltest::Body;
using moltest::Bytes;
using moltest::Concat;
using moltest::Read;
using moltest::TextBytes;
using moltest::Values;

// A parameter value's width in bits comes from its module type, not from the body, so the
// parameter tests need a table of types to be in place.
class ModuleDumpTest : public ::testing::Test {
 protected:
  // The tests count on these types: 7 takes three values of 1, 7 and 2 bits, 127 takes two of 7
  // and 1 bits, 9 takes ten, and 93 is unknown. The test that clears gLayout has to put this
  // object back.
  moltest::CTestParamLayout fLayout;
};

// Expects the writer to refuse, before anything is written, with a message
// that contains `text`.
void ExpectRefused(const CMolecule& molecule, const std::string& text) {
  // The fill value makes a stray write visible: after the throw the whole buffer must still hold
  // 0xAA, whatever the stream's own count says.
  Bytes buffer(moltest::kWriteBufferSize, 0xAA);
  CMIDIOutStream stream(uint32_t(buffer.size()), buffer.data());
  testsupport::AssertionRecorder assertions;
  try {
    molecule.WriteStream(stream);
    // ADD_FAILURE does not return, so the two checks at the end still run and show whether
    // anything was put out.
    ADD_FAILURE() << "written";
  } catch (const XMMalformedMolecule& error) {
    EXPECT_NE(std::string::npos, error.fMessage.find(text)) << error.fMessage;
  }
  EXPECT_EQ(0u, stream.GetUsedBytes());
  EXPECT_EQ(Bytes(moltest::kWriteBufferSize, 0xAA), buffer);
}

// -------------------------------------------------------------- module dump

TEST_F(ModuleDumpTest, ModuleDumpBits) {
  CMModuleDump dump;
  dump.ModuleListPushBack({7, 1, 2, 3, kModuleColorRed, kABCodeForceB2A});
  // After the id byte 74 the fields are packed without byte alignment: one bit for the area (1 for
  // kPoly), a 7-bit module count, then 28 bits a module for type, id, x and y, here 7, 1, 2 and 3.
  // The colour and the code have no bits.
  EXPECT_EQ(Concat({74}, BitsToBytes("1 0000001 0000111 0000001 0000010 0000011")), Body(dump));
  CMModuleDump empty;
  empty.fContext = kMono;
  EXPECT_EQ((Bytes{74, 0x00}), Body(empty));
}

TEST_F(ModuleDumpTest, ModuleDumpRoundTripReadsNoColourOrCode) {
  for (const EContext context : {kMono, kPoly}) {
    CMModuleDump dump;
    dump.fContext = context;
    for (unsigned n = 0; n < 127; ++n) {  // ids, types and positions 0 to 127
      // Spreads 127 steps over 0 to 127 without repeating an id: n = 125 gives 15875 / 126 = 125
      // and n = 126 gives 127, so only 126 is skipped. Type and x run the opposite way, so fields
      // read in the wrong order would show.
      const auto v = static_cast<unsigned char>(n * 127 / 126);
      dump.ModuleListPushBack({static_cast<unsigned char>(127 - v), v, static_cast<unsigned char>(127 - v), v,
                               kModuleColorBlue, kABCodeForceB2A});
    }
    const Bytes body = Body(dump);
    // One id byte, then 8 header bits and 127 * 28 = 3556 module bits; these 3564 bits round up to
    // 446 bytes, which makes 447 in all.
    EXPECT_EQ(1u + (8 + 127 * 28 + 7) / 8, body.size());
    const auto read = Read<CMModuleDump>(body);
    EXPECT_EQ(context, read->fContext);
    ASSERT_EQ(127u, read->fList.size());
    auto sent = dump.fList.begin();
    for (const CMModuleDump::CModuleDumpItem& item : read->fList) {
      EXPECT_EQ(sent->fType, item.fType);
      EXPECT_EQ(sent->fID, item.fID);
      EXPECT_EQ(sent->fXPos, item.fXPos);
      EXPECT_EQ(sent->fYPos, item.fYPos);
      EXPECT_EQ(kModuleColorNone, item.fColor);
      EXPECT_EQ(kABCodeNormal, item.fCodeState);
      ++sent;
    }
  }
}

TEST_F(ModuleDumpTest, DumpsOfMoreModulesThanSevenBitsCountAreRefused) {
  CMModuleDump modules;
  CMModuleNameDump names;
  CMModuleCustomDataDump customs;
  CMModuleParamDump params;
  // The ids 0 to 127 are distinct and fit their fields, so only the count is wrong: 128 needs
  // eight bits.
  for (unsigned id = 0; id < 128; ++id) {
    modules.ModuleListPushBack({1, static_cast<unsigned char>(id), 0, 0, kModuleColorNone, kABCodeNormal});
    names.AddName(static_cast<unsigned char>(id), "x");
    customs.AddCustomData(static_cast<unsigned char>(id), new CCustomData);
    params.AddParam(static_cast<unsigned char>(id), Values({1, 2}), 127);
  }
  ExpectRefused(modules, "128");
  ExpectRefused(names, "128");
  ExpectRefused(customs, "128");
  ExpectRefused(params, "128");
}

// ----------------------------------------------------------- parameter dump

TEST_F(ModuleDumpTest, ValueWidthsFollowTheLargestValue) {
  // The width is the number of bits the largest value needs, so it grows at each power of two: 63
  // takes 6 bits, 64 takes 7. The rows stand on both sides of each step.
  const struct {
    unsigned char fMax, fBits;
  } cases[] = {{1, 1},  {2, 2},  {3, 2},  {4, 3},  {7, 3},  {8, 4},   {15, 4},
               {16, 5}, {31, 5}, {32, 6}, {63, 6}, {64, 7}, {127, 7}};
  for (const auto& c : cases) EXPECT_EQ(c.fBits, CMModuleParamDump::GetNrOfBits(c.fMax)) << int(c.fMax);
  // 0 and 128 lie just outside the range 1 to 127 and are reported once each. The returned widths
  // are not checked.
  testsupport::AssertionRecorder assertions;
  CMModuleParamDump::GetNrOfBits(0);
  CMModuleParamDump::GetNrOfBits(128);
  EXPECT_EQ(2, assertions.Count());
}

TEST_F(ModuleDumpTest, ParamDumpBits) {
  CMModuleParamDump dump;
  dump.AddParam(4, Values({1, 100, 2}), 7);
  // Area, count 1, module 4, type 7, then the values at that type's widths: 1 in one bit, 100 as
  // 1100100, 2 as 10. The id precedes the type here, while the module dump sends the type first.
  EXPECT_EQ(Concat({77}, BitsToBytes("1 0000001 0000100 0000111 1 1100100 10")), Body(dump));
}

TEST_F(ModuleDumpTest, ParamDumpLeavesOutModulesWithoutValues) {
  CMModuleParamDump dump;
  dump.fContext = kMono;
  dump.AddParam(2, Values({}), 1);
  dump.AddParam(3, Values({0, 0, 0}), 7);
  // The count is 1, not 2: module 2 must be missing from it as well, or a reader would look for a
  // second entry. Module 3 stays, because zeros are values and take their full 1, 7 and 2 bits.
  EXPECT_EQ(Concat({77}, BitsToBytes("0 0000001 0000011 0000111 0 0000000 00")), Body(dump));
}

TEST_F(ModuleDumpTest, ParamDumpRoundTripAtTheEndsOfEveryRange) {
  CMModuleParamDump dump;
  dump.AddParam(0, Values({0, 0}), 127);
  // 127 and 1 are the largest values that 7 bits and 1 bit can hold; 1, 127 and 3 fill the widths
  // of type 7 in the same way.
  dump.AddParam(127, Values({127, 1}), 127);
  dump.AddParam(5, Values({1, 127, 3}), 7);
  dump.AddParam(6, Values({2, 4, 7, 8, 15, 16, 31, 32, 63, 64}), 9);
  dump.AddParam(7, Values({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), 9);
  const Bytes body = Body(dump);
  const auto read = Read<CMModuleParamDump>(body);
  EXPECT_EQ(kPoly, read->fContext);
  ASSERT_EQ(dump.fParamMap.size(), read->fParamMap.size());
  for (const auto& [id, list] : dump.fParamMap) {
    SCOPED_TRACE(int(id));
    ASSERT_EQ(1u, read->fParamMap.count(id));
    // The maps hold pointers, so the lists behind them are compared; the pointers themselves
    // differ even for equal lists.
    EXPECT_EQ(*list, *read->fParamMap.at(id));
    EXPECT_EQ(dump.fTypeMap.at(id), read->fTypeMap.at(id));
  }
}

TEST_F(ModuleDumpTest, ReadingAnUnknownTypeStopsWithTheTypeNamed) {
  // Module 1 of type 7, then module 2 of type 93, which no table knows.
  const Bytes body = Concat({77}, BitsToBytes("1 0000010 0000001 0000111 1 1100100 10 0000010 1011101 1111111"));
  // ReadInto fills a dump made outside the try block, so what was read before the throw can still
  // be examined. The reader cannot skip the module, since without its type the length of its
  // values is unknown.
  CMModuleParamDump dump;
  try {
    moltest::ReadInto(dump, body);
    FAIL() << "read on past an unknown type";
  } catch (const XMMalformedMolecule& error) {
    EXPECT_NE(std::string::npos, error.fMessage.find("93")) << error.fMessage;
  }
  EXPECT_EQ(1u, dump.fParamMap.size());  // what was read before stays
}

TEST_F(ModuleDumpTest, ReadingWithoutModuleTypesStops) {
  const moltest::CTestParamLayout* outer = &fLayout;
  CModuleParamLayoutInterface::gLayout = nullptr;
  CMModuleParamDump dump;
  // The body is valid for type 7, so the absent table is what stops the read. EXPECT_THROW does
  // not leave the test when it fails, so the line that restores the global is still reached.
  EXPECT_THROW(moltest::ReadInto(dump, Concat({77}, BitsToBytes("1 0000001 0000001 0000111 1 1100100 10"))),
               XMMalformedMolecule);
  CModuleParamLayoutInterface::gLayout = outer;
}

TEST_F(ModuleDumpTest, ARepeatedModuleIdReplacesItsList) {
  // Two entries for module 4: type 7 with 1, 100 and 2, then type 127 with 3 and 1. List and type
  // must be replaced together, since the old type would not match the new list.
  const Bytes body = Concat({77}, BitsToBytes("0 0000010 0000100 0000111 1 1100100 10 0000100 1111111 0000011 1"));
  const auto read = Read<CMModuleParamDump>(body);
  ASSERT_EQ(1u, read->fParamMap.size());
  EXPECT_EQ((CMModuleParamDump::TParamList{3, 1}), *read->fParamMap.at(4));
  EXPECT_EQ(127, read->fTypeMap.at(4));
}

TEST_F(ModuleDumpTest, WritingRefusesUnknownTypesAndValuesThatDoNotMatchTheType) {
  CMModuleParamDump unknown;
  unknown.AddParam(1, Values({1}), 93);
  ExpectRefused(unknown, "93");
  CMModuleParamDump typeless;
  typeless.AddParam(1, Values({1}), 0);
  ExpectRefused(typeless, "module 1");
  // Type 7 takes three values. With two, a reader would fill the missing 2 bits from whatever
  // comes next.
  CMModuleParamDump tooFew;
  tooFew.AddParam(3, Values({1, 2}), 7);
  ExpectRefused(tooFew, "module 3");
}

TEST_F(ModuleDumpTest, AddParamKeepsTheFirstListOfAnId) {
  CMModuleParamDump dump;
  dump.AddParam(4, Values({1, 2, 3}), 7);
  // Set up after the first AddParam, so the one report belongs to the second. Adding keeps the old
  // entry, whereas reading a repeated id replaces it.
  testsupport::AssertionRecorder assertions;
  dump.AddParam(4, Values({9}), 127);  // freed
  EXPECT_EQ(1, assertions.Count());
  EXPECT_EQ((CMModuleParamDump::TParamList{1, 2, 3}), *dump.fParamMap.at(4));
  EXPECT_EQ(7, dump.fTypeMap.at(4));
}

// ---------------------------------------------------------------- name dump

TEST_F(ModuleDumpTest, NameDumpBytes) {
  CMModuleNameDump dump;
  dump.AddName(12, "Filter");
  // 0x81 holds the area bit and the 7-bit count of 1. Ids are whole bytes in this dump, so the
  // text starts on a byte boundary.
  EXPECT_EQ(Concat({90, 0x81, 0x0C}, Concat(TextBytes("Filter"), {0x00})), Body(dump));
  CMModuleNameDump full;
  full.fContext = kMono;
  full.AddName(1, "ABCDEFGHIJKLMNOP");
  // Sixteen characters fill the name, so no closing zero follows.
  EXPECT_EQ(Concat({90, 0x01, 0x01}, TextBytes("ABCDEFGHIJKLMNOP")), Body(full));
}

TEST_F(ModuleDumpTest, NameDumpRoundTrip) {
  for (const EContext context : {kMono, kPoly}) {
    CMModuleNameDump dump;
    dump.fContext = context;
    // The lengths stand on both sides of the 16-character limit. Two names go out without a
    // closing zero, so at least one of them is followed by another entry, and a reader that
    // searched for a zero would run into it. Id 255 needs all eight bits.
    dump.AddName(0, "");
    dump.AddName(15, std::string(15, 'a'));
    dump.AddName(16, std::string(16, '}'));
    dump.AddName(127, std::string(17, ' '));
    dump.AddName(255, "Osc");
    const auto read = Read<CMModuleNameDump>(Body(dump));
    EXPECT_EQ(context, read->fContext);
    ASSERT_EQ(5u, read->fMap.size());
    for (const auto& [id, name] : dump.fMap) EXPECT_EQ(name.substr(0, 16), read->fMap.at(id)) << int(id);
  }
}

// --------------------------------------------------------- custom data dump

TEST_F(ModuleDumpTest, CustomDataDumpBits) {
  CMModuleCustomDataDump dump;
  dump.fContext = kMono;
  dump.AddCustomData(5, new CCustomData(moltest::Custom({0xAB, 0x01})));
  // Area 0, count 1, the id in 7 bits, then the number of data bytes in 8. That makes 23 bits, so
  // the data starts off a byte boundary.
  EXPECT_EQ(Concat({91}, BitsToBytes("0 0000001 0000101 00000010 10101011 00000001")), Body(dump));
}

TEST_F(ModuleDumpTest, CustomDataDumpRoundTrip) {
  CMModuleCustomDataDump dump;
  dump.AddCustomData(0, new CCustomData);
  auto* full = new CCustomData;
  // The bytes run down from 255 to 1, so a lost or shifted byte would show at the greatest length
  // the 8-bit count can hold.
  for (unsigned i = 0; i < CMModuleCustomDataDump::kMaxBytes; ++i) full->WriteCustomData(static_cast<unsigned char>(255 - i));
  dump.AddCustomData(127, full);
  dump.AddCustomData(64, new CCustomData(moltest::Custom({0x00, 0xFF, 0x80})));
  const auto read = Read<CMModuleCustomDataDump>(Body(dump));
  EXPECT_EQ(kPoly, read->fContext);
  ASSERT_EQ(3u, read->fMap.size());
  for (const auto& [id, data] : dump.fMap) EXPECT_EQ(*data, *read->fMap.at(id)) << int(id);
}

TEST_F(ModuleDumpTest, CustomDataOfMoreBytesThanTheCountHoldsIsRefused) {
  CMModuleCustomDataDump dump;
  auto* data = new CCustomData;
  // The <= adds one byte more than the limit, 256 in all, which eight bits would store as 0.
  for (unsigned i = 0; i <= CMModuleCustomDataDump::kMaxBytes; ++i) data->WriteCustomData(1);
  dump.AddCustomData(3, data);
  ExpectRefused(dump, "256");
}

TEST_F(ModuleDumpTest, CustomDataDumpRepeatedIdReplaces) {
  // Module 5 comes with one byte, 0xFF, and then with none. Size 0 shows that even an empty entry
  // replaces the earlier one.
  const Bytes body = Concat({91}, BitsToBytes("1 0000010 0000101 00000001 11111111 0000101 00000000"));
  const auto read = Read<CMModuleCustomDataDump>(body);
  ASSERT_EQ(1u, read->fMap.size());
  EXPECT_EQ(0u, read->fMap.at(5)->GetSize());
}

TEST_F(ModuleDumpTest, ShortBodiesOverflow) {
  CMModuleCustomDataDump customs;
  // The count promises 4 data bytes, but only the bits 1111 and the padding of the last byte are
  // left.
  EXPECT_THROW(moltest::ReadInto(customs, Concat({91}, BitsToBytes("1 0000001 0000101 00000100 1111"))),
               XMStreamOverflow);
  CMModuleNameDump names;
  // 0x02 announces two names and the body ends after the first.
  EXPECT_THROW(moltest::ReadInto(names, {90, 0x02, 0x01, 'A', 0x00}), XMStreamOverflow);
}

// ----------------------------------------------------- requests and focus

TEST_F(ModuleDumpTest, RequestsCarryOnlyTheArea) {
  // The area is a whole byte here, not a bit shared with a count. The 42 given to two of the
  // requests does not appear in their bodies.
  EXPECT_EQ((Bytes{75, 0x01}), Body(CMModuleRequest(kPoly)));
  EXPECT_EQ((Bytes{76, 0x00}), Body(CMModuleParamRequest(kMono, 42)));
  EXPECT_EQ((Bytes{78, 0x01}), Body(CMModuleNameRequest(kPoly, 42)));
  EXPECT_EQ((Bytes{79, 0x00}), Body(CMModuleCustomDataRequest(kMono)));
  const moltest::SWritten focus = moltest::Write(CMParamFocusRequest());
  EXPECT_EQ((Bytes{46}), focus.fBody);
  EXPECT_TRUE(focus.fRequest);
}

TEST_F(ModuleDumpTest, ParamFocusDumpBytes) {
  // After the id come the answer flag, the area, the module id and the parameter, a byte each.
  // kToolbar goes out as 2, which the one-bit area of the dumps could not hold.
  EXPECT_EQ((Bytes{0x2F, 0x00, 0x01, 0x09, 0x03}), Body(CMParamFocusDump(CParamSpec(kPoly, 9, 3))));
  CMParamFocusDump answer(kToolbar, 1, 2);
  answer.fResponseToRequest = true;  // the editor always sends 0
  EXPECT_EQ((Bytes{0x2F, 0x00, 0x02, 0x01, 0x02}), Body(answer));
}

TEST_F(ModuleDumpTest, ParamFocusDumpRoundTrip) {
  for (const EContext context : {kMono, kPoly, kToolbar}) {
    for (const unsigned char low : {0, 127}) {
      // Id and parameter take opposite ends of the range, so swapping them would show.
      const auto high = static_cast<unsigned char>(127 - low);
      const auto read = Read<CMParamFocusDump>(Body(CMParamFocusDump(CParamSpec(context, low, high))));
      EXPECT_FALSE(read->fResponseToRequest);
      EXPECT_EQ(context, read->fContext);
      EXPECT_EQ(low, read->fID);
      EXPECT_EQ(high, read->fParam);
    }
  }
}

TEST_F(ModuleDumpTest, ParamFocusDumpReading) {
  // The flag byte 0x80 reads as true although its low seven bits are 0, so the flag is not cut to
  // seven bits as the id is, where 0x89 becomes 9.
  const struct {
    Bytes fBody;
    bool fResponse;
    EContext fContext;
    unsigned char fID, fParam;
    // Assertions the read fires. An unknown area is reported but does not end the read: id and
    // parameter are still taken.
    int fReports;
  } cases[] = {
      {{0x2F, 0x00, 0x00, 0x00, 0x00}, false, kMono, 0, 0, 0},
      {{0x2F, 0x01, 0x01, 0x7F, 0x7F}, true, kPoly, 127, 127, 0},
      {{0x2F, 0x80, 0x02, 0x89, 0xFF}, true, kToolbar, 9, 127, 0},  // low 7 bits of id and parameter
      {{0x2F, 0x00, 0x03, 0x05, 0x06}, false, kPoly, 5, 6, 1},      // context 3 reads as the voice area
  };
  for (const auto& c : cases) {
    testsupport::AssertionRecorder assertions;
    const auto read = Read<CMParamFocusDump>(c.fBody);
    EXPECT_EQ(c.fResponse, read->fResponseToRequest);
    EXPECT_EQ(c.fContext, read->fContext);
    EXPECT_EQ(c.fID, read->fID);
    EXPECT_EQ(c.fParam, read->fParam);
    EXPECT_EQ(c.fReports, assertions.Count());
  }
}

}  // namespace
