/*
 * Owns one message's byte buffer and checks its sysex framing.
 */
#include "portable/Port/RawSysex.h"

#include <cstddef>

#include "Core/Foundation/Debug.h"

CRawSysex::CRawSysex(int32_t size) : fBinary(nullptr), fSize(size < 0 ? 0 : size) {
  if (size < 0) _Assert("RawSysex", __LINE__);
  // Size 0 still gets one byte; the contents start uninitialized.
  fBinary = new unsigned char[static_cast<size_t>(fSize > 0 ? fSize : 1)];
}

CRawSysex::~CRawSysex() { delete[] fBinary; }

void CRawSysex::SetSize(int32_t size) {
  // The limit is the current size: after 10 shrinks to 4, 6 is refused.
  if (size > fSize || size < 0) {
    _Assert("RawSysex", __LINE__);
    return;
  }
  fSize = size;
}

bool CRawSysex::IsValid() const {
  // Testing the size first keeps both index reads in bounds.
  if (fSize < 2 || fBinary[0] != 0xF0 || fBinary[fSize - 1] != 0xF7) return false;
  for (int32_t i = 1; i < fSize - 1; ++i)
    if (fBinary[i] >= 0x80) return false;
  return true;
}

void CRawSysex::DebugValidate() const {
  if (!IsValid()) _Assert("RawSysex", __LINE__);
}
