// Filter F: a classic low-pass filter with a slope of 12, 18 or 24 dB and
// its response drawn on the panel.

#include "portable/Modules/FilterTypes.h"
#include "portable/Modules/ParamText.h"

// Names the filter's slope and describes its parameters and panel in constant tables, which the
// type record at the end ties together. The slope parameter reaches its text function through
// BindText, while the panel's texts and graph name the parameters they depend on by index into the
// parameter table. The edit order uses the same indices, so moving a parameter row means
// renumbering both it and the Deps lists.
std::string CBModuleFilterh::ParamTextType(unsigned char value) {
  // Value 0 gives 12 dB, 1 gives 18 dB and everything from 2 up gives 24 dB, so no input is
  // without a text.
  return value == 0 ? "12 dB" : value == 1 ? "18 dB" : "24 dB";
}

namespace {
using enum EPanelItemClass;
const SModuleParamRow kFilterhParams[] = {
    {"Frequency", 127, 60, BindText(ParamText::FilterCutOff)},
    {"KBT", 127, 64, BindText(ParamText::KBT)},
    {"Resonance", 127, 0},
    {"Freq MA 1", 127, 0},
    {"Freq MA 2", 127, 0},
    {"Slope", 2, 2, BindText(CBModuleFilterh::ParamTextType)},
    {"Bypass", 1, 0, BindText(ParamText::Bypass)},
};
const unsigned char kFilterhEditOrder[] = {0, 1, 2, 3, 4, 5, 6};
const SPanelItemRow kFilterhItems[] = {
    {kBigKnob, 60, 47, "fCFrequency"},
    {kIndicatorKnob, 104, 41, "fCKBT"},
    {kBigKnob, 146, 47, "fCResonance"},
    {kSmallKnob, 26, 30, "fCFreqMA"},
    {kSmallKnob, 26, 57, "fCFreqMA1"},
    {kHorizontalRadioButton, 189, 50, "fCSlope", 20, "12,18,24,", 3},
    {kCheckButton, 222, 70, "fCBypass", 15, "B"},
    {kControlInHole, 8, 32, "fIInp0"},
    {kControlInHole, 8, 60, "fIInp1"},
    {kAudioInHole, 200, 71, "fIInp2"},
    {kAudioOutHole, 238, 73, "fOOut0"},
    {.fClass = kFilterText, .fX = 51, .fY = 29, .fMember = "fDInfo0", .fWidth = 48, .fDeps = Deps<0>},
    {.fClass = kDefaultText, .fX = 148, .fY = 29, .fMember = "fDInfo1", .fWidth = 25, .fDeps = Deps<2>},
    // Frequency, resonance, slope, bypass.
    {.fClass = kClassicFilterGraph, .fX = 191, .fY = 3, .fMember = "fDInfo2", .fDeps = Deps<0, 2, 5, 6>},
};
}  // namespace

const SModuleTypeTable kFilterhType = {
    .fType = 92,
    .fBitmapID = 405,
    .fHintText = "Filter F, 24dB classic LP filter",
    .fDefName = "FilterF",
    .fPanelHight = 6,
    .fLoad = {34, 38, 1, 1, 6, 4, 34, 4, 6, 39, 48},
    .fParams = kFilterhParams,
    .fEditOrder = kFilterhEditOrder,
    .fItems = kFilterhItems,
};
