/*
 * Reads an older text patch file into the dump molecules of the newer format and then repairs what
 * the two formats store differently. Convert reads the header and hands each known section to its
 * reader, which takes key and value pairs until the next marker; fModuleTypes remembers each
 * module's type, so that later sections can map parameter numbers. Validate then works on the
 * filled molecules: it rescales rows, changes parameter values, moves the morph module's values
 * into the morph map and marks cable outputs. Unreadable input ends in an XFileBase exception.
 */
#include "portable/File/Convert21To30.h"

#include <algorithm>

#include "Core/Foundation/Debug.h"
#include "portable/BubbleAndMolecules/CableMolecules.h"
#include "portable/BubbleAndMolecules/MapMolecules.h"
#include "portable/BubbleAndMolecules/ModuleDumpMolecules.h"
#include "portable/BubbleAndMolecules/PatchSettingsMolecules.h"
#include "portable/File/FileManager2.h"
#include "portable/File/PatchFilePort.h"
#include "portable/File/XFileBase.h"
#include "portable/Utility/AssortedUtils.h"

namespace {

[[noreturn]] void Corrupt() { throw XFileBase(XFileBase::kParsingCorrupt, CPatchFilePort::kCorruptText); }

// Bit parameters a "B" line carries, by module type.
unsigned BitParamCount(unsigned char type) {
  // ReadModule takes this many bits from the line's number; a type not listed here carries none.
  switch (type) {
    case 15: return 3;
    case 17: return 32;
    case 90: return 3;
    case 91: return 1;
    case 106: return 5;
    case 108: return 2;
    default: return 0;
  }
}

// Changes of a module's value list for the new module set.
struct SValueChange {
  // kSplit lowers a value and appends a 0 or 1 to the list; kInvert swaps zero and one in place.
  enum EKind : unsigned char { kSplit, kInvert };
  unsigned char fType;
  EKind fKind;
  // Zero-based places in the value list, of which only the first fPositionCount are used.
  unsigned char fPositions[6];
  unsigned char fPositionCount;
};

// One row for each module type. ValuesAdded stops at the first row of a type while Validate
// applies every matching row, so a second splitting row would make ReadModule reserve too little
// room.
constexpr SValueChange kValueChanges[] = {
    {4, SValueChange::kSplit, {1}, 1},      {5, SValueChange::kSplit, {1}, 1},
    {7, SValueChange::kSplit, {4}, 1},      {8, SValueChange::kSplit, {3}, 1},
    {9, SValueChange::kInvert, {5}, 1},     {10, SValueChange::kInvert, {4}, 1},
    {11, SValueChange::kInvert, {3}, 1},    {12, SValueChange::kInvert, {3}, 1},
    {13, SValueChange::kInvert, {3}, 1},    {14, SValueChange::kSplit, {2}, 1},
    {24, SValueChange::kSplit, {2}, 1},     {26, SValueChange::kSplit, {2}, 1},
    {51, SValueChange::kSplit, {0}, 1},     {58, SValueChange::kInvert, {15}, 1},
    {79, SValueChange::kSplit, {0}, 1},     {80, SValueChange::kSplit, {2}, 1},
    {85, SValueChange::kInvert, {4}, 1},    {88, SValueChange::kSplit, {0}, 1},
    {92, SValueChange::kSplit, {5}, 1},     {95, SValueChange::kInvert, {6}, 1},
    {96, SValueChange::kInvert, {3}, 1},    {106, SValueChange::kInvert, {18, 19, 20, 21, 22, 23}, 6},
    {107, SValueChange::kSplit, {3}, 1},
};

// A position past the end of the list changes nothing.
void ApplyChange(const SValueChange& change, CMModuleParamDump::TParamList& values) {
  for (unsigned i = 0; i < change.fPositionCount; ++i) {
    const size_t at = change.fPositions[i];
    if (at >= values.size()) continue;
    TParamValue& value = *std::next(values.begin(), long(at));
    if (change.fKind == SValueChange::kInvert) {
      value = value == 0 ? 1 : 0;
    } else if (value == 0) {
      // A split 0 stays 0 and appends 1; a 5 becomes 4 and appends 0. The new value goes to the
      // end, so the positions of the others do not move.
      values.push_back(1);
    } else {
      value = TParamValue(value - 1);
      values.push_back(0);
    }
  }
}

// Values the change of a module type appends to its list: a split appends
// one for each of its positions.
unsigned ValuesAdded(unsigned char type) {
  // Type 4 gives 1; type 106 gives 0, because inverting adds nothing.
  for (const SValueChange& change : kValueChanges)
    if (change.fType == type) return change.fKind == SValueChange::kSplit ? change.fPositionCount : 0;
  return 0;
}

bool StartsWith(const std::string& text, const char* start) {
  // A text shorter than the prefix compares unequal, so no length check is needed.
  return text.compare(0, std::char_traits<char>::length(start), start) == 0;
}

}  // namespace

