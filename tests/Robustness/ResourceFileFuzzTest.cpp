// Damaged resource files and resources: the reader refuses a file it cannot
// trust, reads a file it accepts only within its bounds, and never changes
// which file is current when it refuses one. 'vers' and 'STR#' resources
// of any content give a result or a report, never a read past their end.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Core/Foundation/Exceptions.h"
#include "Core/Foundation/OpenResourceFile.h"
#include "Core/Foundation/PosixResourceFile.h"
#include "Core/Foundation/ResourceFileFormat.h"
#include "Robustness/AllocationCounter.h"
#include "Robustness/FuzzSupport.h"
#include "Robustness/ResourceFileSamples.h"
#include "support/TempHome.h"

using namespace NSRavlin;
using fuzz::Bytes;
using samples::BuildFile;
using samples::FixChecksum;

namespace {

namespace format = ResourceFileFormat;

Bytes ValidFile() {
  Bytes file = BuildFile({{"DLOG", 128, Bytes(30, 0x11)},
                          {"DITL", 128, Bytes(47, 0x22)},
                          {"DITL", -5, Bytes(1, 0x33)},
                          {"RSTR", 1000, Bytes({'1', ' ', '{', 'A', '}'})},
                          {"vers", 1, Bytes({0x01, 0x00, 0x80, 0x01, 0, 0, 3, '1', '.', '0', 0})},
                          {"JPEG", 7, Bytes()}});
  FixChecksum(file);
  return file;
}

// `count` entries that all name one block of `dataSize` bytes after the
// index: each would be copied on its own, count x dataSize bytes in all.
Bytes OverlappingEntriesFile(uint32_t count, size_t dataSize) {
  const size_t indexEnd = format::kHeaderSize + count * format::kIndexEntrySize;
  Bytes file(indexEnd, 0);
  format::Write32(file.data(), format::kMagic);
  format::Write16(file.data() + 4, format::kFormatVersion);
  format::Write32(file.data() + 8, count);
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t* entry = file.data() + format::kHeaderSize + i * format::kIndexEntrySize;
    std::memcpy(entry, "DATA", 4);
    format::Write16(entry + 4, uint16_t(i));
    format::Write32(entry + 8, uint32_t(indexEnd));
    format::Write32(entry + 12, uint32_t(dataSize));
  }
  file.resize(indexEnd + dataSize, 0x5A);
  FixChecksum(file);
  return file;
}

// The same, but every entry names the whole file from its first byte, the
// header and index among it.
Bytes EntriesOverTheIndexFile(uint32_t count, size_t dataSize) {
  Bytes file = OverlappingEntriesFile(count, dataSize);
  for (uint32_t i = 0; i < count; ++i) {
    fuzz::Put32Big(file, format::kHeaderSize + i * format::kIndexEntrySize + 8, 0);
    fuzz::Put32Big(file, format::kHeaderSize + i * format::kIndexEntrySize + 12, uint32_t(file.size()));
  }
  FixChecksum(file);
  return file;
}

void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The index as the file states it, for files whose header is intact.
struct SEntry {
  uint32_t fType;
  int16_t fID;
  uint32_t fOffset;
  uint32_t fLength;
};

std::vector<SEntry> StatedIndex(const Bytes& file) {
  std::vector<SEntry> entries;
  if (file.size() < format::kHeaderSize) return entries;
  const uint32_t count = format::Read32(file.data() + 8);
  for (uint64_t i = 0; i < count; ++i) {
    const uint64_t at = format::kHeaderSize + i * format::kIndexEntrySize;
    if (at + format::kIndexEntrySize > file.size()) break;
    const uint8_t* e = file.data() + at;
    entries.push_back(
        {format::Read32(e), int16_t(format::Read16(e + 4)), format::Read32(e + 8), format::Read32(e + 12)});
  }
  return entries;
}

// An accepted file must give each resource exactly the bytes its index
// entry names, all of them inside the file.
void ExpectReadWithinBounds(int16_t refNum, const Bytes& file, uint32_t iteration) {
  for (const SEntry& e : StatedIndex(file)) {
    const std::vector<unsigned char>* data = MacFindResource(refNum, e.fType, e.fID);
    ASSERT_NE(data, nullptr) << "iteration " << iteration;
    ASSERT_LE(uint64_t(e.fOffset) + e.fLength, file.size()) << "iteration " << iteration;
    ASSERT_EQ(data->size(), e.fLength) << "iteration " << iteration;
    ASSERT_TRUE(std::equal(data->begin(), data->end(), file.begin() + long(e.fOffset))) << "iteration " << iteration;
  }
}

