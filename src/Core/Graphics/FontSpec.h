#pragma once
// A font by family name, size in points (one point is one pixel here) and
// style. Names are those the framework and the editor use ("Chicago",
// "Geneva", "Arial" ...); the platform draws them with the bundled fonts.

#include <cstdint>

namespace NSRavlin {

class CFontSpec {
 public:
  static constexpr int kMaxNameLength = 64;

  // Plain style.
  CFontSpec(const char* fontName, unsigned char size);
  CFontSpec(const char* fontName, unsigned char size, bool bold, bool italic, bool underlined);
  CFontSpec(const CFontSpec&) = default;
  CFontSpec& operator=(const CFontSpec&) = default;

  // Names byte for byte (case counts), size and the three style flags;
  // fMagic is not compared.
  bool IsEqual(const CFontSpec& spec) const;
  // The style bits of the platform: bold 1, italic 2, underline 4.
  int16_t GetStyle() const;

  // Theme fonts of the desktop (ids 0 to 3).
  static CFontSpec GetSystemFont();
  static CFontSpec GetSmallSystemFont();
  static CFontSpec GetSmallEmphasizedSystemFont();
  static CFontSpec GetViewsFont();
  static CFontSpec MacGetAppearanceFont(uint16_t fontId);

  static int32_t CalcMagic() { return 0; }

  char fName[kMaxNameLength + 1] = {};
  uint8_t fSize = 0;
  bool fBold = false;
  bool fItalic = false;
  bool fUnderlined = false;
  int32_t fMagic = 0;
};

}  // namespace NSRavlin
