// Spectral oscillator: a spectrum of odd or all partials whose slope is the
// shape.

#include "portable/Modules/OscTypes.h"
#include "portable/Modules/ParamText.h"

// Only 0 means odd partials; any other value reads "All". The parameter itself stops at 1.
std::string CBModuleTiltosc::ParamTextWave(unsigned char value) { return value == 0 ? "Odd" : "All"; }

namespace {
using enum EPanelItemClass;
// Coarse and fine pitch are rows 0 and 1, and the pitch text depends on both. Partials and KBT
// start at 1, so a new oscillator has all partials and keyboard tracking on.
const SModuleParamRow kTiltoscParams[] = {
    {"Freq coars", 127, 64, BindText(ParamText::SemitoneKey)},
    {"Freq fine", 127, 64, BindText(ParamText::Sym)},
    {"S Shape", 127, 64},
    {"Partials", 1, 1, BindText(CBModuleTiltosc::ParamTextWave)},
    {"Pitch MA 1", 127, 0},
    {"Pitch MA 2", 127, 0},
    {"FM amount", 127, 0},
    {"S Shape MA", 127, 0},
    {"KBT", 1, 1, BindText(ParamText::KBTOnOff)},
    {"Mute", 1, 0, BindText(ParamText::Mute)},
};
// KBT before S Shape MA.
const unsigned char kTiltoscEditOrder[] = {0, 1, 2, 3, 4, 5, 6, 8, 7, 9};
// The radio caption lists its labels by value: "Odd" for 0 and "All" for 1, the same words as
// ParamTextWave gives. The 2 is the number of buttons and has to match the labels and the values 0
// and 1. KBT comes after the S Shape MA knob here, as in the rows, although it is edited first.
const SPanelItemRow kTiltoscItems[] = {
    {kBigKnob, 95, 12, "fCFreqcoarse"},
    {kIndicatorKnob, 133, 12, "fCFreqfine"},
    {kMediumKnob, 176, 24, "fCSShape"},
    {kHorizontalRadioButton, 211, 29, "fCPartials", 20, "Odd,All", 2},
    {kSmallKnob, 24, 50, "fCPitchMA"},
    {kSmallKnob, 69, 50, "fCPitchMA1"},
    {kSmallKnob, 115, 50, "fCFMamount"},
    {kSmallKnob, 185, 49, "fCSShapeMA"},
    {kCheckButton, 139, 52, "fCKBT", 22, "KBT"},
    {kCheckButton, 217, 56, "fCMute", 15, "M"},
    {kAudioInHole, 97, 52, "fIInp0"},
    {kControlInHole, 6, 51, "fIInp1"},
    {kControlInHole, 51, 52, "fIInp2"},
    {kControlInHole, 167, 51, "fIInp3"},
    {kAudioOutHole, 238, 58, "fOOut0"},
    {kSlaveOutHole, 6, 27, "fOOut1"},
    {.fClass = kMasterOscText, .fX = 34, .fY = 24, .fMember = "fDInfo0", .fWidth = 55, .fDeps = Deps<0, 1>},
};
}  // namespace

// The linked pair comes from an included header, not from this file, so the pitch rows can't be
// moved by editing this file alone.
const SModuleTypeTable kTiltoscType = {
    .fType = 107,
    .fBitmapID = 502,
    .fHintText = "Spectral Osc",
    .fDefName = "SpectralOsc",
    .fPanelHight = 5,
    .fLoad = {54, 32, 2, 1, 3, 6, 55, 4, 5, 33, 60},
    .fParams = kTiltoscParams,
    .fEditOrder = kTiltoscEditOrder,
    .fLinkedParams = kPitchPair,
    .fItems = kTiltoscItems,
};
