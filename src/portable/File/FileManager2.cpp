/*
 * Keeps a whole file as one text in memory: the file operations move it from or to the disk in one
 * step, the put methods append to it, and the read methods walk it with one read position. Open
 * comes before Read, and Create before Write, which stores what the puts have built by then. Two
 * flags steer parsing. The end flag says that a read reached the end; the failed flag, set by a
 * missing or unfit value, makes later reads return at once until Init replaces the buffer.
 */
#include "portable/File/FileManager2.h"

#include <charconv>

#include "Core/Foundation/Debug.h"
#include "Core/Foundation/Exceptions.h"
#include "portable/File/XFileBase.h"

using NSRavlin::COpenFile;

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

[[noreturn]] void Fail(const char* text) { throw XFileBase(XFileBase::kMajorAbort, text); }

}  // namespace

CFileManager2::CFileManager2() = default;

CFileManager2::~CFileManager2() = default;

// ---------------------------------------------------------------------------
// Files

void CFileManager2::Init() { fFileStream = STextStream(); }

void CFileManager2::Open(const NSRavlin::CFileSpec& spec) {
  if (fFile) {
    _Assert("FileManager2", __LINE__);
    return;
  }
  // Foundation errors are turned into XFileBase here and in the other file operations, each with
  // the text of its own step.
  try {
    fFile = std::make_unique<COpenFile>(&spec);
  } catch (const NSRavlin::XBase&) {
    Fail(kCantOpenText);
  }
}

void CFileManager2::Create(const NSRavlin::CFileSpec& spec, const NSRavlin::CFileCreator& creator,
                           const NSRavlin::CFileType& type) {
  if (fFile) {
    _Assert("FileManager2", __LINE__);
    return;
  }
  try {
    fFile = std::make_unique<COpenFile>(&spec, &creator, &type);
  } catch (const NSRavlin::XBase&) {
    Fail(kCantCreateText);
  }
}

void CFileManager2::Close() {
  if (!fFile) return;
  // The member is emptied before closing, so no file counts as open even when closing raises, and
  // a second call does nothing.
  const std::unique_ptr<COpenFile> file = std::move(fFile);
  try {
    file->Close();
  } catch (const NSRavlin::XBase&) {
    Fail(kCantWriteText);
  }
}

void CFileManager2::Read() {
  if (!fFile) {
    _Assert("FileManager2", __LINE__);
    return;
  }
  int32_t size = 0;
  try {
    size = fFile->GetSize();
  } catch (const NSRavlin::XBase&) {
    Fail(kCantReadText);
  }
  // Tested before the buffer grows. An empty file is refused like one above 1048576 bytes.
  if (size <= 0 || uint32_t(size) > kMaxFileSize) Fail(kNotAQuorvexFileText);
  std::string& text = fFileStream.fText;
  // Text already in the buffer stays in front; a failed read cuts the buffer back to this length.
  const size_t had = text.size();
  text.resize(had + size_t(size));
  try {
    fFile->Read(size, text.data() + had);
  } catch (const NSRavlin::XBase&) {
    text.resize(had);
    Fail(kCantReadText);
  }
}

void CFileManager2::Write() {
  if (!fFile) {
    _Assert("FileManager2", __LINE__);
    return;
  }
  const std::string& text = fFileStream.fText;
  if (text.size() > kMaxFileSize) {
    // The file stream dropped while this error leaves discards the
    // unfinished file: the old one stays as it was.
    const std::unique_ptr<COpenFile> unfinished = std::move(fFile);
    Fail(kTooLargeText);
  }
  if (text.empty()) return;
  try {
    fFile->Write(int32_t(text.size()), text.data());
  } catch (const NSRavlin::XBase&) {
    Fail(kCantWriteText);  // the stream never puts a failed write in place
  }
}

// ---------------------------------------------------------------------------
// Writing

void CFileManager2::PutMarker(const std::string& name) { fFileStream.fText += "[" + name + "]\r\n"; }

