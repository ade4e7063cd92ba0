/*
 * Turns a line-based definition file into resource records held in memory. ReadFile splits each
 * line into tokens and hands a one-line statement to ParseFileStatement, which loads, checks and
 * possibly converts the named file, while the lines of a dialog or alert gather in an SBlock until
 * "end", when FinishBlock packs them into bytes. Finished records go through Add, which stamps
 * them with the current fFile and fLine, the same two fields Error reports. Both must therefore be
 * right before any parsing step runs. An error drops the statement or setting at hand and reading
 * goes on, so one run can report several.
 */
#include "Definitions.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "Core/Foundation/ResourceFileFormat.h"
#include "IconConversion.h"
#include "MacRoman.h"
#include "TextResourceCheck.h"
#include "portable/Utility/CursorResourceFormat.h"

namespace rescomp {

namespace {

using NSRavlin::ResourceFileFormat::Write16;
using NSRavlin::ResourceFileFormat::Write32;

// Both limits count Mac Roman bytes and must stay at 255 or below, because FinishBlock stores each
// length in a single byte.
constexpr size_t kMaxTitleLength = 128;
constexpr size_t kMaxItemTextLength = 240;

// Ties a kind's keyword to its type byte and to what must follow the rectangle: nothing, a quoted
// text, or "id N".
struct SItemKind {
  const char* fName;
  uint8_t fTypeByte;
  enum { kNoData, kText, kResourceID } fData;
};

// ParseBlockLine searches this table by name. The type bytes leave bit 0x80 clear, since a
// disabled item sets it: a disabled button becomes 0x84.
const SItemKind kItemKinds[] = {
    {"user", 0x00, SItemKind::kNoData},     {"button", 0x04, SItemKind::kText},
    {"checkbox", 0x05, SItemKind::kText},   {"radio", 0x06, SItemKind::kText},
    {"static", 0x08, SItemKind::kText},     {"edit", 0x10, SItemKind::kText},
    {"icon", 0x20, SItemKind::kResourceID}, {"picture", 0x40, SItemKind::kResourceID},
};

// Keeps the low 16 bits, so signed and unsigned fields share it: -1 and 65535 both give the bytes
// of 0xFFFF.
std::string Pack16(long value) {
  uint8_t b[2];
  Write16(b, uint16_t(value));
  return std::string(reinterpret_cast<char*>(b), 2);
}

// Keeps the array's order: top, left, bottom, right, eight bytes in all.
std::string PackRect(const int16_t rect[4]) {
  std::string out;
  for (int i = 0; i < 4; ++i) out += Pack16(rect[i]);
  return out;
}

}  // namespace

// One item of a layout, already checked. fData holds the Mac Roman text, or the two packed bytes
// of a resource id, or nothing for a user item; fTypeByte includes the disabled bit.
struct CDefinitionReader::SItem {
  long fNumber = 0;
  uint8_t fTypeByte = 0;
  int16_t fRect[4] = {0, 0, 0, 0};
  std::string fData;
};

// What the lines between "dialog" or "alert" and "end" have set so far. ReadFile sets fItemsID to
// the block's own id, so the 0 here is not the default a definition sees. fLine is the opening
// line, used for errors about the block as a whole.
struct CDefinitionReader::SBlock {
  bool fIsAlert = false;
  long fID = 0;
  int fLine = 0;
  bool fHasWindow = false;
  int16_t fWindow[4] = {0, 0, 0, 0};
  long fKind = 0;
  bool fVisible = false;
  bool fGoAway = false;
  long fRefCon = 0;
  std::string fTitle;
  long fItemsID = 0;
  long fStages = 0x5555;
  std::vector<SItem> fItems;
};

// An absolute path stands as it is; any other is joined to the definition file's directory, so the
// result does not depend on where the tool is started.
std::string CDefinitionReader::Resolve(const std::string& relative) const {
  if (!relative.empty() && relative[0] == '/') return relative;
  return fDirectory.empty() ? relative : fDirectory + "/" + relative;
}

bool CDefinitionReader::ReadBinaryFile(const std::string& path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Error("cannot read \"" + path + "\"");
    return false;
  }
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Recorded only once the file has opened, and under the resolved path.
  fInputFiles.push_back(path);
  return true;
}

