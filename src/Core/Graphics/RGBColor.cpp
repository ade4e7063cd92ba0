#include "Core/Graphics/RGBColor.h"

namespace NSRavlin {

const CRGBColor CRGBColor::kWhite(0xFFFF, 0xFFFF, 0xFFFF);
const CRGBColor CRGBColor::kBlack(0x0000, 0x0000, 0x0000);
const CRGBColor CRGBColor::kGray(0xCCCC, 0xCCCC, 0xCCCC);
const CRGBColor CRGBColor::kLightGray(0xEEEE, 0xEEEE, 0xEEEE);
const CRGBColor CRGBColor::kDarkGray(0x7777, 0x7777, 0x7777);
const CRGBColor CRGBColor::kMediumDarkGray(0xA221, 0xA221, 0xA221);
const CRGBColor CRGBColor::kVeryDarkGray(0x3BBB, 0x3BBB, 0x3BBB);
const CRGBColor CRGBColor::kDarkGreen(0x0000, 0x7777, 0x0000);
const CRGBColor CRGBColor::kGreen(0x0000, 0xCCCC, 0x0000);
const CRGBColor CRGBColor::kRed(0xFFFF, 0x0000, 0x0000);
const CRGBColor CRGBColor::kBlue(0x0000, 0x0000, 0xFFFF);
const CRGBColor CRGBColor::kLightGreen(0xAE09, 0xFFFF, 0xB9DE);

const RGBColor kMacWhite{0xFFFF, 0xFFFF, 0xFFFF};
const RGBColor kMacBlack{0x0000, 0x0000, 0x0000};

CRGBColor CRGBColor::GetBevelButtonTextColor(bool isActive, bool isPressed) {
  if (!isActive) return MacGetAppearanceTextColor(16);
  return MacGetAppearanceTextColor(isPressed ? 17 : 15);
}

CRGBColor CRGBColor::GetListViewTextColor(bool /*isActive*/) { return MacGetAppearanceTextColor(22); }
CRGBColor CRGBColor::GetListViewBackgroundColor(bool /*isActive*/) {
  return MacGetAppearanceBrushColor(10);
}
CRGBColor CRGBColor::GetListViewSortBackgroundColor(bool /*isActive*/) {
  return MacGetAppearanceBrushColor(9);
}
CRGBColor CRGBColor::GetListViewSeparatorColor(bool /*isActive*/) {
  return MacGetAppearanceBrushColor(12);
}

// The theme's colours by id: fixed values of a light desktop theme, the
// same on every machine.
CRGBColor CRGBColor::MacGetAppearanceTextColor(int16_t colorId) {
  switch (colorId) {
    case 15:  // bevel button, active
      return kBlack;
    case 16:  // bevel button, inactive
      return CRGBColor(0x7777, 0x7777, 0x7777);
    case 17:  // bevel button, pressed
      return kWhite;
    case 22:  // list view text
      return kBlack;
    default:
      return kBlack;
  }
}

CRGBColor CRGBColor::MacGetAppearanceBrushColor(int16_t brushId) {
  switch (brushId) {
    case 9:  // list view sort column background
      return CRGBColor(0xECEC, 0xECEC, 0xECEC);
    case 10:  // list view background
      return kWhite;
    case 12:  // list view separator
      return CRGBColor(0xD9D9, 0xD9D9, 0xD9D9);
    default:
      return kWhite;
  }
}

}  // namespace NSRavlin
