#pragma once
// Version numbers: CVersion (8-bit fields, 5-byte packed form), CFileVersion
// (16-bit fields, as a file's version resource gives them) and
// CRavlinFileVersion (CFileVersion plus a build number).

#include <cstdint>

namespace NSRavlin {

class CMedia;

// The platform's 4-byte version record: major, minor in the high nibble and
// revision in the low nibble of the second byte, then stage and non-release
// revision.
struct NumVersion {
  uint8_t fMajor;
  uint8_t fMinorAndRevision;
  uint8_t fStage;
  uint8_t fNonReleaseRevision;
};

// Longest version text of any class here, terminator included
// ("65535.65535.65535Dev65535 build 65535").
constexpr int kVersionStringSize = 40;

class CVersion {
 public:
  enum EStage : uint8_t { kDevelopment = 1, kAlpha = 2, kBeta = 3, kRelease = 4 };
  enum EStringFormat {
    kMajorDotMinor = 10,
    kMajorDotZeroPadMinor = 11,
    kMajorDotMinorDotRevision = 12,
    kMajorDotZeroPadMinorDotZeroPadRevision = 13,
    kDefault = 14
  };

  // Packed form: tag, major, minor, revision, 0.
  static constexpr unsigned char kPackedTag = 0xBC;
  static constexpr int32_t kPackedSize = 5;

  CVersion();
  CVersion(unsigned char major, unsigned char minor);
  CVersion(unsigned char major, unsigned char minor, unsigned char revision);
  CVersion(unsigned char major, unsigned char minor, unsigned char revision, unsigned char internalStage,
           EStage stage);
  // From a binary-coded version: bits 8-11 major, 4-7 minor, 0-3 revision.
  explicit CVersion(unsigned short bcd);
  explicit CVersion(NumVersion version);
  // Reads the 5-byte packed form; throws XBadFormat for a wrong tag byte.
  explicit CVersion(CMedia* media);
  CVersion(const CVersion&) = default;
  CVersion& operator=(const CVersion&) = default;
  virtual ~CVersion();

  void Write(CMedia* media) const;
  int32_t GetPackedSize() const { return kPackedSize; }
  void Pack(unsigned char* bytes) const;
  // False (and nothing changed) when byte 0 is not the tag.
  bool Unpack(const unsigned char* bytes);
  void Pack2ByteMajorMinor(unsigned char* bytes) const;
  void Unpack2ByteMajorMinor(const unsigned char* bytes);

  unsigned char GetMajor() const { return fMajor; }
  unsigned char GetMinor() const { return fMinor; }
  unsigned char GetRevision() const { return fRevision; }
  unsigned char GetInternalStage() const { return fInternalStage; }
  EStage GetStage() const { return fStage; }
  uint16_t GetMajorMinorInHiLoByte() const;
  uint32_t GetLongVersion() const;  // major.minor.revision as 0x00MMmmrr

  bool IsNewEnough(const CVersion& required) const;
  bool IsSupported(const CVersion& newest) const;
  bool IsEqual(const CVersion& other) const;  // stages are not compared
  bool IsCompatible(const CVersion& oldest, const CVersion& newest) const;
  bool IsCompatible(const CVersion& other) const;  // same major

  // `text` needs kVersionStringSize bytes.
  void GetString(char* text, EStringFormat format) const;

 private:
  unsigned char fMajor;
  unsigned char fMinor;
  unsigned char fRevision;
  unsigned char fInternalStage;  // number of the development, alpha or beta build
  EStage fStage;
};

class CFileVersion {
 public:
  enum EStage : uint8_t { kDevelopment = 1, kAlpha = 2, kBeta = 3, kRelease = 4 };

  CFileVersion();
  CFileVersion(uint16_t major, uint16_t minor);
  CFileVersion(uint16_t major, uint16_t minor, uint16_t revision);
  CFileVersion(uint16_t major, uint16_t minor, uint16_t revision, uint16_t internalStage, EStage stage);
  CFileVersion(const CFileVersion&) = default;
  CFileVersion& operator=(const CFileVersion&) = default;
  virtual ~CFileVersion();

  uint16_t GetMajor() const { return fMajor; }
  uint16_t GetMinor() const { return fMinor; }
  uint16_t GetRevision() const { return fRevision; }
  uint16_t GetInternalStage() const { return fInternalStage; }
  EStage GetStage() const { return fStage; }

  // The default text ("1.2", "1.2.1", "1.2b3"); `text` needs
  // kVersionStringSize bytes.
  void GetString(char* text) const;
  // Strictly newer than `other` (an equal version is not new enough).
  bool IsNewEnough(const CFileVersion& other) const;
  bool IsCompatible(const CFileVersion& oldest, const CFileVersion& newest) const;
  bool IsCompatible(const CFileVersion& other) const;

 private:
  uint16_t fMajor;
  uint16_t fMinor;
  uint16_t fRevision;
  uint16_t fInternalStage;
  EStage fStage;
};

class CRavlinFileVersion {
 public:
  enum EStage : uint8_t { kDevelopment = 1, kAlpha = 2, kBeta = 3, kRelease = 4 };

  CRavlinFileVersion();
  // Major, minor and revision of `v`; internal stage 0, release, build 0.
  CRavlinFileVersion(const CFileVersion& v);
  CRavlinFileVersion(uint16_t major, uint16_t minor);
  CRavlinFileVersion(uint16_t major, uint16_t minor, uint16_t revision);
  // The order in which the version resource gives the values.
  CRavlinFileVersion(uint16_t major, uint16_t minor, uint16_t revision, uint16_t build, uint16_t internalStage,
                     EStage stage);
  CRavlinFileVersion(const CRavlinFileVersion&) = default;
  CRavlinFileVersion& operator=(const CRavlinFileVersion&) = default;
  virtual ~CRavlinFileVersion();

  uint16_t GetMajor() const { return fMajor; }
  uint16_t GetMinor() const { return fMinor; }
  uint16_t GetRevision() const { return fRevision; }
  uint16_t GetInternalStage() const { return fInternalStage; }
  EStage GetStage() const { return fStage; }
  uint16_t GetBuild() const { return fBuild; }

  // The default text followed by " build N"; `text` needs
  // kVersionStringSize bytes.
  void GetString(char* text) const;
  // As CFileVersion; the build number takes no part.
  bool IsNewEnough(const CRavlinFileVersion& other) const;
  bool IsCompatible(const CRavlinFileVersion& oldest, const CRavlinFileVersion& newest) const;
  bool IsCompatible(const CRavlinFileVersion& other) const;

 private:
  uint16_t fMajor;
  uint16_t fMinor;
  uint16_t fRevision;
  uint16_t fInternalStage;
  EStage fStage;
  uint16_t fBuild;
};

}  // namespace NSRavlin