// Splits a line into words and quoted texts; a blank or comment line succeeds with no tokens. On
// false the error is already reported and the tokens are incomplete, so the caller must skip the
// line.
bool CDefinitionReader::Tokenize(const std::string& line, std::vector<SToken>* tokens) {
  tokens->clear();
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    // Carriage return counts as blank, so files with CR LF line ends read the same.
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      SToken token;
      token.fQuoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        if (d == '\\') {
          // A backslash that ends the line leaves the text open, so it is reported below as not
          // closed.
          if (i >= line.size()) break;
          const char e = line[i++];
          if (e == 'r') {
            d = '\r';
          } else if (e == '"' || e == '\\') {
            d = e;
          } else {
            Error(std::string("unknown escape '\\") + e + "' (known: \\\" \\\\ \\r)");
            return false;
          }
        }
        token.fText.push_back(d);
      }
      if (!closed) {
        Error("text not closed: '\"' missing");
        return false;
      }
      tokens->push_back(token);
    } else if (c == '\'') {
      // Single quotes take no escapes: everything up to the next quote is the token, blanks
      // included, which keeps the trailing space of 'BMP '.
      const size_t end = line.find('\'', i + 1);
      if (end == std::string::npos) {
        Error("type not closed: '\\'' missing");
        return false;
      }
      tokens->push_back({line.substr(i + 1, end - i - 1), true});
      i = end + 1;
    } else {
      // A bare word also ends at '#', so 12#note gives the token 12 and the comment is dropped on
      // the next pass.
      const size_t end = line.find_first_of(" \t\r#", i);
      const size_t stop = end == std::string::npos ? line.size() : end;
      tokens->push_back({line.substr(i, stop - i), false});
      i = stop;
    }
  }
  return true;
}

bool CDefinitionReader::ParseType(const SToken& token, std::string* type) {
  if (token.fText.size() != 4) {
    Error("resource type \"" + token.fText + "\" is not four characters");
    return false;
  }
  for (char c : token.fText) {
    // Bytes above 0x7E fail whether char is signed or not: signed, those from 0x80 are negative
    // and so below 0x20; unsigned, they are above 0x7E.
    if (c < 0x20 || c > 0x7E) {
      Error("resource type \"" + token.fText + "\" holds a character that is not plain ASCII");
      return false;
    }
  }
  *type = token.fText;
  return true;
}

// Accepts min to max inclusive and writes the value only on success. A quoted number is refused.
bool CDefinitionReader::ParseNumber(const SToken& token, long min, long max, long* value) {
  if (token.fQuoted || token.fText.empty()) {
    Error("number expected, found \"" + token.fText + "\"");
    return false;
  }
  size_t used = 0;
  long v = 0;
  try {
    // Base 0 lets the prefix choose: 0x10 is 16, 010 is octal 8, and 10 is ten.
    v = std::stol(token.fText, &used, 0);
  } catch (...) {
    // stol throws on text without a number and on overflow. The token is not empty here, so 0
    // cannot equal its size and the test below reports it.
    used = 0;
  }
  // Refuses trailing characters: "12ab" stops with 2 of 4 used.
  if (used != token.fText.size()) {
    Error("number expected, found \"" + token.fText + "\"");
    return false;
  }
  if (v < min || v > max) {
    Error("number " + token.fText + " is outside " + std::to_string(min) + " to " + std::to_string(max));
    return false;
  }
  *value = v;
  return true;
}