TEST(ResourceFileFuzz, DamagedFilesAreRefusedOrReadWithinTheirBounds) {
  testsupport::TempDir dir;
  const std::string path = (dir / "fuzz.rsrc").string();
  // Besides a valid file, files whose index names shared data: their
  // mutations must not copy a range per entry either.
  const std::vector<Bytes> seeds = {ValidFile(), OverlappingEntriesFile(6, 40), EntriesOverTheIndexFile(6, 40)};
  const int16_t current = MacNewMemoryResFile();
  MacSetResource(current, "KEEP", 1, "kept", 4);
  fuzz::CRandom random(0x5EED0001);
  int accepted = 0, refused = 0;
  for (uint32_t i = 0; i < 1500; ++i) {
    Bytes file = fuzz::Mutated(random.OneIn(2) ? seeds[0] : seeds[1 + random.Below(2)], random);
    if (random.Below(4) != 0) FixChecksum(file);  // most damage must pass the checksum
    WriteFile(path, file);
    MacUseResFile(current);
    std::string problem;
    const int16_t refNum = MacOpenResFile(path, &problem);
    if (refNum < 0) {
      ++refused;
      EXPECT_EQ(MacResError(), kMacMapReadErr) << "iteration " << i;
      EXPECT_FALSE(problem.empty()) << "iteration " << i;
      // Nothing already open is touched by a refused file.
      EXPECT_EQ(MacCurResFile(), current) << "iteration " << i;
    } else {
      ++accepted;
      ExpectReadWithinBounds(refNum, file, i);
      MacCloseResFile(refNum);
    }
    const std::vector<unsigned char>* kept =
        MacFindResource(current, format::Read32(reinterpret_cast<const uint8_t*>("KEEP")), 1);
    ASSERT_NE(kept, nullptr);
    ASSERT_EQ(kept->size(), 4u);
  }
  // Both ways were taken, or the mutations did not reach the checks.
  EXPECT_GT(accepted, 0);
  EXPECT_GT(refused, 0);
  MacCloseResFile(current);
}

TEST(ResourceFileFuzz, IndexDamageOfEveryKindIsRefused) {
  testsupport::TempDir dir;
  const std::string path = (dir / "index.rsrc").string();
  const Bytes valid = ValidFile();
  const size_t firstEntry = format::kHeaderSize;
  struct SCase {
    const char* fWhat;
    size_t fAt;
    uint32_t fValue;
  } cases[] = {
      {"count of all ones", 8, 0xFFFFFFFFu},
      {"count one past the limit", 8, format::kMaxEntryCount + 1},
      {"count past the file", 8, 1000},
      {"offset past the end", firstEntry + 8, uint32_t(valid.size() + 1)},
      {"offset of all ones", firstEntry + 8, 0xFFFFFFFFu},
      {"length past the end", firstEntry + 12, uint32_t(valid.size())},
      {"length of all ones", firstEntry + 12, 0xFFFFFFFFu},
      {"offset and length wrapping round", firstEntry + 8, 0xFFFFFFF0u},
  };
  const auto expectRefused = [&](Bytes file, const char* what) {
    FixChecksum(file);
    WriteFile(path, file);
    std::string problem;
    EXPECT_EQ(MacOpenResFile(path, &problem), -1) << what;
    EXPECT_EQ(MacResError(), kMacMapReadErr) << what;
    EXPECT_FALSE(problem.empty()) << what;
  };
  for (const SCase& c : cases) {
    Bytes file = valid;
    fuzz::Put32Big(file, c.fAt, c.fValue);
    if (std::string(c.fWhat) == "offset and length wrapping round") fuzz::Put32Big(file, firstEntry + 12, 0x20);
    expectRefused(file, c.fWhat);
  }
  // Entries sharing data with one another or with the header and index.
  const struct {
    const char* fWhat;
    Bytes fFile;
  } shared[] = {
      {"two entries naming one block", OverlappingEntriesFile(2, 10)},
      {"entries overlapping by one byte", [&] {
         Bytes file = BuildFile({{"TEST", 1, Bytes(8, 1)}, {"TEST", 2, Bytes(8, 2)}});
         fuzz::Put32Big(file, firstEntry + format::kIndexEntrySize + 8,
                        uint32_t(file.size() - 8 - 1));  // the second starts inside the first
         fuzz::Put32Big(file, firstEntry + format::kIndexEntrySize + 12, 8 + 1);
         return file;
       }()},
      {"an entry over the whole file", EntriesOverTheIndexFile(1, 10)},
      {"an entry ending in the index", [&] {
         Bytes file = BuildFile({{"TEST", 1, Bytes(8, 1)}});
         fuzz::Put32Big(file, firstEntry + 8, uint32_t(firstEntry + 8));
         return file;
       }()},
  };
  for (const auto& c : shared) expectRefused(c.fFile, c.fWhat);
  // Empty resources share no bytes with anything: accepted wherever they point.
  Bytes empties = BuildFile({{"TEST", 1, Bytes()}, {"TEST", 2, Bytes()}, {"TEST", 3, Bytes(4, 3)}});
  fuzz::Put32Big(empties, firstEntry + 8, 0);
  FixChecksum(empties);
  WriteFile(path, empties);
  const int16_t emptiesFile = MacOpenResFile(path, nullptr);
  EXPECT_GE(emptiesFile, 0);
  MacCloseResFile(emptiesFile);

  // A resource named twice is damage too.
  Bytes twice = BuildFile({{"TEST", 1, Bytes(2, 1)}, {"TEST", 1, Bytes(3, 2)}});
  FixChecksum(twice);
  WriteFile(path, twice);
  EXPECT_EQ(MacOpenResFile(path, nullptr), -1);
}

