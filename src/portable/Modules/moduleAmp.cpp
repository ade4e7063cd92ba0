// Amplifier: the input times a gain of x0.25 to x4.

#include "portable/Modules/MixerTypes.h"
#include "portable/Modules/ParamText.h"

namespace {
using enum EPanelItemClass;
// Describes a one-knob amplifier as tables joined in a type record, with the gain shown as text
// beside the knob.
const SModuleParamRow kAmpParams[] = {
    {"Gain", 127, 64, BindText(ParamText::AmpGain)},
};
const unsigned char kAmpEditOrder[] = {0};
// The input row comes first, yet the knob is still parameter 0, since holes and controls count
// separately; the read-out's Deps<0> means that gain.
const SPanelItemRow kAmpItems[] = {
    {kAudioInHole, 4, 15, "fIInp0"},
    {kSmallKnob, 140, 5, "fCGain"},
    {kAudioOutHole, 238, 15, "fOOut0"},
    {.fClass = kDefaultText, .fX = 90, .fY = 13, .fMember = "fDInfo0", .fWidth = 40, .fDeps = Deps<0>},
};
}  // namespace

const SModuleTypeTable kAmpType = {
    .fType = 81,
    .fBitmapID = 423,
    .fHintText = "Amplifier",
    .fDefName = "Amplifier",
    .fPanelHight = 2,
    .fLoad = {5, 0, 1, 0, 1, 0, 6, 0, 0, 0, 23},
    .fParams = kAmpParams,
    .fEditOrder = kAmpEditOrder,
    .fItems = kAmpItems,
};
