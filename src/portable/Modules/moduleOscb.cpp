// OSC B: four waveforms and FM, pitch and pulse width modulated by control
// signals, with a slave output.

#include "portable/Modules/OscTypes.h"
#include "portable/Modules/ParamText.h"

namespace {
using enum EPanelItemClass;
// Lays out OSC B in constant tables joined by kOscbType. It has a modulation amount for pulse
// width but no row for the width itself, so the rows after KBT stand one place earlier than in OSC
// A: Waveform is 3 instead of 4, and Mute is 8 instead of 9.
const SModuleParamRow kOscbParams[] = {
    {"Freq coars", 127, 64, BindText(ParamText::SemitoneKey)},
    {"Freq fine", 127, 64, BindText(ParamText::Sym)},
    {"KBT", 127, 64, BindText(ParamText::KBT)},
    {"Waveform", 3, 0, BindText(ParamText::OscWaveFull)},
    {"Pitch MA 1", 127, 0},
    {"Pitch MA 2", 127, 0},
    {"FM amount", 127, 0},
    {"Pulse w MA", 127, 0},
    {"Mute", 1, 0, BindText(ParamText::Mute)},
};
const unsigned char kOscbEditOrder[] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
// The FM input is an audio hole, the other three are control holes. Their numbers differ from OSC
// A too: fIInp0 is beside the FM knob, fIInp1 and fIInp2 beside the pitch modulation knobs, and
// fIInp3 beside the pulse width one.
const SPanelItemRow kOscbItems[] = {
    {kBigKnob, 68, 25, "fCFreqcoarse"},
    {kIndicatorKnob, 104, 25, "fCFreqfine"},
    {kIndicatorKnob, 137, 25, "fCKBT"},
    {kVerticalBitmapRadioButton, 224, 6, "fCWaveform", 22, "", 4, 301},
    {kSmallKnob, 23, 65, "fCPitchMA"},
    {kSmallKnob, 65, 65, "fCPitchMA1"},
    {kSmallKnob, 110, 65, "fCFMamount"},
    {kSmallKnob, 193, 29, "fCPWMA"},
    {kCheckButton, 218, 71, "fCMute", 15, "M"},
    {kAudioInHole, 92, 68, "fIInp0"},
    {kControlInHole, 5, 68, "fIInp1"},
    {kControlInHole, 47, 68, "fIInp2"},
    {kControlInHole, 175, 32, "fIInp3"},
    {kAudioOutHole, 238, 73, "fOOut0"},
    {kSlaveOutHole, 9, 41, "fOOut1"},
    {.fClass = kMasterOscText, .fX = 9, .fY = 25, .fMember = "fDInfo0", .fWidth = 55, .fDeps = Deps<0, 1>},
};
}  // namespace

const SModuleTypeTable kOscbType = {
    .fType = 8,
    .fBitmapID = 407,
    .fHintText = "OSC B",
    .fDefName = "OscB",
    .fPanelHight = 6,
    .fLoad = {59, 24, 2, 1, 5, 3, 204, 5, 4, 25, 56},
    .fParams = kOscbParams,
    .fEditOrder = kOscbEditOrder,
    .fLinkedParams = kPitchPair,
    .fItems = kOscbItems,
};