void CFileManager2::PutEndMarker(const std::string& name) { fFileStream.fText += "[/" + name + "]\r\n"; }

void CFileManager2::PutLine(const std::string& text) {
  fFileStream.fText += text;
  PutNewLine();
}

void CFileManager2::PutNewLine() { fFileStream.fText += "\r\n"; }

void CFileManager2::PutNumber(int64_t value) {
  // The longest 64-bit number has 20 characters with its sign, so to_chars has room for any value
  // and its error code needs no test.
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  fFileStream.fText.append(digits, result.ptr);
  fFileStream.fText += ' ';
}

// The overloads widen to 64 bits, so that a byte is written as a number: 65 gives "65 " and not
// "A".
void CFileManager2::Put(uint32_t value) { PutNumber(value); }
void CFileManager2::Put(int32_t value) { PutNumber(value); }
void CFileManager2::Put(int16_t value) { PutNumber(value); }
void CFileManager2::Put(uint16_t value) { PutNumber(value); }
void CFileManager2::Put(bool value) { PutNumber(value ? 1 : 0); }
void CFileManager2::Put(uint8_t value) { PutNumber(value); }
void CFileManager2::Put(int8_t value) { PutNumber(value); }
void CFileManager2::Put(const std::string& text) { fFileStream.fText += text; }
void CFileManager2::Put(const char* text) { fFileStream.fText += text; }

// ---------------------------------------------------------------------------
// Reading

void CFileManager2::SkipBlanks() {
  const std::string& text = fFileStream.fText;
  size_t& pos = fFileStream.fReadPos;
  while (pos < text.size() && IsBlank(text[pos])) ++pos;
  // Passing trailing blanks sets the end flag though no value was taken. With only a line end
  // left, IsAnyMarker answers false and IsEOF is true from then on.
  if (pos >= text.size()) fFileStream.fAtEnd = true;
}

// Formatted decimal extraction: blanks, an optional sign, digits up to the
// first character that cannot continue the number. No digits, or a number
// outside low..high, is the failed state.
bool CFileManager2::ReadNumber(int64_t low, int64_t high, int64_t& value) {
  value = 0;
  if (fFileStream.fFailed) return false;
  SkipBlanks();
  const std::string& text = fFileStream.fText;
  size_t& pos = fFileStream.fReadPos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
  const size_t digitsStart = pos;
  // From here on digits are passed over without being added. The magnitude stays below about
  // 1.1e13, so it cannot overflow, yet it is still large enough for the range test to refuse it.
  constexpr int64_t kSaturated = int64_t(1) << 40;  // beyond every range asked for
  int64_t magnitude = 0;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
    if (magnitude < kSaturated) magnitude = magnitude * 10 + (text[pos] - '0');
    ++pos;
  }
  // Digits that run up to the end of the text set the end flag although the number is good, so
  // IsEOF after a read does not mean that the value is missing.
  if (pos >= text.size()) fFileStream.fAtEnd = true;
  const int64_t number = negative ? -magnitude : magnitude;
  // The position is not put back on failure: a sign and digits already passed stay consumed. "12a"
  // is no failure; it gives 12 and leaves the position on the "a".
  if (pos == digitsStart || number < low || number > high) {
    fFileStream.fFailed = true;
    return false;
  }
  value = number;
  return true;
}

int32_t CFileManager2::GetLong() {
  int64_t value;
  return ReadNumber(INT32_MIN, INT32_MAX, value) ? int32_t(value) : 0;
}

uint32_t CFileManager2::GetULong() {
  int64_t value;
  return ReadNumber(0, UINT32_MAX, value) ? uint32_t(value) : 0;
}

bool CFileManager2::GetBool() {
  int64_t value;
  if (!ReadNumber(INT32_MIN, INT32_MAX, value)) return false;
  // A number such as 2 is consumed and then fails the buffer, so a misplaced value is not taken
  // for true.
  if (value != 0 && value != 1) {
    fFileStream.fFailed = true;
    return false;
  }
  return value == 1;
}

