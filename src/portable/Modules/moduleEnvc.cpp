// ADSR envelope with a choice of attack shape and an inverted output.

#include "portable/Modules/EnvTypes.h"
#include "portable/Modules/ParamText.h"

namespace {
using enum EPanelItemClass;
// "Atk type" takes index 0, which pushes the stages up by one: Attack is 1, Decay 2, Sustain 3,
// Release 4, and Invert 5. The Deps lists below count on these places. Sustain is a level, so it
// reads through UniPol rather than as a time.
const SModuleParamRow kEnvcParams[] = {
    {"Atk type", 2, 0, BindText(ParamText::EnvAttackType), kNotMorphable},
    {"Attack", 127, 0, BindText(ParamText::EnvelopeTime)},
    {"Decay", 127, 77, BindText(ParamText::EnvelopeTime)},
    {"Sustain", 127, 127, BindText(ParamText::UniPol)},
    {"Release", 127, 0, BindText(ParamText::EnvelopeTime)},
    {"Invert", 1, 0, BindText(ParamText::OnOff)},
};
const unsigned char kEnvcEditOrder[] = {0, 1, 2, 3, 4, 5};
// The graph's list is not in index order: the four stages 1 to 4 come first, then the attack type
// 0 and Invert 5, so that changing either of those also touches the drawing. The texts fDInfo1 to
// fDInfo4 happen to match the indices they show. The radio button has three choices, as many as
// the values 0 to 2 of "Atk type".
const SPanelItemRow kEnvcItems[] = {
    {kHorizontalBitmapRadioButton, 55, 15, "fCAtktype", 22, "", 3, 304},
    {kMediumKnob, 56, 48, "fCAttack"},
    {kMediumKnob, 97, 48, "fCDecay"},
    {kMediumKnob, 134, 48, "fCSustain"},
    {kMediumKnob, 171, 48, "fCRelease"},
    {.fClass = kCheckBitmapButton, .fX = 150, .fY = 15, .fMember = "fCInvert", .fWidth = 25, .fBitmap = 305},
    {kAudioInHole, 198, 57, "fIInp0"},
    {kLogicInHole, 7, 24, "fIInp1"},
    {kLogicInHole, 7, 41, "fIInp2"},
    {kControlInHole, 7, 57, "fIInp3"},
    {kControlOutHole, 238, 40, "fOOut0"},
    {kAudioOutHole, 238, 57, "fOOut1"},
    {.fClass = kADSRGraph, .fX = 182, .fY = 2, .fMember = "fDInfo0", .fDeps = Deps<1, 2, 3, 4, 0, 5>},
    {.fClass = kDefaultText, .fX = 54, .fY = 32, .fMember = "fDInfo1", .fWidth = 35, .fDeps = Deps<1>},
    {.fClass = kDefaultText, .fX = 91, .fY = 32, .fMember = "fDInfo2", .fWidth = 35, .fDeps = Deps<2>},
    {.fClass = kDefaultText, .fX = 128, .fY = 32, .fMember = "fDInfo3", .fWidth = 35, .fDeps = Deps<3>},
    {.fClass = kDefaultText, .fX = 165, .fY = 32, .fMember = "fDInfo4", .fWidth = 35, .fDeps = Deps<4>},
    {.fClass = kGreenLed, .fX = 10, .fY = 15, .fMember = "fDInfo5", .fLed = kModuleLed},
};
}  // namespace

// The three arrays belong together: edit order and item dependencies are plain indices into
// fParams, so they must change with it.
const SModuleTypeTable kEnvcType = {
    .fType = 20,
    .fBitmapID = 442,
    .fHintText = "ADSR envelope",
    .fDefName = "ADSR-Env",
    .fPanelHight = 5,
    .fLoad = {5, 31, 2, 0, 0, 0, 6, 15, 3, 32, 43},
    .fParams = kEnvcParams,
    .fEditOrder = kEnvcEditOrder,
    .fItems = kEnvcItems,
};