bool CDefinitionReader::ParseText(const SToken& token, size_t maxLength, std::string* macRoman) {
  if (!token.fQuoted) {
    Error("text in double quotes expected, found \"" + token.fText + "\"");
    return false;
  }
  SConversionError conversion;
  if (!Utf8ToMacRoman(token.fText, macRoman, &conversion)) {
    Error("text \"" + token.fText + "\": " + conversion.fWhat);
    return false;
  }
  // Measured after conversion, so an accented letter that takes two bytes in UTF-8 counts as one
  // character.
  if (macRoman->size() > maxLength) {
    Error("text of " + std::to_string(macRoman->size()) + " characters; at most " + std::to_string(maxLength) +
          " fit");
    return false;
  }
  return true;
}

// Reads four tokens from index first on. The numbers are stored before their order is checked, so
// the rectangle may be changed even when the result is false.
bool CDefinitionReader::ParseRect(const std::vector<SToken>& tokens, size_t first, int16_t rect[4]) {
  if (tokens.size() < first + 4) {
    Error("rectangle expected: TOP LEFT BOTTOM RIGHT");
    return false;
  }
  for (int i = 0; i < 4; ++i) {
    long v = 0;
    if (!ParseNumber(tokens[first + i], -32768, 32767, &v)) return false;
    rect[i] = int16_t(v);
  }
  // Equal edges pass, so a rectangle of no height or width is allowed.
  if (rect[2] < rect[0] || rect[3] < rect[1]) {
    Error("rectangle with bottom above top or right left of left (order: TOP LEFT BOTTOM RIGHT)");
    return false;
  }
  return true;
}

// The id is narrowed to 16 bits; callers pass ids that ParseNumber has already held to -32768 to
// 32767.
void CDefinitionReader::Add(const std::string& type, long id, std::string data) {
  fResources.push_back({type, int16_t(id), std::move(data), fFile, fLine});
}

