// 2 to 1 fader: two inputs faded into one output.

#include "portable/Modules/MixerTypes.h"

namespace {
using enum EPanelItemClass;
// A single parameter sets the balance of both inputs, starting at 64, the middle of the range as
// FaderText divides it.
const SModuleParamRow kFade2t1Params[] = {
    {"In:Level", 127, 64, BindText(CBModuleFade2t1::ParamTextMix)},
};
const unsigned char kFade2t1EditOrder[] = {0};
// The mirror of the 1 to 2 fader: two input holes and one output around the same knob position.
const SPanelItemRow kFade2t1Items[] = {
    {kAudioInHole, 4, 15, "fIInp0"},
    {kAudioInHole, 36, 15, "fIInp1"},
    {kSmallKnob, 120, 5, "fCInLevel"},
    {kAudioOutHole, 238, 15, "fOOut0"},
};
}  // namespace

const SModuleTypeTable kFade2t1Type = {
    .fType = 114,
    .fBitmapID = 451,
    .fHintText = "2 in to 1 out fader",
    .fDefName = "2to1Fade",
    .fPanelHight = 2,
    .fLoad = {6, 0, 1, 0, 1, 0, 7, 0, 0, 0, 23},
    .fParams = kFade2t1Params,
    .fEditOrder = kFade2t1EditOrder,
    .fItems = kFade2t1Items,
};
