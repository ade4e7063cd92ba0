/*
 * Walks the bytes once through a state machine for entries of the form `12 {text}` and comments.
 * Digits outside braces gather in indexText, and the byte after an opening brace decides between
 * comment and text. A closed text is entered in definedAtLine, which reveals duplicates. The walk
 * goes on after an error, so one run can report several; the result compares the error count with
 * its value at the start, because the diagnostics object may already hold errors.
 */
#include "TextResourceCheck.h"

#include <vector>

namespace rescomp {
namespace {

// Ten digits always fit into unsigned long long, so std::stoull in endEntry cannot overflow.
constexpr int kMaxIndexDigits = 10;
constexpr int kIndexCount = 1000;
constexpr size_t kMaxTextLength = 3000;

enum class EState { kUnknown, kIndex, kComment, kString, kFoundBrace };

}  // namespace

bool CheckTextResource(const std::string& bytes, const std::string& fileName, CDiagnostics* diagnostics) {
  const int errorsBefore = diagnostics->ErrorCount();
  // The line of the text that took each index. 0 can mean "free" because lines count from 1.
  std::vector<int> definedAtLine(kIndexCount, 0);
  EState state = EState::kUnknown;
  std::string indexText;
  int indexLine = 0;
  size_t textLength = 0;
  int entryLine = 0;
  int line = 1;

  auto error = [&](int atLine, const std::string& message) { diagnostics->Error(fileName, atLine, message); };

  auto endEntry = [&]() {
    if (indexText.empty()) {
      error(entryLine, "text without an index");
      return;
    }
    // Compared as a number, so "007" and "7" are the same index.
    const unsigned long long index = std::stoull(indexText);
    if (index >= unsigned(kIndexCount)) {
      error(indexLine, "index " + indexText + " is above 999");
    } else if (definedAtLine[index] != 0) {
      error(entryLine, "index " + indexText + " already has a text (line " + std::to_string(definedAtLine[index]) +
                           "); every entry needs its own index");
    } else {
      definedAtLine[index] = entryLine;
    }
  };

  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    const bool isDigit = c >= '0' && c <= '9';
    switch (state) {
      case EState::kUnknown:
        if (c == '{') {
          state = EState::kFoundBrace;
        } else if (isDigit) {
          indexText.assign(1, c);
          indexLine = line;
          state = EState::kIndex;
        }
        break;
      case EState::kIndex:
        if (isDigit) {
          if (indexText.size() >= size_t(kMaxIndexDigits)) {
            error(line, "index has more than 10 digits");
            state = EState::kUnknown;
          } else {
            indexText.push_back(c);
          }
        } else if (c == '{') {
          state = EState::kFoundBrace;
        } else {
          // The digits stay in indexText, so in "12 {" the blank does not part the index from its
          // text.
          state = EState::kUnknown;
        }
        break;
      case EState::kFoundBrace:
        entryLine = line;
        if (c == '{') {
          state = EState::kComment;
        } else if (indexText.empty()) {
          // Going on as in a comment skips to the next '}', so the content raises no further
          // errors.
          error(line, "'{' without an index before it (a comment is written '{{ ... }')");
          state = EState::kComment;
        } else {
          // After an index, "{}" is therefore not an empty text: the '}' counts as its first
          // character and another one must close it.
          textLength = 1;  // the first character is always taken literally
          state = EState::kString;
        }
        break;
      case EState::kComment:
        if (c == '}') state = EState::kUnknown;
        break;
      case EState::kString:
        if (c == '}') {
          endEntry();
          state = EState::kUnknown;
        } else if (c == '\r' || c == '\n' || c == '\t') {
          // dropped by the parser: texts may be laid out over several lines
        } else if (c == '\\') {
          if (i + 1 >= bytes.size()) {
            error(line, "'\\' at the end of the text");
          } else if (bytes[i + 1] != 'r') {
            error(line, std::string("unknown escape '\\") + bytes[i + 1] + "' (only \\r is known)");
            // The count at the end of the loop looks at `c`, which is the backslash here, so a
            // line feed that is skipped must be counted now.
            if (bytes[i + 1] == '\n') ++line;
            ++i;
          } else {
            // The two bytes of the escape count as one character of the text.
            ++textLength;
            ++i;
          }
        } else {
          ++textLength;
        }
        if (state == EState::kString && textLength > kMaxTextLength) {
          error(entryLine, "text longer than 3000 characters");
          state = EState::kComment;  // skip to its closing brace; one report is enough
        }
        break;
    }
    if (c == '\n') ++line;
  }
  if (state == EState::kString || state == EState::kFoundBrace) {
    // entryLine is still 0 when the first opening brace is the very last byte; the current line
    // stands in for it.
    error(entryLine ? entryLine : line, "text not closed: '}' missing");
  } else if (state == EState::kComment) {
    error(entryLine ? entryLine : line, "comment not closed: '}' missing");
  }
  return diagnostics->ErrorCount() == errorsBefore;
}

}  // namespace rescomp