// Each keyword's branch fills bytes or returns after an error, so a resource is added only when
// all its checks have passed.
void CDefinitionReader::ParseFileStatement(const std::vector<SToken>& tokens) {
  const std::string& keyword = tokens[0].fText;
  std::string type;
  long id = 0;
  if (tokens.size() < 4 || !tokens[3].fQuoted) {
    Error(keyword + " TYPE ID \"file\" expected");
    return;
  }
  if (!ParseType(tokens[1], &type) || !ParseNumber(tokens[2], -32768, 32767, &id)) return;
  const std::string path = Resolve(tokens[3].fText);
  std::string bytes;
  if (keyword == "text") {
    if (tokens.size() != 4) {
      Error("text TYPE ID \"file\" takes nothing more");
      return;
    }
    std::string utf8;
    if (!ReadBinaryFile(path, &utf8)) return;
    SConversionError conversion;
    if (!Utf8ToMacRoman(utf8, &bytes, &conversion)) {
      const int line = 1 + int(std::count(utf8.begin(), utf8.begin() + long(conversion.fByteOffset), '\n'));
      fDiagnostics->Error(path, line, conversion.fWhat);
      return;
    }
    if (bytes.empty()) {
      fDiagnostics->Error(path, 1, "empty text resource");
      return;
    }
    if (!CheckTextResource(bytes, path, fDiagnostics)) return;
  } else if (keyword == "image") {
    if (tokens.size() != 4) {
      Error("image TYPE ID \"file\" takes nothing more");
      return;
    }
    if (!ReadBinaryFile(path, &bytes)) return;
    // Judges the content by its first bytes, not by the file's extension. A BMP must also be long
    // enough for its 54 bytes of headers.
    const bool isJPEG = bytes.size() >= 3 && uint8_t(bytes[0]) == 0xFF && uint8_t(bytes[1]) == 0xD8;
    const bool isBMP = bytes.size() >= 54 && bytes[0] == 'B' && bytes[1] == 'M';
    if (type == "JPEG" && !isJPEG) {
      Error("\"" + path + "\" is not a JPEG image");
      return;
    }
    if ((type == "BMP " || type == "RVTB") && !isBMP) {
      Error("\"" + path + "\" is not a BMP image");
      return;
    }
    // Types without a rule of their own may hold either format.
    if (!isJPEG && !isBMP) {
      Error("\"" + path + "\" is neither a JPEG nor a BMP image");
      return;
    }
  } else if (keyword == "icon") {
    if (tokens.size() != 4) {
      Error("icon TYPE ID \"file\" takes nothing more");
      return;
    }
    std::string image;
    if (!ReadBinaryFile(path, &image)) return;
    std::string problem;
    if (!ConvertIcon(type, image, &bytes, &problem)) {
      Error("\"" + path + "\": " + problem);
      return;
    }
  } else if (keyword == "cursor") {
    long hotX = 0, hotY = 0;
    if (tokens.size() != 7 || tokens[4].fText != "hot" || tokens[4].fQuoted) {
      Error("cursor TYPE ID \"file\" hot X Y expected");
      return;
    }
    if (type != CursorResourceFormat::kCursorType) {
      Error("cursor type must be '" + std::string(CursorResourceFormat::kCursorType) + "'");
      return;
    }
    if (!ParseNumber(tokens[5], -32768, 32767, &hotX) || !ParseNumber(tokens[6], -32768, 32767, &hotY)) return;
    std::string image;
    if (!ReadBinaryFile(path, &image)) return;
    std::string problem;
    if (!ConvertCursor(image, int(hotX), int(hotY), &bytes, &problem)) {
      Error("\"" + path + "\": " + problem);
      return;
    }
  } else {  // data
    // -1 means that no size was given; a given size is at least 1, so the two cannot be confused.
    long size = -1;
    if (tokens.size() == 6 && tokens[4].fText == "size" && !tokens[4].fQuoted) {
      if (!ParseNumber(tokens[5], 1, 0x7FFFFFFF, &size)) return;
    } else if (tokens.size() != 4) {
      Error("data TYPE ID \"file\" [size N] expected");
      return;
    }
    if (!ReadBinaryFile(path, &bytes)) return;
    if (bytes.empty()) {
      Error("\"" + path + "\" is empty");
      return;
    }
    if (size >= 0 && long(bytes.size()) != size) {
      Error("\"" + path + "\" holds " + std::to_string(bytes.size()) + " bytes, " + std::to_string(size) +
            " expected");
      return;
    }
  }
  Add(type, id, std::move(bytes));
}

