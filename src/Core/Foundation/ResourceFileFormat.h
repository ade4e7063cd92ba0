#pragma once
// Layout of the application's resource file, shared by the resource compiler
// (tools/rescomp) and the reader (Core/PosixResourceFile), so the two can
// never disagree. Header only: the compiler links nothing of the framework.
//
// All numbers are big-endian.
//   header, 16 bytes: magic "QRES", format version (16-bit), 0 (16-bit),
//                     entry count (32-bit), CRC-32 of every byte after the header
//   index, 16 bytes per entry, sorted by type code, then by id:
//                     type (4 characters), id (signed 16-bit), 0 (16-bit),
//                     offset of the data from the start of the file (32-bit),
//                     length of the data (32-bit)
//   data:             the resources, one after another
// A type with its id appears once.

#include <cstddef>
#include <cstdint>

namespace NSRavlin::ResourceFileFormat {

constexpr uint32_t kMagic = 0x51524553;  // "QRES"
constexpr uint16_t kFormatVersion = 1;
constexpr size_t kHeaderSize = 16;
constexpr size_t kIndexEntrySize = 16;
// Far more than the program will ever hold; bounds what a damaged count can ask for.
constexpr uint32_t kMaxEntryCount = 100000;

// The file's name, next to the program or in the folder the variable names.
constexpr const char* kFileName = "QuorvexEditor.rsrc";
constexpr const char* kDirectoryVariable = "QUORVEX_RESOURCE_DIR";

// The creator code written into 'BNDL' 128.
constexpr const char* kCreatorCode = "ZELK";

inline uint32_t Read32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
inline uint16_t Read16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }
inline void Write32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 24);
  p[1] = uint8_t(v >> 16);
  p[2] = uint8_t(v >> 8);
  p[3] = uint8_t(v);
}
inline void Write16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v >> 8);
  p[1] = uint8_t(v);
}

// Standard CRC-32 (reflected, polynomial 0xEDB88320); a damaged file fails it.
inline uint32_t Crc32(const uint8_t* data, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

}  // namespace NSRavlin::ResourceFileFormat