// Maps a parameter number of the old file to its place in the converted list. Bit parameters were
// numbered from 32 on, but the list holds them as ordinary values, so the gap is closed: for type
// 15, numbers 32, 33 and 34 become 18, 19 and 20; for type 17, 32 becomes 4. Lower numbers and
// other types pass unchanged.
unsigned char CConvert21To30::AdjustParamNoForBitParams(unsigned char moduleType, unsigned char paramNo) {
  if (paramNo < 32) return paramNo;
  switch (moduleType) {
    case 15: return paramNo - 14;
    case 17: return paramNo - 28;
    case 90: return paramNo - 14;
    case 91: return paramNo - 14;
    case 106: return paramNo - 13;
    case 108: return paramNo - 15;
    default: return paramNo;
  }
}

// ---------------------------------------------------------------------------
// Reading

bool CConvert21To30::NextKey(std::string& key) {
  key.clear();
  // A marker or the end of the file ends the section and is left for Convert. After a true result
  // the caller must consume the value before it asks for another key.
  if (fFileManager->IsAnyMarker() || fFileManager->IsEOF()) return false;
  fFileManager->GetKey(key);
  return true;
}

void CConvert21To30::RequiredKey(std::string& key) {
  // Used inside entries of several pairs. Only the presence of a key is checked, not its name, so
  // the order of the pairs alone gives them their meaning.
  if (!NextKey(key)) Corrupt();
}

void CConvert21To30::SkipValue() {
  std::string value;
  fFileManager->GetValue(value);
}

unsigned char CConvert21To30::ModuleNumber() {
  const uint32_t number = fFileManager->GetULong();
  // Checked before the number is narrowed, so that a large one cannot wrap into the valid range;
  // callers use the result as an index into fModuleTypes.
  if (number >= kModuleNumbers) Corrupt();
  return uint8_t(number);
}

void CConvert21To30::Convert(File30::TDumpMolecules& dumps, std::string& notes) {
  // Types from an earlier conversion must not remain, since AssignedParam looks them up. A module
  // whose section has not been read yet counts as type 0, so modules must come before the
  // assignments that refer to them.
  fModuleTypes.fill(0);
  ReadHeader(dumps);
  std::string marker;
  while (fFileManager->GetNextMarker(marker)) {
    if (StartsWith(marker, "[Module ")) {
      size_t end = 8;
      while (end < marker.size() && marker[end] >= '0' && marker[end] <= '9') ++end;
      // For "[Module 12]" the digits end at 10, where the bracket is the last of 11 characters.
      // With no digit, or with more text after the number, the section is passed over.
      if (end == 8 || end + 1 != marker.size() || marker[end] != ']') continue;
      const int32_t number = GetIndexLong(marker, 8);
      if (number >= int32_t(kModuleNumbers)) Corrupt();
      ReadModule(dumps, uint8_t(number));
    } else if (marker == "[Controllers]") {
      ReadControllers(dumps);
    } else if (marker == "[Morphs]") {
      ReadMorphs(dumps);
    } else if (marker == "[Knobs]") {
      ReadKnobs(dumps);
    } else if (marker == "[Voices]") {
      ReadVoices(dumps);
    } else if (marker == "[Notes]") {
      ReadNotes(notes);
    }
  }
  // ReadHeader and ReadVoices do not test for failed reads themselves and rely on this check.
  if (fFileManager->IsFailed()) Corrupt();
}

