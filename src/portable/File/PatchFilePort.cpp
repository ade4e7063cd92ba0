/*
 * Turns a patch's dump molecules and notes into the sectioned text of a patch file, and such text
 * back into molecules. Saving builds the whole text in memory through PutContents before a file is
 * created. Loading lets ReadAll fill one set of File30::TDumpMolecules, writes them once more to a
 * second port to measure the result, and only then hands them to the caller's container. Each
 * Write method has a Read counterpart that takes the same numbers in the same order, so the two
 * must be changed together. Damage found while reading ends the load with an XFileBase, and the
 * container stays as it was.
 */
#include "portable/File/PatchFilePort.h"

#include <algorithm>
#include <charconv>

#include "Core/Foundation/Debug.h"
#include "portable/BubbleAndMolecules/CableMolecules.h"
#include "portable/BubbleAndMolecules/MapMolecules.h"
#include "portable/BubbleAndMolecules/ModuleDumpMolecules.h"
#include "portable/BubbleAndMolecules/PatchSettingsMolecules.h"
#include "portable/File/Convert21To30.h"
#include "portable/File/EditorFileTypes.h"
#include "portable/File/PatchFileMoleculeHandler.h"
#include "portable/File/XFileBase.h"
#include "portable/Utility/AssortedUtils.h"

using NSRavlin::CFileSpec;

namespace {

// The writer and the reader share these names. A changed name would still save and load within one
// build, but its section would no longer be found in files saved earlier.
constexpr const char* kHeaderSection = "Header";
constexpr const char* kModuleSection = "ModuleDump";
constexpr const char* kNotesDumpSection = "CurrentNoteDump";
constexpr const char* kCableSection = "CableDump";
constexpr const char* kParameterSection = "ParameterDump";
constexpr const char* kMorphSection = "MorphMapDump";
constexpr const char* kKeyboardSection = "KeyboardAssignment";
constexpr const char* kKnobSection = "KnobMapDump";
constexpr const char* kCtrlSection = "CtrlMapDump";
constexpr const char* kCustomSection = "CustomDump";
constexpr const char* kNameSection = "NameDump";
constexpr const char* kNotesSection = "Notes";

// Bounds the whole message that GetFileVersion builds, not just the quoted version. The fixed text
// takes 30 characters before the version and 25 after it, so a version text of up to 9 characters
// leaves the message uncut.
constexpr size_t kUnsupportedTextLength = 64;

// Throws from any depth of the reading; Load closes the file and passes the error on. Being
// noreturn, it can end a check without a return value behind it.
[[noreturn]] void Corrupt() { throw XFileBase(XFileBase::kParsingCorrupt, CPatchFilePort::kCorruptText); }

// A value read must not pass `top`.
unsigned char Within(unsigned char value, unsigned char top) {
  // The bound is inclusive and nothing is clamped: with a top of 127, 127 passes and 128 ends the
  // whole load.
  if (value > top) Corrupt();
  return value;
}

}  // namespace

// ---------------------------------------------------------------------------
// The reader's dumps

