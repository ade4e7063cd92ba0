/*
 * Supplies the string helpers in two parallel sets: one works on caller-owned, zero-terminated or
 * length-prefixed buffers, the other on std::string. Several std::string versions call their
 * buffer counterparts (hex dumps, binary dumps, line-end detection), while others have their own
 * loops and differ in edge cases, so a change to one set does not carry over to the other. Both
 * character conversions go through one pair of tables built and checked at compile time. The
 * buffer functions take no destination size beyond the limits they are passed, so the caller must
 * provide room for the result and its terminator. Lines are divided by CR alone.
 */
#include "Core/Foundation/PortString.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Core/Foundation/Debug.h"

namespace NSRavlin {

namespace {

constexpr const char* kFile = "PortString";
constexpr char kCR = 13;
constexpr char kLF = 10;
// What FindSubString leaves in the position when nothing matches. A long text can also match at
// this index, so the returned bool decides, not the position.
constexpr int32_t kNoIndex = 666;

// Mac OS Roman codes 0x80..0xFF to ISO 8859-1. Characters both sets share
// map to each other; a few near-equivalents are paired (bullet to middle dot,
// dashes to soft hyphen and macron, dotless i to superscript one); everything
// else becomes '?'. The five Mac characters whose ISO code is taken by such a
// pair (no-break space, y diaeresis, middle dot, macron, cedilla) become '?'
// too, so the table stays one-to-one and a round trip keeps mapped text.
constexpr std::array<unsigned char, 128> kMacToWin = {
    0xC4, 0xC5, 0xC7, 0xC9, 0xD1, 0xD6, 0xDC, 0xE1,  // 80
    0xE0, 0xE2, 0xE4, 0xE3, 0xE5, 0xE7, 0xE9, 0xE8,  // 88
    0xEA, 0xEB, 0xED, 0xEC, 0xEE, 0xEF, 0xF1, 0xF3,  // 90
    0xF2, 0xF4, 0xF6, 0xF5, 0xFA, 0xF9, 0xFB, 0xFC,  // 98
    '?',  0xB0, 0xA2, 0xA3, 0xA7, 0xB7, 0xB6, 0xDF,  // A0
    0xAE, 0xA9, '?',  0xB4, 0xA8, '?',  0xC6, 0xD8,  // A8
    '?',  0xB1, '?',  '?',  0xA5, 0xB5, '?',  '?',   // B0
    '?',  '?',  '?',  0xAA, 0xBA, '?',  0xE6, 0xF8,  // B8
    0xBF, 0xA1, 0xAC, '?',  '?',  '?',  '?',  0xAB,  // C0
    0xBB, '?',  '?',  0xC0, 0xC3, 0xD5, '?',  '?',   // C8
    0xAD, 0xAF, '?',  '?',  '?',  '?',  0xF7, '?',   // D0
    '?',  '?',  '?',  0xA4, '?',  '?',  '?',  '?',   // D8
    '?',  '?',  '?',  '?',  '?',  0xC2, 0xCA, 0xC1,  // E0
    0xCB, 0xC8, 0xCD, 0xCE, 0xCF, 0xCC, 0xD3, 0xD4,  // E8
    '?',  0xD2, 0xDA, 0xDB, 0xD9, 0xB9, '?',  '?',   // F0
    '?',  '?',  '?',  '?',  '?',  '?',  '?',  '?',   // F8
};

// The exact inverse of the mapped pairs; every other code becomes '?'.
constexpr std::array<unsigned char, 128> MakeWinToMac() {
  std::array<unsigned char, 128> table{};
  // Codes without a partner must already hold '?' because the next loop writes the mapped ones
  // only.
  for (auto& entry : table) entry = '?';
  for (int mac = 0; mac < 128; ++mac) {
    unsigned char win = kMacToWin[mac];
    // The test skips the '?' entries, which lie below 0x80 and would give a negative index. Mac
    // 0x80 maps to 0xC4, so entry 0x44 receives 0x80.
    if (win >= 0x80) table[win - 0x80] = static_cast<unsigned char>(mac + 0x80);
  }
  return table;
}
constexpr std::array<unsigned char, 128> kWinToMac = MakeWinToMac();

constexpr bool TablesAreInverse() {
  int mapped = 0;
  for (int mac = 0; mac < 128; ++mac) {
    unsigned char win = kMacToWin[mac];
    if (win == '?') continue;
    // If two Mac codes shared one Windows code, the later one would have overwritten the earlier
    // in kWinToMac, and the earlier would fail this round trip.
    if (win < 0xA0 || kWinToMac[win - 0x80] != mac + 0x80) return false;
    ++mapped;
  }
  // Turning a '?' entry into a mapping, or the reverse, changes this count, so the number and the
  // assertion text must follow.
  return mapped == 80;
}
static_assert(TablesAreInverse(), "Mac/Windows tables must be one-to-one with 80 pairs");

char MapChar(char c, const std::array<unsigned char, 128>& table) {
  // Plain char may be signed; without the cast a byte such as 0xC4 would be negative, pass the
  // test below 0x80 and stay unconverted.
  auto byte = static_cast<unsigned char>(c);
  return byte < 0x80 ? c : static_cast<char>(table[byte - 0x80]);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Leaves out '0' so that RemoveUntilDigit also drops leading zeros.
bool IsSignificantDigit(char c) { return c >= '1' && c <= '9'; }
// Only A to Z change, whatever the locale; accented letters in either character set pass through
// as they are.
char ToLowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char ToUpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

int32_t Length(const char* s) { return static_cast<int32_t>(std::strlen(s)); }

// Accumulates decimal digits from s[i] on in wrapping 32-bit arithmetic.
template <typename Text>
uint32_t ReadDigits(const Text& s, size_t& i, size_t size) {
  uint32_t value = 0;
  // Leaves i on the first character that is not a digit, so callers learn where the number ended.
  // Too large a number wraps modulo 2^32: "4294967297" gives 1.
  while (i < size && IsDigit(s[i])) {
    value = value * 10u + static_cast<uint32_t>(s[i] - '0');
    ++i;
  }
  return value;
}

}  // namespace

const char gHexCharArray[17] = "0123456789ABCDEF";

// ---------------------------------------------------------------------------
// Copying, cutting, padding

void CopyChars(char* dst, const char* src, int32_t n) {
  int32_t i = 0;
  // The limit is tested before src[i] is read, so a source of exactly n characters needs no
  // terminator. dst needs n + 1 bytes; with n zero or negative it becomes the empty string.
  for (; i < n && src[i] != 0; ++i) dst[i] = src[i];
  dst[i] = 0;
}

void LimitStringSize(char* dst, const char* src, int16_t n) { CopyChars(dst, src, n); }

void MakeFixedSizeString(char* dst, const char* src, int16_t n) {
  LimitStringSize(dst, src, n);
  // LimitStringSize has already stored an empty string here, and a negative n must not be used as
  // an index below.
  if (n <= 0) return;
  dst[n] = 0;  // PadStringToSize writes no terminator
  // With "ab" and n = 4 the copy ends at index 2; the padding overwrites that terminator and index
  // 3, and the zero stored at index 4 ends the text.
  PadStringToSize(dst, n, ' ');
}

void PadStringToSize(char* s, int16_t n, char c) {
  // The length is taken once, before the first pad character destroys the terminator. Text of n or
  // more characters is left alone.
  for (int32_t i = Length(s); i < n; ++i) s[i] = c;
}

void FillStringWithChar(char* dst, char c, int32_t n) {
  int32_t i = 0;
  for (; i < n; ++i) dst[i] = c;
  dst[i] = 0;
}

void ExtractString(char* dst, const char* src, int32_t n) {
  if (n < 0) n = 0;
  // Copies n bytes without looking for a terminator, so src must really have that many;
  // ExtractSubString ensures this by clamping its range first.
  std::memcpy(dst, src, static_cast<size_t>(n));
  dst[n] = 0;
}

void ExtractSubString(const char* src, int32_t from, int32_t to, char* dst) {
  if (src == nullptr || dst == nullptr) {
    _Assert(kFile, __LINE__);
    if (dst != nullptr) dst[0] = 0;
    return;
  }
  int32_t length = Length(src);
  // The range is half open: from 1 to 3 of "abcd" gives "bc". Equal bounds are valid and give an
  // empty string.
  if (from > to || to > length || from < 0) {
    _Assert(kFile, __LINE__);
    // Stay inside the source whatever the caller asked for.
    if (to > length) to = length;
    if (from < 0) from = 0;
    // Must come after both other clamps, as it relies on the corrected end. For length 5, from 7
    // and to 9, the end becomes 5 and then the start 5, so nothing is copied.
    if (from > to) from = to;
  }
  ExtractString(dst, src + from, to - from);
}

// dst receives the text in front of the first stop character, which is itself left out. Without a
// stop the whole source is copied, so dst must have room for all of it; the result tells the two
// cases apart.
bool ExtractUntil(const char* src, char* dst, const char* stops) {
  int32_t i = 0;
  for (; src[i] != 0; ++i) {
    if (IsCharInString(src[i], stops)) {
      dst[i] = 0;
      return true;
    }
    dst[i] = src[i];
  }
  dst[i] = 0;
  return false;
}

// ---------------------------------------------------------------------------
// Lines, searching, editing

bool IsNewLine(char c) { return c == kCR; }

int32_t CountTextLinesInString(const char* s) {
  // Counts separators plus one: an empty text has one line, and a CR at the very end opens
  // another, empty one. CR LF counts once because LF is ignored.
  int32_t lines = 1;
  for (; *s != 0; ++s)
    if (IsNewLine(*s)) ++lines;
  return lines;
}

void GetLineNumber(const char* s, int16_t line, char* dst) {
  if (line < 0) line = 0;
  for (int32_t skipped = 0; skipped < line; ++skipped) {
    while (*s != 0 && !IsNewLine(*s)) ++s;
    if (*s == 0) {  // fewer lines than asked for
      dst[0] = 0;
      return;
    }
    ++s;  // behind the CR
  }
  int32_t i = 0;
  for (; s[i] != 0 && !IsNewLine(s[i]); ++i) dst[i] = s[i];
  dst[i] = 0;
}

// The position is written only on success. Searching for the zero character fails, since the loop
// ends at the terminator.
bool GetCharPos(const char* s, char c, int32_t* pos) {
  for (int32_t i = 0; s[i] != 0; ++i) {
    if (s[i] == c) {
      *pos = i;
      return true;
    }
  }
  return false;
}

bool FindSubString(const char* s, const char* sub, int32_t* pos) {
  // Set before any early return, so each failure with a usable pointer leaves the same value.
  if (pos != nullptr) *pos = kNoIndex;
  if (s == nullptr || sub == nullptr || pos == nullptr) {
    _Assert(kFile, __LINE__);
    return false;
  }
  if (Length(sub) > Length(s)) return false;
  // An empty substring is found at position 0, as strstr returns the start of the text for it.
  const char* found = std::strstr(s, sub);
  if (found == nullptr) return false;
  *pos = static_cast<int32_t>(found - s);
  return true;
}

void DeleteFromString(char* s, int32_t n) {
  if (s == nullptr) {
    _Assert(kFile, __LINE__);
    return;
  }
  int32_t length = Length(s);
  if (n > length) {
    _Assert(kFile, __LINE__);
    n = length;
  }
  if (n <= 0) return;
  // The regions overlap, hence memmove, and the extra byte carries the terminator along: removing
  // 1 from "abcd" moves four bytes, "bcd" and the zero.
  std::memmove(s, s + n, static_cast<size_t>(length - n + 1));
}

void InsertIntoString(char* s, int32_t pos, const char* ins) {
  if (s == nullptr || ins == nullptr) {
    _Assert(kFile, __LINE__);
    return;
  }
  int32_t length = Length(s);
  if (pos > length || pos < 0) {
    _Assert(kFile, __LINE__);
    pos = pos < 0 ? 0 : length;
  }
  int32_t insLength = Length(ins);
  // The tail with its terminator must move before the new text is written over its old place.
  // Inserting "bc" at 1 in "ad" moves two bytes to index 3 and gives "abcd". The buffer needs room
  // for both texts and the terminator, and ins must lie outside it.
  std::memmove(s + pos + insLength, s + pos, static_cast<size_t>(length - pos + 1));
  std::memcpy(s + pos, ins, static_cast<size_t>(insLength));
}

bool IsCharInString(char c, const char* set) {
  if (c == 0) return false;  // the terminator is not part of the set
  return std::strchr(set, c) != nullptr;
}

uint16_t CountCharsOfTemplate(const char* s, const char* set) {
  uint16_t count = 0;
  for (; *s != 0; ++s)
    if (IsCharInString(*s, set)) ++count;
  return count;
}

void ConvertCharsInString(char* s, const char* set, char c) {
  for (; *s != 0; ++s)
    if (IsCharInString(*s, set)) *s = c;
}

void ReplaceCharsNotInArray(char* s, const char* set, char c) {
  for (; *s != 0; ++s)
    if (!IsCharInString(*s, set)) *s = c;
}

void SpacesToZeros(char* s) { ConvertCharsInString(s, " ", '0'); }

void DeleteCharsInTemplate(char* s, const char* set) {
  // Kept characters are moved down within the same buffer; the write pointer cannot pass the read
  // pointer, so no unread character is lost.
  char* out = s;
  for (const char* in = s; *in != 0; ++in)
    if (!IsCharInString(*in, set)) *out++ = *in;
  *out = 0;
}

void DeleteLeading(char* s, const char* set) {
  int32_t n = 0;
  while (s[n] != 0 && IsCharInString(s[n], set)) ++n;
  if (s[n] == 0) return;  // nothing but set characters: kept as it is
  DeleteFromString(s, n);
}

// A text made only of set characters becomes empty here, whereas DeleteLeading keeps such a text.
void DeleteTrailing(char* s, const char* set) {
  int32_t length = Length(s);
  while (length > 0 && IsCharInString(s[length - 1], set)) --length;
  s[length] = 0;
}

// Leading spaces vanish entirely and each later run shrinks to its last space, so one trailing
// space can remain.
void RemoveDoubleSpaces(char* dst, const char* src) {
  while (*src == ' ') ++src;
  char* out = dst;
  // Writing never overtakes reading, so dst may equal src.
  for (; *src != 0; ++src) {
    if (src[0] == ' ' && src[1] == ' ') continue;
    *out++ = *src;
  }
  *out = 0;
}

void RemoveUntilDigit(char* s) {
  // Everything before the first digit 1 to 9 goes, signs and points included: "x007" becomes "7"
  // and "-0.5" becomes "5". Without such a digit the result is "0", which needs two bytes even if
  // the text was empty.
  int32_t n = 0;
  while (s[n] != 0 && !IsSignificantDigit(s[n])) ++n;
  if (s[n] == 0) {
    s[0] = '0';
    s[1] = 0;
    return;
  }
  DeleteFromString(s, n);
}

// Cuts a decimal text in place after n significant digits, without rounding and without removing
// integer digits. With n = 3, "3.14159" becomes "3.14", and "2.5034" is cut to "2.50" and then
// loses its zero to give "2.5".
void KeepNDigits(char* s, unsigned char n) {
  int32_t i = 0;
  while (s[i] == '0') ++i;  // leading zeros are not significant
  bool pointPassed = false;
  for (;; ++i) {
    char c = s[i];
    if (c == '.') {
      pointPassed = true;
    } else if (IsDigit(c)) {
      if (n > 0) --n;
    } else {
      return;  // not a plain number (or too short to cut): unchanged
    }
    // Waiting for the point protects the integer part: with n = 2, "1234.5" uses up its digits at
    // '2' but runs on to the point, giving "1234." and, once the point is removed, "1234".
    if (n == 0 && pointPassed) break;
  }
  s[i + 1] = 0;
  int32_t end = i + 1;
  while (end > 0 && s[end - 1] == '0') s[--end] = 0;  // the point stops this
  if (end > 0 && s[end - 1] == '.') s[end - 1] = 0;
}

void StringToUpperCase(char* s) {
  for (; *s != 0; ++s) *s = ToUpperAscii(*s);
}

bool AreStringsEqual(const char* a, const char* b, int32_t n) {
  if (n <= 0) return true;
  // Compares n bytes even past a terminator, so both buffers must hold that many.
  return std::memcmp(a, b, static_cast<size_t>(n)) == 0;
}

bool AreLowerCaseStringsEqual(const char* a, const char* b) {
  for (;; ++a, ++b) {
    if (ToLowerAscii(*a) != ToLowerAscii(*b)) return false;
    // Testing one side is enough: the characters have just been found equal, so both texts end
    // here.
    if (*a == 0) return true;
  }
}

// ---------------------------------------------------------------------------
// Numbers

bool StringToLong(const char* s, int32_t* value) {
  int32_t end = 0;
  return StringToLong(s, value, &end);
}

// Writes the value and the end index only on success, so a caller's default survives a failure.
// The end index counts from the start of s, skipped spaces and commas included.
bool StringToLong(const char* s, int32_t* value, int32_t* end) {
  if (s == nullptr) return false;
  size_t i = 0;
  while (s[i] == ' ' || s[i] == ',') ++i;
  bool negative = false;
  // Any number of signs is accepted and each minus flips the result: "--5" gives 5 and "+-5" gives
  // -5.
  while (s[i] == '+' || s[i] == '-') {
    if (s[i] == '-') negative = !negative;
    ++i;
  }
  if (!IsDigit(s[i])) return false;
  // No size is needed because the terminator is not a digit and stops the loop. The magnitude
  // stays unsigned so that negating 2147483648 does not overflow.
  uint32_t magnitude = ReadDigits(s, i, SIZE_MAX);
  *value = static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
  *end = static_cast<int32_t>(i);
  return true;
}

// Splits a number into two integers and succeeds only if digits follow a point. The decimals are
// read as a plain integer, so "3.05" gives 3 and 5. A comma ends the integer part but starts no
// decimals: "3,5" yields 3 and 0 and returns false.
bool ExtractIntAndDecimal(const char* s, int32_t* intPart, int32_t* decimals) {
  constexpr int32_t kMaxNumberText = 31;
  if (s == nullptr || intPart == nullptr || decimals == nullptr) {
    _Assert(kFile, __LINE__);
    return false;
  }
  if (Length(s) > kMaxNumberText) _Assert(kFile, __LINE__);
  *intPart = 0;
  *decimals = 0;

  // The integer part ends at the first point or comma.
  char integerText[kMaxNumberText + 1];
  // Works on a copy because the separator is overwritten with a zero. Only this copy is limited in
  // length; the decimals are read from the source itself.
  CopyChars(integerText, s, kMaxNumberText);
  for (char* p = integerText; *p != 0; ++p) {
    if (*p == '.' || *p == ',') {
      *p = 0;
      break;
    }
  }
  // The result is ignored on purpose of the zero stored above: ".5" has no integer digits, keeps 0
  // and still delivers its decimals.
  StringToLong(integerText, intPart);

  int32_t point = 0;
  if (!GetCharPos(s, '.', &point)) return false;
  if (!StringToLong(s + point + 1, decimals)) return false;
  // A sign in front of the point belongs to the integer part only.
  if (*intPart < 0 || *decimals < 0) _Assert(kFile, __LINE__);
  return true;
}

// ---------------------------------------------------------------------------
// Length-prefixed strings

void PascalToC(const unsigned char* p, char* c) {
  // The first byte is the length, so c needs up to 256 bytes. The buffers must not overlap, which
  // rules out converting in place.
  std::memcpy(c, p + 1, p[0]);
  c[p[0]] = 0;
}

void CToPascal(const char* c, unsigned char* p) {
  int32_t length = Length(c);
  if (length > 255) {
    _Assert(kFile, __LINE__);
    length = 255;
  }
  // The length must fit in one byte, hence the cut at 255. No terminator follows the characters.
  p[0] = static_cast<unsigned char>(length);
  std::memcpy(p + 1, c, static_cast<size_t>(length));
}

int32_t GetPascalStringMemSize(const unsigned char* p) {
  if (p == nullptr) {
    _Assert(kFile, __LINE__);
    return 0;
  }
  // Length byte plus characters, rounded up to an even size: length 3 takes 4 bytes, length 4
  // takes 6.
  return (p[0] + 2) & ~1;
}

void CopyPascalString(unsigned char* dst, const unsigned char* src) {
  // The added byte is the length prefix; memmove allows the two strings to overlap.
  std::memmove(dst, src, static_cast<size_t>(src[0]) + 1);
}

int16_t _CompareTwoIntStrings(const char* a, const char* b) {
  // The byte difference always fits in 16 bits, unlike a raw strcmp result.
  auto ua = reinterpret_cast<const unsigned char*>(a);
  // Unsigned bytes place codes from 0x80 up behind ASCII and keep the difference between -255 and
  // 255.
  auto ub = reinterpret_cast<const unsigned char*>(b);
  while (*ua != 0 && *ua == *ub) {
    ++ua;
    ++ub;
  }
  return static_cast<int16_t>(*ua - *ub);
}

// ---------------------------------------------------------------------------
// Four-character codes and hexadecimal

bool Validate4String(const char* s) { return s != nullptr && std::strlen(s) == 4; }

uint32_t PackStringToLong(const char* s) {
  uint32_t code = 0;
  bool ended = false;
  for (int i = 0; i < 4; ++i) {
    // A shorter text gives zero bytes instead of reading past its end.
    if (!ended && s[i] == 0) ended = true;
    // The first character ends up in the high byte whatever the machine's byte order: "AB" gives
    // 0x41420000. Once the text has ended, the flag keeps later bytes from being read.
    code = (code << 8) | (ended ? 0u : static_cast<unsigned char>(s[i]));
  }
  return code;
}

void ExpandLongToString(uint32_t code, char* s) {
  // Undoes PackStringToLong, high byte first. s needs 5 bytes, and a zero byte in the code makes
  // the text look shorter to string functions.
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((code >> (24 - 8 * i)) & 0xFF);
  s[4] = 0;
}

void ValueToHexString(uint32_t v, char* dst, uint16_t digits) {
  for (int i = 0; i < digits; ++i) {
    int place = digits - 1 - i;  // 0 is the least significant digit
    // Places from 8 up are filled with '0' directly, since shifting a 32-bit value by 32 or more
    // is undefined. With too few digits the low ones remain: 0x1234 in two digits is "34".
    dst[i] = place >= 8 ? '0' : gHexCharArray[(v >> (4 * place)) & 0xF];
  }
  dst[digits] = 0;
}

void DataToHexString(char* dst, const unsigned char* data, unsigned char group, uint16_t count) {
  char* out = dst;
  for (int i = 0; i < count; ++i) {
    *out++ = gHexCharArray[data[i] >> 4];
    *out++ = gHexCharArray[data[i] & 0xF];
    // A full last group also gets its space: the bytes AB CD with group 1 give "AB CD " with a
    // space at the end. Group 0 means no spaces and must be tested first to avoid a division by
    // zero.
    if (group != 0 && (i + 1) % group == 0) *out++ = ' ';
  }
  *out = 0;
}

void BinToString(const unsigned char* data, char* dst, int16_t count) {
  int i = 0;
  for (; i < count; ++i) {
    // Each byte yields exactly one character, so positions in the text match those in the data;
    // dst needs count + 1 bytes.
    unsigned char b = data[i];
    if (b == 0)
      dst[i] = ' ';
    else if (b >= 0x20 && b <= 0x7E)
      dst[i] = static_cast<char>(b);
    else
      dst[i] = static_cast<char>(0xE0);
  }
  dst[i] = 0;
}

// ---------------------------------------------------------------------------
// Mac and Windows text

void ConvertMacToWinString(char* s) {
  for (; *s != 0; ++s) *s = MapChar(*s, kMacToWin);
}

void ConvertWinToMacString(char* s) {
  for (; *s != 0; ++s) *s = MapChar(*s, kWinToMac);
}

void SuperConvertWinToMacString(char* dst, const char* src, int32_t dstMax, int32_t srcMax) {
  int32_t written = 0;
  // Both limits are checked before src is read, so a source that fills srcMax needs no terminator.
  // dst needs dstMax + 1 bytes.
  for (int32_t read = 0; written < dstMax && read < srcMax && src[read] != 0; ++read) {
    if (src[read] != kLF) dst[written++] = src[read];
  }
  dst[written] = 0;
  // Converting after the copy is fine because CR and LF lie below 0x80 and are not mapped.
  ConvertWinToMacString(dst);
}

void SuperConvertMacToWinString(char* dst, const char* src, int32_t dstMax, int32_t srcMax) {
  int32_t written = 0;
  for (int32_t read = 0; written < dstMax && read < srcMax && src[read] != 0; ++read) {
    // Expects lines that end in CR alone; an LF already in the source is copied like any other
    // character.
    if (src[read] == kCR) {
      // With dstMax 3, "ab", CR, "c" gives "abc": the pair does not fit behind "ab", but the next
      // character does.
      if (written + 1 < dstMax) {  // the pair fits, else the line end is dropped
        dst[written++] = kCR;
        dst[written++] = kLF;
      }
    } else {
      dst[written++] = src[read];
    }
  }
  dst[written] = 0;
  ConvertMacToWinString(dst);
}

EPCOrMacString IsPCOrMacString(const char* s, int32_t length) {
  bool sawCR = false;
  for (int32_t i = 0; i < length; ++i) {
    // One LF settles the answer, while a CR alone must wait for the end of the text, since an LF
    // may still follow.
    if (s[i] == kLF) return EPCOrMacString::kPC;
    if (s[i] == kCR) sawCR = true;
  }
  return sawCR ? EPCOrMacString::kMac : EPCOrMacString::kUnknown;
}

// ===========================================================================
// Standard strings

std::string ToString(double value, int decimals) {
  constexpr int kMaxNumberText = 49;
  // The first call only measures. A large double printed with %f can run to hundreds of
  // characters, so the buffer is sized from the result instead of being fixed.
  int length = std::snprintf(nullptr, 0, "%.*f", decimals, value);
  if (length < 0) return std::string();
  if (length > kMaxNumberText) _Assert(kFile, __LINE__);
  std::vector<char> text(static_cast<size_t>(length) + 1);
  // The size comes from the measuring call above; GCC cannot see that.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-truncation"
#endif
  std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
  return std::string(text.data(), static_cast<size_t>(length));
}

bool StringToLong(const std::string& s, int32_t& value, uint32_t& end) {
  size_t size = s.size();
  size_t first = s.find_first_not_of(" ,");
  if (first == std::string::npos) return false;
  if (s[first] != '+' && s[first] != '-' && !IsDigit(s[first])) return false;
  size_t i = first;
  while (i < size && (s[i] == '+' || s[i] == '-')) ++i;
  if (i >= size || !IsDigit(s[i])) return false;
  // The end index covers all signs and digits even where the value does not: "--5" returns true
  // with value 0 and end 3, while the buffer version gives 5.
  size_t digitsEnd = i;
  ReadDigits(s, digitsEnd, size);

  // The value itself is read as atol reads it: one optional sign, then
  // digits; a second sign stops it at 0.
  size_t j = first;
  bool negative = false;
  if (s[j] == '+' || s[j] == '-') negative = s[j++] == '-';
  uint32_t magnitude = ReadDigits(s, j, size);
  value = static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
  end = static_cast<uint32_t>(digitsEnd);
  return true;
}

bool StringToLong(const std::string& s, int32_t& value) {
  uint32_t end = 0;
  return StringToLong(s, value, end);
}

// More lenient than the buffer version: "12" and "3." succeed with decimals 0. Text behind the
// point that is not a number still fails, with the integer part already stored.
bool ExtractIntAndDecimal(const std::string& s, int32_t& intPart, int32_t& decimals) {
  intPart = 0;
  decimals = 0;
  size_t point = s.find('.');
  if (point != 0) {  // a text starting with the point has no integer part
    if (!StringToLong(s.substr(0, point), intPart)) return false;
  }
  if (point != std::string::npos && point + 1 < s.size()) {
    if (!StringToLong(s.substr(point + 1), decimals)) return false;
  }
  if (decimals < 0) _Assert(kFile, __LINE__);
  return true;
}

std::string PascalToString(const unsigned char* p) {
  if (p == nullptr) {
    _Assert(kFile, __LINE__);
    return std::string();
  }
  // Built from the length byte, so zero bytes inside the text are kept.
  return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

void StringToPascal(const std::string& s, unsigned char* p) {
  size_t length = s.size();
  if (length > 255) {
    _Assert(kFile, __LINE__);
    length = 255;
  }
  p[0] = static_cast<unsigned char>(length);
  std::memcpy(p + 1, s.data(), length);
}

std::string ValueToHexString(uint32_t v, uint16_t digits) {
  char text[16];
  // The width is capped at 8, the most a 32-bit value needs, so the text fits the buffer. The next
  // steps correct the size: 0x1234 gives "34" for 2 digits and "0000001234" for 10.
  std::snprintf(text, sizeof text, "%0*X", digits > 8 ? 8 : static_cast<int>(digits), v);
  std::string result(text);
  if (result.size() > digits) result.erase(0, result.size() - digits);
  if (result.size() < digits) result.insert(0, digits - result.size(), '0');
  return result;
}

std::string DataToHexString(const unsigned char* data, unsigned char group, uint16_t count) {
  // Two digits and at most one space per byte, and the terminator.
  std::string text(static_cast<size_t>(count) * 3 + 1, '\0');
  DataToHexString(text.data(), data, group, count);
  // Hex digits and spaces contain no zero byte, so the first zero marks the end of what was
  // written.
  text.resize(std::strlen(text.c_str()));
  return text;
}

std::string BinToString(const unsigned char* data, int16_t count) {
  // A negative count must leave here, before it is turned into a huge unsigned size.
  if (count <= 0) return std::string();
  // The extra byte takes the terminator the buffer version writes; the resize below removes it
  // again.
  std::string text(static_cast<size_t>(count) + 1, '\0');
  BinToString(data, text.data(), count);
  text.resize(static_cast<size_t>(count));
  return text;
}

void ConvertMacToWinString(std::string& s) {
  // Runs over the whole size, so a zero byte does not end the conversion as it does in the buffer
  // version.
  for (char& c : s) c = MapChar(c, kMacToWin);
}

void ConvertWinToMacString(std::string& s) {
  for (char& c : s) c = MapChar(c, kWinToMac);
}

std::string SuperConvertWinToMacString(const std::string& s) {
  std::string result;
  result.reserve(s.size());
  for (char c : s)
    if (c != kLF) result += c;
  ConvertWinToMacString(result);
  return result;
}

std::string SuperConvertMacToWinString(const std::string& s) {
  std::string result;
  // Room for one added LF per eight characters; merely a starting capacity, since the string grows
  // if there are more.
  result.reserve(s.size() + s.size() / 8);
  for (char c : s) {
    result += c;
    if (c == kCR) result += kLF;
  }
  ConvertMacToWinString(result);
  return result;
}

EPCOrMacString IsPCOrMacString(const std::string& s) {
  return IsPCOrMacString(s.data(), static_cast<int32_t>(s.size()));
}

int StringCompareIgnoreCase(const std::string& a, const std::string& b) {
  size_t common = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < common; ++i) {
    // The explicit signed type fixes the order on every platform: codes from 0x80 up are negative
    // and sort before ASCII, the reverse of _CompareTwoIntStrings.
    auto ca = static_cast<signed char>(ToLowerAscii(a[i]));
    auto cb = static_cast<signed char>(ToLowerAscii(b[i]));
    if (ca != cb) return ca > cb ? 1 : -1;
  }
  // With the common part equal, the shorter string sorts first.
  if (a.size() == b.size()) return 0;
  return a.size() > b.size() ? 1 : -1;
}

void StringToUpperCase(std::string& s) {
  for (char& c : s) c = ToUpperAscii(c);
}

void StringToLowerCase(std::string& s) {
  for (char& c : s) c = ToLowerAscii(c);
}

void ReplaceCharsOf(std::string& s, const std::string& set, char c) {
  // Unlike IsCharInString, a set held in a std::string may contain the zero character.
  for (char& ch : s)
    if (set.find(ch) != std::string::npos) ch = c;
}

void ReplaceCharsNotOf(std::string& s, const std::string& set, char c) {
  for (char& ch : s)
    if (set.find(ch) == std::string::npos) ch = c;
}

uint32_t CountCharsOf(const std::string& s, const std::string& set) {
  uint32_t count = 0;
  for (char ch : s)
    if (set.find(ch) != std::string::npos) ++count;
  return count;
}

void RemoveCharsOf(std::string& s, const std::string& set) {
  std::string kept;
  kept.reserve(s.size());
  for (char ch : s)
    if (set.find(ch) == std::string::npos) kept += ch;
  s.swap(kept);
}

std::string ExtractUntil(const std::string& s, uint32_t start, const std::string& stops) {
  // Checked first because substr throws when the start lies beyond the end.
  if (start >= s.size()) return std::string();
  size_t stop = s.find_first_of(stops, start);
  return s.substr(start, stop == std::string::npos ? std::string::npos : stop - start);
}

void SpacesToZeros(std::string& s) { ReplaceCharsOf(s, " ", '0'); }

void RemoveDoubleSpaces(std::string& s) {
  std::string result;
  result.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    // Keeps the last space of each run, at the start too: two spaces and "a" become one space and
    // "a", where the buffer version removes both.
    if (s[i] == ' ' && i + 1 < s.size() && s[i + 1] == ' ') continue;
    result += s[i];
  }
  s.swap(result);
}

void RemoveUntilDigit(std::string& s) {
  size_t first = s.find_first_of("123456789");
  if (first == std::string::npos)
    s.assign(1, '0');
  else
    s.erase(0, first);
}

void RemoveLeading(std::string& s, const std::string& set) {
  size_t first = s.find_first_not_of(set);
  // A string made only of set characters becomes empty, unlike with DeleteLeading.
  if (first == std::string::npos)
    s.clear();
  else
    s.erase(0, first);
}

void RemoveTrailing(std::string& s, const std::string& set) {
  size_t last = s.find_last_not_of(set);
  if (last == std::string::npos)
    s.clear();
  else
    s.erase(last + 1);
}

void PadLeft(std::string& s, uint32_t n, char c) {
  if (s.size() < n) s.insert(0, n - s.size(), c);
}

void PadRight(std::string& s, uint32_t n, char c) {
  if (s.size() < n) s.append(n - s.size(), c);
}

void LimitStringSize(std::string& s, uint32_t n) {
  if (s.size() > n) s.resize(n);
}

void MakeFixedSizeString(std::string& s, uint32_t n) {
  // Cutting first and padding second leaves exactly n characters in either case; at most one of
  // the two steps changes anything.
  LimitStringSize(s, n);
  PadRight(s, n, ' ');
}

uint16_t CountTextLinesInString(const std::string& s) {
  uint32_t lines = 1;
  for (char c : s)
    if (IsNewLine(c)) ++lines;
  return static_cast<uint16_t>(lines);
}

std::string GetLineNumber(const std::string& s, int16_t line) {
  size_t start = 0;
  // A negative line number skips nothing and gives the first line.
  for (int16_t skipped = 0; skipped < line; ++skipped) {
    size_t cr = s.find(kCR, start);
    if (cr == std::string::npos) return std::string();
    // At most the size of s, when the CR was the last character; substr accepts that and returns
    // the empty last line.
    start = cr + 1;
  }
  size_t cr = s.find(kCR, start);
  return s.substr(start, cr == std::string::npos ? std::string::npos : cr - start);
}

}  // namespace NSRavlin
