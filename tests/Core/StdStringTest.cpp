/*
 * Checks the std::string forms of the PortString functions: numbers, length-prefixed strings, Mac
 * and Windows text, case, character sets, trimming, padding and lines. Tables pair inputs with
 * expected results, and a loop runs each row through the function. Functions that edit in place
 * get a named string that is often passed on to the next call, so the order of steps within a test
 * matters. Where a misuse is reported and a result still given, an AssertionRecorder counts the
 * reports.
 */
#include <gtest/gtest.h>

#include <string>

#include "Core/Foundation/PortString.h"
#include "support/AssertionRecorder.h"

using namespace NSRavlin;

namespace {

constexpr char CR = 13;
constexpr char LF = 10;

// The end value is the index just behind the last character read: ", 232alko" has two skipped
// characters and three digits, so 5. The value wraps in 32 bits: 4294967297 is 2^32 + 1 and gives
// 1.
TEST(StdStringNumbers, StringToLong) {
  struct Case {
    std::string text;
    bool ok;
    int32_t value;
    uint32_t end;
  } cases[] = {
      {"232", true, 232, 3},
      {"-87", true, -87, 3},
      {", 232alko", true, 232, 5},
      {", --232alko", true, 0, 7},  // read as atol reads it: the second sign stops it
      {"+5", true, 5, 2},
      {"  ,7", true, 7, 4},
      {"4294967297", true, 1, 10},
      {"ad+l", false, 0, 0},
      {" -abcd2223ko", false, 0, 0},
      {"adj", false, 0, 0},
      {" ", false, 0, 0},
      {"", false, 0, 0},
      {"--", false, 0, 0},
  };
  for (const auto& c : cases) {
    // No row expects 4711, so a call that succeeds without writing its results fails the
    // comparison. After a failed call the results are not compared.
    int32_t value = 4711;
    uint32_t end = 4711;
    EXPECT_EQ(StringToLong(c.text, value, end), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
      EXPECT_EQ(end, c.end) << c.text;
    }
    int32_t value2 = 4711;
    EXPECT_EQ(StringToLong(c.text, value2), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value2, c.value) << c.text;
    }
  }
}

// The decimals are the digits behind the point read as a whole number, so leading zeros vanish:
// "7.05" gives 7 and 5. A missing integer part counts as 0 in ".25", but "-.3" is refused.
TEST(StdStringNumbers, ExtractIntAndDecimal) {
  struct Case {
    std::string text;
    bool ok;
    int32_t intPart;
    int32_t decimals;
  } cases[] = {
      {"2.3", true, 2, 3},   {"-4.89786", true, -4, 89786}, {"86", true, 86, 0},
      {"0.25", true, 0, 25}, {".25", true, 0, 25},          {"12.", true, 12, 0},
      {"7.05", true, 7, 5},  {"-.3", false, 0, 0},          {"sf", false, 0, 0},
      {"", false, 0, 0},     {"3.x", false, 3, 0},
  };
  for (const auto& c : cases) {
    int32_t i = -1, d = -1;
    EXPECT_EQ(ExtractIntAndDecimal(c.text, i, d), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(i, c.intPart) << c.text;
      EXPECT_EQ(d, c.decimals) << c.text;
    }
  }
  // Created after the loop, so the count covers the "1.-5" call alone.
  testsupport::AssertionRecorder rec;
  int32_t i = 0, d = 0;
  EXPECT_TRUE(ExtractIntAndDecimal("1.-5", i, d));
  EXPECT_EQ(rec.Count(), 1);  // negative decimals are reported
}

TEST(StdStringNumbers, ToString) {
  struct Case {
    double value;
    int decimals;
    std::string expected;
  } cases[] = {
      {202.0, 0, "202"},
      {1928918.0, 4, "1928918.0000"},
      {1928918.9819, 2, "1928918.98"},
      {10.66, 1, "10.7"},
      {123456789012345.67, 2, "123456789012345.67"},
      {-0.5, 2, "-0.50"},
  };
  for (const auto& c : cases) EXPECT_EQ(ToString(c.value, c.decimals), c.expected);

  // A text of 50 characters or more is reported but still given whole.
  testsupport::AssertionRecorder rec;
  // A double cannot hold 1e60 exactly and the nearest one may lie just below it, with 60 digits
  // instead of 61. Hence only a minimum size is checked.
  std::string big = ToString(1e60, 0);
  EXPECT_GE(big.size(), 60u);
  EXPECT_EQ(rec.Count(), 1);
}

