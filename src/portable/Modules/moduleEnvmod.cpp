// ADSR envelope whose stage times and sustain level take modulation.

#include "portable/Modules/EnvTypes.h"
#include "portable/Modules/ParamText.h"

namespace {
using enum EPanelItemClass;
// Indices 0 to 3 are the stages and 4 to 7 their modulation amounts in the same order, so the
// amount for Sustain, 2, is at 6. Invert closes the table at 8. "Sustain MA" has no text binding
// of its own, unlike the three time amounts, which read through ParamText::Negative.
const SModuleParamRow kEnvmodParams[] = {
    {"Attack", 127, 0, BindText(ParamText::EnvelopeTime)},
    {"Decay", 127, 77, BindText(ParamText::EnvelopeTime)},
    {"Sustain", 127, 127, BindText(ParamText::UniPol)},
    {"Release", 127, 0, BindText(ParamText::EnvelopeTime)},
    {"Attack MA", 127, 0, BindText(ParamText::Negative)},
    {"Decay MA", 127, 0, BindText(ParamText::Negative)},
    {"Sustain MA", 127, 0},
    {"Release MA", 127, 0, BindText(ParamText::Negative)},
    {"Invert", 1, 0, BindText(ParamText::OnOff)},
};
// Runs straight through all nine parameters; each index must appear here for as long as its row
// exists.
const unsigned char kEnvmodEditOrder[] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
// The graph takes the four stages and jumps to Invert at 8, leaving out the amounts 4 to 7: it
// follows the knob settings, not the modulation. A row added among the amounts would move Invert
// and call for a new last number in that list. Text boxes go with the four stages, fDInfo1 for
// index 0 up to fDInfo4 for index 3; the amounts have none.
const SPanelItemRow kEnvmodItems[] = {
    {kMediumKnob, 42, 34, "fCAttack"},
    {kMediumKnob, 79, 34, "fCDecay"},
    {kMediumKnob, 115, 34, "fCSustain"},
    {kMediumKnob, 152, 34, "fCRelease"},
    {kSmallKnob, 52, 64, "fCAttackMA"},
    {kSmallKnob, 92, 64, "fCDecayMA"},
    {kSmallKnob, 132, 64, "fCSustainMA"},
    {kSmallKnob, 172, 64, "fCReleaseMA"},
    {.fClass = kCheckBitmapButton, .fX = 181, .fY = 37, .fMember = "fCInvert", .fWidth = 25, .fBitmap = 305},
    {kLogicInHole, 7, 49, "fIInp0"},
    {kLogicInHole, 7, 73, "fIInp1"},
    {kControlInHole, 36, 67, "fIInp2"},
    {kControlInHole, 74, 67, "fIInp3"},
    {kControlInHole, 114, 67, "fIInp4"},
    {kControlInHole, 154, 66, "fIInp5"},
    {kAudioInHole, 200, 72, "fIInp6"},
    {kControlInHole, 8, 25, "fIInp7"},
    {kControlOutHole, 238, 51, "fOOut0"},
    {kAudioOutHole, 238, 72, "fOOut1"},
    {.fClass = kModEnvGraph, .fX = 181, .fY = 4, .fMember = "fDInfo0", .fDeps = Deps<0, 1, 2, 3, 8>},
    {.fClass = kDefaultText, .fX = 33, .fY = 17, .fMember = "fDInfo1", .fWidth = 35, .fDeps = Deps<0>},
    {.fClass = kDefaultText, .fX = 70, .fY = 17, .fMember = "fDInfo2", .fWidth = 35, .fDeps = Deps<1>},
    {.fClass = kDefaultText, .fX = 106, .fY = 17, .fMember = "fDInfo3", .fWidth = 35, .fDeps = Deps<2>},
    {.fClass = kDefaultText, .fX = 142, .fY = 17, .fMember = "fDInfo4", .fWidth = 35, .fDeps = Deps<3>},
    {.fClass = kGreenLed, .fX = 22, .fY = 52, .fMember = "fDInfo5", .fLed = kModuleLed},
};
}  // namespace

// fBuildModule is not named here, so it keeps the default of SModuleTypeTable, unlike in the event
// sequencer's and expander's tables.
const SModuleTypeTable kEnvmodType = {
    .fType = 23,
    .fBitmapID = 445,
    .fHintText = "ADSR env. with modulation",
    .fDefName = "Mod-Env",
    .fPanelHight = 6,
    .fLoad = {5, 85, 2, 0, 0, 0, 6, 38, 2, 86, 55},
    .fParams = kEnvmodParams,
    .fEditOrder = kEnvmodEditOrder,
    .fItems = kEnvmodItems,
};
