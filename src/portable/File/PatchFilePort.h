#pragma once
// The patch file (".pch", version 3.0): a patch as the dump molecules of a
// complete patch dump plus its notes.
//
// Saving lets each dump molecule write its own section (its `UseOnFile`
// reaches the matching Write operation here); loading builds the fifteen
// dumps from the sections, in file order, and hands them back in one
// bubble, which the patch applies like a dump from the synthesizer. Files
// of version 2.10 are read through CConvert21To30.
//
// One port serves one load or one save. A failure raises XFileBase; the
// container's bubble and notes are then left as they were, and a failed
// save leaves the old file whole.

#include <cstdint>
#include <memory>
#include <string>

#include "portable/BubbleAndMolecules/Bubble.h"
#include "portable/File/FileManager2.h"
#include "portable/Utility/EditorEnums.h"

class CMPatchHeaderDump;
class CMModuleDump;
class CMCurrentNotesDump;
class CMCableDump;
class CMModuleParamDump;
class CMMorphMapDump;
class CMKnobMapDump;
class CMCtrlMapDump;
class CMModuleCustomDataDump;
class CMModuleNameDump;

namespace File30 {

// The reader's dumps, in file order and in the order they join the bubble.
struct TDumpMolecules {
  // All fifteen empty, the paired kinds with their areas, the current notes
  // with the default voice list.
  TDumpMolecules();
  ~TDumpMolecules();
  TDumpMolecules(const TDumpMolecules&) = delete;
  TDumpMolecules& operator=(const TDumpMolecules&) = delete;

  // Hands every dump to the bubble, in order.
  void AppendTo(CBubble& bubble);

  std::unique_ptr<CMPatchHeaderDump> headerDumpMolecule;
  std::unique_ptr<CMModuleDump> polyModulDumpMolecule;
  std::unique_ptr<CMModuleDump> monoModulDumpMolecule;
  std::unique_ptr<CMCurrentNotesDump> currentNotesMolecule;
  std::unique_ptr<CMCableDump> polyCableDumpMolecule;
  std::unique_ptr<CMCableDump> monoCableDumpMolecule;
  std::unique_ptr<CMModuleParamDump> polyParamDumpMolecule;
  std::unique_ptr<CMModuleParamDump> monoParamDumpMolecule;
  std::unique_ptr<CMMorphMapDump> morphDumpMolecule;
  std::unique_ptr<CMKnobMapDump> knobDumpMolecule;
  std::unique_ptr<CMCtrlMapDump> ctrlDumpMolecule;
  std::unique_ptr<CMModuleCustomDataDump> polyCustomDumpMolecule;
  std::unique_ptr<CMModuleCustomDataDump> monoCustomDumpMolecule;
  std::unique_ptr<CMModuleNameDump> polyNameDumpMolecule;
  std::unique_ptr<CMModuleNameDump> monoNameDumpMolecule;
};

}  // namespace File30

class CPatchFilePort : public CFileManager2 {
 public:
  // What is saved and loaded.
  struct SPatchFileContainer {
    // Saving: the molecules to write, in file order. Loading appends the
    // fifteen dumps.
    CBubble fBubble;
    // Lines separated by CR.
    std::string fNotes;
  };

  // The file versions GetFileVersion tells apart.
  enum EFileVersion : int { kNoVersion = 0, kVersion210 = 1, kVersion30 = 2 };

  static constexpr const char* kVersionLine = "Version=Zelk Quorvex patch 3.0";
  static constexpr const char* kVersion210Start = "Version=Zelk Quorvex patch 2.10";
  static constexpr const char* kUnknownFileText = "File format is not a known Quorvex file";
  static constexpr const char* kCorruptText = "File Corrupt";
  // A readable file whose patch, written again, would pass the size bound.
  static constexpr const char* kTooLargeToOpenText =
      "File too large: the patch would take more than 1 MB when saved";
  // The most values one module has, and custom bytes one module holds.
  static constexpr int32_t kMaxParamValues = 128;
  static constexpr int32_t kMaxCustomBytes = 255;

  CPatchFilePort() = default;

  void Save(const NSRavlin::CFileSpec& spec, SPatchFileContainer& container);
  void Load(const NSRavlin::CFileSpec& spec, SPatchFileContainer& container);
  // Reads up to the version line and stands after it.
  int GetFileVersion();

  // --- Sections written by the dumps' UseOnFile ----------------------------
  void WriteHeaderDump(const CMPatchHeaderDump& dump);
  void WriteModuleDump(const CMModuleDump& dump);
  void WriteCurrentNotesDump(const CMCurrentNotesDump& dump);
  void WriteCableDump(const CMCableDump& dump);
  void WriteParameterDump(const CMModuleParamDump& dump);
  void WriteMorphDump(const CMMorphMapDump& dump);
  void WriteKnobDump(const CMKnobMapDump& dump);
  void WriteCtrlDump(const CMCtrlMapDump& dump);
  void WriteCustomDataMapDump(const CMModuleCustomDataDump& dump);
  void WriteNameDump(const CMModuleNameDump& dump);
  void WriteNotes(std::string notes);

  // --- Sections read: each fills its dump; the paired kinds take the ----
  // --- section of the area asked for. Out-of-range values raise ---------
  // --- "File Corrupt". ---------------------------------------------------
  void ReadHeaderDump(CMPatchHeaderDump& dump);
  void ReadModuleDump(CMModuleDump& dump, EContext area);
  void ReadCurrentNotesDump(CMCurrentNotesDump& dump);
  void ReadCableDump(CMCableDump& dump, EContext area);
  void ReadParameterDump(CMModuleParamDump& dump, EContext area);
  void ReadMorphDump(CMMorphMapDump& dump);
  void ReadKnobDump(CMKnobMapDump& dump);
  void ReadCtrlDump(CMCtrlMapDump& dump);
  void ReadCustomDataMapDump(CMModuleCustomDataDump& dump, EContext area);
  void ReadNameDump(CMModuleNameDump& dump, EContext area);
  void ReadNotes(std::string& notes);

 private:
  // Sections every writer writes, and those a writer leaves out when they
  // would be empty.
  enum ESection { kAlways, kOptional };
  // Finds the section of that name and, for a paired kind, reads its area
  // flag: true when its items are to be read. A section written always
  // that is missing because the text has ended is "File Corrupt".
  bool OpenSection(const char* name, const EContext* area, ESection kind);
  // While the section's items go on; "File Corrupt" when the text ends
  // before its end marker.
  bool MoreItems(const char* name);
  void ReadAll(File30::TDumpMolecules& dumps, std::string& notes);
  // Puts the sections of the molecules and the notes into a new text
  // buffer, as saving writes them.
  void PutContents(const CBubble& bubble, const std::string& notes);
  // Closes the file, keeping the error that is on its way.
  void CloseQuietly();
};