namespace File30 {

// Every dump exists from the start, so ReadAll can dereference them without a null check, and a
// section the file leaves out still yields an empty dump.
TDumpMolecules::TDumpMolecules()
    : headerDumpMolecule(std::make_unique<CMPatchHeaderDump>()),
      polyModulDumpMolecule(std::make_unique<CMModuleDump>()),
      monoModulDumpMolecule(std::make_unique<CMModuleDump>()),
      currentNotesMolecule(std::make_unique<CMCurrentNotesDump>()),
      polyCableDumpMolecule(std::make_unique<CMCableDump>()),
      monoCableDumpMolecule(std::make_unique<CMCableDump>()),
      polyParamDumpMolecule(std::make_unique<CMModuleParamDump>()),
      monoParamDumpMolecule(std::make_unique<CMModuleParamDump>()),
      morphDumpMolecule(std::make_unique<CMMorphMapDump>()),
      knobDumpMolecule(std::make_unique<CMKnobMapDump>()),
      ctrlDumpMolecule(std::make_unique<CMCtrlMapDump>()),
      polyCustomDumpMolecule(std::make_unique<CMModuleCustomDataDump>()),
      monoCustomDumpMolecule(std::make_unique<CMModuleCustomDataDump>()),
      polyNameDumpMolecule(std::make_unique<CMModuleNameDump>()),
      monoNameDumpMolecule(std::make_unique<CMModuleNameDump>()) {
  // Poly and mono dumps share a class, and only the context tells them apart. It has to be set
  // here because the Read methods take the area as an argument and do not store it; the Write
  // methods put it on the section's first line.
  polyModulDumpMolecule->fContext = kPoly;
  monoModulDumpMolecule->fContext = kMono;
  polyCableDumpMolecule->fContext = kPoly;
  monoCableDumpMolecule->fContext = kMono;
  polyParamDumpMolecule->fContext = kPoly;
  monoParamDumpMolecule->fContext = kMono;
  polyCustomDumpMolecule->fContext = kPoly;
  monoCustomDumpMolecule->fContext = kMono;
  polyNameDumpMolecule->fContext = kPoly;
  monoNameDumpMolecule->fContext = kMono;
}

// Defined here, where the molecule headers are included, because unique_ptr needs complete types
// to delete. It frees whatever AppendTo has not released, as when a read throws halfway.
TDumpMolecules::~TDumpMolecules() = default;

// Gives the molecules up to the bubble. The pointers are null afterwards, so this may run once per
// set and the dumps must not be used through it again. The order here becomes the order of the
// sections when the bubble is written.
void TDumpMolecules::AppendTo(CBubble& bubble) {
  bubble.push_back(headerDumpMolecule.release());
  bubble.push_back(polyModulDumpMolecule.release());
  bubble.push_back(monoModulDumpMolecule.release());
  bubble.push_back(currentNotesMolecule.release());
  bubble.push_back(polyCableDumpMolecule.release());
  bubble.push_back(monoCableDumpMolecule.release());
  bubble.push_back(polyParamDumpMolecule.release());
  bubble.push_back(monoParamDumpMolecule.release());
  bubble.push_back(morphDumpMolecule.release());
  bubble.push_back(knobDumpMolecule.release());
  bubble.push_back(ctrlDumpMolecule.release());
  bubble.push_back(polyCustomDumpMolecule.release());
  bubble.push_back(monoCustomDumpMolecule.release());
  bubble.push_back(polyNameDumpMolecule.release());
  bubble.push_back(monoNameDumpMolecule.release());
}

}  // namespace File30

// ---------------------------------------------------------------------------
// Save and load

void CPatchFilePort::CloseQuietly() {
  // Runs inside catch blocks, where an exception that got out would replace the one being handled.
  // Only XFileBase is held back.
  try {
    Close();
  } catch (const XFileBase&) {
    // The error on its way is the one the caller hears of.
  }
}

// Builds the text without creating a file, which lets Load use it on a second port just to learn
// the size.
void CPatchFilePort::PutContents(const CBubble& bubble, const std::string& notes) {
  Init();
  CPatchFileMoleculeHandler::InstallForPatchFiles();
  // The bubble's order decides the order of the sections, and the notes go last, where ReadAll
  // looks for them.
  for (const CMolecule* molecule : bubble) molecule->UseOnFile(*this);
  WriteNotes(notes);
}

// The text is complete before Create is called, so a failure while building it leaves an existing
// file of that name untouched.
void CPatchFilePort::Save(const CFileSpec& spec, SPatchFileContainer& container) {
  PutContents(container.fBubble, container.fNotes);
  try {
    Create(spec, kMacCreator, kPatchFileType);
    Write();
    // Inside the try because a failed close is a failed save: the error reaches SaveToFile before
    // it clears the patch's edited flag.
    Close();
  } catch (const XFileBase&) {
    CloseQuietly();
    throw;
  }
}

// Works on local dumps and notes, and changes the container only in its last two steps, so an
// error on the way leaves the caller's bubble and notes as they were.
void CPatchFilePort::Load(const CFileSpec& spec, SPatchFileContainer& container) {
  Init();
  try {
    Open(spec);
    Read();
    File30::TDumpMolecules dumps;
    // Starts from the caller's notes because ReadNotes leaves the string alone when the file has
    // no notes section.
    std::string notes = container.fNotes;
    ReadAll(dumps, notes);
    Close();
    CBubble read;
    dumps.AppendTo(read);
    // What loads must save again: the writer puts in every section and
    // writes each value in full, so a file near the bound can come to
    // more than it when written.
    CPatchFilePort written;
    written.PutContents(read, notes);
    // A text of exactly kMaxFileSize still passes.
    if (written.GetTextSize() > kMaxFileSize)
      throw XFileBase(XFileBase::kMajorAbort, kTooLargeToOpenText);
    // Only a whole reading reaches the caller.
    container.fBubble.splice(container.fBubble.end(), read);
    container.fNotes = std::move(notes);
  } catch (const XFileBase&) {
    CloseQuietly();
    throw;
  } catch (...) {
    CloseQuietly();
    _Assert("PatchFilePort", __LINE__);
  }
}

