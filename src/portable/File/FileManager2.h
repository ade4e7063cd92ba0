#pragma once
// The text layer under the editor's text files: patch files, older patch
// files, patch lists and the preferences.
//
// A file is never read or written piece by piece. Reading loads the whole
// file into the text buffer, which is then parsed; writing builds the whole
// text in the buffer and then writes it at once. Lines are written with CR
// LF; reading takes an LF alone as a line end too, since other programs
// (text editors, version control, mail) change line ends on the way;
// sections open with a line "[name]" and close with "[/name]"; numbers are
// decimal, each followed by one space; a bool is "1" or "0".
//
// Reading: `Open`, `Read`, parse, `Close`. Writing: `Init`, puts, `Create`,
// `Write`, `Close`. A new file replaces the old one only at `Close` after a
// complete write, so a failed save leaves the old file whole. None of the
// file operations closes the file on failure; the caller does.
//
// Parsing never raises. A number read where the text holds none (a letter,
// a "[", the end of the text) puts the buffer in the failed state: every
// later read fails, `IsEOF` is true and loops that stop at it end. A
// reader tells such damaged text from a text that simply ended by
// `IsFailed`.

#include <cstdint>
#include <memory>
#include <string>

#include "Core/Foundation/OpenFile.h"
#include "Core/Foundation/PortFile.h"
#include "Core/Foundation/PortFileType.h"

class CFileManager2 {
 public:
  // One bound for writing and reading, far above any patch's modules,
  // cables and maps: the writer never puts a file in place that the reader
  // would refuse, and the patch file reader refuses a file whose patch,
  // written again, would pass it.
  static constexpr uint32_t kMaxFileSize = 1024 * 1024;

  // The layer's error texts, all of kind kMajorAbort.
  static constexpr const char* kCantOpenText = "Can't Open file";
  static constexpr const char* kCantCreateText = "Can't Create file";
  static constexpr const char* kNotAQuorvexFileText = "File format or Alias is not a Quorvex file!";
  static constexpr const char* kCantReadText = "Can't Read file";
  static constexpr const char* kCantWriteText = "Can't Write file";
  static constexpr const char* kTooLargeText = "Can't Write file: it would be larger than 1 MB";

  CFileManager2();
  ~CFileManager2();
  CFileManager2(const CFileManager2&) = delete;
  CFileManager2& operator=(const CFileManager2&) = delete;

  // --- Files (failures raise XFileBase) -----------------------------------
  void Init();  // a new, empty text buffer
  void Open(const NSRavlin::CFileSpec& spec);
  // Replaces a file of that name once the new one is complete.
  void Create(const NSRavlin::CFileSpec& spec, const NSRavlin::CFileCreator& creator,
              const NSRavlin::CFileType& type);
  void Close();  // a failure to put a new file in place: "Can't Write file"
  void Read();   // appends the whole file to the text buffer
  void Write();  // writes the whole text buffer
  void Reset() {}
  bool IsFileOpen() const { return fFile != nullptr; }

  // --- Writing: each appends to the text buffer ---------------------------
  void PutMarker(const std::string& name);     // "[name]" CR LF
  void PutEndMarker(const std::string& name);  // "[/name]" CR LF
  void PutLine(const std::string& text);       // the text, CR LF
  void PutNewLine();                           // CR LF
  // A number in decimal and one space; a bool as "1 " or "0 ".
  void Put(uint32_t value);
  void Put(int32_t value);
  void Put(int16_t value);
  void Put(uint16_t value);
  void Put(bool value);
  void Put(uint8_t value);
  void Put(int8_t value);
  // A text unchanged, with no space after it.
  void Put(const std::string& text);
  void Put(const char* text);

  // --- Reading: each reads at the read position ---------------------------
  // A blank is a space, tab, CR or LF.

  // Where the line that starts at `start` of `text` ends, as every reader
  // takes it: at CR LF, an LF alone or a CR alone (npos: at the end of the
  // text). `*next` gets where the following line starts.
  static size_t FindLineEnd(const std::string& text, size_t start, size_t* next);

  // The characters up to the line end, which is consumed: CR LF, an LF
  // alone or a CR alone. One leading space is dropped. False, with the
  // string as it was, when the text had ended. Lines may be of any length.
  bool GetLine(std::string& line);
  // The same, keeping the line exactly as it stands (names).
  bool GetLineAsIs(std::string& line);
  int32_t GetLong();       // a decimal number with an optional sign
  uint32_t GetULong();     // an unsigned decimal number
  bool GetBool();          // a number that must be 0 or 1
  uint8_t GetUByte();      // an unsigned 16-bit number, its low 8 bits
  uint8_t GetNumAsUByte(); // a signed 32-bit number, its low 8 bits
  void GetStr(std::string& word);  // one blank-separated word
  // The next character whatever it is and every character up to the next
  // "=" (consumed); the key is their last blank-separated word.
  void GetKey(std::string& key);
  // The characters up to the next CR or LF; the line end stays.
  void GetValue(std::string& value);

  bool IsEOF() const { return fFileStream.fAtEnd || fFileStream.fFailed; }
  // A read found no value where one was asked for: damaged or cut text.
  bool IsFailed() const { return fFileStream.fFailed; }
  // Every line of a whole text ends with its line end: true when nothing
  // but spaces and tabs follows the last CR or LF. A text cut inside a
  // line fails this.
  bool EndsWithLineEnd() const;
  // Whether a line that opens a section ("[name]") follows the read
  // position; the position does not move.
  bool IsMarkerAhead() const;
  // The characters put into or read into the text buffer.
  size_t GetTextSize() const { return fFileStream.fText.size(); }
  bool IsAnyMarker();  // skips blanks: is the next character "["?
  // Skips blanks; a line starting with "[" is consumed whole and compared
  // with "[/name]".
  bool IsEndMarker(const std::string& name);
  // Searches forward, line by line, for the line "[name]" and stands after
  // it. Not found: the read position stays where it was.
  bool FindMarker(const std::string& name);
  bool FindMarkerFromStart(const std::string& name);
  // Drops lines up to the next marker line and reads that; when lines were
  // dropped, yields the last of them instead and the marker on the next
  // call. False once the text has ended.
  bool GetNextMarker(std::string& marker);

 private:
  // The text buffer: the text, its read position and its state. Writing
  // appends at the end of the text.
  struct STextStream {
    std::string fText;
    size_t fReadPos = 0;
    bool fAtEnd = false;   // a read ran into the end of the text
    bool fFailed = false;  // a read found no value where one belongs
  };

  void SkipBlanks();
  bool TakeLine(std::string& line);
  bool ReadNumber(int64_t low, int64_t high, int64_t& value);
  void PutNumber(int64_t value);

  std::unique_ptr<NSRavlin::COpenFile> fFile;
  STextStream fFileStream;
};
