#pragma once
// Mac OS Roman, the program's 8-bit character set: the Unicode code point of
// every code from 0x80 up (codes below 0x80 are ASCII). Header only, so the
// build tools can share it. Text is converted at the edges only (file names,
// drawing, the resource compiler).

#include <cstdint>
#include <string>

namespace NSRavlin::MacRoman {

// Unicode code point of each Mac Roman code from 0x80 to 0xFF.
inline constexpr uint16_t kHighHalf[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1,  // 80
    0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,  // 88
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,  // 90
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,  // 98
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF,  // A0
    0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,  // A8
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211,  // B0
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8,  // B8
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,  // C0
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,  // C8
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA,  // D0
    0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,  // D8
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,  // E0
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,  // E8
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,  // F0
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,  // F8
};

// The Mac Roman code of a code point, or -1 when it has none.
inline int CodeFor(uint32_t codePoint) {
  if (codePoint < 0x80) return int(codePoint);
  for (int i = 0; i < 128; ++i) {
    if (kHighHalf[i] == codePoint) return 0x80 + i;
  }
  return -1;
}

// Mac Roman bytes to UTF-8.
inline std::string ToUtf8(const std::string& macRoman) {
  std::string out;
  for (unsigned char c : macRoman) {
    const uint32_t u = c < 0x80 ? c : kHighHalf[c - 0x80];
    if (u < 0x80) {
      out.push_back(char(u));
    } else if (u < 0x800) {
      out.push_back(char(0xC0 | (u >> 6)));
      out.push_back(char(0x80 | (u & 0x3F)));
    } else {
      out.push_back(char(0xE0 | (u >> 12)));
      out.push_back(char(0x80 | ((u >> 6) & 0x3F)));
      out.push_back(char(0x80 | (u & 0x3F)));
    }
  }
  return out;
}

// Decodes one UTF-8 character at `i` (advancing it); -1 for a malformed one.
inline int32_t DecodeUtf8(const std::string& utf8, size_t* i) {
  const uint8_t lead = uint8_t(utf8[(*i)++]);
  if (lead < 0x80) return lead;
  int more = 0;
  uint32_t codePoint = 0;
  if (lead >= 0xF0 && lead < 0xF8) {
    codePoint = lead & 0x07u;
    more = 3;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    codePoint = lead & 0x0Fu;
    more = 2;
  } else if (lead >= 0xC2 && lead < 0xE0) {
    codePoint = lead & 0x1Fu;
    more = 1;
  } else {
    return -1;
  }
  for (int k = 0; k < more; ++k) {
    if (*i >= utf8.size() || (uint8_t(utf8[*i]) & 0xC0) != 0x80) return -1;
    codePoint = (codePoint << 6) | (uint8_t(utf8[(*i)++]) & 0x3Fu);
  }
  // An overlong form (a "/" spelt in three bytes), a surrogate or a code
  // past Unicode is malformed: it must never turn into a plain character.
  static constexpr uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  if (codePoint < kSmallest[more] || (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF)
    return -1;
  return int32_t(codePoint);
}

// UTF-8 to Mac Roman; a character without a code (or a malformed byte)
// becomes `replacement`.
inline std::string FromUtf8(const std::string& utf8, char replacement = '?') {
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    const int32_t u = DecodeUtf8(utf8, &i);
    const int code = u < 0 ? -1 : CodeFor(uint32_t(u));
    out.push_back(code < 0 ? replacement : char(code));
  }
  return out;
}

}  // namespace NSRavlin::MacRoman
