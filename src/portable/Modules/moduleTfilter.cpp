// Percussion oscillator: a struck, decaying tone with click and punch.

#include "portable/Modules/OscTypes.h"
#include "portable/Modules/ParamText.h"

namespace {
using enum EPanelItemClass;
// Pitch is number 0 and its fine part number 5, so the two are not neighbours; the linked pair and
// the pitch text below both name them by these numbers.
const SModuleParamRow kTfilterParams[] = {
    {"Pitch", 127, 64, BindText(ParamText::SemitoneKey)},
    {"Click", 127, 64},
    {"Decay", 127, 64},
    {"Punch", 1, 0, BindText(ParamText::OnOff)},
    {"Pitch MA", 127, 0},
    {"Pitch fine", 127, 64},  // the plain number, unlike the oscillators' fine
    {"Mute", 1, 0, BindText(ParamText::Mute)},
};
// Editing goes Click, Decay, Pitch MA, Pitch, Pitch fine, Punch, Mute, which brings the two pitch
// parameters together.
const unsigned char kTfilterEditOrder[] = {1, 2, 4, 0, 5, 3, 6};
// Links Pitch with Pitch fine. The numbers are row positions and must move with the rows.
const TLinkedParams kTfilterPitchPair[] = {{0, 5}};
// The one text shows a pitch made of two parameters, hence Deps<0, 5>: a turn of either knob
// changes it.
const SPanelItemRow kTfilterItems[] = {
    {kBigKnob, 157, 18, "fCPitch"},
    {kMediumKnob, 45, 27, "fCClick"},
    {kMediumKnob, 71, 27, "fCDecay"},
    {kCheckButton, 217, 19, "fCPunch", 30, "Punch"},
    {kSmallKnob, 124, 31, "fCPitchMA"},
    {kIndicatorKnob, 190, 17, "fCFine"},
    {kCheckButton, 220, 41, "fCMute", 15, "M"},
    {kAudioInHole, 7, 42, "fIInp0"},
    {kAudioInHole, 7, 26, "fIInp1"},
    {kControlInHole, 106, 34, "fIInp2"},
    {kAudioOutHole, 238, 44, "fOOut0"},
    {.fClass = kMasterOscText, .fX = 100, .fY = 11, .fMember = "fDInfo0", .fWidth = 55, .fDeps = Deps<0, 5>},
};
}  // namespace

const SModuleTypeTable kTfilterType = {
    .fType = 95,
    .fBitmapID = 501,
    .fHintText = "Percussion OSC",
    .fDefName = "PercOsc",
    .fPanelHight = 4,
    .fLoad = {33, 21, 1, 1, 5, 5, 34, 2, 2, 22, 48},
    .fParams = kTfilterParams,
    .fEditOrder = kTfilterEditOrder,
    .fLinkedParams = kTfilterPitchPair,
    .fItems = kTfilterItems,
};
