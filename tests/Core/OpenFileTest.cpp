// Open files in temporary folders, and saving that never loses the old file.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

#include "Core/Foundation/Exceptions.h"
#include "Core/Foundation/OpenFile.h"
#include "support/AssertionRecorder.h"
#include "support/TempHome.h"

using namespace NSRavlin;

namespace {

// Checks how COpenFile opens, reads, positions and saves, using real files in a temporary folder
// that each test makes for itself. Save goes through the static SaveFile with one fixed creator
// and type, while Content and CountItems look at the result with the standard library alone, so
// the class is not its own witness. The saving tests mostly put an old version in place, save over
// it or interrupt the saving, then compare what is found at the path. Where the folder must hold
// exactly one entry, a leftover temporary file fails the test too.
const CFileCreator kCreator("ZELK");
const CFileType kPatchType("Patch", ".pch", "PCH ");

// A file that cannot be opened gives an empty string, not an exception, so a comparison with the
// expected text fails in the normal way.
std::string Content(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Save(const CFileSpec& spec, const std::string& text) {
  COpenFile::SaveFile(&spec, &kCreator, &kPatchType, reinterpret_cast<const unsigned char*>(text.data()),
                      int32_t(text.size()));
}

// Hidden files count as well; only the "." and ".." entries are skipped by the iterator.
// Subfolders are not entered.
size_t CountItems(const std::filesystem::path& dir) {
  size_t n = 0;
  for (auto it = std::filesystem::directory_iterator(dir); it != std::filesystem::directory_iterator(); ++it) ++n;
  return n;
}

TEST(OpenFile, ReadingPastTheEndAndPositions) {
  testsupport::TempDir dir;
  std::ofstream(dir / "six") << "123456";
  const CFileSpec spec = CFileSpec::MacFromPath((dir / "six").string());
  COpenFile file(&spec);
  EXPECT_EQ(file.GetSize(), 6);
  char buffer[10];
  // Asking for 10 of 6 bytes is an error, not a short read.
  EXPECT_THROW(file.Read(10, buffer), XRead);
  // The end itself (6) is a valid position, one past it (7) is not.
  file.SetPos(6);
  EXPECT_EQ(file.GetPos(), 6);
  EXPECT_THROW(file.SetPos(7), XPosition);
  // Positions count from 0, so the byte at 2 in "123456" is '3'.
  file.SetPos(2);
  EXPECT_EQ(file.ReadByte(), '3');
  EXPECT_EQ(COpenFile::GetFileSize(&spec), 6);
  unsigned char big[7];
  EXPECT_THROW(COpenFile::LoadFile(&spec, big, 7), XRead);
  // The caller owns the object this form of LoadFile returns.
  std::unique_ptr<CMemoryMedia> whole(COpenFile::LoadFile(&spec));
  EXPECT_EQ(whole->GetSize(), 6);
  EXPECT_EQ(whole->GetBufferPtr()[5], '6');
}

TEST(OpenFile, OpeningFailures) {
  testsupport::TempDir dir;
  const CFileSpec missing = CFileSpec::MacFromPath((dir / "none").string());
  EXPECT_THROW(COpenFile{&missing}, XFileNotFound);
  const CFileSpec folder = CFileSpec::MacFromPath(dir.Path().string());
  EXPECT_THROW(COpenFile{&folder}, XOpenFailed);
  // The unnamed stream creates the file with no bytes and closes it at the end of the statement.
  std::ofstream(dir / "empty");
  const CFileSpec empty = CFileSpec::MacFromPath((dir / "empty").string());
  // Loading a file of length zero throws; callers do not get an empty block.
  EXPECT_THROW(COpenFile::LoadFile(&empty), XRead);
}

TEST(SaveFile, ReplacesTheOldFileCompletely) {
  testsupport::TempDir dir;
  const CFileSpec spec = CFileSpec::MacFromPath((dir / "patch.pch").string());
  Save(spec, "a long first version of the file");
  // The second text is shorter on purpose: 5 bytes written over 32 without cutting the file would
  // leave 27 old bytes behind.
  Save(spec, "short");
  EXPECT_EQ(Content(dir / "patch.pch"), "short");
  EXPECT_EQ(CountItems(dir.Path()), 1u);  // no temporary file left
}

// The file is written under a temporary name first: a name as long as the
// file system allows (255 bytes here), in one-byte or two-byte characters,
// still saves, and nothing is left beside it.
TEST(SaveFile, ANameOfTheLongestLengthSaves) {
  // 125 characters of two bytes make 250, and "x.pch" adds 5 to reach 255. A temporary name made
  // by adding to such a name would be too long for the file system.
  std::string twoByte;
  for (int i = 0; i < 125; ++i) twoByte += "\xC3\xA9";  // "é"
  for (const std::string& name : {std::string(251, 'a') + ".pch", twoByte + "x.pch", std::string(255, 'b')}) {
    SCOPED_TRACE(name.size());
    testsupport::TempDir dir;
    ASSERT_EQ(255u, name.size());
    const CFileSpec spec = CFileSpec::MacFromPath((dir / name).string());
    // The first save creates the file and the second replaces it, so both ways are tried with each
    // name.
    Save(spec, "first");
    Save(spec, "second");
    EXPECT_EQ(Content(dir / name), "second");
    EXPECT_EQ(CountItems(dir.Path()), 1u);
  }
}

TEST(SaveFile, LockedFileStaysAsItWas) {
  testsupport::TempDir dir;
  const CFileSpec spec = CFileSpec::MacFromPath((dir / "locked.pch").string());
  Save(spec, "old");
  // Renaming over a file needs write permission for the folder, not for the file, so mode 0444
  // would not by itself stop a replacement. SaveFile has to refuse it explicitly.
  chmod((dir / "locked.pch").c_str(), 0444);
  EXPECT_THROW(Save(spec, "new"), XFileLocked);
  EXPECT_EQ(Content(dir / "locked.pch"), "old");
  chmod((dir / "locked.pch").c_str(), 0644);
}

TEST(SaveFile, TheNewFileAppearsOnlyWhenClosed) {
  testsupport::TempDir dir;
  const CFileSpec spec = CFileSpec::MacFromPath((dir / "patch.pch").string());
  Save(spec, "old");
  {
    // The inner block matters: its end destroys the file object, and that is what puts the new
    // content in place.
    COpenFile file(&spec, &kCreator, &kPatchType);
    file.Write(3, "new");
    EXPECT_EQ(Content(dir / "patch.pch"), "old");
  }
  EXPECT_EQ(Content(dir / "patch.pch"), "new");
}

TEST(SaveFile, AnExceptionWhileWritingKeepsTheOldFile) {
  testsupport::TempDir dir;
  const CFileSpec spec = CFileSpec::MacFromPath((dir / "patch.pch").string());
  Save(spec, "old content");
  try {
    COpenFile file(&spec, &kCreator, &kPatchType);
    file.Write(4, "half");
    // The exception destroys the file object during unwinding. The destructor must then drop the 4
    // bytes written, although after a normal end of scope it keeps them, as the test before shows.
    throw std::runtime_error("the writer gave up");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(Content(dir / "patch.pch"), "old content");
  EXPECT_EQ(CountItems(dir.Path()), 1u);
}

TEST(SaveFile, AFailedWriteKeepsTheOldFileWhole) {
  testsupport::TempDir dir;
  const CFileSpec spec = CFileSpec::MacFromPath((dir / "patch.pch").string());
  const std::string old(3000, 'o');
  // Saved before the limit is lowered, since 3000 bytes would not pass it.
  Save(spec, old);
  // Files may grow to 1000 bytes only: writing 2000 fails part way, as a
  // full disk would.
  struct sigaction ignore = {}, saved = {};
  // Going over the limit raises SIGXFSZ, which ends the process by default. Once it is ignored,
  // the write call returns an error instead.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &saved);
  struct rlimit limit, savedLimit;
  getrlimit(RLIMIT_FSIZE, &savedLimit);
  limit = savedLimit;
  // Only the soft limit changes. The hard one stays, so the process may raise the soft limit again
  // afterwards.
  limit.rlim_cur = 1000;
  setrlimit(RLIMIT_FSIZE, &limit);
  const std::string text(2000, 'n');
  // The outcome is only noted here and checked after the limit and the signal handler are
  // restored, because the limit holds for the whole process, including any file the test report
  // goes to.
  bool failed = false;
  try {
    Save(spec, text);
  } catch (const XBase&) {
    failed = true;
  }
  setrlimit(RLIMIT_FSIZE, &savedLimit);
  sigaction(SIGXFSZ, &saved, nullptr);
  EXPECT_TRUE(failed);
  EXPECT_EQ(Content(dir / "patch.pch"), old);
  EXPECT_EQ(CountItems(dir.Path()), 1u);
}

TEST(SaveFile, KeepsTheOldFilesPermissions) {
  testsupport::TempDir dir;
  const CFileSpec spec = CFileSpec::MacFromPath((dir / "patch.pch").string());
  Save(spec, "one");
  chmod((dir / "patch.pch").c_str(), 0640);
  // Replacing the file by a newly created one would give it default permissions, so the old mode
  // has to be carried over.
  Save(spec, "two");
  struct stat info;
  ASSERT_EQ(stat((dir / "patch.pch").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(OpenFile, CloseAndDelete) {
  testsupport::TempDir dir;
  const CFileSpec spec = CFileSpec::MacFromPath((dir / "x").string());
  Save(spec, "x");
  COpenFile file(&spec);
  // Deletes the file while the object is still in scope, so the destructor later meets an object
  // already closed.
  file.CloseAndDelete(&spec);
  EXPECT_FALSE(spec.DoesFileExist());
  file.Close();  // a second close does nothing
}

}  // namespace
