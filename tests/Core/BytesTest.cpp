/*
 * Checks the byte, word, long and bit helpers against literal values, in most cases both ways: a
 * value is split or encoded, the bytes are compared, and joining them must give the value back.
 * Misuse is tested by creating an AssertionRecorder first, making the bad calls, and then
 * comparing the number of reports with the number of bad calls. The recorder therefore has to
 * stand before the calls it counts. Buffers are often longer than the count passed, so that a
 * helper running past its count shows up.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Core/Foundation/Bytes.h"
#include "support/AssertionRecorder.h"

using namespace NSRavlin;

TEST(BytesTest, NybblesWordsAndBytes) {
  EXPECT_EQ(GetHiNybble(0xA7), 0xA);
  EXPECT_EQ(GetLoNybble(0xA7), 0x7);
  EXPECT_EQ(NybblesToByte(0xA, 0x7), 0xA7);
  EXPECT_EQ(WordsToLong(0x1234, 0xABCD), 0x1234ABCDu);
  EXPECT_EQ(AssembleLong(0xFFFF, 0x0001), 0xFFFF0001u);
  EXPECT_EQ(GetLoWord(0x1234ABCD), 0xABCD);
  EXPECT_EQ(GetHiWord(0x1234ABCD), 0x1234);
  EXPECT_EQ(GetLoByte(0xABCD), 0xCD);
  EXPECT_EQ(GetHiByte(0xABCD), 0xAB);
  EXPECT_EQ(GetByte0(0x11223344), 0x44);
  EXPECT_EQ(GetByte8(0x11223344), 0x33);
  EXPECT_EQ(GetByte16(0x11223344), 0x22);
  EXPECT_EQ(GetByte24(0x11223344), 0x11);
  EXPECT_EQ(BytesToLong(0x11, 0x22, 0x33, 0x44), 0x11223344u);
  EXPECT_EQ(BytesToWord(0xAB, 0xCD), 0xABCD);

  unsigned char b[4] = {};
  LongToBytes(0xDEADBEEF, &b[0], &b[1], &b[2], &b[3]);
  EXPECT_EQ(std::vector<unsigned char>(b, b + 4), (std::vector<unsigned char>{0xDE, 0xAD, 0xBE, 0xEF}));
  WordToBytes(0x0102, &b[0], &b[1]);
  EXPECT_EQ(b[0], 1);
  EXPECT_EQ(b[1], 2);

  // Three bad calls, one report each: a null among the four outputs, a null among the two outputs,
  // and 16, which is above the largest nybble, 15.
  testsupport::AssertionRecorder rec;
  LongToBytes(1, &b[0], nullptr, &b[2], &b[3]);
  WordToBytes(1, nullptr, &b[1]);
  NybblesToByte(16, 0);
  EXPECT_EQ(rec.Count(), 3);
}

TEST(BytesTest, Swaps) {
  EXPECT_EQ(SwapWord(0x1234), 0x3412);
  EXPECT_EQ(SwapLong(0x11223344), 0x44332211u);
  unsigned char w[2] = {1, 2};
  SwapWordBytes(w);
  EXPECT_EQ(w[0], 2);
  unsigned char l[4] = {1, 2, 3, 4};
  SwapLongBytes(l);
  EXPECT_EQ(std::vector<unsigned char>(l, l + 4), (std::vector<unsigned char>{4, 3, 2, 1}));
  uint16_t words[3] = {0x0102, 0xA0B0, 0x00FF};
  // The count is in words, not bytes: two are swapped and the third keeps 0x00FF.
  SwapWordArray(words, 2);
  EXPECT_EQ(words[0], 0x0201);
  EXPECT_EQ(words[1], 0xB0A0);
  EXPECT_EQ(words[2], 0x00FF);
  // The plain sum of the bytes, 4 + 3 + 2 + 1; the swap above does not change it.
  EXPECT_EQ(Calc32BitChecksum(l, 4), 10u);
}

TEST(BytesTest, SevenAndFourBitGroups) {
  struct Case {
    uint32_t value;
    int32_t n;
    // Seven bits per byte, highest group first: 300 = 2 * 128 + 44 gives 0x02, 0x2C. A full 32-bit
    // value needs five groups, and the top one holds the 4 bits left over from 4 * 7 = 28, hence
    // 0x0F.
    std::vector<unsigned char> big7;
  } cases[] = {
      {300, 2, {0x02, 0x2C}},
      {0, 3, {0, 0, 0}},
      {127, 1, {0x7F}},
      {0xFFFFFFFF, 5, {0x0F, 0x7F, 0x7F, 0x7F, 0x7F}},
      {0xFFFFFFFF, 6, {0, 0x0F, 0x7F, 0x7F, 0x7F, 0x7F}},  // groups beyond 32 bits are 0
  };
  for (const auto& c : cases) {
    // The 0xEE filling shows that leading zero groups are really written, not skipped.
    std::vector<unsigned char> out(c.n, 0xEE);
    EXPECT_EQ(big7split(c.value, c.n, out.data()), out.data() + c.n);
    EXPECT_EQ(out, c.big7) << c.value;
    uint32_t joined = 0;
    EXPECT_EQ(big7join(c.n, out.data(), &joined), out.data() + c.n);
    EXPECT_EQ(joined, c.value);
  }
  // With bit 7 masked off these are 0x02 and 0x2C, the groups of 300 again.
  const unsigned char highBitsIgnored[2] = {0x82, 0xAC};
  uint32_t joined = 0;
  big7join(2, highBitsIgnored, &joined);
  EXPECT_EQ(joined, 300u);

  unsigned char four[4] = {};
  big4split(0xA5C3, 4, four);
  EXPECT_EQ(std::vector<unsigned char>(four, four + 4), (std::vector<unsigned char>{0xA, 0x5, 0xC, 0x3}));
  joined = 0;
  big4join(4, four, &joined);
  EXPECT_EQ(joined, 0xA5C3u);

  const unsigned char src[2] = {0x12, 0xEF};
  unsigned char encoded[4] = {};
  // The count is in source bytes, so 2 bytes become 4 and the returned pointer is just past them.
  EXPECT_EQ(big4encode(encoded, 2, src), encoded + 4);
  EXPECT_EQ(std::vector<unsigned char>(encoded, encoded + 4), (std::vector<unsigned char>{1, 2, 0xE, 0xF}));
  encoded[1] |= 0xF0;  // only the low nibble of the second byte counts
  unsigned char decoded[2] = {};
  // Here the count is in decoded bytes: 2 are written, 4 are consumed, and the returned pointer is
  // past the consumed ones.
  EXPECT_EQ(big4decode(encoded, 2, decoded), encoded + 4);
  EXPECT_EQ(decoded[0], 0x12);
  EXPECT_EQ(decoded[1], 0xEF);
}

TEST(BytesTest, EncodeAndDecodeByteOrders) {
  unsigned char out[6] = {};
  EXPECT_EQ(encodeBig(0x123456, 3, out), out + 3);
  EXPECT_EQ(std::vector<unsigned char>(out, out + 3), (std::vector<unsigned char>{0x12, 0x34, 0x56}));
  EXPECT_EQ(decodeBig(3, out), 0x123456u);
  EXPECT_EQ(encodeLittle(0x123456, 3, out), out + 3);
  EXPECT_EQ(std::vector<unsigned char>(out, out + 3), (std::vector<unsigned char>{0x56, 0x34, 0x12}));
  EXPECT_EQ(decodeLittle(3, out), 0x123456u);
  // More bytes than the value has: big-endian padding goes in front.
  encodeBig(0xAABBCCDD, 6, out);
  EXPECT_EQ(std::vector<unsigned char>(out, out + 6), (std::vector<unsigned char>{0, 0, 0xAA, 0xBB, 0xCC, 0xDD}));
  // Fewer bytes than the value has: the low 16 bits survive and 0xAABB is dropped.
  encodeLittle(0xAABBCCDD, 2, out);
  EXPECT_EQ(decodeLittle(2, out), 0xCCDDu);
}

TEST(BytesTest, BCDAndClearing) {
  EXPECT_EQ(BCDToNormal(0x42), 42);
  EXPECT_EQ(BCDToNormal(0x09), 9);
  testsupport::AssertionRecorder rec;
  // The low digit is 0xA, above 9, which is reported.
  BCDToNormal(0x1A);
  EXPECT_EQ(rec.Count(), 1);
  unsigned char bytes[4] = {1, 2, 3, 4};
  ClearByteArray(bytes, 3);
  EXPECT_EQ(bytes[2], 0);
  EXPECT_EQ(bytes[3], 4);
  ClearByteArray(nullptr, 3);
  EXPECT_EQ(rec.Count(), 2);
}

TEST(BytesTest, Bits) {
  EXPECT_EQ(BitToValue(0), 1u);
  EXPECT_EQ(BitToValue(31), 0x80000000u);
  // A shift by 32 is undefined for a 32-bit value in C++, so the helper has to answer 0 for this
  // bit itself.
  EXPECT_EQ(BitToValue(32), 0u);
  EXPECT_TRUE(IsBitSet(0x10, 4));
  EXPECT_FALSE(IsBitSet(0x10, 3));
  EXPECT_FALSE(IsBitSet(0xFFFFFFFF, 40));

  struct Case {
    uint32_t v;
    unsigned char bits;
    // True when at most one bit is set, so zero counts as well as the powers of two.
    bool binary;
  } cases[] = {{0xF0F0, 8, false}, {0, 0, true}, {64, 1, true}, {3, 2, false}, {0xFFFFFFFF, 32, false},
               {0x80000000, 1, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(CountBits(c.v), c.bits) << c.v;
    EXPECT_EQ(IsBinary(c.v), c.binary) << c.v;
  }
  // Both ends of the range are included: 4 to 7 is four bits, 7 to 7 is one.
  EXPECT_EQ(CountBitsInRange(0xF0F0, 4, 7), 4);
  EXPECT_EQ(CountBitsInRange(0xF0F0, 0, 3), 0);
  EXPECT_EQ(CountBitsInRange(0xF0F0, 7, 7), 1);
  // Bits above 31 add nothing, so 28 to 40 counts just 28 to 31.
  EXPECT_EQ(CountBitsInRange(0xFFFFFFFF, 28, 40), 4);

  EXPECT_EQ(PackByte(true, false, false, false, false, false, false, true), 0x81);
  EXPECT_EQ(PackByte(false, true, false, false, false, false, true, false), 0x42);

  bool flags[32] = {};
  // Flag i becomes bit i: 0x1 + 0x20 + 0x80000000 = 0x80000021.
  flags[0] = flags[5] = flags[31] = true;
  uint32_t packed = PackBits(flags, 32);
  EXPECT_EQ(packed, 0x80000021u);
  EXPECT_EQ(PackBits(flags, 6), 0x21u);
  bool back[32];
  // Starting from true proves that UnpackBits writes the false flags too.
  for (bool& b : back) b = true;
  UnpackBits(packed, back, 32);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(back[i], flags[i]) << i;

  testsupport::AssertionRecorder rec;
  bool many[40] = {};
  many[35] = true;
  // Flag 35 has no bit in a 32-bit result, so it is lost and the call is reported.
  EXPECT_EQ(PackBits(many, 40), 0u);
  for (bool& b : many) b = true;
  // Also reported, yet the entries past bit 31 are still cleared.
  UnpackBits(1, many, 40);
  EXPECT_TRUE(many[0]);
  EXPECT_FALSE(many[39]);
  EXPECT_EQ(rec.Count(), 2);
}

TEST(BytesTest, FindByteSearchesTheGivenCount) {
  std::vector<unsigned char> bytes(70000, 0);
  bytes[10] = 7;
  bytes[66000] = 9;
  EXPECT_TRUE(FindByteOfTypeInArray(bytes.data(), 11, 7));
  // The 7 is at index 10, one past the last index that a count of 10 covers.
  EXPECT_FALSE(FindByteOfTypeInArray(bytes.data(), 10, 7));
  EXPECT_FALSE(FindByteOfTypeInArray(bytes.data(), 0, 0));
  // The index is 16-bit: the search stops after 65535 bytes.
  EXPECT_FALSE(FindByteOfTypeInArray(bytes.data(), 70000, 9));

  // A null array and a negative count are each reported and find nothing.
  testsupport::AssertionRecorder rec;
  EXPECT_FALSE(FindByteOfTypeInArray(nullptr, 3, 0));
  EXPECT_FALSE(FindByteOfTypeInArray(bytes.data(), -1, 0));
  EXPECT_EQ(rec.Count(), 2);
}
