#pragma once
// UTF-8 to Mac OS Roman, the program's 8-bit character set. Resource texts are
// written in UTF-8 and stored in Mac Roman; a character without a Mac Roman
// code is an error, never a silent substitute.

#include <cstddef>
#include <string>

namespace rescomp {

struct SConversionError {
  size_t fByteOffset = 0;  // where in the UTF-8 text the problem starts
  std::string fWhat;       // "invalid UTF-8" or the character that has no code
};

// Converts `utf8`; false with `error` filled when a byte sequence is not UTF-8
// or a character has no Mac Roman code.
bool Utf8ToMacRoman(const std::string& utf8, std::string* macRoman, SConversionError* error);

}  // namespace rescomp
