// Module edit molecules: bodies byte for byte, names cut at 16 characters,
// the position offset, and round trips through a decoder of the protocol.

#include "portable/BubbleAndMolecules/ModuleEditMolecules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Message/MoleculeTestSupport.h"

namespace {

using moltest::Body;
using moltest::Bytes;
using moltest::Concat;
using moltest::TextBytes;

// The parameters stand in the order the body carries them. Colour and code keep their defaults,
// which the test on unsent fields relies on for its comparison.
std::unique_ptr<CMModuleNew> NewModule(unsigned char type, EContext context, unsigned char id, unsigned char x,
                                       unsigned char y, const std::string& name) {
  auto molecule = std::make_unique<CMModuleNew>();
  molecule->fType = type;
  molecule->fContext = context;
  molecule->fID = id;
  molecule->fXPos = x;
  molecule->fYPos = y;
  molecule->fName = name;
  return molecule;
}

std::unique_ptr<CMModuleMove> Move(EContext context, unsigned char id, unsigned char x, unsigned char y) {
  auto molecule = std::make_unique<CMModuleMove>();
  molecule->fContext = context;
  molecule->fID = id;
  molecule->fXPos = x;
  molecule->fYPos = y;
  return molecule;
}

TEST(ModuleEditTest, Bodies) {
  // Each number takes a whole byte here, unlike in the bit-packed dumps. The type goes ahead of
  // the area: 0x30, type 7, area 1, module 3, x 2, y 10, then the name.
  EXPECT_EQ(Concat({0x30, 0x07, 0x01, 0x03, 0x02, 0x0A}, Concat(TextBytes("OSC A"), {0x00})),
            Body(*NewModule(7, kPoly, 3, 2, 10, "OSC A")));
  EXPECT_EQ((Bytes{0x34, 0x00, 0x03, 0x00, 0x05}), Body(*Move(kMono, 3, 0, 5)));
  EXPECT_EQ((Bytes{0x2A, 0x01, 0x04, 0x01}), Body(CMModuleABCode(kPoly, 4, kABCodeForceB2A)));
  EXPECT_EQ((Bytes{0x31, 0x00, 0x7F, 0x04}), Body(CMModuleRecolor(kMono, 127, kModuleColorYellow)));
  CMModuleDelete deleted;
  // The area is not set, so the 0x01 in the body is the default, kPoly.
  deleted.fID = 9;
  EXPECT_EQ((Bytes{0x32, 0x01, 0x09}), Body(deleted));
  EXPECT_EQ(Concat({0x33, 0x00, 0x0C}, Concat(TextBytes("Filter"), {0x00})),
            Body(CMModuleName(kMono, 12, "Filter")));
}

TEST(ModuleEditTest, NamesOfSixteenCharactersHaveNoTerminatorAndLongerOnesAreCut) {
  const std::string sixteen = "ABCDEFGHIJKLMNOP";
  EXPECT_EQ(Concat({0x33, 0x01, 0x02}, TextBytes(sixteen)), Body(CMModuleName(kPoly, 2, sixteen)));
  EXPECT_EQ(Concat({0x33, 0x01, 0x02}, TextBytes(sixteen)), Body(CMModuleName(kPoly, 2, sixteen + "Q")));
  // An empty name still sends its closing zero, which is how a reader tells that the name has
  // ended.
  EXPECT_EQ((Bytes{0x33, 0x01, 0x02, 0x00}), Body(CMModuleName(kPoly, 2, "")));
}

TEST(ModuleEditTest, NewModuleSendsNoColourOrCode) {
  auto red = NewModule(7, kPoly, 3, 2, 10, "OSC A");
  red->fColor = kModuleColorRed;
  red->fCodeState = kABCodeForceB2A;
  // Comparing with a module that kept its defaults shows that neither field affects a single byte.
  EXPECT_EQ(Body(*NewModule(7, kPoly, 3, 2, 10, "OSC A")), Body(*red));
  EXPECT_EQ(kModuleColorRed, red->fColor);  // kept for the editor's own patch
}

TEST(ModuleEditTest, OffsetIsEightBitArithmetic) {
  auto move = Move(kPoly, 1, 5, 3);
  move->Offset(2, 120);
  EXPECT_EQ(7, move->fXPos);
  EXPECT_EQ(123, move->fYPos);
  // Positions wrap and are not clamped: 7 - 8 gives 255, while 123 - 123 gives 0. A caller that
  // needs to stay on the grid has to limit the offset itself.
  move->Offset(-8, -123);
  EXPECT_EQ(255, move->fXPos);
  EXPECT_EQ(0, move->fYPos);
}

TEST(ModuleEditTest, Defaults) {
  const CMModuleNew created;
  EXPECT_EQ(kPoly, created.fContext);
  EXPECT_EQ(0, created.fID);
  EXPECT_EQ(0, created.fType);
  EXPECT_EQ(kModuleColorNone, created.fColor);
  EXPECT_TRUE(created.fName.empty());
  const CMModuleName named;
  EXPECT_EQ(kPoly, named.fContext);
  EXPECT_EQ(0, named.fID);
  EXPECT_EQ(kModuleColorNone, CMModuleRecolor().fColor);
  EXPECT_EQ(kABCodeNormal, CMModuleABCode().fCodeState);
}

// The fields of any module edit body, taken apart as the protocol says.
struct SDecoded {
  // fId is the message id and fModule the module's. Fields that a kind does not carry stay 0, and
  // fValue serves for both colour and code.
  unsigned fId = 0, fType = 0, fContext = 0, fModule = 0, fX = 0, fY = 0, fValue = 0;
  std::string fName;
};

// Reads in the order of the body, so the sequence of calls on the bit reader matters: each one
// moves it on. It expects a body from one of the six module edit kinds.
SDecoded Decode(const Bytes& body) {
  moltest::CBitReader in(body);
  SDecoded d;
  d.fId = in.Byte();
  // Only a new module has a type, and it comes before the area, so it must be taken before the
  // fields the kinds share.
  if (d.fId == CMModuleNew::kId) d.fType = in.Byte();
  d.fContext = in.Byte();
  d.fModule = in.Byte();
  // A delete has no case because its body ends with the module id.
  switch (d.fId) {
    case CMModuleNew::kId:
      d.fX = in.Byte();
      d.fY = in.Byte();
      d.fName = in.Name();
      break;
    case CMModuleMove::kId:
      d.fX = in.Byte();
      d.fY = in.Byte();
      break;
    case CMModuleName::kId:
      d.fName = in.Name();
      break;
    case CMModuleRecolor::kId:
    case CMModuleABCode::kId:
      d.fValue = in.Byte();
      break;
  }
  // Catches a body longer than its kind allows; bytes left over would otherwise go unnoticed,
  // since the fields before them decode correctly.
  EXPECT_TRUE(in.AtEnd()) << d.fId;
  return d;
}

TEST(ModuleEditTest, RoundTripAtTheEndsOfEveryRange) {
  // Empty, one below the limit of 16, at the limit and one above it.
  const std::string names[] = {"", std::string(15, 'x'), std::string(16, '}'), std::string(17, ' ')};
  for (const EContext context : {kMono, kPoly}) {
    for (const unsigned char low : {0, 127}) {
      const unsigned char high = static_cast<unsigned char>(127 - low);
      for (const std::string& name : names) {
        // The decoder can return at most what was sent, so the 17 spaces are expected back as 16.
        const std::string sent = name.substr(0, 16);
        // Neighbouring number fields after the area get opposite ends of the range: with low = 0,
        // module 0, x 127, y 0. A swap of two neighbours would show.
        const SDecoded created = Decode(Body(*NewModule(high, context, low, high, low, name)));
        EXPECT_EQ(high, created.fType);
        EXPECT_EQ(unsigned(context), created.fContext);
        EXPECT_EQ(low, created.fModule);
        EXPECT_EQ(high, created.fX);
        EXPECT_EQ(low, created.fY);
        EXPECT_EQ(sent, created.fName);
        const SDecoded named = Decode(Body(CMModuleName(context, high, name)));
        EXPECT_EQ(high, named.fModule);
        EXPECT_EQ(sent, named.fName);
      }
      const SDecoded moved = Decode(Body(*Move(context, low, low, high)));
      EXPECT_EQ(unsigned(context), moved.fContext);
      EXPECT_EQ(low, moved.fX);
      EXPECT_EQ(high, moved.fY);
      CMModuleDelete deleted;
      deleted.fContext = context;
      deleted.fID = high;
      EXPECT_EQ(high, Decode(Body(deleted)).fModule);
    }
    // Counting through the numeric values covers the colours from none to yellow, and each must
    // arrive as its own number.
    for (unsigned colour = kModuleColorNone; colour <= kModuleColorYellow; ++colour) {
      EXPECT_EQ(colour, Decode(Body(CMModuleRecolor(context, 1, static_cast<EModuleColor>(colour)))).fValue);
    }
    for (const EModuleABCode code : {kABCodeNormal, kABCodeForceB2A}) {
      EXPECT_EQ(unsigned(code), Decode(Body(CMModuleABCode(context, 1, code))).fValue);
    }
  }
}

}  // namespace