void CConvert21To30::ReadHeader(File30::TDumpMolecules& dumps) {
  CPatchHeader& header = dumps.headerDumpMolecule->fHeader;
  CFileManager2& file = *fFileManager;
  std::string key;
  while (NextKey(key)) {
    if (key == "KbRangeMin") {
      header.SetKBRangeMin(file.GetNumAsUByte());
    } else if (key == "KbRangeMax") {
      header.SetKBRangeMax(file.GetNumAsUByte());
    } else if (key == "VelRangeMin") {
      header.SetVelRangeMin(file.GetNumAsUByte());
    } else if (key == "VelRangeMax") {
      header.SetVelRangeMax(file.GetNumAsUByte());
    } else if (key == "BendRange") {
      header.SetBendRange(file.GetNumAsUByte());
    } else if (key == "PMMode") {
      header.SetPortamentoMode(Utils::UByteToPortamentoMode(file.GetNumAsUByte()));
    } else if (key == "PMTime") {
      header.SetPortamentoTime(file.GetNumAsUByte());
    } else if (key == "Voices") {
      header.SetVoiceCount(file.GetNumAsUByte());
    } else if (key == "OctShift") {
      // The file stores the shift plus 2: 0 becomes -2, 2 becomes 0 and 4 becomes 2.
      header.SetOctaveShift(int8_t(file.GetNumAsUByte() - 2));
    } else if (key == "Retrig") {
      header.SetPolyVoiceRetrig(file.GetBool());
    } else if (key.size() == 6 && StartsWith(key, "Cable") && key[5] >= '0' && key[5] <= '3') {
      header.SetVisibleCableColor(uint8_t(key[5] - '0'), file.GetBool());
    } else if (key.size() == 6 && StartsWith(key, "Morph") && key[5] >= '0' && key[5] <= '3') {
      header.SetVisibleMorphGroup(uint8_t(key[5] - '0'), file.GetBool());
    } else {
      SkipValue();  // "Sustain" and unknown keys
    }
  }
  // No key supplies these two settings, so every converted patch gets the same ones.
  header.SetMonoVoiceRetrig(false);
  header.SetSplitterPos(4000);
}

void CConvert21To30::ReadModule(File30::TDumpMolecules& dumps, unsigned char id) {
  CFileManager2& file = *fFileManager;
  std::string key;
  // The section opens with four pairs in fixed order: type, name, x and y. All are read and
  // checked before anything is stored.
  RequiredKey(key);
  const unsigned char type = file.GetNumAsUByte();
  RequiredKey(key);
  std::string name;
  file.GetValue(name);
  RequiredKey(key);
  const unsigned char x = file.GetNumAsUByte();
  RequiredKey(key);
  const unsigned char y = file.GetNumAsUByte();
  if (file.IsFailed()) Corrupt();

  fModuleTypes[id] = type;
  // The morph module gets no module or name entry, but its values are still collected below,
  // because Validate takes the morph values from them.
  if (type != kMorphModuleType) {
    CMModuleDump::CModuleDumpItem item;
    item.fID = id;
    item.fType = type;
    item.fXPos = x;
    item.fYPos = y;
    item.fColor = kModuleColorNone;
    item.fCodeState = kABCodeNormal;
    dumps.polyModulDumpMolecule->ModuleListPushBack(item);
    dumps.polyNameDumpMolecule->AddName(id, name);
  }

  // The converted list, with the values the repair appends, must fit a
  // module of version 3.0, or the converted patch would save into a file
  // that does not open.
  const size_t most = size_t(CPatchFilePort::kMaxParamValues) - ValuesAdded(type);
  auto values = std::make_unique<CMModuleParamDump::TParamList>();
  auto append = [&values, most](TParamValue value) {
    // For a type with one split position, this stops one short of kMaxParamValues and keeps that
    // place for the value ApplyChange appends.
    if (values->size() >= most) Corrupt();
    values->push_back(value);
  };
  while (NextKey(key)) {
    if (key.empty()) {
      SkipValue();
    } else if (key[0] == 'P') {
      const unsigned char value = file.GetNumAsUByte();
      if (value > 127) Corrupt();
      append(value);
    } else if (key[0] == 'B') {
      const uint32_t bits = file.GetULong();
      const unsigned count = BitParamCount(type);
      if (count == 0) _Assert("Convert21To30", __LINE__);
      // Lowest bit first: for type 15 the number 5, binary 101, appends 1, 0, 1.
      for (unsigned bit = 0; bit < count; ++bit) append((bits >> bit) & 1);
    } else if (key[0] == 'I') {
      // A cable takes three pairs. The input number stands in this key from its third character
      // on; the values are source module, source connector and color. Both ends are entered as
      // non-outputs until Validate sorts them out.
      const unsigned char input = uint8_t(GetIndexLong(key, 2));
      const unsigned char source = file.GetNumAsUByte();
      RequiredKey(key);
      const unsigned char sourceConnector = file.GetNumAsUByte();
      RequiredKey(key);
      const ECableColor color = Utils::ULongToCableColor(file.GetULong());
      if (file.IsFailed()) Corrupt();
      dumps.polyCableDumpMolecule->CableListPushBack(
          CCableSegmentSpec(CConnector(id, input, false), CConnector(source, sourceConnector, false), color));
    } else {
      SkipValue();
    }
  }
  if (file.IsFailed()) Corrupt();
  // The list is handed over with release; if Corrupt throws before this, the unique_ptr frees it.
  // The type goes along because Validate chooses the changes by it.
  if (!values->empty()) dumps.polyParamDumpMolecule->AddParam(id, values.release(), type);
}

