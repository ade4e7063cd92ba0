#include "Core/Foundation/OpenFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <memory>
#include <string_view>

#include "Core/Foundation/Debug.h"
#include "Core/Foundation/Exceptions.h"

namespace NSRavlin {

namespace {

mode_t CurrentUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// The template of the temporary file written before it takes the place of
// `target`: in the same folder (so the rename is atomic), hidden, after the
// target's name, which is cut (at a character's start) so that the
// temporary name fits the folder's name limit whatever the target's length.
std::string TemporaryTemplateFor(const SPosixFileSpec& target) {
  constexpr std::string_view kUnique = ".XXXXXX";
  const size_t limit = MacMaxNameLengthIn(target.fFolder);
  const size_t room = limit > kUnique.size() + 1 ? limit - kUnique.size() - 1 : 0;
  const std::string& name = target.fName;
  size_t kept = std::min(room, name.size());
  while (kept > 0 && kept < name.size() && (static_cast<unsigned char>(name[kept]) & 0xC0) == 0x80) --kept;
  return target.fFolder + (target.fFolder == "/" ? "" : "/") + "." + name.substr(0, kept) + std::string(kUnique);
}

}  // namespace

COpenFile::COpenFile(const CFileSpec* spec) { Open(spec); }

COpenFile::COpenFile(const CFileSpec* spec, const CFileCreator* creator, const CFileType* type) {
  Create(spec, creator, type);
}

COpenFile::~COpenFile() {
  // Unwinding from an exception: what was written is not a complete file.
  if (std::uncaught_exceptions() > fUncaughtAtOpen) Discard();
  try {
    Close();
  } catch (const XBase&) {
    // The old file stays; there is no caller left to tell.
  }
}

bool COpenFile::DebugValidate() const {
  if (!IsOpen()) _Assert("MacFile", 513);
  return true;
}

void COpenFile::Create(const CFileSpec* spec, const CFileCreator*, const CFileType*) {
  if (IsOpen()) {
    _Assert("MacFile", 543);
    return;
  }
  // A locked file stays as it is (XFileLocked); any other file is replaced
  // only once the new one is complete.
  const std::string target = spec->MacGetPath();
  struct stat old;
  const bool replacing = stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  if (replacing && (old.st_mode & S_IWUSR) == 0) throw XFileLocked();

  SPosixFileSpec parts;
  spec->MacGetFSSpec(&parts);
  if (parts.fName.empty()) throw XCreateFailed();
  std::string temporary = TemporaryTemplateFor(parts);
  const int fd = mkstemp(temporary.data());
  if (fd < 0) throw XCreateFailed();
  // The new file gets the old one's permissions, or the usual ones.
  const mode_t mode = replacing ? (old.st_mode & 07777) : (0666 & ~CurrentUmask());
  fchmod(fd, mode);
  fMacFileRefNum = fd;
  fTemporaryPath = temporary;
  fTargetPath = target;
  fWriteFailed = false;
  fUncaughtAtOpen = std::uncaught_exceptions();
}

void COpenFile::Open(const CFileSpec* spec) {
  if (IsOpen()) {
    _Assert("MacFile", 567);
    return;
  }
  const std::string path = spec->MacGetPath();
  struct stat info;
  if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) throw XOpenFailed();
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) throw XFileNotFound();
    throw XOpenFailed();
  }
  fMacFileRefNum = fd;
  fUncaughtAtOpen = std::uncaught_exceptions();
}

void COpenFile::Discard() {
  if (fTemporaryPath.empty()) return;
  fWriteFailed = true;
}

