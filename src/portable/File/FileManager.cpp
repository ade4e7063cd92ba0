/*
 * Reads and writes marker-based text on the stream's buffer and position. Writers append words to
 * the buffer and Create puts the whole buffer into the file, so the text has to be built before
 * it. Finding or writing a marker also sets the end marker that the nameless calls use. One is
 * held at a time, so an inner section replaces it and the outer one is closed by name.
 */
#include "portable/File/FileManager.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <system_error>

namespace {

constexpr const char* kEmptyText = "#empty!";

}  // namespace

void CFileManager::Create(const NSRavlin::CFileSpec& file, const NSRavlin::CFileCreator& creator,
                          const NSRavlin::CFileType& type) {
  CFileStream::Create(file, creator, type);
  Write();
}

bool CFileManager::FindMarker(const std::string& name) {
  if (!FindValueAndMove(MarkerOf(name))) return false;
  fEndStr = EndMarkerOf(name);
  return true;
}

// The position stays where it is, so several names can be tried in turn.
bool CFileManager::IsMarker(const std::string& name) { return CompareValue(MarkerOf(name)); }

bool CFileManager::IsEndMarker() { return CompareValue(fEndStr); }

bool CFileManager::IsEndMarker(const std::string& name) { return CompareValue(EndMarkerOf(name)); }

bool CFileManager::IsValue(const std::string& text) { return CompareValue(text); }

void CFileManager::WriteMarker(const std::string& name) {
  fEndStr = EndMarkerOf(name);
  WriteLine(MarkerOf(name));
}

void CFileManager::WriteEndMarker() { WriteLine(fEndStr); }

void CFileManager::WriteEndMarker(const std::string& name) { WriteLine(EndMarkerOf(name)); }

void CFileManager::WriteValue(const std::string& text) { PutValue(text.empty() ? kEmptyText : text); }

void CFileManager::WriteValue(int32_t value) { WriteValue(std::to_string(value)); }

void CFileManager::WriteValue(bool value) { WriteValue(std::string(value ? "true" : "false")); }

void CFileManager::WriteLine(const std::string& text) {
  WriteValue(text);
  WriteNewLine();
}

void CFileManager::WriteLine(int32_t value) {
  WriteValue(value);
  WriteNewLine();
}

void CFileManager::WriteLine(bool value) {
  WriteValue(value);
  WriteNewLine();
}

void CFileManager::WriteNewLine() { PutValue("\r\n"); }

void CFileManager::WriteBlank() { PutValue(" "); }

void CFileManager::GetToEndOfLine(std::string& text) {
  CFileStream::GetToEndOfLine(text);
  // GetValue makes no such change and yields the word "#empty!" itself.
  if (text == kEmptyText) text.clear();
}

int32_t CFileManager::GetLong() {
  GetValue(fCaseStr);
  // As atol in the classic locale; a number beyond 32 bits stops at the
  // nearest end of the range.
  const char* digits = fCaseStr.data();
  const char* end = digits + fCaseStr.size();
  // from_chars takes no plus sign, so "+12" is read from the 1. "+-5" keeps its plus and gives 0.
  if (end - digits >= 2 && digits[0] == '+' && digits[1] != '-') ++digits;
  int64_t value = 0;
  const auto result = std::from_chars(digits, end, value);
  if (result.ec == std::errc::result_out_of_range) return digits[0] == '-' ? INT32_MIN : INT32_MAX;
  if (result.ec != std::errc()) return 0;
  // from_chars reports only numbers beyond 64 bits; 3000000000 fits those and is cut to 2147483647
  // here.
  return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

bool CFileManager::GetBool() {
  GetValue(fCaseStr);
  return fCaseStr == "true";
}
