// OSC A: an oscillator of four waveforms with pulse width, FM and a slave
// output.

#include "portable/Modules/OscTypes.h"
#include "portable/Modules/ParamText.h"

namespace {
using enum EPanelItemClass;
// Lays out OSC A as constant tables that kOscType brings together. The edit order and the Deps
// list find rows by position, with coarse and fine pitch at 0 and 1. The knob settings run to 127,
// while Waveform takes 0 to 3 and Mute 0 or 1.
const SModuleParamRow kOscParams[] = {
    {"Freq coars", 127, 64, BindText(ParamText::SemitoneKey)},
    {"Freq fine", 127, 64, BindText(ParamText::Sym)},
    {"KBT", 127, 64, BindText(ParamText::KBT)},
    {"Pulse wdth", 127, 64, BindText(ParamText::PulseWidth)},
    {"Waveform", 3, 0, BindText(ParamText::OscWaveFull)},
    {"Pitch MA 1", 127, 0},
    {"Pitch MA 2", 127, 0},
    {"FM amount", 127, 0},
    {"Pulse w MA", 127, 0},
    {"Mute", 1, 0, BindText(ParamText::Mute)},
};
const unsigned char kOscEditOrder[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
// The waveform button has 4 choices, matching the row's highest value of 3. Inputs are not
// numbered from left to right: the pitch modulation knobs at 23 and 65 have fIInp2 and fIInp3 18
// units to their left, the FM knob at 110 has fIInp1, and the pulse width one at 193 has fIInp4.
const SPanelItemRow kOscItems[] = {
    {kBigKnob, 68, 25, "fCFreqcoarse"},
    {kIndicatorKnob, 104, 25, "fCFreqfine"},
    {kIndicatorKnob, 137, 25, "fCKBT"},
    {kIndicatorKnob, 182, 22, "fCPulsewidth"},
    {kVerticalBitmapRadioButton, 224, 6, "fCWaveform", 22, "", 4, 301},
    {kSmallKnob, 23, 65, "fCPitchMA"},
    {kSmallKnob, 65, 65, "fCPitchMA1"},
    {kSmallKnob, 110, 65, "fCFMamount"},
    {kSmallKnob, 193, 56, "fCPulsewMA"},
    {kCheckButton, 218, 71, "fCMute", 15, "M"},
    {kAudioInHole, 142, 68, "fIInp0"},
    {kAudioInHole, 92, 68, "fIInp1"},
    {kAudioInHole, 5, 68, "fIInp2"},
    {kAudioInHole, 47, 68, "fIInp3"},
    {kAudioInHole, 175, 59, "fIInp4"},
    {kAudioOutHole, 238, 73, "fOOut0"},
    {kSlaveOutHole, 9, 41, "fOOut1"},
    {.fClass = kMasterOscText, .fX = 9, .fY = 25, .fMember = "fDInfo0", .fWidth = 55, .fDeps = Deps<0, 1>},
};
}  // namespace

const SModuleTypeTable kOscType = {
    .fType = 7,
    .fBitmapID = 406,
    .fHintText = "OSC A",
    .fDefName = "OscA",
    .fPanelHight = 6,
    .fLoad = {85, 0, 2, 1, 12, 5, 240, 0, 0, 0, 60},
    .fParams = kOscParams,
    .fEditOrder = kOscEditOrder,
    .fLinkedParams = kPitchPair,
    .fItems = kOscItems,
};
