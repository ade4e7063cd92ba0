// File and folder specs in temporary folders.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Core/Foundation/Exceptions.h"
#include "Core/Foundation/Media.h"
#include "Core/Foundation/PortFile.h"
#include "support/AssertionRecorder.h"
#include "support/TempHome.h"

using namespace NSRavlin;

namespace {

// The stream is a temporary, so it is flushed and closed by the end of the statement, and a caller
// can ask for the file's size or delete it right after the call. A file already there is
// truncated.
void Touch(const std::filesystem::path& path, const std::string& content = "x") {
  std::ofstream(path) << content;
}

// The cut is made at the last dot, and only when the extension is short enough. ".pchList" has
// eight characters with its dot and is split off; ".document" has nine, so "notes.document" stays
// whole with an empty extension.
TEST(FileNames, SplitIntoNameAndExtension) {
  struct {
    const char* name;
    const char* nameOnly;
    const char* extension;
  } cases[] = {{"Patch.pch", "Patch", ".pch"},           {"list.pchList", "list", ".pchList"},
               {"notes.document", "notes.document", ""}, {"a.b.c", "a.b", ".c"},
               {".pch", "", ".pch"},                     {"README", "README", ""}};
  for (const auto& c : cases) {
    // 128 characters and a terminator, the longest name that the validation below accepts.
    char nameOnly[129], extension[129];
    CFileSpec::FilenameWithExtensionToParts(c.name, nameOnly, extension);
    EXPECT_STREQ(nameOnly, c.nameOnly) << c.name;
    EXPECT_STREQ(extension, c.extension) << c.name;
    CFileSpec::ExtractExtension(c.name, extension);
    EXPECT_STREQ(extension, c.extension) << c.name;
  }
}

// The limit is checked from both sides, 128 characters accepted and 129 refused. Empty and null
// names must give false, not an exception.
TEST(FileNames, Validation) {
  EXPECT_TRUE(CFileSpec::ValidateFileName(std::string(128, 'a').c_str()));
  EXPECT_FALSE(CFileSpec::ValidateFileName(std::string(129, 'a').c_str()));
  EXPECT_FALSE(CFileSpec::ValidateFileName(""));
  EXPECT_FALSE(CFileSpec::ValidateFileName(nullptr));
}

TEST(FileSpec, NamesKeepTheirExtensionAndConvertAtTheEdge) {
  testsupport::TempDir dir;
  CDirSpec folder = CDirSpec::MacFromPath(dir.Path().string());
  // The literal is split in two because a hex escape takes in every hex digit after it: "\xA7e"
  // would be read as one escape. 0x9F is ü and 0xA7 is ß in Mac Roman.
  std::unique_ptr<CFileSpec> spec(folder.BuildFileSpecForFileInDir("Gr\x9F\xA7" "e.pch"));  // Mac Roman
  char name[64];
  spec->GetFileNameOnly(name);
  EXPECT_STREQ(name, "Gr\x9F\xA7" "e.pch");
  EXPECT_EQ(spec->MacGetPath(), (dir / "Grüße.pch").string());  // UTF-8 on disk
  // The new name replaces the old one together with its extension, so no second ".pch" may appear.
  spec->SetFileNameWithExtension("Other.pch");
  spec->GetUserFriendlyFileName(name);
  EXPECT_STREQ(name, "Other.pch");
}

TEST(FileSpec, ExistenceEqualityAndDeletion) {
  testsupport::TempDir dir;
  Touch(dir / "a.pch");
  std::filesystem::create_directory(dir / "folder");
  const CFileSpec a = CFileSpec::MacFromPath((dir / "a.pch").string());
  // The folder exists on disk, so this detour through ".." leads to the same file. Equality must
  // hold even though the two path texts given differ.
  const CFileSpec same = CFileSpec::MacFromPath((dir / "folder" / ".." / "a.pch").string());
  const CFileSpec other = CFileSpec::MacFromPath((dir / "A.pch").string());
  EXPECT_TRUE(a.IsEqual(&same));
  EXPECT_FALSE(a.IsEqual(&other));  // case counts
  EXPECT_TRUE(a.DoesFileExist());
  EXPECT_FALSE(other.DoesFileExist());
  EXPECT_FALSE(CFileSpec::MacFromPath((dir / "folder").string()).DoesFileExist());  // a folder is no file
  EXPECT_NO_THROW(other.DeletePhysicalFile());  // missing: fine
  a.DeletePhysicalFile();
  // The same object is asked before and after the deletion, so the answer has to come from the
  // disk and not from a state kept in the spec.
  EXPECT_FALSE(a.DoesFileExist());
}

// On POSIX systems, removing a file takes write permission on its folder, not on the file. A plain
// unlink would therefore succeed here, and the refusal has to come from a look at the file's own
// mode.
TEST(FileSpec, ReadOnlyFileIsLocked) {
  testsupport::TempDir dir;
  Touch(dir / "locked.pch");
  chmod((dir / "locked.pch").c_str(), 0444);
  const CFileSpec spec = CFileSpec::MacFromPath((dir / "locked.pch").string());
  EXPECT_THROW(spec.DeletePhysicalFile(), XFileLocked);
  EXPECT_TRUE(spec.DoesFileExist());
  chmod((dir / "locked.pch").c_str(), 0644);
}

TEST(FileSpec, InfoOfAFile) {
  testsupport::TempDir dir;
  Touch(dir / "six.pch", "123456");
  const CFileSpec spec = CFileSpec::MacFromPath((dir / "six.pch").string());
  // The info object is handed over to the caller, who must delete it.
  std::unique_ptr<CFileInfo> info(spec.GetFileInfo());
  EXPECT_STREQ(info->fFileNameWithExtension, "six.pch");
  EXPECT_EQ(info->fFileSize, 6);
  EXPECT_FALSE(info->fIsDirectoryFlag);
  EXPECT_FALSE(info->fInvisibleFlag);
  // Leaves room for the time between writing the file and reading the clock; as doubles, the two
  // may differ in either direction.
  EXPECT_NEAR(double(info->fModificationDate), double(GetNowDate()), 5.0);
  const CFileSpec missing = CFileSpec::MacFromPath((dir / "none").string());
  EXPECT_THROW(missing.GetFileInfo(), XFileNotFound);
  EXPECT_THROW(missing.GetFileType(), XFileNotFound);
}

// The packed form is four magic bytes, a four-byte length n with its highest byte first, then n
// bytes. A payload of 20 bytes would give packed[7] == 20 and a size of 28.
TEST(PackedFileReference, RoundTripAndMagic) {
  testsupport::TempDir dir;
  Touch(dir / "kept.pch");
  const CFileSpec spec = CFileSpec::MacFromPath((dir / "kept.pch").string());
  unsigned char* packed = nullptr;
  const int32_t size = spec.Pack(&packed);
  // Pack allocates the block and leaves it to the caller, to be freed with delete[]. Declared
  // before the media, the owner outlives them.
  std::unique_ptr<unsigned char[]> owner(packed);
  EXPECT_EQ(packed[0], 0xF1);
  EXPECT_EQ(packed[3], 0xEC);
  // The first byte is widened before the shift, because from 0x80 up it would not fit a signed int
  // when moved by 24 bits.
  const uint32_t n = (uint32_t(packed[4]) << 24) | (packed[5] << 16) | (packed[6] << 8) | packed[7];
  EXPECT_EQ(uint32_t(size), n + 8);
  const CFileSpec back(packed);
  EXPECT_TRUE(back.IsEqual(&spec));

  CMemoryMedia media(size, packed);
  const CFileSpec read(&media);
  EXPECT_TRUE(read.IsEqual(&spec));

  packed[0] = 0x00;
  testsupport::AssertionRecorder rec;
  CMemoryMedia bad(size, packed);
  EXPECT_THROW(CFileSpec{&bad}, XBadFormat);
  EXPECT_EQ(bad.GetPos(), 4);  // nothing read beyond the magic
}

// Reading from a stream accepts a reference to a file that is gone, while building a spec straight
// from the bytes insists that the file exists. The reference is packed before the deletion, so its
// bytes are sound and just the file is missing.
TEST(PackedFileReference, DeletedFileFromAStreamButNotUnpacked) {
  testsupport::TempDir dir;
  Touch(dir / "gone.pch");
  const CFileSpec spec = CFileSpec::MacFromPath((dir / "gone.pch").string());
  unsigned char* packed = nullptr;
  const int32_t size = spec.Pack(&packed);
  std::unique_ptr<unsigned char[]> owner(packed);
  spec.DeletePhysicalFile();
  CMemoryMedia media(size, packed);
  const CFileSpec read(&media);
  EXPECT_TRUE(read.IsEqual(&spec));
  EXPECT_FALSE(read.DoesFileExist());
  EXPECT_THROW(CFileSpec{packed}, XFileNotFound);
}

TEST(PackedFileReference, DamagedLengthIsRefused) {
  // The magic is right, but the length reads 0x7FFFFFFF with four bytes left after it. Adding the
  // eight header bytes to that length would overflow a signed 32-bit number, so it must be refused
  // before it is used as a size.
  const unsigned char packed[12] = {0xF1, 0x1E, 0x54, 0xEC, 0x7F, 0xFF, 0xFF, 0xFF, 0, 1, 0, 0};
  CMemoryMedia media(12, const_cast<unsigned char*>(packed));
  EXPECT_THROW(CFileSpec{&media}, XFileNotFound);
}

TEST(DirSpec, WalkingListingAndCreating) {
  testsupport::TempDir dir;
  CDirSpec folder = CDirSpec::MacFromPath(dir.Path().string());
  {
    // An empty folder gives null at the first step; the entries "." and ".." do not count as
    // items.
    CDirScanner scanner(&folder);
    EXPECT_EQ(scanner.CreateFileInfoAndStepToNext(), nullptr);
  }
  std::unique_ptr<CDirSpec> sub(folder.CreatePhysicalDirectory("sub"));
  // An existing folder is an error, not a second way to obtain its spec.
  EXPECT_THROW(folder.CreatePhysicalDirectory("sub"), XBase);
  Touch(dir / "one.pch");
  Touch(dir / ".hidden");
  EXPECT_TRUE(folder.DoesDirItemExist("sub"));
  EXPECT_FALSE(folder.DoesDirItemExist("none"));

  // A fresh scanner is needed, as a scan shows the folder as it was at its first step.
  CDirScanner scanner(&folder);
  int files = 0, folders = 0;
  while (CFileInfo* info = scanner.CreateFileInfoAndStepToNext()) {
    std::unique_ptr<CFileInfo> owner(info);
    info->fIsDirectoryFlag ? ++folders : ++files;
    if (std::strcmp(info->fFileNameWithExtension, ".hidden") == 0) {
      EXPECT_TRUE(info->fInvisibleFlag);
    }
  }
  EXPECT_EQ(files, 2);
  EXPECT_EQ(folders, 1);

  char name[129];
  sub->GetDirectoryName(name);
  EXPECT_STREQ(name, "sub");
  // Both moves change sub itself. It equals its parent here and must go down again before the file
  // spec below is built from it.
  sub->GoUpTree();
  EXPECT_TRUE(sub->IsEqual(&folder));
  sub->GoDownTree("sub");
  // No "x.pch" is ever created: building the spec and finding its parent folder work on the path
  // alone.
  std::unique_ptr<CFileSpec> inside(sub->BuildFileSpecForFileInDir("x.pch"));
  std::unique_ptr<CDirSpec> parent(CDirSpec::NewParentDirForFile(inside.get()));
  EXPECT_TRUE(parent->IsEqual(sub.get()));
}

namespace {

// Runs the scanner to its end and returns the names in scan order. The callback comes between two
// steps, so it can change the folder while the scan is under way.
std::vector<std::string> ScanNames(CDirScanner& scanner, const std::function<void(const std::string&)>& each = {}) {
  std::vector<std::string> names;
  while (CFileInfo* info = scanner.CreateFileInfoAndStepToNext()) {
    std::unique_ptr<CFileInfo> owner(info);
    names.push_back(info->fFileNameWithExtension);
    if (each) each(names.back());
  }
  return names;
}

}  // namespace

// A scan goes through the folder as it was at its first step: an item
// added in front of the current one lists nothing twice, an item removed
// is passed over.
TEST(DirSpec, AScanListsTheFolderAsItWasWhenItBegan) {
  testsupport::TempDir dir;
  for (const char* name : {"b", "c", "d"}) Touch(dir / name);
  CDirSpec folder = CDirSpec::MacFromPath(dir.Path().string());
  CDirScanner scanner(&folder);
  // At "b" the folder holds b, c and d. The callback adds "a" and removes "c", so "a" came too
  // late to be listed, "c" is skipped, and b and d remain.
  const std::vector<std::string> names = ScanNames(scanner, [&](const std::string& name) {
    if (name != "b") return;
    Touch(dir / "a");
    std::filesystem::remove(dir / "c");
  });
  EXPECT_EQ(names, (std::vector<std::string>{"b", "d"}));
}

// More items than a 16-bit count holds: the scan ends, each item once.
TEST(DirSpec, AScanOfMoreThan65536ItemsEnds) {
  testsupport::TempDir dir;
  // A 16-bit counter would wrap and show this number as 3.
  constexpr int kItems = 65536 + 3;
  for (int i = 0; i < kItems; ++i) {
    const int fd = ::open((dir / std::to_string(i)).c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
  }
  CDirSpec folder = CDirSpec::MacFromPath(dir.Path().string());
  CDirScanner scanner(&folder);
  int count = 0;
  while (CFileInfo* info = scanner.CreateFileInfoAndStepToNext()) {
    delete info;
    // A scan that starts over would run forever; leaving one item past the expected number turns
    // that into a failed comparison.
    if (++count > kItems) break;
  }
  EXPECT_EQ(count, kItems);
}

TEST(SpecialFolders, PreferencesFollowTheXdgVariable) {
  testsupport::TempDir dir;
  const char* saved = std::getenv("XDG_CONFIG_HOME");
  // Copied at once, because later changes to the environment may invalidate the pointer from
  // getenv.
  const std::string before = saved ? saved : "";
  setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  std::unique_ptr<CFileSpec> prefs(CDirSpec::NewFromPreferenceFolder("BrelinQuorvexEditor Preferences"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "config"));  // created
  EXPECT_EQ(prefs->MacGetPath(), (dir / "config" / "BrelinQuorvexEditor Preferences").string());
  unsetenv("XDG_CONFIG_HOME");
  std::unique_ptr<CDirSpec> fallback(CDirSpec::NewFromPreferenceFolder());
  EXPECT_EQ(fallback->MacGetPath(), std::string(std::getenv("HOME")) + "/.config");
  // A variable that was not set before gets an empty value here, which the next statement removes
  // again.
  setenv("XDG_CONFIG_HOME", before.c_str(), 1);
  if (!saved) unsetenv("XDG_CONFIG_HOME");

  setenv("XDG_DESKTOP_DIR", (dir / "desk").c_str(), 1);
  EXPECT_THROW(CDirSpec::NewFromDesktopFolder(), XFile);  // never created
  std::filesystem::create_directory(dir / "desk");
  std::unique_ptr<CDirSpec> desk(CDirSpec::NewFromDesktopFolder());
  EXPECT_EQ(desk->MacGetPath(), (dir / "desk").string());
  unsetenv("XDG_DESKTOP_DIR");
  EXPECT_THROW(CDirSpec::NewFromVolumeIndex(1), XFile);
}

TEST(FileSpecList, DeepCopies) {
  CFileSpecList list;
  list.InsertAtTail(new CFileSpec(CFileSpec::MacFromPath("/tmp/a")));
  list.InsertAtTail(new CFileSpec(CFileSpec::MacFromPath("/tmp/b")));
  CFileSpecList copy(list);
  EXPECT_EQ(copy.CountObjects(), 2u);
  // The lists hold pointers. Different addresses with equal contents show that the copy made its
  // own objects, so that DeleteAll on one list leaves the other intact.
  EXPECT_NE(*copy.GetStartIterator(), *list.GetStartIterator());
  EXPECT_TRUE((*copy.GetStartIterator())->IsEqual(*list.GetStartIterator()));
  // Assigning a list to itself, through a second name so that the
  // compiler does not reject the statement.
  CFileSpecList& same = copy;
  // An assignment that emptied the target before copying would lose both entries here.
  copy = same;
  EXPECT_EQ(copy.CountObjects(), 2u);
  list.DeleteAll();
  EXPECT_TRUE(list.IsEmpty());
}

// The date fills the first four of the eight bytes, highest byte first: 0x01020304 becomes 1, 2,
// 3, 4.
TEST(Dates, Packing) {
  unsigned char bytes[8];
  PackDate(0x01020304, bytes);
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(bytes[3], 4);
  EXPECT_EQ(bytes[7], 0);
  EXPECT_EQ(UnpackDate(bytes), 0x01020304u);
}

}  // namespace
