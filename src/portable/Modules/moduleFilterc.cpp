// Filter E: a 24 dB multimode filter with type, slope, gain compensation
// and bypass, and its response drawn on the panel.

#include "portable/Modules/FilterTypes.h"
#include "portable/Modules/ParamText.h"

// Looks the value up in a table whose order must match the radio button's "LP,BP,HP,BR,".
std::string CBModuleFilterc::ParamTextType(unsigned char value) {
  static const char* const kTypes[] = {"LP", "BP", "HP", "BR"};
  // Values above 3 are held at the last entry, so the lookup cannot run past the four names: 2
  // reads "HP", 3 and anything larger "BR".
  return kTypes[value < 3 ? value : 3];
}

// Zero is 12 dB and any other value 24 dB, in the order of the "12,24," buttons; the default 1
// reads "24dB".
std::string CBModuleFilterc::ParamTextSlope(unsigned char value) { return value == 0 ? "12dB" : "24dB"; }

namespace {
using enum EPanelItemClass;
// Numbered in construction order, so "Type" comes first; its
// modulation inputs are audio connectors.
const SModuleParamRow kFiltercParams[] = {
    {"Type", 3, 0, BindText(CBModuleFilterc::ParamTextType), kNotMorphable},
    {"Gain comp", 1, 1},
    {"Freq MA 1", 127, 0},
    {"Frequency", 127, 60, BindText(ParamText::FilterCutOff)},
    {"KBT", 127, 64, BindText(ParamText::KBT)},
    {"Res MA", 127, 0},
    {"Resonance", 127, 0},
    {"Slope", 1, 1, BindText(CBModuleFilterc::ParamTextSlope)},
    {"Freq MA 2", 127, 0},
    {"Bypass", 1, 0, BindText(ParamText::Bypass)},
};
// Puts frequency (3) and KBT (4) first, then gain compensation, the resonance pair, type and
// slope, the two frequency amounts and Bypass. It holds indices, so the order can change without
// renumbering the table.
const unsigned char kFiltercEditOrder[] = {3, 4, 1, 5, 6, 0, 7, 2, 8, 9};
// Two members lag their parameter names: "fCFreqMA" is "Freq MA 1" at index 2, and "fCFreqMA1" is
// "Freq MA 2" at 8. Unlike the equalisers' curves, this graph also lists Bypass, so switching it
// concerns the drawing.
const SPanelItemRow kFiltercItems[] = {
    {kVerticalRadioButton, 115, 21, "fCFiltertype", 20, "LP,BP,HP,BR,", 4},
    {kCheckButton, 142, 15, "fCGaincomp", 22, "GC"},
    {kSmallKnob, 26, 63, "fCFreqMA"},
    {kBigKnob, 54, 35, "fCFrequency"},
    {kIndicatorKnob, 86, 52, "fCKBT"},
    {kSmallKnob, 166, 64, "fCResMA"},
    {kBigKnob, 153, 31, "fCResonance"},
    {kHorizontalRadioButton, 202, 50, "fCSlope", 20, "12,24,", 2},
    {kSmallKnob, 26, 38, "fCFreqMA1"},
    {kCheckButton, 222, 72, "fCBypass", 15, "B"},
    {kAudioInHole, 8, 65, "fIInp0"},
    {kAudioInHole, 148, 66, "fIInp1"},
    {kAudioInHole, 201, 73, "fIInp2"},
    {kAudioInHole, 8, 41, "fIInp3"},
    {kAudioOutHole, 238, 73, "fOOut0"},
    {.fClass = kFilterText, .fX = 45, .fY = 19, .fMember = "fDInfo0", .fWidth = 48, .fDeps = Deps<3>},
    {.fClass = kDefaultText, .fX = 165, .fY = 15, .fMember = "fDInfo1", .fWidth = 25, .fDeps = Deps<6>},
    // Frequency, resonance, type, gain compensation, slope, bypass.
    {.fClass = kNormalFilterGraph, .fX = 195, .fY = 3, .fMember = "fDInfo2", .fDeps = Deps<3, 6, 0, 1, 7, 9>},
};
}  // namespace

const SModuleTypeTable kFiltercType = {
    .fType = 51,
    .fBitmapID = 402,
    .fHintText = "Filter E, 24dB filter",
    .fDefName = "FilterE",
    .fPanelHight = 6,
    .fLoad = {52, 0, 1, 1, 8, 9, 53, 0, 0, 0, 60},
    .fParams = kFiltercParams,
    .fEditOrder = kFiltercEditOrder,
    .fItems = kFiltercItems,
};
