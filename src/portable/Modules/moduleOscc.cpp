// OSC C: a small sine oscillator with FM and a slave output.

#include "portable/Modules/OscTypes.h"
#include "portable/Modules/ParamText.h"

namespace {
using enum EPanelItemClass;
// Describes OSC C in constant tables joined by kOsccType. It has one pitch modulation amount and
// no waveform row. KBT is a two-state switch that starts at 1, where OSC A and OSC B have a range
// up to 127 that starts at 64.
const SModuleParamRow kOsccParams[] = {
    {"Freq coars", 127, 64, BindText(ParamText::SemitoneKey)},
    {"Freq fine", 127, 64, BindText(ParamText::Sym)},
    {"KBT", 1, 1, BindText(ParamText::KBTOnOff)},
    {"Pitch MA", 127, 0},
    {"FM amount", 127, 0},
    {"Mute", 1, 0, BindText(ParamText::Mute)},
};
// Mute before FM amount.
const unsigned char kOsccEditOrder[] = {0, 1, 2, 3, 5, 4};
// The controls follow the row order, not the edit order. fIInp0 sits 18 units left of the FM knob
// and fIInp1 18 units left of the pitch modulation knob, so the numbers run from right to left.
const SPanelItemRow kOsccItems[] = {
    {kBigKnob, 90, 25, "fCFreqcoarse"},
    {kIndicatorKnob, 124, 27, "fCFreqfine"},
    {kCheckButton, 200, 13, "fCKBT", 25, "KBT"},
    {kSmallKnob, 61, 35, "fCPitchMA"},
    {kSmallKnob, 184, 35, "fCFMamount"},
    {kCheckButton, 219, 41, "fCMute", 15, "M"},
    {kAudioInHole, 166, 37, "fIInp0"},
    {kAudioInHole, 43, 37, "fIInp1"},
    {kAudioInHole, 180, 6, "fIInp2"},
    {kAudioOutHole, 238, 41, "fOOut0"},
    {kSlaveOutHole, 7, 41, "fOOut1"},
    {.fClass = kMasterOscText, .fX = 32, .fY = 17, .fMember = "fDInfo0", .fWidth = 55, .fDeps = Deps<0, 1>},
};
}  // namespace

const SModuleTypeTable kOsccType = {
    .fType = 9,
    .fBitmapID = 408,
    .fHintText = "OSC C",
    .fDefName = "OscC",
    .fPanelHight = 4,
    .fLoad = {39, 0, 2, 1, 8, 1, 40, 0, 0, 0, 44},
    .fParams = kOsccParams,
    .fEditOrder = kOsccEditOrder,
    .fLinkedParams = kPitchPair,
    .fItems = kOsccItems,
};