// Reads a module number and a parameter number; the caller has already read the first key.
// Parameters of the morph module are redirected to the toolbar, since that module does not exist
// in the converted patch.
CParamSpec CConvert21To30::AssignedParam() {
  const unsigned char module = ModuleNumber();
  std::string key;
  RequiredKey(key);
  const unsigned char type = fModuleTypes[module];
  const unsigned char param = AdjustParamNoForBitParams(type, fFileManager->GetNumAsUByte());
  if (type == kMorphModuleType) return CParamSpec(kToolbar, 1, param);
  return CParamSpec(kPoly, module, param);
}

void CConvert21To30::ReadControllers(File30::TDumpMolecules& dumps) {
  std::string key;
  while (NextKey(key)) {
    if (key.empty() || key[0] != 'M') {
      SkipValue();
      continue;
    }
    const int32_t ctrl = GetIndexLong(key, 1);
    if (ctrl >= 0 && ctrl <= 120) {
      const CParamSpec param = AssignedParam();
      if (fFileManager->IsFailed()) Corrupt();
      dumps.ctrlDumpMolecule->fMap.AddCtrl(param, uint8_t(ctrl));
    } else if (ctrl == 126 || ctrl == 127) {
      // The module number is not used, but it must be consumed to reach the group that follows.
      ModuleNumber();
      RequiredKey(key);
      // Values above 4 become 4; controller 126 then assigns the note and 127 the velocity.
      const TMorphGroup group(std::min<unsigned char>(fFileManager->GetNumAsUByte(), 4));
      dumps.morphDumpMolecule->SetKeyboardMorphAssign(group, ctrl == 126 ? kNote : kVelocity);
    } else {
      SkipValue();
    }
  }
}

void CConvert21To30::ReadMorphs(File30::TDumpMolecules& dumps) {
  CFileManager2& file = *fFileManager;
  std::string key;
  while (NextKey(key)) {
    if (key.empty() || key[0] != 'M') {
      SkipValue();
      continue;
    }
    // An entry is four pairs in fixed order: module, parameter, group and delta.
    const unsigned char module = file.GetNumAsUByte();
    RequiredKey(key);
    const unsigned char param = file.GetNumAsUByte();
    RequiredKey(key);
    const TMorphGroup group(std::min<unsigned char>(file.GetNumAsUByte(), CMorphMap::kGroupCount));
    RequiredKey(key);
    // Keeps the low byte and reads it as signed, so both -5 and 251 give -5.
    const int8_t delta = int8_t(uint8_t(uint32_t(file.GetLong()) & 0xFF));
    if (file.IsFailed()) Corrupt();
    // A group past the last is "none": the parameter is not morphed (the
    // map holds no such entry, and a saved file with one would not open).
    if (group >= CMorphMap::kGroupCount) continue;
    dumps.morphDumpMolecule->MorphMapAdd(CParamSpec(kPoly, module, param), CMorphSpec(group, delta));
  }
}

void CConvert21To30::ReadKnobs(File30::TDumpMolecules& dumps) {
  std::string key;
  while (NextKey(key)) {
    if (key.empty() || key[0] != 'M') {
      SkipValue();
      continue;
    }
    // Numbers past the last knob all become kKnobCount. The entry is still read in full before it
    // is dropped, so that the next key starts a new entry.
    const int32_t knob = std::clamp<int32_t>(GetIndexLong(key, 1), 0, CKnobMap::kKnobCount);
    const CParamSpec param = AssignedParam();
    if (fFileManager->IsFailed()) Corrupt();
    // A knob number past the last is "no knob": nothing is assigned.
    if (knob == CKnobMap::kKnobCount) continue;
    dumps.knobDumpMolecule->fMap.AddKnob(param, uint8_t(knob));
  }
}

void CConvert21To30::ReadVoices(File30::TDumpMolecules& dumps) {
  CVoiceList& list = dumps.currentNotesMolecule->fList;
  std::string key;
  unsigned count = 0;
  while (NextKey(key)) {
    const uint32_t voice = fFileManager->GetULong();
    // Voices beyond the maximum are read but not stored. Each number packs three bytes, lowest
    // first: note, on velocity, off velocity. 4219968 is 0x406440 and gives 64, 100 and 64; bytes
    // above 127 are limited to 127.
    if (count < CVoiceList::kMaxVoices) {
      list.fPoly[count].SetNote(std::min<unsigned char>(voice & 0xFF, 127));
      list.fPoly[count].SetVelOn(std::min<unsigned char>((voice >> 8) & 0xFF, 127));
      list.fPoly[count].SetVelOff(std::min<unsigned char>((voice >> 16) & 0xFF, 127));
    }
    ++count;
  }
  list.SetCount(uint8_t(std::min<unsigned>(count, CVoiceList::kMaxVoices)));
}

