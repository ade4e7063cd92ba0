// X-fade: a balance between two inputs, modulated by a third.

#include "portable/Modules/MixerTypes.h"
#include "portable/Modules/ParamText.h"

namespace {
using enum EPanelItemClass;
// Defines the X-fade as data gathered in kMixsType. A parameter row gives a name, a highest value
// and a start value, so Balance starts at 64 of 127 and its modulation amount at 0.
const SModuleParamRow kMixsParams[] = {
    {"Balance MA", 127, 0},
    {"Balance", 127, 64, BindText(ParamText::BiPol)},
};
// Row 1, Balance, is edited before row 0, although the rows and the knobs come the other way
// round.
const unsigned char kMixsEditOrder[] = {1, 0};
const SPanelItemRow kMixsItems[] = {
    {kSmallKnob, 30, 18, "fCBalanceMA"},
    {kIndicatorKnob, 120, 12, "fCBalance"},
    {kAudioInHole, 90, 16, "fIInp0"},
    {kAudioInHole, 160, 16, "fIInp1"},
    {kAudioInHole, 4, 30, "fIInp2"},
    {kAudioOutHole, 238, 30, "fOOut0"},
};
}  // namespace

const SModuleTypeTable kMixsType = {
    .fType = 18,
    .fBitmapID = 477,
    .fHintText = "X-fade with modulator",
    .fDefName = "X-Fade",
    .fPanelHight = 3,
    .fLoad = {13, 0, 1, 0, 1, 2, 14, 0, 0, 0, 27},
    .fParams = kMixsParams,
    .fEditOrder = kMixsEditOrder,
    .fItems = kMixsItems,
};
