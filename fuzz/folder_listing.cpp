// A folder as the browser and a bank sent from a folder list it: an item
// whose name is bytes of any content (as another system may have written
// it) is listed with a name that fits the program's name field, in Mac
// Roman, ended within it; a file spec built from that name never fails
// outside the file layer's own errors.
//
// Input: a flag byte (bit 0: the item is a folder), then the name.

#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>

#include "Core/PortFile.h"
#include "FuzzTarget.h"

using namespace NSRavlin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  fuzztarget::CTaker taker(data, size);
  const bool folder = taker.Byte() & 1;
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

  CDirSpec spec = CDirSpec::MacFromPath(dir.string());
  CDirScanner scanner(&spec);
  int count = 0;
  while (CFileInfo* raw = scanner.CreateFileInfoAndStepToNext()) {
    const std::unique_ptr<CFileInfo> info(raw);
    if (++count > 1) std::abort();
    const char* listed = info->fFileNameWithExtension;
    if (std::memchr(listed, 0, sizeof info->fFileNameWithExtension) == nullptr) std::abort();
    if (listed[0] == 0 || info->fIsDirectoryFlag != folder) std::abort();
    std::unique_ptr<CFileSpec> file(spec.BuildFileSpecForFileInDir(listed));
    (void)spec.DoesDirItemExist(listed);
  }
  if (count != 1) std::abort();
  return 0;
}
