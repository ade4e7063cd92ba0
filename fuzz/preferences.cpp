// The preferences file of any content, read as at start-up: reading ends
// with every setting in its range, or with the text layer's file error;
// the file is closed either way and the cable renderer and knob panels
// only ever see valid values.
//
// Input: the file.

#include <stdlib.h>

#include "FuzzTarget.h"
#include "portable/File/PrefManager.h"
#include "portable/File/XFileBase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool once = [] {
    setenv("XDG_CONFIG_HOME", fuzztarget::TempDir().c_str(), 1);
    CPrefManager::gCableStyleHook = [](CPrefManager::ERenderStyle style) {
      if (style > CPrefManager::kSlimSnake) std::abort();
    };
    CPrefManager::gKnobModeHook = [](CPrefManager::EMouseMode mode) {
      if (mode > CPrefManager::kVertical) std::abort();
    };
    return true;
  }();
  (void)once;
  fuzztarget::WriteFile(fuzztarget::TempDir() / CPrefManager::kPrefName, data, size);

  CPrefManager prefs;
  try {
    prefs.ReadFile();
  } catch (const XFileBase&) {
    if (size != 0 && size <= CFileManager2::kMaxFileSize) std::abort();  // refused only when empty or too large
  }
  const CPrefManager::SPreferenceData& d = prefs.fPrefData;
  if (prefs.IsFileOpen()) std::abort();
  if (d.fCableStyle > CPrefManager::kSlimSnake || d.fKnobMode > CPrefManager::kVertical ||
      d.fKeyboardFloaterMode > kKFRepeat || d.fKeyboardFloaterLastNote >= 128)
    std::abort();
  for (int p = 0; p < CPrefManager::kPortCount; ++p)
    if (d.fMIDIPortIn[p].size() > size || d.fMIDIPortOut[p].size() > size) std::abort();
  return 0;
}
