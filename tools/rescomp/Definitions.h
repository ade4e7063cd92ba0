#pragma once
// Reads resource definition files (*.rdef) into resources.
//
// A definition file is line based; '#' starts a comment outside quotes.
// Texts in double quotes are UTF-8 with the escapes \" \\ and \r (carriage
// return); they are stored in Mac Roman. A type with a space is quoted: 'BMP '.
//
//   text  TYPE ID "file"          a text resource ('RSTR', 'RALR', 'RMNU') in the
//                                 string grammar; the file is UTF-8
//   image TYPE ID "file"          an image stored as given ('JPEG', 'BMP ', 'RVTB')
//   data  TYPE ID "file" [size N] bytes stored as given, optionally of exact size
//   icon  TYPE ID "file"          a 16 x 16 icon ('cicn' colour, 'ICON' black and
//                                 white) from a 24-bit BMP of 16 x 32 pixels: the
//                                 icon on top, its mask below (black where drawn)
//   cursor 'CURS' ID "file" hot X Y
//                                 a 16 x 16 cursor from the same kind of BMP as
//                                 an icon (dark drawn pixels are black), with
//                                 its hot spot X, Y (0..15) from the top left
//
//   dialog ID                     a 'DLOG' template and its 'DITL' item list
//     window TOP LEFT BOTTOM RIGHT
//     kind N                      window definition id (default 0)
//     visible | goaway            flags (default off)
//     title "text"                at most 128 characters
//     items N                     id of the item list (default: ID)
//     item NUMBER KIND TOP LEFT BOTTOM RIGHT [ "text" | id N ] [disabled]
//   end
//
//   alert ID                      an 'ALRT' template and its 'DITL' item list
//     window TOP LEFT BOTTOM RIGHT
//     items N                     (default: ID)
//     stages N                    (default 0x5555)
//     item ...                    as for dialogs
//   end
//
// Item kinds: user, button, checkbox, radio, static, edit (these four take a
// text of at most 240 characters), icon, picture (these take "id N").
// Items are numbered 1, 2, 3 ... in order: the number is the item's id.
// Paths are relative to the definition file.

#include <cstdint>
#include <string>
#include <vector>

#include "Diagnostics.h"

namespace rescomp {

struct SResource {
  std::string fType;  // four characters
  int16_t fID = 0;
  std::string fData;
  std::string fFile;  // where it was defined, for duplicate reports
  int fLine = 0;
};

class CDefinitionReader {
 public:
  explicit CDefinitionReader(CDiagnostics* diagnostics) : fDiagnostics(diagnostics) {}

  // Reads one definition file, appending its resources.
  void ReadFile(const std::string& path);

  std::vector<SResource>& Resources() { return fResources; }
  // Every file read, definitions and the files they name (for the build's
  // dependency list).
  const std::vector<std::string>& InputFiles() const { return fInputFiles; }

 private:
  struct SToken {
    std::string fText;
    bool fQuoted = false;
  };
  struct SItem;
  struct SBlock;

  bool Tokenize(const std::string& line, std::vector<SToken>* tokens);
  bool ParseType(const SToken& token, std::string* type);
  bool ParseNumber(const SToken& token, long min, long max, long* value);
  bool ParseText(const SToken& token, size_t maxLength, std::string* macRoman);
  bool ParseRect(const std::vector<SToken>& tokens, size_t first, int16_t rect[4]);
  bool ReadBinaryFile(const std::string& path, std::string* bytes);
  std::string Resolve(const std::string& relative) const;

  void ParseFileStatement(const std::vector<SToken>& tokens);
  void ParseBlockLine(SBlock* block, const std::vector<SToken>& tokens);
  void FinishBlock(const SBlock& block);
  void Add(const std::string& type, long id, std::string data);
  void Error(const std::string& message) { fDiagnostics->Error(fFile, fLine, message); }

  CDiagnostics* fDiagnostics;
  std::vector<SResource> fResources;
  std::vector<std::string> fInputFiles;
  std::string fFile;
  std::string fDirectory;
  int fLine = 0;
};

}  // namespace rescomp