void COpenFile::Close() {
  if (!IsOpen()) return;
  const int fd = fMacFileRefNum;
  fMacFileRefNum = -1;
  if (fTemporaryPath.empty()) {
    close(fd);
    return;
  }
  const std::string temporary = fTemporaryPath;
  const std::string target = fTargetPath;
  fTemporaryPath.clear();
  fTargetPath.clear();
  // The bytes must be on the disk before the name points at them.
  bool complete = !fWriteFailed && fsync(fd) == 0;
  complete = close(fd) == 0 && complete;
  if (!complete || rename(temporary.c_str(), target.c_str()) != 0) {
    unlink(temporary.c_str());
    if (!fWriteFailed) throw XWrite();
  }
}

void COpenFile::CloseAndDelete(const CFileSpec* spec) {
  Close();
  spec->DeletePhysicalFile();
}

int32_t COpenFile::GetSize() const {
  DebugValidate();
  struct stat info;
  if (fstat(fMacFileRefNum, &info) != 0) throw XFile();
  return info.st_size > 0x7FFFFFFF ? 0x7FFFFFFF : int32_t(info.st_size);
}

void COpenFile::Write(int32_t count, const void* data) {
  DebugValidate();
  if (count < 1) _Assert("MacFile", 629);
  if (!data) _Assert("MacFile", 630);
  if (count < 1 || !data || !IsOpen()) return;
  if (fTemporaryPath.empty()) throw XWrite();  // opened for reading only
  const auto* bytes = static_cast<const unsigned char*>(data);
  int32_t done = 0;
  while (done < count) {
    const ssize_t n = write(fMacFileRefNum, bytes + done, size_t(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      fWriteFailed = true;
      if (n < 0 && (errno == ENOSPC || errno == EDQUOT)) throw XDiskFull();
      throw XWrite();
    }
    done += int32_t(n);
  }
}

void COpenFile::Read(int32_t count, void* buffer) {
  DebugValidate();
  if (count < 1) _Assert("MacFile", 647);
  if (!buffer) _Assert("MacFile", 648);
  if (count < 1 || !buffer || !IsOpen()) return;
  auto* bytes = static_cast<unsigned char*>(buffer);
  int32_t done = 0;
  while (done < count) {
    const ssize_t n = read(fMacFileRefNum, bytes + done, size_t(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw XRead();  // also the end of the file
    done += int32_t(n);
  }
}

void COpenFile::SetPos(int32_t position) {
  DebugValidate();
  if (position < 0) {
    _Assert("MacFile", 661);
    throw XPosition();
  }
  struct stat info;
  if (fstat(fMacFileRefNum, &info) != 0 || position > info.st_size) throw XPosition();
  if (lseek(fMacFileRefNum, off_t(position), SEEK_SET) < 0) throw XPosition();
}

int32_t COpenFile::GetPos() const {
  DebugValidate();
  const off_t position = lseek(fMacFileRefNum, 0, SEEK_CUR);
  if (position < 0) throw XPosition();
  return int32_t(position);
}

int32_t COpenFile::GetFileSize(const CFileSpec* spec) {
  COpenFile file(spec);
  return file.GetSize();
}

void COpenFile::SaveFile(const CFileSpec* spec, const CFileCreator* creator, const CFileType* type,
                         const unsigned char* data, int32_t size) {
  if (!data) _Assert("MacFile", 313);
  if (size < 1) _Assert("MacFile", 314);
  COpenFile file(spec, creator, type);
  if (data && size > 0) file.Write(size, data);
  file.Close();
}

void COpenFile::LoadFile(const CFileSpec* spec, unsigned char* buffer, int32_t size) {
  if (size < 1) _Assert("MacFile", 331);
  if (!buffer) _Assert("MacFile", 332);
  COpenFile file(spec);
  if (buffer && size > 0) file.Read(size, buffer);
}

CMemoryMedia* COpenFile::LoadFile(const CFileSpec* spec) {
  COpenFile file(spec);
  const int32_t size = file.GetSize();
  if (size < 1) throw XRead();  // nothing to read; a stream holds at least one byte
  auto media = std::make_unique<CMemoryMedia>(size);
  file.Read(size, media->GetBufferPtr());
  return media.release();
}

}  // namespace NSRavlin
