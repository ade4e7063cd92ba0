// Text resources of any content, as the program reads its texts: an
// entry comes back within the caller's length or empty. The same bytes as
// a version resource and as a list of Pascal strings give a result or
// nothing, never a read past their end.
//
// Input: a byte choosing the entry and length to ask for, then the resource.

#include <cstring>
#include <string>
#include <vector>

#include "Core/Foundation/Exceptions.h"
#include "Core/Foundation/OpenResourceFile.h"
#include "Core/Foundation/PosixResourceFile.h"
#include "Core/Foundation/StringResource.h"
#include "FuzzTarget.h"

using namespace NSRavlin;

namespace {

constexpr int16_t kResourceID = 1000;

void CheckText(const std::vector<char>& text, int32_t maxLength) {
  if (std::strlen(text.data()) > size_t(maxLength)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int16_t memory = [] {
    const int16_t refNum = MacNewMemoryResFile();
    MacSetApplicationResFile(refNum);
    CStringManager::gStringMgr = new CStringManager;
    return refNum;
  }();
  fuzztarget::CTaker taker(data, size);
  const uint8_t choice = taker.Byte();
  const int32_t maxLength = (choice & 0x80) ? kMaxResourceStringLength : choice & 0x3F;
  const int indexes[] = {0, 1, 2, 999, (choice & 0x40) ? 12 : 5};

  MacSetResource(memory, "RSTR", kResourceID, taker.Data(), taker.Size());
  CStringManager::gStringMgr->Flush();
  for (int index : indexes) {
    std::vector<char> text(size_t(maxLength) + 1, '\x55');
    try {
      GetMaxedResourceString(400000000 + kResourceID * 1000 + index, text.data(), maxLength);
    } catch (const XNotFound&) {
      if (taker.Size() != 0) std::abort();  // only an empty resource is a missing one
      break;
    }
    CheckText(text, maxLength);
  }

  MacSetResource(memory, "vers", 1, taker.Data(), taker.Size());
  MacSetResource(memory, "STR#", 128, taker.Data(), taker.Size());
  COpenResourceFile file(memory);
  uint16_t major = 0, minor = 0, revision = 0, internal = 0;
  CFileVersion::EStage stage = CFileVersion::kRelease;
  if (char* version = file.MacGetFileVersion(&major, &minor, &revision, &internal, &stage)) {
    if (taker.Size() < 7 || std::strlen(version) > taker.Size() - 7) std::abort();
    delete[] version;
  }
  (void)file.GetRavlinFileVersion();
  std::vector<char> text(size_t(maxLength) + 1, 'x');
  file.ReadString(int16_t(int(choice % 16) - 2), text.data(), maxLength);
  CheckText(text, maxLength);
  return 0;
}