// Expects the text to be in memory already. An older file goes through the converter, which fills
// the same dumps, so Load need not know which format it had.
void CPatchFilePort::ReadAll(File30::TDumpMolecules& dumps, std::string& notes) {
  // Has to come first: it reads up to and including the version line, and ReadHeaderDump takes its
  // first number right behind that.
  const int version = GetFileVersion();
  if (version == kNoVersion) throw XFileBase(XFileBase::kMajorAbort, kUnknownFileText);
  // Every writer ends each line, the last one too: a text that ends inside
  // a line was cut, and its last value or name may be cut short.
  if (!EndsWithLineEnd()) Corrupt();
  if (version == kVersion210) {
    CConvert21To30 converter(this);
    converter.Convert(dumps, notes);
    CConvert21To30::Validate(dumps);
    return;
  }
  // Same order as AppendTo. Poly comes before mono each time because both sections carry the same
  // name and differ only in the context value that OpenSection checks.
  ReadHeaderDump(*dumps.headerDumpMolecule);
  ReadModuleDump(*dumps.polyModulDumpMolecule, kPoly);
  ReadModuleDump(*dumps.monoModulDumpMolecule, kMono);
  ReadCurrentNotesDump(*dumps.currentNotesMolecule);
  ReadCableDump(*dumps.polyCableDumpMolecule, kPoly);
  ReadCableDump(*dumps.monoCableDumpMolecule, kMono);
  ReadParameterDump(*dumps.polyParamDumpMolecule, kPoly);
  ReadParameterDump(*dumps.monoParamDumpMolecule, kMono);
  ReadMorphDump(*dumps.morphDumpMolecule);
  ReadKnobDump(*dumps.knobDumpMolecule);
  ReadCtrlDump(*dumps.ctrlDumpMolecule);
  ReadCustomDataMapDump(*dumps.polyCustomDumpMolecule, kPoly);
  ReadCustomDataMapDump(*dumps.monoCustomDumpMolecule, kMono);
  ReadNameDump(*dumps.polyNameDumpMolecule, kPoly);
  ReadNameDump(*dumps.monoNameDumpMolecule, kMono);
  ReadNotes(notes);
  // Damaged text would otherwise end the reading quietly, and the patch
  // would lose its later sections without a word.
  if (IsFailed()) Corrupt();
}

// Passes over lines, such as the header marker, until one contains "Version". It returns
// kNoVersion when there is none, and throws when the line names a format that cannot be read.
int CPatchFilePort::GetFileVersion() {
  std::string line;
  bool found = false;
  while (!found && GetLine(line)) found = line.find("Version") != std::string::npos;
  if (!found) return kNoVersion;
  // The text ended inside the version line: a cut file.
  if (IsEOF() && !EndsWithLineEnd()) Corrupt();
  // Blanks at the end would spoil the exact comparison below. With 12 characters of which the last
  // 2 are blanks, the last kept index is 9 and erasing starts at 10.
  line.erase(line.find_last_not_of(' ') + 1);
  // The older format is known by the start of its line, whatever follows; the current one must
  // match the whole line.
  if (line.compare(0, std::char_traits<char>::length(kVersion210Start), kVersion210Start) == 0)
    return kVersion210;
  if (line == kVersionLine) return kVersion30;
  // Skips the five letters of the word and quotes what follows: a line ending in "patch 2.05"
  // gives " 2.05". Without the word the whole line is quoted.
  const size_t patch = line.find("patch");
  const std::string rest = patch == std::string::npos ? " " + line : line.substr(patch + 5);
  std::string message = "File format is not supported: " + rest + ". Convert in editor V2.10";
  if (message.size() > kUnsupportedTextLength) message.resize(kUnsupportedTextLength);
  throw XFileBase(XFileBase::kMajorAbort, message);
}

// ---------------------------------------------------------------------------
// Writing

