// Parametric equaliser: one peak or notch with frequency, gain and
// bandwidth, its curve drawn on the panel.

#include "portable/Modules/FilterTypes.h"
#include "portable/Modules/ParamText.h"
#include "portable/Utility/AssortedUtils.h"

// Despite the name, the text is a width in octaves, and it shrinks as the value grows: 0 gives 2,
// the default 64 gives 1, and 127 gives 1/64, shown with two decimals. Counting down from 128
// instead of 127 keeps the top value above zero.
std::string CBModuleEqpeak::ParamTextQ(unsigned char value) {
  return Utils::FloatToStr((128 - value) * 0.015625, 2) + " Oct";
}

namespace {
using enum EPanelItemClass;
// Frequency, gain and bandwidth fill indices 0 to 2, the ones the curve is drawn from. "Input Lvl"
// has no text binding and starts at its maximum.
const SModuleParamRow kEqpeakParams[] = {
    {"Mid freq", 127, 60, BindText(ParamText::EqFreq)},
    {"Gain", 127, 64, BindText(ParamText::EqGain)},
    {"Bandwidth", 127, 64, BindText(CBModuleEqpeak::ParamTextQ)},
    {"Bypass", 1, 0, BindText(ParamText::OnOff)},
    {"Input Lvl", 127, 127},
};
const unsigned char kEqpeakEditOrder[] = {0, 1, 2, 3, 4};
// The curve is fDInfo2, in the middle of the texts, so the bandwidth text is fDInfo3 although it
// shows index 2. Bypass and input level are in no dependency list: changing them leaves curve and
// texts as they are.
const SPanelItemRow kEqpeakItems[] = {
    {kBigKnob, 7, 22, "fCMidfreq"},
    {kMediumKnob, 100, 30, "fCGain"},
    {kMediumKnob, 143, 30, "fCBandwidth"},
    {kCheckButton, 177, 17, "fCBypass", 15, "B"},
    {kSmallKnob, 174, 36, "fCInputLvl"},
    {kAudioInHole, 199, 43, "fIInp0"},
    {kAudioOutHole, 238, 41, "fOOut0"},
    {.fClass = kSmallDefaultText, .fX = 40, .fY = 29, .fMember = "fDInfo0", .fWidth = 45, .fDeps = Deps<0>},
    {.fClass = kSmallDefaultText, .fX = 91, .fY = 13, .fMember = "fDInfo1", .fWidth = 40, .fDeps = Deps<1>},
    // Frequency, gain, bandwidth.
    {.fClass = kEqMidGraph, .fX = 195, .fY = 2, .fMember = "fDInfo2", .fDeps = Deps<0, 1, 2>},
    {.fClass = kSmallDefaultText, .fX = 135, .fY = 13, .fMember = "fDInfo3", .fWidth = 40, .fDeps = Deps<2>},
    {.fClass = kClipLed, .fX = 241, .fY = 33, .fMember = "fDInfo4", .fLed = kModuleLed},
};
}  // namespace

const SModuleTypeTable kEqpeakType = {
    .fType = 103,
    .fBitmapID = 446,
    .fHintText = "Parametric Eq",
    .fDefName = "EqMid",
    .fPanelHight = 4,
    .fLoad = {23, 13, 1, 0, 3, 4, 24, 2, 4, 14, 39},
    .fParams = kEqpeakParams,
    .fEditOrder = kEqpeakEditOrder,
    .fItems = kEqpeakItems,
};