void CConvert21To30::ReadNotes(std::string& notes) {
  std::string key;
  // Without a leading "Count" key the caller's text stays as it was.
  if (!NextKey(key) || key != "Count") return;
  const uint32_t count = fFileManager->GetULong();
  std::string lines;
  std::string line;
  // The count never reads past the text: fewer lines than it names are
  // notes cut short.
  for (uint32_t i = 0; i < count; ++i) {
    if (!NextKey(key)) Corrupt();
    fFileManager->GetValue(line);
    lines += line;
    lines += '\r';
  }
  if (fFileManager->IsFailed()) Corrupt();
  // Assigned only when all lines have been read, so a failure leaves the caller's text unchanged.
  // Each line, the last included, ends in a carriage return.
  notes = lines;
}

// ---------------------------------------------------------------------------
// Repair

void CConvert21To30::Validate(File30::TDumpMolecules& dumps) {
  // Meant to run once, after Convert: a second run would double the rows and change the values
  // again. Row 10 becomes 20, and row 70 is held at 127.
  if (!dumps.polyModulDumpMolecule || !dumps.polyParamDumpMolecule || !dumps.ctrlDumpMolecule ||
      !dumps.morphDumpMolecule || !dumps.polyCableDumpMolecule)
    throw XFileBase(XFileBase::kValidateFailed, kValidateFailedText);

  // Rows were half as high: twice the row, within the area's 128 rows.
  for (CMModuleDump::CModuleDumpItem& item : dumps.polyModulDumpMolecule->fList)
    item.fYPos = uint8_t(std::min(2 * unsigned(item.fYPos), 127u));

  // Groups without a value keep 0, also when the file has no morph module; the loop further down
  // writes all of them.
  TParamValue morphValues[CMorphMap::kGroupCount] = {0, 0, 0, 0};
  CMModuleParamDump& params = *dumps.polyParamDumpMolecule;
  for (auto it = params.fParamMap.begin(); it != params.fParamMap.end();) {
    const unsigned char id = it->first;
    const unsigned char type = params.fTypeMap[id];
    CMModuleParamDump::TParamList* values = it->second.get();
    if (type == kMorphModuleType) {
      unsigned group = 0;
      if (values)
        for (auto value = values->begin(); value != values->end() && group < CMorphMap::kGroupCount; ++value)
          morphValues[group++] = *value;
      // The entry leaves both maps, because the module list has no such module. Continuing from
      // the iterator that erase returns keeps the walk valid.
      params.fTypeMap.erase(id);
      it = params.fParamMap.erase(it);
      continue;
    }
    if (values)
      for (const SValueChange& change : kValueChanges)
        if (change.fType == type) ApplyChange(change, *values);
    ++it;
  }

  // ReadControllers accepts 32 along with the rest of 0 to 120; its assignment is dropped here.
  dumps.ctrlDumpMolecule->fMap.RemoveCtrl(TMIDICtrlNumber(32));

  for (unsigned char group = 0; group < CMorphMap::kGroupCount; ++group)
    dumps.morphDumpMolecule->fMap.SetMorphValue(group, morphValues[group]);

  // Source connectors from 64 on were outputs. Only the cables read are
  // walked: a replacement is never converted twice.
  std::list<CCableSegmentSpec>& cables = dumps.polyCableDumpMolecule->fList;
  // Taken before the loop, since replacements are appended to the same list. Connector 200 becomes
  // 136, which is still above 63 and would be converted again if the walk reached it.
  size_t remaining = cables.size();
  for (auto it = cables.begin(); remaining > 0; --remaining) {
    if (it->fB.fConnectorNo < 64) {
      ++it;
      continue;
    }
    // Connector 70 becomes output 6. The replacement is built and appended before the erase, while
    // the old cable can still be read; appending to a std::list leaves `it` valid.
    const CConnector output(it->fB.fModuleID, uint8_t(it->fB.fConnectorNo - 64), true);
    cables.push_back(CCableSegmentSpec(it->fA, output, it->fColor));
    it = cables.erase(it);
  }
}
