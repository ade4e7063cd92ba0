// The preferences file of any content, read as at start-up: reading ends
// with every setting in its range, or with the text layer's file error;
// the file is closed either way and the cable renderer and knob panels
// only ever see valid values. A file not read whole is set aside. What
// was read, saved and read again, comes back the same from a whole file.
//
// Input: the file.

#include <stdlib.h>

#include <filesystem>

#include "FuzzTarget.h"
#include "portable/File/PrefManager.h"
#include "portable/File/XFileBase.h"

namespace {

bool SameRect(const NSRavlin::CGlobalRect& a, const NSRavlin::CGlobalRect& b) {
  return a.fLeft == b.fLeft && a.fTop == b.fTop && a.fRight == b.fRight && a.fBottom == b.fBottom;
}

// Every setting the file keeps.
bool SameSettings(const CPrefManager::SPreferenceData& a, const CPrefManager::SPreferenceData& b) {
  return a.fMIDIPortOn == b.fMIDIPortOn && a.fMIDIPortIn == b.fMIDIPortIn && a.fMIDIPortOut == b.fMIDIPortOut &&
         a.fCableStyle == b.fCableStyle && a.fHintTimeout == b.fHintTimeout && a.fKnobMode == b.fKnobMode &&
         a.fAutoUpload == b.fAutoUpload && a.fMaximizeWindows == b.fMaximizeWindows &&
         a.fRecycleWindows == b.fRecycleWindows && SameRect(a.fNotesPosition, b.fNotesPosition) &&
         a.fNotesFloaterOpen == b.fNotesFloaterOpen && SameRect(a.fKnobFloaterPosition, b.fKnobFloaterPosition) &&
         a.fKnobFloaterOpen == b.fKnobFloaterOpen &&
         SameRect(a.fKeyboardFloaterPosition, b.fKeyboardFloaterPosition) &&
         a.fKeyboardFloaterOpen == b.fKeyboardFloaterOpen &&
         a.fKeyboardFloaterLastNote == b.fKeyboardFloaterLastNote &&
         a.fKeyboardFloaterMode == b.fKeyboardFloaterMode && SameRect(a.fBrowserPosition, b.fBrowserPosition) &&
         a.fBrowserFloaterOpen == b.fBrowserFloaterOpen;
}

}  // namespace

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
  // A file not read whole was set aside, so no save replaces it.
  if (!prefs.GetSetAsideName().empty()) {
    const std::filesystem::path aside = fuzztarget::TempDir() / prefs.GetSetAsideName();
    if (!prefs.WasFileDamaged() || !std::filesystem::exists(aside)) std::abort();
    std::filesystem::remove(aside);
  }

  // Whatever was read, saved and read back gives the same settings, from
  // a file that is whole.
  prefs.SaveFile();
  CPrefManager again;
  again.ReadFile();
  if (again.WasFileDamaged() || !SameSettings(prefs.fPrefData, again.fPrefData)) std::abort();
  return 0;
}
