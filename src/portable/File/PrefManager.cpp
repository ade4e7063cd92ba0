/*
 * Keeps the editor's settings in memory and moves them to and from a text file through the
 * inherited text buffer. Loading looks for the file, reads it into the buffer, closes it and only
 * then parses; saving fills the buffer first and then creates and writes the file. Writer and
 * parser share the section names and rely on the same order of values, so a change to one needs
 * the same change in the other. Range-limited settings pass through setters, which also notify the
 * hooks. A file that fails to read or parse whole is renamed.
 */
#include "portable/File/PrefManager.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "Core/Foundation/Debug.h"
#include "Core/Foundation/Exceptions.h"
#include "portable/File/EditorFileTypes.h"
#include "portable/File/XFileBase.h"

using NSRavlin::CDirSpec;
using NSRavlin::CFileSpec;
using NSRavlin::CGlobalRect;

CPrefManager* CPrefManager::gPrefManager = nullptr;
// Both hooks start empty and the setters test them before calling. The constructor calls those
// setters, so a hook hears the defaults only if it is set before the instance is made.
std::function<void(CPrefManager::ERenderStyle)> CPrefManager::gCableStyleHook;
std::function<void(CPrefManager::EMouseMode)> CPrefManager::gKnobModeHook;

namespace {

// These names are part of the file format: after renaming one, an existing file lacks that
// section, counts as not whole and is set aside.
constexpr const char* kMIDISection = "MIDI";
constexpr const char* kOptionsSection = "Options";
constexpr const char* kWindowSection = "Window Positions";
constexpr const char* kBrowserSection = "Browser";

// A number given for an enumeration of values 0..top; any other asserts
// and gives the fallback.
int32_t Checked(int32_t value, int32_t top, int32_t fallback) {
  if (value >= 0 && value <= top) return value;
  _Assert("PrefManager", __LINE__);
  return fallback;
}

}  // namespace

CPrefManager::CPrefManager() {
  SetCableStyle(k3DSnake);
  SetKnobMode(kHorizontal);
  SetKeyboardFloaterData(kDefaultNote, kKFNormal);
}

// ---------------------------------------------------------------------------
// The file

std::unique_ptr<CDirSpec> CPrefManager::GetPrefDir() {
  return std::unique_ptr<CDirSpec>(CDirSpec::NewFromPreferenceFolder());
}

bool CPrefManager::FindPrefFile() const {
  // A folder that cannot be read gives the same answer as a missing file, so ReadFile then keeps
  // the present settings and raises nothing.
  try {
    const std::unique_ptr<CDirSpec> dir = GetPrefDir();
    NSRavlin::CDirScanner scanner(dir.get());
    while (const std::unique_ptr<NSRavlin::CFileInfo> info{scanner.CreateFileInfoAndStepToNext()}) {
      if (!info->fIsDirectoryFlag && std::strcmp(info->fFileNameWithExtension, kPrefName) == 0) return true;
    }
  } catch (const NSRavlin::XBase&) {
    _Trace("Preferences folder cannot be read");
  }
  return false;
}

// The file's spec; a preferences folder that cannot be had is the error
// `failure` of the file operation asked for.
std::unique_ptr<CFileSpec> CPrefManager::PrefFileSpec(const char* failure) {
  try {
    // The folder error is turned into XFileBase, the one type that ReadFile and SaveFile catch to
    // close the file.
    return std::unique_ptr<CFileSpec>(GetPrefDir()->BuildFileSpecForFileInDir(kPrefName));
  } catch (const NSRavlin::XBase&) {
    throw XFileBase(XFileBase::kMajorAbort, failure);
  }
}

void CPrefManager::ReadFile() {
  // Both results are reset before the early return, so a missing file doesn't leave the outcome of
  // an earlier read standing.
  fFileDamaged = false;
  fSetAsideName.clear();
  if (!FindPrefFile()) return;
  Init();
  try {
    Open(*PrefFileSpec(kCantOpenText));
    Read();
  } catch (const XFileBase& error) {
    Close();
    _Trace("Preferences not read: %s", error.fMessage.c_str());
    // SetFileAside catches its own exceptions, so the rethrow below still passes on the original
    // read error.
    SetFileAside();
    throw;
  }
  Close();
  if (!ReadPrefs()) SetFileAside();
}

