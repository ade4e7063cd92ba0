// Drum synthesizer: two oscillators, a filter, a pitch bend, click and
// noise, with presets chosen on the panel.

#include "portable/Modules/OscTypes.h"
#include "portable/Modules/ParamText.h"

// Describes the drum voice as tables: sixteen parameters, their controls in the same order and a
// preset selector that works on the first fifteen. The filter text takes 0 as LP, 1 as BP and any
// other value as HP, in step with the captions of the filter buttons. A change to the parameter
// order has to reach the controls, the edit order and the numbers that the read-outs and the
// selector depend on.
std::string CBModuleDrum::ParamTextFilterType(unsigned char value) {
  return value == 0 ? "LP" : value == 1 ? "BP" : "HP";
}

namespace {
using enum EPanelItemClass;
// Mute stays last, at 15, so the sound parameters run unbroken from 0 to 14.
const SModuleParamRow kDrumParams[] = {
    {"Osc1 Pitch", 127, 0, BindText(ParamText::DrumMstFreq)},
    {"Osc2 Dtune", 127, 0, BindText(ParamText::DrumSlvMult)},
    {"Osc1 Decay", 127, 25, BindText(ParamText::EnvelopeTime)},
    {"Osc2 Decay", 127, 25, BindText(ParamText::EnvelopeTime)},
    {"Osc1 Level", 127, 25},
    {"Osc2 Level", 127, 25},
    {"Filt. Freq", 127, 25, BindText(ParamText::FilterCutOff)},
    {"Filt. Res", 127, 25},
    {"Filt. Swp", 127, 25},
    {"Filt. Dcy", 127, 25, BindText(ParamText::EnvelopeTime)},
    {"Filt. Type", 2, 0, BindText(CBModuleDrum::ParamTextFilterType)},
    {"Bend Amt", 127, 25},
    {"Bend Decay", 127, 25, BindText(ParamText::EnvelopeTime)},
    {"Click", 127, 25},
    {"Noise", 127, 25},
    {"Mute", 1, 0, BindText(ParamText::Mute)},
};
const unsigned char kDrumEditOrder[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
// A control belongs to a parameter by its place, not its member name: fCTime is the fifth control
// and so Osc1 Level (4), fCTime2 is Filt. Freq (6), and the filter buttons, eleventh, are Filt.
// Type (10).
const SPanelItemRow kDrumItems[] = {
    {kMediumKnob, 34, 54, "fCOscpitch"},
    {kMediumKnob, 89, 54, "fCInterval"},
    {kMediumKnob, 34, 79, "fCDecay"},
    {kMediumKnob, 89, 79, "fCDeacy"},
    {kMediumKnob, 34, 106, "fCTime"},
    {kMediumKnob, 89, 106, "fCTime1"},
    {kMediumKnob, 124, 27, "fCTime2"},
    {kMediumKnob, 149, 27, "fCTime3"},
    {kMediumKnob, 174, 27, "fCTime4"},
    {kMediumKnob, 200, 27, "fCTime5"},
    {kVerticalRadioButton, 227, 6, "fCFiltertype", 22, "LP,BP,HP", 3},
    {kMediumKnob, 134, 67, "fCTime6"},
    {kMediumKnob, 158, 67, "fCTime7"},
    {kMediumKnob, 195, 67, "fCTime8"},
    {kMediumKnob, 226, 67, "fCTime9"},
    {kCheckButton, 218, 117, "fCMute", 15, "M"},
    {kLogicInHole, 7, 33, "fIInp0"},
    {kControlInHole, 7, 73, "fIInp1"},
    {kControlInHole, 7, 114, "fIInp2"},
    {kAudioOutHole, 238, 117, "fOOut0"},
    {.fClass = kDefaultText, .fX = 28, .fY = 35, .fMember = "fDInfo0", .fWidth = 45, .fDeps = Deps<0>},
    {.fClass = kDefaultText, .fX = 74, .fY = 35, .fMember = "fDInfo1", .fWidth = 43, .fDeps = Deps<1>},
    // Every parameter but Mute, which a preset leaves alone.
    {.fClass = kCustom,
     .fX = 146,
     .fY = 105,
     .fMember = "fDInfo2",
     .fDeps = Deps<0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14>,
     .fCustom = ECustomItem::kDrumPresetSelector},
    {.fClass = kGreenLed, .fX = 10, .fY = 48, .fMember = "fDInfo4", .fLed = kModuleLed},
};
}  // namespace

// The parameter rows, edit entries and control rows number sixteen each and have to stay equal
// when a parameter is added.
const SModuleTypeTable kDrumType = {
    .fType = 58,
    .fBitmapID = 439,
    .fHintText = "Drumsound synthesizer",
    .fDefName = "DrumSynth",
    .fPanelHight = 9,
    .fLoad = {71, 100, 1, 0, 14, 13, 72, 18, 14, 101, 83},
    .fParams = kDrumParams,
    .fEditOrder = kDrumEditOrder,
    .fItems = kDrumItems,
};