// A damaged index is refused before any data is copied: opening takes
// about the file's size whatever the index asks for.
TEST(ResourceFileFuzz, SharedDataIsRefusedWithoutCopyingIt) {
  testsupport::TempDir dir;
  const std::string path = (dir / "shared.rsrc").string();
  constexpr size_t kDataSize = 64 * 1024;
  constexpr uint32_t kEntries = 500;  // 32 MB of copies were the ranges copied
  for (const Bytes& file : {OverlappingEntriesFile(kEntries, kDataSize), EntriesOverTheIndexFile(kEntries, kDataSize)}) {
    WriteFile(path, file);
    const int16_t current = MacCurResFile();
    fuzz::CAllocationCount count;
    EXPECT_EQ(MacOpenResFile(path, nullptr), -1);
    EXPECT_EQ(MacResError(), kMacMapReadErr);
    // Reading the file into a growing buffer takes about twice its size.
    EXPECT_LT(count.Total(), 4 * file.size());
    EXPECT_EQ(MacCurResFile(), current);
  }
  // A valid file of the same size still opens and gives its data.
  const Bytes valid = BuildFile({{"DATA", 1, Bytes(kDataSize, 0x5A)}, {"DATA", 2, Bytes(kDataSize / 2, 0x33)}});
  Bytes fixed = valid;
  FixChecksum(fixed);
  WriteFile(path, fixed);
  const int16_t refNum = MacOpenResFile(path, nullptr);
  ASSERT_GE(refNum, 0);
  ExpectReadWithinBounds(refNum, fixed, 0);
  MacCloseResFile(refNum);
}

TEST(ResourceFileFuzz, DamagedFileOpenedBySpecThrowsOpenFailed) {
  testsupport::TempDir dir;
  const std::string path = (dir / "spec.rsrc").string();
  const Bytes valid = ValidFile();
  fuzz::CRandom random(0x5EED0002);
  for (uint32_t i = 0; i < 300; ++i) {
    Bytes file = fuzz::Mutated(valid, random);
    if (random.OneIn(2)) FixChecksum(file);
    WriteFile(path, file);
    const CFileSpec spec = CFileSpec::MacFromPath(path);
    fuzz::SucceedsOrThrows<XOpenFailed>("iteration " + std::to_string(i), [&] {
      COpenResourceFile opened(&spec);
      EXPECT_TRUE(MacIsResFileOpen(opened.MacGetRefNum()));
    });
  }
}

