// The workspace navigator over POSIX: a level is a snapshot of readdir and
// stat, a spec is a path.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "Core/Foundation/Debug.h"
#include "Core/Foundation/Exceptions.h"
#include "Core/Foundation/MacRomanTable.h"
#include "portable/Browser/WorkspaceNavigator.h"
#include "portable/File/EditorFileTypes.h"
#include "portable/Utility/ResourceIcon.h"

using NSRavlin::XFile;

namespace {

constexpr uint32_t kTextType = 0x54455854;  // 'TEXT'
constexpr const char* kMountTable = "/proc/self/mounts";
constexpr const char* kVolumeFolders[] = {"/media", "/run/media", "/mnt"};

// The failure of a call on a folder, as the framework's file exception.
[[noreturn]] void ThrowFolderError(int error) {
  // A missing folder, a path through something that is no folder and a loop of links all count as
  // not found.
  if (error == ENOENT || error == ENOTDIR || error == ELOOP) throw NSRavlin::XFileNotFound();
  if (error == EACCES || error == EPERM) throw NSRavlin::XOpenFailed();
  throw XFile();
}

std::string Join(const std::string& folder, const std::string& name) {
  // The root already ends in a slash: "/" and "etc" give "/etc", not "//etc".
  return folder == "/" ? "/" + name : folder + "/" + name;
}

// The folder above a path as reached; the root has none.
std::string ParentOf(const std::string& path) {
  // "/media/usb" gives "/media", "/media" gives "/", and "/" gives the empty string, which callers
  // take as "no parent".
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos || path == "/") return std::string();
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string LastName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsFolderPath(const std::string& path) {
  struct stat info;
  // stat follows links, so a link to a folder counts as one; a path that cannot be looked at does
  // not.
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A folder must be there and readable before a level is built on it.
void CheckFolder(const std::string& path) {
  struct stat info;
  // For an empty path stat is not called and errno would be stale, so the error is given by hand.
  if (path.empty() || stat(path.c_str(), &info) != 0) ThrowFolderError(path.empty() ? ENOENT : errno);
  if (!S_ISDIR(info.st_mode)) ThrowFolderError(ENOTDIR);
}

// The mount table escapes blanks and backslashes as three octal digits.
std::string Unescape(const std::string& field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    // "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a blank, so "My\040Disk" becomes "My Disk". A
    // backslash without three octal digits after it is kept as it is.
    if (field[i] == '\\' && i + 3 < field.size() &&
        std::all_of(field.begin() + long(i) + 1, field.begin() + long(i) + 4,
                    [](char c) { return c >= '0' && c <= '7'; })) {
      out.push_back(char(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0')));
      i += 3;
    } else {
      out.push_back(field[i]);
    }
  }
  return out;
}

bool IsUnder(const std::string& path, const std::string& folder) {
  // The slash test keeps siblings out: "/media/usb" is under "/media", but "/mediaold" is not.
  return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                            path[folder.size()] == '/');
}

// The desktop folder, or home where there is none; empty when neither is.
std::string DesktopFolderPath() {
  try {
    std::unique_ptr<NSRavlin::CDirSpec> desktop(NSRavlin::CDirSpec::NewFromDesktopFolder());
    return desktop->MacGetPath();
  } catch (const XFile&) {
  }
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/' && IsFolderPath(home)) {
    // "/home/user/" becomes "/home/user", so that the path compares equal to paths built without a
    // slash at the end; "/" itself stays.
    std::string path = home;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
  }
  return std::string();
}

bool IsPatchFileName(const std::string& name) {
  char extension[NSRavlin::kMaxExtensionLength + 1];
  kPatchFileType.GetExtension(extension, 0);
  const size_t length = std::char_traits<char>::length(extension);
  // A name that consists of the extension alone does not count, and upper and lower case differ.
  return name.size() > length && name.compare(name.size() - length, length, extension) == 0;
}

}  // namespace

CWorkspaceNavigator::CWorkspaceNavigator() {
  // This call also sets fDirID, which is cleared again below; ListDesktopFolder sets it anew once
  // the volumes are listed. With neither a desktop nor a home folder the constructor throws.
  fWNSpec = MacGetDesktopFolder();
  fDirID.clear();
}

CWorkspaceNavigator::CWNSpec CWorkspaceNavigator::MacGetDesktopFolder() {
  const std::string path = DesktopFolderPath();
  if (path.empty()) throw XFile();
  fDirID = path;
  return CWNSpec{path};
}