uint8_t CFileManager2::GetUByte() {
  int64_t value;
  // The range is that of 16 bits, so 300 is accepted and gives 44, while -1 and 65536 fail.
  return ReadNumber(0, UINT16_MAX, value) ? uint8_t(value & 0xFF) : 0;
}

// Negative numbers wrap: -1 gives 255. A failed read gives 0, which only IsFailed tells from a
// real 0.
uint8_t CFileManager2::GetNumAsUByte() { return uint8_t(uint32_t(GetLong()) & 0xFF); }

// Both line reads go through here. After a last line that has its line end, the end flag is still
// clear, and it takes one more call, answering false, to set it. A last line without a line end is
// returned and sets the flag at once.
bool CFileManager2::TakeLine(std::string& line) {
  if (fFileStream.fFailed) return false;
  const std::string& text = fFileStream.fText;
  size_t& pos = fFileStream.fReadPos;
  if (pos >= text.size()) {
    fFileStream.fAtEnd = true;
    return false;
  }
  size_t next = 0;
  const size_t end = FindLineEnd(text, pos, &next);
  line.assign(text, pos, end == std::string::npos ? std::string::npos : end - pos);
  pos = next;
  if (end == std::string::npos) fFileStream.fAtEnd = true;
  return true;
}

size_t CFileManager2::FindLineEnd(const std::string& text, size_t start, size_t* next) {
  // An LF alone ends a line too: other programs change line ends on the way.
  const size_t end = text.find_first_of("\r\n", start);
  if (end == std::string::npos) {
    *next = text.size();
    return end;
  }
  *next = end + 1;
  // CR LF is one line end. LF CR counts as two, with an empty line between them.
  if (text[end] == '\r' && *next < text.size() && text[*next] == '\n') ++*next;
  return end;
}

bool CFileManager2::GetLine(std::string& line) {
  // Read into a local text, so the caller's string is untouched when the text has ended.
  std::string taken;
  if (!TakeLine(taken)) return false;
  // A number is written with a space after it, and reading it stops before that space. In "5 Osc"
  // the number read leaves " Osc", and the line read gives "Osc". Further spaces belong to the
  // text.
  if (!taken.empty() && taken.front() == ' ') taken.erase(0, 1);
  line = std::move(taken);
  return true;
}

bool CFileManager2::GetLineAsIs(std::string& line) { return TakeLine(line); }

void CFileManager2::GetStr(std::string& word) {
  if (fFileStream.fFailed) return;
  SkipBlanks();
  const std::string& text = fFileStream.fText;
  size_t& pos = fFileStream.fReadPos;
  // Only blanks were left: unlike a line read at the end, this fails the buffer, and the word
  // keeps its old content.
  if (pos >= text.size()) {
    fFileStream.fFailed = true;
    return;
  }
  const size_t start = pos;
  while (pos < text.size() && !IsBlank(text[pos])) ++pos;
  if (pos >= text.size()) fFileStream.fAtEnd = true;
  word.assign(text, start, pos - start);
}

void CFileManager2::GetKey(std::string& key) {
  key.clear();
  if (fFileStream.fFailed) return;
  const std::string& text = fFileStream.fText;
  size_t& pos = fFileStream.fReadPos;
  if (pos >= text.size()) {
    fFileStream.fAtEnd = true;
    return;
  }
  const size_t start = pos;
  // The search starts one character on, so an "=" at the read position becomes part of the key.
  // GetValue leaves the line end unread, and that is usually the character passed here:
  // "\r\nType=6" gives "Type" and stands before the 6.
  const size_t equals = text.find('=', start + 1);
  const size_t end = equals == std::string::npos ? text.size() : equals;
  // Without a further "=" the rest of the text is consumed and its last word still becomes the
  // key. The end flag, not an empty key, shows that no pair was found.
  if (equals == std::string::npos) {
    pos = text.size();
    fFileStream.fAtEnd = true;
  } else {
    pos = equals + 1;
  }
  // The last word of what was taken.
  size_t wordEnd = end;
  while (wordEnd > start && IsBlank(text[wordEnd - 1])) --wordEnd;
  size_t wordStart = wordEnd;
  while (wordStart > start && !IsBlank(text[wordStart - 1])) --wordStart;
  key.assign(text, wordStart, wordEnd - wordStart);
}

