// A folder as the browser and a bank sent from a folder list it: an item
// whose name is bytes of any content (as another system may have written
// it) is listed with a name that fits the program's name field, in Mac
// Roman, ended within it; a file spec built from that name never fails
// outside the file layer's own errors.
//
// With more items, each is listed exactly once, also when the folder
// changes during the scan: an item added is not listed, and an item
// removed before its turn is passed over.
//
// Input: a flag byte (bit 0: the item is a folder; bit 1: two bytes follow,
// the count of more items, at most 400, and the folder changes while it
// is scanned), then the name.

#include <unistd.h>

#include <cstring>
#include <memory>
#include <set>
#include <algorithm>
#include <string>

#include "Core/Foundation/PortFile.h"
#include "FuzzTarget.h"

using namespace NSRavlin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  fuzztarget::CTaker taker(data, size);
  const uint8_t flags = taker.Byte();
  const bool folder = flags & 1;
  int more = 0;
  if (flags & 2) {
    more = taker.Byte() << 8;
    more = std::min(more | taker.Byte(), 400);
  }
  // What a POSIX folder can hold: no "/" or NUL, at most 255 bytes, not "." or "..".
  std::string name(reinterpret_cast<const char*>(taker.Data()), std::min<size_t>(taker.Size(), 255));
  for (char& c : name)
    if (c == '/' || c == '\0') c = '_';
  if (name.empty() || name == "." || name == "..") return 0;

  const fs::path dir = fuzztarget::TempDir() / "listing";
  std::error_code error;
  fs::remove_all(dir, error);
  fs::create_directories(dir, error);
  const fs::path item = dir / name;
  if (folder) {
    fs::create_directories(item, error);
  } else {
    fuzztarget::WriteFile(item, nullptr, 0);
  }

  // Numbered items "#0" ...: the first step adds "#added" and removes the
  // last numbered item.
  const auto numbered = [&](int i) { return "#" + std::to_string(i); };
  if (more > 0 && name.starts_with('#')) return 0;  // could be taken for one of them
  for (int i = 0; i < more; ++i) fuzztarget::WriteFile(dir / numbered(i), nullptr, 0);

  CDirSpec spec = CDirSpec::MacFromPath(dir.string());
  CDirScanner scanner(&spec);
  int count = 0;
  std::set<std::string> seen;
  std::string first;
  while (CFileInfo* raw = scanner.CreateFileInfoAndStepToNext()) {
    const std::unique_ptr<CFileInfo> info(raw);
    if (count++ == 0) first = info->fFileNameWithExtension;
    if (count == 1 && more > 0) {
      fuzztarget::WriteFile(dir / "#added", nullptr, 0);
      fs::remove(dir / numbered(more - 1), error);
    }
    const char* listed = info->fFileNameWithExtension;
    if (std::memchr(listed, 0, sizeof info->fFileNameWithExtension) == nullptr) std::abort();
    if (listed[0] == 0 || !seen.insert(listed).second) std::abort();
    if (more > 0 && listed[0] == '#') {
      if (std::strcmp(listed, "#added") == 0 || info->fIsDirectoryFlag) std::abort();
    } else if (info->fIsDirectoryFlag != folder) {
      std::abort();
    }
    std::unique_ptr<CFileSpec> file(spec.BuildFileSpecForFileInDir(listed));
    (void)spec.DoesDirItemExist(listed);
  }
  // The removed item is listed only when it came first.
  const bool removedFirst = more > 0 && first == numbered(more - 1);
  if (count != 1 + more - (more > 0 && !removedFirst ? 1 : 0)) std::abort();
  return 0;
}
