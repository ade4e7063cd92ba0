// Bit streams of molecule bodies: bit layout, bounds and malformed input.

#include "portable/BubbleAndMolecules/MIDIStream.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "portable/Exceptions/XMStreamOverflow.h"
#include "support/AssertionRecorder.h"

namespace {

using Bytes = std::vector<unsigned char>;

// A writer over a zeroed buffer of `size` bytes, with the id written.
class OutFixture {
 public:
  // A nonzero fill shows which bits the stream really writes, since untouched bits keep the fill
  // pattern.
  explicit OutFixture(uint32_t size = 32, unsigned char id = 80,
                      unsigned char fill = 0)
      : fBuffer(size, fill), fStream(size, fBuffer.data()) {
    // Writes the id into byte 0, so the first field of a test starts at bit 8.
    fStream.Initialize(id, CMolecule::kNormal, CMolecule::kMSBNotUsed);
  }
  // The body bytes after the id that the stream has used.
  Bytes Body() const {
    // GetUsedBytes counts the id and rounds a partly used byte up, so the last byte returned may
    // hold bits that no field has written.
    return Bytes(fBuffer.begin() + 1, fBuffer.begin() + fStream.GetUsedBytes());
  }
  // Must be declared before the stream, which is constructed with a pointer into this buffer.
  // Resizing the buffer later would leave that pointer dangling.
  Bytes fBuffer;
  CMIDIOutStream fStream;
};

// A reader over exactly these bytes, in a heap block of their size so the
// address sanitizer catches any read past it.
class InFixture {
 public:
  // With checkId false the stream stays in front of the id, for tests that check the id
  // themselves. Otherwise the first byte is passed as the expected id, so the check matches
  // whatever the id is.
  explicit InFixture(const Bytes& bytes, bool checkId = true)
      : fData(new unsigned char[bytes.size()]), fStream(bytes.size(), fData.get()) {
    std::copy(bytes.begin(), bytes.end(), fData.get());
    if (checkId) fStream.CheckId(bytes[0]);
  }
  std::unique_ptr<unsigned char[]> fData;
  CMIDIInStream fStream;
};

// ------------------------------------------------------------------ writing

TEST(MIDIOutStreamTest, IdThenBitFieldsPackMostSignificantFirst) {
  // The body byte is built from the top down: 000, 1, 0, 010 gives 0001 0010 = 0x12. Byte 0 holds
  // the id, 80 = 0x50.
  OutFixture out;
  out.fStream.ZeroPad(3);
  out.fStream.PutBit(true);
  out.fStream.PutBit(false);
  out.fStream.PutUBits(3, 2);
  EXPECT_EQ(0x50, out.fBuffer[0]);
  EXPECT_EQ(0x12, out.fBuffer[1]);
  EXPECT_EQ(2u, out.fStream.GetUsedBytes());
}

TEST(MIDIOutStreamTest, ByteFieldStartsOnNextBoundaryWithZeroPadding) {
  OutFixture out(32, 80, 0xFF);  // padding must be written, not left
  out.fStream.PutBit(true);
  out.fStream.PutUByte(0xAB);
  EXPECT_EQ((Bytes{0x80, 0xAB}), out.Body());
}

// Five zero bits leave room for three of the six ones, giving 0000 0111 = 0x07. The other three
// open the next byte: 1110 0000 = 0xE0.
TEST(MIDIOutStreamTest, FieldStraddlesByteBoundary) {
  OutFixture out;
  out.fStream.PutUBits(5, 0);
  out.fStream.PutUBits(6, 0x3F);
  EXPECT_EQ((Bytes{0x07, 0xE0}), out.Body());
}

// Only a byte field pads up to the next boundary. A body that ends inside a byte keeps the old low
// bits there, so the result depends on how the buffer was filled beforehand.
TEST(MIDIOutStreamTest, UncoveredBitsOfLastByteKeepBufferContents) {
  OutFixture out(32, 80, 0x05);
  out.fStream.PutUBits(5, 0x1F);
  EXPECT_EQ(0xFD, out.fBuffer[1]);  // 11111 then the buffer's 101
  EXPECT_EQ(0x05, out.fBuffer[2]);  // not covered, not written
}

TEST(MIDIOutStreamTest, UsedBytesCountPartlyUsedByte) {
  OutFixture out;
  EXPECT_EQ(1u, out.fStream.GetUsedBytes());
  out.fStream.PutBit(false);
  EXPECT_EQ(2u, out.fStream.GetUsedBytes());
}

// The two arguments of Initialize only set flags for the sender to ask about; the id is written as
// the same single byte in each case.
TEST(MIDIOutStreamTest, InitializeRecordsHowTheMoleculeTravels) {
  struct Case {
    CMolecule::EMessageType type;
    CMolecule::EMSBUsage msb;
    bool realTime, request, needs8To7;
  };
  const Case cases[] = {
      {CMolecule::kNormal, CMolecule::kMSBUsed, false, false, true},
      {CMolecule::kRealTime, CMolecule::kMSBNotUsed, true, false, false},
      {CMolecule::kRequest, CMolecule::kMSBNotUsed, false, true, false},
  };
  for (const Case& c : cases) {
    unsigned char buffer[4] = {};
    CMIDIOutStream stream(sizeof buffer, buffer);
    EXPECT_FALSE(stream.IsRealTime());
    EXPECT_FALSE(stream.Need8To7Conversion());  // kMSBNotUsed until told
    stream.Initialize(33, c.type, c.msb);
    EXPECT_EQ(c.realTime, stream.IsRealTime());
    EXPECT_EQ(c.request, stream.IsRequest());
    EXPECT_EQ(c.needs8To7, stream.Need8To7Conversion());
    EXPECT_EQ(33, buffer[0]);
  }
}

// -3 in four bits is 16 - 3 = 13, or 1101. The mask is needed because the low half is not written
// yet; 7 = 0111 then completes the byte as 0xD7.
TEST(MIDIOutStreamTest, SignedBitsAreTwosComplementOfTheWidth) {
  OutFixture out;
  out.fStream.PutSBits(4, -3);
  EXPECT_EQ(0xD0, out.fBuffer[1] & 0xF0);  // 1101
  out.fStream.PutSBits(4, 7);
  EXPECT_EQ(0xD7, out.fBuffer[1]);
}

// A terminating zero is written only if the text is shorter than the limit. A full 16 characters
// go without one, so writer and reader must use the same limit.
TEST(MIDIOutStreamTest, Strings) {
  struct Case {
    std::string text;
    Bytes expected;
  };
  const std::string sixteen = "ABCDEFGHIJKLMNOP";
  const Case cases[] = {
      {"OSC", {0x4F, 0x53, 0x43, 0x00}},
      {sixteen, Bytes(sixteen.begin(), sixteen.end())},       // no terminator
      {sixteen + "QRST", Bytes(sixteen.begin(), sixteen.end())},  // cut to 16
      {"", {0x00}},
  };
  for (const Case& c : cases) {
    OutFixture out;
    out.fStream.PutString(c.text, 16);
    EXPECT_EQ(c.expected, out.Body()) << c.text;
  }
}

TEST(MIDIOutStreamTest, FixLengthStringFillsWithZeros) {
  // The buffer starts as 0xEE, so the two zeros at the end must come from the stream itself.
  OutFixture out(32, 80, 0xEE);
  out.fStream.PutStringFixLength("ABC", 5);
  EXPECT_EQ((Bytes{0x41, 0x42, 0x43, 0x00, 0x00}), out.Body());
}

TEST(MIDIOutStreamTest, DefaultPatchHeaderLayout) {
  // The patch settings body: every default field in its width, packed
  // without alignment (77 bits).
  OutFixture out(16, 33);
  // Seven-bit pairs go high part first: the splitter is 4 * 128 + 88 = 600. With no alignment,
  // fields run across bytes: seven zeros and the first bit of 127 make 0x01, and the other six
  // ones open the next byte, 0xFC.
  const struct {
    unsigned char width, value;
  } fields[] = {
      {7, 0},   {7, 127}, {7, 0}, {7, 127},  // key and velocity ranges
      {5, 2},   {7, 0},                      // bend range, portamento time
      {1, 0},   {1, 1},                      // portamento normal, sustain pedal
      {5, 0},                                // one voice
      {7, 4},   {7, 88},                     // splitter 600
      {3, 2},                                // no octave shift
      {7, 127}, {1, 1}, {1, 1}, {4, 15},     // colours, retriggers, groups
  };
  for (const auto& field : fields) out.fStream.PutUBits(field.width, field.value);
  const Bytes body = out.Body();
  ASSERT_EQ(10u, body.size());
  EXPECT_EQ((Bytes{0x01, 0xFC, 0x07, 0xF1, 0x00, 0x40, 0x12, 0xC2, 0xFF}),
            Bytes(body.begin(), body.begin() + 9));
  // 77 bits fill nine bytes and five bits of the tenth, so only the top five bits are compared.
  EXPECT_EQ(0xF8, body[9] & 0xF8);
}

// ------------------------------------------------------------------ reading

TEST(MIDIInStreamTest, ReadsBackWhatWasWritten) {
  OutFixture out;
  out.fStream.ZeroPad(3);
  out.fStream.PutBit(true);
  out.fStream.PutBit(false);
  out.fStream.PutUBits(3, 2);
  out.fStream.PutUBits(5, 17);
  out.fStream.PutUBits(6, 0x2A);  // straddles
  out.fStream.PutSBits(8, -128);
  out.fStream.PutUByte(0xAB);
  out.fStream.PutSByte(-2);
  out.fStream.PutString("OSC", 16);
  out.fStream.PutBit(true);

  Bytes written(out.fBuffer.begin(), out.fBuffer.begin() + out.fStream.GetUsedBytes() + 1);
  InFixture in(written);
  // The stream holds no field marks, so the reads must repeat the widths and order of the writes.
  // After the -128, 27 bits are used, three of them in the fourth body byte. GetUByte then skips
  // the five padding bits, just as PutUByte wrote them.
  in.fStream.SkipBits(3);
  EXPECT_TRUE(in.fStream.GetBit());
  EXPECT_FALSE(in.fStream.GetBit());
  EXPECT_EQ(2, in.fStream.GetUBits(3));
  EXPECT_EQ(17, in.fStream.GetUBits(5));
  EXPECT_EQ(0x2A, in.fStream.GetUBits(6));
  EXPECT_EQ(-128, in.fStream.GetSBits(8));
  EXPECT_EQ(0xAB, in.fStream.GetUByte());
  EXPECT_EQ(-2, in.fStream.GetSByte());
  EXPECT_EQ("OSC", in.fStream.GetString(16));
  EXPECT_TRUE(in.fStream.GetBit());
  EXPECT_EQ(out.fStream.GetUsedBytes(), in.fStream.GetUsedBytes());
}

TEST(MIDIInStreamTest, SignedAndUnsignedViewsOfTheSameBits) {
  InFixture in(Bytes{80, 0xD0, 0x00});
  EXPECT_EQ(-3, in.fStream.GetSBits(4));
  // Moves back to the start of the same four bits: 1101 reads as -3 when signed and as 13 when
  // unsigned.
  in.fStream.UnreadBits(4);
  EXPECT_EQ(13, in.fStream.GetUBits(4));
}

TEST(MIDIInStreamTest, WordOfTwoSevenBitBytesLowFirst) {
  // 5 + 1 * 128 = 133. The zero at the end is a spare byte, because a read that completes the last
  // byte of the buffer overflows.
  InFixture in(Bytes{80, 0x05, 0x01, 0x00});
  EXPECT_EQ(133, in.fStream.GetUWordMSBZeros());
}

TEST(MIDIInStreamTest, ByteFlag) {
  InFixture in(Bytes{80, 0x00, 0x07, 0x00});
  EXPECT_FALSE(in.fStream.GetByteFlag());
  EXPECT_TRUE(in.fStream.GetByteFlag());
}

// Three characters and their zero take 4 bytes, a full 16 take no terminator, and an empty string
// takes just the zero. The 0x55 after the string shows that the reader stopped exactly behind it.
TEST(MIDIInStreamTest, StringsReadBackAndConsumeTheirBytes) {
  struct Case {
    std::string text;
    std::string read;   // as written: at most 16 characters
    uint32_t consumed;  // body bytes
  };
  const Case cases[] = {
      {"OSC", "OSC", 4},
      {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP", 16},
      {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOP", 16},
      {"", "", 1},
  };
  for (const Case& c : cases) {
    OutFixture out;
    out.fStream.PutString(c.text, 16);
    out.fStream.PutUByte(0x55);  // what follows the string
    // One byte more than was used, so that reading 0x55 does not complete the last byte of the
    // buffer and overflow.
    Bytes written(out.fBuffer.begin(), out.fBuffer.begin() + out.fStream.GetUsedBytes() + 1);
    InFixture in(written);
    EXPECT_EQ(c.read, in.fStream.GetString(16));
    EXPECT_EQ(1 + c.consumed, in.fStream.GetUsedBytes()) << c.text;
    EXPECT_EQ(0x55, in.fStream.GetUByte());
  }
}

TEST(MIDIInStreamTest, FixLengthStringConsumesExactlyItsLength) {
  // The text ends at the zero, but all four bytes are consumed, so the Z is skipped and 0x55 comes
  // next.
  InFixture in(Bytes{80, 'A', 'B', 0, 'Z', 0x55, 0});
  EXPECT_EQ("AB", in.fStream.GetStringFixLength(4));
  EXPECT_EQ(0x55, in.fStream.GetUByte());
}

TEST(MIDIInStreamTest, FieldInLastByteReadsNothingBeyond) {
  // The field ends inside the last byte: no byte after it is looked at
  // (the sanitizer would report it); the completed byte then overflows.
  InFixture in(Bytes{80, 0xA0});
  // The top three bits of 0xA0 are 101, which is 5.
  EXPECT_EQ(5, in.fStream.GetUBits(3));
  EXPECT_THROW(in.fStream.GetUBits(5), XMStreamOverflow);
}

// The arguments are the width and the offset from the top bit of two neighbouring bytes. Width 3
// at offset 6 leaves 16 - 3 - 6 = 7 bits below the field, so the mask is 7 << 7 = 0x0380, which
// spans both bytes.
TEST(MIDIStreamTest, MaskSelectsTheFieldInTheSixteenBitWindow) {
  InFixture in(Bytes{80, 0, 0});
  EXPECT_EQ(0xFF00, in.fStream.CreateMask(8, 0));
  EXPECT_EQ(0x0380, in.fStream.CreateMask(3, 6));
  EXPECT_EQ(0x8000, in.fStream.CreateMask(1, 0));
  EXPECT_EQ(0x0001 << 8, in.fStream.CreateMask(1, 7));
}

// ------------------------------------------------------------------- bounds

TEST(MIDIStreamBoundTest, SizeTwoHoldsIdAndSevenBits) {
  // Two bytes are 16 bits, of which the id takes 8 and the fields can take 7. Filling the last bit
  // already overflows, so a body that ends on a byte boundary needs a buffer one byte larger than
  // itself.
  unsigned char buffer[2] = {};
  CMIDIOutStream out(2, buffer);
  out.Initialize(80, CMolecule::kNormal, CMolecule::kMSBNotUsed);
  for (int bit = 0; bit < 7; ++bit) out.PutBit(true);
  try {
    out.PutBit(true);
    FAIL() << "the eighth bit must overflow";
  } catch (const XMStreamOverflow& e) {
    EXPECT_STREQ("Stream too long", e.fMessage.c_str());
    EXPECT_STREQ("!XBrelinBase!!XMStreamOverflow!!", e.GetTypeChain());
  }
}

TEST(MIDIStreamBoundTest, ReadersRunningOutOfDataThrowWithoutOverreading) {
  // Each body is cut short; every reader must throw the stream error and
  // touch nothing past the exact heap block (checked by the sanitizer).
  struct Case {
    const char* what;
    Bytes bytes;
    void (*read)(CMIDIInStream&);
  };
  const Case cases[] = {
      {"straddling field", {80, 0xFF},
       [](CMIDIInStream& s) { s.GetUBits(3); s.GetUBits(7); }},
      {"byte after bits", {80, 0xFF},
       [](CMIDIInStream& s) { s.GetBit(); s.GetUByte(); }},
      {"string without end", {80, 'O', 'S', 'C'},
       [](CMIDIInStream& s) { s.GetString(16); }},
      {"fixed string", {80, 'O', 'S'},
       [](CMIDIInStream& s) { s.GetStringFixLength(4); }},
      {"word", {80, 0x05},
       [](CMIDIInStream& s) { s.GetUWordMSBZeros(); }},
      {"signed bits", {80, 0x01},
       [](CMIDIInStream& s) { s.GetSBits(8); }},
      {"id only", {80},
       [](CMIDIInStream&) {}},
  };
  for (const Case& c : cases) {
    // The id is not checked here, so that CheckId runs inside EXPECT_THROW below. With a body of
    // the id alone, a throw in the fixture's constructor would escape the check.
    InFixture in(c.bytes, false);
    EXPECT_THROW(
        {
          in.fStream.CheckId(80);
          c.read(in.fStream);
          // Whatever the stream got to, a further read fails too.
          in.fStream.GetUBits(8);
        },
        XMStreamOverflow)
        << c.what;
    // A caller that ignores the error and reads on gets it again.
    EXPECT_THROW(in.fStream.GetUByte(), XMStreamOverflow) << c.what;
    EXPECT_THROW(in.fStream.GetBit(), XMStreamOverflow) << c.what;
  }
}

// The bound is tested before the pointer is used, so a null buffer of size 0 ends in the stream
// error and not in a crash.
TEST(MIDIStreamBoundTest, EmptyBufferThrowsOnTheIdByte) {
  CMIDIInStream in(0, nullptr);
  EXPECT_THROW(in.CheckId(80), XMStreamOverflow);
  CMIDIOutStream out(0, nullptr);
  EXPECT_THROW(out.Initialize(80, CMolecule::kNormal, CMolecule::kMSBUsed), XMStreamOverflow);
}

TEST(MIDIStreamBoundTest, WritersNeverWritePastTheBound) {
  struct Case {
    const char* what;
    void (*write)(CMIDIOutStream&);
  };
  // The last writer has no end condition of its own; only the exception from the stream stops its
  // loop.
  const Case cases[] = {
      {"straddling field", [](CMIDIOutStream& s) { s.PutUBits(5, 0); s.PutUBits(6, 0x3F); }},
      {"byte", [](CMIDIOutStream& s) { s.PutBit(true); s.PutUByte(0xFF); }},
      {"string", [](CMIDIOutStream& s) { s.PutString("LONG NAME", 16); }},
      {"fixed string", [](CMIDIOutStream& s) { s.PutStringFixLength("AB", 8); }},
      {"bits", [](CMIDIOutStream& s) { for (;;) s.PutBit(true); }},
  };
  for (const Case& c : cases) {
    // The stream is bounded at 2 of 3 bytes: the third is a sentinel.
    unsigned char buffer[3] = {0, 0, 0x5A};
    CMIDIOutStream out(2, buffer);
    out.Initialize(80, CMolecule::kNormal, CMolecule::kMSBNotUsed);
    EXPECT_THROW(c.write(out), XMStreamOverflow) << c.what;
    EXPECT_EQ(0x5A, buffer[2]) << c.what;
    // The stream stays at its bound after the error: another write throws again and still leaves
    // the byte behind the bound alone.
    EXPECT_THROW(out.PutUByte(1), XMStreamOverflow) << c.what;
    EXPECT_EQ(0x5A, buffer[2]) << c.what;
  }
}

// ------------------------------------------------------------------- misuse

TEST(MIDIStreamMisuseTest, FieldAtTheIdPositionAsserts) {
  unsigned char buffer[4] = {};
  CMIDIOutStream out(4, buffer);
  testsupport::AssertionRecorder rec;
  out.PutBit(true);
  EXPECT_EQ(1, rec.Count());
  EXPECT_TRUE(rec.Contains("MIDIStream"));
}

// The value is reported and then cut to its low three bits, 101. Without the cut, its top bit
// would run into the padding written before it.
TEST(MIDIStreamMisuseTest, ValueTooWideAssertsAndLeavesNeighboursIntact) {
  OutFixture out(32, 80, 0xFF);
  testsupport::AssertionRecorder rec;
  out.fStream.ZeroPad(2);
  out.fStream.PutUBits(3, 0x0D);  // 1101 does not fit 3 bits
  EXPECT_EQ(1, rec.Count());
  EXPECT_EQ(0x2F, out.fBuffer[1]);  // 00 101 then the buffer's 111
}

// Every misuse gives exactly one report, and none of them throws. The fixtures are built inside
// the lambdas, while the recorder is active, so their own setup must not report anything. Four
// signed bits hold -8 to 7, which makes 8 the first value too large, and field widths run from 1
// to 8.
TEST(MIDIStreamMisuseTest, ReportedMisuses) {
  struct Case {
    const char* what;
    void (*misuse)();
  };
  const Case cases[] = {
      {"signed value out of width",
       [] { OutFixture out; out.fStream.PutSBits(4, 8); }},
      {"top bit for a 7-bit byte",
       [] { OutFixture out; out.fStream.PutUByteWithMSBZero(0x80); }},
      {"character above 0x7F",
       [] { OutFixture out; out.fStream.PutString("\xA5", 16); }},
      {"id of 128",
       [] { unsigned char b[4] = {}; CMIDIOutStream s(4, b);
            s.Initialize(128, CMolecule::kNormal, CMolecule::kMSBUsed); }},
      {"initialize twice",
       [] { OutFixture out; out.fStream.Initialize(1, CMolecule::kNormal, CMolecule::kMSBUsed); }},
      {"wrong id", [] { InFixture in(Bytes{81, 0}, false); in.fStream.CheckId(80); }},
      {"string limit 20", [] { InFixture in(Bytes{80, 0, 0}); in.fStream.GetString(20); }},
      {"unread to position 0",
       [] { InFixture in(Bytes{80, 0, 0}); in.fStream.UnreadBits(8); }},
      {"width 0", [] { InFixture in(Bytes{80, 0, 0}); in.fStream.GetUBits(0); }},
      {"width 9", [] { OutFixture out; out.fStream.PutUBits(9, 0); }},
  };
  for (const Case& c : cases) {
    testsupport::AssertionRecorder rec;
    c.misuse();
    EXPECT_EQ(1, rec.Count()) << c.what;
  }
}

TEST(MIDIStreamMisuseTest, UnreadToPositionZeroLeavesThePosition) {
  InFixture in(Bytes{80, 0x80, 0});
  {
    testsupport::AssertionRecorder rec;
    // Going back 8 bits from bit 8 would reach the id. The request is reported and ignored, so the
    // next bit read is still the top bit of 0x80, and two bytes count as used.
    in.fStream.UnreadBits(8);
    EXPECT_EQ(1, rec.Count());
  }
  EXPECT_TRUE(in.fStream.GetBit());
  EXPECT_EQ(2u, in.fStream.GetUsedBytes());
}

}  // namespace