void CPatchFilePort::WriteHeaderDump(const CMPatchHeaderDump& dump) {
  const CPatchHeader& header = dump.fHeader;
  // The version line stands inside the header section, before the numbers. These have no names,
  // only positions, so a value added or removed in the middle would shift all those behind it for
  // every reader.
  PutMarker(kHeaderSection);
  PutLine(kVersionLine);
  Put(uint8_t(header.GetKBRangeMin()));
  Put(uint8_t(header.GetKBRangeMax()));
  Put(uint8_t(header.GetVelRangeMin()));
  Put(uint8_t(header.GetVelRangeMax()));
  Put(uint8_t(header.GetBendRange()));
  Put(uint8_t(header.GetPortamentoTime()));
  Put(uint8_t(Utils::PortamentoModeToUByte(header.GetPortamentoMode())));
  Put(uint8_t(header.GetVoiceCount()));
  // A signed 16-bit value, which is why the reader fetches it with GetLong and not with the byte
  // reader.
  Put(int16_t(header.GetSplitterPos()));
  // Stored with an offset of 2 so that a downward shift fits an unsigned byte: -2 is written as 0
  // and 2 as 4. ReadHeaderDump subtracts it again.
  Put(uint8_t(header.GetOctaveShift() + 2));
  Put(header.GetPolyVoiceRetrig());
  Put(header.GetMonoVoiceRetrig());
  for (unsigned char group = 0; group < CPatchHeader::kMorphGroupCount; ++group)
    Put(header.fVisibleMorphGroups[group]);
  for (unsigned char color = 0; color < CPatchHeader::kCableColorCount; ++color)
    Put(header.fVisibleCabelGroups[color]);
  // A 24th value, which older readers pass over with the rest of the line.
  Put(uint8_t(header.GetPedalMode()));
  PutNewLine();
  PutEndMarker(kHeaderSection);
}

void CPatchFilePort::WriteModuleDump(const CMModuleDump& dump) {
  // Marker, context and end marker are written for an empty list too, because the reader treats a
  // file that ends without this section as cut.
  PutMarker(kModuleSection);
  Put(Utils::PolyPartToBool(dump.fContext));
  PutNewLine();
  // Colour and code state are not stored; ReadModuleDump gives each module the default for both.
  for (const CMModuleDump::CModuleDumpItem& item : dump.fList) {
    Put(uint8_t(item.fID));
    Put(uint8_t(item.fType));
    Put(uint8_t(item.fXPos));
    Put(uint8_t(item.fYPos));
    PutNewLine();
  }
  PutEndMarker(kModuleSection);
}

void CPatchFilePort::WriteCurrentNotesDump(const CMCurrentNotesDump& dump) {
  const CVoiceList& list = dump.fList;
  // Without voices there is no section at all, which the reader accepts because it opens this one
  // as optional.
  if (list.GetCount() == 0) return;
  const unsigned count = std::min<unsigned>(list.GetCount(), CVoiceList::kMaxVoices);
  auto putVoice = [this](const CLastUsedVoice& voice) {
    Put(uint8_t(voice.GetNote()));
    Put(uint8_t(voice.GetVelOn()));
    Put(uint8_t(voice.GetVelOff()));
  };
  PutMarker(kNotesDumpSection);
  // The mono voice comes first and is not part of the count. No count is written: with two poly
  // voices the line holds 9 numbers, and the reader finds 3 for mono and two further groups of 3.
  putVoice(list.fMono);
  for (unsigned i = 0; i < count; ++i) putVoice(list.fPoly[i]);
  PutNewLine();
  PutEndMarker(kNotesDumpSection);
}

void CPatchFilePort::WriteCableDump(const CMCableDump& dump) {
  PutMarker(kCableSection);
  Put(Utils::PolyPartToBool(dump.fContext));
  PutNewLine();
  for (const CCableSegmentSpec& cable : dump.fList) {
    Put(uint8_t(cable.fColor));
    // Seven numbers per cable: the colour, then three for each end, fA before fB. The reader
    // builds the cable from its ends in that order.
    for (const CConnector* end : {&cable.fA, &cable.fB}) {
      Put(uint8_t(end->fModuleID));
      Put(uint8_t(end->fConnectorNo));
      Put(end->fIsOutput);
    }
    PutNewLine();
  }
  PutEndMarker(kCableSection);
}

void CPatchFilePort::WriteParameterDump(const CMModuleParamDump& dump) {
  PutMarker(kParameterSection);
  Put(Utils::PolyPartToBool(dump.fContext));
  PutNewLine();
  for (const auto& [id, list] : dump.fParamMap) {
    if (!list) continue;
    // A module without an entry in the type map is written with type 0, so the numbers behind it
    // keep their places.
    const auto type = dump.fTypeMap.find(id);
    Put(uint8_t(id));
    Put(uint8_t(type == dump.fTypeMap.end() ? 0 : type->second));
    // The count tells the reader where a module's values stop. Module 5 of type 7 with the values
    // 64 and 0 becomes 5, 7, 2, 64, 0.
    Put(int32_t(list->size()));
    for (const TParamValue value : *list) Put(uint8_t(value));
    PutNewLine();
  }
  PutEndMarker(kParameterSection);
}

