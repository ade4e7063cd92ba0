// The bank transfer's list of programs, from both places it comes from:
// a patch list file of any content gives exactly 99 programs (a patch file
// name or empty each) or "List file corrupt"; a folder's names give the
// first 99 patch files in byte order, or no list when there is none. A
// bank taken from flash names its files after the synthesizer's patch
// names: any name gives a plain file name, and the list written of them
// reads back the same names.
//
// Input: a mode byte (bit 0: the list file read through a file; bit 1:
// the input is a folder listing, names split at NUL bytes; bit 2: the input
// is a bank's patch names from the synthesizer, split at 0xFF), then the data.

#include <string>
#include <vector>

#include "Core/Foundation/PortFile.h"
#include "FuzzTarget.h"
#include "portable/File/FileManager2.h"
#include "portable/File/PatchList.h"
#include "portable/Utility/AssortedUtils.h"

namespace {

void CheckList(const std::vector<std::string>& list) {
  if (list.size() != PatchList::kProgramCount) std::abort();
  for (const std::string& name : list) {
    if (name.empty()) continue;
    if (Utils::FindPatchFileExtention(name) == std::string::npos) std::abort();  // in any case
  }
}

void ReadList(const uint8_t* data, size_t size, bool throughFile) {
  std::vector<std::string> list{"kept"};
  std::string error;
  bool ok = false;
  if (throughFile) {
    const std::filesystem::path path = fuzztarget::TempDir() / "in.pchList";
    fuzztarget::WriteFile(path, data, size);
    ok = PatchList::ReadFile(NSRavlin::CFileSpec::MacFromPath(path.string()), list, error);
  } else {
    CFileManager2 file;
    file.Init();
    file.Put(std::string(reinterpret_cast<const char*>(data), size));
    ok = PatchList::Parse(file, list, error);
  }
  if (!ok) {
    if (error != PatchList::kListCorruptText && error != PatchList::kCantReadText) std::abort();
    return;
  }
  CheckList(list);
}

void ReadFolder(const uint8_t* data, size_t size) {
  std::vector<std::string> names;
  std::string name;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      names.push_back(name);
      name.clear();
    } else {
      name.push_back(char(data[i]));
    }
  }
  names.push_back(name);
  std::vector<std::string> list;
  std::string log;
  if (!PatchList::FromFolderNames(names, list, log)) {
    if (log != PatchList::kNoPatchFilesText) std::abort();
    return;
  }
  if (list.size() != PatchList::kProgramCount) std::abort();
  for (size_t i = 1; i < list.size(); ++i)
    if (!list[i].empty() && list[i] < list[i - 1]) std::abort();
}

// A bank's patch names (split at byte 0xFF; an empty one is an empty
// program) named as the upload names their files, written as a list and
// read back: every name comes back exactly, and is the first file the
// download looks for.
void NameUploadedBank(const uint8_t* data, size_t size) {
  std::vector<std::string> list;
  std::string patchName;
  const auto add = [&] {
    if (patchName.empty()) {
      list.emplace_back();
      return;
    }
    const std::string name = Utils::MakeFileNameFromPatchName(patchName) + ".pch";
    if (!PatchList::IsPlainName(name) || !PatchList::IsListableName(name) || name.find(':') != std::string::npos)
      std::abort();
    if (PatchList::FileCandidates(name).front() != name) std::abort();
    list.push_back(name);
  };
  for (size_t i = 0; i < size && list.size() < PatchList::kProgramCount; ++i) {
    if (data[i] == 0xFF) {
      add();
      patchName.clear();
    } else {
      patchName.push_back(char(data[i]));
    }
  }
  if (list.size() < PatchList::kProgramCount) add();
  list.resize(PatchList::kProgramCount);

  CFileManager2 file;
  file.Init();
  PatchList::Format(file, list);
  std::vector<std::string> read;
  std::string error;
  if (!PatchList::Parse(file, read, error) || read != list) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzztarget::CTaker taker(data, size);
  const uint8_t mode = taker.Byte();
  if (mode & 4)
    NameUploadedBank(taker.Data(), taker.Size());
  else if (mode & 2)
    ReadFolder(taker.Data(), taker.Size());
  else
    ReadList(taker.Data(), taker.Size(), mode & 1);
  return 0;
}
