/*
 * Gives access to the resources of one open resource file, and lets a single resource be used as a
 * file spec and a stream. Lookups go through MacFindResource with the held reference number, and
 * FindOrThrow turns a miss into an exception for the size and byte reads. The version methods
 * build on the buffer form of Read: MacGetFileVersion decodes the numbers and the short text, and
 * the other two version getters shape its result. A COpenResourceItem, made by CResourceItemSpec,
 * holds its own COpenResourceFile and forwards its reads to it.
 */
#include "Core/Foundation/OpenResourceFile.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "Core/Foundation/Debug.h"
#include "Core/Foundation/Exceptions.h"
#include "Core/Foundation/LowApplication.h"
#include "Core/Foundation/PortString.h"
#include "Core/Foundation/PosixResourceFile.h"
#include "Core/Foundation/PosixUtils.h"

namespace NSRavlin {

namespace {

// Six fixed bytes, then two texts of a length byte and up to 255 characters each: 6 + 2 * 256 =
// 518.
constexpr int32_t kMaxVersionResourceSize = 518;

// Asks the application object only once it exists and uses the static lookup before that, so a
// resource file can be opened before the application is created.
bool IsApplicationFile(const CFileSpec* spec) {
  const CFileSpec program =
      CLowLevelApplication::IsCreated() ? CLowLevelApplication::Get()->GetFileSpec() : CLowLevelApplication::MacGetProgramFileSpec();
  return spec->IsEqual(&program);
}

// The resource's bytes in this file only; raises as the resource utilities do.
const std::vector<unsigned char>& FindOrThrow(int16_t refNum, const char* type, int16_t id) {
  // The result refers to the vector MacFindResource found, not to a copy; the callers here take
  // its size or bytes at once and keep no reference.
  const std::vector<unsigned char>* data = MacFindResource(refNum, PackStringToLong(type), id);
  if (!data) {
    if (MacResError() == kMacResFileNotFound) throw XFileNotFound();
    throw XNotFound();
  }
  return *data;
}

}  // namespace

COpenResourceFile::COpenResourceFile(int16_t refNum) : fCloseOnDeleteFlag(false), fRefNum(refNum) {}

COpenResourceFile::COpenResourceFile(const CFileSpec* spec) {
  // The application's own file is borrowed, not opened: the close flag keeps its initial false, so
  // the destructor leaves the file open.
  if (IsApplicationFile(spec)) {
    fRefNum = MacGetApplicationResFile();
    return;
  }
  CMacResSaver saver;  // opening makes the file current; the caller's stays current
  const int16_t refNum = MacOpenResFile(spec->MacGetPath());
  if (refNum < 0) {
    if (MacResError() == kMacResFileNotFound) throw XFileNotFound();
    throw XOpenFailed();
  }
  // Set only after a successful open. A throw above means the destructor never runs, and there is
  // then nothing to close.
  fRefNum = refNum;
  fCloseOnDeleteFlag = true;
}

COpenResourceFile::~COpenResourceFile() {
  if (fRefNum >= 0 && fCloseOnDeleteFlag) {
    if (fRefNum == MacGetApplicationResFile()) _Assert("MacFile", 1229);
    MacCloseResFile(fRefNum);
    if (MacResError() != kMacNoErr) _Assert("MacFile", 1235);
  }
  fRefNum = -1;
}

bool COpenResourceFile::DoesExist(const char* type, int16_t id) const {
  if (!Validate4String(type)) {
    _Assert("MacFile", 1171);
    return false;
  }
  return MacFindResource(fRefNum, PackStringToLong(type), id) != nullptr;
}

int32_t COpenResourceFile::GetSize(const char* type, int16_t id) const {
  if (!Validate4String(type)) {
    _Assert("MacFile", 1385);
    throw XNotFound();
  }
  return int32_t(FindOrThrow(fRefNum, type, id).size());
}

CMedia* COpenResourceFile::Read(const char* type, int16_t id) {
  if (!Validate4String(type)) {
    _Assert("MacFile", 1414);
    throw XNotFound();
  }
  const std::vector<unsigned char>& data = FindOrThrow(fRefNum, type, id);
  if (data.empty()) {
    // A stream holds at least one byte; an empty resource is a damaged one.
    _Assert("MacFile", 1426);
    throw XNotFound();
  }
  auto media = std::make_unique<CMemoryMedia>(int32_t(data.size()));
  std::memcpy(media->GetBufferPtr(), data.data(), data.size());
  return media.release();
}

// Copies at most maxSize bytes and reports the copied count in *size, so a longer resource is cut
// without an error: 600 bytes read with maxSize 518 give *size 518. A negative maxSize counts as
// 0. When the lookup throws, *size is left untouched.
void COpenResourceFile::Read(const char* type, int16_t id, unsigned char* buffer, int32_t* size, int32_t maxSize) {
  if (!Validate4String(type) || !buffer || !size) {
    _Assert("MacFile", __LINE__);
    throw XNotFound();
  }
  const std::vector<unsigned char>& data = FindOrThrow(fRefNum, type, id);
  const int32_t n = std::min<int32_t>(int32_t(data.size()), std::max<int32_t>(maxSize, 0));
  if (n > 0) std::memcpy(buffer, data.data(), size_t(n));
  *size = n;
}

// The id packs list and entry: 205 means list 128 + 2 = 130, entry 5. A multiple of 100 gives
// entry 0, which names no text. The buffer needs maxLength + 1 bytes, and it holds an empty text
// whenever the lookup fails.
void COpenResourceFile::ReadString(int16_t id, char* text, int32_t maxLength) {
  text[0] = 0;
  // String lists 'STR#': a 16-bit count, then length-prefixed texts from entry 1.
  const int16_t list = int16_t(128 + id / 100);
  const int entry = id % 100;
  const std::vector<unsigned char>* data = MacFindResource(fRefNum, PackStringToLong("STR#"), list);
  if (data && data->size() >= 2 && entry >= 1 && entry <= ((*data)[0] << 8 | (*data)[1])) {
    size_t at = 2;
    // The entries have no index, so each earlier one is stepped over by its length byte plus 1.
    // With a first text of 2 characters, entry 2 starts at 2 + 1 + 2 = 5.
    for (int i = 1; i < entry && at < data->size(); ++i) at += 1 + (*data)[at];
    // The length byte and the whole text must lie inside the resource; a truncated entry is
    // treated as absent.
    if (at < data->size() && at + 1 + (*data)[at] <= data->size()) {
      const int32_t length = std::min<int32_t>((*data)[at], maxLength);
      std::memcpy(text, data->data() + at + 1, size_t(std::max(length, 0)));
      text[std::max(length, 0)] = 0;
    }
  }
  if (!text[0]) _Assert("MacFile", 1406);
}

// Bytes 0x12 0x34 0x60 0x05 decode as major 12, minor 3, revision 4, beta, internal 5. All five
// pointers are required.
char* COpenResourceFile::MacGetFileVersion(uint16_t* major, uint16_t* minor, uint16_t* revision, uint16_t* internal,
                                           CFileVersion::EStage* stage) {
  if (!major) _Assert("MacFile", 1243);
  if (!minor) _Assert("MacFile", 1244);
  if (!revision) _Assert("MacFile", 1245);
  if (!internal) _Assert("MacFile", 1246);
  if (!stage) _Assert("MacFile", 1247);
  if (!major || !minor || !revision || !internal || !stage) return nullptr;
  unsigned char bytes[kMaxVersionResourceSize];
  int32_t size = 0;
  try {
    Read("vers", 1, bytes, &size, kMaxVersionResourceSize);
  } catch (const XBase&) {
    _Assert("MacFile", 1304);
    return nullptr;
  }
  // The text's length byte sits at offset 6, so fewer than seven bytes cannot be decoded. This
  // check comes before the outputs are written, which keeps them unchanged on failure.
  if (size < 7) {
    _Assert("MacFile", 1304);
    return nullptr;
  }
  *major = uint16_t((bytes[0] & 0x0F) + 10 * (bytes[0] >> 4));
  *minor = uint16_t(bytes[1] >> 4);
  *revision = uint16_t(bytes[1] & 0x0F);
  *internal = bytes[3];
  switch (bytes[2]) {
    case 0x20:
      *stage = CFileVersion::kDevelopment;
      break;
    case 0x40:
      *stage = CFileVersion::kAlpha;
      break;
    case 0x60:
      *stage = CFileVersion::kBeta;
      break;
    case 0x80:
      *stage = CFileVersion::kRelease;
      break;
    // An unknown stage byte leaves *stage as the caller set it, though the numbers are already
    // stored; callers should therefore initialise it.
    default:
      _Assert("MacFile", 1284);
  }
  // The short text may claim more bytes than the resource holds.
  const int32_t length = std::min<int32_t>(bytes[6], size - 7);
  char* text = new char[size_t(length) + 1];
  std::memcpy(text, bytes + 7, size_t(length));
  text[length] = 0;
  return text;
}

CFileVersion COpenResourceFile::GetFileVersion() {
  uint16_t major = 666, minor = 666, revision = 666, internal = 666;
  CFileVersion::EStage stage = CFileVersion::kRelease;
  // Only the numbers matter here, so the text is freed at once; deleting null is harmless. If the
  // read fails, the starting values above are what the caller gets.
  delete[] MacGetFileVersion(&major, &minor, &revision, &internal, &stage);
  return CFileVersion(major, minor, revision, internal, stage);
}

CRavlinFileVersion COpenResourceFile::GetRavlinFileVersion() {
  uint16_t major = 666, minor = 666, revision = 666, internal = 666, build = 666;
  CFileVersion::EStage stage = CFileVersion::kRelease;
  std::unique_ptr<char[]> text(MacGetFileVersion(&major, &minor, &revision, &internal, &stage));
  // The build number is the digits right after the first space that follows "build": "1.0 build
  // 1234" gives 1234. With two spaces before the digits no number is taken and build keeps its
  // starting value.
  const char* word = text ? std::strstr(text.get(), "build") : nullptr;
  if (!word) {
    _Assert("MacFile", 1341);
  } else if (const char* space = std::strchr(word, ' '); !space) {
    _Assert("MacFile", 1344);
  } else if (space[1] < '0' || space[1] > '9') {
    _Assert("MacFile", 1347);
  } else {
    uint32_t number = 0;
    // Stopping once the number passes 0xFFFF keeps the 32-bit sum from overflowing on long digit
    // runs; 70000 then becomes 65535 below.
    for (const char* p = space + 1; *p >= '0' && *p <= '9' && number <= 0xFFFF; ++p) number = number * 10 + uint32_t(*p - '0');
    build = uint16_t(std::min<uint32_t>(number, 0xFFFF));
  }
  if (stage < CFileVersion::kDevelopment || stage > CFileVersion::kRelease) {
    _Assert("MacFile", 1376);
    stage = CFileVersion::kRelease;
  }
  return CRavlinFileVersion(major, minor, revision, build, internal, CRavlinFileVersion::EStage(stage));
}

// ---------------------------------------------------------------------------
CResourceItemSpec::CResourceItemSpec(const CFileSpec* file, const char* type, int16_t id)
    : CFileSpec(*file), fResourceID(id) {
  CopyChars(fResourceType, type ? type : "", 4);
}

CResourceItemSpec::~CResourceItemSpec() = default;

CMedia* CResourceItemSpec::CreateMedia() const { return new COpenResourceItem(this); }

// The copy is made from this spec's file part, type and id; the caller owns it.
CResourceItemSpec* CResourceItemSpec::Clone() const { return new CResourceItemSpec(this, fResourceType, fResourceID); }

// Opens the file for the life of the stream. If opening throws, no stream object comes into being.
COpenResourceItem::COpenResourceItem(const CResourceItemSpec* spec)
    : fResourceID(spec->GetResourceID()), fOpenResourceFile(new COpenResourceFile(spec)) {
  CopyChars(fResourceType, spec->GetResourceType(), 4);
}

COpenResourceItem::~COpenResourceItem() { delete fOpenResourceFile; }

// Here count is the upper limit of the copy. No position is kept, so a second call delivers the
// same first bytes again.
void COpenResourceItem::Read(int32_t count, void* buffer) {
  int32_t size = 0;
  fOpenResourceFile->Read(fResourceType, fResourceID, static_cast<unsigned char*>(buffer), &size, count);
}

void COpenResourceItem::Write(int32_t, const void*) {}

int32_t COpenResourceItem::GetSize() const { return fOpenResourceFile->GetSize(fResourceType, fResourceID); }

}  // namespace NSRavlin
