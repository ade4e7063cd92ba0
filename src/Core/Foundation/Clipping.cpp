/*
 * Keeps a typed piece of data as an owned heap copy, so the caller's buffer may go once the
 * constructor returns. Both classes store the type as four characters and a terminator and the
 * bytes through the same two helpers. CClipping can be copied deeply, while CDynamicClipping hands
 * out fresh copies and lets a subclass supply further types through its two virtual methods.
 */
#include "Core/Foundation/Clipping.h"

#include <cstring>

#include "Core/Foundation/Debug.h"

namespace NSRavlin {

namespace {

// strncpy fills a short type up with 0 bytes but adds no terminator after four characters, so the
// fifth byte is set here.
void CopyType(char* destination, const char* type) {
  std::strncpy(destination, type != nullptr ? type : "", 4);
  destination[4] = 0;
}

// The caller owns the result, which is null for a size of 0 or less. A size without data gives
// zeroed bytes, so fSize still matches the block.
unsigned char* CopyBytes(int32_t size, const unsigned char* data) {
  if (size <= 0) return nullptr;
  auto* copy = new unsigned char[static_cast<size_t>(size)];
  if (data != nullptr)
    std::memcpy(copy, data, static_cast<size_t>(size));
  else
    std::memset(copy, 0, static_cast<size_t>(size));
  return copy;
}

}  // namespace

CClipping::CClipping(const char* type, int32_t size, const unsigned char* data) {
  // Looking at five characters is enough to tell a type that is too long.
  const size_t length = type != nullptr ? strnlen(type, 5) : 0;
  if (length < 1 || length > 4) _Assert(__FILE__, __LINE__);
  if (size < 0 || (size > 0 && data == nullptr)) _Assert(__FILE__, __LINE__);
  CopyFrom(type, size, data);
}

CClipping::CClipping(const CClipping& other) { CopyFrom(other.fType, other.fSize, other.fData); }

CClipping& CClipping::operator=(const CClipping& other) {
  if (this == &other) return *this;
  delete[] fData;
  // If the allocation in CopyFrom throws, the destructor must not delete the old bytes a second
  // time.
  fData = nullptr;
  CopyFrom(other.fType, other.fSize, other.fData);
  return *this;
}

CClipping::~CClipping() { delete[] fData; }

// Overwrites fData without freeing it; the caller must have released the old block.
void CClipping::CopyFrom(const char* type, int32_t size, const unsigned char* data) {
  CopyType(fType, type);
  fSize = size > 0 ? size : 0;
  fData = CopyBytes(fSize, data);
}

CDynamicClipping::CDynamicClipping(const char* type, int32_t size, const unsigned char* data)
    : fSize(size > 0 ? size : 0), fData(CopyBytes(fSize, data)) {
  CopyType(fType, type);
}

CDynamicClipping::~CDynamicClipping() { delete[] fData; }

bool CDynamicClipping::CanConvertToType(const char*) const { return false; }

void CDynamicClipping::Convert(const char*, int32_t*, unsigned char**) {}

bool CDynamicClipping::CanType(const char* type) const {
  return (type != nullptr && std::strncmp(type, fType, 4) == 0) || CanConvertToType(type);
}

void CDynamicClipping::Get(const char* type, int32_t* size, unsigned char** data) {
  if (size == nullptr || data == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  // The stored type is answered directly; any other goes to Convert, which in this class leaves
  // both outputs untouched.
  if (type != nullptr && std::strncmp(type, fType, 4) == 0) {
    *size = fSize;
    *data = CopyBytes(fSize, fData);
    return;
  }
  Convert(type, size, data);
}

}  // namespace NSRavlin
