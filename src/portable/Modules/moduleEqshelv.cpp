// Shelving equaliser: a low or high shelf with frequency and gain, its
// curve drawn on the panel.

#include "portable/Modules/FilterTypes.h"
#include "portable/Modules/ParamText.h"

// The radio buttons of the same parameter read "Lo" and "Hi".
std::string CBModuleEqshelv::ParamTextHiLo(unsigned char value) { return value == 0 ? "Low" : "High"; }

namespace {
using enum EPanelItemClass;
// "Shelving" holds 0 for low and 1 for high, the order in which the radio button lists "Lo,Hi";
// the button labels and ParamTextHiLo must be swapped together or the panel and the value text
// would disagree.
const SModuleParamRow kEqshelvParams[] = {
    {"Freq", 127, 60, BindText(ParamText::EqFreq)},
    {"Gain", 127, 64, BindText(ParamText::EqGain)},
    {"Shelving", 1, 0, BindText(CBModuleEqshelv::ParamTextHiLo)},
    {"Bypass", 1, 0, BindText(ParamText::OnOff)},
    {"Input Lvl", 127, 127},
};
const unsigned char kEqshelvEditOrder[] = {0, 1, 2, 3, 4};
// Shelving has no text box since its two buttons already show the choice, but it is in the curve's
// list as index 2 because it changes which side the shelf is on. Bypass, 3, and input level, 4, do
// not affect the curve.
const SPanelItemRow kEqshelvItems[] = {
    {kBigKnob, 6, 23, "fCFreq"},
    {kMediumKnob, 113, 31, "fCGain"},
    {kVerticalRadioButton, 159, 4, "fCShelving", 20, "Lo,Hi", 2},
    {kCheckButton, 216, 34, "fCBypass", 15, "B"},
    {kSmallKnob, 174, 36, "fCInputLvl"},
    {kAudioInHole, 200, 41, "fIInp0"},
    {kAudioOutHole, 238, 41, "fOOut0"},
    {.fClass = kSmallDefaultText, .fX = 40, .fY = 30, .fMember = "fDInfo0", .fWidth = 45, .fDeps = Deps<0>},
    {.fClass = kSmallDefaultText, .fX = 100, .fY = 14, .fMember = "fDInfo1", .fWidth = 47, .fDeps = Deps<1>},
    // Frequency, gain, shelving.
    {.fClass = kEqHiLoGraph, .fX = 195, .fY = 2, .fMember = "fDInfo2", .fDeps = Deps<0, 1, 2>},
    {.fClass = kClipLed, .fX = 241, .fY = 33, .fMember = "fDInfo3", .fLed = kModuleLed},
};
}  // namespace

// Equal in layout to the peak equaliser's table, with the shelf switch in place of the bandwidth
// at index 2.
const SModuleTypeTable kEqshelvType = {
    .fType = 104,
    .fBitmapID = 447,
    .fHintText = "Hi and lo shelving eq",
    .fDefName = "EqShelving",
    .fPanelHight = 4,
    .fLoad = {19, 0, 1, 0, 3, 2, 20, 0, 0, 0, 39},
    .fParams = kEqshelvParams,
    .fEditOrder = kEqshelvEditOrder,
    .fItems = kEqshelvItems,
};
