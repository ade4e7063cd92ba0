// The platform half of file and folder specs, over POSIX and std::filesystem.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Core/Foundation/Binary.h"
#include "Core/Foundation/Debug.h"
#include "Core/Foundation/Exceptions.h"
#include "Core/Foundation/MacRomanTable.h"
#include "Core/Foundation/PortFile.h"
#include "Core/Foundation/PortString.h"

namespace fs = std::filesystem;

namespace NSRavlin {

namespace {

// Seconds from 1 January 1904 to 1 January 1970.
constexpr int64_t kMacEpochOffset = 2082844800;
// ResolveRecord refuses every other version, so a change to the record layout needs a new number
// here.
constexpr uint16_t kRecordVersion = 1;
// A path record never comes near this; a larger length is damage.
constexpr uint32_t kMaxRecordLength = 64 * 1024;
// Version (2 bytes), device (8), inode (8) and path length (2), all big-endian: the path text
// starts at offset 20.
constexpr size_t kRecordFixedSize = 2 + 8 + 8 + 2;

// Callers pass names in Mac Roman while names on disk are UTF-8; a null name becomes an empty one.
std::string ToDisk(const char* macName) { return MacRoman::ToUtf8(macName ? macName : ""); }

// The way back from ToDisk. The length limit is applied after the conversion, so it counts Mac
// Roman characters and not UTF-8 bytes.
void CopyToMac(const std::string& diskName, char* out, int32_t maxLength) {
  CopyChars(out, MacRoman::FromUtf8(diskName).c_str(), maxLength);
}

// An absolute path with links resolved where the items exist.
fs::path Normal(const fs::path& path) {
  std::error_code error;
  fs::path absolute = fs::absolute(path, error);
  if (error) absolute = path;
  // Unlike fs::canonical, this accepts a path whose last parts do not exist yet: links are
  // resolved in the part that exists and the rest is only tidied. Specs for files still to be
  // created depend on that.
  fs::path canonical = fs::weakly_canonical(absolute, error);
  if (error) canonical = absolute.lexically_normal();
  // A trailing slash would make filename() empty in SpecOfPath, and the folder would lose its
  // name. The size test keeps the root's own slash.
  std::string text = canonical.string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return fs::path(text);
}

// Splits a normalised path into folder and name: "/a/b" gives folder "/a" and name "b". The root
// is folder "/" with an empty name, and an empty name is how the other methods recognise it.
SPosixFileSpec SpecOfPath(const fs::path& path) {
  const fs::path normal = Normal(path);
  SPosixFileSpec spec;
  if (normal == normal.root_path()) {
    spec.fFolder.assign(1, '/');
    return spec;
  }
  spec.fFolder = normal.parent_path().string();
  spec.fName = normal.filename().string();
  return spec;
}

// Mac dates count local time, so the zone's offset at that moment is added. Unix time 0 in a zone
// one hour ahead of UTC gives 2082844800 + 3600 = 2082848400.
uint32_t ToMacDate(time_t unixTime) {
  struct tm local;
  localtime_r(&unixTime, &local);
  return uint32_t(int64_t(unixTime) + kMacEpochOffset + local.tm_gmtoff);
}

// The inverse of ToMacDate. The guess still contains the zone offset, which is looked up and taken
// off: 2082848400 gives a guess of 3600, and one hour ahead of UTC that becomes 0.
time_t FromMacDate(uint32_t macDate) {
  time_t guess = time_t(int64_t(macDate) - kMacEpochOffset);
  struct tm local;
  localtime_r(&guess, &local);
  return guess - local.tm_gmtoff;
}

// Fills in the description from a stat result the caller already has, so the caller decides
// whether links are followed. The name is the one on disk, in UTF-8.
void FillInfo(const std::string& name, const struct stat& info, CFileInfo* out) {
  CopyToMac(name, out->fFileNameWithExtension, kMaxFileNameLength);
  out->fIsDirectoryFlag = S_ISDIR(info.st_mode);
  // For a folder only the name and the directory flag are set; the other fields stay as the
  // CFileInfo constructor left them.
  if (out->fIsDirectoryFlag) return;
  out->fInvisibleFlag = !name.empty() && name[0] == '.';
  out->fCreationDate = ToMacDate(info.st_ctime);
  out->fModificationDate = ToMacDate(info.st_mtime);
  // The size field is a signed 32-bit number, so larger files are reported at its maximum:
  // 3000000000 bytes become 2147483647.
  out->fFileSize = info.st_size > 0x7FFFFFFF ? 0x7FFFFFFF : int32_t(info.st_size);
  out->fResourceForkSize = 0;
}

// Volume IDs have 16 bits, so the four 16-bit quarters of the device number are combined by
// exclusive or: 0x00010002 gives 0x0002 ^ 0x0001 = 3. Different devices can share a result, so
// equal IDs do not prove the same volume.
int16_t FoldDevice(dev_t device) {
  uint64_t d = uint64_t(device);
  return int16_t(uint16_t(d ^ (d >> 16) ^ (d >> 32) ^ (d >> 48)));
}

// Resolving a packed record: 0, or kFileNotFound when the file is gone but
// its folder stays (its spec is still good), or another failure.
enum EResolution { kResolved, kFileGone, kUnresolvable };

// Finds the item by the path in the record; device and inode are not consulted. The spec is
// written only for kResolved and kFileGone.
EResolution ResolveRecord(const unsigned char* record, uint32_t length, SPosixFileSpec* spec) {
  // The length test must come first, since the version and the path length are read from the fixed
  // part.
  if (length < kRecordFixedSize || Unpack16BitUnsignedBig(record) != kRecordVersion) return kUnresolvable;
  const uint16_t pathLength = Unpack16BitUnsignedBig(record + 18);
  // The path must lie within the record; bytes after it are ignored.
  if (pathLength == 0 || kRecordFixedSize + pathLength > length) return kUnresolvable;
  const std::string path(reinterpret_cast<const char*>(record + kRecordFixedSize), pathLength);
  // Only absolute paths have a meaning independent of the current directory. An embedded zero
  // would cut the path short in the C calls below.
  if (path[0] != '/' || path.find('\0') != std::string::npos) return kUnresolvable;
  const SPosixFileSpec found = SpecOfPath(path);
  struct stat info;
  if (stat(found.Path().c_str(), &info) == 0) {
    *spec = found;
    return kResolved;
  }
  // Without its file the spec still serves to create or name one, provided the folder is there.
  if (stat(found.fFolder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    *spec = found;
    return kFileGone;
  }
  return kUnresolvable;
}

// Builds the record that ResolveRecord reads. The containing folder must exist, but the item need
// not: its device and inode are then stored as zero.
std::vector<unsigned char> MakeRecord(const SPosixFileSpec& spec) {
  const std::string path = spec.Path();
  struct stat info;
  // The path length is stored in 16 bits, so a path of more than 65535 bytes cannot be recorded.
  if (stat(spec.fFolder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || path.size() > 0xFFFF) throw XBase();
  uint64_t device = 0, inode = 0;
  if (stat(path.c_str(), &info) == 0) {
    device = uint64_t(info.st_dev);
    inode = uint64_t(info.st_ino);
  }
  std::vector<unsigned char> record(kRecordFixedSize + path.size());
  Pack16BitUnsignedBig(record.data(), kRecordVersion);
  Pack32BitUnsignedBig(record.data() + 2, uint32_t(device >> 32));
  Pack32BitUnsignedBig(record.data() + 6, uint32_t(device));
  Pack32BitUnsignedBig(record.data() + 10, uint32_t(inode >> 32));
  Pack32BitUnsignedBig(record.data() + 14, uint32_t(inode));
  Pack16BitUnsignedBig(record.data() + 18, uint16_t(path.size()));
  std::memcpy(record.data() + kRecordFixedSize, path.data(), path.size());
  return record;
}

// Reads a packed reference from a stream; shared by file and folder specs.
SPosixFileSpec ReadPackedReference(CMedia* media) {
  if (media->Read32Bit() != kPackedFileReferenceMagic) {
    _Assert("MacFile", 40);
    throw XBadFormat();
  }
  const uint32_t length = media->Read32Bit();
  // Checked before the buffer is made, so a damaged length cannot cause a huge allocation.
  if (length > kMaxRecordLength) throw XFileNotFound();
  // At least one byte, so that the buffer has an address even for an empty record, which
  // ResolveRecord then rejects by its length.
  std::vector<unsigned char> record(length ? length : 1);
  if (length) media->Read(int32_t(length), record.data());
  SPosixFileSpec spec;
  // A missing file is accepted here as long as its folder exists, whereas CFileSpec::Unpack
  // insists on the file itself.
  if (ResolveRecord(record.data(), length, &spec) == kUnresolvable) throw XFileNotFound();
  return spec;
}

// The stream form is a 4-byte magic number, a 4-byte record length and the record. The record is
// made first, so when MakeRecord throws nothing has been written.
void WritePackedReference(const SPosixFileSpec& spec, CMedia* media) {
  const std::vector<unsigned char> record = MakeRecord(spec);
  std::vector<unsigned char> packed(record.size() + 8);
  Pack32BitUnsignedBig(packed.data(), kPackedFileReferenceMagic);
  Pack32BitUnsignedBig(packed.data() + 4, uint32_t(record.size()));
  std::memcpy(packed.data() + 8, record.data(), record.size());
  media->Write(int32_t(packed.size()), packed.data());
}

// An unset or empty HOME falls back to the root, so the result is never empty.
std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  return home && *home ? home : "/";
}

// An XDG base folder: the variable when it holds an absolute path, else the default.
std::string XdgFolder(const char* variable, const char* fallbackUnderHome) {
  const char* value = std::getenv(variable);
  if (value && value[0] == '/') return value;
  return HomeFolder() + "/" + fallbackUnderHome;
}

// Tries the environment variable, then the user's settings file, then Desktop under the home
// folder. A settings file that cannot be opened yields no lines and so leads to the default.
std::string DesktopFolder() {
  if (const char* value = std::getenv("XDG_DESKTOP_DIR"); value && value[0] == '/') return value;
  // The user's folder settings: XDG_DESKTOP_DIR="$HOME/Desktop".
  std::ifstream dirs(XdgFolder("XDG_CONFIG_HOME", ".config") + "/user-dirs.dirs");
  std::string line;
  while (std::getline(dirs, line)) {
    const std::string key = "XDG_DESKTOP_DIR=";
    if (line.compare(0, key.size(), key) != 0) continue;
    std::string value = line.substr(key.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    // Only a leading $HOME is expanded: with HOME set to /home/me, "$HOME/Desktop" becomes
    // /home/me/Desktop. A value that is still not absolute is passed over and the search goes on.
    if (value.compare(0, 5, "$HOME") == 0) value = HomeFolder() + value.substr(5);
    if (!value.empty() && value[0] == '/') return value;
  }
  return HomeFolder() + "/Desktop";
}

// Returns a new spec that the caller owns, or throws XFile when the path is not a folder.
CDirSpec* NewExistingFolder(const std::string& path, bool create) {
  std::error_code error;
  // The error is not looked at here, because the folder test below settles whether there is a
  // usable folder, made now or earlier.
  if (create) fs::create_directories(path, error);
  if (!fs::is_directory(path, error)) throw XFile();
  return new CDirSpec(CDirSpec::MacFromPath(path));
}

// The names of a folder's items in a stable order.
std::vector<std::string> ListFolder(const std::string& path) {
  std::vector<std::string> names;
  std::error_code error;
  fs::directory_iterator it(path, error);
  if (error) throw XFile();
  for (; it != fs::directory_iterator(); it.increment(error)) {
    if (error) throw XFile();
    names.push_back(it->path().filename().string());
  }
  // The file system promises no order, and MacGetFileInfoByIndex needs the same index to mean the
  // same item from call to call. The order is by bytes, not by language.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

std::string SPosixFileSpec::Path() const {
  if (fName.empty()) return fFolder;
  // The root already ends in a slash, so adding another would give "//name".
  return fFolder == "/" ? "/" + fName : fFolder + "/" + fName;
}

// ---------------------------------------------------------------------------
CFileSpec::CFileSpec() = default;
CFileSpec::CFileSpec(const SPosixFileSpec& spec) : fMacFSSpec(spec) {}
CFileSpec::CFileSpec(const CFileSpec& other) = default;
CFileSpec& CFileSpec::operator=(const CFileSpec& other) = default;
CFileSpec::~CFileSpec() = default;

// Throws XBadFormat for a wrong magic number and XFileNotFound for a record that leads nowhere.
CFileSpec::CFileSpec(CMedia* media) : fMacFSSpec(ReadPackedReference(media)) {}

CFileSpec::CFileSpec(const unsigned char* packed) { Unpack(packed); }

CFileSpec CFileSpec::MacFromPath(const std::string& path) { return CFileSpec(SpecOfPath(path)); }

void CFileSpec::Write(CMedia* media) const { WritePackedReference(fMacFSSpec, media); }

// Produces the same bytes as Write, but in a new array that the caller must release with delete[].
// The returned size includes the 8 bytes of magic number and length.
int32_t CFileSpec::Pack(unsigned char** buffer) const {
  const std::vector<unsigned char> record = MakeRecord(fMacFSSpec);
  const int32_t size = int32_t(record.size() + 8);
  unsigned char* packed = new unsigned char[size_t(size)];
  Pack32BitUnsignedBig(packed, kPackedFileReferenceMagic);
  Pack32BitUnsignedBig(packed + 4, uint32_t(record.size()));
  std::memcpy(packed + 8, record.data(), record.size());
  *buffer = packed;
  return size;
}

// The length is taken from the data itself, so the buffer must hold a complete reference as made
// by Pack.
void CFileSpec::Unpack(const unsigned char* packed) {
  if (Unpack32BitUnsignedBig(packed) != kPackedFileReferenceMagic) {
    _Assert("MacFile", 142);
    throw XBadFormat();
  }
  const uint32_t length = Unpack32BitUnsignedBig(packed + 4);
  // Resolved into a local spec, so this object keeps its old value when anything throws.
  SPosixFileSpec spec;
  if (length > kMaxRecordLength || ResolveRecord(packed + 8, length, &spec) != kResolved) throw XFileNotFound();
  fMacFSSpec = spec;
}

// Changes only the spec, not the file on disk. A null or empty name, or one with a slash, is
// asserted and leaves the spec unchanged.
void CFileSpec::SetFileNameWithExtension(const char* name) {
  if (!name || !name[0] || std::strchr(name, '/')) {
    _Assert("MacFile", 233);
    return;
  }
  fMacFSSpec.fName = ToDisk(name);
}

void CFileSpec::GetFileNameWithExtension(char* name) const { CopyToMac(fMacFSSpec.fName, name, kMaxSpecNameLength); }

// Asks the containing folder, so it also answers for a file that does not exist yet. Zero means
// the folder could not be examined.
int16_t CFileSpec::MacGetVolumeID() const {
  struct stat info;
  return stat(fMacFSSpec.fFolder.c_str(), &info) == 0 ? FoldDevice(info.st_dev) : 0;
}

// The folder's inode number stands in for the directory ID; only its lower 32 bits are kept.
int32_t CFileSpec::MacGetDirID() const {
  struct stat info;
  return stat(fMacFSSpec.fFolder.c_str(), &info) == 0 ? int32_t(uint32_t(info.st_ino)) : 0;
}

// True only for an item that is not a folder and can be opened for reading. Since stat follows
// links, a link to a missing target counts as missing.
bool CFileSpec::DoesFileExist() const {
  struct stat info;
  if (fMacFSSpec.fName.empty() || stat(MacGetPath().c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
  const int fd = open(MacGetPath().c_str(), O_RDONLY);
  if (fd < 0) return false;
  if (close(fd) != 0) _Assert("MacFile", 292);
  return true;
}

// A file that is already gone counts as deleted.
void CFileSpec::DeletePhysicalFile() const {
  const std::string path = MacGetPath();
  struct stat info;
  // lstat looks at a link itself, matching unlink below, which removes the link and leaves its
  // target.
  if (lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return;
    throw XBase();
  }
  // A file without write permission is this system's locked file.
  if (S_ISREG(info.st_mode) && (info.st_mode & S_IWUSR) == 0) throw XFileLocked();
  // unlink asks for write permission on the folder, not on the file, so a read-only file would go
  // without the test above. ENOENT here means the file vanished in between, which is the wanted
  // result.
  if (unlink(path.c_str()) == 0 || errno == ENOENT) return;
  if (errno == EACCES || errno == EPERM || errno == EBUSY || errno == EROFS || errno == ETXTBSY) {
    throw XFileLocked();
  }
  throw XBase();
}

// Replaces the spec by the item its links lead to. The whole path must exist; on failure XFile is
// thrown and the spec stays as it was.
void CFileSpec::Resolve() {
  std::error_code error;
  const fs::path target = fs::canonical(MacGetPath(), error);
  if (error) throw XFile();
  fMacFSSpec = SpecOfPath(target);
}

// No type is stored with a file here, so the result is zero; the call still reports a missing file
// by throwing.
CUnknownFileType CFileSpec::GetFileType() const {
  struct stat info;
  if (stat(MacGetPath().c_str(), &info) != 0) {
    if (errno == ENOENT) throw XFileNotFound();
    throw XFile();
  }
  return CUnknownFileType(uint32_t(0));
}

CFileCreator CFileSpec::MacGetCreator() const {
  struct stat info;
  if (stat(MacGetPath().c_str(), &info) != 0) throw XFile();
  return CFileCreator(uint32_t(0));
}

void CFileSpec::MacGetVolumeName(char* name) const {
  // The volume is the file system the file lies on, named by its top folder.
  fs::path at = Normal(MacGetPath());
  struct stat info;
  // The file itself may not exist yet; the search then starts at its folder. The assignment inside
  // the condition moves the starting point as well.
  if (stat(at.c_str(), &info) != 0 && stat((at = at.parent_path()).c_str(), &info) != 0) throw XBase();
  const dev_t device = info.st_dev;
  // Climbs while the parent lies on the same device, so it stops at the mount point: for
  // /mnt/disk/a/b on a volume mounted at /mnt/disk the name is "disk". On the root's volume it
  // ends at "/".
  while (at.has_parent_path() && at != at.root_path()) {
    struct stat parent;
    if (stat(at.parent_path().c_str(), &parent) != 0 || parent.st_dev != device) break;
    at = at.parent_path();
  }
  CopyToMac(at == at.root_path() ? std::string("/") : at.filename().string(), name, kMaxFileNameLength);
}

// The caller owns the returned object. Links are followed for dates and size, while the name is
// the spec's own.
CFileInfo* CFileSpec::GetFileInfo() const {
  struct stat info;
  if (stat(MacGetPath().c_str(), &info) != 0) {
    if (errno == ENOENT) throw XFileNotFound();
    throw XFile();
  }
  if (S_ISDIR(info.st_mode)) _Assert("MacFile", 449);
  auto* out = new CFileInfo;
  FillInfo(fMacFSSpec.fName, info, out);
  return out;
}

void CFileSpec::SetFileInfo(const CFileInfo* info) {
  if (!info) {
    _Assert("MacFile", 459);
    return;
  }
  if (info->fIsDirectoryFlag) _Assert("MacFile", 460);
  char name[kMaxFileNameLength + 1];
  GetFileNameWithExtension(name);
  // The name is only compared: a different one in the info does not rename the file.
  if (std::strcmp(name, info->fFileNameWithExtension) != 0) _Assert("MacFile", 476);
  struct stat current;
  if (stat(MacGetPath().c_str(), &current) != 0) {
    if (errno == ENOENT) throw XFileNotFound();
    throw XFile();
  }
  // Types, creators and the invisible flag have no place here; the
  // modification date does.
  struct timespec times[2];
  times[0].tv_sec = 0;
  // Leaves the access time as it is; tv_sec is ignored with this marker.
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = FromMacDate(info->fModificationDate);
  times[1].tv_nsec = 0;
  if (utimensat(AT_FDCWD, MacGetPath().c_str(), times, 0) != 0) throw XFile();
}

// ---------------------------------------------------------------------------
CDirSpec::CDirSpec(const SPosixFileSpec& spec) : fMacFSSpec(spec) {}
CDirSpec::CDirSpec(CMedia* media) : fMacFSSpec(ReadPackedReference(media)) {}
CDirSpec::~CDirSpec() = default;

CDirSpec CDirSpec::MacFromPath(const std::string& path) { return CDirSpec(SpecOfPath(path)); }

void CDirSpec::Write(CMedia* media) const { WritePackedReference(fMacFSSpec, media); }

// The ID of the folder itself, whereas the CFileSpec method of this name gives that of the
// containing folder. Failure throws instead of giving zero.
int32_t CDirSpec::MacGetDirID() const {
  struct stat info;
  if (stat(MacGetPath().c_str(), &info) != 0) throw XFile();
  if (!S_ISDIR(info.st_mode)) _Assert("MacFile", 766);
  return int32_t(uint32_t(info.st_ino));
}

// The root's spec has "/" as its folder, so the root is reported as its own parent.
int32_t CDirSpec::MacGetParentDirID() {
  struct stat info;
  if (stat(fMacFSSpec.fFolder.c_str(), &info) != 0) throw XFile();
  return int32_t(uint32_t(info.st_ino));
}

int16_t CDirSpec::MacGetVolumeID() const {
  struct stat info;
  return stat(MacGetPath().c_str(), &info) == 0 ? FoldDevice(info.st_dev) : 0;
}

void CDirSpec::GetDirectoryName(char* name) const {
  // The root has an empty name in its spec and is shown as a slash.
  CopyToMac(fMacFSSpec.fName.empty() ? std::string("/") : fMacFSSpec.fName, name, kMaxFileNameLength);
}

void CDirSpec::GoDownTree(const char* name) {
  if (!name || !name[0] || std::strchr(name, '/')) throw XFile();
  // Normalising follows a link to the folder it points to. Whether the item exists is not tested
  // here.
  fMacFSSpec = SpecOfPath(fs::path(MacGetPath()) / ToDisk(name));
}

void CDirSpec::GoUpTree() {
  if (fMacFSSpec.fName.empty()) throw XFile();  // the root has nothing above it
  // The parent path is split again: from folder "/a" and name "b" the spec becomes folder "/" and
  // name "a".
  fMacFSSpec = SpecOfPath(fMacFSSpec.fFolder);
}

// The file need not exist, and the caller owns the spec. The parts are set directly instead of
// through SpecOfPath, so a link keeps its own name and is not replaced by its target.
CFileSpec* CDirSpec::BuildFileSpecForFileInDir(const char* name) const {
  if (!name || !name[0] || std::strchr(name, '/')) throw XFile();
  SPosixFileSpec spec;
  spec.fFolder = MacGetPath();
  spec.fName = ToDisk(name);
  return new CFileSpec(spec);
}

CDirSpec* CDirSpec::CreatePhysicalDirectory(const char* name) const {
  if (!name || !name[0] || std::strchr(name, '/')) throw XBase();
  const fs::path path = fs::path(MacGetPath()) / ToDisk(name);
  // Makes one level only and fails when the name is already taken. The process's umask reduces the
  // permissions asked for.
  if (mkdir(path.c_str(), 0777) != 0) throw XBase();
  return new CDirSpec(SpecOfPath(path));
}

bool CDirSpec::DoesDirItemExist(const char* name) const {
  if (!name || !name[0]) throw XFile();
  struct stat info;
  // lstat makes a link count as an item even when its target is missing, because the name is taken
  // all the same.
  if (lstat((fs::path(MacGetPath()) / ToDisk(name)).c_str(), &info) == 0) return true;
  if (errno == ENOENT) return false;
  throw XFile();
}

void CDirSpec::MacRenameItem(const char* from, const char* to) const {
  if (!from || !from[0] || std::strchr(from, '/') || !to || !to[0] || std::strchr(to, '/')) throw XFile();
  // rename would silently replace an existing file of the new name, so a taken name is refused
  // first.
  if (DoesDirItemExist(to)) throw XFile();
  const fs::path folder(MacGetPath());
  if (std::rename((folder / ToDisk(from)).c_str(), (folder / ToDisk(to)).c_str()) != 0) throw XFile();
}

// Indexes start at 0, and false marks the end of the folder. The folder is listed afresh on each
// call, so adding or removing items during an enumeration shifts the indexes.
bool CDirSpec::MacGetFileInfoByIndex(uint32_t index, CFileInfo** info) {
  *info = nullptr;
  const std::vector<std::string> names = ListFolder(MacGetPath());
  if (index >= names.size()) return false;
  // The item was listed a moment ago; if it has vanished since, that is an error and not the end
  // of the list.
  if (!MacGetFileInfoOfItem(names[index], info)) throw XFile();
  return true;
}

std::vector<std::string> CDirSpec::MacListItemNames() const { return ListFolder(MacGetPath()); }

// The name is in its disk form, as MacListItemNames returns it, not in Mac Roman. A missing item
// gives false and a null info; otherwise the caller owns the info.
bool CDirSpec::MacGetFileInfoOfItem(const std::string& name, CFileInfo** info) const {
  *info = nullptr;
  struct stat item;
  // A link is described as itself, so a link to a folder does not get the directory flag.
  if (lstat((fs::path(MacGetPath()) / name).c_str(), &item) != 0) {
    if (errno == ENOENT) return false;
    throw XFile();
  }
  auto* out = new CFileInfo;
  FillInfo(name, item, out);
  *info = out;
  return true;
}

CDirSpec* CDirSpec::NewParentDirForFile(const CFileSpec* file) {
  // A default-made spec that was never given a place has an empty folder and so no parent.
  if (!file || file->fMacFSSpec.fFolder.empty()) {
    _Assert("MacFile", 827);
    throw XFile();
  }
  return new CDirSpec(SpecOfPath(file->fMacFSSpec.fFolder));
}

CDirSpec* CDirSpec::NewFromCurrentDirectory() {
  std::error_code error;
  const fs::path current = fs::current_path(error);
  if (error) _Assert("MacFile", 857);
  // The current directory may have been removed or be unreadable; the root then takes its place.
  return new CDirSpec(SpecOfPath(error ? fs::path("/") : current));
}

// The desktop folder is not created when absent; XFile is thrown instead.
CDirSpec* CDirSpec::NewFromDesktopFolder() { return NewExistingFolder(DesktopFolder(), false); }

CDirSpec* CDirSpec::NewFromPreferenceFolder() {
  return NewExistingFolder(XdgFolder("XDG_CONFIG_HOME", ".config"), true);
}

CFileSpec* CDirSpec::NewFromPreferenceFolder(const char* fileName) {
  // The folder spec is only a step on the way; the pointer frees it even when the file name is
  // refused with an exception.
  std::unique_ptr<CDirSpec> folder(NewFromPreferenceFolder());
  return folder->BuildFileSpecForFileInDir(fileName);
}

CDirSpec* CDirSpec::NewFromTemporaryFolder() {
  std::error_code error;
  const fs::path temporary = fs::temp_directory_path(error);
  if (error) throw XFile();
  return NewExistingFolder(temporary.string(), true);
}

CDirSpec* CDirSpec::MacNewFromExtensionFolder() {
  return NewExistingFolder(XdgFolder("XDG_DATA_HOME", ".local/share"), true);
}

CDirSpec* CDirSpec::MacNewFromSpecialFolder(uint32_t type) {
  // Four characters and the terminating zero.
  char code[5];
  ExpandLongToString(type, code);
  if (std::strcmp(code, "pref") == 0) return NewFromPreferenceFolder();
  if (std::strcmp(code, "temp") == 0) return NewFromTemporaryFolder();
  if (std::strcmp(code, "desk") == 0) return NewFromDesktopFolder();
  if (std::strcmp(code, "extn") == 0) return MacNewFromExtensionFolder();
  if (std::strcmp(code, "macs") == 0) return NewExistingFolder("/", false);
  throw XFile();
}

// The whole file tree counts as one volume, the root with index 0; mounted file systems get no
// index of their own.
CDirSpec* CDirSpec::NewFromVolumeIndex(uint16_t index) {
  if (index != 0) throw XFile();
  return new CDirSpec(SpecOfPath("/"));
}

// ---------------------------------------------------------------------------
CVolumeInfo::CVolumeInfo()
    : fMediaInsertedFlag(true),
      fLockedByHWFlag(false),
      fTotalBlockCount(0),
      fFreeBlockCount(0),
      fCreationDate(0),
      fModificationDate(0),
      fTotalFileCount(0),
      fTotalFolderCount(0) {
  fVolumeName[0] = 0;
  fFileSystemName[0] = 0;
}

CVolumeInfo* CVolumeInfo::CreateBootVolumeInfo() {
  struct statvfs volume;
  // Asked before the object is made, so a failure leaves nothing to free.
  if (statvfs("/", &volume) != 0) throw XFile();
  auto* info = new CVolumeInfo;
  CopyChars(info->fVolumeName, "/", 128);
  info->fLockedByHWFlag = (volume.f_flag & ST_RDONLY) != 0;
  // The fields have 32 bits, so larger counts stop at the maximum: 5000000000 blocks are reported
  // as 4294967295.
  info->fTotalBlockCount = uint32_t(std::min<uint64_t>(volume.f_blocks, 0xFFFFFFFFu));
  // f_bavail counts the blocks open to ordinary users, without those reserved for the superuser.
  info->fFreeBlockCount = uint32_t(std::min<uint64_t>(volume.f_bavail, 0xFFFFFFFFu));
  // Used inodes are counted, so folders are included in this number and the separate folder count
  // stays zero.
  info->fTotalFileCount = uint32_t(std::min<uint64_t>(volume.f_files - volume.f_ffree, 0xFFFFFFFFu));
  return info;
}

// Meant for counting up from 0 until the result is false, which comes at index 1. The caller owns
// the info.
bool CVolumeInfo::CreateEnumVolumeInfo(uint16_t index, CVolumeInfo** info) {
  if (!info) {
    _Assert("MacFile", 1139);
    return false;
  }
  *info = nullptr;
  if (index != 0) return false;
  *info = CreateBootVolumeInfo();
  return true;
}

bool CVolumeInfo::GetVolumeType(uint16_t index, EVolumeType* type) {
  if (index != 0) return false;
  *type = kCDROM;  // the kind is not examined
  return true;
}

// In local time like the dates in CFileInfo, so the two can be compared directly.
uint32_t GetNowDate() { return ToMacDate(time(nullptr)); }

size_t MacMaxNameLengthIn(const std::string& folder) {
  const long limit = pathconf(folder.c_str(), _PC_NAME_MAX);
  // pathconf gives -1 both on failure and when there is no limit; NAME_MAX serves for either. The
  // limit counts bytes of the UTF-8 name, so accented letters use more than one.
  return limit > 0 ? size_t(limit) : size_t(NAME_MAX);
}

}  // namespace NSRavlin
