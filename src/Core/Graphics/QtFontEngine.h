#pragma once
// Glyphs and metrics of the platform's fonts, drawn by Qt's font engine
// without anti-aliasing from the Liberation and DejaVu families the program
// installs, so the pixels are the same on every machine. Font numbers stand
// for the names the framework and the editor use; each name maps to one
// family of the same widths ("Arial" to Liberation Sans), with DejaVu in
// its place where that family is missing.
//
// Glyph masks are made once per font, style, size and character and kept
// for the life of the process. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "Core/Graphics/QtGrafPort.h"

class QFont;

namespace NSRavlin {

class CFontFace {
 public:
  struct SGlyph {
    int16_t fLeft = 0;     // first mask column, from the pen
    int16_t fTop = 0;      // first mask row, from the baseline (negative: above)
    int16_t fWidth = 0;    // mask size
    int16_t fHeight = 0;
    int16_t fAdvance = 0;  // pen step
    std::vector<uint8_t> fBits;  // one byte per pixel, 1 = ink
  };

  // The face of a font number, style bits and size (cached).
  static const CFontFace* Get(int16_t fontNumber, int16_t face, int16_t size);

  const FontInfo& GetInfo() const { return fInfo; }
  // A Mac Roman character's glyph.
  const SGlyph& GetGlyph(unsigned char c) const;
  int16_t TextWidth(const char* text, int32_t length) const;
  bool IsUnderlined() const { return fUnderline; }
  int16_t GetUnderlineOffset() const { return fUnderlineOffset; }

  // The platform's fonts by number.
  static int16_t FontNumberOf(const char* name);  // -1 when not known
  static const char* FontNameOf(int16_t number);  // null when not known
  // The installed family that draws a font number (an unknown number is
  // the system font).
  static const char* FamilyOf(int16_t number);

  // Makes sure a QGuiApplication exists (an offscreen one when there is no
  // display), since the font engine needs one.
  static void EnsureGuiApplication();

 private:
  CFontFace(int16_t fontNumber, int16_t face, int16_t size);
  void RenderGlyph(unsigned char c) const;

  int16_t fFontNumber;
  int16_t fFace;
  int16_t fSize;
  bool fUnderline = false;
  int16_t fUnderlineOffset = 1;
  FontInfo fInfo;
  std::unique_ptr<QFont> fQFont;
  mutable SGlyph fGlyphs[256];
  mutable bool fRendered[256] = {};

  friend struct CFontFaceCache;
};

// Mac Roman to Unicode.
char16_t MacRomanToUnicode(unsigned char c);

}  // namespace NSRavlin
