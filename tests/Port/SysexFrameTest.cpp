// The sysex frame: 8-to-7 coding, framing, checksum, unpacking, and the
// bounds that keep a hostile frame from reading or writing past its end.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Core/Foundation/Debug.h"
#include "portable/Port/PortMessage.h"
#include "portable/Port/SysexFrame.h"
#include "support/AssertionRecorder.h"
#include "support/TraceRecorder.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Sizes the buffer with CodedSize, then trims it to the count Convert8To7 returns. A refusal (-1)
// would become a huge size_t and make resize throw, so use this only where the conversion should
// succeed.
Bytes Code(const Bytes& in) {
  Bytes out(static_cast<size_t>(CSysexFrame::CodedSize(static_cast<int32_t>(in.size()))));
  const int32_t n = CSysexFrame::Convert8To7(in.data(), static_cast<int32_t>(in.size()), out.data(),
                                             static_cast<int32_t>(out.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

// The inverse of Code, with the same trimming: DecodedSize sets the capacity and the returned
// count sets the final length.
Bytes Decode(const Bytes& in) {
  Bytes out(static_cast<size_t>(CSysexFrame::DecodedSize(static_cast<int32_t>(in.size()))));
  const int32_t n = CSysexFrame::Convert7To8(in.data(), static_cast<int32_t>(in.size()), out.data(),
                                             static_cast<int32_t>(out.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

// Copies the bytes out, so the result stays usable after a temporary message passed in has been
// destroyed.
Bytes Frame(const CPortMessage& message) {
  return Bytes(message.GetData(), message.GetData() + message.GetMessageSize());
}

// Stores a pointer into payload, not a copy, so the vector must outlive the info and must not be
// resized while the info is in use. Fields not set here keep the defaults of CMessageInfo.
CPortMessage::CMessageInfo Info(const Bytes& payload) {
  CPortMessage::CMessageInfo info;
  info.fRawData = payload.data();
  info.fSize = static_cast<int32_t>(payload.size());
  return info;
}

// Heap copies of exactly the frame's size, so the address sanitizer
// catches any read past the end.
std::unique_ptr<unsigned char[]> Exact(const Bytes& bytes) {
  auto copy = std::make_unique<unsigned char[]>(bytes.size());
  std::memcpy(copy.get(), bytes.data(), bytes.size());
  return copy;
}

// Works out the expected checksum independently of CSysexFrame: the sum of the first count bytes,
// the leading 0xF0 included, cut to seven bits so that it is itself a legal data byte. count must
// not exceed the size of bytes.
unsigned char Sum7(const Bytes& bytes, size_t count) {
  unsigned int sum = 0;
  for (size_t i = 0; i < count; ++i) sum += bytes[i];
  return static_cast<unsigned char>(sum & 0x7F);
}

// ------------------------------------------------------------- 8-to-7

TEST(SysexCoding, CodesTheWorkedExamples) {
  // The coding treats the input as one bit stream, high bit first, cut into groups of seven. 0xFF
  // gives 1111111 and then a lone 1, padded on the right with six zeros: 0x7F, 0x40.
  EXPECT_EQ(Code({0xFF}), (Bytes{0x7F, 0x40}));
  // Seven bytes are 56 bits, exactly eight groups with no padding. The top bit of the first byte
  // lands in 0x40 and the lowest bit of the last byte stays 0x01.
  EXPECT_EQ(Code({0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}),
            (Bytes{0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}));
  // Two coded bytes hold 14 bits, enough for one whole byte; the six bits left over are padding
  // and must not produce a second byte.
  EXPECT_EQ(Decode({0x7F, 0x40}), (Bytes{0xFF}));
  EXPECT_EQ(Decode({0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}),
            (Bytes{0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}));
}

TEST(SysexCoding, SevenAndFourteenBytesCodeToWholeGroupsAndBack) {
  for (int32_t n : {7, 14}) {
    Bytes in(static_cast<size_t>(n));
    // The first seven values run from 243 down to 141, all with the top bit set; with n = 14 the
    // second seven run from 124 down to 22, all with it clear.
    for (int32_t i = 0; i < n; ++i) in[static_cast<size_t>(i)] = static_cast<unsigned char>(0xF3 - 17 * i);
    const Bytes coded = Code(in);
    EXPECT_EQ(coded.size(), static_cast<size_t>(n / 7 * 8)) << n;
    for (unsigned char c : coded) EXPECT_LT(c, 0x80);
    EXPECT_EQ(Decode(coded), in) << n;
  }
}

TEST(SysexCoding, EveryLengthRoundTripsAndKeepsToItsSize) {
  for (int32_t n = 0; n <= 50; ++n) {
    Bytes in(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) in[static_cast<size_t>(i)] = static_cast<unsigned char>(i * 37 + n);
    const Bytes coded = Code(in);
    // One extra byte for each started group of seven: 8 bytes are 64 bits, which need 10 coded
    // bytes, and 8 + 14 / 7 is 10. Length 0 must give an empty result.
    ASSERT_EQ(coded.size(), static_cast<size_t>(n + (n + 6) / 7)) << n;
    ASSERT_EQ(Decode(coded), in) << n;
  }
}

// Three bytes code to four, so room for three is refused; three coded bytes hold 21 bits and
// decode to two, so room for one is refused. Each refusal raises one assertion, which the
// recorder, created first, counts. The untouched 0xAA shows that the size is checked before the
// first byte is written.
TEST(SysexCoding, RefusesAnOutputBufferThatIsTooSmall) {
  testsupport::AssertionRecorder rec;
  const Bytes in{1, 2, 3};
  unsigned char out[4] = {0xAA, 0xAA, 0xAA, 0xAA};
  EXPECT_EQ(CSysexFrame::Convert8To7(in.data(), 3, out, 3), -1);
  EXPECT_EQ(CSysexFrame::Convert7To8(in.data(), 3, out, 1), -1);
  EXPECT_EQ(out[0], 0xAA);
  EXPECT_EQ(rec.Count(), 2);
}

// ------------------------------------------------------------- framing

TEST(SysexFraming, OneCodedByteFramesAsNineBytesWithChecksum) {
  // One byte codes to two, so the frame is five header bytes, two coded bytes, the checksum and
  // 0xF7: nine in all.
  const Bytes payload{0xFF};
  auto info = Info(payload);
  info.fChannel = 2;
  info.fDo8To7Convert = true;
  info.fBubbleBegin = true;
  info.fBubbleEnd = true;
  info.fVoidSession = false;
  info.fSessionNumber = 17;
  CPortMessage message(info);
  const Bytes frame = Frame(message);
  ASSERT_EQ(frame.size(), 9u);
  EXPECT_EQ(message.GetAllocatedSize(), 9);
  // The third byte combines the channel (2), the new-syntax, coding and checksum flags (0x40, 0x20
  // and 0x10) and the two bubble flags (0x04 and 0x08), giving 0x7E. The seven bytes here add up
  // to 631, so the checksum that follows is 631 & 0x7F = 0x77.
  const Bytes head{0xF0, 0x33, 0x02 | 0x70 | 0x04 | 0x08, 0x06, 17, 0x7F, 0x40};
  EXPECT_EQ(Bytes(frame.begin(), frame.begin() + 7), head);
  EXPECT_EQ(frame[7], Sum7(frame, 7));
  EXPECT_EQ(frame[8], 0xF7);
}

TEST(SysexFraming, RealTimeMessagesCarryNoChecksumOthersAlways) {
  const Bytes payload{0x10, 0x20, 0x30};
  auto realTime = Info(payload);
  realTime.fRealTime = true;
  // A real-time message needs both bubble flags and a real session; the broken descriptions tested
  // further down show that leaving the flags out is reported.
  realTime.fBubbleBegin = realTime.fBubbleEnd = true;
  realTime.fVoidSession = false;
  const Bytes rt = Frame(CPortMessage(realTime));
  // Five header bytes and the closing 0xF7 make the six; the normal message below has one more
  // byte, its checksum, and sets flag 0x10 to announce it.
  EXPECT_EQ(rt.size(), payload.size() + 6);
  EXPECT_EQ(rt[2] & 0x10, 0);
  EXPECT_EQ(rt[2] & 0x0C, 0x0C);
  EXPECT_TRUE(CPortMessage(realTime).IsRealTime());

  auto normal = Info(payload);
  const Bytes plain = Frame(CPortMessage(normal));
  EXPECT_EQ(plain.size(), payload.size() + 7);
  EXPECT_EQ(plain[2] & 0x10, 0x10);
  EXPECT_TRUE(CSysexFrame::IsCheckSumOK(CSysexReference(plain.data(), static_cast<int32_t>(plain.size()))));
}

// Byte 4 has two meanings, told apart by bit 0x40. With it set, the low six bits are the molecule
// count and the session number is ignored; with it clear, the byte is the session number and the
// count is ignored. Both therefore stop at 63, and a count of zero still gives 0x40, not 0.
TEST(SysexFraming, VoidSessionByteCarriesTheMoleculeCountEvenZero) {
  const Bytes payload{1};
  struct Case {
    bool voidSession;
    unsigned char count, session, expected;
  } cases[] = {{true, 0, 9, 0x40}, {true, 63, 9, 0x40 | 63}, {false, 5, 9, 9}, {false, 5, 63, 63}};
  for (const Case& c : cases) {
    auto info = Info(payload);
    info.fVoidSession = c.voidSession;
    info.fCompleteMoleculeCount = c.count;
    info.fSessionNumber = c.session;
    EXPECT_EQ(Frame(CPortMessage(info))[4], c.expected);
  }
}

TEST(SysexFraming, ChecksumCoversHeaderWithFinalFlagsAndCodedPayload) {
  const Bytes payload{0x80, 0x81, 0x82};
  auto info = Info(payload);
  info.fDo8To7Convert = true;
  info.fBubbleEnd = true;
  const Bytes frame = Frame(CPortMessage(info));
  // The checksum is the second to last byte, just before 0xF7, and covers everything ahead of it.
  // The three payload bytes code to 0x40, 0x20, 0x30, 0x20, which add up to 176, while the raw
  // bytes add up to 387. These differ modulo 128 (48 against 3), so the test can tell which of
  // them was summed.
  const size_t checksumAt = frame.size() - 2;
  EXPECT_EQ(frame[checksumAt], Sum7(frame, checksumAt));
  // The raw bytes would sum differently.
  unsigned int rawSum = 0xF0 + 0x33 + frame[2] + 0x06 + frame[4] + 0x80 + 0x81 + 0x82;
  EXPECT_NE(frame[checksumAt], rawSum & 0x7F);
}

// Each case spoils one otherwise valid description. Constructing the message must raise at least
// one assertion and still leave a frame that starts with 0xF0, ends with 0xF7 and has only 7-bit
// bytes between them.
TEST(SysexFraming, BrokenDescriptionsAreReportedAndStillGiveAWellFormedFrame) {
  struct Case {
    const char* what;
    void (*change)(CPortMessage::CMessageInfo&);
  } cases[] = {
      {"empty payload", [](CPortMessage::CMessageInfo& i) { i.fSize = 0; }},
      {"null payload", [](CPortMessage::CMessageInfo& i) { i.fRawData = nullptr; }},
      {"session 64", [](CPortMessage::CMessageInfo& i) { i.fVoidSession = false, i.fSessionNumber = 64; }},
      {"count 64", [](CPortMessage::CMessageInfo& i) { i.fCompleteMoleculeCount = 64; }},
      {"real time without flags", [](CPortMessage::CMessageInfo& i) { i.fRealTime = true, i.fVoidSession = false; }},
      {"real time request", [](CPortMessage::CMessageInfo& i) {
         i.fRealTime = i.fBubbleBegin = i.fBubbleEnd = i.fRequest = true, i.fVoidSession = false;
       }},
  };
  const Bytes payload{1, 2};
  for (const Case& c : cases) {
    // A fresh recorder for each case, created before the message, so that a report from an earlier
    // case cannot satisfy this one.
    testsupport::AssertionRecorder rec;
    auto info = Info(payload);
    c.change(info);
    CPortMessage message(info);
    EXPECT_GE(rec.Count(), 1) << c.what;
    const Bytes frame = Frame(message);
    // Six bytes are the five header bytes and the closing 0xF7, the least that is left when the
    // payload is dropped.
    ASSERT_GE(frame.size(), 6u) << c.what;
    EXPECT_EQ(frame.front(), 0xF0) << c.what;
    EXPECT_EQ(frame.back(), 0xF7) << c.what;
    for (size_t i = 1; i + 1 < frame.size(); ++i) EXPECT_LT(frame[i], 0x80) << c.what;
  }
}

TEST(SysexFraming, HighBytesWithoutCodingAreReportedAndKeptOffTheCable) {
  testsupport::AssertionRecorder rec;
  // The check covers the first and last payload bytes too.
  const Bytes payload{0x90, 0x01, 0xF7};
  const Bytes frame = Frame(CPortMessage(Info(payload)));
  // Two bytes of the payload are too high, yet the report comes once for the message, not once for
  // each byte.
  EXPECT_EQ(rec.Count(), 1);
  for (size_t i = 1; i + 1 < frame.size(); ++i) EXPECT_LT(frame[i], 0x80);
}

TEST(SysexFraming, PackRefusesADestinationTooSmall) {
  testsupport::AssertionRecorder rec;
  const Bytes payload{1, 2, 3};
  unsigned char dest[10];
  std::memset(dest, 0xAA, sizeof dest);
  // Three uncoded bytes with a checksum need 5 + 3 + 2 = 10 bytes. With room for nine, Pack
  // returns 0, raises one assertion and leaves the destination alone; the last call shows that
  // exactly ten is enough.
  EXPECT_EQ(CSysexFrame::Pack(payload.data(), 3, dest, 9, false, true, true, true, 0, 0, true), 0);
  EXPECT_EQ(dest[0], 0xAA);
  EXPECT_EQ(rec.Count(), 1);
  EXPECT_EQ(CSysexFrame::Pack(payload.data(), 3, dest, 10, false, true, true, true, 0, 0, true), 10);
}

// ------------------------------------------------------------ checksum

TEST(SysexChecksum, MessageWithoutChecksumIsRefusedWithAReport) {
  // The flag byte 0x48 lacks 0x10, so the 0x7F before the end is payload and there is no checksum
  // to compare.
  const Bytes frame{0xF0, 0x33, 0x40 | 0x08, 0x06, 0x00, 0x7F, 0xF7};
  const CSysexReference ref(frame.data(), static_cast<int32_t>(frame.size()));
  testsupport::AssertionRecorder rec;
  EXPECT_FALSE(CSysexFrame::IsCheckSumOK(ref));
  EXPECT_EQ(rec.Count(), 1);
  EXPECT_FALSE(CSysexFrame::InterruptIsCheckSumOK(ref));
  EXPECT_EQ(rec.Count(), 1);  // the MIDI thread's test stays quiet
}

TEST(SysexChecksum, WrongOrShortChecksummedFramesFail) {
  Bytes good{0xF0, 0x33, 0x50, 0x06, 0x00, 0x12, 0x00, 0xF7};
  // The sum is taken over the six bytes before the checksum's own slot: 395 & 0x7F = 0x0B.
  // Changing one payload bit afterwards makes the sum 396, which no longer matches.
  good[6] = Sum7(good, 6);
  EXPECT_TRUE(CSysexFrame::IsCheckSumOK(CSysexReference(good.data(), 8)));
  Bytes bad = good;
  bad[5] ^= 1;
  EXPECT_FALSE(CSysexFrame::IsCheckSumOK(CSysexReference(bad.data(), 8)));
  // These prefixes keep the checksum flag in byte 2, so only their length can get them refused.
  // Seven bytes is the least that holds a header, a checksum and an end byte.
  for (int32_t size = 3; size < 7; ++size) {
    Bytes shortFrame(good.begin(), good.begin() + size);
    auto exact = Exact(shortFrame);
    EXPECT_FALSE(CSysexFrame::InterruptIsCheckSumOK(CSysexReference(exact.get(), size))) << size;
  }
}

// ------------------------------------------------------------ the tests

TEST(SysexTests, RecogniseMessagesByTheirHeaderWithinTheirSize) {
  // The three answers are independent and each case states all of them. A blink message is
  // recognised by 0x39 or 0x3A in byte 5, which means something only if that byte is uncoded
  // payload; hence the cases with the coding flag and with frames that end too early.
  struct Case {
    Bytes frame;
    bool quorvex, version, blink;
  } cases[] = {
      {{0xF0, 0x33, 0x40, 0x06, 0x00, 0x01, 0xF7}, true, false, false},
      {{0xF0, 0x33, 0x00, 0x06, 0x00, 0x01, 0xF7}, false, false, false},      // no new-syntax flag
      {{0xF0, 0x34, 0x40, 0x06, 0x00, 0x01, 0xF7}, false, false, false},      // another maker
      {{0xF0, 0x33, 0x40, 0x07, 0x00, 0x01, 0xF7}, false, false, false},      // another model
      {{0xF0, 0x33, 0x00, 0x06, 0x01, 0x02, 0x03, 0xF7}, false, true, false}, // version answer
      {{0xF0, 0x33, 0x00, 0x06, 0x00, 0x02, 0xF7}, false, false, false},      // version request
      {{0xF0, 0x33, 0x51, 0x06, 0x40, 0x39, 0x00, 0x00, 0xF7}, true, false, true},
      {{0xF0, 0x33, 0x51, 0x06, 0x40, 0x3A, 0x00, 0x00, 0xF7}, true, false, true},
      {{0xF0, 0x33, 0x71, 0x06, 0x40, 0x3A, 0x00, 0x00, 0xF7}, true, false, false},  // coded
      {{0xF0, 0x33, 0x51, 0x06, 0x40, 0x3B, 0x00, 0x00, 0xF7}, true, false, false},
      // Five bytes: byte 5 does not exist and must not be read.
      {{0xF0, 0x33, 0x40, 0x06, 0x39}, true, false, false},
      // Six: byte 5 is the closing 0xF7, not payload.
      {{0xF0, 0x33, 0x40, 0x06, 0x00, 0xF7}, true, false, false},
      {{0xF0, 0x33, 0x40, 0x06}, false, false, false},
  };
  for (const Case& c : cases) {
    auto exact = Exact(c.frame);
    const CSysexReference ref(exact.get(), static_cast<int32_t>(c.frame.size()));
    SCOPED_TRACE(testing::PrintToString(c.frame));
    EXPECT_EQ(CSysexFrame::IsQuorvexSysex(ref), c.quorvex);
    EXPECT_EQ(CSysexFrame::IsVersionMessage(ref), c.version);
    EXPECT_EQ(CSysexFrame::IsBlinkData(ref), c.blink);
  }
}

// ------------------------------------------------------------ unpacking

struct Unpacked {
  bool ok = false;
  Bytes bytes;
};

// Runs Unpack on an exact-size copy of the frame with a destination of the given capacity,
// followed by guard bytes that must stay 0xAA. The size starts at -7, so a failing Unpack must set
// it to 0 itself to pass.
Unpacked UnpackInto(const Bytes& frame, int32_t capacity) {
  auto exact = Exact(frame);
  Bytes dest(static_cast<size_t>(capacity) + 4, 0xAA);  // 4 guard bytes
  int32_t size = -7;
  Unpacked result;
  result.ok = CSysexFrame::Unpack(exact.get(), static_cast<int32_t>(frame.size()), dest.data(), capacity, size);
  for (size_t i = static_cast<size_t>(capacity); i < dest.size(); ++i) EXPECT_EQ(dest[i], 0xAA) << "wrote past the end";
  if (result.ok) result.bytes.assign(dest.begin(), dest.begin() + size);
  else EXPECT_EQ(size, 0);
  return result;
}

TEST(SysexUnpack, PlainFrameComesBackUnchangedButForItsFlags) {
  const Bytes frame{0xF0, 0x33, 0x40 | 0x08 | 0x04 | 0x03, 0x06, 0x45, 0x12, 0x34, 0xF7};
  const Unpacked u = UnpackInto(frame, 64);
  ASSERT_TRUE(u.ok);
  Bytes expected = frame;
  // Unpacking clears the flag bits and keeps the channel: 0x4F becomes 0x03. The session byte, the
  // payload and the closing 0xF7 come through as they were.
  expected[2] = 0x03;
  EXPECT_EQ(u.bytes, expected);
}

TEST(SysexUnpack, ChecksumByteTakesThePlaceOfTheEndAsTrailingByte) {
  const Bytes payload{0x11, 0x22, 0x33};
  auto info = Info(payload);
  info.fChannel = 1;
  const Bytes frame = Frame(CPortMessage(info));
  const Unpacked u = UnpackInto(frame, 64);
  ASSERT_TRUE(u.ok);
  // The frame has ten bytes and nine come back: the 0xF7 is dropped and the checksum stays as the
  // one trailing byte. Code that reads the payload must therefore skip five bytes in front and one
  // behind, with or without a checksum.
  ASSERT_EQ(u.bytes.size(), frame.size() - 1);
  EXPECT_EQ(u.bytes[2], 0x01);
  EXPECT_EQ(Bytes(u.bytes.begin() + 5, u.bytes.end() - 1), payload);
  EXPECT_EQ(u.bytes.back(), frame[frame.size() - 2]);
}

TEST(SysexUnpack, EveryFrameKindRoundTripsThroughPackAndUnpack) {
  for (bool code : {false, true}) {
    for (bool checksum : {false, true}) {
      // Lengths go 1, 8, 15 up to 176, so a coded payload here ends in a group holding a single
      // byte. Uncoded payloads are masked to 7 bits below, because higher bytes are not allowed
      // without coding.
      for (int32_t n = 1; n <= 180; n += 7) {
        Bytes payload(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i)
          payload[static_cast<size_t>(i)] = static_cast<unsigned char>((i * 29 + n) & (code ? 0xFF : 0x7F));
        Bytes frame(static_cast<size_t>(CSysexFrame::FramedSize(n, code, checksum)));
        ASSERT_EQ(CSysexFrame::Pack(payload.data(), n, frame.data(), static_cast<int32_t>(frame.size()), code,
                                    checksum, true, false, 3, 12, false),
                  static_cast<int32_t>(frame.size()));
        const Unpacked u = UnpackInto(frame, n + 6);  // exactly header, payload, trailing byte
        ASSERT_TRUE(u.ok) << n << code << checksum;
        EXPECT_EQ(u.bytes[2], 3);
        EXPECT_EQ(u.bytes[4], 12);
        EXPECT_EQ(Bytes(u.bytes.begin() + 5, u.bytes.end() - 1), payload) << n << code << checksum;
      }
    }
  }
}

TEST(SysexUnpack, FramesTooShortOrTooLongForTheBufferAreDroppedAndCounted) {
  struct Case {
    const char* what;
    Bytes frame;
    int32_t capacity;
  } cases[] = {
      {"five bytes", {0xF0, 0x33, 0x40, 0x06, 0x00}, 64},
      // Checksum and coding on six bytes would leave -1 coded bytes.
      {"six bytes with checksum and coding", {0xF0, 0x33, 0x70, 0x06, 0x00, 0xF7}, 64},
      {"six bytes with checksum", {0xF0, 0x33, 0x50, 0x06, 0x00, 0xF7}, 64},
      {"plain, one byte too long", {0xF0, 0x33, 0x40, 0x06, 0x00, 1, 2, 3, 0xF7}, 8},
      // Four coded bytes give three: nine bytes unpacked.
      {"coded, one byte too long", {0xF0, 0x33, 0x60, 0x06, 0x00, 0x7F, 0x40, 0x7F, 0x40, 0xF7}, 8},
  };
  for (const Case& c : cases) {
    // The drop counter is shared by all calls and keeps earlier drops, so each case compares it
    // with its value just before.
    const uint32_t before = CSysexFrame::GetDroppedFrameCount();
    EXPECT_FALSE(UnpackInto(c.frame, c.capacity).ok) << c.what;
    EXPECT_EQ(CSysexFrame::GetDroppedFrameCount(), before + 1) << c.what;
  }
  // The smallest coded frame with checksum: no payload at all.
  const Unpacked empty = UnpackInto({0xF0, 0x33, 0x70, 0x06, 0x00, 0x00, 0xF7}, 6);
  // Five header bytes and the trailing checksum make the six. The frame's checksum byte is 0x00
  // although its sum would be 0x19, and it still unpacks: comparing the sum is left to
  // IsCheckSumOK.
  ASSERT_TRUE(empty.ok);
  EXPECT_EQ(empty.bytes.size(), 6u);
  // A coded frame that fits exactly.
  EXPECT_TRUE(UnpackInto({0xF0, 0x33, 0x60, 0x06, 0x00, 0x7F, 0x40, 0x7F, 0x40, 0xF7}, 9).ok);
}

// ----------------------------------------------------------- the dump

TEST(SysexDisplay, TracesFlagsAndEightBytesALine) {
  testsupport::TraceRecorder trace;
  // The flag byte 0x19 is channel 1 with 0x08 and 0x10, traced as "Buf empty" and "ChkSum". The
  // ten bytes after the five header bytes, 0xF7 included, fill one line of eight and one of two;
  // unprintable bytes appear as dots.
  const Bytes frame{0xF0, 0x33, 0x19, 0x06, 0x00, 'A', 'b', 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 'z', 0xF7};
  CSysexFrame::DisplaySysex(frame.data(), static_cast<int32_t>(frame.size()));
  const Bytes strange{0xF0, 0x34, 0x40, 0x06, 0x00, 0xF7};
  CSysexFrame::DisplaySysex(strange.data(), static_cast<int32_t>(strange.size()));
  const std::vector<std::string>& lines = trace.Lines();
  // Three lines come from the first frame and two from the second. The second has 0x34 where 0x33
  // belongs, so its first four bytes are traced in place of the flags, and the dump still follows
  // from byte 5.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "Chan:1, Buf empty, ChkSum");
  EXPECT_EQ(lines[1], "41 62 01 02 03 04 05 06  Ab......");
  EXPECT_EQ(lines[2], "7a f7  z.");
  EXPECT_EQ(lines[3], "Strange header! f0 34 40 6");
  EXPECT_EQ(lines[4], "f7  .");
}

}  // namespace