void CPatchFilePort::WriteMorphDump(const CMMorphMapDump& dump) {
  const CMorphMap& map = dump.fMap;
  bool anyValue = false;
  for (unsigned char group = 0; group < CMorphMap::kGroupCount; ++group)
    anyValue |= map.fMorphValue[group] != 0;
  // Knob values are kept also without an assignment.
  if (!map.empty() || anyValue) {
    PutMarker(kMorphSection);
    // One value per group, always all of them and ahead of the assignments, since the reader takes
    // exactly kGroupCount numbers before it looks for the first item.
    for (unsigned char group = 0; group < CMorphMap::kGroupCount; ++group)
      Put(uint8_t(map.fMorphValue[group]));
    PutNewLine();
    // All assignments share one line; the reader separates them by their five numbers each, not by
    // line ends.
    for (CMorphMap::CParamIterator it(map); !it.IsAtEnd(); ++it) {
      const CParamSpec& param = *it;
      Put(Utils::PolyPartToBool(param.fContext));
      Put(uint8_t(param.fModuleID));
      Put(uint8_t(param.fParamNo));
      Put(uint8_t(it.GetMorphGrp()));
      Put(int8_t(it.GetMorphDelta()));
    }
    PutNewLine();
    PutEndMarker(kMorphSection);
  }
  // Decided apart from the morph section, so a file may hold either one without the other. With
  // every group off, the section is left out.
  bool anyKeyboard = false;
  for (unsigned char group = 0; group < CMorphMap::kGroupCount; ++group)
    anyKeyboard |= map.fKeyboardAssign[group] != kOff;
  if (anyKeyboard) {
    PutMarker(kKeyboardSection);
    for (unsigned char group = 0; group < CMorphMap::kGroupCount; ++group)
      Put(uint8_t(Utils::KeyboardMorphAssignToUByte(map.fKeyboardAssign[group])));
    PutNewLine();
    PutEndMarker(kKeyboardSection);
  }
}

namespace {

// One line per assignment: context, module id, parameter number, item.
template <typename Map>
void WriteAssignments(CPatchFilePort& file, const char* section, const Map& map) {
  // An empty map writes nothing, and ReadAssignments takes a missing section as no assignments.
  if (map.empty()) return;
  file.PutMarker(section);
  for (typename Map::CParamIterator it(map); !it.IsAtEnd(); ++it) {
    const CParamSpec& param = *it;
    // The context goes out as a number and not as the poly flag used in the other sections, so it
    // must be read back with UByteToContext.
    file.Put(uint8_t(Utils::ContextToUByte(param.fContext)));
    file.Put(uint8_t(param.fModuleID));
    file.Put(uint8_t(param.fParamNo));
    file.Put(uint8_t(it.GetAssignment()));
    file.PutNewLine();
  }
  file.PutEndMarker(section);
}

}  // namespace

void CPatchFilePort::WriteKnobDump(const CMKnobMapDump& dump) { WriteAssignments(*this, kKnobSection, dump.fMap); }

void CPatchFilePort::WriteCtrlDump(const CMCtrlMapDump& dump) { WriteAssignments(*this, kCtrlSection, dump.fMap); }

void CPatchFilePort::WriteCustomDataMapDump(const CMModuleCustomDataDump& dump) {
  PutMarker(kCustomSection);
  Put(Utils::PolyPartToBool(dump.fContext));
  PutNewLine();
  for (const auto& [id, data] : dump.fMap) {
    if (!data) continue;
    const std::vector<unsigned char>& bytes = data->GetBytes();
    // A module's count is one byte wherever the data travels.
    if (bytes.size() > size_t(kMaxCustomBytes)) _Assert("PatchFilePort", __LINE__);
    // Longer data is cut to the limit. The count written must match the bytes that follow and stay
    // within what ReadCustomDataMapDump accepts, or the file could not be opened again.
    const size_t count = std::min(bytes.size(), size_t(kMaxCustomBytes));
    Put(uint8_t(id));
    Put(int32_t(count));
    for (size_t i = 0; i < count; ++i) Put(uint8_t(bytes[i]));
    PutNewLine();
  }
  PutEndMarker(kCustomSection);
}