TEST(StdStringNumbers, HexAndBytes) {
  EXPECT_EQ(ValueToHexString(0x1ABC0D, 8), "001ABC0D");
  EXPECT_EQ(ValueToHexString(0x1ABC0D, 4), "BC0D");
  EXPECT_EQ(ValueToHexString(0xF, 2), "0F");
  const unsigned char data[] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
  EXPECT_EQ(DataToHexString(data, 1, 4), "01 23 45 67 ");
  // A space follows each full group. Eight bytes in groups of three leave a last group of two,
  // which gets none, while four groups of one end in a space.
  EXPECT_EQ(DataToHexString(data, 3, 8), "012345 6789AB CDEF");
  const unsigned char bin[] = {'a', 'b', LF, 0, 'A'};
  EXPECT_EQ(BinToString(bin, 5), "ab\xE0 A");
}

TEST(StdStringPascal, RoundTrips) {
  const unsigned char p7[] = {7, '1', '2', '3', '4', '5', '6', '7'};
  std::string s = PascalToString(p7);
  EXPECT_EQ(s, "1234567");
  unsigned char out[256];
  StringToPascal(s, out);
  EXPECT_EQ(out[0], 7);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out + 1), 7), "1234567");

  StringToPascal("", out);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(PascalToString(out), "");

  std::string s150(150, 'x');
  // A length of 150 does not fit a signed char, so a length byte read as signed would break the
  // round trip. The running alphabet also shows a shifted copy, which equal characters would hide.
  for (int i = 0; i < 150; ++i) s150[i] = static_cast<char>('a' + i % 26);
  StringToPascal(s150, out);
  EXPECT_EQ(PascalToString(out), s150);

  testsupport::AssertionRecorder rec;
  // A length byte and 255 characters fill 256 bytes, so index 256 is the first byte the function
  // must leave alone. The 256 characters passed in are one too many.
  unsigned char guarded[257];
  guarded[256] = 0x5A;
  StringToPascal(std::string(256, 'z'), guarded);
  EXPECT_EQ(guarded[0], 255);
  EXPECT_EQ(guarded[256], 0x5A);
  EXPECT_EQ(PascalToString(nullptr), "");
  // One report comes from the cut to 255 characters, the other from the null pointer.
  EXPECT_EQ(rec.Count(), 2);
}

TEST(StdStringMacWin, SuperConversions) {
  const std::string mac = std::string("This is a Mac String") + CR + "\x81\x80\x85" + CR;
  const std::string win = std::string("This is a Mac String") + CR + LF + "\xC5\xC4\xD6" + CR + LF;
  EXPECT_EQ(IsPCOrMacString(mac), EPCOrMacString::kMac);
  EXPECT_EQ(SuperConvertMacToWinString(mac), win);
  EXPECT_EQ(IsPCOrMacString(win), EPCOrMacString::kPC);
  EXPECT_EQ(SuperConvertWinToMacString(win), mac);
  EXPECT_EQ(IsPCOrMacString(SuperConvertWinToMacString(win)), EPCOrMacString::kMac);
  // Without a CR or LF there is nothing to tell the two kinds apart.
  EXPECT_EQ(IsPCOrMacString(std::string("none")), EPCOrMacString::kUnknown);
  // An LF already there stays (and makes no second one).
  EXPECT_EQ(SuperConvertMacToWinString(std::string("a") + LF), std::string("a") + LF);

  std::string inPlace = "\x80\x81";
  ConvertMacToWinString(inPlace);
  EXPECT_EQ(inPlace, "\xC4\xC5");
  ConvertWinToMacString(inPlace);
  EXPECT_EQ(inPlace, "\x80\x81");
}

TEST(StdStringCase, CompareIgnoreCase) {
  struct Case {
    std::string a, b;
    int result;
  } cases[] = {
      {"abcDEF", "aBcDef", 0}, {"abcdef", "abcde", 1}, {"abcde", "abcdef", -1},
      {"bcedf", "abcde", 1},   {"abcDEF", "DJeolk", -1}, {"", "", 0},
      {"\x80", "a", -1},  // bytes from 0x80 up order before ASCII
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StringCompareIgnoreCase(c.a, c.b), c.result) << c.a << "/" << c.b;
    // Swapping the arguments must flip the sign exactly, which holds because the function returns
    // -1, 0 or 1 and not just some negative or positive number.
    EXPECT_EQ(StringCompareIgnoreCase(c.b, c.a), -c.result) << c.b << "/" << c.a;
  }
  std::string s = "aBcDef";
  StringToUpperCase(s);
  EXPECT_EQ(s, "ABCDEF");
  StringToLowerCase(s);
  EXPECT_EQ(s, "abcdef");
}

