// Packed file references and the application preferences record from
// damaged bytes: a spec of an existing folder's item, or a framework
// exception; never a read past the data, and a record that is refused
// leaves the list the program already holds as it was.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Core/Foundation/ApplicationPreferences.h"
#include "Core/Foundation/Exceptions.h"
#include "Core/Foundation/Media.h"
#include "Core/Foundation/PortFile.h"
#include "Robustness/FuzzSupport.h"
#include "support/TempHome.h"

using namespace NSRavlin;
using fuzz::Bytes;

namespace {

void Touch(const std::string& path) { std::ofstream(path) << "x"; }

Bytes Packed(const CFileSpec& spec) {
  unsigned char* buffer = nullptr;
  const int32_t size = spec.Pack(&buffer);
  Bytes bytes(buffer, buffer + size);
  delete[] buffer;
  return bytes;
}

// A memory stream over a copy of the bytes (at least one: a stream holds one).
struct SStream {
  explicit SStream(const Bytes& bytes)
      : fBytes(bytes.empty() ? Bytes(1, 0) : bytes), fMedia(int32_t(fBytes.size()), fBytes.data()) {}
  Bytes fBytes;
  CMemoryMedia fMedia;
};

// A spec read from outside names an absolute path without zero bytes.
void ExpectUsable(const CFileSpec& spec, const std::string& what) {
  const std::string path = spec.MacGetPath();
  ASSERT_FALSE(path.empty()) << what;
  EXPECT_EQ(path[0], '/') << what;
  EXPECT_EQ(path.find('\0'), std::string::npos) << what;
}

class FileReferenceFuzz : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"one.pch", "two.pch", "a name with spaces.pch"}) {
      Touch((fDir / name).string());
      fSpecs.push_back(CFileSpec::MacFromPath((fDir / name).string()));
    }
  }

  testsupport::TempDir fDir;
  std::vector<CFileSpec> fSpecs;
};

TEST_F(FileReferenceFuzz, DamagedReferencesFromAStream) {
  fuzz::CRandom random(0x5EED0301);
  int read = 0;
  for (uint32_t i = 0; i < 2000; ++i) {
    const Bytes valid = Packed(random.Pick(fSpecs));
    SStream stream(random.OneIn(8) ? random.RandomBytes(random.Below(40)) : fuzz::Mutated(valid, random));
    const std::string what = "iteration " + std::to_string(i);
    if (fuzz::SucceedsOrThrows<XBase>(what, [&] { ExpectUsable(CFileSpec(&stream.fMedia), what); })) ++read;
    EXPECT_LE(stream.fMedia.GetPos(), stream.fMedia.GetSize()) << what;
  }
  EXPECT_GT(read, 0);
}

TEST_F(FileReferenceFuzz, DamagedReferencesFromMemory) {
  // The unpacking form trusts the length the record states to lie in the
  // caller's buffer; the buffer here holds any length the reader accepts.
  fuzz::CRandom random(0x5EED0302);
  for (uint32_t i = 0; i < 2000; ++i) {
    Bytes bytes = fuzz::Mutated(Packed(random.Pick(fSpecs)), random);
    bytes.resize(8 + 64 * 1024 + 16, 0);
    const std::string what = "iteration " + std::to_string(i);
    CFileSpec spec = fSpecs[0];
    const bool unpacked = fuzz::SucceedsOrThrows<XBase>(what, [&] { spec.Unpack(bytes.data()); });
    if (unpacked) {
      ExpectUsable(spec, what);
    } else {
      EXPECT_TRUE(spec.IsEqual(&fSpecs[0])) << what << ": a refused record changed the file spec";
    }
  }
}

Bytes PackedPreferences(const std::vector<CFileSpec>& specs) {
  CRavlinApplicationPreferences preferences;
  for (const CFileSpec& spec : specs) preferences.fRecentlyUsedDocs.InsertAtTail(new CFileSpec(spec));
  CMemoryMedia media(4096);
  preferences.Pack(&media);
  const int32_t size = media.GetPos();
  return Bytes(media.GetBufferPtr(), media.GetBufferPtr() + size);
}

TEST_F(FileReferenceFuzz, DamagedPreferenceRecordsKeepTheListAlreadyHeld) {
  fuzz::CRandom random(0x5EED0303);
  int read = 0, refused = 0;
  for (uint32_t i = 0; i < 1500; ++i) {
    std::vector<CFileSpec> specs;
    for (uint32_t n = random.Below(9); n > 0; --n) specs.push_back(random.Pick(fSpecs));
    SStream stream(fuzz::Mutated(PackedPreferences(specs), random));
    const std::string what = "iteration " + std::to_string(i);
    CRecentlyUsedDocuments documents;
    documents.AddDocumentToRecentlyUsed(&fSpecs[2]);
    // As the program reads its preferences: the list is replaced only by
    // a record read whole.
    const bool ok = fuzz::SucceedsOrThrows<XBase>(what, [&] {
      const CRavlinApplicationPreferences preferences(&stream.fMedia);
      for (auto it = preferences.fRecentlyUsedDocs.GetStartIterator(); !it.IsAtEnd(); it++) ExpectUsable(**it, what);
      documents.SetPreferences(preferences);
      // What was read packs and reads back the same.
      CMemoryMedia repacked(8192);
      preferences.Pack(&repacked);
      repacked.SetPos(0);
      const CRavlinApplicationPreferences second(&repacked);
      EXPECT_EQ(second.fRecentlyUsedDocs.CountObjects(), preferences.fRecentlyUsedDocs.CountObjects()) << what;
    });
    if (ok) {
      ++read;
    } else {
      ++refused;
      ASSERT_EQ(documents.CountRecentlyUsedDocs(), 1) << what;
      EXPECT_TRUE(documents.GetRecentlyUsedDoc(0)->IsEqual(&fSpecs[2])) << what;
    }
  }
  EXPECT_GT(read, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace
