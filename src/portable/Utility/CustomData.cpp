#include "portable/Utility/CustomData.h"

#include <new>

#include "Core/Foundation/Debug.h"

namespace {
// Most modules hold a few bytes; one reservation covers every type.
constexpr std::size_t kInitialReserve = 50;
}  // namespace

unsigned char CCustomData::ReadCustomUBYTE() const {
  if (fIt >= fData.size()) {
    _Assert("panelCustom", 20);
    return 0;
  }
  return fData[fIt++];
}

uint16_t CCustomData::ReadCustomUWORD() const {
  const unsigned high = ReadCustomUBYTE();
  const unsigned low = ReadCustomUBYTE();
  return static_cast<uint16_t>(high * 256 + low);
}

void CCustomData::ReadCustomString(std::string& text, std::size_t length) const {
  text.clear();
  for (std::size_t i = 0; i < length; ++i) text.push_back(static_cast<char>(ReadCustomUBYTE()));
}

void CCustomData::WriteCustomUWORD(uint16_t value) {
  WriteCustomData(static_cast<unsigned char>(value >> 8));
  WriteCustomData(static_cast<unsigned char>(value & 0xFF));
}

void CCustomData::WriteCustomString(const std::string& text, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    WriteCustomData(i < text.size() ? static_cast<unsigned char>(text[i]) : 0);
  }
}

// A failed allocation passes on: a short buffer must never be sent as the
// module's data.
void CCustomData::WriteCustomData(unsigned char value) {
  try {
    if (fData.capacity() == 0) fData.reserve(kInitialReserve);
    fData.push_back(value);
  } catch (const std::bad_alloc&) {
    _Trace("Error unable to reserve space for custom data");
    throw;
  }
}
