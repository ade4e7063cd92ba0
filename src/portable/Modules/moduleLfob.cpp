// LFO B: a master pulse LFO with modulated pulse width.

#include "portable/Modules/LfoTypes.h"
#include "portable/Modules/ParamText.h"

namespace {
using enum EPanelItemClass;
// Phase stands at index 2 here but at 6 in LFO A, so Deps lists can't be carried over from one to
// the other. Rate and Range keep indices 0 and 1, which the rate text relies on.
const SModuleParamRow kLfobParams[] = {
    {"Rate", 127, 64, BindText(ParamText::LFOFreq, 1)},
    {"Range", 2, 1, BindText(ParamText::LFORange), kNotMorphable},
    {"Phase", 127, 64, BindText(ParamText::Phase)},
    {"Rate MA", 127, 0},
    {"Mono", 1, 0, BindText(ParamText::OnOff), kNotMorphable},
    {"KBT", 127, 0, BindText(ParamText::KBT)},
    {"Pulse w MA", 127, 0},
    {"Pulse wdth", 127, 64, BindText(ParamText::PulseWidth)},
};
const unsigned char kLfobEditOrder[] = {0, 1, 2, 3, 4, 5, 6, 7};
// The rate text lists Range next to Rate, since a new range changes the text while the knob stays
// put. The graph depends on Phase and on the pulse width at 7, not on the modulation amount at 6,
// so it shows the width as set on the knob. Output 0 is the LFO signal and output 1 the slave
// output.
const SPanelItemRow kLfobItems[] = {
    {kBigKnob, 66, 38, "fCRate"},
    {kVerticalRadioButton, 101, 24, "fCRange", 20, "Sub,Lo,Hi", 3},
    {kMediumKnob, 172, 5, "fCPhase"},
    {kSmallKnob, 42, 48, "fCRateMA"},
    {kCheckButton, 97, 5, "fCVoicesync", 28, "Mono"},
    {kIndicatorKnob, 127, 42, "fCKBT"},
    {kSmallKnob, 180, 45, "fCPulsewMA"},
    {kIndicatorKnob, 202, 32, "fCPulsewidth"},
    {kControlInHole, 24, 49, "fIInp0"},
    {kLogicInHole, 7, 28, "fIInp1"},
    {kControlInHole, 162, 48, "fIInp2"},
    {kControlOutHole, 238, 56, "fOOut0"},
    {kSlaveOutHole, 4, 51, "fOOut1"},
    {.fClass = kDefaultText, .fX = 46, .fY = 17, .fMember = "fDInfo0", .fWidth = 47, .fDeps = Deps<0, 1>},
    {.fClass = kGreenLed, .fX = 241, .fY = 49, .fMember = "fDInfo1", .fLed = kModuleLed},
    {.fClass = kLFOBGraph, .fX = 200, .fY = 5, .fMember = "fDInfo2", .fDeps = Deps<2, 7>},
    {.fClass = kDefaultText, .fX = 136, .fY = 11, .fMember = "fDInfo3", .fWidth = 32, .fDeps = Deps<2>},
};
}  // namespace

const SModuleTypeTable kLfobType = {
    .fType = 25,
    .fBitmapID = 461,
    .fHintText = "LFO B",
    .fDefName = "LFOB",
    .fPanelHight = 5,
    .fLoad = {0, 37, 2, 0, 0, 0, 0, 7, 4, 38, 51},
    .fParams = kLfobParams,
    .fEditOrder = kLfobEditOrder,
    .fItems = kLfobItems,
};
