// A patch file of any content, opened as the editor opens a patch: the
// version 3.0 reader, or the 2.10 converter when the version line says so
// (see PatchFileLoad.h for what must hold).
//
// Input: the file.

#include "PatchFileLoad.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzztarget::LoadPatchFile(data, size);
  return 0;
}
