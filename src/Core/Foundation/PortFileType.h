#pragma once
// File types and creator codes.
//
// A file type has three faces: a display name for the file dialogs, a list of
// file-name extensions and a four-character type code. This platform records
// no type or creator codes on files, so a file is matched by its extension;
// the code comparison stays for files whose code is known.

#include <cstdint>

#include "Core/Foundation/LinkedListTemplate.h"

namespace NSRavlin {

class CFileSpec;

// A bare four-character code, held as text (at most 4 characters).
class CUnknownFileType {
 public:
  CUnknownFileType();  // the empty code (as the number 0 gives)
  CUnknownFileType(const char* code);
  explicit CUnknownFileType(uint32_t code);
  CUnknownFileType(const CUnknownFileType& other);
  CUnknownFileType& operator=(const CUnknownFileType& other);
  virtual ~CUnknownFileType();

  void Get(char* code) const;  // needs 5 bytes
  void Set(const char* code);

  // Big-endian: the first character in the high byte.
  uint32_t MacGet() const;
  void MacSet(uint32_t code);

  // Equal ignoring letter case ("pch " equals "PCH ").
  bool IsEqual(const char* code) const;
  bool IsEqual(const CUnknownFileType* other) const;

  bool DebugValidate() const;

 protected:
  char fFileTypeString[9];
};

// A document's creator code.
class CFileCreator : public CUnknownFileType {
 public:
  CFileCreator() = default;
  CFileCreator(const char* code) : CUnknownFileType(code) {}
  explicit CFileCreator(uint32_t code) : CUnknownFileType(code) {}
  CFileCreator(const CFileCreator& other) = default;
  CFileCreator& operator=(const CFileCreator& other) = default;
};

// Longest display name, extension list and single extension (dot included).
constexpr int kMaxFileTypeNameLength = 64;
constexpr int kMaxExtensionListLength = 90;
constexpr int kMaxExtensionLength = 8;
constexpr int kMaxExtensionCount = 10;

// Display name, ';'-separated extensions (".txt;.doc") and type code.
class CFileType {
 public:
  CFileType(const char* name, const char* extensions, const char* macFileType);
  CFileType(const CFileType& other);
  CFileType& operator=(const CFileType& other);
  ~CFileType();

  void GetName(char* name) const;  // needs kMaxFileTypeNameLength + 1 bytes
  uint16_t CountExtensions() const;
  // Dot included; needs kMaxExtensionLength + 1 bytes.
  void GetExtension(char* extension, uint16_t index) const;
  uint32_t MacGetFileType() const;

  // Name, extensions and code all equal, case counting.
  bool IsEqual(const CFileType* other) const;
  // Does the file belong to this type: its recorded code equals ours
  // exactly, or its extension equals one of ours ignoring case.
  bool IsEqual(const char* fileNameWithExtension, const char* macFileType) const;
  // The same for a file on disk (raises what CFileSpec::GetFileType raises).
  bool IsEqual(const CFileSpec* spec) const;

 private:
  char fFileTypeName[kMaxFileTypeNameLength + 1];
  char fExtensions[kMaxExtensionListLength + 1];
  char fMacFileType[5];
};

// Number of ';' plus one.
uint16_t CountExtensionsInExtensionList(const char* list);
// Entry `index` (from 0); `extension` needs kMaxExtensionLength + 1 bytes.
void GetExtensionFromExtensionList(const char* list, char* extension, uint16_t index);

// The file types a file dialog offers; owns copies of the types added.
class CUserFileTypeList {
 public:
  CUserFileTypeList();
  ~CUserFileTypeList();
  CUserFileTypeList(const CUserFileTypeList&) = delete;
  CUserFileTypeList& operator=(const CUserFileTypeList&) = delete;

  void AddFileType(const CFileType* type);  // appends a copy
  uint16_t CountFileTypes() const;
  CFileType* GetFileType(uint16_t index) const;  // the list keeps ownership

  // First type, in the order added, that the file belongs to, or null.
  CFileType* FindFileType(const CFileSpec* spec) const;
  CFileType* FindFileType(const char* fileNameWithExtension, const char* macFileType) const;
  // A new copy (caller owns) of the first type with that code, or null.
  CFileType* FindMacFileType(uint32_t code) const;

  uint32_t MacGetFileType(uint16_t index) const;
  // `codes` holds at least CountFileTypes() entries.
  void MacGetFileTypeArray(uint32_t* codes, uint16_t* count) const;

  void IncludeAllOption();

  bool DebugValidate() const;

 private:
  CLinkedListTemplate<CFileType*> fFileTypeArray;  // owned copies, in the order added
  bool fAllOptionFlag;
};

// The framework's built-in file types.
extern const CFileType kTextFileType;
extern const CFileType kBMPFileType;
extern const CFileType kJPEGFileType;
extern const CFileType kWaveType;
extern const CFileType kAIFFType;
extern const CFileType kMIDIType;
extern const CFileType kUndefinedBinaryType;

}  // namespace NSRavlin