// Renames the file read to the first free name of "<name> (damaged)",
// "<name> (damaged) 2", ... so that no save replaces it. A file that
// cannot be renamed is left (and will be replaced): the trace tells.
void CPrefManager::SetFileAside() {
  fFileDamaged = true;
  try {
    const std::unique_ptr<CDirSpec> dir = GetPrefDir();
    {
      // An empty file holds nothing to keep.
      const std::unique_ptr<NSRavlin::CFileInfo> info(PrefFileSpec(kCantOpenText)->GetFileInfo());
      // The damaged flag stays set here although the name stays empty: an empty file is reported
      // but not renamed.
      if (info->fFileSize == 0) return;
    }
    const std::string base = std::string(kPrefName) + kDamagedSuffix;
    std::string name = base;
    // The plain suffix is tried first, then numbers 2 to 99. With "(damaged)" and "(damaged) 2"
    // taken, the result is "(damaged) 3"; when all 99 names are taken, the throw ends in the
    // handler below and the file keeps its name.
    for (int number = 2; dir->DoesDirItemExist(name.c_str()); ++number) {
      if (number > 99) throw NSRavlin::XFile();
      name = base + " " + std::to_string(number);
    }
    dir->MacRenameItem(kPrefName, name.c_str());
    fSetAsideName = name;
    _Trace("Preferences damaged: kept as \"%s\"", name.c_str());
  } catch (const std::exception&) {
    _Trace("Preferences damaged, and could not be set aside");
  }
}

void CPrefManager::SaveFile() {
  Init();
  // The whole text is built before the file is created, so the disk is not touched until the
  // contents are complete.
  WritePrefs();
  try {
    Create(*PrefFileSpec(kCantCreateText), kMacCreator, kPrefFileType);
    Write();
    Close();
  } catch (const XFileBase&) {
    Close();
    throw;
  }
}

// ---------------------------------------------------------------------------
// Writing

void CPrefManager::WriteRect(const CGlobalRect& rect) {
  Put(rect.fLeft);
  Put(rect.fTop);
  Put(rect.fRight);
  Put(rect.fBottom);
}

void CPrefManager::WritePrefs() {
  const SPreferenceData& data = fPrefData;
  Put("Version ");
  Put(kPrefVersion);
  PutNewLine();

  PutMarker(kMIDISection);
  for (const bool on : data.fMIDIPortOn) Put(on);
  PutNewLine();
  // All four input names, then all four output names, are put, empty ones too, because ReadPrefs
  // assigns them by position.
  for (const std::string& name : data.fMIDIPortIn) PutLine(name);
  for (const std::string& name : data.fMIDIPortOut) PutLine(name);
  PutEndMarker(kMIDISection);

  PutMarker(kOptionsSection);
  Put(uint8_t(data.fCableStyle));
  Put(data.fHintTimeout);
  Put(uint8_t(data.fKnobMode));
  Put(data.fAutoUpload);
  Put(data.fMaximizeWindows);
  Put(data.fRecycleWindows);
  PutEndMarker(kOptionsSection);  // on the values line

  PutMarker(kWindowSection);
  WriteRect(data.fNotesPosition);
  Put(data.fNotesFloaterOpen);
  PutNewLine();
  WriteRect(data.fKnobFloaterPosition);
  Put(data.fKnobFloaterOpen);
  PutNewLine();
  WriteRect(data.fKeyboardFloaterPosition);
  Put(data.fKeyboardFloaterOpen);
  Put(data.fKeyboardFloaterLastNote);
  Put(uint8_t(data.fKeyboardFloaterMode));
  PutNewLine();
  PutEndMarker(kWindowSection);

  PutMarker(kBrowserSection);
  WriteRect(data.fBrowserPosition);
  Put(data.fBrowserFloaterOpen);
  PutNewLine();
  PutEndMarker(kBrowserSection);
}

// ---------------------------------------------------------------------------
// Reading: a value is taken only when it was read well.

// Stores a value just read, unless the read failed.
template <typename T>
bool CPrefManager::Keep(T read, T& value) const {
  // The argument is evaluated before this body runs, so the test covers the read just made. On
  // failure the setting is left untouched.
  if (IsFailed()) return false;
  value = read;
  return true;
}

