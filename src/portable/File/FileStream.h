#pragma once
// An older whole-file text reader and writer: the file's text in one
// string, read value by value. Values are separated by CR, LF, space and
// tab; a line ends at CR. Nothing in the editor uses it: its text files go
// through CFileManager2.
//
// Failures of the file itself are the framework's file exceptions; a file
// that is empty or larger than CFileManager2::kMaxFileSize, read or to be
// written, is an XFileBase. A value that is not found gives false (or "Not
// Valid") and leaves the position where it was.

#include <cstdint>
#include <memory>
#include <string>

#include "Core/Foundation/OpenFile.h"
#include "Core/Foundation/PortFile.h"
#include "Core/Foundation/PortFileType.h"

class CFileStream {
 public:
  CFileStream();
  ~CFileStream();
  CFileStream(const CFileStream&) = delete;
  CFileStream& operator=(const CFileStream&) = delete;

  void Open(const NSRavlin::CFileSpec& file);
  void Create(const NSRavlin::CFileSpec& file, const NSRavlin::CFileCreator& creator,
              const NSRavlin::CFileType& type);
  void Close();
  void Reset();  // an empty buffer, position 0
  void Read();   // the whole file; the position moves to its first value
  void Write();  // the whole buffer

  // Searches on from the position for the text; found, stands after it
  // and the separators that follow.
  bool FindValueAndMove(const std::string& text);
  void RestorePos();  // back to where the last found text began

  void GetValue(std::string& value);      // up to the next separator
  void GetToEndOfLine(std::string& text);  // up to the next CR
  bool CompareValue(const std::string& text);  // the position stays
  void SkipValue();
  void SkipLine();
  // Back to the start of the previous line; never before the start of the
  // text.
  void SkipBackLine();
  void PutValue(const std::string& text);
  // The text from "Version" up to the line end, in the "[Header]" section;
  // "Not Valid" when either is missing.
  std::string GetFileVersionStr();

 protected:
  void SkipSeparators();

  std::string fBufferStr;
  std::string fCacheStr;  // the last value read for a comparison
  uint32_t fPos = 0;
  std::unique_ptr<NSRavlin::COpenFile> fFile;
  uint32_t fPosMemory = 0;  // where the last found text began
};
