// On/off switch: the input passed or muted.

#include "portable/Modules/MixerTypes.h"
#include "portable/Modules/ParamText.h"

namespace {
using enum EPanelItemClass;
// Describes the switch as a single two-state parameter between one audio input and one audio
// output, joined in kOnoffType. Its highest value is 1 and it starts there, with OnOff supplying
// the text for both states.
const SModuleParamRow kOnoffParams[] = {
    {"Switch", 1, 1, BindText(ParamText::OnOff)},
};
const unsigned char kOnoffEditOrder[] = {0};
const SPanelItemRow kOnoffItems[] = {
    {kAudioInHole, 4, 15, "fIInp0"},
    {kCheckButton, 120, 12, "fCSwitch", 22, "On"},
    {kAudioOutHole, 238, 15, "fOOut0"},
};
}  // namespace

const SModuleTypeTable kOnoffType = {
    .fType = 76,
    .fBitmapID = 484,
    .fHintText = "On/off switch",
    .fDefName = "OnOff",
    .fPanelHight = 2,
    .fLoad = {3, 0, 1, 0, 0, 0, 4, 0, 0, 0, 23},
    .fParams = kOnoffParams,
    .fEditOrder = kOnoffEditOrder,
    .fItems = kOnoffItems,
};
