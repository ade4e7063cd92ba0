// LFO C: a small master LFO of five waveforms.

#include "portable/Modules/LfoTypes.h"
#include "portable/Modules/ParamText.h"

namespace {
using enum EPanelItemClass;
// Rate's text function also gets the value at index 1, so Range has to stay the second row. Its
// values 0 to 2 match the three range buttons.
const SModuleParamRow kLfocParams[] = {
    {"Rate", 127, 64, BindText(ParamText::LFOFreq, 1)},
    {"Range", 2, 1, BindText(ParamText::LFORange), kNotMorphable},
    {"Waveform", 4, 0, BindText(ParamText::LFOWaveFull)},
    {"Rate MA", 127, 0},
    {"Mono", 1, 0, BindText(ParamText::OnOff), kNotMorphable},
    {"Mute", 1, 0, BindText(ParamText::Mute)},
};
const unsigned char kLfocEditOrder[] = {0, 1, 2, 3, 4, 5};
// There is no phase parameter, and so no phase text or graph either; the rate text is the one row
// with a Deps list. The waveform control has five buttons for the values 0 to 4, and a further
// waveform needs both the count and the parameter's highest value raised.
const SPanelItemRow kLfocItems[] = {
    {kBigKnob, 98, 20, "fCRate"},
    {kVerticalRadioButton, 131, 9, "fCRange", 20, "Sub,Lo,Hi", 3},
    {kHorizontalBitmapRadioButton, 156, 5, "fCWaveform", 19, "", 5, 302},
    {kSmallKnob, 47, 35, "fCRateMA"},
    {kCheckButton, 169, 41, "fCVoicesync", 28, "Mono"},
    {kCheckButton, 200, 41, "fCMute", 15, "M"},
    {kControlInHole, 32, 37, "fIInp0"},
    {kControlOutHole, 238, 42, "fOOut0"},
    {kSlaveOutHole, 4, 42, "fOOut1"},
    {.fClass = kDefaultText, .fX = 49, .fY = 17, .fMember = "fDInfo0", .fWidth = 47, .fDeps = Deps<0, 1>},
    {.fClass = kGreenLed, .fX = 241, .fY = 33, .fMember = "fDInfo1", .fLed = kModuleLed},
};
}  // namespace

const SModuleTypeTable kLfocType = {
    .fType = 26,
    .fBitmapID = 462,
    .fHintText = "LFO C",
    .fDefName = "LFOC",
    .fPanelHight = 4,
    .fLoad = {0, 46, 2, 0, 0, 0, 0, 7, 2, 66, 43},
    .fParams = kLfocParams,
    .fEditOrder = kLfocEditOrder,
    .fItems = kLfocItems,
};
