/*
 * Fixed colour and font constants, grouped in two namespaces so that drawing code can name a role
 * instead of a number. They are inline, so each source file that includes them shares one object
 * per constant. A colour channel is 16 bits wide, and apart from the bevel gray the 8-bit level
 * sits in the high byte with a zero low byte: level 0xBF is written 0xBF00.
 */
#pragma once
// The editor's own look: the colours and fonts of module panels, buttons,
// text fields and the toolbar. Group 1 to 4 in the button names are the
// morph groups 0 to 3 (red, green, blue, yellow).

#include "Core/Graphics/FontSpec.h"
#include "Core/Graphics/RGBColor.h"

namespace Color {

using NSRavlin::CRGBColor;

// Here the level is repeated in both bytes, 0xAD * 0x101 = 0xADAD, unlike the 0xNN00 form of the
// other colours.
inline const CRGBColor kBevelGray(0xADAD, 0xADAD, 0xADAD);
inline const CRGBColor kToolbarBack(0xBF00, 0xBF00, 0xBF00);
inline const CRGBColor kTabLight(0xF600, 0xF600, 0xF600);
inline const CRGBColor kModuleBack(0xBF00, 0xBF00, 0xBF00);
inline const CRGBColor kBtnFaceFocused(0xC400, 0xF600, 0xED00);
// Without a group, up and down have different faces. In the group pairs below, the Dn value equals
// the up value, so colour alone does not show a press there.
inline const CRGBColor kBtnFaceNoGroupUp(0xA500, 0xA500, 0xA500);
inline const CRGBColor kBtnFaceNoGroupDn(0xC600, 0xCC00, 0xDE00);
inline const CRGBColor kBtnFaceGroup1(0xBA00, 0x7900, 0x7900);
inline const CRGBColor kBtnFaceGroup1Dn(0xBA00, 0x7900, 0x7900);
inline const CRGBColor kBtnFaceGroup1MorphedUp(0xE400, 0x3D00, 0x3D00);
inline const CRGBColor kBtnFaceGroup1MorphedDn(0xE400, 0x3D00, 0x3D00);
inline const CRGBColor kBtnFaceGroup2(0x8400, 0xB200, 0x8400);
inline const CRGBColor kBtnFaceGroup2Dn(0x8400, 0xB200, 0x8400);
inline const CRGBColor kBtnFaceGroup2MorphedUp(0x0000, 0x9800, 0x0000);
inline const CRGBColor kBtnFaceGroup2MorphedDn(0x0000, 0x9800, 0x0000);
inline const CRGBColor kBtnFaceGroup3(0x8300, 0x8400, 0xB400);
inline const CRGBColor kBtnFaceGroup3Dn(0x8300, 0x8400, 0xB400);
inline const CRGBColor kBtnFaceGroup3MorphedUp(0x4100, 0x4200, 0xD900);
inline const CRGBColor kBtnFaceGroup3MorphedDn(0x4100, 0x4200, 0xD900);
inline const CRGBColor kBtnFaceGroup4(0xBC00, 0xB200, 0x7E00);
inline const CRGBColor kBtnFaceGroup4Dn(0xBC00, 0xB200, 0x7E00);
inline const CRGBColor kBtnFaceGroup4MorphedUp(0xDF00, 0xC900, 0x0000);
inline const CRGBColor kBtnFaceGroup4MorphedDn(0xDF00, 0xC900, 0x0000);
inline const CRGBColor kTextViewBackColor(0x3900, 0x2F00, 0x7D00);
// White in this table is 0xFF00, slightly below the channel maximum of 0xFFFF.
inline const CRGBColor kTextViewTextColor(0xFF00, 0xFF00, 0xFF00);
inline const CRGBColor kTextViewFocusedTextColor(0x0000, 0x0000, 0x0000);
// Same value as kBtnFaceFocused; change both to keep the focus colour uniform.
inline const CRGBColor kTextViewFocusColor(0xC400, 0xF600, 0xED00);
inline const CRGBColor kTextViewLineColor1(0xA800, 0xA800, 0xA800);
inline const CRGBColor kTextViewLineColor2(0x9000, 0x9000, 0x9000);
inline const CRGBColor kTextViewLineColor3(0xBB00, 0xBB00, 0xBB00);
inline const CRGBColor kTextViewLineColor4(0x9000, 0x9000, 0x9000);
inline const CRGBColor kTextViewLineColor5(0xBB00, 0xBB00, 0xBB00);
inline const CRGBColor kTextViewLineColor6(0xF000, 0xF000, 0xF000);
inline const CRGBColor kTextViewLineColor7(0xF000, 0xF000, 0xF000);

}  // namespace Color

namespace Font {

using NSRavlin::CFontSpec;

inline const CFontSpec kKnobFloaterModuleName("Arial", 9);
inline const CFontSpec kKnobFloaterParamName("Arial", 9);
inline const CFontSpec kSmallButton("Arial", 9);
inline const CFontSpec kTextViewFont("Arial", 12);
inline const CFontSpec kSmallTextViewFont("Arial", 11);
inline const CFontSpec kBigButton("Arial", 15);
// The one font that spells out the three flags; the others use the two-argument form.
inline const CFontSpec kPanelName("Arial", 11, true, false, false);
inline const CFontSpec kTBWindowFont("Arial", 12);

}  // namespace Font
