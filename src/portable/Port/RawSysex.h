#pragma once
// One complete received message, taken out of the receive ring on the main
// thread. The caller of CSysexMIDIInput::PopNextCompleteSysex owns it.

#include <cstdint>

class CRawSysex {
 public:
  explicit CRawSysex(int32_t size);
  virtual ~CRawSysex();
  CRawSysex(const CRawSysex&) = delete;
  CRawSysex& operator=(const CRawSysex&) = delete;

  int32_t GetSize() const { return fSize; }
  unsigned char* GetBinary() { return fBinary; }
  const unsigned char* GetBinary() const { return fBinary; }

  // Shrinks the message; it never grows.
  void SetSize(int32_t size);
  // At least 2 bytes, 0xF0 first, 0xF7 last, every byte between below 0x80.
  bool IsValid() const;
  void DebugValidate() const;

 private:
  unsigned char* fBinary;
  int32_t fSize;
};
