/*
 * Describes kinds of files by a name, a list of extensions and a four-character type code, and
 * finds the kind that fits a given file. CUnknownFileType holds a bare code, CFileType a full
 * description, and CUserFileTypeList an ordered set of its own CFileType copies. A lookup by spec
 * first reads the file's name and code, then asks the types in list order, each trying the code
 * before the extension. ForEachEntry is the one walker over the ';'-separated lists. Bad arguments
 * are reported through _Assert, and the code after it is written to carry on with a defined
 * result.
 */
#include "Core/Foundation/PortFileType.h"

#include <cstring>

#include "Core/Foundation/Debug.h"
#include "Core/Foundation/PortFile.h"
#include "Core/Foundation/PortString.h"

namespace NSRavlin {

namespace {

constexpr const char* kFile = "PortFileType";
constexpr int kMaxCodeLength = 4;

// Copies a type code text (at most four characters) into `dst`, a buffer of
// `size` bytes that ends zero-filled, so that the code's number can be read
// from its first four bytes.
void StoreCode(char* dst, size_t size, const char* code) {
  std::memset(dst, 0, size);
  if (code != nullptr) CopyChars(dst, code, kMaxCodeLength);
}

// The first character becomes the highest byte: "TEXT" gives 0x54455854. A shorter code has zeros
// in its low bytes, so "ab" gives 0x61620000. The unsigned cast stops bytes above 0x7F from
// sign-extending over the characters already gathered.
uint32_t CodeFromBytes(const char* bytes) {
  uint32_t code = 0;
  for (int i = 0; i < 4; ++i) code = (code << 8) | static_cast<unsigned char>(bytes[i]);
  return code;
}

// Calls visit(entry, length, index) for every entry of a ';'-separated list
// (the number of ';' plus one), until visit returns true.
template <typename Visit>
void ForEachEntry(const char* list, Visit visit) {
  // An entry is a pointer into the list and is not terminated at its ';', so a visitor must use
  // length. For ".aif;.aiff" the calls get length 4 with index 0, then length 5 with index 1. An
  // empty list, or a trailing ';', still yields a visit with length 0.
  const char* entry = list;
  for (uint16_t index = 0;; ++index) {
    const char* end = std::strchr(entry, ';');
    size_t length = end != nullptr ? static_cast<size_t>(end - entry) : std::strlen(entry);
    if (visit(entry, length, index) || end == nullptr) return;
    entry = end + 1;
  }
}

// The name and recorded type code of a file on disk.
void ReadNameAndCode(const CFileSpec* spec, char* name, char* code) {
  CUnknownFileType type = spec->GetFileType();  // may raise XFileNotFound or XFile
  type.Get(code);
  spec->GetFileNameWithExtension(name);
}

}  // namespace

// ---------------------------------------------------------------------------
// CUnknownFileType

CUnknownFileType::CUnknownFileType() { std::memset(fFileTypeString, 0, sizeof fFileTypeString); }

CUnknownFileType::CUnknownFileType(const char* code) {
  // Cleared before the null check, so a null argument still leaves a valid empty code.
  std::memset(fFileTypeString, 0, sizeof fFileTypeString);
  if (code == nullptr) {
    _Assert(kFile, 213);
    return;
  }
  if (std::strlen(code) > kMaxCodeLength) _Assert(kFile, 215);  // its first four are kept
  StoreCode(fFileTypeString, sizeof fFileTypeString, code);
}

CUnknownFileType::CUnknownFileType(uint32_t code) { MacSet(code); }

CUnknownFileType::CUnknownFileType(const CUnknownFileType& other) {
  std::memcpy(fFileTypeString, other.fFileTypeString, sizeof fFileTypeString);
}

CUnknownFileType& CUnknownFileType::operator=(const CUnknownFileType& other) {
  std::memcpy(fFileTypeString, other.fFileTypeString, sizeof fFileTypeString);
  return *this;
}

CUnknownFileType::~CUnknownFileType() = default;

void CUnknownFileType::Get(char* code) const {
  if (code == nullptr) {
    _Assert(kFile, 234);
    return;
  }
  // Up to four characters are copied, so the caller's buffer needs five bytes.
  CopyChars(code, fFileTypeString, kMaxCodeLength);
}

// Null keeps the present code, unlike in the constructor. StoreCode clears the field first, so a
// shorter code leaves no characters of the old one behind.
void CUnknownFileType::Set(const char* code) {
  if (code == nullptr) {
    _Assert(kFile, 240);
    return;
  }
  if (std::strlen(code) > kMaxCodeLength) _Assert(kFile, 242);
  StoreCode(fFileTypeString, sizeof fFileTypeString, code);
}

uint32_t CUnknownFileType::MacGet() const { return CodeFromBytes(fFileTypeString); }

void CUnknownFileType::MacSet(uint32_t code) {
  std::memset(fFileTypeString, 0, sizeof fFileTypeString);
  ExpandLongToString(code, fFileTypeString);
}

bool CUnknownFileType::IsEqual(const char* code) const {
  if (code == nullptr) return false;
  // Compares through AreLowerCaseStringsEqual, whereas CFileType matches its codes with strcmp.
  return AreLowerCaseStringsEqual(fFileTypeString, code);
}

bool CUnknownFileType::IsEqual(const CUnknownFileType* other) const {
  if (other == nullptr) return false;
  return IsEqual(other->fFileTypeString);
}

bool CUnknownFileType::DebugValidate() const { return true; }

// ---------------------------------------------------------------------------
// Extension lists

uint16_t CountExtensionsInExtensionList(const char* list) {
  if (list == nullptr) {
    _Assert(kFile, 373);
    return 0;
  }
  if (list[0] == 0) _Assert(kFile, 374);
  // One more than the number of separators, which agrees with the entries ForEachEntry visits:
  // ".mid;.midi" counts 2 and an empty list counts 1. A count above the limit is reported but
  // returned unchanged.
  uint16_t count = static_cast<uint16_t>(CountCharsOfTemplate(list, ";") + 1);
  if (count > kMaxExtensionCount) _Assert(kFile, 378);
  return count;
}

// Copies entry number index, counted from 0, into a buffer of at least kMaxExtensionLength + 1
// bytes. An index past the end leaves an empty text.
void GetExtensionFromExtensionList(const char* list, char* extension, uint16_t index) {
  if (list == nullptr || extension == nullptr) {
    _Assert(kFile, 390);
    if (extension != nullptr) extension[0] = 0;
    return;
  }
  extension[0] = 0;
  if (index >= CountExtensionsInExtensionList(list)) _Assert(kFile, 390);
  bool found = false;
  ForEachEntry(list, [&](const char* entry, size_t length, uint16_t i) {
    if (entry[0] != '.') _Assert(kFile, 398);
    if (length == 0) _Assert(kFile, 399);
    if (length > static_cast<size_t>(kMaxExtensionLength)) {
      _Assert(kFile, 400);
      length = kMaxExtensionLength;  // never more than the caller's buffer holds
    }
    // Entries before the wanted one are checked as well, because the checks stand above this test;
    // later ones are not reached.
    if (i != index) return false;
    CopyChars(extension, entry, static_cast<int32_t>(length));
    found = true;
    return true;
  });
  if (!found) _Assert(kFile, 409);
}

// ---------------------------------------------------------------------------
// CFileType

CFileType::CFileType(const char* name, const char* extensions, const char* macFileType) {
  // Zero-filling the whole fields gives a short type code the zero padding that CodeFromBytes
  // reads, and leaves a defined empty text when an argument is null.
  std::memset(fFileTypeName, 0, sizeof fFileTypeName);
  std::memset(fExtensions, 0, sizeof fExtensions);
  std::memset(fMacFileType, 0, sizeof fMacFileType);

  // Over-long texts are reported and cut to their fields.
  if (name == nullptr) {
    _Assert(kFile, 414);
  } else {
    if (name[0] == 0) _Assert(kFile, 415);
    if (std::strlen(name) > kMaxFileTypeNameLength) _Assert(kFile, 416);
    CopyChars(fFileTypeName, name, kMaxFileTypeNameLength);
  }

  if (extensions == nullptr) {
    _Assert(kFile, 418);
  } else {
    if (extensions[0] == 0) _Assert(kFile, 419);
    if (std::strlen(extensions) > kMaxExtensionListLength) _Assert(kFile, 420);
    CopyChars(fExtensions, extensions, kMaxExtensionListLength);
    // Counts the stored copy rather than the argument, since cutting an over-long list may have
    // dropped entries.
    uint16_t count = CountExtensionsInExtensionList(fExtensions);
    if (count > kMaxExtensionCount) _Assert(kFile, 422);
    if (count < 1) _Assert(kFile, 423);
  }

  if (macFileType == nullptr)
    _Assert(kFile, 425);
  else
    StoreCode(fMacFileType, sizeof fMacFileType, macFileType);

  if (fExtensions[0] == 0) return;  // reported above
  // Returning false keeps the walk going to the last entry. Bad entries are only reported; the
  // stored list stays as it is.
  ForEachEntry(fExtensions, [](const char*, size_t length, uint16_t) {
    if (length == 0) _Assert(kFile, 430);
    if (length > static_cast<size_t>(kMaxExtensionLength)) _Assert(kFile, 431);
    return false;
  });
}

// Copying repeats the list checks of the main constructor, while assignment copies the fields
// without them.
CFileType::CFileType(const CFileType& other) {
  std::memcpy(fFileTypeName, other.fFileTypeName, sizeof fFileTypeName);
  std::memcpy(fExtensions, other.fExtensions, sizeof fExtensions);
  std::memcpy(fMacFileType, other.fMacFileType, sizeof fMacFileType);
  if (fExtensions[0] == 0) {
    _Assert(kFile, 457);
    return;
  }
  uint16_t count = CountExtensionsInExtensionList(fExtensions);
  if (count > kMaxExtensionCount) _Assert(kFile, 456);
  ForEachEntry(fExtensions, [](const char*, size_t length, uint16_t) {
    if (length == 0) _Assert(kFile, 461);
    if (length > static_cast<size_t>(kMaxExtensionLength)) _Assert(kFile, 462);
    return false;
  });
}

CFileType& CFileType::operator=(const CFileType& other) {
  std::memcpy(fFileTypeName, other.fFileTypeName, sizeof fFileTypeName);
  std::memcpy(fExtensions, other.fExtensions, sizeof fExtensions);
  std::memcpy(fMacFileType, other.fMacFileType, sizeof fMacFileType);
  return *this;
}

CFileType::~CFileType() {
  fFileTypeName[0] = 0;
  fExtensions[0] = 0;
  fMacFileType[0] = 0;
}

void CFileType::GetName(char* name) const { CopyChars(name, fFileTypeName, kMaxFileTypeNameLength); }

uint16_t CFileType::CountExtensions() const { return CountExtensionsInExtensionList(fExtensions); }

void CFileType::GetExtension(char* extension, uint16_t index) const {
  if (extension == nullptr) {
    _Assert(kFile, 508);
    return;
  }
  // The index is checked before the list is walked, so an invalid one produces an empty text and
  // no visit at all.
  if (index >= CountExtensions()) {
    _Assert(kFile, 510);
    extension[0] = 0;
    return;
  }
  GetExtensionFromExtensionList(fExtensions, extension, index);
}

uint32_t CFileType::MacGetFileType() const { return CodeFromBytes(fMacFileType); }

// All three texts must be identical, so the same extensions in another order make a different
// type.
bool CFileType::IsEqual(const CFileType* other) const {
  if (other == nullptr) return false;
  return std::strcmp(fFileTypeName, other->fFileTypeName) == 0 &&
         std::strcmp(fExtensions, other->fExtensions) == 0 &&
         std::strcmp(fMacFileType, other->fMacFileType) == 0;
}

// A matching code decides at once, even if the extension differs. Otherwise the name's extension
// is held against the list: for "photo.jpeg" and ".jpeg;.jpg" the first entry matches and ends the
// walk.
bool CFileType::IsEqual(const char* fileNameWithExtension, const char* macFileType) const {
  // An empty recorded code means "none known" (always so on this platform)
  // and must not match a type whose code is empty too.
  if (macFileType != nullptr && macFileType[0] != 0 && std::strcmp(macFileType, fMacFileType) == 0)
    return true;
  if (fileNameWithExtension == nullptr) return false;
  // ExtractExtension can write kMaxExtensionWithDotLength characters plus a terminator, so
  // kMaxExtensionLength must not be smaller than that constant.
  char extension[kMaxExtensionLength + 1];
  CFileSpec::ExtractExtension(fileNameWithExtension, extension);
  // Leaving here for a name without an extension keeps it from matching an empty list entry.
  if (extension[0] == 0) return false;
  bool matches = false;
  ForEachEntry(fExtensions, [&](const char* entry, size_t length, uint16_t) {
    if (length > static_cast<size_t>(kMaxExtensionLength)) return false;  // can never match
    char candidate[kMaxExtensionLength + 1];
    // List entries are unterminated, so each one is copied out before the string comparison.
    CopyChars(candidate, entry, static_cast<int32_t>(length));
    matches = AreLowerCaseStringsEqual(candidate, extension);
    return matches;
  });
  return matches;
}

bool CFileType::IsEqual(const CFileSpec* spec) const {
  if (spec == nullptr) {
    _Assert(kFile, __LINE__);
    return false;
  }
  // GetFileNameWithExtension delivers at most kMaxSpecNameLength characters; the extra byte is for
  // the terminator.
  char name[kMaxSpecNameLength + 1];
  char code[kMaxCodeLength + 1];
  ReadNameAndCode(spec, name, code);
  return IsEqual(name, code);
}

// ---------------------------------------------------------------------------
// CUserFileTypeList

CUserFileTypeList::CUserFileTypeList() : fAllOptionFlag(false) {}

CUserFileTypeList::~CUserFileTypeList() {
  while (!fFileTypeArray.IsEmpty()) {
    // The object is deleted while the list still holds its pointer; removing the head first would
    // lose it.
    delete fFileTypeArray.GetHead();
    fFileTypeArray.HeadRemove();
  }
}

void CUserFileTypeList::AddFileType(const CFileType* type) {
  if (type == nullptr) {
    _Assert(kFile, __LINE__);
    return;
  }
  // The list stores its own copy, so the argument stays with the caller and may be one of the
  // constant built-in types.
  fFileTypeArray.TailInsert(new CFileType(*type));
}

uint16_t CUserFileTypeList::CountFileTypes() const { return static_cast<uint16_t>(fFileTypeArray.CountItems()); }

CFileType* CUserFileTypeList::GetFileType(uint16_t index) const {
  if (index >= CountFileTypes()) {
    _Assert(kFile, __LINE__);
    return nullptr;
  }
  // The pointer belongs to the list; callers must not delete it.
  return fFileTypeArray.GetAtIndex(index);
}

// The first match in list order wins, so when two types share an extension the one added earlier
// is found. The result stays owned by the list, and null means no type fits.
CFileType* CUserFileTypeList::FindFileType(const char* fileNameWithExtension, const char* macFileType) const {
  for (CLinkedListTemplate<CFileType*>::Iterator it(&fFileTypeArray); !it.IsAtEnd(); it.GetNext()) {
    CFileType* type = fFileTypeArray.GetAt(it);
    if (type->IsEqual(fileNameWithExtension, macFileType)) return type;
  }
  return nullptr;
}

CFileType* CUserFileTypeList::FindFileType(const CFileSpec* spec) const {
  if (spec == nullptr) {
    _Assert(kFile, __LINE__);
    return nullptr;
  }
  // The file system is asked once, not once per type.
  char name[kMaxSpecNameLength + 1];
  char code[kMaxCodeLength + 1];
  ReadNameAndCode(spec, name, code);
  return FindFileType(name, code);
}

CFileType* CUserFileTypeList::FindMacFileType(uint32_t code) const {
  for (CLinkedListTemplate<CFileType*>::Iterator it(&fFileTypeArray); !it.IsAtEnd(); it.GetNext()) {
    CFileType* type = fFileTypeArray.GetAt(it);
    // Unlike the FindFileType methods, this one returns a new copy that the caller must delete. A
    // type with an empty code has the number 0, so searching for 0 finds the first such type.
    if (type->MacGetFileType() == code) return new CFileType(*type);
  }
  return nullptr;
}

uint32_t CUserFileTypeList::MacGetFileType(uint16_t index) const {
  if (index >= CountFileTypes()) {
    _Assert(kFile, 1493);
    // Zero is also the number of an empty code, so the result alone does not tell a bad index from
    // a type without one.
    return 0;
  }
  return fFileTypeArray.GetAtIndex(index)->MacGetFileType();
}

// The array must have room for CountFileTypes() codes, because no capacity is passed in. With
// either pointer null, nothing is written.
void CUserFileTypeList::MacGetFileTypeArray(uint32_t* codes, uint16_t* count) const {
  if (codes == nullptr) _Assert(kFile, 1468);
  if (count == nullptr) _Assert(kFile, 1469);
  if (codes == nullptr || count == nullptr) return;
  uint16_t n = 0;
  for (CLinkedListTemplate<CFileType*>::Iterator it(&fFileTypeArray); !it.IsAtEnd(); it.GetNext())
    codes[n++] = fFileTypeArray.GetAt(it)->MacGetFileType();
  *count = n;
}

void CUserFileTypeList::IncludeAllOption() { fAllOptionFlag = true; }

bool CUserFileTypeList::DebugValidate() const { return true; }

// ---------------------------------------------------------------------------
// The built-in file types

const CFileType kTextFileType("Text File", ".txt;.doc", "TEXT");
// The trailing space is part of the code, giving 0x424D5020; without it the last byte would be 0
// and strcmp would fail against "BMP ". These objects are built by constructors at program start,
// so initialisers of globals in other source files must not count on them.
const CFileType kBMPFileType("BMP Bitmap", ".bmp", "BMP ");
const CFileType kJPEGFileType("JPEG Bitmap", ".jpeg;.jpg", "JPEG");
const CFileType kWaveType("Wave File", ".wav;.wave", "WAVE");
const CFileType kAIFFType("Audio IFF", ".aif;.aiff", "AIFF");
// Codes are compared with strcmp, so this mixed-case spelling has to match exactly.
const CFileType kMIDIType("Standard MIDI File", ".mid;.midi", "Midi");
const CFileType kUndefinedBinaryType("Undefined Binary", ".bin", "BINA");

}  // namespace NSRavlin
