/*
 * Checks the char pointer forms of the PortString functions, which write into buffers the caller
 * provides. Most tests run a table of inputs through one function and compare the text it leaves.
 * Where a size limit is promised, the output goes into a Guarded buffer, whose untouched tail
 * shows that the function kept to its room. Reports of misuse are counted by an AssertionRecorder,
 * which has to exist before the call it observes. The forms here and those taking std::string
 * differ in places, so an expected value cannot simply be carried over from one to the other.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Core/Foundation/PortString.h"
#include "support/AssertionRecorder.h"

using namespace NSRavlin;

namespace {

constexpr char CR = 13;
constexpr char LF = 10;

// A buffer with a guard pattern behind it, to catch writes past the room a
// function was promised.
struct Guarded {
  char buf[64];
  // The room counts every byte the function may write, terminator included, and must stay below 64
  // to leave guard bytes. The whole buffer is filled, not just the tail, so the text starts
  // without a terminator and the function has to write its own.
  explicit Guarded(int room) : fRoom(room) { std::memset(buf, '#', sizeof buf); }
  bool GuardIntact() const {
    for (int i = fRoom; i < static_cast<int>(sizeof buf); ++i)
      if (buf[i] != '#') return false;
    return true;
  }
  // Index of the first guard byte.
  int fRoom;
};

// ---------------------------------------------------------------------------
// Copying and cutting

TEST(PortStringCopy, CopyCharsLimitsAndTerminates) {
  struct Case {
    const char* src;
    int32_t n;
    const char* expected;
  } cases[] = {
      {"abcdef", 3, "abc"}, {"ab", 3, "ab"}, {"abc", 3, "abc"},
      {"abc", 0, ""},       {"abc", -4, ""}, {"", 5, ""},
  };
  for (const auto& c : cases) {
    // The limit n does not include the terminator, so n characters need n + 1 bytes. A zero or
    // negative n still writes the terminator and gets a room of 1.
    Guarded g(c.n > 0 ? c.n + 1 : 1);
    CopyChars(g.buf, c.src, c.n);
    EXPECT_STREQ(g.buf, c.expected) << c.src << " " << c.n;
    EXPECT_TRUE(g.GuardIntact()) << c.src << " " << c.n;
  }
}

TEST(PortStringCopy, FixedSizeAndPadding) {
  struct Case {
    const char* src;
    int16_t n;
    const char* limited;
    const char* fixed;
  } cases[] = {
      {"limmo", 3, "lim", "lim"},
      {"fix", 6, "fix", "fix   "},
      {"", 2, "", "  "},
      {"abc", 0, "", ""},
  };
  for (const auto& c : cases) {
    // Both functions may write n characters and a terminator. For "fix" and 6 that is a room of 7:
    // the limited text uses 4 bytes of it, the fixed one all 7.
    Guarded limited(c.n + 1);
    LimitStringSize(limited.buf, c.src, c.n);
    EXPECT_STREQ(limited.buf, c.limited) << c.src;
    EXPECT_TRUE(limited.GuardIntact()) << c.src;
    Guarded fixed(c.n + 1);
    MakeFixedSizeString(fixed.buf, c.src, c.n);
    EXPECT_STREQ(fixed.buf, c.fixed) << c.src;
    EXPECT_TRUE(fixed.GuardIntact()) << c.src;
  }
}

TEST(PortStringCopy, PadStringToSizeWritesNoTerminator) {
  // The text ends at position 2, with other bytes behind it. Padding to 5 replaces positions 2 to
  // 4, the old terminator included, so the text then runs on to the zero at position 5.
  char buf[8] = {'a', 'b', 0, 'x', 'y', 0, 'z', 0};
  PadStringToSize(buf, 5, '.');
  EXPECT_STREQ(buf, "ab...");  // the terminator at position 5 was there before
  EXPECT_EQ(buf[6], 'z');
}

TEST(PortStringCopy, FillExtractAndSubString) {
  char buf[16];
  FillStringWithChar(buf, '*', 4);
  EXPECT_STREQ(buf, "****");
  // The buffer still holds "****", so a count of 0 must write a terminator at the start to make it
  // empty.
  FillStringWithChar(buf, '*', 0);
  EXPECT_STREQ(buf, "");

  // ExtractString copies by count and does not stop at a zero byte. The check uses memcmp because
  // a string comparison would end at index 1 and miss 'b' and 'c'.
  const char withZero[] = {'a', 0, 'b', 'c'};
  ExtractString(buf, withZero, 4);
  EXPECT_EQ(std::memcmp(buf, withZero, 4), 0);
  EXPECT_EQ(buf[4], 0);

  // The start is included and the end is not: 1 to 4 takes the characters at 1, 2 and 3. A start
  // equal to the length, as in the next call, gives an empty text.
  ExtractSubString("abcdef", 1, 4, buf);
  EXPECT_STREQ(buf, "bcd");
  ExtractSubString("abcdef", 6, 6, buf);
  EXPECT_STREQ(buf, "");
}

TEST(PortStringCopy, ExtractSubStringOutOfRangeAssertsAndStaysInside) {
  struct Case {
    int32_t from, to;
    const char* expected;
  } cases[] = {{2, 10, "cdef"}, {4, 2, ""}, {-3, 2, "ab"}};
  for (const auto& c : cases) {
    // A new recorder for each row keeps the expected count at 1. An end of 10 is pulled back to
    // the length 6, a start of -3 up to 0, and a reversed range gives an empty text.
    testsupport::AssertionRecorder rec;
    Guarded g(8);
    ExtractSubString("abcdef", c.from, c.to, g.buf);
    EXPECT_EQ(rec.Count(), 1) << c.from << ".." << c.to;
    EXPECT_STREQ(g.buf, c.expected) << c.from << ".." << c.to;
    EXPECT_TRUE(g.GuardIntact());
  }
}

// The return value tells whether a stop character was met, not whether anything was copied: ",x"
// returns true with an empty result, "no stop" false with the whole text. The stop character
// itself is not copied.
TEST(PortStringCopy, ExtractUntilStopsAtFirstStopChar) {
  char buf[32];
  EXPECT_TRUE(ExtractUntil("item;rest", buf, ";,"));
  EXPECT_STREQ(buf, "item");
  EXPECT_TRUE(ExtractUntil(",x", buf, ";,"));
  EXPECT_STREQ(buf, "");
  EXPECT_FALSE(ExtractUntil("no stop", buf, ";,"));
  EXPECT_STREQ(buf, "no stop");
  EXPECT_FALSE(ExtractUntil("", buf, ";"));
  EXPECT_STREQ(buf, "");
}

// ---------------------------------------------------------------------------
// Lines, searching, editing

TEST(PortStringLines, CountAndGetLines) {
  const std::string text = std::string("one") + CR + CR + "three" + CR + "last";
  EXPECT_EQ(CountTextLinesInString(text.c_str()), 4);
  EXPECT_EQ(CountTextLinesInString(""), 1);
  // LF is not a line end here.
  EXPECT_EQ(CountTextLinesInString("a\nb"), 1);
  const char* expected[] = {"one", "", "three", "last", ""};
  for (int16_t line = 0; line < 5; ++line) {
    char buf[32];
    GetLineNumber(text.c_str(), line, buf);
    EXPECT_STREQ(buf, expected[line]) << line;
  }
  char buf[32];
  GetLineNumber(text.c_str(), -2, buf);
  EXPECT_STREQ(buf, "one");
  EXPECT_TRUE(IsNewLine(CR));
  EXPECT_FALSE(IsNewLine(LF));
}

TEST(PortStringSearch, GetCharPos) {
  int32_t pos = -5;
  EXPECT_TRUE(GetCharPos("abcabc", 'c', &pos));
  EXPECT_EQ(pos, 2);
  // Set back to -5 to show that a failed search leaves the position alone. FindSubString behaves
  // differently and writes 666 when it finds nothing.
  pos = -5;
  EXPECT_FALSE(GetCharPos("abc", 'x', &pos));
  EXPECT_EQ(pos, -5);
  // The terminator is not part of the searched text, so looking for 0 fails.
  EXPECT_FALSE(GetCharPos("abc", 0, &pos));
}

TEST(PortStringSearch, FindSubString) {
  struct Case {
    const char* s;
    const char* sub;
    bool found;
    int32_t pos;
  } cases[] = {
      {"1234sub5674321", "sub", true, 4},
      {"1234sub5674321", "nosub", false, 666},
      {"1234sub5674321", "", true, 0},
      {"ab", "abc", false, 666},
      {"abc", "abc", true, 0},
      {"", "", true, 0},
  };
  for (const auto& c : cases) {
    // Starting from -1 proves that the 666 in the failing rows was written by the call. An empty
    // search text is found at 0, even in an empty string.
    int32_t pos = -1;
    EXPECT_EQ(FindSubString(c.s, c.sub, &pos), c.found) << c.s << "/" << c.sub;
    EXPECT_EQ(pos, c.pos) << c.s << "/" << c.sub;
  }
  // Created after the table, so the count shows that the null text alone causes one report.
  testsupport::AssertionRecorder rec;
  int32_t pos = 0;
  EXPECT_FALSE(FindSubString(nullptr, "a", &pos));
  EXPECT_EQ(pos, 666);
  EXPECT_EQ(rec.Count(), 1);
}

TEST(PortStringEdit, DeleteAndInsert) {
  char buf[32] = "abcdef";
  // The number is how many characters to drop from the front. Dropping exactly the length, as the
  // third call does with "cdef" and 4, is allowed and leaves an empty text.
  DeleteFromString(buf, 2);
  EXPECT_STREQ(buf, "cdef");
  DeleteFromString(buf, 0);
  EXPECT_STREQ(buf, "cdef");
  DeleteFromString(buf, 4);
  EXPECT_STREQ(buf, "");

  // InsertIntoString is not told the size of the buffer, so the caller must leave room for the
  // grown text. A position equal to the length appends, as with 4 in "abcd".
  char ins[32] = "ad";
  InsertIntoString(ins, 1, "bc");
  EXPECT_STREQ(ins, "abcd");
  InsertIntoString(ins, 4, "!");
  EXPECT_STREQ(ins, "abcd!");
  InsertIntoString(ins, 0, ">");
  EXPECT_STREQ(ins, ">abcd!");
}

TEST(PortStringEdit, DeleteAndInsertBeyondTheTextAssert) {
  testsupport::AssertionRecorder rec;
  char buf[32] = "abc";
  DeleteFromString(buf, 7);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(rec.Count(), 1);

  char ins[32] = "abc";
  InsertIntoString(ins, 9, "X");
  EXPECT_STREQ(ins, "abcX");  // appended, never written past the text
  // The recorder was not cleared, so this is the report from the deletion plus one from the
  // insertion.
  EXPECT_EQ(rec.Count(), 2);
}

TEST(PortStringSets, CharacterSetFunctions) {
  EXPECT_TRUE(IsCharInString('b', "abc"));
  EXPECT_FALSE(IsCharInString('x', "abc"));
  EXPECT_FALSE(IsCharInString(0, "abc"));  // the terminator never matches
  EXPECT_EQ(CountCharsOfTemplate("ab12cD09EF", "0123456789"), 4);

  // An array, not a pointer to a literal, since the function edits the text in place.
  char a[] = "ab12cD09EF";
  ConvertCharsInString(a, "0123456789", ' ');
  EXPECT_STREQ(a, "ab  cD  EF");
  char b[] = "ab12cD09EF";
  ReplaceCharsNotInArray(b, "0123456789", ' ');
  EXPECT_STREQ(b, "  12  09  ");
  char c[] = "ab12cD09EF";
  DeleteCharsInTemplate(c, "0123456789");
  EXPECT_STREQ(c, "abcDEF");
  char d[] = " dfg sefd ";
  SpacesToZeros(d);
  EXPECT_STREQ(d, "0dfg0sefd0");
}

TEST(PortStringSets, DeleteLeadingAndTrailing) {
  struct Case {
    const char* text;
    const char* leading;
    const char* trailing;
  } cases[] = {
      {"   ", "   ", ""},  // all spaces: leading keeps it, trailing empties it
      {"", "", ""},
      {"  ab  ", "ab  ", "  ab"},
      {"ab", "ab", "ab"},
  };
  for (const auto& c : cases) {
    // Each function edits its argument, so each needs its own copy. Text of blanks alone is where
    // they part: "   " survives DeleteLeading but is emptied by DeleteTrailing.
    char lead[16], trail[16];
    std::strcpy(lead, c.text);
    std::strcpy(trail, c.text);
    DeleteLeading(lead, " ");
    DeleteTrailing(trail, " ");
    EXPECT_STREQ(lead, c.leading) << "[" << c.text << "]";
    EXPECT_STREQ(trail, c.trailing) << "[" << c.text << "]";
  }
}

TEST(PortStringSets, RemoveDoubleSpacesAndUntilDigit) {
  char dst[32];
  RemoveDoubleSpaces(dst, "  hello   there  ");
  // The leading run is removed altogether, while inner and trailing runs shrink to one space. The
  // std::string form keeps one leading space as well.
  EXPECT_STREQ(dst, "hello there ");
  char inPlace[32] = " a  b";
  // Source and destination may be the same buffer.
  RemoveDoubleSpaces(inPlace, inPlace);
  EXPECT_STREQ(inPlace, "a b");

  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {{" exlk0123", "123"}, {"dfsfkgj", "0"}, {"", "0"}, {"000", "0"}, {"7", "7"}};
  for (const auto& c : cases) {
    char buf[32];
    std::strcpy(buf, c.text);
    RemoveUntilDigit(buf);
    EXPECT_STREQ(buf, c.expected) << c.text;
  }
}

// The count covers digits, not the point: four digits of "123.456" leave "123.4". Digits before
// the point are never cut, so "12300.5" with 2 keeps "12300". Zeros left at the end of the
// decimals go, and a bare point with them: "10.0" becomes "10". In "0.0250" with 3, counting every
// zero would leave "0.02", but "0.025" is expected. "-1.25" stays whole even with a limit of 1.
TEST(PortStringNumbers, KeepNDigits) {
  struct Case {
    const char* text;
    unsigned char n;
    const char* expected;
  } cases[] = {
      {"123.456", 4, "123.4"}, {"1.5000", 3, "1.5"}, {"12300.5", 2, "12300"},
      {"100", 2, "100"},       {"10.0", 3, "10"},     {"0.0250", 3, "0.025"},
      {"1.25", 5, "1.25"},     {"-1.25", 1, "-1.25"}, {"", 2, ""},
  };
  for (const auto& c : cases) {
    char buf[32];
    std::strcpy(buf, c.text);
    KeepNDigits(buf, c.n);
    EXPECT_STREQ(buf, c.expected) << c.text << " " << int(c.n);
  }
}

TEST(PortStringCase, UpperCaseAndComparisons) {
  char s[] = "aBc\xE4z1";
  StringToUpperCase(s);
  EXPECT_STREQ(s, "ABC\xE4Z1");  // only ASCII letters change

  // The length alone decides how far the comparison goes: with 4 it looks past the zero byte to
  // 'x' and 'y', and with 2 it never reaches the 'c' and 'd' that differ.
  EXPECT_TRUE(AreStringsEqual("ab\0x", "ab\0x", 4));
  EXPECT_FALSE(AreStringsEqual("ab\0x", "ab\0y", 4));
  EXPECT_TRUE(AreStringsEqual("abc", "abd", 2));

  // Only ASCII letters are matched regardless of case, so 0xC4 and 0xE4 stay different. A text
  // that is merely the beginning of the other is unequal, whichever side it is on.
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  } cases[] = {{"", "", true},           {"", "x", false},   {"PCH ", "pch ", true},
               {"abc", "abcd", false},   {"abcd", "abc", false}, {"\xC4", "\xE4", false}};
  for (const auto& c : cases)
    EXPECT_EQ(AreLowerCaseStringsEqual(c.a, c.b), c.equal) << c.a << "/" << c.b;

  // Only the sign of the result is promised, hence the checks against 0 and not against -1 or 1.
  // StringCompareIgnoreCase for std::string puts bytes from 0x80 up before ASCII; here they come
  // after it.
  EXPECT_EQ(_CompareTwoIntStrings("abc", "abc"), 0);
  EXPECT_LT(_CompareTwoIntStrings("abc", "abd"), 0);
  EXPECT_GT(_CompareTwoIntStrings("abcd", "abc"), 0);
  EXPECT_GT(_CompareTwoIntStrings("\xFF", "a"), 0);  // bytes compare unsigned
}

// ---------------------------------------------------------------------------
// Numbers

TEST(PortStringNumbers, StringToLong) {
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
    int32_t end;
  } cases[] = {
      {"232", true, 232, 3},
      {"-87", true, -87, 3},
      {", 232alko", true, 232, 5},
      {", --232alko", true, 232, 7},
      {"+-5", true, -5, 3},
      {"2147483647", true, 2147483647, 10},
      {"4294967297", true, 1, 10},  // wraps in 32 bits
      {"ad+l", false, 0, 0},
      {"adj", false, 0, 0},
      {" ", false, 0, 0},
      {"", false, 0, 0},
      {"-", false, 0, 0},
  };
  for (const auto& c : cases) {
    int32_t value = 4711, end = 4711;
    EXPECT_EQ(StringToLong(c.text, &value, &end), c.ok) << c.text;
    // A failed call must leave both results untouched, so they still hold 4711.
    EXPECT_EQ(value, c.ok ? c.value : 4711) << c.text;
    EXPECT_EQ(end, c.ok ? c.end : 4711) << c.text;
    int32_t value2 = 4711;
    EXPECT_EQ(StringToLong(c.text, &value2), c.ok) << c.text;
    // Compared with the first result and not the table, which also covers failed calls, where both
    // keep 4711.
    EXPECT_EQ(value2, value) << c.text;
  }
}

// True means that decimals were found, so "86" and "12." return false here, though the std::string
// form accepts both. The integer part is written and the decimals set to 0 all the same, which is
// why the results are checked in each row. A comma does not count as a decimal point: "12,5" stops
// at 12.
TEST(PortStringNumbers, ExtractIntAndDecimal) {
  struct Case {
    const char* text;
    bool ok;
    int32_t intPart;
    int32_t decimals;
  } cases[] = {
      {"2.3", true, 2, 3},  {"86", false, 86, 0},  {"12,5", false, 12, 0},
      {"0.25", true, 0, 25}, {"12.", false, 12, 0}, {"7.05", true, 7, 5},
  };
  for (const auto& c : cases) {
    int32_t i = -1, d = -1;
    EXPECT_EQ(ExtractIntAndDecimal(c.text, &i, &d), c.ok) << c.text;
    EXPECT_EQ(i, c.intPart) << c.text;
    EXPECT_EQ(d, c.decimals) << c.text;
  }
}

TEST(PortStringNumbers, ExtractIntAndDecimalGuardsItsInput) {
  testsupport::AssertionRecorder rec;
  int32_t i = -1, d = -1;
  EXPECT_FALSE(ExtractIntAndDecimal(nullptr, &i, &d));
  EXPECT_EQ(rec.Count(), 1);

  // Too long: reported, read from the first 31 characters, no overrun.
  std::string longText = std::string(40, '1') + ".5";
  // Starts the count anew, so each of the following steps expects exactly one report of its own.
  rec.Clear();
  EXPECT_TRUE(ExtractIntAndDecimal(longText.c_str(), &i, &d));
  EXPECT_EQ(d, 5);
  EXPECT_EQ(rec.Count(), 1);

  rec.Clear();
  EXPECT_TRUE(ExtractIntAndDecimal("-4.5", &i, &d));
  EXPECT_EQ(i, -4);
  EXPECT_EQ(rec.Count(), 1);  // a negative integer part is reported
}

// ---------------------------------------------------------------------------
// Length-prefixed strings

TEST(PortStringPascal, ConversionsAndMemSize) {
  unsigned char p[256];
  CToPascal("1234567", p);
  EXPECT_EQ(p[0], 7);
  // A length-prefixed string has no terminator, so its characters are compared by count.
  EXPECT_EQ(std::memcmp(p + 1, "1234567", 7), 0);
  char c[256];
  PascalToC(p, c);
  EXPECT_STREQ(c, "1234567");

  unsigned char copy[256];
  CopyPascalString(copy, p);
  EXPECT_EQ(std::memcmp(copy, p, 8), 0);

  // The size is the length plus one for the length byte, rounded up to an even number: 2 needs 3
  // bytes and gives 4, while 7 needs 8 and stays 8.
  struct Case {
    unsigned char length;
    int32_t size;
  } sizes[] = {{0, 2}, {1, 2}, {2, 4}, {7, 8}, {254, 256}, {255, 256}};
  for (const auto& s : sizes) {
    unsigned char q[256] = {s.length};
    EXPECT_EQ(GetPascalStringMemSize(q), s.size) << int(s.length);
  }

  CToPascal("", p);
  EXPECT_EQ(p[0], 0);
  PascalToC(p, c);
  EXPECT_STREQ(c, "");
}

TEST(PortStringPascal, TooLongSourceIsCutTo255) {
  testsupport::AssertionRecorder rec;
  std::string text(300, 'q');
  // One byte more than the largest length-prefixed string takes, so index 256 can serve as the
  // guard for the 300 character source.
  unsigned char p[257];
  p[256] = 0xAA;
  CToPascal(text.c_str(), p);
  EXPECT_EQ(p[0], 255);
  EXPECT_EQ(p[256], 0xAA);
  EXPECT_EQ(rec.Count(), 1);
}

// ---------------------------------------------------------------------------
// Four-character codes and hexadecimal

TEST(PortStringCodes, FourCharacterCodes) {
  // The first character goes into the highest byte: "PCH " is 0x50, 0x43, 0x48, 0x20. The row with
  // 0xFF fails if a char is widened with its sign, since that would spill ones over the
  // neighbouring bytes. Its literal is split because 'a' and 'b' are hexadecimal digits and would
  // otherwise be taken into the \x01 escape.
  struct Case {
    const char* text;
    uint32_t code;
  } cases[] = {{"PCH ", 0x50434820u}, {"ZELK", 0x5A454C4Bu}, {"TEXT", 0x54455854u}, {"\xFF\x01" "ab", 0xFF016162u}};
  for (const auto& c : cases) {
    EXPECT_TRUE(Validate4String(c.text));
    EXPECT_EQ(PackStringToLong(c.text), c.code) << c.text;
    // Four characters and the terminator.
    char back[5];
    ExpandLongToString(c.code, back);
    EXPECT_STREQ(back, c.text);
  }
  EXPECT_FALSE(Validate4String(nullptr));
  EXPECT_FALSE(Validate4String("abc"));
  EXPECT_FALSE(Validate4String("abcde"));
  // A shorter text packs as zero bytes, never reading behind its end.
  EXPECT_EQ(PackStringToLong("AB"), 0x41420000u);
}

TEST(PortStringCodes, ValueToHexString) {
  // The number of digits is exact. Too few keep the low end, so 0x1ABC0D with 4 gives "BC0D"; more
  // than the eight a 32-bit value has are filled with zeros on the left.
  struct Case {
    uint32_t value;
    uint16_t digits;
    const char* expected;
  } cases[] = {
      {0x1ABC0D, 8, "001ABC0D"}, {0x1ABC0D, 4, "BC0D"}, {0x1ABC0D, 0, ""},
      {0xFFFFFFFF, 10, "00FFFFFFFF"}, {0xA, 1, "A"},   {0, 3, "000"},
  };
  for (const auto& c : cases) {
    Guarded g(c.digits + 1);
    ValueToHexString(c.value, g.buf, c.digits);
    EXPECT_STREQ(g.buf, c.expected);
    EXPECT_TRUE(g.GuardIntact());
    EXPECT_EQ(ValueToHexString(c.value, c.digits), c.expected);
  }
  EXPECT_STREQ(gHexCharArray, "0123456789ABCDEF");
}

TEST(PortStringCodes, DataToHexString) {
  const unsigned char data[] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
  // A space follows a group only once it is full, so {4, 8} ends in a space and {3, 8}, with two
  // bytes in its last group, does not. A group size of 0 means no spaces at all.
  struct Case {
    unsigned char group;
    uint16_t count;
    const char* expected;
  } cases[] = {
      {1, 4, "01 23 45 67 "}, {3, 8, "012345 6789AB CDEF"}, {0, 3, "012345"},
      {4, 8, "01234567 89ABCDEF "}, {2, 0, ""},
  };
  for (const auto& c : cases) {
    char buf[64];
    DataToHexString(buf, data, c.group, c.count);
    EXPECT_STREQ(buf, c.expected) << int(c.group) << " " << c.count;
    EXPECT_EQ(DataToHexString(data, c.group, c.count), c.expected);
  }
}

TEST(PortStringCodes, BinToString) {
  // Zero becomes a space, and LF, 0x7F and 0x80 become 0xE0, while 0x7E is kept. The output is as
  // long as the input, plus a terminator.
  const unsigned char data[] = {'a', 'b', LF, 0, 'A', 0x7E, 0x7F, 0x80};
  char buf[16];
  BinToString(data, buf, 5);
  EXPECT_STREQ(buf, "ab\xE0 A");
  BinToString(data, buf, 8);
  EXPECT_STREQ(buf, "ab\xE0 A~\xE0\xE0");
  // A zero or negative length must still write the terminator, since the buffer holds the text of
  // the call before.
  BinToString(data, buf, 0);
  EXPECT_STREQ(buf, "");
  BinToString(data, buf, -3);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(BinToString(data, 5), "ab\xE0 A");
  EXPECT_EQ(BinToString(data, -1), "");
}

// ---------------------------------------------------------------------------
// Mac and Windows text

const std::string kMacText = std::string("This is a Mac String") + CR + "\x81\x80\x85" + CR;
// The Windows counterpart of kMacText, two bytes longer (27 instead of 25) because each of the two
// CRs gains an LF.
const std::string kWinText = std::string("This is a Mac String") + CR + LF + "\xC5\xC4\xD6" + CR + LF;

TEST(PortStringMacWin, SuperConversionsRoundTrip) {
  EXPECT_EQ(IsPCOrMacString(kMacText.c_str(), static_cast<int32_t>(kMacText.size())), EPCOrMacString::kMac);
  char win[64];
  // The limit of 63 leaves the last byte of the buffer for the terminator. The source limit of
  // 1000 lies far beyond the text, so here the source's own terminator ends the conversion.
  SuperConvertMacToWinString(win, kMacText.c_str(), 63, 1000);
  EXPECT_EQ(std::string(win), kWinText);
  EXPECT_EQ(IsPCOrMacString(win, static_cast<int32_t>(std::strlen(win))), EPCOrMacString::kPC);
  char mac[64];
  SuperConvertWinToMacString(mac, win, 63, 1000);
  EXPECT_EQ(std::string(mac), kMacText);
  EXPECT_EQ(IsPCOrMacString("plain", 5), EPCOrMacString::kUnknown);
}

TEST(PortStringMacWin, SuperConversionLimits) {
  struct Case {
    std::string src;
    // Neither limit counts a terminator. A CR needs two bytes on the way to Windows: with 3 it is
    // skipped after "ab" and the "c" still fits, with 4 the pair fills the room and the "c" is
    // lost. Source bytes count even when they are dropped: a limit of 3 on "a", LF, LF, "bc" reads
    // both LFs and leaves just "a".
    int32_t dstMax, srcMax;
    bool macToWin;
    std::string expected;
  } cases[] = {
      {std::string("ab") + CR + "c", 3, 100, true, "abc"},  // the pair no longer fits
      {std::string("ab") + CR + "c", 4, 100, true, std::string("ab") + CR + LF},
      {std::string("ab") + CR + "c", 5, 100, true, std::string("ab") + CR + LF + "c"},
      {"abcdef", 4, 2, true, "ab"},
      {std::string("a") + LF + "b", 10, 100, true, std::string("a") + LF + "b"},
      {std::string("a") + CR + LF + "b" + LF, 10, 100, false, std::string("a") + CR + "b"},
      {"abcdef", 3, 100, false, "abc"},
      {std::string("a") + LF + LF + "bc", 2, 3, false, "a"},
  };
  for (const auto& c : cases) {
    Guarded g(c.dstMax + 1);
    if (c.macToWin)
      SuperConvertMacToWinString(g.buf, c.src.c_str(), c.dstMax, c.srcMax);
    else
      SuperConvertWinToMacString(g.buf, c.src.c_str(), c.dstMax, c.srcMax);
    EXPECT_EQ(std::string(g.buf), c.expected) << c.dstMax << " " << c.srcMax;
    EXPECT_TRUE(g.GuardIntact()) << c.dstMax;
  }
}

TEST(PortStringMacWin, TablesMapEightyCodesBothWays) {
  int mapped = 0;
  for (int mac = 0x80; mac <= 0xFF; ++mac) {
    char s[2] = {static_cast<char>(mac), 0};
    ConvertMacToWinString(s);
    auto win = static_cast<unsigned char>(s[0]);
    // A code without a partner turns into '?'. That cannot be mistaken for a mapped code, since
    // those are expected at 0xA0 or above.
    if (win == '?') continue;
    ++mapped;
    EXPECT_GE(win, 0xA0) << std::hex << mac;  // nothing lands in 0x80..0x9F
    ConvertWinToMacString(s);
    // Coming back to the same code also proves that no two Mac codes share a Windows code.
    EXPECT_EQ(static_cast<unsigned char>(s[0]), mac) << std::hex << mac;
  }
  // Without the exact count, a table that turned more codes into '?' would still pass the loop.
  EXPECT_EQ(mapped, 80);

  struct Pair {
    unsigned char mac, win;
  } pairs[] = {{0x80, 0xC4}, {0x81, 0xC5}, {0x85, 0xD6}, {0xA5, 0xB7}, {0xD0, 0xAD},
               {0xD1, 0xAF}, {0xDB, 0xA4}, {0xF5, 0xB9}, {0xCA, '?'}, {0xD8, '?'},
               {0xE1, '?'},  {0xF8, '?'},  {0xFC, '?'},  {0xF0, '?'}, {0xA0, '?'}};
  for (const auto& p : pairs) {
    char s[2] = {static_cast<char>(p.mac), 0};
    ConvertMacToWinString(s);
    EXPECT_EQ(static_cast<unsigned char>(s[0]), p.win) << std::hex << int(p.mac);
  }
  // Windows codes without a Mac partner, the whole 0x80..0x9F range included.
  for (int win : {0x80, 0x93, 0x9F, 0xA0, 0xB8, 0xFF}) {
    char s[2] = {static_cast<char>(win), 0};
    ConvertWinToMacString(s);
    EXPECT_EQ(s[0], '?') << std::hex << win;
  }
  char ascii[] = "plain ASCII 123";
  ConvertMacToWinString(ascii);
  EXPECT_STREQ(ascii, "plain ASCII 123");
}

TEST(PortStringMacWin, IsPCOrMacExaminesExactlyLength) {
  // The zero between CR and LF shows that the length, not a terminator, ends the examination. With
  // 2 only the CR is seen, which means Mac; with 4 the LF is seen too and the answer is PC,
  // although it does not directly follow the CR.
  const char text[] = {'a', CR, 0, LF};
  EXPECT_EQ(IsPCOrMacString(text, 2), EPCOrMacString::kMac);
  EXPECT_EQ(IsPCOrMacString(text, 4), EPCOrMacString::kPC);  // past the terminator
  EXPECT_EQ(IsPCOrMacString(text, 1), EPCOrMacString::kUnknown);
  EXPECT_EQ(IsPCOrMacString(text, 0), EPCOrMacString::kUnknown);
}

}  // namespace
