#pragma once
// The editor's preferences: held in memory while the program runs, kept in
// the text file "BrelinQuorvexEditor Preferences" in the user's
// preferences folder ($XDG_CONFIG_HOME, else ~/.config).
//
// The application makes the one instance at start-up, reads the file at
// once, saves it when the MIDI set-up or the options change and at quit.
// Other components read and change the settings in fPrefData directly;
// the cable style, knob mode and keyboard floater data go through their
// setters, which keep them in range.
//
// Values are read in the order written. The first damaged value ends the
// reading: the settings read so far keep the file's values, the others
// keep what they had.
//
// A file that is not whole (another version's, one cut short, one with a
// value that is not a value or a section missing) or that cannot be read
// is set aside, renamed "<name> (damaged)", as soon as it has been read:
// the next save writes a new file beside it instead of over it, and the
// user's settings stay on disk. A file as this version writes it never
// counts as damaged (values out of range are repaired, not refused).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Core/Foundation/PortFile.h"
#include "Core/Foundation/Rect.h"
#include "portable/File/FileManager2.h"

// The keyboard floater's play mode.
enum EKnobFloaterMode : uint8_t { kKFNormal = 0, kKFDrone = 1, kKFRepeat = 2 };

class CPrefManager : public CFileManager2 {
 public:
  // How cables are drawn (the cable renderer's styles).
  enum ERenderStyle : uint8_t { kStraight3DLine = 0, k3DSnake = 1, kStraightSlimLine = 2, kSlimSnake = 3 };
  // How the mouse turns knobs (the knob panels' modes).
  enum EMouseMode : uint8_t { kCircular = 0, kHorizontal = 1, kVertical = 2 };

  static constexpr int kPortCount = 4;
  static constexpr const char* kPrefName = "BrelinQuorvexEditor Preferences";
  static constexpr int32_t kPrefVersion = 11;
  static constexpr uint8_t kDefaultNote = 60;
  // Added to the name of a file set aside; a number follows when one of
  // that name is kept already.
  static constexpr const char* kDamagedSuffix = " (damaged)";

  struct SPreferenceData {
    std::array<bool, kPortCount> fMIDIPortOn{};         // the port is in use
    std::array<std::string, kPortCount> fMIDIPortIn;   // MIDI input name of each port
    std::array<std::string, kPortCount> fMIDIPortOut;  // MIDI output name of each port
    ERenderStyle fCableStyle = k3DSnake;
    uint32_t fHintTimeout = 1000;  // kept in the file only
    EMouseMode fKnobMode = kHorizontal;
    bool fAutoUpload = true;
    bool fMaximizeWindows = true;
    bool fRecycleWindows = true;
    NSRavlin::CGlobalRect fNotesPosition;
    bool fNotesFloaterOpen = false;
    NSRavlin::CGlobalRect fKnobFloaterPosition;
    bool fKnobFloaterOpen = false;
    NSRavlin::CGlobalRect fKeyboardFloaterPosition;
    bool fKeyboardFloaterOpen = false;
    uint8_t fKeyboardFloaterLastNote = kDefaultNote;  // 0..127
    EKnobFloaterMode fKeyboardFloaterMode = kKFNormal;
    NSRavlin::CGlobalRect fBrowserPosition;
    bool fBrowserFloaterOpen = false;
    uint16_t fDialogSaveInSynthBank = 0;     // in memory only
    uint16_t fDialogSaveInSynthProgram = 0;  // in memory only
  };

  // The one instance; the application sets and deletes it.
  static CPrefManager* gPrefManager;

  // Where a setting takes effect above this layer: the patch manager
  // restyles every patch's cables; the knob panels take the mouse mode.
  // Unset, the setters only store.
  static std::function<void(ERenderStyle)> gCableStyleHook;
  static std::function<void(EMouseMode)> gKnobModeHook;

  CPrefManager();  // the defaults, passed on through the hooks

  // Reads the file when the preferences folder holds it; without it every
  // setting stays. A file that cannot be opened or read raises XFileBase
  // before anything is parsed, with the file closed again. A damaged or
  // unreadable file is set aside (see above).
  void ReadFile();
  // The name under which the last ReadFile set the file aside; empty when
  // it did not (the file was whole, missing, or could not be renamed).
  const std::string& GetSetAsideName() const { return fSetAsideName; }
  // Whether the last ReadFile found a file it could not take whole.
  bool WasFileDamaged() const { return fFileDamaged; }
  // Writes every setting; the old file is replaced only by a complete new
  // one. Failures raise XFileBase.
  void SaveFile();
  static std::unique_ptr<NSRavlin::CDirSpec> GetPrefDir();
  // Is there a file of exactly the preferences' name (case counting)?
  bool FindPrefFile() const;

  void SetCableStyle(ERenderStyle style);
  void SetCableStyle(int32_t style);  // 0..3; any other asserts and gives k3DSnake
  void SetKnobMode(EMouseMode mode);
  void SetKnobMode(int32_t mode);  // 0..2; any other asserts and gives kCircular
  void GetKeyboardFloaterData(uint8_t& note, EKnobFloaterMode& mode) const;
  void SetKeyboardFloaterData(uint8_t note, EKnobFloaterMode mode);  // asserts a note below 128
  // A note of 128 or more (as an unsigned number) gives 60; a mode other
  // than 0..2 asserts and gives kKFNormal.
  void SetKeyboardFloaterData(int32_t note, int32_t mode);

  SPreferenceData fPrefData;

 private:
  static std::unique_ptr<NSRavlin::CFileSpec> PrefFileSpec(const char* failure);
  void WritePrefs();
  bool ReadPrefs();  // false when the file is not whole
  void SetFileAside();
  void WriteRect(const NSRavlin::CGlobalRect& rect);
  template <typename T>
  bool Keep(T read, T& value) const;
  bool ReadRect(NSRavlin::CGlobalRect& rect);
  bool ReadWindow(NSRavlin::CGlobalRect& rect, bool& open);

  bool fFileDamaged = false;
  std::string fSetAsideName;
};
