// The simulated synthesizer's own codec, checked against the byte examples
// of the protocol, and every body kind it reads or writes framed and read
// back.

#include <gtest/gtest.h>

#include <cstring>

#include "support/SimSynth.h"
#include "support/SimSynthCodec.h"

namespace {

using namespace simsynth;

// Tests the codec in three layers: the packing of eight-bit bytes into seven, the frame around a
// payload, and the bodies inside it. Expected bytes are spelled out, with Str and Cat for the
// names, so a fault shared by an encoder and its decoder still shows. Parameter dumps also need a
// ModuleTypes table, because the number of bits a value takes follows from its maximum. The later
// tests frame a long list of bodies, read them back, join them into one payload and split it
// again, then offer bodies that must be refused.
Bytes Str(const char* text, bool terminate = true) {
  Bytes b(text, text + std::strlen(text));
  if (terminate) b.push_back(0);
  return b;
}

Bytes Cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The coding is one bit stream, most significant bit first, cut into groups of seven and padded
// with zeros. 0xFF gives 1111111, then a 1 followed by six zeros, hence 0x7F, 0x40.
TEST(SimSynthFrame, EightToSevenCodingMatchesTheExamples) {
  EXPECT_EQ(Code8To7({0xFF}), (Bytes{0x7F, 0x40}));
  EXPECT_EQ(Code8To7({0x80, 0, 0, 0, 0, 0, 0x01}), (Bytes{0x40, 0, 0, 0, 0, 0, 0, 0x01}));
  // Sizes on both sides of multiples of seven, where the coded length steps: 7 raw bytes fill 8
  // coded ones exactly, while 8 need 10.
  for (size_t n : {1u, 6u, 7u, 8u, 13u, 14u, 15u, 200u}) {
    Bytes raw(n);
    // Starts 200, 237, 18, so bytes with and without the top bit both occur.
    for (size_t i = 0; i < n; ++i) raw[i] = static_cast<unsigned char>(i * 37 + 200);
    const Bytes coded = Code8To7(raw);
    // One extra byte for every seven raw bytes begun: 15 gives 15 + 3 = 18.
    EXPECT_EQ(coded.size(), n + (n + 6) / 7) << n;
    for (unsigned char c : coded) EXPECT_LT(c, 0x80);
    // At most six padding bits are left over, too few to make another byte, so the raw length
    // follows from the coded length alone.
    EXPECT_EQ(Decode7To8(coded.data(), coded.size()), raw) << n;
  }
}

TEST(SimSynthFrame, PackWritesHeaderFlagsChecksumAndEnd) {
  // The begin, end and checksum fields keep their defaults, and the expected flag byte below
  // relies on them being on.
  FrameInfo info;
  info.slot = 2;
  info.coded = true;
  info.voidSession = false;
  info.sessionOrCount = 9;
  const Bytes m = Pack({0xFF}, info);
  ASSERT_EQ(m.size(), 9u);  // header, two coded bytes, checksum, end
  EXPECT_EQ(m[0], 0xF0);
  EXPECT_EQ(m[1], 0x33);
  // Five flag bits with the slot in the low two: 0x7C + 2 = 0x7E.
  EXPECT_EQ(m[2], 0x40 | 0x20 | 0x10 | 0x08 | 0x04 | 2);
  EXPECT_EQ(m[3], 0x06);
  EXPECT_EQ(m[4], 9);
  EXPECT_EQ(m[5], 0x7F);
  EXPECT_EQ(m[6], 0x40);
  EXPECT_EQ(m[7], Checksum(m.data(), 7));  // over the coded bytes and final flags
  EXPECT_EQ(m[8], 0xF7);

  const Frame f = Unpack(m);
  EXPECT_TRUE(f.hasChecksum && f.checksumOK);
  EXPECT_EQ(f.payload, Bytes{0xFF});
  EXPECT_EQ(f.info.slot, 2);
  EXPECT_FALSE(f.info.voidSession);

  Bytes broken = m;
  // Flipping the lowest bit keeps the byte below 0x80, so the frame still parses and only the
  // checksum disagrees.
  broken[7] ^= 1;
  EXPECT_FALSE(Unpack(broken).checksumOK);
}

TEST(SimSynthFrame, VersionMessages) {
  EXPECT_TRUE(IsVersionRequest(MakeVersionRequest(1, 0)));
  const Bytes longForm = MakeVersionAnswer(VersionAnswer{1, 2, 3, 4, 5, 2});
  EXPECT_EQ(longForm, (Bytes{0xF0, 0x33, 0, 0x06, 0x01, 1, 2, 3, 4, 5, 2, 0xF7}));
  // A model of -1 leaves the model byte out, which shortens the answer from 12 bytes to 11.
  const Bytes oldForm = MakeVersionAnswer(VersionAnswer{1, 2, 3, 4, 5, -1});
  EXPECT_EQ(oldForm.size(), 11u);
  VersionAnswer read;
  ASSERT_TRUE(IsVersionAnswer(oldForm, &read));
  EXPECT_EQ(read.model, -1);
  EXPECT_FALSE(IsFrame(longForm));  // byte 2 = 0: no new-syntax flag
}

// Body examples of the protocol, as the synthesizer's codec writes them.
TEST(SimSynthBodies, EncodersMatchTheExamples) {
  ModuleTypes types;
  // The numbers are the parameters' maxima and set their widths: 1 takes one bit, 127 takes seven
  // and 3 takes two.
  types.Set(7, {1, 127, 3});

  // One voice-area module of type 7, id 1 at (2, 3).
  EXPECT_EQ(Encode(ModuleDump{1, {{7, 1, 2, 3}}}), (Bytes{74, 0x81, 0x0E, 0x04, 0x10, 0x30}));
  // Values 1, 100, 2 of maxima 1, 127, 3: after area, count, id and type,
  // the bits 1 1100100 10.
  EXPECT_EQ(Encode(ParamDump{0, {{5, ParamEntry{7, {1, 100, 2}}}}}, types), (Bytes{77, 0x01, 0x0A, 0x1F, 0x92}));
  EXPECT_EQ(Encode(NameDump{1, {{12, "Filter"}}}), Cat({90, 0x81, 0x0C}, Str("Filter")));
  // Sixteen characters fill a name completely, so no zero byte ends it.
  EXPECT_EQ(Encode(NameDump{1, {{1, "ABCDEFGHIJKLMNOP"}}}), Cat({90, 0x81, 0x01}, Str("ABCDEFGHIJKLMNOP", false)));
  // Custom data of two bytes for module 5: 0000101 00000010 then the bytes.
  EXPECT_EQ(Encode(CustomDump{0, {{5, {0xAB, 0xCD}}}}), (Bytes{91, 0x01, 0x0A, 0x05, 0x57, 0x9A}));
  EXPECT_EQ(Encode(CableDump{0, {}}), (Bytes{82, 0x00, 0x00}));
  EXPECT_EQ(Encode(KnobMap{}), (Bytes{98, 0, 0, 0}));
  KnobMap oneKnob;
  oneKnob.knobs[0] = ParamRef{0, 1, 0};
  // The leading 1 of 0x80 marks knob 0 as assigned. Its reference follows that bit, which grows
  // the data from three bytes to five.
  EXPECT_EQ(Encode(oneKnob), (Bytes{98, 0x80, 0x40, 0, 0, 0}));
  EXPECT_EQ(Encode(CtrlMap{}), (Bytes{96, 0}));
  EXPECT_EQ(Encode(MorphMap{}), (Bytes{101, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Encode(PatchHeader{}), (Bytes{33, 0x01, 0xFC, 0x07, 0xF1, 0x00, 0x40, 0x12, 0xC2, 0xFF, 0xF8}));
  EXPECT_EQ(Encode(CurrentNotes{}).size(), 7u);  // 47 bits
  EXPECT_EQ(EncodePatchName(""), (Bytes{39, 0}));
  // Nineteen characters are cut to sixteen, and the cut name has no terminator either.
  EXPECT_EQ(EncodePatchName("ABCDEFGHIJKLMNOPQRS"), Cat({39}, Str("ABCDEFGHIJKLMNOP", false)));

  SynthSettings allOff;
  for (SlotSettings& s : allOff.slots) s.midiOn = false;
  allOff.masterTune = -100;
  const Bytes settings = Encode(allOff);
  EXPECT_EQ(settings.size(), 1u + 15u);  // the shortest body: empty name
  // -100 as a signed byte is 256 - 100 = 156 = 0x9C.
  EXPECT_EQ(settings[5], 0x9C);
  // A slot with MIDI off writes 16, one above the channel numbers 0 to 15. The slots lie two bytes
  // apart, so slot 3 is at 8 + 6 = 14.
  for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(settings[8 + 2 * slot], 16) << slot;
  const SynthSettings back = DecodeSynthSettings(settings);
  EXPECT_FALSE(back.slots[3].midiOn);
  // The 16 carries no channel, so a slot that was off comes back with channel 0.
  EXPECT_EQ(back.slots[3].channel, 0);
  EXPECT_EQ(back.masterTune, -100);
}

TEST(SimSynthBodies, FlashNameListsMatchTheExamples) {
  // Names fill consecutive programs from bank 0, program 0: A lands at 0 and B at 1, the item 0x02
  // steps over program 2, and C lands at 3. The byte after the id gives the response flag, and the
  // closing 0x04 gives endOfData.
  const Bytes walk{22, 0x01, 0x41, 0x00, 0x42, 0x00, 0x02, 0x43, 0x00, 0x04};
  const FlashDataDump read = DecodeFlashDataDump(walk);
  EXPECT_TRUE(read.response);
  EXPECT_TRUE(read.endOfData);
  EXPECT_EQ(read.names, (std::vector<FlashName>{{0, 0, "A"}, {0, 1, "B"}, {0, 3, "C"}}));
  EXPECT_EQ(Encode(read), walk);

  // The item 0x03 moves the place to a given bank and program, here 2 and 0x32 = 50. Closing with
  // 0x05 instead of 0x04 leaves endOfData false.
  const Bytes jump{22, 0x00, 0x03, 0x02, 0x32, 0x58, 0x00, 0x05};
  const FlashDataDump far = DecodeFlashDataDump(jump);
  EXPECT_FALSE(far.response);
  EXPECT_FALSE(far.endOfData);
  EXPECT_EQ(far.names, (std::vector<FlashName>{{2, 50, "X"}}));
  EXPECT_EQ(Encode(far), jump);

  // A name at program 98 leaves the place there: the next name is filed at
  // 98 as well, and a list that jumps back needs the program item.
  const FlashDataDump edge{true, true, {{0, 98, "Y"}, {0, 98, "Z"}, {0, 4, "W"}}};
  EXPECT_EQ(DecodeFlashDataDump(Encode(edge)), edge);
}

TEST(SimSynthBodies, DecodersReadTheExamples) {
  ModuleTypes types;
  types.Set(7, {1, 127, 3});
  const ModuleDump modules = DecodeModuleDump({74, 0x81, 0x0E, 0x04, 0x10, 0x30});
  EXPECT_EQ(modules, (ModuleDump{1, {{7, 1, 2, 3}}}));
  EXPECT_EQ(DecodeParamDump({77, 0x01, 0x0A, 0x1F, 0x92}, types).modules.at(5).values, (Bytes{1, 100, 2}));
  // Colour 7 reads as 6.
  const CableDump cables = DecodeCableDump({82, 0x80, 0x01, 0xE0, 0x00, 0x00, 0x00});
  ASSERT_EQ(cables.cables.size(), 1u);
  EXPECT_EQ(cables.cables[0].color, 6);
  MorphMap morph;
  morph.entries.push_back(MorphEntry{true, 3, 4, 1, -1});
  const Bytes morphBody = Encode(morph);
  // The range is signed, so -1 must not come back as 255.
  EXPECT_EQ(DecodeMorphMap(morphBody).entries.at(0).range, -1);
  EXPECT_THROW(DecodeParamDump({77, 0x01, 0x0A, 0x20}, ModuleTypes{}), DecodeError);  // type 8 unknown
  // The count in 0x82 promises two modules, but the single byte behind it cannot hold even one.
  EXPECT_THROW(DecodeModuleDump({74, 0x82, 0x0E}), DecodeError);                      // cut short
}

// Every kind the synthesizer reads or writes, framed with the coding its
// kind asks for, taken apart again and split at the right places.
TEST(SimSynthBodies, EveryKindRoundTripsThroughTheFrame) {
  ModuleTypes types;
  types.Set(7, {1, 127, 3});
  KnobMap knobs;
  knobs.knobs[4] = ParamRef{1, 9, 2};
  CtrlMap ctrls{{CtrlEntry{7, ParamRef{1, 3, 1}}}};
  MorphMap morphs;
  morphs.values = {1, 2, 3, 127};
  morphs.keyboard = {0, 1, 2, 0};
  // -128 is the lowest value a signed byte can hold.
  morphs.entries.push_back(MorphEntry{false, 5, 6, 3, -128});
  CurrentNotes notes;
  notes.poly.assign(32, Voice{60, 100, 64});
  SynthSettings settings;
  settings.name = "Studio A";
  const std::vector<Bytes> bodies = {{2},
                                     {4},
                                     {6},
                                     {8},
                                     {7, 0x09},
                                     {9, 0x04},
                                     {10, 1, 2, 3},
                                     {11, 0, 8, 98},
                                     {12, 1, 2, 1},
                                     {13, 1, 2, 1, 5},
                                     {19, 104, 7},
                                     {20, 0, 0},
                                     {21, 1, 2},
                                     {23, 1, 2},
                                     {24, 4, 1, 2},
                                     Cat({24, 2, 1, 2}, Str("Bass")),
                                     {32},
                                     {34, 1, 5, 2, 7},
                                     {35, 7},
                                     {37, 5, 2, 0x23},
                                     {38, 0x16},
                                     Cat({39}, Str("Lead")),
                                     {40},
                                     {42, 1, 4, 1},
                                     {46},
                                     {47, 0, 1, 9, 3},
                                     Cat({48, 7, 1, 3, 2, 10}, Str("OSC A")),
                                     {49, 1, 3, 2},
                                     {50, 1, 3},
                                     Cat({51, 1, 3}, Str("Osc")),
                                     {52, 0, 3, 0, 5},
                                     {53},
                                     {54, 12},
                                     Cat({55, 0, 0, 0}, Str("Pad1")),
                                     {56, 2, 13},
                                     {64, 1, 5, 2, 100},
                                     {66, 1, 5, 2, 0xFF, 0x80},
                                     {67, 1, 5, 2, 5, 1},
                                     {75, 1},
                                     {76, 0},
                                     {78, 1},
                                     {79, 1},
                                     {80, 0x19, 0x05, 0x42, 0x07, 0x00},
                                     {81, 0x01, 0x05, 0x42, 0x07, 0x00},
                                     {83, 0},
                                     {84, 0x0B, 0x05, 0x42, 0x07, 0x00},
                                     {85},
                                     {86, 0, 60},
                                     {97},
                                     {99},
                                     {100, 0, 3, 2, 1, 5, 1},
                                     {102},
                                     {103, 1, 2},
                                     {104},
                                     {112},
                                     {5, 1, 2, 3, 4},
                                     Encode(ModuleDump{1, {{7, 1, 2, 3}, {7, 2, 0, 9}}}),
                                     Encode(ParamDump{1, {{1, ParamEntry{7, {1, 64, 3}}}}}, types),
                                     Encode(NameDump{0, {{1, "A"}, {2, ""}}}),
                                     Encode(CustomDump{1, {{1, {0, 255}}}}),
                                     Encode(CableDump{1, {Cable{1, 5, 2, true, 7, 0}}}),
                                     Encode(knobs),
                                     Encode(ctrls),
                                     Encode(morphs),
                                     Encode(PatchHeader{}),
                                     Encode(notes),
                                     Encode(settings),
                                     Encode(FlashDataDump{true, false, {{0, 0, "A"}, {3, 4, ""}}})};
  for (const Bytes& body : bodies) {
    FrameInfo info;
    // The id alone decides the coding. A body sent uncoded must keep its bytes below 0x80, because
    // MIDI allows no larger data byte inside a message.
    info.coded = NeedsCoding(body[0]);
    const Frame f = Unpack(Pack(body, info));
    ASSERT_TRUE(f.checksumOK);
    EXPECT_EQ(f.payload, body) << "id " << int(body[0]);
    // The length is worked out from the body's own content. A parameter dump needs the type table
    // for this, since its value widths are not in the bytes.
    EXPECT_EQ(BodyLength(body.data(), body.size(), types), body.size()) << "id " << int(body[0]);
  }
  // All of them in one payload split back into the same bodies.
  Bytes all;
  for (const Bytes& body : bodies) all = Cat(all, body);
  FrameInfo info;
  // One flag covers the whole payload, so a mixture has to be coded as soon as one body in it
  // needs coding.
  info.coded = true;
  // Nothing separates the joined bodies, so one wrong length would shift the split of those behind
  // it.
  EXPECT_EQ(SplitBodies(Unpack(Pack(all, info)).payload, types), bodies);

  // Equal bytes do not prove that the fields were understood, so the structured bodies are also
  // decoded and compared as values.
  EXPECT_EQ(DecodeKnobMap(Encode(knobs)), knobs);
  EXPECT_EQ(DecodeCtrlMap(Encode(ctrls)), ctrls);
  EXPECT_EQ(DecodeMorphMap(Encode(morphs)), morphs);
  EXPECT_EQ(DecodeCurrentNotes(Encode(notes)), notes);
  EXPECT_EQ(DecodeSynthSettings(Encode(settings)), settings);
  PatchHeader header;
  // Wide and signed values: 16383 is fourteen one bits, and -2 must stay negative on the way back.
  header.splitter = 16383;
  header.octaveShift = -2;
  header.cableColors = 0x55;
  header.voices = 32;
  EXPECT_EQ(DecodePatchHeader(Encode(header)), header);
}

TEST(SimSynthBodies, UnknownIdsAndCutBodiesAreRefused) {
  const ModuleTypes types;
  const unsigned char unknown[] = {1, 0};
  EXPECT_THROW(BodyLength(unknown, 2, types), DecodeError);
  // A body with id 64 has four bytes behind the id, as in the list above, and only two are given.
  const unsigned char cut[] = {64, 1, 5};
  EXPECT_THROW(BodyLength(cut, 3, types), DecodeError);
  // The count byte asks for four data bytes and one follows: the body would be 4 + 4 = 8 bytes
  // long, past the 5 available.
  const unsigned char customCut[] = {66, 1, 5, 4, 0};
  EXPECT_THROW(BodyLength(customCut, 5, types), DecodeError);
}

}  // namespace