TEST(ResourceFileFuzz, OpeningAndClosingManyTimesKeepsGivingUsableNumbers) {
  // Item streams open their file each time; a long session opens files
  // far more often than 16-bit numbers count.
  for (int i = 0; i < 40000; ++i) {
    const int16_t refNum = MacNewMemoryResFile();
    ASSERT_GE(refNum, 0) << "opening " << i;
    ASSERT_TRUE(MacIsResFileOpen(refNum)) << "opening " << i;
    MacCloseResFile(refNum);
  }
}

// ---------------------------------------------------------------------------
Bytes ValidVersion(fuzz::CRandom& random) {
  Bytes v = {uint8_t(random.Below(0x100)), uint8_t(random.Below(0x100)), 0x80, uint8_t(random.Below(0x100)), 0, 0};
  const std::string shortText = "1.0 build " + std::to_string(random.Below(100000));
  v.push_back(uint8_t(shortText.size()));
  v.insert(v.end(), shortText.begin(), shortText.end());
  const std::string longText = "long version text";
  v.push_back(uint8_t(longText.size()));
  v.insert(v.end(), longText.begin(), longText.end());
  return v;
}

TEST(ResourceFileFuzz, VersionResourcesOfAnyContent) {
  fuzz::CRandom random(0x5EED0003);
  const int16_t memory = MacNewMemoryResFile();
  for (uint32_t i = 0; i < 2000; ++i) {
    Bytes vers;
    switch (random.Below(3)) {
      case 0:
        vers = random.RandomBytes(random.Below(700));
        break;
      case 1:
        vers = fuzz::Mutated(ValidVersion(random), random);
        break;
      default:  // long digit runs after "build"
        vers = ValidVersion(random);
        vers.resize(7);
        vers[6] = 255;
        vers.push_back('b'), vers.push_back('u'), vers.push_back('i'), vers.push_back('l'), vers.push_back('d');
        vers.push_back(' ');
        for (uint32_t n = random.Below(600); n > 0; --n) vers.push_back(uint8_t('0' + random.Below(10)));
        break;
    }
    MacSetResource(memory, "vers", 1, vers.data(), vers.size());
    COpenResourceFile file(memory);
    const std::string what = "iteration " + std::to_string(i);
    fuzz::NeverThrows(what, [&] {
      uint16_t major = 0, minor = 0, revision = 0, internal = 0;
      CFileVersion::EStage stage = CFileVersion::kRelease;
      char* text = file.MacGetFileVersion(&major, &minor, &revision, &internal, &stage);
      if (text) {
        EXPECT_GE(vers.size(), 7u) << what;
        EXPECT_LE(std::strlen(text), vers.size() - 7) << what;
      }
      delete[] text;
      (void)file.GetFileVersion();
      const CRavlinFileVersion version = file.GetRavlinFileVersion();
      EXPECT_GE(int(version.GetStage()), int(CRavlinFileVersion::kDevelopment)) << what;
      EXPECT_LE(int(version.GetStage()), int(CRavlinFileVersion::kRelease)) << what;
    });
  }
  MacCloseResFile(memory);
}

TEST(ResourceFileFuzz, StringListsOfAnyContent) {
  fuzz::CRandom random(0x5EED0004);
  const int16_t memory = MacNewMemoryResFile();
  for (uint32_t i = 0; i < 2000; ++i) {
    Bytes list;
    if (random.OneIn(2)) {
      list = random.RandomBytes(random.Below(400));
    } else {
      const uint32_t count = 1 + random.Below(10);
      list = {uint8_t(count >> 8), uint8_t(count)};
      for (uint32_t n = 0; n < count; ++n) {
        const Bytes text = random.RandomBytes(random.Below(256));
        list.push_back(uint8_t(text.size()));
        list.insert(list.end(), text.begin(), text.end());
      }
      list = fuzz::Mutated(list, random);
    }
    MacSetResource(memory, "STR#", 128, list.data(), list.size());
    COpenResourceFile file(memory);
    const int32_t maxLength = random.Between(0, 300);
    std::vector<char> text(size_t(maxLength) + 1, 'x');
    const int16_t id = int16_t(random.Between(-120, 120));
    fuzz::NeverThrows("iteration " + std::to_string(i), [&] { file.ReadString(id, text.data(), maxLength); });
    EXPECT_LE(std::strlen(text.data()), size_t(maxLength)) << "iteration " << i;
  }
  MacCloseResFile(memory);
}

}  // namespace
