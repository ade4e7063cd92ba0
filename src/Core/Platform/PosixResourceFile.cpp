#include "Core/Foundation/PosixResourceFile.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include "Core/Foundation/ResourceFileFormat.h"

namespace NSRavlin {

namespace {

namespace format = ResourceFileFormat;

struct SResourceKey {
  uint32_t fType;
  int16_t fID;
  bool operator<(const SResourceKey& other) const {
    return fType != other.fType ? fType < other.fType : fID < other.fID;
  }
};

struct SOpenFile {
  std::string fPath;  // empty for a file in memory
  std::map<SResourceKey, std::vector<unsigned char>> fResources;
};

std::map<int16_t, std::unique_ptr<SOpenFile>>& OpenFiles() {
  static std::map<int16_t, std::unique_ptr<SOpenFile>> files;
  return files;
}

int16_t gCurrentFile = -1;
int16_t gApplicationFile = -1;
int16_t gLastError = kMacNoErr;
int16_t gNextRefNum = 1;

int16_t Register(std::unique_ptr<SOpenFile> file) {
  // Reference numbers are not reused until all 32767 have been given out;
  // then they wrap round to 1, skipping numbers still open, so a long
  // session (item streams open their file each time) never gets a negative
  // number, which callers take for a failure.
  for (int tries = 0; tries < INT16_MAX; ++tries) {
    const int16_t refNum = gNextRefNum;
    gNextRefNum = int16_t(refNum == INT16_MAX ? 1 : refNum + 1);
    if (OpenFiles().count(refNum)) continue;
    OpenFiles()[refNum] = std::move(file);
    gCurrentFile = refNum;
    gLastError = kMacNoErr;
    return refNum;
  }
  gLastError = kMacMemFull;  // every number is taken by an open file
  return -1;
}

uint32_t PackType(const char* type) {
  return (uint32_t(uint8_t(type[0])) << 24) | (uint32_t(uint8_t(type[1])) << 16) |
         (uint32_t(uint8_t(type[2])) << 8) | uint32_t(uint8_t(type[3]));
}

// One index entry as the file states it.
struct SIndexEntry {
  SResourceKey fKey;
  uint32_t fOffset;
  uint32_t fLength;
};

// Checks and indexes a whole file; an empty text on success, else what is
// wrong. The whole index is checked before any data is copied: the data of
// entries that overlap one another or the header and index would be copied
// once for each entry, so a small file could ask for gigabytes. The
// checksum is no defence against that, since whoever makes the file
// computes it.
std::string Parse(const std::vector<unsigned char>& bytes, SOpenFile* file) {
  const size_t size = bytes.size();
  if (size < format::kHeaderSize || format::Read32(bytes.data()) != format::kMagic) {
    return "it is not a resource file";
  }
  if (format::Read16(bytes.data() + 4) != format::kFormatVersion) return "it has an unknown format version";
  const uint32_t count = format::Read32(bytes.data() + 8);
  const size_t indexEnd = format::kHeaderSize + size_t(count) * format::kIndexEntrySize;
  if (count > format::kMaxEntryCount || indexEnd > size) return "its index is damaged";
  if (format::Read32(bytes.data() + 12) !=
      format::Crc32(bytes.data() + format::kHeaderSize, size - format::kHeaderSize)) {
    return "it is damaged (checksum mismatch)";
  }
  std::vector<SIndexEntry> entries(count);
  for (uint32_t i = 0; i < count; ++i) {
    const unsigned char* entry = bytes.data() + format::kHeaderSize + size_t(i) * format::kIndexEntrySize;
    SIndexEntry& e = entries[i];
    e = {{format::Read32(entry), int16_t(format::Read16(entry + 4))}, format::Read32(entry + 8),
         format::Read32(entry + 12)};
    if (e.fOffset > size || e.fLength > size - e.fOffset) return "its index points outside the file";
    // An empty resource has no bytes to share with anything.
    if (e.fLength > 0 && e.fOffset < indexEnd) return "its index points into the index";
  }
  std::vector<const SIndexEntry*> byOffset;
  byOffset.reserve(count);
  for (const SIndexEntry& e : entries) {
    if (e.fLength > 0) byOffset.push_back(&e);
  }
  std::sort(byOffset.begin(), byOffset.end(),
            [](const SIndexEntry* a, const SIndexEntry* b) { return a->fOffset < b->fOffset; });
  for (size_t i = 1; i < byOffset.size(); ++i) {
    if (byOffset[i]->fOffset < byOffset[i - 1]->fOffset + byOffset[i - 1]->fLength) {
      return "its index names overlapping data";
    }
  }
  std::vector<SResourceKey> keys;
  keys.reserve(count);
  for (const SIndexEntry& e : entries) keys.push_back(e.fKey);
  std::sort(keys.begin(), keys.end());
  const auto sameKey = [](const SResourceKey& a, const SResourceKey& b) { return !(a < b) && !(b < a); };
  if (std::adjacent_find(keys.begin(), keys.end(), sameKey) != keys.end()) {
    return "its index names one resource twice";
  }
  // No two resources share a byte: the copies together are at most the file's size.
  for (const SIndexEntry& e : entries) {
    file->fResources[e.fKey].assign(bytes.begin() + long(e.fOffset), bytes.begin() + long(e.fOffset + e.fLength));
  }
  return std::string();
}

std::string ExecutableFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : program.parent_path().string();
}

}  // namespace

