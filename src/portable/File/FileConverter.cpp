/*
 * Builds the bracketed and plain section names of older files and parses decimal numbers out of
 * their lines. The builders overwrite their output and keep nothing; the parser leaves its working
 * copy in the shared work string.
 */
#include "portable/File/FileConverter.h"

#include <cstdlib>

void CFileConverter::MakeHeader(const std::string& name, std::string& out) const { out = "[" + name + "]"; }

void CFileConverter::MakeMarker(const std::string& name, std::string& out, uint16_t number) const {
  out = "[" + name + std::to_string(number) + "]";
}

void CFileConverter::MakeModuleHeaderText(std::string& out, uint16_t number) const {
  out = "Module " + std::to_string(number);
}

int32_t CFileConverter::GetIndexLong(const std::string& text, size_t position) {
  fCaseStr = position < text.size() ? text.substr(position) : std::string();
  // Saturates instead of overflowing: huge numbers are merely out of range.
  int64_t value = 0;
  size_t i = 0;
  const bool negative = i < fCaseStr.size() && fCaseStr[i] == '-';
  if (negative || (i < fCaseStr.size() && fCaseStr[i] == '+')) ++i;
  // The bound is tested before a digit is added, so the value stays below 2.2e10 and fits 64 bits.
  for (; i < fCaseStr.size() && fCaseStr[i] >= '0' && fCaseStr[i] <= '9'; ++i)
    if (value <= INT32_MAX) value = value * 10 + (fCaseStr[i] - '0');
  if (value > INT32_MAX) value = INT32_MAX;
  return int32_t(negative ? -value : value);
}
