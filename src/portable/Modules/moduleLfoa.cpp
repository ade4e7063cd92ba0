// LFO A: a master LFO of five waveforms with phase, keyboard tracking and a
// slave output.

#include "portable/Modules/LfoTypes.h"
#include "portable/Modules/ParamText.h"

namespace {
using enum EPanelItemClass;
// The 1 given to BindText is the index of Range, whose value the rate text needs besides its own.
// If Range moves to another row, that number has to move with it.
const SModuleParamRow kLfoaParams[] = {
    {"Rate", 127, 64, BindText(ParamText::LFOFreq, 1)},
    {"Range", 2, 1, BindText(ParamText::LFORange), kNotMorphable},
    {"Waveform", 4, 0},
    {"Rate MA", 127, 0},
    {"Mono", 1, 0, BindText(ParamText::OnOff), kNotMorphable},
    {"KBT", 127, 0, BindText(ParamText::KBT)},
    {"Phase", 127, 64, BindText(ParamText::Phase)},
    {"Mute", 1, 0, BindText(ParamText::Mute)},
};
// Here the order is that of the parameter table, with one entry for each of its eight rows.
const unsigned char kLfoaEditOrder[] = {0, 1, 2, 3, 4, 5, 6, 7};
// Output 0 is the slave output and output 1 the LFO signal, the reverse of LFO B and C, so their
// output rows can't be copied here. The graph's Deps<6, 2> names Phase and Waveform but not Rate,
// so the drawing does not depend on the rate. The LED takes kModuleLed in place of a parameter
// list.
const SPanelItemRow kLfoaItems[] = {
    {kBigKnob, 66, 37, "fCRate"},
    {kVerticalRadioButton, 100, 23, "fCRange", 20, "Sub,Lo,Hi", 3},
    {kHorizontalBitmapRadioButton, 156, 32, "fCWaveform", 19, "", 5, 302},
    {kSmallKnob, 42, 47, "fCRateMA"},
    {kCheckButton, 96, 4, "fCVoicesnc", 28, "Mono"},
    {kIndicatorKnob, 126, 40, "fCKBT"},
    {kMediumKnob, 172, 5, "fCPhase"},
    {kCheckButton, 200, 56, "fCMute", 15, "M"},
    {kControlInHole, 24, 49, "fIInp0"},
    {kLogicInHole, 7, 27, "fIInp1"},
    {kSlaveOutHole, 4, 51, "fOOut0"},
    {kControlOutHole, 238, 57, "fOOut1"},
    // Range as well, so that the rate text follows it.
    {.fClass = kDefaultText, .fX = 46, .fY = 18, .fMember = "fDInfo0", .fWidth = 47, .fDeps = Deps<0, 1>},
    {.fClass = kGreenLed, .fX = 241, .fY = 49, .fMember = "fDInfo1", .fLed = kModuleLed},
    {.fClass = kLFOAGraph, .fX = 200, .fY = 5, .fMember = "fDInfo2", .fDeps = Deps<6, 2>},
    {.fClass = kDefaultText, .fX = 136, .fY = 11, .fMember = "fDInfo3", .fWidth = 33, .fDeps = Deps<6>},
};
}  // namespace

const SModuleTypeTable kLfoaType = {
    .fType = 24,
    .fBitmapID = 460,
    .fHintText = "LFO A",
    .fDefName = "LFOA",
    .fPanelHight = 5,
    .fLoad = {0, 56, 2, 0, 0, 0, 0, 8, 3, 87, 51},
    .fParams = kLfoaParams,
    .fEditOrder = kLfoaEditOrder,
    .fItems = kLfoaItems,
};