void CFileManager2::GetValue(std::string& value) {
  if (fFileStream.fFailed) return;
  const std::string& text = fFileStream.fText;
  size_t& pos = fFileStream.fReadPos;
  // No blanks are skipped first. As the line end stays unread, a second call in a row gives an
  // empty value.
  const size_t start = pos;
  while (pos < text.size() && text[pos] != '\r' && text[pos] != '\n') ++pos;
  if (pos >= text.size()) fFileStream.fAtEnd = true;
  value.assign(text, start, pos - start);
}

bool CFileManager2::EndsWithLineEnd() const {
  const std::string& text = fFileStream.fText;
  const size_t last = text.find_last_not_of(" \t");
  return last != std::string::npos && (text[last] == '\r' || text[last] == '\n');
}

bool CFileManager2::IsMarkerAhead() const {
  const std::string& text = fFileStream.fText;
  for (size_t start = fFileStream.fReadPos; start < text.size();) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    const size_t first = text.find_first_not_of(" \t", start);
    const size_t last = text.find_last_not_of(" \t", end - 1);
    // An empty or blank line fails the first test, a lone "[" the second, and closing markers are
    // passed over. The LF of a CR LF is looked at as an empty line of its own, which does no harm.
    if (first < end && last > first && text[first] == '[' && text[first + 1] != '/' && text[last] == ']')
      return true;
    start = end + 1;
  }
  return false;
}

// Skipped blanks and line ends stay skipped whatever the answer. A closing marker counts too,
// since only the "[" is looked at.
bool CFileManager2::IsAnyMarker() {
  if (fFileStream.fFailed) return false;
  SkipBlanks();
  const size_t pos = fFileStream.fReadPos;
  return pos < fFileStream.fText.size() && fFileStream.fText[pos] == '[';
}

bool CFileManager2::IsEndMarker(const std::string& name) {
  // Text that is not a marker stays unread, but a marker of another name is used up, so a second
  // call with another name looks at what follows it.
  if (!IsAnyMarker()) return false;
  std::string line;
  GetLine(line);
  return line == "[/" + name + "]";
}

bool CFileManager2::FindMarker(const std::string& name) {
  const size_t start = fFileStream.fReadPos;
  const std::string marker = "[" + name + "]";
  std::string line;
  while (GetLine(line))
    if (line == marker) return true;
  // The search itself ran into the end; as the position goes back, the flag it set is withdrawn.
  // The failed flag is kept.
  if (!fFileStream.fFailed) fFileStream.fAtEnd = false;
  fFileStream.fReadPos = start;
  return false;
}

bool CFileManager2::FindMarkerFromStart(const std::string& name) {
  const size_t before = fFileStream.fReadPos;
  // The end flag belongs to the old position and would make IsEOF true after a successful jump
  // back.
  if (!fFileStream.fFailed) fFileStream.fAtEnd = false;
  fFileStream.fReadPos = 0;
  if (FindMarker(name)) return true;
  // FindMarker has put the position back to 0, where its own search began, so the former one is
  // restored here.
  fFileStream.fReadPos = before;
  return false;
}

bool CFileManager2::GetNextMarker(std::string& marker) {
  marker.clear();
  bool dropped = false;
  // For "x", then "[B]" on the next line, the first call yields "x" and stops before the marker;
  // the second drops nothing and reads "[B]".
  while (!IsAnyMarker() && !IsEOF()) {
    GetLine(marker);
    dropped = true;
  }
  if (!dropped) GetLine(marker);
  // A marker that ends the text without a line end is still stored, although the answer is false.
  return !IsEOF();
}
