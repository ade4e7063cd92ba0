/*
 * Converts text character by character through the Mac Roman table: codes below 0x80 are ASCII and
 * pass unchanged, higher ones are looked up.
 */
#include "Core/Platform/QtMacRoman.h"

#include <QList>
#include <cstring>

#include "Core/Foundation/MacRomanTable.h"

namespace NSRavlin {

QString MacRomanToQString(const char* text, int length) {
  if (text == nullptr) return QString();
  const size_t count = length < 0 ? std::strlen(text) : static_cast<size_t>(length);
  QString out;
  out.reserve(static_cast<qsizetype>(count));
  for (size_t i = 0; i < count; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The table starts at code 0x80, so byte 0x8A reads entry 10.
    out.append(QChar(c < 0x80 ? char16_t(c) : char16_t(MacRoman::kHighHalf[c - 0x80])));
  }
  return out;
}

std::string QStringToMacRoman(const QString& text, char replacement) {
  std::string out;
  out.reserve(static_cast<size_t>(text.size()));
  // Going by code points makes a surrogate pair one `replacement`, not two.
  for (const uint32_t codePoint : text.toUcs4()) {
    const int code = MacRoman::CodeFor(codePoint);
    out.push_back(code < 0 ? replacement : static_cast<char>(code));
  }
  return out;
}

}  // namespace NSRavlin
