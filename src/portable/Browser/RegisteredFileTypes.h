#pragma once
// Which files are of a registered kind (for the browser: patch files),
// judged by their four-character type code or, for text files, by the
// extension of their name.

#include <cstdint>
#include <list>
#include <memory>
#include <string>

// One registered kind: a type code, or an extension with its leading ".".
class CPortFileType {
 public:
  static constexpr int kMaxExtensionLength = 254;

  explicit CPortFileType(uint32_t fileType);
  explicit CPortFileType(const char* extension);

  // A kind made from a type code compares by type code, one made from an
  // extension by the extension's text (exact, case-sensitive).
  bool operator==(const CPortFileType& other) const;

  uint32_t fFileType = 0;
  char fExtention[kMaxExtensionLength + 1] = {};

 private:
  bool fByExtension = false;
};

class CRegisteredFileTypes {
 public:
  CRegisteredFileTypes() = default;
  CRegisteredFileTypes(const CRegisteredFileTypes&) = delete;
  CRegisteredFileTypes& operator=(const CRegisteredFileTypes&) = delete;

  // `type` has 4 characters, `extension` starts with "." (else an
  // assertion; the kind is registered all the same).
  void RegisterType(const char* type, const char* extension);
  // A registered type code; or type 'TEXT' and a name whose extension
  // (from its last "." on; "." when it has none) is registered.
  bool IsRegistered(const CPortFileType& type, const std::string& name) const;

 private:
  std::list<std::unique_ptr<CPortFileType>> fMacTypeList;
  std::list<std::unique_ptr<CPortFileType>> fPCTypeList;
};
