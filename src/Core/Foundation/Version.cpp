/*
 * Holds three version value types that can be formatted as text and compared, and in the case of
 * CVersion also stored as bytes. The shorter constructors delegate to the one that takes all the
 * fields, so the fields start out set. Two shared helpers do the work for the 16-bit classes:
 * FormatDefault builds the text and IsStrictlyNewer orders the numbers. CVersion uses
 * FormatDefault only for its default format, and it compares by folding its three numbers into one
 * integer. Its IsNewEnough therefore accepts an equal version, while the 16-bit classes demand a
 * newer one.
 */
#include "Core/Foundation/Version.h"

#include <cstdio>

#include "Core/Foundation/Debug.h"
#include "Core/Foundation/Exceptions.h"
#include "Core/Foundation/Media.h"

namespace NSRavlin {

namespace {

// The default text: "major.minor", ".revision" when not 0, then the stage
// and its internal build unless released. Returns false for a stage it does
// not know (after writing the numbers).
bool FormatDefault(char* text, unsigned major, unsigned minor, unsigned revision, unsigned internalStage,
                   unsigned stage) {
  // snprintf returns the characters written without the terminator, so length is also the offset
  // where the next piece starts. The longest text built here, 65535.65535.65535Dev65535, has 25
  // characters and fits, which keeps the remaining size positive.
  int length = std::snprintf(text, kVersionStringSize, "%u.%u", major, minor);
  if (revision != 0) length += std::snprintf(text + length, kVersionStringSize - length, ".%u", revision);
  const char* stageFormat = nullptr;
  switch (stage) {
    case CVersion::kDevelopment: stageFormat = "Dev%u"; break;
    case CVersion::kAlpha: stageFormat = "a%u"; break;
    case CVersion::kBeta: stageFormat = "b%u"; break;
    // A release returns before any suffix is added, so its internal stage never shows: 1.2 with
    // internal stage 3 reads "1.2".
    case CVersion::kRelease: return true;
    default: return false;
  }
  // Version 2.0.1 at alpha 7 has length 5 here and becomes "2.0.1a7".
  std::snprintf(text + length, kVersionStringSize - length, stageFormat, internalStage);
  return true;
}

// Major, then minor, then revision: strictly greater.
bool IsStrictlyNewer(unsigned major, unsigned minor, unsigned revision, unsigned otherMajor, unsigned otherMinor,
                     unsigned otherRevision) {
  // A later field counts only when the earlier ones tie: 2.0.0 beats 1.9.9, and 1.2.3 against
  // 1.2.3 gives false.
  if (major != otherMajor) return major > otherMajor;
  if (minor != otherMinor) return minor > otherMinor;
  return revision > otherRevision;
}

}  // namespace

// -------------------------------------------------------------- CVersion

CVersion::CVersion() : CVersion(0, 0, 0, 0, kRelease) {}

CVersion::CVersion(unsigned char major, unsigned char minor) : CVersion(major, minor, 0, 0, kRelease) {}

CVersion::CVersion(unsigned char major, unsigned char minor, unsigned char revision)
    : CVersion(major, minor, revision, 0, kRelease) {}

CVersion::CVersion(unsigned char major, unsigned char minor, unsigned char revision, unsigned char internalStage,
                   EStage stage)
    : fMajor(major), fMinor(minor), fRevision(revision), fInternalStage(internalStage), fStage(stage) {}

// 0x0123 gives 1.2.3. The top four bits are dropped, and a digit is not limited to 9: 0x01A0 gives
// 1.10.0.
CVersion::CVersion(unsigned short bcd)
    : CVersion((bcd >> 8) & 0x0F, (bcd >> 4) & 0x0F, bcd & 0x0F, 0, kRelease) {}

// A second byte of 0x45 gives minor 4 and revision 5. The record's last two bytes are not read.
CVersion::CVersion(NumVersion version)
    : CVersion(version.fMajor, version.fMinorAndRevision >> 4, version.fMinorAndRevision & 0x0F, 0, kRelease) {}

// Starts as release 0.0.0 because the packed form carries no stage and Unpack sets only the three
// numbers.
CVersion::CVersion(CMedia* media) : CVersion() {
  unsigned char bytes[kPackedSize];
  media->Read(kPackedSize, bytes);
  if (!Unpack(bytes)) throw XBadFormat();
}

CVersion::~CVersion() = default;

void CVersion::Write(CMedia* media) const {
  unsigned char bytes[kPackedSize];
  Pack(bytes);
  media->Write(kPackedSize, bytes);
}

// The buffer needs kPackedSize bytes. Version 1.2.3 at beta 4 packs to BC 01 02 03 00; the stage
// and its number are not stored, so they do not survive a round trip.
void CVersion::Pack(unsigned char* bytes) const {
  bytes[0] = kPackedTag;
  bytes[1] = fMajor;
  bytes[2] = fMinor;
  bytes[3] = fRevision;
  bytes[4] = 0;
}

// The stage fields keep their earlier values, and the last byte is not examined.
bool CVersion::Unpack(const unsigned char* bytes) {
  if (bytes[0] != kPackedTag) return false;
  fMajor = bytes[1];
  fMinor = bytes[2];
  fRevision = bytes[3];
  return true;
}

void CVersion::Pack2ByteMajorMinor(unsigned char* bytes) const {
  bytes[0] = fMajor;
  bytes[1] = fMinor;
}

// There is no tag here, so this cannot fail. The revision and stage are reset because the two
// bytes carry neither, and an old revision would otherwise stay attached to the new numbers.
void CVersion::Unpack2ByteMajorMinor(const unsigned char* bytes) {
  fMajor = bytes[0];
  fMinor = bytes[1];
  fRevision = 0;
  fStage = kRelease;
}

// Version 1.2 gives 0x0102, or 258. The largest value, 255.255, is 65535 and still fits.
uint16_t CVersion::GetMajorMinorInHiLoByte() const { return static_cast<uint16_t>(fMajor * 256 + fMinor); }

// Each field is below 256, so the fields never overlap and comparing two results orders by major,
// then minor, then revision. Version 1.2.3 gives 65536 + 512 + 3 = 66051.
uint32_t CVersion::GetLongVersion() const { return uint32_t{fMajor} * 65536 + uint32_t{fMinor} * 256 + fRevision; }

bool CVersion::IsNewEnough(const CVersion& required) const { return GetLongVersion() >= required.GetLongVersion(); }

bool CVersion::IsSupported(const CVersion& newest) const { return GetLongVersion() <= newest.GetLongVersion(); }

bool CVersion::IsEqual(const CVersion& other) const { return GetLongVersion() == other.GetLongVersion(); }

bool CVersion::IsCompatible(const CVersion& oldest, const CVersion& newest) const {
  return GetLongVersion() >= oldest.GetLongVersion() && fMajor <= newest.fMajor;
}

bool CVersion::IsCompatible(const CVersion& other) const { return fMajor == other.fMajor; }

void CVersion::GetString(char* text, EStringFormat format) const {
  // Leaves a terminated, empty text for a format the switch does not know.
  text[0] = 0;
  switch (format) {
    // The "zero pad" formats never padded; they read as the plain ones.
    case kMajorDotMinor:
    case kMajorDotZeroPadMinor:
      std::snprintf(text, kVersionStringSize, "%u.%u", unsigned{fMajor}, unsigned{fMinor});
      break;
    case kMajorDotMinorDotRevision:
    case kMajorDotZeroPadMinorDotZeroPadRevision:
      std::snprintf(text, kVersionStringSize, "%u.%u.%u", unsigned{fMajor}, unsigned{fMinor}, unsigned{fRevision});
      break;
    case kDefault:
      if (!FormatDefault(text, fMajor, fMinor, fRevision, fInternalStage, fStage)) _Assert("Version", __LINE__);
      break;
    default:
      _Assert("Version", __LINE__);
      break;
  }
}

// ---------------------------------------------------------- CFileVersion

CFileVersion::CFileVersion() : CFileVersion(0, 0, 0, 0, kRelease) {}

CFileVersion::CFileVersion(uint16_t major, uint16_t minor) : CFileVersion(major, minor, 0, 0, kRelease) {}

CFileVersion::CFileVersion(uint16_t major, uint16_t minor, uint16_t revision)
    : CFileVersion(major, minor, revision, 0, kRelease) {}

CFileVersion::CFileVersion(uint16_t major, uint16_t minor, uint16_t revision, uint16_t internalStage, EStage stage)
    : fMajor(major), fMinor(minor), fRevision(revision), fInternalStage(internalStage), fStage(stage) {}

CFileVersion::~CFileVersion() = default;

void CFileVersion::GetString(char* text) const {
  if (!FormatDefault(text, fMajor, fMinor, fRevision, fInternalStage, fStage)) _Assert("Version", __LINE__);
}

bool CFileVersion::IsNewEnough(const CFileVersion& other) const {
  return IsStrictlyNewer(fMajor, fMinor, fRevision, other.fMajor, other.fMinor, other.fRevision);
}

bool CFileVersion::IsCompatible(const CFileVersion& oldest, const CFileVersion& newest) const {
  return IsNewEnough(oldest) && fMajor <= newest.fMajor;
}

bool CFileVersion::IsCompatible(const CFileVersion& other) const { return fMajor == other.fMajor; }

// ---------------------------------------------------- CRavlinFileVersion

CRavlinFileVersion::CRavlinFileVersion() : CRavlinFileVersion(0, 0, 0, 0, 0, kRelease) {}

CRavlinFileVersion::CRavlinFileVersion(const CFileVersion& v)
    : CRavlinFileVersion(v.GetMajor(), v.GetMinor(), v.GetRevision(), 0, 0, kRelease) {}

CRavlinFileVersion::CRavlinFileVersion(uint16_t major, uint16_t minor)
    : CRavlinFileVersion(major, minor, 0, 0, 0, kRelease) {}

CRavlinFileVersion::CRavlinFileVersion(uint16_t major, uint16_t minor, uint16_t revision)
    : CRavlinFileVersion(major, minor, revision, 0, 0, kRelease) {}

// The build comes before the internal stage. Both are uint16_t, so swapped arguments compile
// without complaint.
CRavlinFileVersion::CRavlinFileVersion(uint16_t major, uint16_t minor, uint16_t revision, uint16_t build,
                                       uint16_t internalStage, EStage stage)
    : fMajor(major), fMinor(minor), fRevision(revision), fInternalStage(internalStage), fStage(stage), fBuild(build) {}

CRavlinFileVersion::~CRavlinFileVersion() = default;

void CRavlinFileVersion::GetString(char* text) const {
  if (!FormatDefault(text, fMajor, fMinor, fRevision, fInternalStage, fStage)) _Assert("Version", __LINE__);
  // FormatDefault does not report a length, so the end is found by scanning. The longest result is
  // 25 + 12 characters plus the terminator, 38 bytes of the 40.
  int length = 0;
  while (text[length] != 0) ++length;
  std::snprintf(text + length, kVersionStringSize - length, " build %u", unsigned{fBuild});
}

bool CRavlinFileVersion::IsNewEnough(const CRavlinFileVersion& other) const {
  return IsStrictlyNewer(fMajor, fMinor, fRevision, other.fMajor, other.fMinor, other.fRevision);
}

bool CRavlinFileVersion::IsCompatible(const CRavlinFileVersion& oldest, const CRavlinFileVersion& newest) const {
  return IsNewEnough(oldest) && fMajor <= newest.fMajor;
}

bool CRavlinFileVersion::IsCompatible(const CRavlinFileVersion& other) const { return fMajor == other.fMajor; }

}  // namespace NSRavlin
