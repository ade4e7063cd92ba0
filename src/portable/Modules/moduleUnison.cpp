// Stereo chorus: detuned copies of the input spread over two outputs.

#include "portable/Modules/AudioTypes.h"
#include "portable/Modules/ParamText.h"

namespace {
using enum EPanelItemClass;
// Detune and Amount name no text function. Bypass starts at 0, so a new module is not bypassed.
const SModuleParamRow kUnisonParams[] = {
    {"Detune", 127, 64},
    {"Amount", 127, 64},
    {"Bypass", 1, 0, BindText(ParamText::OnOff)},
};
const unsigned char kUnisonEditOrder[] = {0, 1, 2};
// There are no text items, so no Deps to keep in step with the rows. The one input has two
// outputs, close together at the right edge.
const SPanelItemRow kUnisonItems[] = {
    {kMediumKnob, 60, 14, "fCDetune"},
    {kMediumKnob, 110, 14, "fCAmount"},
    {kCheckButton, 180, 25, "fCBypass", 15, "B"},
    {kAudioInHole, 4, 16, "fIInp0"},
    {kAudioOutHole, 222, 30, "fOOut0"},
    {kAudioOutHole, 236, 28, "fOOut1"},
};
}  // namespace

const SModuleTypeTable kUnisonType = {
    .fType = 94,
    .fBitmapID = 504,
    .fHintText = "Stereo chorus",
    .fDefName = "StChorus",
    .fPanelHight = 3,
    .fLoad = {60, 47, 2, 0, 264, 145, 61, 2, 12, 48, 31},
    .fParams = kUnisonParams,
    .fEditOrder = kUnisonEditOrder,
    .fItems = kUnisonItems,
};
