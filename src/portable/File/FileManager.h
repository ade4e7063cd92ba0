#pragma once
// The older marker-based text files over CFileStream: sections between
// "[name]" and "[/name]", values as words ("true"/"false" for bools,
// "#empty!" for an empty text). No separator is written between values:
// the caller writes blanks and line ends.

#include <cstdint>
#include <string>

#include "portable/File/FileStream.h"

class CFileManager : public CFileStream {
 public:
  void Init() { Reset(); }
  // Creates the file and writes the buffer into it at once; `Close` puts
  // it in place.
  void Create(const NSRavlin::CFileSpec& file, const NSRavlin::CFileCreator& creator,
              const NSRavlin::CFileType& type);

  // Finds "[name]" and makes "[/name]" the current end marker.
  bool FindMarker(const std::string& name);
  bool IsMarker(const std::string& name);
  bool IsEndMarker();  // the current end marker
  bool IsEndMarker(const std::string& name);
  bool IsValue(const std::string& text);

  void WriteMarker(const std::string& name);  // and a line end; it becomes the current one
  void WriteEndMarker();                      // the current end marker and a line end
  void WriteEndMarker(const std::string& name);
  void WriteValue(const std::string& text);  // "#empty!" for an empty text
  void WriteValue(int32_t value);
  void WriteValue(bool value);  // "true" or "false"
  void WriteLine(const std::string& text);
  void WriteLine(int32_t value);
  void WriteLine(bool value);
  void WriteNewLine();  // CR LF
  void WriteBlank();    // one space

  void GetToEndOfLine(std::string& text);  // "#empty!" gives an empty text
  int32_t GetLong();  // the next value as a decimal number; 0 when it is none
  bool GetBool();     // the next value is exactly "true"
  void MakeHeader3_0() {}

 private:
  static std::string MarkerOf(const std::string& name) { return "[" + name + "]"; }
  static std::string EndMarkerOf(const std::string& name) { return "[/" + name + "]"; }

  std::string fEndStr;   // the end marker of the last section found or written
  std::string fCaseStr;  // scratch
};
