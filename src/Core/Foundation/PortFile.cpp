/*
 * Implements the parts of file and folder specs that need no direct system call: name checks and
 * splitting, comparison, copying, folder scans, owned spec lists and packed dates. CDirScanner
 * turns a folder's name listing into CFileInfo objects one at a time, and a CFileInfo combined
 * with its folder becomes a file or folder spec. The info holds only a name, so it must be paired
 * with the folder it was scanned from.
 */
#include "Core/Foundation/PortFile.h"

#include <cstring>

#include "Core/Foundation/Binary.h"
#include "Core/Foundation/Debug.h"
#include "Core/Foundation/Exceptions.h"
#include "Core/Foundation/OpenFile.h"
#include "Core/Foundation/PortString.h"

namespace NSRavlin {

// ---------------------------------------------------------------------------
// Names.

bool CFileSpec::ValidateFileName(const char* name) {
  return name && name[0] && std::strlen(name) <= size_t(kMaxFileNameLength);
}

// Splits at the last dot, and the extension keeps its dot: "archive.tar.gz" gives "archive.tar"
// and ".gz". A tail longer than 8 bytes with its dot is no extension, so the whole text stays in
// the name. The extension buffer needs 9 bytes.
void CFileSpec::FilenameWithExtensionToParts(const char* fileNameWithExtension, char* nameOnly, char* extension) {
  if (!fileNameWithExtension) _Assert("PortFile", 83);
  if (!nameOnly) _Assert("PortFile", 84);
  if (!extension) _Assert("PortFile", 85);
  if (!fileNameWithExtension || !nameOnly || !extension) return;
  const char* dot = std::strrchr(fileNameWithExtension, '.');
  if (dot && std::strlen(dot) <= size_t(kMaxExtensionWithDotLength)) {
    // The extension is copied out first because nameOnly may be the input buffer itself, where the
    // terminator written below overwrites the dot.
    std::strcpy(extension, dot);
    const size_t length = size_t(dot - fileNameWithExtension);
    std::memmove(nameOnly, fileNameWithExtension, length);
    nameOnly[length] = 0;
  } else {
    extension[0] = 0;
    if (nameOnly != fileNameWithExtension) std::strcpy(nameOnly, fileNameWithExtension);
  }
}

void CFileSpec::ExtractExtension(const char* fileNameWithExtension, char* extension) {
  if (!fileNameWithExtension) _Assert("PortFile", 75);
  if (!extension) _Assert("PortFile", 76);
  if (!fileNameWithExtension || !extension) return;
  char nameOnly[kMaxFileNameLength + 1];
  char name[kMaxFileNameLength + 1];
  // The bounded copy keeps the split within the two fixed local buffers.
  CopyChars(name, fileNameWithExtension, kMaxFileNameLength);
  FilenameWithExtensionToParts(name, nameOnly, extension);
}

void CFileSpec::GetFileNameOnly(char* name) const { GetFileNameWithExtension(name); }

void CFileSpec::GetUserFriendlyFileName(char* name) const { GetFileNameWithExtension(name); }

bool CFileSpec::IsEqual(const CFileSpec* other) const {
  return other && MacAreFSSpecsEqual(&fMacFSSpec, &other->fMacFSSpec);
}

bool CFileSpec::MacAreFSSpecsEqual(const SPosixFileSpec* a, const SPosixFileSpec* b) {
  // An exact byte comparison, so names that differ only in case are different. It relies on both
  // folders being stored in resolved form.
  return a->fName == b->fName && a->fFolder == b->fFolder;
}

CMedia* CFileSpec::CreateMedia() const { return new COpenFile(this); }

CFileSpec* CFileSpec::Clone() const { return new CFileSpec(*this); }

bool CDirSpec::IsEqual(const CDirSpec* other) const {
  return other && CFileSpec::MacAreFSSpecsEqual(&fMacFSSpec, &other->fMacFSSpec);
}

// ---------------------------------------------------------------------------
CFileInfo::CFileInfo()
    : fFileType(uint32_t(0)),
      fCreationDate(0),
      fModificationDate(0),
      fInvisibleFlag(false),
      fIsDirectoryFlag(false),
      fFileSize(0),
      fResourceForkSize(0),
      fCreator(uint32_t(0)) {
  fFileNameWithExtension[0] = 0;
}

CFileSpec* CFileInfo::CreateFileSpec(const CDirSpec* dir) const {
  if (fIsDirectoryFlag) _Assert("PortFile", 741);
  return dir->BuildFileSpecForFileInDir(fFileNameWithExtension);
}

CDirSpec* CFileInfo::CreateDirSpec(const CDirSpec* dir) const {
  if (!fIsDirectoryFlag) _Assert("PortFile", 754);
  // Works on a copy, so dir itself does not move; the caller owns the result.
  CDirSpec* spec = new CDirSpec(*dir);
  try {
    spec->GoDownTree(fFileNameWithExtension);
  } catch (...) {
    delete spec;
    throw;
  }
  return spec;
}

// ---------------------------------------------------------------------------
CFileInfo* CDirScanner::CreateFileInfoAndStepToNext() {
  if (!fListed) {
    fNames = fDirSpec->MacListItemNames();
    fListed = true;
  }
  while (fIndex < fNames.size()) {
    CFileInfo* info = nullptr;
    // The index advances before the outcome is known. A vanished item is thus passed over, and
    // after an exception the next call goes on with the following name.
    if (fDirSpec->MacGetFileInfoOfItem(fNames[fIndex++], &info)) return info;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
namespace {
constexpr uint32_t kFileSpecListGrowSize = 64;
}

CFileSpecList::CFileSpecList() : CLinkedList<CFileSpec*>(kFileSpecListGrowSize) {}

CFileSpecList::CFileSpecList(const CFileSpecList& other) : CLinkedList<CFileSpec*>(kFileSpecListGrowSize) {
  *this = other;
}

// If copying an entry throws, the local list frees what it had collected and this list keeps its
// content. Afterwards the pointers move over one by one, leaving the local list empty for its
// destructor.
CFileSpecList& CFileSpecList::operator=(const CFileSpecList& other) {
  if (&other == this) return *this;
  CFileSpecList copy;
  for (auto it = other.GetStartIterator(); !it.IsAtEnd(); it++) copy.InsertAtTail(new CFileSpec(**it));
  // Only after every copy was made is the old content given up.
  DeleteAll();
  while (!copy.IsEmpty()) InsertAtTail(copy.RemoveHead());
  return *this;
}

CFileSpecList::~CFileSpecList() { DeleteAll(); }

void CFileSpecList::DeleteAll() {
  while (!IsEmpty()) delete RemoveHead();
}

// ---------------------------------------------------------------------------
void PackDate(uint32_t date, unsigned char* out) {
  // The date takes the first four of the eight bytes and zero fills the rest; UnpackDate reads
  // only the first four.
  Pack32BitUnsignedBig(out, date);
  Pack32BitUnsignedBig(out + 4, 0);
}

uint32_t UnpackDate(const unsigned char* in) { return Unpack32BitUnsignedBig(in); }

}  // namespace NSRavlin
