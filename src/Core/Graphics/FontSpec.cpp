/*
 * Builds font descriptions and compares them by value. The shorter constructor hands over to the
 * five-argument one, which copies the name into the object's own buffer, and the theme getters go
 * through one switch that returns a new CFontSpec by value.
 */
#include "Core/Graphics/FontSpec.h"

#include <cstring>

#include "Core/Foundation/Debug.h"

namespace NSRavlin {

CFontSpec::CFontSpec(const char* fontName, unsigned char size)
    : CFontSpec(fontName, size, false, false, false) {}

CFontSpec::CFontSpec(const char* fontName, unsigned char size, bool bold, bool italic,
                     bool underlined)
    : fSize(size), fBold(bold), fItalic(italic), fUnderlined(underlined), fMagic(CalcMagic()) {
  if (fontName == nullptr) {
    _Assert(__FILE__, __LINE__);
    fontName = "";
  }
  // strncpy writes no terminator when the name has 64 bytes or more, so the next line sets it.
  // Longer names are cut to 64 bytes, and two that differ only after that compare equal.
  std::strncpy(fName, fontName, kMaxNameLength);
  fName[kMaxNameLength] = 0;
}

bool CFontSpec::IsEqual(const CFontSpec& spec) const {
  return std::strcmp(fName, spec.fName) == 0 && fSize == spec.fSize && fBold == spec.fBold &&
         fItalic == spec.fItalic && fUnderlined == spec.fUnderlined;
}

// Bold and underlined together give 1 | 4 = 5.
int16_t CFontSpec::GetStyle() const {
  return static_cast<int16_t>((fBold ? 1 : 0) | (fItalic ? 2 : 0) | (fUnderlined ? 4 : 0));
}

CFontSpec CFontSpec::GetSystemFont() { return MacGetAppearanceFont(0); }
CFontSpec CFontSpec::GetSmallSystemFont() { return MacGetAppearanceFont(1); }
CFontSpec CFontSpec::GetSmallEmphasizedSystemFont() { return MacGetAppearanceFont(2); }
CFontSpec CFontSpec::GetViewsFont() { return MacGetAppearanceFont(3); }

// The theme's fonts: fixed, so that layouts look the same everywhere.
CFontSpec CFontSpec::MacGetAppearanceFont(uint16_t fontId) {
  const char* name = "Lucida Grande";
  unsigned char size = 13;
  int16_t style = 0;
  switch (fontId) {
    case 0:
      size = 13;
      break;
    case 1:
      size = 11;
      break;
    case 2:
      size = 11;
      style = 1;
      break;
    case 3:
      size = 12;
      break;
    // An unknown id keeps the starting values, plain 13 point, the same font as id 0.
    default:
      break;
  }
  return CFontSpec(name, size, style & 1, style & 2, style & 4);
}

}  // namespace NSRavlin
