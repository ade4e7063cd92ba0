// A patch file of version 2.10, opened as the editor opens a patch: the
// converter reads it into the dumps of version 3.0 and repairs them (see
// PatchFileLoad.h for what must hold). The version line is given, so that
// every mutation reaches the converter.
//
// Input: the file after its version line.

#include <cstring>

#include "PatchFileLoad.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string kHead = std::string("[Header]\r\n") + CPatchFilePort::kVersion210Start + "\r\n";
  fuzztarget::Bytes file(kHead.begin(), kHead.end());
  file.insert(file.end(), data, data + size);
  fuzztarget::LoadPatchFile(file.data(), file.size());
  return 0;
}
