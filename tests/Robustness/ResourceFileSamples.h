#pragma once
// Well-formed resource files for the resource reader's robustness tests and
// the fuzz targets' seeds.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Core/Foundation/ResourceFileFormat.h"

namespace samples {

using Bytes = std::vector<unsigned char>;
namespace format = NSRavlin::ResourceFileFormat;

struct SResource {
  const char* fType;
  int16_t fID;
  Bytes fData;
};

// A well-formed file of the resources, in index order.
inline Bytes BuildFile(std::vector<SResource> resources) {
  std::sort(resources.begin(), resources.end(), [](const SResource& a, const SResource& b) {
    const uint32_t ta = format::Read32(reinterpret_cast<const uint8_t*>(a.fType));
    const uint32_t tb = format::Read32(reinterpret_cast<const uint8_t*>(b.fType));
    return ta != tb ? ta < tb : a.fID < b.fID;
  });
  const size_t indexEnd = format::kHeaderSize + resources.size() * format::kIndexEntrySize;
  Bytes file(indexEnd, 0);
  format::Write32(file.data(), format::kMagic);
  format::Write16(file.data() + 4, format::kFormatVersion);
  format::Write32(file.data() + 8, uint32_t(resources.size()));
  for (size_t i = 0; i < resources.size(); ++i) {
    uint8_t* entry = file.data() + format::kHeaderSize + i * format::kIndexEntrySize;
    std::memcpy(entry, resources[i].fType, 4);
    format::Write16(entry + 4, uint16_t(resources[i].fID));
    format::Write32(entry + 8, uint32_t(file.size()));
    format::Write32(entry + 12, uint32_t(resources[i].fData.size()));
    file.insert(file.end(), resources[i].fData.begin(), resources[i].fData.end());
  }
  return file;
}

// Puts the checksum right, so that damage behind the header reaches the
// index checks instead of failing the checksum.
inline void FixChecksum(Bytes& file) {
  if (file.size() < format::kHeaderSize) return;
  format::Write32(file.data() + 12,
                  format::Crc32(file.data() + format::kHeaderSize, file.size() - format::kHeaderSize));
}

}  // namespace samples
