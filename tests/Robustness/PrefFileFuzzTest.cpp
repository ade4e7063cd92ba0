// The preferences reader on damaged files: mutations, cuts, long lines and
// huge numbers in a file written from random settings. Reading ends with
// the settings in their ranges or with the layer's file error, the file
// closed; the cable renderer and the knobs only ever see valid values.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Robustness/FuzzSupport.h"
#include "Robustness/TextDamage.h"
#include "portable/File/PrefManager.h"
#include "portable/File/XFileBase.h"
#include "support/TempHome.h"

namespace {

// Runs the preferences reader against files in a temporary directory, which the fixture makes the
// configuration home for each test. ValidFile lets the manager save random settings and returns
// the bytes written; the test damages them, writes them back to the same path and reads them with
// a fresh manager. The hooks report through fBadHookValue, which stays set once a bad value has
// been seen.
class PrefFileFuzz : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = getenv("XDG_CONFIG_HOME");
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    fOldConfig = old ? old : "";
    setenv("XDG_CONFIG_HOME", fDir.Path().c_str(), 1);
    CPrefManager::gCableStyleHook = [this](CPrefManager::ERenderStyle style) { fBadHookValue |= style > 3; };
    CPrefManager::gKnobModeHook = [this](CPrefManager::EMouseMode mode) { fBadHookValue |= mode > 2; };
  }
  void TearDown() override {
    // The hooks are static and capture this fixture, so they must be cleared before it is
    // destroyed; a later call would otherwise write through a dangling pointer.
    CPrefManager::gCableStyleHook = nullptr;
    CPrefManager::gKnobModeHook = nullptr;
    // A variable that was unset comes back empty, which the XDG rules treat the same as unset.
    setenv("XDG_CONFIG_HOME", fOldConfig.c_str(), 1);
  }

  std::filesystem::path PrefPath() const { return fDir / CPrefManager::kPrefName; }

  // A valid file of random settings.
  std::string ValidFile(fuzz::CRandom& random) {
    CPrefManager prefs;
    CPrefManager::SPreferenceData& d = prefs.fPrefData;
    for (int i = 0; i < CPrefManager::kPortCount; ++i) {
      d.fMIDIPortOn[i] = random.OneIn(2);
      // The space before an input name and the one after an output name put names with outer
      // blanks into the file.
      d.fMIDIPortIn[i] = random.OneIn(2) ? "" : " In " + std::to_string(random.Below(100));
      d.fMIDIPortOut[i] = random.OneIn(2) ? "" : "Out " + std::to_string(random.Below(100)) + " ";
    }
    prefs.SetCableStyle(int32_t(random.Below(4)));
    d.fHintTimeout = uint32_t(random.Next());
    prefs.SetKnobMode(int32_t(random.Below(3)));
    d.fAutoUpload = random.OneIn(2);
    // The casts keep 16 bits of the draw, so negative coordinates occur too.
    d.fNotesPosition = NSRavlin::CGlobalRect(int16_t(random.Next()), int16_t(random.Next()), 100, 200);
    prefs.SetKeyboardFloaterData(int32_t(random.Below(128)), int32_t(random.Below(3)));
    prefs.SaveFile();
    std::ifstream in(PrefPath(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  testsupport::TempDir fDir;
  std::string fOldConfig;
  bool fBadHookValue = false;
};

TEST_F(PrefFileFuzz, DamagedFilesGiveSettingsInRange) {
  fuzz::CRandom random(0x5EED0613);
  std::string valid = ValidFile(random);
  int read = 0;
  for (uint32_t i = 0; i < 1500; ++i) {
    if (i % 50 == 0) valid = ValidFile(random);
    const std::string text = fuzz::DamagedText(valid, random, 1100000);
    // The temporary stream is closed at the end of this statement, so the whole text is in the
    // file before ReadFile opens it.
    std::ofstream(PrefPath(), std::ios::binary | std::ios::trunc) << text;
    const std::string what = "iteration " + std::to_string(i);
    CPrefManager prefs;
    if (fuzz::SucceedsOrThrows<XFileBase>(what, [&] { prefs.ReadFile(); })) {
      ++read;
    } else {
      // Only an empty or an oversized file may be refused; any other damage has to be read.
      EXPECT_TRUE(text.empty() || text.size() > CFileManager2::kMaxFileSize) << what;
    }
    // The checks from here on also run after a refused file, so the settings must be in range even
    // when reading threw.
    const CPrefManager::SPreferenceData& d = prefs.fPrefData;
    EXPECT_FALSE(prefs.IsFileOpen()) << what;
    EXPECT_LE(d.fCableStyle, CPrefManager::kSlimSnake) << what;
    EXPECT_LE(d.fKnobMode, CPrefManager::kVertical) << what;
    EXPECT_LE(d.fKeyboardFloaterMode, kKFRepeat) << what;
    EXPECT_LT(d.fKeyboardFloaterLastNote, 128) << what;
    for (int p = 0; p < CPrefManager::kPortCount; ++p) {
      // A name can't be longer than the file it came from, which bounds what a damaged line can
      // produce.
      EXPECT_LE(d.fMIDIPortIn[p].size(), text.size()) << what;
      EXPECT_LE(d.fMIDIPortOut[p].size(), text.size()) << what;
    }
    EXPECT_FALSE(fBadHookValue) << what;
    // A file not read whole is kept, byte for byte, under its own name.
    if (!prefs.GetSetAsideName().empty()) {
      const std::filesystem::path aside = fDir / prefs.GetSetAsideName();
      std::ifstream kept(aside, std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), text) << what;
      // Removed so that files set aside don't pile up in the directory over the 1500 rounds.
      std::filesystem::remove(aside);
    }
    if (HasFailure()) break;
  }
  // More than two thirds of the files must be read, so the test can't pass on refusals alone.
  EXPECT_GT(read, 1000);
}

}  // namespace
