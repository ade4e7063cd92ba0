/*
 * Tells whether a file is of a registered kind, first by type code and then, for text files only,
 * by the extension of its name. Registering adds one entry to each of two separate lists, so a
 * match in either is enough.
 */
#include "portable/Browser/RegisteredFileTypes.h"

#include <cstring>

#include "Core/Foundation/Debug.h"
#include "Core/Foundation/PortString.h"

namespace {

constexpr uint32_t kTextType = 0x54455854;  // 'TEXT'

}  // namespace

CPortFileType::CPortFileType(uint32_t fileType) : fFileType(fileType) {}

CPortFileType::CPortFileType(const char* extension) : fByExtension(true) {
  NSRavlin::CopyChars(fExtention, extension != nullptr ? extension : "", kMaxExtensionLength);
}

bool CPortFileType::operator==(const CPortFileType& other) const {
  // The left side picks the rule, which is why IsRegistered keeps the registered kind on the left.
  if (fByExtension) return std::strcmp(fExtention, other.fExtention) == 0;
  return fFileType == other.fFileType;
}

void CRegisteredFileTypes::RegisterType(const char* type, const char* extension) {
  if (type == nullptr) type = "";
  if (extension == nullptr) extension = "";
  if (std::strlen(type) != 4) _Assert(__FILE__, __LINE__);
  if (extension[0] != '.') _Assert(__FILE__, __LINE__);
  fMacTypeList.push_back(std::make_unique<CPortFileType>(NSRavlin::PackStringToLong(type)));
  fPCTypeList.push_back(std::make_unique<CPortFileType>(extension));
}

bool CRegisteredFileTypes::IsRegistered(const CPortFileType& type, const std::string& name) const {
  for (const auto& registered : fMacTypeList) {
    if (*registered == type) return true;
  }
  if (type.fFileType != kTextType) return false;
  // The last dot counts: "a.b.txt" is looked up as ".txt", and both "name" and "name." as ".".
  const size_t dot = name.rfind('.');
  // No registered extension is longer than a kind can hold.
  if (dot != std::string::npos && name.size() - dot > size_t(CPortFileType::kMaxExtensionLength)) return false;
  const CPortFileType extension(dot == std::string::npos ? "." : name.c_str() + dot);
  for (const auto& registered : fPCTypeList) {
    if (*registered == extension) return true;
  }
  return false;
}
