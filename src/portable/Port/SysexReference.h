#pragma once
// A view of one complete received system-exclusive message, 0xF0 to 0xF7.
//
// It owns nothing: the bytes belong to the assembler or to a CRawSysex and
// must outlive the view.

#include <cstdint>

class CSysexReference {
 public:
  CSysexReference() = default;
  CSysexReference(const unsigned char* data, int32_t size) : fData(data), fSize(size) {}

  const unsigned char* fData = nullptr;
  int32_t fSize = 0;  // 0xF0 and 0xF7 included
};
