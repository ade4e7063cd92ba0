// OSC Slave A: a slave oscillator of four waveforms with FM.

#include "portable/Modules/ParamText.h"
#include "portable/Modules/SlaveOscTypes.h"

namespace {
using enum EPanelItemClass;
// Describes OSC Slave A in constant tables joined by kOschType. Beside the two detunes and the FM
// amount it has a Waveform row with values 0 to 3, whose text comes from the same function as in
// OSC A and OSC B.
const SModuleParamRow kOschParams[] = {
    {"Detune", 127, 64, BindText(ParamText::Sym)},
    {"Dtune fine", 127, 64, BindText(ParamText::Sym)},
    {"Waveform", 3, 0, BindText(ParamText::OscWaveFull)},
    {"FM amount", 127, 0},
    {"Mute", 1, 0, BindText(ParamText::Mute)},
};
const unsigned char kOschEditOrder[] = {0, 1, 2, 3, 4};
// The waveform button needs as many choices as the row has values, 4 for a highest value of 3. Of
// the three audio inputs only fIInp1 sits beside a knob, 18 units left of the FM amount.
const SPanelItemRow kOschItems[] = {
    {kBigKnob, 100, 20, "fCDetune"},
    {kIndicatorKnob, 134, 20, "fCDetunefine"},
    {kHorizontalBitmapRadioButton, 162, 3, "fCWaveform", 22, "", 4, 301},
    {kSmallKnob, 185, 35, "fCFMamount"},
    {kCheckButton, 219, 41, "fCMute", 15, "M"},
    {kSlaveInHole, 5, 42, "fIInp0"},
    {kAudioInHole, 167, 37, "fIInp1"},
    {kAudioInHole, 221, 22, "fIInp2"},
    {kAudioInHole, 10, 24, "fIInp3"},
    {kAudioOutHole, 238, 42, "fOOut0"},
    {.fClass = kSlaveOscText, .fX = 39, .fY = 21, .fMember = "fDInfo0", .fWidth = 55, .fDeps = Deps<0, 1>},
    {.fClass = kCustom, .fX = 73, .fY = 38, .fMember = "fDInfo1", .fDeps = Deps<0, 1>,
     .fCustom = ECustomItem::kPartialLeftRight},
};
}  // namespace

const SModuleTypeTable kOschType = {
    .fType = 14,
    .fBitmapID = 413,
    .fHintText = "OSC Slave A",
    .fDefName = "OscSlvA",
    .fPanelHight = 4,
    .fLoad = {60, 0, 1, 1, 6, 4, 215, 0, 0, 0, 40},
    .fParams = kOschParams,
    .fEditOrder = kOschEditOrder,
    .fLinkedParams = kDetunePair,
    .fItems = kOschItems,
};