std::vector<std::string> CWorkspaceNavigator::MacReadVolumes(std::istream& mounts) {
  // The root is the first volume even when the table cannot be opened, as the loop then ends at
  // once.
  std::vector<std::string> volumes{"/"};
  std::string line;
  while (std::getline(mounts, line)) {
    std::istringstream fields(line);
    std::string device, mountPoint;
    // Only the first two fields matter: "/dev/sdb1 /media/usb vfat" offers "/media/usb", while a
    // mount at "/proc" is passed over below.
    if (!(fields >> device >> mountPoint)) continue;
    const std::string path = Unescape(mountPoint);
    const bool wanted = std::any_of(std::begin(kVolumeFolders), std::end(kVolumeFolders),
                                    [&](const char* folder) { return IsUnder(path, folder); });
    if (wanted && std::find(volumes.begin(), volumes.end(), path) == volumes.end()) volumes.push_back(path);
  }
  return volumes;
}

CWorkspaceNavigator::TLevel CWorkspaceNavigator::ReadVolumes() {
  std::ifstream table(kMountTable);
  TLevel level;
  for (const std::string& path : MacReadVolumes(table)) {
    // A mount point that cannot be reached is not offered.
    if (!IsFolderPath(path)) continue;
    // The root has no last name; its empty one is turned into "/" by GetDisplayName.
    level.push_back(SEntry{path, path == "/" ? std::string() : LastName(path), true, 0});
  }
  return level;
}

CWorkspaceNavigator::TLevel CWorkspaceNavigator::ReadFolder(const std::string& path) {
  CheckFolder(path);
  DIR* folder = opendir(path.c_str());
  if (folder == nullptr) ThrowFolderError(errno);
  // Closes the folder on every way out, including the throw inside the loop.
  std::unique_ptr<DIR, int (*)(DIR*)> closer(folder, closedir);
  const int folderFD = dirfd(folder);
  TLevel level;
  for (;;) {
    // readdir answers null both at the end and on an error; only errno tells them apart, so it
    // must be 0 before each call.
    errno = 0;
    const dirent* item = readdir(folder);
    if (item == nullptr) {
      if (errno != 0) ThrowFolderError(errno);
      break;
    }
    const std::string name = item->d_name;
    if (name == "." || name == "..") continue;
    SEntry entry{Join(path, name), name, false, 0};
    // Followed through links; one that leads nowhere or cannot be looked
    // at is listed as an entry of no type.
    struct stat info;
    if (fstatat(folderFD, name.c_str(), &info, 0) == 0) {
      entry.fIsFolder = S_ISDIR(info.st_mode);
      // stat knows no type code, so each regular file passes as text, which lets
      // CRegisteredFileTypes judge it by its extension. Folders, devices and sockets get 0.
      entry.fFileType = S_ISREG(info.st_mode) ? kTextType : 0;
    }
    level.push_back(std::move(entry));
  }
  // readdir promises no order. The compare goes by bytes, so "Zoo" comes before "apple".
  std::sort(level.begin(), level.end(), [](const SEntry& a, const SEntry& b) { return a.fName < b.fName; });
  return level;
}

void CWorkspaceNavigator::Deliver(const SEntry& entry) {
  fWNSpec = CWNSpec{entry.fPath};
  fName = entry.fName;
  fIsFolder = entry.fIsFolder;
  fIsHidden = !entry.fName.empty() && entry.fName[0] == '.';
  fHasCustomIcon = false;
  fFileType = entry.fFileType;
  fCreator = 0;
}

void CWorkspaceNavigator::ListDesktopFolder() {
  fWNSpec = MacGetDesktopFolder();
  fLevelRead = false;
}

bool CWorkspaceNavigator::GetNextSpec() {
  // The desktop level is listed in two passes, first the volumes, then the desktop folder. The
  // change happens within one call, so the caller sees a single unbroken list.
  if (fVolumeScann) {
    if (!fLevelRead) {
      fLevel = ReadVolumes();
      fLevelRead = true;
    }
    if (fFileIndex < fLevel.size()) {
      Deliver(fLevel[fFileIndex++]);
      return true;
    }
    fFileIndex = 0;
    fVolumeScann = false;
    ListDesktopFolder();
  }
  if (!fLevelRead) {
    // If this throws, fLevelRead stays false and the next call tries to read the folder again.
    fLevel = ReadFolder(fDirID);
    fLevelRead = true;
  }
  if (fFileIndex >= fLevel.size()) return false;
  Deliver(fLevel[fFileIndex++]);
  return true;
}

void CWorkspaceNavigator::GetDisplayName(std::string& name) const {
  name = fName.empty() ? std::string("/") : NSRavlin::MacRoman::FromUtf8(fName);
}

