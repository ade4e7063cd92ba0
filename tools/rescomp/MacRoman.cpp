/*
 * Converts one code point at a time and stops at the first that cannot be decoded or has no code;
 * `macRoman` then holds the characters converted before it.
 */
#include "MacRoman.h"

#include <cstdio>

#include "Core/Foundation/MacRomanTable.h"

namespace rescomp {

bool Utf8ToMacRoman(const std::string& utf8, std::string* macRoman, SConversionError* error) {
  namespace table = NSRavlin::MacRoman;
  macRoman->clear();
  size_t i = 0;
  while (i < utf8.size()) {
    // Decoding moves `i` on, so the start is kept to report the character's first byte and to
    // quote its bytes in the message.
    const size_t start = i;
    const int32_t codePoint = table::DecodeUtf8(utf8, &i);
    if (codePoint < 0) {
      error->fByteOffset = start;
      error->fWhat = "invalid UTF-8";
      return false;
    }
    const int code = table::CodeFor(uint32_t(codePoint));
    if (code < 0) {
      char what[120];
      std::snprintf(what, sizeof what, "character U+%04X '%s' has no Mac Roman code", unsigned(codePoint),
                    utf8.substr(start, i - start).c_str());
      error->fByteOffset = start;
      error->fWhat = what;
      return false;
    }
    macRoman->push_back(char(code));
  }
  return true;
}

}  // namespace rescomp