int16_t MacOpenResFile(const std::string& path, std::string* problem) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    gLastError = kMacResFileNotFound;
    if (problem) *problem = "cannot open it";
    return -1;
  }
  // In one read where the size is known (the file is read at every
  // start-up); byte by byte from a stream that cannot tell it.
  std::vector<unsigned char> bytes;
  const std::streamoff size = in.seekg(0, std::ios::end) ? static_cast<std::streamoff>(in.tellg()) : -1;
  if (size >= 0 && in.seekg(0)) {
    bytes.resize(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    bytes.resize(static_cast<size_t>(in.gcount()));
  } else {
    in.clear();
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  auto file = std::make_unique<SOpenFile>();
  file->fPath = path;
  const std::string wrong = in.bad() ? std::string("it cannot be read") : Parse(bytes, file.get());
  if (!wrong.empty()) {
    gLastError = kMacMapReadErr;
    if (problem) *problem = wrong;
    return -1;
  }
  return Register(std::move(file));
}

void MacCloseResFile(int16_t refNum) {
  gLastError = OpenFiles().erase(refNum) ? kMacNoErr : kMacResFileNotFound;
  if (gCurrentFile == refNum) gCurrentFile = gApplicationFile != refNum ? gApplicationFile : -1;
  if (gApplicationFile == refNum) gApplicationFile = -1;
}

int16_t MacCurResFile() { return gCurrentFile; }

void MacUseResFile(int16_t refNum) {
  if (OpenFiles().count(refNum)) {
    gCurrentFile = refNum;
    gLastError = kMacNoErr;
  } else {
    gLastError = kMacResFileNotFound;
  }
}

int16_t MacResError() { return gLastError; }

bool MacIsResFileOpen(int16_t refNum) { return OpenFiles().count(refNum) != 0; }

const std::vector<unsigned char>* MacFindResource(int16_t refNum, uint32_t type, int16_t id) {
  auto file = OpenFiles().find(refNum);
  if (file == OpenFiles().end()) {
    gLastError = kMacResFileNotFound;
    return nullptr;
  }
  auto resource = file->second->fResources.find(SResourceKey{type, id});
  if (resource == file->second->fResources.end()) {
    gLastError = kMacResNotFound;
    return nullptr;
  }
  gLastError = kMacNoErr;
  return &resource->second;
}

std::string MacFindApplicationResourcePath(std::vector<std::string>* tried) {
  std::vector<std::string> places;
  const std::string besideProgram = ExecutableFolder();
  if (!besideProgram.empty()) places.push_back(besideProgram + "/" + format::kFileName);
  if (const char* folder = std::getenv(format::kDirectoryVariable); folder && *folder) {
    places.push_back(std::string(folder) + "/" + format::kFileName);
  }
  if (tried) *tried = places;
  for (const std::string& place : places) {
    if (access(place.c_str(), F_OK) == 0) return place;
  }
  return std::string();
}

bool MacOpenApplicationResourceFile() {
  if (gApplicationFile >= 0) return true;
  std::vector<std::string> tried;
  const std::string path = MacFindApplicationResourcePath(&tried);
  if (path.empty()) {
    std::fprintf(stderr, "The program cannot start: its resource file %s is missing.\nLooked for it in:\n",
                 format::kFileName);
    for (const std::string& place : tried) std::fprintf(stderr, "  %s\n", place.c_str());
    if (tried.size() < 2) {
      std::fprintf(stderr, "  (set %s to the folder that holds it)\n", format::kDirectoryVariable);
    }
    return false;
  }
  std::string problem;
  const int16_t refNum = MacOpenResFile(path, &problem);
  if (refNum < 0) {
    std::fprintf(stderr, "The program cannot start: its resource file %s cannot be used: %s.\n", path.c_str(),
                 problem.c_str());
    return false;
  }
  gApplicationFile = refNum;
  gCurrentFile = refNum;
  return true;
}

int16_t MacGetApplicationResFile() { return gApplicationFile; }

int16_t MacNewMemoryResFile() { return Register(std::make_unique<SOpenFile>()); }

void MacSetResource(int16_t refNum, const char* type, int16_t id, const void* data, size_t size) {
  auto file = OpenFiles().find(refNum);
  if (file == OpenFiles().end() || !type || std::strlen(type) != 4) {
    gLastError = kMacResFileNotFound;
    return;
  }
  const auto* bytes = static_cast<const unsigned char*>(data);
  file->second->fResources[SResourceKey{PackType(type), id}].assign(bytes, bytes + size);
  gLastError = kMacNoErr;
}

void MacSetApplicationResFile(int16_t refNum) {
  gApplicationFile = refNum;
  if (gCurrentFile < 0) gCurrentFile = refNum;
}

}  // namespace NSRavlin
