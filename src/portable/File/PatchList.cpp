#include "portable/File/PatchList.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include <exception>

#include "portable/File/EditorFileTypes.h"
#include "portable/File/FileManager2.h"
#include "portable/Utility/AssortedUtils.h"
#include "portable/Utility/EditorConstants.h"

namespace PatchList {

namespace {

// A decimal number after optional white space; anything after it is
// ignored. False when the line holds no number or one far out of range.
bool ReadProgramNumber(const std::string& line, int32_t& number) {
  size_t pos = 0;
  while (pos < line.size() && std::isspace(static_cast<unsigned char>(line[pos]))) ++pos;
  bool negative = false;
  if (pos < line.size() && (line[pos] == '-' || line[pos] == '+')) negative = line[pos++] == '-';
  if (pos >= line.size() || !std::isdigit(static_cast<unsigned char>(line[pos]))) return false;
  int64_t value = 0;
  while (pos < line.size() && std::isdigit(static_cast<unsigned char>(line[pos]))) {
    value = value * 10 + (line[pos++] - '0');
    if (value > 1000000) value = 1000000;  // far above any program; no overflow
  }
  number = static_cast<int32_t>(negative ? -value : value);
  return true;
}

bool IsBlank(const std::string& line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

}  // namespace

bool IsListableName(const std::string& name) {
  return Utils::FindPatchFileExtention(name) != std::string::npos && name.find_first_of("\r\n") == std::string::npos &&
         name.find('\0') == std::string::npos;
}

bool Parse(CFileManager2& file, std::vector<std::string>& list, std::string& error) {
  list.clear();
  std::string line;
  while (list.size() < kProgramCount) {
    line.clear();
    // A file name is taken exactly as it stands: a leading space belongs
    // to the name the upload wrote (the line reader would drop it).
    if (!file.GetLineAsIs(line)) break;
    if (IsBlank(line)) continue;
    if (Utils::FindPatchFileExtention(line) != std::string::npos) {  // a file name; any other line is a number
      list.push_back(line);
      continue;
    }
    int32_t number = 0;
    const int32_t next = static_cast<int32_t>(list.size()) + 1;
    if (!ReadProgramNumber(line, number) || number < next || number > static_cast<int32_t>(kProgramCount)) {
      error = kListCorruptText;
      return false;
    }
    list.resize(static_cast<size_t>(number - 1));
  }
  list.resize(kProgramCount);
  return true;
}

void Format(CFileManager2& file, const std::vector<std::string>& list) {
  bool inRun = false;
  for (size_t k = 1; k <= list.size() && k <= kProgramCount; ++k) {
    const std::string& name = list[k - 1];
    if (name.empty()) {
      inRun = false;
      continue;
    }
    if (!inRun) file.PutLine(std::to_string(k) + " ");
    inRun = true;
    file.PutLine(name);
  }
}

bool ReadFile(const NSRavlin::CFileSpec& spec, std::vector<std::string>& list, std::string& error) {
  CFileManager2 file;
  try {
    file.Init();
    file.Open(spec);
    file.Read();
    file.Close();
  } catch (const std::exception&) {
    error = kCantReadText;
    return false;
  }
  return Parse(file, list, error);
}

bool WriteFile(const NSRavlin::CFileSpec& spec, const std::vector<std::string>& list, std::string& error) {
  // A name the reader would take otherwise would send another file, or
  // none, when the bank goes back down.
  if (!std::all_of(list.begin(), list.end(), [](const std::string& name) { return name.empty() || IsListableName(name); })) {
    error = kCantWriteText;
    return false;
  }
  CFileManager2 file;
  try {
    file.Init();
    Format(file, list);
    file.Create(spec, kMacCreator, kPatchListFileType);
    file.Write();
    file.Close();
  } catch (const std::exception&) {
    error = kCantWriteText;
    return false;
  }
  return true;
}

std::vector<std::string> FileCandidates(const std::string& entry) {
  std::string plain = entry;
  Utils::RemovePatchFileExtention(plain);
  std::vector<std::string> names{entry, plain};
  // Lists were once read without the first leading space of a line.
  if (entry.starts_with(' ')) {
    names.push_back(entry.substr(1));
    names.push_back(plain.substr(1));
  }
  std::erase_if(names, [](const std::string& name) { return !IsPlainName(name); });
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

bool FromFolderNames(const std::vector<std::string>& names, std::vector<std::string>& list, std::string& log) {
  list.clear();
  log.clear();
  for (const std::string& name : names)
    if (name.size() > std::strlen(kPatchFileExtention) && Utils::EndsWithPatchFileExtention(name))
      list.push_back(name);
  if (list.empty()) {
    log = kNoPatchFilesText;
    return false;
  }
  std::sort(list.begin(), list.end());
  if (list.size() > kProgramCount) log = kTooManyPatchFilesText;
  list.resize(kProgramCount);
  return true;
}

bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

std::string PlaceText(uint8_t bank, uint8_t program) {
  char text[16];
  std::snprintf(text, sizeof text, "%u%02u", bank + 1u, program + 1u);
  return text;
}

}  // namespace PatchList
