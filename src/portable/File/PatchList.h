#pragma once
// The patch list file of a bank transfer (".pchList"): the file names of
// one bank's programs 1..99. Runs of occupied programs start with a line
// "k " (the program number), followed by one file name per line; an empty
// program ends a run. Lines are written with CR LF and read through the
// text layer, which takes an LF alone as a line end too.

#include <cstdint>
#include <string>
#include <vector>

class CFileManager2;
namespace NSRavlin {
class CFileSpec;
}

namespace PatchList {

constexpr size_t kProgramCount = 99;

constexpr const char* kListCorruptText = "List file corrupt";
constexpr const char* kCantReadText = "Can't read dump file";
constexpr const char* kCantWriteText = "Could not write list file";

// Reads the list from the text buffer of `file` into `list` (99 entries,
// an empty string for an empty program). False, with `error` set to the
// log line, when a number line is broken.
bool Parse(CFileManager2& file, std::vector<std::string>& list, std::string& error);

// Whether a name comes back unchanged from a list file: it holds ".pch"
// (in any letter case, as every name of a patch file may) and no line
// break. Names are read exactly as written, spaces included.
bool IsListableName(const std::string& name);

// Puts the list into the text buffer of `file`.
void Format(CFileManager2& file, const std::vector<std::string>& list);

// The list file through the text layer. False, with `error` set to the
// log line, when it cannot be read or is corrupt.
bool ReadFile(const NSRavlin::CFileSpec& spec, std::vector<std::string>& list, std::string& error);
// Replaces the list file only once the new one is complete, so a failed
// write keeps the old list. A name that is not listable is refused.
bool WriteFile(const NSRavlin::CFileSpec& spec, const std::vector<std::string>& list, std::string& error);

constexpr const char* kNoPatchFilesText = "Can't find any patch files in the folder.";
constexpr const char* kTooManyPatchFilesText = "Too many patch files in the folder.";

// The list of a folder sent as a bank: the names ending in ".pch" (in any
// letter case), in ascending byte order, the first 99, padded with empty
// programs. False, with `log` holding the line, when there is no patch
// file; with more than 99, `log` holds the warning and the result is true.
bool FromFolderNames(const std::vector<std::string>& names, std::vector<std::string>& list, std::string& log);

// A list line is used as a file name in the list's folder: only a plain
// name is accepted (no "/", not "." or ".."); anything else is a missing
// file.
bool IsPlainName(const std::string& name);

// The names under which a list entry's file is looked for in the list's
// folder, in turn: the entry, the entry without ".pch" (in any letter
// case), and, for an entry with a leading space, both again without it
// (as older readers took them). Only plain names.
std::vector<std::string> FileCandidates(const std::string& entry);

// The flash place as the log shows it: bank + 1, then program + 1 as two
// digits (101 to 999).
std::string PlaceText(uint8_t bank, uint8_t program);

}  // namespace PatchList