CABCIcon CWorkspaceNavigator::GetIcon() const {
  int16_t id = kOtherFileIconID;
  if (fIsFolder) {
    // Volumes and desktop entries share one level; fVolumeScann tells them apart and changes only
    // in a later GetNextSpec, so the icon fits the entry delivered last.
    id = fIsAtDesktopLevel && fVolumeScann ? kVolumeIconID : kFolderIconID;
  } else if (IsPatchFileName(fName)) {
    id = kPatchFileIconID;
  }
  // Each icon is loaded at its first use and then taken from the map.
  auto found = fIcons.find(id);
  if (found == fIcons.end()) found = fIcons.emplace(id, CResourceIcon::LoadIcon(id)).first;
  CABCIcon icon;
  icon.SetIcon(found->second);
  return icon;
}

NSRavlin::CFileSpec CWorkspaceNavigator::GetFileSpec(const CWNSpec& spec) const {
  NSRavlin::SPosixFileSpec file;
  const std::string parent = ParentOf(spec.fFSSpec);
  // The root is given as the folder "/" with no name.
  if (parent.empty()) {
    file.fFolder.assign(1, '/');
    return NSRavlin::CFileSpec(file);
  }
  // The folder as the framework keeps it (links resolved), the name as it
  // is on disk.
  file.fFolder = NSRavlin::CDirSpec::MacFromPath(parent).MacGetPath();
  file.fName = LastName(spec.fFSSpec);
  return NSRavlin::CFileSpec(file);
}

bool CWorkspaceNavigator::StepDown(const CWNSpec& folder) {
  // Reading comes before any member changes, so a folder that throws leaves the navigator where it
  // was.
  TLevel level = ReadFolder(folder.fFSSpec);
  if (fIsAtDesktopLevel) {
    fDesktopAboveDir = folder.fFSSpec;
    fIsAtDesktopLevel = false;
    fVolumeScann = false;
  }
  fWNSpec = folder;
  fDirID = folder.fFSSpec;
  fLevel = std::move(level);
  fLevelRead = true;
  fFileIndex = 0;
  return true;
}

void CWorkspaceNavigator::StepParent() {
  if (fIsAtDesktopLevel) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  const std::string parent = ParentOf(fDirID);
  // Going up ends where the desktop level was left: after stepping into "/media/usb" and then "a",
  // the first step up reaches "/media/usb" and the second the desktop level, not "/media".
  if (fDirID == fDesktopAboveDir || parent.empty()) {
    fWNSpec = MacGetDesktopFolder();
    fIsAtDesktopLevel = true;
    fVolumeScann = true;
    fLevelRead = false;
    fFileIndex = 0;
    return;
  }
  // As in StepDown, a throw here leaves the present level untouched.
  TLevel level = ReadFolder(parent);
  fDirID = parent;
  fWNSpec = CWNSpec{parent};
  fLevel = std::move(level);
  fLevelRead = true;
  fFileIndex = 0;
}

bool CWorkspaceNavigator::ResetFolder() {
  // Nothing is read yet: the next GetNextSpec reads the level, so a failure shows up there. At the
  // desktop level the volumes have to come round again first.
  if (fIsAtDesktopLevel) fVolumeScann = true;
  fLevelRead = false;
  fFileIndex = 0;
  return true;
}

CWorkspaceNavigator::CWNFolderPositionSpec CWorkspaceNavigator::GetFolderPosition() const {
  // An empty folder stands for the desktop level, and SetupFolderPosition reads it that way.
  return CWNFolderPositionSpec{fIsAtDesktopLevel ? std::string() : fDirID, fDesktopAboveDir};
}

bool CWorkspaceNavigator::SetupFolderPosition(const CWNFolderPositionSpec& position) {
  // The desktop folder's own path also leads to the desktop level, with the volumes listed, even
  // if it was saved as an ordinary folder.
  if (position.fDirID.empty() || position.fDirID == DesktopFolderPath()) {
    const std::string desktop = DesktopFolderPath();
    if (desktop.empty()) return false;
    fDirID = desktop;
    fWNSpec = CWNSpec{desktop};
    fIsAtDesktopLevel = true;
    fVolumeScann = true;
    fLevelRead = false;
  } else {
    TLevel level;
    try {
      // Read into a local first, so that answering false leaves the old position whole.
      level = ReadFolder(position.fDirID);
    } catch (const XFile&) {
      return false;
    }
    fDirID = position.fDirID;
    fWNSpec = CWNSpec{position.fDirID};
    fIsAtDesktopLevel = false;
    fVolumeScann = false;
    fLevel = std::move(level);
    fLevelRead = true;
  }
  fFileIndex = 0;
  // Restored too, as StepParent needs it to know where to return to the desktop level.
  fDesktopAboveDir = position.fDesktopAboveDir;
  return true;
}
