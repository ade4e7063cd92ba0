// The resource file: what the build compiles, how the program opens and
// checks it, and the resource, handle and version services over it.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Core/Foundation/Exceptions.h"
#include "Core/Foundation/LowApplication.h"
#include "Core/Foundation/OpenResourceFile.h"
#include "Core/Foundation/PosixResourceFile.h"
#include "Core/Foundation/PosixUtils.h"
#include "Core/Foundation/ResourceFileFormat.h"
#include "support/TestResources.h"
#include "support/AssertionRecorder.h"
#include "support/TempHome.h"

using namespace NSRavlin;

namespace {

// Checks the reading side of resource files, from finding and opening the application's file to
// the wrappers, handles and version numbers built on it. Tests that need known contents first
// select the built application file or the small test file, then read it through COpenResourceFile
// or the Mac-style functions. The current file and the application's file are state shared by the
// process, so several tests compare or restore them. Faulty files are made by altering bytes of
// the good one, and files in memory supply resources made up on the spot.
std::string ApplicationFilePath() {
  // The variable must be set, because a std::string cannot be made from the null pointer getenv
  // gives otherwise.
  return std::string(std::getenv("QUORVEX_RESOURCE_DIR")) + "/" + ResourceFileFormat::kFileName;
}

// A file that cannot be opened yields an empty vector and no error, so callers have to check the
// size.
std::vector<char> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::vector<char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

TEST(ApplicationResourceFile, HoldsTheFrameworkResources) {
  ASSERT_TRUE(testsupport::UseApplicationResourceFile());
  COpenResourceFile file(MacGetApplicationResFile());
  for (const char* type : {"ALRT", "DITL"}) {
    for (int16_t id : {10004, 10006, 10007}) EXPECT_TRUE(file.DoesExist(type, id)) << type << " " << id;
  }
  EXPECT_TRUE(file.DoesExist("DLOG", 10005));
  EXPECT_TRUE(file.DoesExist("DITL", 10005));
  EXPECT_TRUE(file.DoesExist("BNDL", 128));
  // GetSize gives the length of the resource's data in bytes.
  EXPECT_EQ(file.GetSize("ALRT", 10004), 12);
}

TEST(ApplicationResourceFile, VersionAndCreator) {
  ASSERT_TRUE(testsupport::UseApplicationResourceFile());
  COpenResourceFile file(MacGetApplicationResFile());
  const CRavlinFileVersion version = file.GetRavlinFileVersion();
  EXPECT_EQ(version.GetMajor(), 1);
  EXPECT_EQ(version.GetMinor(), 0);
  EXPECT_EQ(version.GetRevision(), 0);
  EXPECT_EQ(version.GetStage(), CRavlinFileVersion::kRelease);
  EXPECT_EQ(version.GetBuild(), 1);
  unsigned char creator[4];
  int32_t size = 0;
  // The last argument is the room in the buffer; the number of bytes delivered comes back in size.
  file.Read("BNDL", 128, creator, &size, 4);
  ASSERT_EQ(size, 4);
  // The four bytes have no terminating zero, so the length is passed to the string explicitly.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(creator), 4), "ZELK");
}

TEST(ApplicationResourceFile, IsFoundThroughTheVariable) {
  std::vector<std::string> tried;
  EXPECT_EQ(MacFindApplicationResourcePath(&tried), ApplicationFilePath());
  // The path found through the variable is not the first one tried, so at least two entries are
  // recorded.
  EXPECT_GE(tried.size(), 2u);  // next to the program first
}

TEST(OpeningResourceFiles, MissingAndDamagedFilesAreRefused) {
  testsupport::TempDir dir;
  std::string problem;
  const int16_t current = MacCurResFile();
  EXPECT_EQ(MacOpenResFile((dir / "none.rsrc").string(), &problem), -1);
  EXPECT_EQ(MacResError(), kMacResFileNotFound);

  const std::vector<char> good = ReadAll(ApplicationFilePath());
  // Makes sure that the file was read and that cutting it to 40 or 16 bytes really shortens it.
  ASSERT_GT(good.size(), 100u);
  struct {
    const char* name;
    // Zero keeps the whole file.
    size_t keep;      // bytes kept (truncation)
    // The value -2 stands for a file emptied completely, which keep cannot express because its
    // zero means no cut.
    long flipAt;      // byte flipped, or -1
  } cases[] = {{"truncated", 40, -1}, {"header only", 16, -1}, {"flipped data", 0, -1}, {"flipped magic", 0, 0},
               {"empty", 0, -2}};
  // Can be set only now that the size is known; a file of 1000 bytes gets byte 997 changed. The
  // header stays intact, so an open that looked only there would accept this file.
  cases[2].flipAt = long(good.size()) - 3;
  for (const auto& c : cases) {
    std::vector<char> bytes = good;
    if (c.keep) bytes.resize(c.keep);
    // Flipping one bit changes the byte whatever its value was, which writing a fixed value would
    // not guarantee.
    if (c.flipAt >= 0) bytes[size_t(c.flipAt)] ^= 0x20;
    if (c.flipAt == -2) bytes.clear();
    const std::string path = (dir / "damaged.rsrc").string();
    WriteAll(path, bytes);
    EXPECT_EQ(MacOpenResFile(path, &problem), -1) << c.name;
    EXPECT_EQ(MacResError(), kMacMapReadErr) << c.name;
    EXPECT_FALSE(problem.empty());
  }
  // None of the failed opens may have changed the current file.
  EXPECT_EQ(MacCurResFile(), current);
}

TEST(OpeningResourceFiles, OtherFileByItsSpecIsClosedAgain) {
  const CFileSpec spec = CFileSpec::MacFromPath(testsupport::TestResourceFilePath());
  const int16_t current = MacCurResFile();
  int16_t refNum = -1;
  {
    COpenResourceFile file(&spec);
    // The number is copied out of the block because it is needed after the wrapper is gone.
    refNum = file.MacGetRefNum();
    EXPECT_TRUE(MacIsResFileOpen(refNum));
    EXPECT_TRUE(file.DoesExist("TEST", 1));
    // Opening it did not change the current file.
    EXPECT_EQ(MacCurResFile(), current);
  }
  // The wrapper opened this file itself, so its destructor closed it.
  EXPECT_FALSE(MacIsResFileOpen(refNum));
  testsupport::TempDir dir;
  const CFileSpec missing = CFileSpec::MacFromPath((dir / "none.rsrc").string());
  EXPECT_THROW(COpenResourceFile{&missing}, XFileNotFound);
  const std::string junk = (dir / "junk.rsrc").string();
  WriteAll(junk, std::vector<char>(64, 'x'));
  const CFileSpec damaged = CFileSpec::MacFromPath(junk);
  // The file exists but holds only 64 equal characters, so the exception differs from that for a
  // missing file.
  EXPECT_THROW(COpenResourceFile{&damaged}, XOpenFailed);
}

// Given the program's own spec, the wrapper takes over the number of the application file that is
// already open. Its destructor must then leave the file open, or the rest of the program would
// lose its resources.
TEST(OpeningResourceFiles, TheProgramsOwnFileIsWrappedNotOpened) {
  ASSERT_TRUE(testsupport::UseApplicationResourceFile());
  const CFileSpec program = CLowLevelApplication::MacGetProgramFileSpec();
  {
    COpenResourceFile file(&program);
    EXPECT_EQ(file.MacGetRefNum(), MacGetApplicationResFile());
  }
  EXPECT_TRUE(MacIsResFileOpen(MacGetApplicationResFile()));
}

TEST(ReadingResources, ReadsCopiesAndShortResources) {
  ASSERT_TRUE(testsupport::UseTestResourceFile());
  COpenResourceFile file(MacGetApplicationResFile());
  unsigned char buffer[4] = {0, 0, 0, 0};
  int32_t size = 0;
  file.Read("TEST", 1, buffer, &size, 4);
  // The buffer has room for four bytes and the resource has two: size tells what was read, not
  // what was asked for.
  EXPECT_EQ(size, 2);
  EXPECT_EQ(buffer[0], 'A');
  EXPECT_EQ(buffer[1], 'B');
  // This form of Read returns a new object that the caller has to delete.
  std::unique_ptr<CMedia> media(file.Read("TEST", 1));
  EXPECT_EQ(media->GetSize(), 2);
  EXPECT_EQ(media->ReadByte(), 'A');
  EXPECT_THROW(file.Read("TEST", 2), XNotFound);
  // An unknown type fails in the same way as a known type with an unknown id.
  EXPECT_THROW(file.GetSize("NONE", 1), XNotFound);
}

TEST(ReadingResources, ResourceItemReadsFromTheStartEachTime) {
  const CFileSpec spec = CFileSpec::MacFromPath(testsupport::TestResourceFilePath());
  CResourceItemSpec item(&spec, "TEST", 1);
  std::unique_ptr<CMedia> media(item.CreateMedia());
  EXPECT_EQ(media->GetSize(), 2);
  // Three zeroed bytes for two characters: the third stays zero and ends the string for the
  // comparison.
  char first[3] = {0, 0, 0};
  char second[3] = {0, 0, 0};
  media->Read(3, first);  // more than there is: no failure
  // If the medium kept a position, this read would start behind the two bytes already delivered
  // and find nothing.
  media->Read(2, second);
  EXPECT_STREQ(first, "AB");
  EXPECT_STREQ(second, "AB");
  std::unique_ptr<CResourceItemSpec> copy(item.Clone());
  EXPECT_STREQ(copy->GetResourceType(), "TEST");
}

TEST(ReadingResources, MissingVersionGives666) {
  testsupport::AssertionRecorder rec;
  // A new file in memory has no version resource, which is the case wanted here.
  const int16_t memory = MacNewMemoryResFile();
  COpenResourceFile file(memory);
  const CFileVersion version = file.GetFileVersion();
  EXPECT_EQ(version.GetMajor(), 666);
  EXPECT_EQ(version.GetMinor(), 666);
  EXPECT_EQ(version.GetRevision(), 666);
  // The fallback is also reported as an assertion; the recorder has to exist before the version is
  // asked for to catch it.
  EXPECT_TRUE(rec.Contains("line 1304"));
  MacCloseResFile(memory);
}

// The fourth byte of the resource is 2 in all three cases while the expected builds are 27, 5 and
// 666, so the number can only come from the short text. Words after the number, as in "build 5
// (debug)", do not disturb it.
TEST(ReadingResources, BuildNumberFromTheShortText) {
  struct {
    const char* shortText;
    uint8_t stage;
    int build;
  } cases[] = {{"3.0 build 27", 0x80, 27}, {"3.0b2 build 5 (debug)", 0x60, 5}, {"3.0", 0x80, 666}};
  for (const auto& c : cases) {
    testsupport::AssertionRecorder rec;
    const int16_t memory = MacNewMemoryResFile();
    // Major version, minor and revision, stage, prerelease number, two bytes of region, then the
    // length of the short text. For "3.0 build 27" that length is 12.
    std::string vers = {0x03, 0x00, char(c.stage), 0x02, 0, 0, char(std::strlen(c.shortText))};
    vers += c.shortText;
    // A zero length byte stands for an empty long text, which makes the first resource 7 + 12 + 1
    // = 20 bytes long.
    vers += '\0';
    MacSetResource(memory, "vers", 1, vers.data(), vers.size());
    COpenResourceFile file(memory);
    const CRavlinFileVersion version = file.GetRavlinFileVersion();
    EXPECT_EQ(version.GetBuild(), c.build) << c.shortText;
    EXPECT_EQ(version.GetMajor(), 3);
    EXPECT_EQ(version.GetStage(), c.stage == 0x60 ? CRavlinFileVersion::kBeta : CRavlinFileVersion::kRelease);
    // The assertion must appear exactly when the text has no build number, and not in the other
    // cases.
    EXPECT_EQ(rec.Contains("line 1341"), c.build == 666);
    MacCloseResFile(memory);
  }
}

TEST(ResourceUtilities, MissingResourcesThrowOrAnswerFalse) {
  ASSERT_TRUE(testsupport::UseTestResourceFile());
  // Fetching a missing resource throws, while asking whether it exists just answers false.
  EXPECT_THROW(MacGet1Resource("TEST", 99), XNotFound);
  EXPECT_FALSE(MacDoesResourceExist("TEST", 99));
  EXPECT_TRUE(MacDoesResourceExist("TEST", 1));
  Handle h = MacGet1Resource("TEST", 1);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(MacGetHandleSize(h), 2);
  MacLockHandle(h);
  // Takes the address of the handle so that it can set it to null, which makes the second release
  // below harmless.
  MacReleaseResource(&h);  // unlocks first
  EXPECT_EQ(h, nullptr);
  MacReleaseResource(&h);  // null: nothing
}

TEST(ResourceUtilities, Handles) {
  Handle h = MacNewHandle(16);
  EXPECT_EQ(MacGetHandleSize(h), 16);
  for (unsigned char b : h->fBytes) EXPECT_EQ(b, 0);
  EXPECT_FALSE(MacIsHandleLocked(h));
  MacLockHandle(h);
  EXPECT_TRUE(MacIsHandleLocked(h));
  {
    // A recorder of its own for this block, so that the count covers the second lock alone.
    testsupport::AssertionRecorder rec;
    MacLockHandle(h);  // locking a locked handle is misuse
    EXPECT_EQ(rec.Count(), 1);
  }
  MacDeletePossiblyLockedHandle(&h);
  EXPECT_EQ(h, nullptr);
  Handle empty = MacNewHandle(0);
  // A handle of size zero can be made and deleted, but asking for its size throws.
  EXPECT_THROW(MacGetHandleSize(empty), XBase);
  MacDeletePossiblyLockedHandle(&empty);
}

TEST(ResourceUtilities, PreflightMemoryHook) {
  EXPECT_NO_THROW(MacPreflightMemory(40000));
  // Acts as if the largest free block had 1000 bytes, so requests for 40000 and 2000 fail without
  // using up real memory.
  MacSetLargestFreeBlockForTesting(1000);
  EXPECT_THROW(MacPreflightMemory(40000), std::bad_alloc);
  EXPECT_THROW(MacNewHandle(2000), std::bad_alloc);
  // Takes the limit away again; left in place, it would make larger requests fail in later tests
  // of the same process.
  MacSetLargestFreeBlockForTesting(-1);
  EXPECT_NO_THROW(MacPreflightMemory(40000));
}

TEST(ResourceUtilities, ResSaverRestoresTheCurrentFile) {
  ASSERT_TRUE(testsupport::UseTestResourceFile());
  const int16_t before = MacCurResFile();
  const int16_t memory = MacNewMemoryResFile();  // becomes current
  {
    CMacResSaver saver;
    MacUseResFile(before);
    MacUseResFile(memory);
  }
  EXPECT_EQ(MacCurResFile(), memory);
  {
    CMacResSaver saver;
    // The block ends with the other file current, so only the saver's destructor can bring the
    // memory file back.
    MacUseResFile(before);
  }
  EXPECT_EQ(MacCurResFile(), memory);
  MacCloseResFile(memory);
  // Puts back the file that was current when the test began, since the setting outlives the test.
  MacUseResFile(before);
}

}  // namespace

namespace {

TEST(ApplicationResourceFileDeathTest, MissingOrDamagedFileStopsStartUpWithAMessage) {
  testsupport::TempDir dir;
  const std::string folder = dir.Path().string();
  // EXPECT_EXIT runs this in a child process, so the changed variable and application file do not
  // reach the other tests. Exit code 3 shows that opening returned false rather than crashing, and
  // _exit ends the child without running the exit handlers.
  auto open = [&folder]() {
    MacSetApplicationResFile(-1);
    setenv("QUORVEX_RESOURCE_DIR", folder.c_str(), 1);
    _exit(MacOpenApplicationResourceFile() ? 0 : 3);
  };
  EXPECT_EXIT(open(), ::testing::ExitedWithCode(3), "resource file QuorvexEditor.rsrc is missing");
  // The same start-up now finds a file of the right name with useless contents, so the message has
  // to change from missing to unusable.
  WriteAll((dir / ResourceFileFormat::kFileName).string(), std::vector<char>(100, 'x'));
  EXPECT_EXIT(open(), ::testing::ExitedWithCode(3), "cannot be used: it is not a resource file");
}

}  // namespace
