/*
 * Pins the byte layouts of the binary helpers: integers in both byte orders, short codes,
 * fixed-size strings, Windows text, nibbles, 80-bit floats, the 256-byte file header and 7-bit
 * packed arrays. A typical test packs a value, compares the raw bytes with a hand-written table,
 * then unpacks them to get the value back. Buffers are often filled with a marker such as 0xEE
 * first, so that a missing write or one past the end shows. Where misuse is tested, an
 * AssertionRecorder is created just before it and its running count is compared.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Core/Foundation/Binary.h"
#include "Core/Foundation/Exceptions.h"
#include "Core/Foundation/Media.h"
#include "Core/Foundation/Version.h"
#include "support/AssertionRecorder.h"

using namespace NSRavlin;

namespace {

using ByteVector = std::vector<unsigned char>;

// Each int keeps only its low eight bits, which lets hex values and character literals share one
// list.
ByteVector Bytes(std::initializer_list<int> values) {
  ByteVector bytes;
  for (int v : values) bytes.push_back(static_cast<unsigned char>(v));
  return bytes;
}

}  // namespace

TEST(BinaryTest, IntegersInBothByteOrders) {
  unsigned char p[4] = {};
  Pack16BitUnsignedBig(p, 0xABCD);
  EXPECT_EQ(ByteVector(p, p + 2), Bytes({0xAB, 0xCD}));
  EXPECT_EQ(Unpack16BitUnsignedBig(p), 0xABCD);
  Pack24BitUnsignedBig(p, 0x123456);
  EXPECT_EQ(ByteVector(p, p + 3), Bytes({0x12, 0x34, 0x56}));
  EXPECT_EQ(Unpack24BitUnsignedBig(p), 0x123456u);
  Pack32BitUnsignedBig(p, 0x89ABCDEF);
  EXPECT_EQ(ByteVector(p, p + 4), Bytes({0x89, 0xAB, 0xCD, 0xEF}));
  EXPECT_EQ(Unpack32BitUnsignedBig(p), 0x89ABCDEFu);
  Pack16BitUnsignedLittle(p, 0xABCD);
  EXPECT_EQ(ByteVector(p, p + 2), Bytes({0xCD, 0xAB}));
  EXPECT_EQ(Unpack16BitUnsignedLittle(p), 0xABCD);
  Pack32BitUnsignedLittle(p, 0x89ABCDEF);
  EXPECT_EQ(ByteVector(p, p + 4), Bytes({0xEF, 0xCD, 0xAB, 0x89}));
  EXPECT_EQ(Unpack32BitUnsignedLittle(p), 0x89ABCDEFu);

  // The top byte of a 24-bit value is dropped and the check reports it.
  testsupport::AssertionRecorder rec;
  Pack24BitUnsignedBig(p, 0x01123456);
  EXPECT_EQ(Unpack24BitUnsignedBig(p), 0x123456u);
  EXPECT_EQ(rec.Count(), 1);
  // A null destination is reported and the call returns. The count runs on from the check above,
  // so 2 means one new report.
  Pack32BitUnsignedBig(nullptr, 1);
  EXPECT_EQ(rec.Count(), 2);
}

TEST(BinaryTest, BoolsAndCodes) {
  EXPECT_EQ(PackBool(true), 1);
  EXPECT_EQ(PackBool(false), 0);
  // 0x80 has its lowest bit clear, so a reader that tested only that bit would fail here.
  EXPECT_TRUE(UnpackBool(0x80));
  EXPECT_FALSE(UnpackBool(0));

  unsigned char p[4];
  Pack4Chars(p, "vers");
  EXPECT_EQ(ByteVector(p, p + 4), Bytes({'v', 'e', 'r', 's'}));
  char code[5];
  // With no zero left in the array, the string comparison below holds only if Unpack4Chars writes
  // the terminator into code[4] itself.
  std::memset(code, 'x', sizeof code);
  Unpack4Chars(p, code);
  EXPECT_STREQ(code, "vers");
  // A short code never reads past its terminator.
  Pack4Chars(p, "ab");
  // p still held "vers", so the two zeros must have been written over 'r' and 's'.
  EXPECT_EQ(ByteVector(p, p + 4), Bytes({'a', 'b', 0, 0}));
}

TEST(BinaryTest, FixedSizeStrings) {
  const unsigned char field[6] = {'A', 'B', 0, 'C', 'D', 'E'};
  char text[7];
  UnpackFixedSizeStringNoZero(field, text, 5);
  // Six bytes are compared: the five copied, including the zero in the middle, and the terminator
  // added after them.
  EXPECT_EQ(std::memcmp(text, "AB\0CD", 6), 0);
  UnpackStringWithZero(field, 5, text);
  EXPECT_STREQ(text, "AB");
  // The byte after these two is 'E', not 0, so the terminator has to come from the call and not
  // from the field.
  UnpackStringWithZero(field + 3, 2, text);
  EXPECT_STREQ(text, "CD");

  // Newlines are dropped, text is cut at size, and the rest is filled with zeros through byte
  // size. For example, "ab\nc" with size 4 stores a, b, c and two zeros.
  struct Case {
    const char* text;
    int32_t size;
    ByteVector stored;  // size + 1 bytes
  } cases[] = {
      {"ab\nc", 4, Bytes({'a', 'b', 'c', 0, 0})},
      {"abcdef", 3, Bytes({'a', 'b', 'c', 0})},
      {"\n\n", 2, Bytes({0, 0, 0})},
      {"", 0, Bytes({0})},
  };
  for (const auto& c : cases) {
    // One byte more than the size + 1 that may be written, kept as a guard.
    ByteVector buffer(c.size + 2, 0xEE);
    PackStringWithZero(buffer.data(), c.size, c.text);
    EXPECT_EQ(ByteVector(buffer.begin(), buffer.begin() + c.size + 1), c.stored) << c.text;
    EXPECT_EQ(buffer[c.size + 1], 0xEE) << "wrote past size + 1 bytes";
  }

  unsigned char p[4] = {9, 9, 9, 9};
  ClearBinary(p, 3);
  EXPECT_EQ(ByteVector(p, p + 4), Bytes({0, 0, 0, 9}));
}

// Packing turns a lone \r into \r\n and maps Mac Roman 0x80 to Windows 0xC4, the same letter in
// both sets. The four characters therefore grow to five bytes, and unpacking must undo both
// changes.
TEST(BinaryTest, WindowsTextPacking) {
  const char mac[] = "ab\r\x80";
  unsigned char packed[16];
  std::memset(packed, 0xEE, sizeof packed);
  PackString(mac, packed, 10);
  EXPECT_STREQ(reinterpret_cast<char*>(packed), "ab\r\n\xC4");
  char back[16];
  UnpackString(back, packed, 10);
  EXPECT_STREQ(back, mac);
}

// The size counts whole bytes, so 2 bytes make 4 nibbles. 0x12 becomes 1, 2 in big-endian order
// and 2, 1 in little-endian order.
TEST(BinaryTest, Nibbles) {
  const unsigned char src[2] = {0x12, 0xAB};
  unsigned char big[4], little[4];
  NibbleizeBigEndian(big, src, 2);
  NibbleizeLittleEndian(little, src, 2);
  EXPECT_EQ(ByteVector(big, big + 4), Bytes({1, 2, 0xA, 0xB}));
  EXPECT_EQ(ByteVector(little, little + 4), Bytes({2, 1, 0xB, 0xA}));
  unsigned char back[2] = {};
  UnnibbleizeBigEndian(back, big, 2);
  EXPECT_EQ(ByteVector(back, back + 2), Bytes({0x12, 0xAB}));
  UnnibbleizeLittleEndian(back, little, 2);
  EXPECT_EQ(ByteVector(back, back + 2), Bytes({0x12, 0xAB}));

  testsupport::AssertionRecorder rec;
  // 0x10 does not fit in a nibble, which gives the first report; the null destination gives the
  // second.
  const unsigned char bad[2] = {0x10, 0x01};
  UnnibbleizeBigEndian(back, bad, 1);
  NibbleizeBigEndian(nullptr, src, 1);
  EXPECT_EQ(rec.Count(), 2);
}

// The first two bytes hold the sign and an exponent biased by 16383, and the mantissa keeps its
// leading 1 explicitly. 44100 lies between 2^15 and 2^16, so its exponent is 16383 + 15 = 0x400E,
// and its mantissa starts with 0xAC44, which is 44100 itself.
TEST(BinaryTest, ExtendedPrecision) {
  struct Case {
    double value;
    ByteVector packed;
  } cases[] = {
      {1.0, Bytes({0x3F, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0})},
      {-2.0, Bytes({0xC0, 0x00, 0x80, 0, 0, 0, 0, 0, 0, 0})},
      {0.0, Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
      {44100.0, Bytes({0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0})},
      {0.75, Bytes({0x3F, 0xFE, 0xC0, 0, 0, 0, 0, 0, 0, 0})},
      {8.0, Bytes({0x40, 0x02, 0x80, 0, 0, 0, 0, 0, 0, 0})},
  };
  for (const auto& c : cases) {
    unsigned char p[10];
    PackIEEE80Big(p, c.value);
    EXPECT_EQ(ByteVector(p, p + 10), c.packed) << c.value;
    // Reads the table's bytes rather than p, so a packing error can't be cancelled by a matching
    // unpacking error.
    EXPECT_EQ(UnpackIEEE80Big(c.packed.data()), c.value);
  }
  // Values whose logarithm sits on a power of two, and ones with low
  // mantissa bits, survive the round trip exactly.
  for (double v : {1.0 / 3.0, 1e300, 1e-300, 4294967296.0, 0.1, -123456.789, 536870912.0, 1.0 - 1e-16}) {
    unsigned char p[10];
    PackIEEE80Big(p, v);
    EXPECT_EQ(UnpackIEEE80Big(p), v) << v;
  }

  struct LongCase {
    int32_t value;
  } longs[] = {{0}, {1}, {-1}, {2147483647}, {-2147483647 - 1}, {44100}};
  for (const auto& c : longs) {
    unsigned char p[10];
    PackIEEE80BigFromLong(p, c.value);
    EXPECT_EQ(UnpackIEEE80BigToLong(p), c.value);
  }
  unsigned char p[10];
  // Conversion to an integer truncates toward zero, giving -2 where rounding down would give -3. A
  // value beyond the range, such as 1e20, is held at the largest int32_t.
  PackIEEE80Big(p, -2.75);
  EXPECT_EQ(UnpackIEEE80BigToLong(p), -2);
  PackIEEE80Big(p, 1e20);
  EXPECT_EQ(UnpackIEEE80BigToLong(p), 2147483647);
}

TEST(BinaryTest, FileHeaderLayout) {
  const CVersion version(1, 2, 3);
  CFileBinary header(0x51525354, &version, "Notice");
  unsigned char bytes[256];
  std::memset(bytes, 0xEE, sizeof bytes);
  header.Pack(bytes);
  // The layout is a four-byte big-endian code, the tag 0xBC, three version bytes and a zero, with
  // the notice from byte 9. "Notice" takes bytes 9 to 14, so all from 15 on must be zero.
  EXPECT_EQ(ByteVector(bytes, bytes + 9), Bytes({0x51, 0x52, 0x53, 0x54, 0xBC, 1, 2, 3, 0}));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes + 9)), "Notice");
  for (int i = 15; i < 256; ++i) ASSERT_EQ(bytes[i], 0) << i;

  CFileBinary back(bytes);
  unsigned char again[256];
  back.Pack(again);
  EXPECT_EQ(std::memcmp(bytes, again, 256), 0);

  // A 128-character notice fills the field; byte 137 stays 0.
  std::string longest(128, 'n');
  CFileBinary full(1, &version, longest.c_str());
  full.Pack(bytes);
  EXPECT_EQ(bytes[136], 'n');
  EXPECT_EQ(bytes[137], 0);

  testsupport::AssertionRecorder rec;
  // One character too many is reported once and cut off, leaving byte 137 as the terminator.
  std::string tooLong(129, 'x');
  CFileBinary cut(1, &version, tooLong.c_str());
  EXPECT_EQ(rec.Count(), 1);
  cut.Pack(bytes);
  EXPECT_EQ(bytes[136], 'x');
  EXPECT_EQ(bytes[137], 0);
}

TEST(BinaryTest, FileHeaderKeepsItsVersionOnABadTag) {
  const CVersion version(4, 5, 6);
  CFileBinary header(7, &version, "old");
  unsigned char bytes[256] = {};
  bytes[3] = 9;
  bytes[4] = 0x00;  // no version tag
  bytes[5] = 1;
  std::memcpy(bytes + 9, "new", 3);
  // Without the 0xBC tag the version bytes are ignored and 4, 5, 6 stays, while the code and the
  // notice are still taken from the buffer.
  header.Unpack(bytes);
  unsigned char packed[256];
  header.Pack(packed);
  EXPECT_EQ(ByteVector(packed, packed + 12), Bytes({0, 0, 0, 9, 0xBC, 4, 5, 6, 0, 'n', 'e', 'w'}));
}

TEST(BinaryTest, FileHeaderThroughAStream) {
  const CVersion version(1, 0, 0);
  unsigned char buffer[300] = {};
  CMemoryMedia media(300, buffer);
  CFileBinary(0xF11E0001, &version, "header").Write(&media);
  EXPECT_EQ(media.GetPos(), 256);
  media.SetPos(0);
  CFileBinary read(&media);
  unsigned char packed[256];
  read.Pack(packed);
  EXPECT_EQ(std::memcmp(packed, buffer, 256), 0);

  testsupport::AssertionRecorder rec;
  media.SetPos(100);
  // Only 200 of the 256 bytes needed remain from position 100. The braces matter: with parentheses
  // the statement would declare a reference named media instead of building a header.
  EXPECT_THROW(CFileBinary{&media}, XRead);
}

// Each started group of 7 bytes costs 8 packed ones, so 15 bytes need 3 frames, or 24 bytes.
TEST(Packed7BitTest, Sizes) {
  struct Case {
    int32_t size, packed;
  } cases[] = {{0, 0}, {1, 8}, {7, 8}, {8, 16}, {14, 16}, {15, 24}};
  for (const auto& c : cases) EXPECT_EQ(MAX_PACKED_7BIT::EightBitSizeTo7Bit(c.size), c.packed) << c.size;
}

TEST(Packed7BitTest, OneFrame) {
  const ByteVector data = Bytes({0x80, 0x01, 0xFF, 0x00, 0x7F, 0x81, 0x02});
  unsigned char packed[8];
  MAX_PACKED_7BIT::PackFrame(packed, data.data());
  // The last byte gathers the top bits of the seven data bytes, the first in bit 6 and the seventh
  // in bit 0. Here bytes 0, 2 and 5 have theirs set: 0x40 + 0x10 + 0x02 = 0x52.
  EXPECT_EQ(ByteVector(packed, packed + 8), Bytes({0x00, 0x01, 0x7F, 0x00, 0x7F, 0x01, 0x02, 0x52}));
  unsigned char back[7];
  MAX_PACKED_7BIT::UnpackFrame(packed, back);
  EXPECT_EQ(ByteVector(back, back + 7), data);

  const ByteVector ones(7, 0xFF);
  MAX_PACKED_7BIT::PackFrame(packed, ones.data());
  EXPECT_EQ(packed[7], 0x7F);
}

TEST(Packed7BitTest, WholeArrays) {
  ByteVector data(10);
  // The values run from 0x80 to 0xF5, so every byte has a top bit that must survive the packing.
  for (int i = 0; i < 10; ++i) data[i] = static_cast<unsigned char>(0x80 + i * 13);
  ByteVector packed(20, 0xEE);
  MAX_PACKED_7BIT::Pack(packed.data(), data.data(), 10);
  for (int i = 0; i < 16; ++i) EXPECT_LT(packed[i], 0x80) << i;
  EXPECT_EQ(packed[16], 0xEE);  // 16 bytes written, no more
  // The second frame is filled up with 0 bytes.
  EXPECT_EQ(packed[11], 0);
  // Only three data bytes fall in the second frame, using bits 6 to 4; the low four bits belong to
  // the filler.
  EXPECT_EQ(packed[15] & 0x0F, 0);

  ByteVector back(12, 0xEE);
  MAX_PACKED_7BIT::Unpack(packed.data(), back.data(), 10);
  EXPECT_EQ(ByteVector(back.begin(), back.begin() + 10), data);
  EXPECT_EQ(back[10], 0xEE);  // exactly 10 bytes written

  testsupport::AssertionRecorder rec;
  packed[3] = 0x90;
  // The bad byte shows in the assertion count alone, as the call still returns true.
  EXPECT_TRUE(MAX_PACKED_7BIT::DebugValidate7BitArray(packed.data(), 10));
  EXPECT_EQ(rec.Count(), 1);
}
