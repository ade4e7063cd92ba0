#pragma once
// The framework's text functions.
//
// Characters are 8-bit Mac OS Roman. Three forms of text appear:
//  - C strings in caller-supplied buffers (the everyday form). A function that
//    takes a character count n writes at most n characters and a terminator,
//    so the buffer needs n + 1 bytes. These functions never allocate and never
//    check buffer sizes: the caller guarantees room.
//  - standard strings (second family, further below), same ideas;
//  - length-prefixed strings (one length byte, no terminator), used only where
//    the platform layer wants them (titles, file names, font names).
// Line functions know only CR (13) as a line end; text from Windows programs
// is ISO 8859-1 with CR LF and is converted by fixed tables.
//
// Broken preconditions (a missing pointer, a position beyond the text) are
// reported with _Assert and the function then goes on as best it can.

#include <cstdint>
#include <string>

namespace NSRavlin {

// Result of the line-end detection of IsPCOrMacString. Scoped, since
// kUnknown is a common enumerator name in this namespace.
enum class EPCOrMacString : int {
  kUnknown = 12,  // no line end found
  kPC = 13,       // at least one LF
  kMac = 14       // CR but no LF
};

// "0123456789ABCDEF": the digits of every hexadecimal conversion.
extern const char gHexCharArray[17];

// ---------------------------------------------------------------------------
// C strings: copying, cutting, padding

// Copies `src` until its end or n characters, then terminates; n <= 0 gives
// an empty text. `dst` needs n + 1 bytes.
void CopyChars(char* dst, const char* src, int32_t n);
// The first n characters of `src` (all of it when shorter); `dst` needs n + 1.
void LimitStringSize(char* dst, const char* src, int16_t n);
// Exactly n characters: `src` cut or padded with spaces; `dst` needs n + 1.
void MakeFixedSizeString(char* dst, const char* src, int16_t n);
// Writes `c` from the current length up to position n - 1. Writes no
// terminator: position n must already hold one.
void PadStringToSize(char* s, int16_t n, char c);
// n copies of `c` and a terminator.
void FillStringWithChar(char* dst, char c, int32_t n);
// Exactly n bytes of `src` (terminators included), then a terminator.
void ExtractString(char* dst, const char* src, int32_t n);
// Characters from..to-1 of `src`.
void ExtractSubString(const char* src, int32_t from, int32_t to, char* dst);
// Copies `src` up to the first character that occurs in `stops`; true when
// it stopped there, false when it reached the end of `src`.
bool ExtractUntil(const char* src, char* dst, const char* stops);

// ---------------------------------------------------------------------------
// C strings: lines, searching, editing

bool IsNewLine(char c);                       // CR only
int32_t CountTextLinesInString(const char* s);  // CR count + 1
// Line `line` (0 first) without its CR; empty when there are fewer lines;
// a negative number gives line 0.
void GetLineNumber(const char* s, int16_t line, char* dst);
// Index of the first `c`; false and `pos` untouched when there is none.
bool GetCharPos(const char* s, char c, int32_t* pos);
// Index of the first occurrence of `sub`; `pos` is 666 when not found.
bool FindSubString(const char* s, const char* sub, int32_t* pos);
// Removes the first n characters.
void DeleteFromString(char* s, int32_t n);
// Inserts `ins` before position `pos`; the buffer must have room.
void InsertIntoString(char* s, int32_t pos, const char* ins);

bool IsCharInString(char c, const char* set);
uint16_t CountCharsOfTemplate(const char* s, const char* set);
// Every character of `s` found in `set` becomes `c`.
void ConvertCharsInString(char* s, const char* set, char c);
// Every character of `s` not found in `set` becomes `c`.
void ReplaceCharsNotInArray(char* s, const char* set, char c);
void SpacesToZeros(char* s);
void DeleteCharsInTemplate(char* s, const char* set);
// Removes leading characters of `set`; a text made only of them is kept.
void DeleteLeading(char* s, const char* set);
// Removes trailing characters of `set`; may leave an empty text.
void DeleteTrailing(char* s, const char* set);
// `src` without leading spaces and with inner runs of spaces cut to one.
void RemoveDoubleSpaces(char* dst, const char* src);
// Removes everything before the first digit 1..9; an emptied text is "0".
void RemoveUntilDigit(char* s);
// Cuts a decimal number to n significant digits behind the point; the
// digits in front of the point are never removed.
void KeepNDigits(char* s, unsigned char n);
void StringToUpperCase(char* s);  // ASCII letters only

// True when the first n bytes are equal (terminators are not special).
bool AreStringsEqual(const char* a, const char* b, int32_t n);
// Same length and equal ignoring the case of ASCII letters.
bool AreLowerCaseStringsEqual(const char* a, const char* b);

// ---------------------------------------------------------------------------
// C strings: numbers

// Decimal text to number: leading spaces and commas skipped, a run of signs
// (each '-' flips), then digits in 32-bit wrapping arithmetic. False and
// nothing stored when no digit follows. `end` is the index behind the digits.
bool StringToLong(const char* s, int32_t* value);
bool StringToLong(const char* s, int32_t* value, int32_t* end);
// "12.5" -> 12 and 5; false when there is no '.' (the integer part is still
// read) or the decimals are missing.
bool ExtractIntAndDecimal(const char* s, int32_t* intPart, int32_t* decimals);

// ---------------------------------------------------------------------------
// Length-prefixed strings

void PascalToC(const unsigned char* p, char* c);  // `c` needs 256 bytes
// `p` needs 256 bytes; a source over 255 characters is reported and cut.
void CToPascal(const char* c, unsigned char* p);
// Length + 1 rounded up to an even number.
int32_t GetPascalStringMemSize(const unsigned char* p);
void CopyPascalString(unsigned char* dst, const unsigned char* src);

// Byte-wise comparison (negative, 0, positive) narrowed to 16 bits.
int16_t _CompareTwoIntStrings(const char* a, const char* b);

// ---------------------------------------------------------------------------
// Four-character codes and hexadecimal

// True when `s` is given and exactly 4 characters long.
bool Validate4String(const char* s);
// The first four characters, first character in the high byte.
uint32_t PackStringToLong(const char* s);
// The four characters of `code`, high byte first, and a terminator (5 bytes).
void ExpandLongToString(uint32_t code, char* s);
// The lowest `digits` hexadecimal digits of `v`, zero-padded, upper case;
// places beyond the eighth are "0". `dst` needs digits + 1 bytes.
void ValueToHexString(uint32_t v, char* dst, uint16_t digits);
// Each byte as two digits, a space after every `group` bytes (0: none).
void DataToHexString(char* dst, const unsigned char* data, unsigned char group, uint16_t count);
// Each byte as one character: 0 a space, printable ASCII kept, others 0xE0.
void BinToString(const unsigned char* data, char* dst, int16_t count);

// ---------------------------------------------------------------------------
// Mac and Windows text

// In place, every byte from 0x80 up through the conversion table.
void ConvertMacToWinString(char* s);
void ConvertWinToMacString(char* s);
// Windows to Mac text: LF dropped, then the table. Writes at most `dstMax`
// characters (dst needs dstMax + 1 bytes), reads at most `srcMax`.
void SuperConvertWinToMacString(char* dst, const char* src, int32_t dstMax, int32_t srcMax);
// Mac to Windows text: CR becomes CR LF while both fit, else is dropped;
// then the table. Same limits as above.
void SuperConvertMacToWinString(char* dst, const char* src, int32_t dstMax, int32_t srcMax);
// Examines exactly `length` bytes.
EPCOrMacString IsPCOrMacString(const char* s, int32_t length);

// ===========================================================================
// Standard strings: the same ideas on std::string (8-bit characters).

// Fixed-point text with exactly `decimals` digits behind the point.
std::string ToString(double value, int decimals);
// Decimal text to number: first non-blank (space, comma) must be a sign or a
// digit, a digit must follow the run of signs; the value is read as atol
// reads it (so "--5" gives 0). `end` is the index behind the digits.
bool StringToLong(const std::string& s, int32_t& value, uint32_t& end);
bool StringToLong(const std::string& s, int32_t& value);
// Split at the first '.'; see the C form. "-4.89786" -> -4 and 89786.
bool ExtractIntAndDecimal(const std::string& s, int32_t& intPart, int32_t& decimals);

std::string PascalToString(const unsigned char* p);
// `p` needs 256 bytes; a string over 255 characters is reported and cut.
void StringToPascal(const std::string& s, unsigned char* p);

std::string ValueToHexString(uint32_t v, uint16_t digits);
std::string DataToHexString(const unsigned char* data, unsigned char group, uint16_t count);
std::string BinToString(const unsigned char* data, int16_t count);

void ConvertMacToWinString(std::string& s);
void ConvertWinToMacString(std::string& s);
std::string SuperConvertWinToMacString(const std::string& s);
std::string SuperConvertMacToWinString(const std::string& s);
EPCOrMacString IsPCOrMacString(const std::string& s);

// -1, 0 or 1; ASCII letters compared in lower case, bytes as signed 8-bit.
int StringCompareIgnoreCase(const std::string& a, const std::string& b);
void StringToUpperCase(std::string& s);
void StringToLowerCase(std::string& s);

void ReplaceCharsOf(std::string& s, const std::string& set, char c);
void ReplaceCharsNotOf(std::string& s, const std::string& set, char c);
uint32_t CountCharsOf(const std::string& s, const std::string& set);
void RemoveCharsOf(std::string& s, const std::string& set);
// From `start` up to the first character of `stops` at or after it.
std::string ExtractUntil(const std::string& s, uint32_t start, const std::string& stops);

void SpacesToZeros(std::string& s);
// Every run of spaces cut to one (a leading run keeps one space).
void RemoveDoubleSpaces(std::string& s);
void RemoveUntilDigit(std::string& s);
// A string made only of characters of `set` becomes empty.
void RemoveLeading(std::string& s, const std::string& set);
void RemoveTrailing(std::string& s, const std::string& set);
void PadLeft(std::string& s, uint32_t n, char c);
void PadRight(std::string& s, uint32_t n, char c);
void LimitStringSize(std::string& s, uint32_t n);
void MakeFixedSizeString(std::string& s, uint32_t n);

uint16_t CountTextLinesInString(const std::string& s);
std::string GetLineNumber(const std::string& s, int16_t line);

}  // namespace NSRavlin
