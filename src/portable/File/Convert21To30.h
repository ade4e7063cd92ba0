#pragma once
// Reads a patch file of version 2.10 (key=value lines under section
// markers, one area only) into the dumps a version 3.0 file gives, then
// repairs them for the version 3.0 module set.
//
// The reading position of the given text file stands just after the
// version line. Every module, parameter, cable and name goes into the voice
// area; the morph module (type 6) becomes the four morph values, and
// assignments to it the toolbar's morph knobs.

#include <array>
#include <string>

#include "portable/File/FileConverter.h"
#include "portable/BubbleAndMolecules/ParamSpec.h"

class CFileManager2;
class CMModuleParamDump;
class CMModuleDump;
class CMModuleNameDump;
class CMCableDump;

namespace File30 {
struct TDumpMolecules;
}

class CConvert21To30 : public CFileConverter {
 public:
  static constexpr const char* kValidateFailedText = "Problem with converting from 2.1 to 3";
  // Module numbers are 7 bits.
  static constexpr unsigned kModuleNumbers = 128;
  // The morph module of version 2.10.
  static constexpr unsigned char kMorphModuleType = 6;

  explicit CConvert21To30(CFileManager2* fileManager) : fFileManager(fileManager) {}

  // Failures raise XFileBase (kParsingCorrupt, "File Corrupt").
  void Convert(File30::TDumpMolecules& dumps, std::string& notes);
  // Failures raise XFileBase (kValidateFailed).
  static void Validate(File30::TDumpMolecules& dumps);
  static unsigned char AdjustParamNoForBitParams(unsigned char moduleType, unsigned char paramNo);

 private:
  void ReadHeader(File30::TDumpMolecules& dumps);
  void ReadModule(File30::TDumpMolecules& dumps, unsigned char id);
  void ReadControllers(File30::TDumpMolecules& dumps);
  void ReadMorphs(File30::TDumpMolecules& dumps);
  void ReadKnobs(File30::TDumpMolecules& dumps);
  void ReadVoices(File30::TDumpMolecules& dumps);
  void ReadNotes(std::string& notes);

  // The key of the next key=value line; false at a marker line or the end
  // of the text. A value left unread before it is passed over.
  bool NextKey(std::string& key);
  // Passes over the value of the key just read.
  void SkipValue();
  // The same for a line that must follow: "File Corrupt" when none does.
  void RequiredKey(std::string& key);
  // A module number that indexes the type table.
  unsigned char ModuleNumber();
  // The parameter a knob or controller line names: the line's module
  // number, then the next line's parameter number.
  CParamSpec AssignedParam();

  CFileManager2* fFileManager;  // not owned
  // Each module's type by module number, for the knob and controller lines.
  std::array<unsigned char, kModuleNumbers> fModuleTypes{};
};
