#pragma once
// The patch list file of a bank transfer (".pchList"): the file names of
// one bank's programs 1..99. Runs of occupied programs start with a line
// "k " (the program number), followed by one file name per line; an empty
// program ends a run. Lines end with CR LF.

#include <cstdint>
#include <string>
#include <vector>

class CFileManager2;

namespace PatchList {

constexpr size_t kProgramCount = 99;

constexpr const char* kListCorruptText = "List file corrupt";

// Reads the list from the text buffer of `file` into `list` (99 entries,
// an empty string for an empty program). False, with `error` set to the
// log line, when a number line is broken.
bool Parse(CFileManager2& file, std::vector<std::string>& list, std::string& error);

// Puts the list into the text buffer of `file`.
void Format(CFileManager2& file, const std::vector<std::string>& list);

// A list line is used as a file name in the list's folder: only a plain
// name is accepted (no "/", not "." or ".."); anything else is a missing
// file.
bool IsPlainName(const std::string& name);

// The flash place as the log shows it: bank + 1, then program + 1 as two
// digits (101 to 999).
std::string PlaceText(uint8_t bank, uint8_t program);

}  // namespace PatchList