// Applies one line to the open block. Settings may come in any order, but items must follow their
// numbering. Dialog-only words in an alert, and "stages" in a dialog, fall through to the unknown
// statement error.
void CDefinitionReader::ParseBlockLine(SBlock* block, const std::vector<SToken>& tokens) {
  const std::string& keyword = tokens[0].fText;
  const bool dialog = !block->fIsAlert;
  long v = 0;
  if (keyword == "window") {
    if (tokens.size() != 5) {
      Error("window TOP LEFT BOTTOM RIGHT expected");
      return;
    }
    // Set only for a valid rectangle; FinishBlock refuses a block without one.
    if (ParseRect(tokens, 1, block->fWindow)) block->fHasWindow = true;
  } else if (keyword == "kind" && dialog) {
    if (tokens.size() == 2 && ParseNumber(tokens[1], 0, 65535, &v)) block->fKind = v;
  } else if (keyword == "refcon" && dialog) {
    if (tokens.size() == 2 && ParseNumber(tokens[1], 0, 0xFFFFFFFFL, &v)) block->fRefCon = v;
  } else if (keyword == "visible" && dialog && tokens.size() == 1) {
    block->fVisible = true;
  } else if (keyword == "goaway" && dialog && tokens.size() == 1) {
    block->fGoAway = true;
  } else if (keyword == "title" && dialog) {
    if (tokens.size() != 2) {
      Error("title \"text\" expected");
      return;
    }
    ParseText(tokens[1], kMaxTitleLength, &block->fTitle);
  } else if (keyword == "items") {
    if (tokens.size() == 2 && ParseNumber(tokens[1], -32768, 32767, &v)) block->fItemsID = v;
  } else if (keyword == "stages" && !dialog) {
    if (tokens.size() == 2 && ParseNumber(tokens[1], 0, 65535, &v)) block->fStages = v;
  } else if (keyword == "item") {
    SItem item;
    if (tokens.size() < 7) {
      Error("item NUMBER KIND TOP LEFT BOTTOM RIGHT ... expected");
      return;
    }
    if (!ParseNumber(tokens[1], 1, 32767, &item.fNumber)) return;
    // The number must be the count so far plus one: after two items only 3 is accepted. The number
    // is not stored in the item list, so position alone carries it.
    if (item.fNumber != long(block->fItems.size()) + 1) {
      Error("item " + tokens[1].fText + " out of order: items are numbered 1, 2, 3 ... and this is item " +
            std::to_string(block->fItems.size() + 1));
      return;
    }
    const SItemKind* kind = nullptr;
    for (const SItemKind& k : kItemKinds) {
      if (tokens[2].fText == k.fName && !tokens[2].fQuoted) kind = &k;
    }
    if (!kind) {
      Error("unknown item kind \"" + tokens[2].fText +
            "\" (known: user button checkbox radio static edit icon picture)");
      return;
    }
    if (!ParseRect(tokens, 3, item.fRect)) return;
    item.fTypeByte = kind->fTypeByte;
    // Tokens 0 to 6 are the word, number, kind and rectangle. next then moves past what the kind
    // requires: to 8 after a text, to 9 after "id N", and stays at 7 for a user item.
    size_t next = 7;
    if (kind->fData == SItemKind::kText) {
      if (tokens.size() <= next) {
        Error(std::string(kind->fName) + " item needs a text");
        return;
      }
      if (!ParseText(tokens[next++], kMaxItemTextLength, &item.fData)) return;
    } else if (kind->fData == SItemKind::kResourceID) {
      if (tokens.size() <= next + 1 || tokens[next].fText != "id") {
        Error(std::string(kind->fName) + " item needs \"id N\"");
        return;
      }
      if (!ParseNumber(tokens[next + 1], -32768, 32767, &v)) return;
      item.fData = Pack16(v);
      next += 2;
    }
    if (tokens.size() > next && tokens[next].fText == "disabled" && !tokens[next].fQuoted) {
      item.fTypeByte |= 0x80;
      ++next;
    }
    // Anything left over is an error, which also catches a misspelt "disabled".
    if (tokens.size() != next) {
      Error("unexpected \"" + tokens[next].fText + "\" after the item");
      return;
    }
    block->fItems.push_back(item);
  } else {
    Error("unknown statement \"" + keyword + "\" in " + (dialog ? "dialog" : "alert"));
  }
}

