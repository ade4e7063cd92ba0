// Attack hold decay envelope whose stage times take modulation.

#include "portable/Modules/EnvTypes.h"
#include "portable/Modules/ParamText.h"

namespace {
using enum EPanelItemClass;
// Indices 0 to 2 are the stage times and 3 to 5 their modulation amounts in the same stage order,
// so an amount sits three places after its time. "Hold MA" names no text binding and keeps the row
// type's default, while the attack and decay amounts read through ParamText::Negative.
const SModuleParamRow kEnvahdParams[] = {
    {"Attack", 127, 0, BindText(ParamText::EnvelopeTime)},
    {"Hold", 127, 32, BindText(ParamText::EnvelopeTime)},
    {"Decay", 127, 77, BindText(ParamText::EnvelopeTime)},
    {"Attack MA", 127, 0, BindText(ParamText::Negative)},
    {"Hold MA", 127, 0},
    {"Decay MA", 127, 0, BindText(ParamText::Negative)},
};
// Same order as the parameter table; a new parameter needs its index added here as well.
const unsigned char kEnvahdEditOrder[] = {0, 1, 2, 3, 4, 5};
// The graph lists indices 0, 1 and 2, so it depends on the three times and not on the modulation
// amounts. The amounts have small knobs without a text box; each time has one, fDInfo1 showing
// index 0 and so on.
const SPanelItemRow kEnvahdItems[] = {
    {kMediumKnob, 49, 30, "fCAttack"},
    {kMediumKnob, 96, 30, "fCHold"},
    {kMediumKnob, 144, 30, "fCDecay"},
    {kSmallKnob, 71, 51, "fCAttackMA"},
    {kSmallKnob, 119, 51, "fCHoldMA"},
    {kSmallKnob, 167, 51, "fCDecayMA"},
    {kLogicInHole, 7, 27, "fIInp0"},
    {kControlInHole, 53, 54, "fIInp1"},
    {kControlInHole, 105, 50, "fIInp2"},
    {kControlInHole, 153, 50, "fIInp3"},
    {kAudioInHole, 199, 57, "fIInp4"},
    {kControlInHole, 8, 57, "fIInp5"},
    {kControlOutHole, 238, 36, "fOOut0"},
    {kAudioOutHole, 238, 57, "fOOut1"},
    {.fClass = kAHDEnvGraph, .fX = 181, .fY = 3, .fMember = "fDInfo0", .fDeps = Deps<0, 1, 2>},
    {.fClass = kDefaultText, .fX = 39, .fY = 14, .fMember = "fDInfo1", .fWidth = 35, .fDeps = Deps<0>},
    {.fClass = kDefaultText, .fX = 87, .fY = 14, .fMember = "fDInfo2", .fWidth = 35, .fDeps = Deps<1>},
    {.fClass = kDefaultText, .fX = 136, .fY = 14, .fMember = "fDInfo3", .fWidth = 35, .fDeps = Deps<2>},
    {.fClass = kGreenLed, .fX = 22, .fY = 30, .fMember = "fDInfo4", .fLed = kModuleLed},
};
}  // namespace

const SModuleTypeTable kEnvahdType = {
    .fType = 46,
    .fBitmapID = 440,
    .fHintText = "AHD env. with modulation",
    .fDefName = "AHD-Env",
    .fPanelHight = 5,
    .fLoad = {5, 57, 2, 0, 0, 0, 6, 19, 3, 58, 43},
    .fParams = kEnvahdParams,
    .fEditOrder = kEnvahdEditOrder,
    .fItems = kEnvahdItems,
};