TEST(StdStringSets, CharacterSets) {
  const std::string digits = "0123456789";
  std::string a = "ab12cD09EF";
  ReplaceCharsOf(a, digits, ' ');
  EXPECT_EQ(a, "ab  cD  EF");
  std::string b = "ab12cD09EF";
  ReplaceCharsNotOf(b, digits, ' ');
  EXPECT_EQ(b, "  12  09  ");
  EXPECT_EQ(CountCharsOf("ab12cD09EF", digits), 4u);
  std::string c = "ab12cD09EF";
  RemoveCharsOf(c, digits);
  EXPECT_EQ(c, "abcDEF");
}

TEST(StdStringSets, ExtractUntilWalk) {
  const std::string text = std::string("one;two three") + LF + ";end";
  const std::string stops = std::string(1, LF) + "; ";
  const char* expected[] = {"one", "two", "three", "", "end"};
  uint32_t start = 0;
  for (const char* e : expected) {
    std::string part = ExtractUntil(text, start, stops);
    EXPECT_EQ(part, e);
    // The extra 1 steps over the stop character: "one" ends at 3, so "two" is read from 4. The LF
    // at 13 and the ";" at 14 are neighbours, which yields the empty part.
    start += static_cast<uint32_t>(part.size()) + 1;
  }
  EXPECT_EQ(ExtractUntil(text, 100, stops), "");
}

TEST(StdStringSets, SpacesDigitsAndTrimming) {
  std::string s = " dfg sefd ";
  SpacesToZeros(s);
  EXPECT_EQ(s, "0dfg0sefd0");
  s = "  hello  there ";
  RemoveDoubleSpaces(s);
  EXPECT_EQ(s, " hello there ");
  s = " exlk0123";
  RemoveUntilDigit(s);
  // The zero goes too: leading zeros are dropped along with the text before them. Without a digit
  // the result is "0", never an empty string.
  EXPECT_EQ(s, "123");
  s = "dfsfkgj";
  RemoveUntilDigit(s);
  EXPECT_EQ(s, "0");

  const std::string blanks = std::string(" \t") + LF;
  s = " \tabc";
  RemoveLeading(s, blanks);
  EXPECT_EQ(s, "abc");
  // Text made only of blanks has no character to stop at and must end up empty, from either side.
  s = blanks + blanks;
  RemoveLeading(s, blanks);
  EXPECT_EQ(s, "");
  s = std::string("abc") + LF + "   " + LF;
  RemoveTrailing(s, blanks);
  EXPECT_EQ(s, "abc");
  s = blanks;
  RemoveTrailing(s, blanks);
  EXPECT_EQ(s, "");
}

TEST(StdStringSets, PaddingAndLimits) {
  std::string s = "1223";
  PadLeft(s, 7, '0');
  EXPECT_EQ(s, "0001223");
  // A size below the current length changes nothing; padding never cuts.
  PadLeft(s, 5, '0');
  EXPECT_EQ(s, "0001223");
  s = "pod";
  PadRight(s, 6, ' ');
  EXPECT_EQ(s, "pod   ");
  s = "limmo";
  LimitStringSize(s, 3);
  EXPECT_EQ(s, "lim");
  LimitStringSize(s, 8);
  EXPECT_EQ(s, "lim");
  s = "fix";
  MakeFixedSizeString(s, 6);
  EXPECT_EQ(s, "fix   ");
  MakeFixedSizeString(s, 4);
  EXPECT_EQ(s, "fix ");
}

TEST(StdStringLines, CountAndGet) {
  const std::string text = std::string("one") + CR + CR + "three" + CR + "last";
  EXPECT_EQ(CountTextLinesInString(text), 4);
  EXPECT_EQ(CountTextLinesInString(std::string()), 1);
  const char* expected[] = {"one", "", "three", "last", ""};
  for (int16_t line = 0; line < 5; ++line) EXPECT_EQ(GetLineNumber(text, line), expected[line]) << line;
  EXPECT_EQ(GetLineNumber(std::string("a") + CR, 1), "");
}

}  // namespace