void CPatchFilePort::WriteNameDump(const CMModuleNameDump& dump) {
  PutMarker(kNameSection);
  Put(Utils::PolyPartToBool(dump.fContext));
  PutNewLine();
  for (const auto& [id, name] : dump.fMap) {
    // A line end inside a name would cut its line in two and make the file
    // unreadable; names the synthesizer sends may hold any 7-bit byte.
    std::string line = name;
    // Replaced one for one, so a CR LF inside a name becomes two blanks and the length stays the
    // same.
    std::replace_if(line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    Put(uint8_t(id));
    // The name has to be last on its line: it may contain blanks, and the reader takes all that is
    // left of the line.
    PutLine(line);
  }
  PutEndMarker(kNameSection);
}

// Every line gets a "!", which the reader drops: leading blanks, a leading
// "!" or "[" and empty lines come back as they were. Lines end where the
// reader ends them (CR, LF or CR LF), so no line end inside a line reaches
// the file. A final line end makes no empty last line.
void CPatchFilePort::WriteNotes(std::string notes) {
  if (notes.empty()) return;
  PutMarker(kNotesSection);
  size_t start = 0;
  while (start < notes.size()) {
    size_t next = 0;
    // The loop relies on next lying past the line end found, or at or past the end of the text
    // when there is none. "ab\r\n\rc" gives the lines "!ab", "!" and "!c".
    const size_t end = FindLineEnd(notes, start, &next);
    PutLine("!" + notes.substr(start, end == std::string::npos ? std::string::npos : end - start));
    start = next;
  }
  PutEndMarker(kNotesSection);
}

// ---------------------------------------------------------------------------
// Reading

bool CPatchFilePort::OpenSection(const char* name, const EContext* area, ESection kind) {
  // True means the caller may read items. False means there is nothing for it here, either because
  // the section is absent or because it belongs to the other area.
  if (!FindMarker(name)) {
    // Every writer writes this section: a text that ends before it was
    // cut. (Where other sections follow, the file is read as it stands.)
    if (kind == kAlways && !IsMarkerAhead()) Corrupt();
    return false;
  }
  if (area == nullptr) return true;
  // The context value has been consumed by the time it is compared. The check for failure keeps an
  // unreadable value from passing as a valid context.
  return Utils::BoolToPolyPart(GetBool()) == *area && !IsFailed();
}

bool CPatchFilePort::MoreItems(const char* name) {
  // Asked before the end of the text is, because the end marker may be the last thing in the file
  // and the section is then complete.
  if (IsEndMarker(name)) return false;
  // A section is whole only with its end marker: a text that ends, or a
  // read that fails, before it is a cut or damaged file.
  if (IsEOF()) Corrupt();
  return true;
}

void CPatchFilePort::ReadHeaderDump(CMPatchHeaderDump& dump) {
  // Looks for no marker and goes purely by position, in the order of WriteHeaderDump. A number
  // that cannot be read is not noticed here but by the failure check at the end of ReadAll.
  CPatchHeader& header = dump.fHeader;
  header.SetKBRangeMin(GetNumAsUByte());
  header.SetKBRangeMax(GetNumAsUByte());
  header.SetVelRangeMin(GetNumAsUByte());
  header.SetVelRangeMax(GetNumAsUByte());
  header.SetBendRange(GetNumAsUByte());
  header.SetPortamentoTime(uint8_t(GetLong()));
  header.SetPortamentoMode(Utils::UByteToPortamentoMode(GetNumAsUByte()));
  header.SetVoiceCount(GetNumAsUByte());
  header.SetSplitterPos(int16_t(GetLong()));
  header.SetOctaveShift(int8_t(GetNumAsUByte() - 2));
  header.SetPolyVoiceRetrig(GetBool());
  header.SetMonoVoiceRetrig(GetBool());
  for (unsigned char group = 0; group < CPatchHeader::kMorphGroupCount; ++group)
    header.SetVisibleMorphGroup(group, GetBool());
  for (unsigned char color = 0; color < CPatchHeader::kCableColorCount; ++color)
    header.SetVisibleCableColor(color, GetBool());
  // The pedal mode, when the line holds it; anything after it is passed
  // over, as by readers that knew 23 values.
  std::string rest;
  if (!GetLine(rest)) return;
  int pedal = 0;
  // from_chars does not skip leading blanks itself. For an empty or blank rest, min turns npos
  // into the size, the range is empty, the conversion fails and the pedal mode stays as it was.
  const char* first = rest.data() + std::min(rest.find_first_not_of(" \t"), rest.size());
  if (std::from_chars(first, rest.data() + rest.size(), pedal).ec == std::errc())
    header.SetPedalMode(pedal == 0 ? CPatchHeader::kSustain : CPatchHeader::kOnOff);
}

void CPatchFilePort::ReadModuleDump(CMModuleDump& dump, EContext area) {
  if (!OpenSection(kModuleSection, &area, kAlways)) return;
  while (MoreItems(kModuleSection)) {
    CMModuleDump::CModuleDumpItem item;
    item.fID = GetNumAsUByte();
    item.fType = GetNumAsUByte();
    item.fXPos = GetNumAsUByte();
    item.fYPos = GetNumAsUByte();
    item.fColor = kModuleColorNone;
    item.fCodeState = kABCodeNormal;
    // An item is added only when all its numbers were read. The return is not silent, since
    // ReadAll checks for the failure at its end and reports the file as corrupt. The other section
    // readers do the same.
    if (IsFailed()) return;
    dump.ModuleListPushBack(item);
  }
}

void CPatchFilePort::ReadCurrentNotesDump(CMCurrentNotesDump& dump) {
  if (!OpenSection(kNotesDumpSection, nullptr, kOptional)) return;
  CVoiceList list;
  auto readVoice = [this](CLastUsedVoice& voice) {
    voice.SetNote(Within(GetNumAsUByte(), 127));
    voice.SetVelOn(Within(GetNumAsUByte(), 127));
    voice.SetVelOff(Within(GetNumAsUByte(), 127));
  };
  readVoice(list.fMono);
  unsigned count = 0;
  while (MoreItems(kNotesDumpSection)) {
    // Voices past the list's last are read and dropped.
    CLastUsedVoice spare;
    readVoice(count < CVoiceList::kMaxVoices ? list.fPoly[count] : spare);
    if (IsFailed()) return;
    ++count;
  }
  // The count comes from the groups of three that were read, capped at what fPoly holds. A section
  // with the mono voice alone keeps the count a new list starts with.
  if (count > 0) list.SetCount(uint8_t(std::min<unsigned>(count, CVoiceList::kMaxVoices)));
  dump.fList = list;
}

void CPatchFilePort::ReadCableDump(CMCableDump& dump, EContext area) {
  if (!OpenSection(kCableSection, &area, kAlways)) return;
  while (MoreItems(kCableSection)) {
    const ECableColor color = Utils::ULongToCableColor(uint32_t(GetLong()));
    CConnector ends[2];
    for (CConnector& end : ends) {
      end.fModuleID = GetNumAsUByte();
      end.fConnectorNo = GetNumAsUByte();
      end.fIsOutput = GetBool();
    }
    if (IsFailed()) return;
    dump.CableListPushBack(CCableSegmentSpec(ends[0], ends[1], color));
  }
}

void CPatchFilePort::ReadParameterDump(CMModuleParamDump& dump, EContext area) {
  if (!OpenSection(kParameterSection, &area, kAlways)) return;
  while (MoreItems(kParameterSection)) {
    const unsigned char id = GetNumAsUByte();
    const unsigned char type = GetNumAsUByte();
    const int32_t count = GetLong();
    // Checked before the loop, so a damaged count cannot make it collect values without end.
    if (count > kMaxParamValues) Corrupt();
    auto list = std::make_unique<CMModuleParamDump::TParamList>();
    for (int32_t i = 0; i < count && !IsEOF(); ++i) list->push_back(Within(GetNumAsUByte(), 127));
    if (IsFailed()) return;
    // Ownership passes to the dump only after the failure check; until then the unique_ptr frees
    // the list on every early exit.
    dump.AddParam(id, list.release(), type);
  }
}

void CPatchFilePort::ReadMorphDump(CMMorphMapDump& dump) {
  if (OpenSection(kMorphSection, nullptr, kOptional)) {
    for (unsigned char group = 0; group < CMorphMap::kGroupCount; ++group)
      dump.fMap.SetMorphValue(group, Within(GetNumAsUByte(), 127));
    while (MoreItems(kMorphSection)) {
      const EContext context = Utils::BoolToPolyPart(GetBool());
      const unsigned char id = GetNumAsUByte();
      const unsigned char param = GetNumAsUByte();
      // Groups are counted from 0, so the highest valid one is kGroupCount - 1.
      const unsigned char group = Within(GetNumAsUByte(), CMorphMap::kGroupCount - 1);
      // Keeps the low 8 bits and takes them as signed: -3 comes back as -3, and 253, the same bits
      // written unsigned, gives -3 as well.
      const int8_t delta = int8_t(uint8_t(uint32_t(GetLong()) & 0xFF));
      if (IsFailed()) return;
      dump.MorphMapAdd(CParamSpec(context, id, param), CMorphSpec(group, delta));
    }
  }
  if (OpenSection(kKeyboardSection, nullptr, kOptional)) {
    for (unsigned char group = 0; group < CMorphMap::kGroupCount; ++group)
      dump.SetKeyboardMorphAssign(group, Utils::UByteToKeyboardMorphAssign(GetNumAsUByte()));
  }
}

namespace {

// Lines of context, module id, parameter number and an item up to `top`.
template <typename Add>
void ReadAssignments(CPatchFilePort& file, const char* section, unsigned char top, Add add) {
  // A missing section simply means no assignments, without the check for a cut file that
  // OpenSection makes for sections that are always written.
  if (!file.FindMarker(section)) return;
  while (!file.IsEndMarker(section)) {
    if (file.IsEOF()) Corrupt();  // cut before its end marker
    const EContext context = Utils::UByteToContext(file.GetNumAsUByte());
    const unsigned char id = file.GetNumAsUByte();
    const unsigned char param = file.GetNumAsUByte();
    const unsigned char item = Within(file.GetNumAsUByte(), top);
    if (file.IsFailed()) return;
    // The caller decides which map takes the assignment; it is reached only with all four numbers
    // read and the item within its bound.
    add(CParamSpec(context, id, param), item);
  }
}

}  // namespace

void CPatchFilePort::ReadKnobDump(CMKnobMapDump& dump) {
  ReadAssignments(*this, kKnobSection, CKnobMap::kKnobCount - 1,
                            [&](const CParamSpec& param, unsigned char knob) { dump.fMap.AddKnob(param, knob); });
}

void CPatchFilePort::ReadCtrlDump(CMCtrlMapDump& dump) {
  // Controller numbers from 0 to 120 are accepted; 121 ends the load as corrupt.
  ReadAssignments(*this, kCtrlSection, 120, [&](const CParamSpec& param, unsigned char ctrl) {
    dump.fMap.AddCtrl(param, ctrl);
  });
}

void CPatchFilePort::ReadCustomDataMapDump(CMModuleCustomDataDump& dump, EContext area) {
  if (!OpenSection(kCustomSection, &area, kAlways)) return;
  while (MoreItems(kCustomSection)) {
    const unsigned char id = GetNumAsUByte();
    const int32_t count = GetLong();
    // The same limit the writer cuts to, so custom data that was saved always passes here.
    if (count > kMaxCustomBytes) Corrupt();
    auto data = std::make_unique<CCustomData>();
    for (int32_t i = 0; i < count && !IsEOF(); ++i) data->WriteCustomData(GetUByte());
    if (IsFailed()) return;
    dump.AddCustomData(id, data.release());
  }
}

void CPatchFilePort::ReadNameDump(CMModuleNameDump& dump, EContext area) {
  if (!OpenSection(kNameSection, &area, kAlways)) return;
  while (MoreItems(kNameSection)) {
    const unsigned char id = GetNumAsUByte();
    std::string name;
    // Takes the rest of the line behind the id, so blanks within a name survive. The next id is
    // then looked for on a new line.
    GetLine(name);
    if (IsFailed()) return;
    dump.AddName(id, name);
  }
}

namespace {

// True when `line` is the end marker, with any spaces or tabs around it (a
// file edited by hand).
bool IsNotesEndLine(const std::string& line, const std::string& end) {
  const size_t first = line.find_first_not_of(" \t");
  if (first == std::string::npos) return false;
  const size_t last = line.find_last_not_of(" \t");
  // Compares only the part between the outer blanks: in "  [/Notes] " that runs from index 2 to 9,
  // 8 characters. Text before or after the marker makes it an ordinary line.
  return line.compare(first, last + 1 - first, end) == 0;
}

}  // namespace

void CPatchFilePort::ReadNotes(std::string& notes) {
  if (!FindMarker(kNotesSection)) return;
  // Cleared only once the section is found; a file without one leaves the text the caller passed
  // in.
  notes.clear();
  const std::string end = std::string("[/") + kNotesSection + "]";
  std::string line;
  // Taken as they stand: a line written by hand (without "!") keeps its
  // leading spaces, as one the editor wrote does behind its "!".
  while (GetLineAsIs(line)) {
    // Tested before the "!" is dropped. A note line that itself reads "[/Notes]" is stored as
    // "![/Notes]" and so does not end the section.
    if (IsNotesEndLine(line, end)) return;
    // Removes one "!" only, the one the writer added: "!!a" comes back as "!a".
    if (!line.empty() && line.front() == '!') line.erase(0, 1);
    notes += line;
    // Each line gets a CR, the last one too, so notes saved as "ab" load as "ab\r". Saving that
    // again writes the same single line, because WriteNotes makes no empty line of a final line
    // end.
    notes += '\r';
  }
  // The text ended before the end marker: the notes were cut.
  Corrupt();
}
