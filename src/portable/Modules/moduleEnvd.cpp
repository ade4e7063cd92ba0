// Attack decay envelope, triggered or gated.

#include "portable/Modules/EnvTypes.h"
#include "portable/Modules/ParamText.h"

namespace {
using enum EPanelItemClass;
// The two times read as envelope times and "Env type" is a switch of 0 or 1 worded by TrigGate.
// Its index 2 is what the arrow item in kEnvdItems depends on, so a row placed before it would tie
// the arrow to the wrong parameter.
const SModuleParamRow kEnvdParams[] = {
    {"Attack", 127, 0, BindText(ParamText::EnvelopeTime)},
    {"Decay", 127, 77, BindText(ParamText::EnvelopeTime)},
    {"Env type", 1, 0, BindText(ParamText::TrigGate)},
};
const unsigned char kEnvdEditOrder[] = {0, 1, 2};
// The graph depends on attack and decay alone; switching "Env type" concerns the arrow, which
// lists index 2. The check button carries the label "Gate", so its ticked state stands for the
// gated choice and the unticked default 0 for the triggered one.
const SPanelItemRow kEnvdItems[] = {
    {kMediumKnob, 100, 19, "fCAttack"},
    {kMediumKnob, 152, 19, "fCDecay"},
    {kCheckButton, 6, 13, "fCEnvtype", 25, "Gate"},
    {kLogicInHole, 8, 28, "fIInp0"},
    {kAudioInHole, 198, 28, "fIInp1"},
    {kControlInHole, 41, 28, "fIInp2"},
    {kControlOutHole, 238, 10, "fOOut0"},
    {kAudioOutHole, 238, 28, "fOOut1"},
    {.fClass = kADEnvGraph, .fX = 192, .fY = 2, .fMember = "fDInfo0", .fDeps = Deps<0, 1>},
    {.fClass = kDefaultText, .fX = 93, .fY = 3, .fMember = "fDInfo1", .fWidth = 35, .fDeps = Deps<0>},
    {.fClass = kDefaultText, .fX = 146, .fY = 3, .fMember = "fDInfo2", .fWidth = 35, .fDeps = Deps<1>},
    {.fClass = kGreenLed, .fX = 33, .fY = 25, .fMember = "fDInfo3", .fLed = kModuleLed},
    // Points at the trigger input while the envelope is triggered.
    {.fClass = kCustom, .fX = 3, .fY = 29, .fMember = "fDInfo4", .fDeps = Deps<2>,
     .fCustom = ECustomItem::kTrigArrow},
};
}  // namespace

const SModuleTypeTable kEnvdType = {
    .fType = 84,
    .fBitmapID = 443,
    .fHintText = "Attack decay envelope",
    .fDefName = "AD-Env",
    .fPanelHight = 3,
    .fLoad = {5, 25, 2, 0, 0, 0, 6, 11, 3, 26, 31},
    .fParams = kEnvdParams,
    .fEditOrder = kEnvdEditOrder,
    .fItems = kEnvdItems,
};
