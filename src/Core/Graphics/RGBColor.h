#pragma once
// A colour with 16-bit channels, the framework's named colours, theme
// colours and the fixed greys of metallic frames.
//
// Where colours meet 8-bit channels a channel is taken as its high byte
// (value >> 8), and an 8-bit channel becomes value << 8 (0xFF gives 0xFF00).

#include <cstdint>

#include "Core/Graphics/QtGrafPort.h"

namespace NSRavlin {

class CRGBColor {
 public:
  CRGBColor() = default;  // black
  CRGBColor(uint16_t red, uint16_t green, uint16_t blue) : fRed(red), fGreen(green), fBlue(blue) {}
  CRGBColor(const CRGBColor&) = default;
  explicit CRGBColor(const RGBColor& platformColor)
      : fRed(platformColor.red), fGreen(platformColor.green), fBlue(platformColor.blue) {}
  CRGBColor& operator=(const CRGBColor&) = default;

  void Set(uint16_t red, uint16_t green, uint16_t blue) {
    fRed = red;
    fGreen = green;
    fBlue = blue;
  }
  bool IsEqual(CRGBColor other) const {
    return fRed == other.fRed && fGreen == other.fGreen && fBlue == other.fBlue;
  }
  RGBColor MacGetColor() const { return RGBColor{fRed, fGreen, fBlue}; }

  // Theme colours of the desktop.
  static CRGBColor GetHighLightColor();
  static CRGBColor GetBevelButtonTextColor(bool isActive, bool isPressed);
  static CRGBColor GetListViewTextColor(bool isActive);
  static CRGBColor GetListViewBackgroundColor(bool isActive);
  static CRGBColor GetListViewSortBackgroundColor(bool isActive);
  static CRGBColor GetListViewSeparatorColor(bool isActive);
  static CRGBColor MacGetAppearanceTextColor(int16_t colorId);
  static CRGBColor MacGetAppearanceBrushColor(int16_t brushId);

  // Fixed greys of metallic frames.
  static CRGBColor GetMetallicLight() { return CRGBColor(0xFFFF, 0xFFFF, 0xFFFF); }
  static CRGBColor GetMetallicBackground() { return CRGBColor(0xDE00, 0xDE00, 0xDE00); }
  static CRGBColor GetMetallicShadow() { return CRGBColor(0xAAAA, 0xAAAA, 0xAAAA); }
  static CRGBColor GetDocumentBackground() { return CRGBColor(0xFFFF, 0xFFFF, 0xFFFF); }

  // Shows the platform colour picker with this colour to start from; stores
  // the chosen colour and answers true when the user confirmed.
  bool LetUserPick(const char* prompt);

  static const CRGBColor kWhite;
  static const CRGBColor kBlack;
  static const CRGBColor kGray;
  static const CRGBColor kLightGray;
  static const CRGBColor kDarkGray;
  static const CRGBColor kMediumDarkGray;
  static const CRGBColor kVeryDarkGray;
  static const CRGBColor kDarkGreen;
  static const CRGBColor kGreen;
  static const CRGBColor kRed;
  static const CRGBColor kBlue;
  static const CRGBColor kLightGreen;

  uint16_t fRed = 0;
  uint16_t fGreen = 0;
  uint16_t fBlue = 0;
};

// Platform colour records of white and black.
extern const RGBColor kMacWhite;
extern const RGBColor kMacBlack;

}  // namespace NSRavlin