bool CPrefManager::ReadRect(CGlobalRect& rect) {
  // The edges follow the order of WriteRect. A number beyond 16 bits is clamped, so 40000 becomes
  // 32767 and doesn't count as damage. If a later edge fails, the earlier ones have already been
  // replaced.
  for (int16_t* edge : {&rect.fLeft, &rect.fTop, &rect.fRight, &rect.fBottom}) {
    int32_t value = 0;
    if (!Keep(GetLong(), value)) return false;
    *edge = int16_t(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
  }
  return true;
}

bool CPrefManager::ReadWindow(CGlobalRect& rect, bool& open) { return ReadRect(rect) && Keep(GetBool(), open); }

bool CPrefManager::ReadPrefs() {
  SPreferenceData& data = fPrefData;
  std::string word;
  GetStr(word);  // "Version"
  int32_t version = 0;
  // Another version is refused before any setting has changed.
  if (!Keep(GetLong(), version) || version != kPrefVersion) {
    _Trace("Preferences: not a file of version %d", kPrefVersion);
    return false;
  }

  // Whole: every section found and every value read, as the writer put them.
  bool whole = FindMarker(kMIDISection);  // without it, reading goes on from here
  bool read = true;
  // Testing read first stops further reads after a failure, so the remaining ports keep their
  // flags.
  for (bool& on : data.fMIDIPortOn) read = read && Keep(GetBool(), on);
  if (read) {
    std::string rest;
    // Takes what is left of the flags line; otherwise the first port name would be read from it.
    GetLine(rest);
    // Names exactly as they stand: ports are found by name.
    for (std::string& name : data.fMIDIPortIn) read = GetLineAsIs(name) && read;
    // The call stands before the test, so each name is still fetched after one has failed.
    for (std::string& name : data.fMIDIPortOut) read = GetLineAsIs(name) && read;
  }

  // A missing section only clears whole, and later sections are still tried. A bad value clears
  // read, which skips everything after it.
  const auto section = [&](const char* name) {
    const bool found = FindMarker(name);
    whole = whole && found;
    return found;
  };
  if (read && section(kOptionsSection)) {
    // Enumerations are read as plain numbers and go through the checking setters. A style of 7
    // asserts and becomes k3DSnake, while read stays true and the file still counts as whole.
    int32_t style = 0, mode = 0;
    read = Keep(GetLong(), style);
    if (read) SetCableStyle(style);
    read = read && Keep(GetULong(), data.fHintTimeout) && Keep(GetLong(), mode);
    if (read) SetKnobMode(mode);
    read = read && Keep(GetBool(), data.fAutoUpload) && Keep(GetBool(), data.fMaximizeWindows) &&
           Keep(GetBool(), data.fRecycleWindows);
  }

  if (read && section(kWindowSection)) {
    int32_t note = 0, mode = 0;
    read = ReadWindow(data.fNotesPosition, data.fNotesFloaterOpen) &&
           ReadWindow(data.fKnobFloaterPosition, data.fKnobFloaterOpen) &&
           ReadWindow(data.fKeyboardFloaterPosition, data.fKeyboardFloaterOpen) && Keep(GetLong(), note) &&
           Keep(GetLong(), mode);
    if (read) SetKeyboardFloaterData(note, mode);
  }

  if (read && section(kBrowserSection)) read = ReadWindow(data.fBrowserPosition, data.fBrowserFloaterOpen);

  if (!read) _Trace("Preferences: a damaged value; the settings after it keep their values");
  return read && whole;
}

// ---------------------------------------------------------------------------
// Setters

void CPrefManager::SetCableStyle(ERenderStyle style) {
  // Stored before the hook runs, so a hook that looks at fPrefData finds the new style.
  fPrefData.fCableStyle = style;
  if (gCableStyleHook) gCableStyleHook(style);
}

void CPrefManager::SetCableStyle(int32_t style) { SetCableStyle(ERenderStyle(Checked(style, kSlimSnake, k3DSnake))); }

void CPrefManager::SetKnobMode(EMouseMode mode) {
  fPrefData.fKnobMode = mode;
  if (gKnobModeHook) gKnobModeHook(mode);
}

void CPrefManager::SetKnobMode(int32_t mode) { SetKnobMode(EMouseMode(Checked(mode, kVertical, kCircular))); }

void CPrefManager::GetKeyboardFloaterData(uint8_t& note, EKnobFloaterMode& mode) const {
  note = fPrefData.fKeyboardFloaterLastNote;
  mode = fPrefData.fKeyboardFloaterMode;
}

void CPrefManager::SetKeyboardFloaterData(uint8_t note, EKnobFloaterMode mode) {
  if (note >= 128) _Assert("PrefManager", __LINE__);
  fPrefData.fKeyboardFloaterLastNote = note;
  fPrefData.fKeyboardFloaterMode = mode;
}

void CPrefManager::SetKeyboardFloaterData(int32_t note, int32_t mode) {
  // The unsigned comparison also catches negatives: -1 becomes 4294967295 and gives note 60. This
  // happens before the narrowing cast, which would turn 300 into 44.
  if (uint32_t(note) >= 128) note = kDefaultNote;
  SetKeyboardFloaterData(uint8_t(note), EKnobFloaterMode(Checked(mode, kKFRepeat, kKFNormal)));
}
