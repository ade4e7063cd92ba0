/*
 * Gathers stateless helpers that turn stored bytes into enum values and back, numbers and resource
 * ids into text, patch names into file names and back, and module types into help ids. A context,
 * cable colour or morph byte with no matching constant becomes a fixed fallback. The functions
 * that clean a name change it in place and return whether they altered it.
 */
#include "portable/Utility/AssortedUtils.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <iomanip>
#include <sstream>

#include "Core/Foundation/Debug.h"
#include "Core/Foundation/PortFile.h"
#include "Core/Foundation/PortString.h"
#include "Core/Foundation/Rect.h"
#include "Core/Foundation/StringResource.h"
#include "portable/Utility/EditorConstants.h"

namespace Utils {

// Runs from the blank to the closing brace; the tilde is left out and so counts as a foreign
// character.
const char kQuorvexChars[] =
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
    "abcdefghijklmnopqrstuvwxyz{|}";

namespace {

constexpr std::string::size_type kMaxPatchNameLength = 16;
// The editor's resource texts are read cut to this length.
constexpr int32_t kMaxResourceTextLength = 100;

// Characters that cannot stand inside one file name: the path separators of
// the platforms the files travel between, and the terminator.
// Separators, and control characters: a line break would split the
// name's line in a patch list.
bool IsFileNameBreaker(char c) {
  // As a signed char a byte above 127 would be negative and pass for a control character.
  const auto byte = static_cast<unsigned char>(c);
  return c == '/' || c == ':' || byte < 0x20 || byte == 0x7F;
}

}  // namespace

// ---------------------------------------------------------------- conversions

EContext UByteToContext(unsigned char value) {
  switch (value) {
    case 0: return kMono;
    case 1: return kPoly;
    case 2: return kToolbar;
  }
  // An unknown byte is reported and then read as kPoly.
  _Assert("AssortedUtils", 39);
  return kPoly;
}

unsigned char ContextToUByte(EContext context) {
  if (context > kToolbar) _Assert("AssortedUtils", 45);
  return static_cast<unsigned char>(context);
}

// Tells zero from the rest: 2, which UByteToContext reads as kToolbar, gives kPoly here without an
// assertion.
EContext UByteToPolyPart(unsigned char value) { return value == 0 ? kMono : kPoly; }

EContext BoolToPolyPart(bool isPoly) { return isPoly ? kPoly : kMono; }

// True for kToolbar as well as kPoly.
bool PolyPartToBool(EContext context) { return context != kMono; }

ECableColor ULongToCableColor(uint32_t value) {
  return value < kCableColorNoSignal ? static_cast<ECableColor>(value) : kCableColorNoSignal;
}

unsigned char KeyboardMorphAssignToUByte(EKeyboardMorphAssign assign) {
  // The stored bytes are spelled out here, while UByteToKeyboardMorphAssign casts them back. The
  // round trip holds as long as kVelocity is 1 and kNote is 2 in the enum.
  switch (assign) {
    case kVelocity: return 1;
    case kNote: return 2;
    default: return 0;
  }
}

EKeyboardMorphAssign UByteToKeyboardMorphAssign(unsigned char value) {
  return value <= kNote ? static_cast<EKeyboardMorphAssign>(value) : kOff;
}

// -------------------------------------------------------------- number texts

std::string IntToStr(int32_t value) { return std::to_string(value); }

std::string FloatToStr(double value, unsigned char decimals) {
  std::ostringstream text;
  // Keeps trailing zeros and avoids exponents: 1.5 with two decimals is "1.50".
  text << std::fixed << std::setprecision(decimals) << value;
  return text.str();
}

// ------------------------------------------------------------ resource texts

void GetResourceString(int32_t stringID, std::string& text) {
  // One byte longer than the limit and filled with zeros, so a text of full length still ends
  // properly.
  char buffer[kMaxResourceTextLength + 1] = {};
  NSRavlin::GetMaxedResourceString(stringID, buffer, kMaxResourceTextLength);
  text = buffer;
}

std::string GetResourceString(int32_t stringID) {
  std::string text;
  GetResourceString(stringID, text);
  return text;
}

// --------------------------------------------------------------------- names

bool IsQuorvexChar(char c) {
  // Needed because strchr finds the terminator too and would accept a zero byte.
  if (c == '\0') return false;
  return std::strchr(kQuorvexChars, c) != nullptr;
}

bool RemoveNonQuorvexChars(std::string& text) {
  bool replaced = false;
  for (char& c : text) {
    if (!IsQuorvexChar(c)) {
      // A blank takes the character's place, so the length stays the same: "a~b" becomes "a b".
      c = ' ';
      replaced = true;
    }
  }
  return replaced;
}

// Finds the first occurrence anywhere in the text, in either case. Only the text is lowered, so
// kPatchFileExtention itself must be in lower case; the -1 leaves its terminator out of the
// comparison.
std::string::size_type FindPatchFileExtention(const std::string& text) {
  const auto found =
      std::search(text.begin(), text.end(), std::begin(kPatchFileExtention), std::end(kPatchFileExtention) - 1,
                   [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
  return found == text.end() ? std::string::npos : std::string::size_type(found - text.begin());
}

bool EndsWithPatchFileExtention(const std::string& text) {
  const std::string::size_type length = std::strlen(kPatchFileExtention);
  // Searches just the tail, so an extension earlier in the name does not count. The size test
  // comes first because the subtraction would wrap around on a shorter text.
  return text.size() >= length && FindPatchFileExtention(text.substr(text.size() - length)) == 0;
}

void RemovePatchFileExtention(std::string& text) {
  if (EndsWithPatchFileExtention(text)) text.erase(text.size() - std::strlen(kPatchFileExtention));
}

std::string MakePatchNameFromFileName(const NSRavlin::CFileSpec& file) {
  char buffer[NSRavlin::kMaxFileNameLength + 1] = {};
  file.GetFileNameOnly(buffer);
  std::string name = buffer;
  // Must come before the cut to 16 characters, which could otherwise leave a piece of the
  // extension in the name.
  RemovePatchFileExtention(name);
  if (name.size() > kMaxPatchNameLength) name.resize(kMaxPatchNameLength);
  // Can turn a name into blanks alone, so the test for a visible name has to follow it.
  RemoveNonQuorvexChars(name);
  // A patch needs a name that can be seen.
  if (name.find_first_not_of(' ') == std::string::npos) name = kNewPatchName;
  return name;
}

std::string MakeFileNameFromPatchName(const std::string& patchName) {
  std::string fileName = patchName;
  // Characters are dropped, not replaced: "A/B" becomes "AB", so two different patch names can end
  // in the same file name.
  RemoveNonFileChars(fileName);
  // An empty name, or one of separators only, must still name a file.
  if (fileName.empty()) fileName.push_back('_');
  return fileName;
}

bool RemoveNonFileChars(std::string& text) {
  const std::string::size_type before = text.size();
  std::erase_if(text, IsFileNameBreaker);
  return text.size() != before;
}

// ------------------------------------------------------ help ids and geometry

uint32_t GetContextHelpIDForModule(unsigned char moduleType) {
  // Each module type has a block of 100 ids: type 7 starts at 1700.
  return static_cast<uint32_t>(moduleType) * 100 + 1000;
}

uint32_t GetContextHelpIDForParameter(unsigned char moduleType, unsigned char paramNo) {
  // The block's first id belongs to the module, so parameter 0 of type 7 is 1701. Numbers up to 98
  // stay inside the block; 99 would give 1800, the id of type 8.
  return GetContextHelpIDForModule(moduleType) + paramNo + 1;
}

TPixel GetRectCenter(const NSRavlin::CLocalRect& rect) {
  // Added in 32 bits, since 30000 + 32000 does not fit in 16 while the half, 31000, does. The
  // division rounds towards zero, so edges -3 and 0 give -1.
  const int32_t x = (static_cast<int32_t>(rect.fLeft) + rect.fRight) / 2;
  const int32_t y = (static_cast<int32_t>(rect.fTop) + rect.fBottom) / 2;
  return TPixel{static_cast<int16_t>(x), static_cast<int16_t>(y)};
}

}  // namespace Utils
