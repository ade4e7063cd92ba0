// A resource file of any content, opened as the program opens one: it is
// refused whole (a reason given, the current file unchanged) or accepted,
// and then every resource its index names is exactly those bytes of the
// file. Its version resource is read too.
//
// Input: a flag byte (bit 0: put the checksum right, so that damage
// reaches the checks behind it), then the file.

#include <algorithm>
#include <cstring>
#include <string>

#include "Core/Foundation/OpenResourceFile.h"
#include "Core/Foundation/PosixResourceFile.h"
#include "Core/Foundation/ResourceFileFormat.h"
#include "FuzzTarget.h"

using namespace NSRavlin;
namespace format = NSRavlin::ResourceFileFormat;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int16_t kept = [] {
    const int16_t refNum = MacNewMemoryResFile();
    MacSetResource(refNum, "KEEP", 1, "kept", 4);
    return refNum;
  }();
  if (size == 0) return 0;
  fuzztarget::Bytes file(data + 1, data + size);
  if ((data[0] & 1) && file.size() >= format::kHeaderSize)
    format::Write32(file.data() + 12, format::Crc32(file.data() + format::kHeaderSize, file.size() - format::kHeaderSize));
  const std::filesystem::path path = fuzztarget::TempDir() / "file.rsrc";
  fuzztarget::WriteFile(path, file.data(), file.size());

  MacUseResFile(kept);
  std::string problem;
  const int16_t refNum = MacOpenResFile(path.string(), &problem);
  if (refNum < 0) {
    if (problem.empty() || MacCurResFile() != kept) std::abort();
  } else {
    // Every entry the index states, inside the file and with its bytes.
    const uint32_t count = format::Read32(file.data() + 8);
    for (uint64_t i = 0; i < count; ++i) {
      const uint64_t at = format::kHeaderSize + i * format::kIndexEntrySize;
      if (at + format::kIndexEntrySize > file.size()) std::abort();
      const uint8_t* e = file.data() + at;
      const uint32_t offset = format::Read32(e + 8), length = format::Read32(e + 12);
      const std::vector<unsigned char>* resource = MacFindResource(refNum, format::Read32(e), int16_t(format::Read16(e + 4)));
      if (!resource || resource->size() != length) std::abort();
      if (length && (uint64_t(offset) + length > file.size() ||
                     !std::equal(resource->begin(), resource->end(), file.begin() + long(offset))))
        std::abort();
    }
    {
      COpenResourceFile opened(refNum);
      uint16_t major = 0, minor = 0, revision = 0, internal = 0;
      CFileVersion::EStage stage = CFileVersion::kRelease;
      delete[] opened.MacGetFileVersion(&major, &minor, &revision, &internal, &stage);
      (void)opened.GetRavlinFileVersion();
    }
    MacCloseResFile(refNum);
  }
  const std::vector<unsigned char>* keep = MacFindResource(kept, format::Read32(reinterpret_cast<const uint8_t*>("KEEP")), 1);
  if (!keep || keep->size() != 4) std::abort();
  return 0;
}
