// 4-1 switch: one of four inputs, each with its level, to the output.

#include "portable/Modules/MixerTypes.h"
#include "portable/Modules/ParamText.h"

namespace {
using enum EPanelItemClass;
// The selector's values 0 to 3 stand for the four inputs, and the levels follow at indices 1 to 4,
// so input n, counted from 0, has its level at n + 1.
const SModuleParamRow kKnobmuxParams[] = {
    {"Input sel", 3, 0, BindText(ParamText::Enum)},
    {"Level 1", 127, 127},
    {"Level 2", 127, 127},
    {"Level 3", 127, 127},
    {"Level 4", 127, 127},
    {"Mute", 1, 0, BindText(ParamText::Mute)},
};
const unsigned char kKnobmuxEditOrder[] = {0, 1, 2, 3, 4, 5};
// Hole and knob pairs repeat every 40 units: the holes are at 4, 44, 84 and 124, with each knob 14
// further right. Leaving out the holes, the controls still come in parameter order, from the
// selector to Mute.
const SPanelItemRow kKnobmuxItems[] = {
    {kHorizontalRadioButton, 170, 16, "fCInputsel", 15, "1,2,3,4", 4},
    {kAudioInHole, 4, 28, "fIInp0"},   {kSmallKnob, 18, 16, "fCLevel1"},
    {kAudioInHole, 44, 28, "fIInp1"},  {kSmallKnob, 58, 16, "fCLevel2"},
    {kAudioInHole, 84, 28, "fIInp2"},  {kSmallKnob, 98, 16, "fCLevel3"},
    {kAudioInHole, 124, 28, "fIInp3"}, {kSmallKnob, 138, 16, "fCLevel4"},
    {kCheckButton, 170, 27, "fCMute", 15, "M"},
    {kAudioOutHole, 238, 30, "fOOut0"},
};
}  // namespace

const SModuleTypeTable kKnobmuxType = {
    .fType = 79,
    .fBitmapID = 459,
    .fHintText = "4-1 Switch",
    .fDefName = "4-1Switch",
    .fPanelHight = 3,
    .fLoad = {8, 0, 1, 0, 4, 2, 8, 0, 0, 0, 43},
    .fParams = kKnobmuxParams,
    .fEditOrder = kKnobmuxEditOrder,
    .fItems = kKnobmuxItems,
};