void CDefinitionReader::FinishBlock(const SBlock& block) {
  // Borrows fLine so that errors and the resources added here point to the block's opening line
  // rather than to "end"; it is put back at the bottom.
  const int line = fLine;
  fLine = block.fLine;
  if (!block.fHasWindow) {
    Error("window rectangle missing");
  } else if (block.fItems.empty()) {
    Error("no items: a layout holds at least one");
  } else {
    // The list starts with the item count less one: three items store 2. An empty list would store
    // 0xFFFF, which is why it is refused above.
    std::string ditl = Pack16(long(block.fItems.size()) - 1);
    for (const SItem& item : block.fItems) {
      // Four zero bytes open each record, before the rectangle, type byte, length byte and data.
      std::string record(4, '\0');
      record += PackRect(item.fRect);
      record.push_back(char(item.fTypeByte));
      record.push_back(char(item.fData.size()));
      record += item.fData;
      // Pads to an even length so the next record starts on an even offset. The fixed part is 14
      // bytes: "OK" makes 16 and needs nothing, "Yes" makes 17 and gets one zero byte, which the
      // length byte does not count.
      if (record.size() % 2) record.push_back('\0');
      ditl += record;
    }
    if (block.fIsAlert) {
      std::string alrt = PackRect(block.fWindow) + Pack16(block.fItemsID) + Pack16(block.fStages);
      Add("ALRT", block.fID, alrt);
    } else {
      // The order of the fields is the format: rectangle, kind, the visible and go-away flags each
      // followed by a zero byte, refcon, item list id, then the title behind its length byte.
      std::string dlog = PackRect(block.fWindow) + Pack16(block.fKind);
      dlog.push_back(block.fVisible ? 1 : 0);
      dlog.push_back(0);
      dlog.push_back(block.fGoAway ? 1 : 0);
      dlog.push_back(0);
      uint8_t refCon[4];
      Write32(refCon, uint32_t(block.fRefCon));
      dlog.append(reinterpret_cast<char*>(refCon), 4);
      dlog += Pack16(block.fItemsID);
      dlog.push_back(char(block.fTitle.size()));
      dlog += block.fTitle;
      Add("DLOG", block.fID, dlog);
    }
    // Stored under the items id, which may differ from the block's own id; the template above
    // carries the same number to find it.
    Add("DITL", block.fItemsID, ditl);
  }
  fLine = line;
}

// May be called for several files in turn: resources and input files accumulate, while file,
// directory and line start afresh.
void CDefinitionReader::ReadFile(const std::string& path) {
  fFile = path;
  const size_t slash = path.rfind('/');
  fDirectory = slash == std::string::npos ? "" : path.substr(0, slash);
  fLine = 0;
  std::ifstream in(path);
  if (!in) {
    fDiagnostics->Error(path, 0, "cannot read the definition file");
    return;
  }
  fInputFiles.push_back(path);
  std::unique_ptr<SBlock> block;
  std::string text;
  std::vector<SToken> tokens;
  while (std::getline(in, text)) {
    ++fLine;
    // A line that failed to split was already reported, and is skipped without closing an open
    // block.
    if (!Tokenize(text, &tokens) || tokens.empty()) continue;
    const std::string& keyword = tokens[0].fText;
    if (block) {
      if (keyword == "end" && tokens.size() == 1) {
        FinishBlock(*block);
        block.reset();
      } else if (keyword == "dialog" || keyword == "alert") {
        Error("\"end\" missing before this " + keyword);
        // Drops the unfinished block without adding it. With block now empty, control passes the
        // test below and this same line opens the new block.
        block.reset();
      } else {
        ParseBlockLine(block.get(), tokens);
      }
      // An "end" that has just closed a block stops here; outside a block it reaches the unknown
      // statement error.
      if (block || keyword == "end") continue;
    }
    if (keyword == "text" || keyword == "image" || keyword == "data" || keyword == "icon" || keyword == "cursor") {
      ParseFileStatement(tokens);
    } else if (keyword == "dialog" || keyword == "alert") {
      long id = 0;
      if (tokens.size() != 2 || !ParseNumber(tokens[1], -32768, 32767, &id)) {
        // ParseNumber reports its own errors, so only a wrong token count needs a message here.
        if (tokens.size() != 2) Error(keyword + " ID expected");
        continue;
      }
      block = std::make_unique<SBlock>();
      block->fIsAlert = keyword == "alert";
      block->fID = id;
      // An "items" line may replace this default later.
      block->fItemsID = id;
      block->fLine = fLine;
    } else {
      Error("unknown statement \"" + keyword + "\"");
    }
  }
  if (block) {
    // Reports the line that opened the block, not the last line of the file.
    fLine = block->fLine;
    Error("\"end\" missing for this block");
  }
}

}  // namespace rescomp
