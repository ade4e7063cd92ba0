// 1-4 switch: the input, at its level, to one of four outputs.

#include "portable/Modules/MixerTypes.h"
#include "portable/Modules/ParamText.h"

namespace {
using enum EPanelItemClass;
// The selector runs from 0 to 3, one value for each of the four outputs.
const SModuleParamRow kKnobdemuxParams[] = {
    {"Output sel", 3, 0, BindText(ParamText::Enum)},
    {"Input levl", 127, 127},
    {"Mute", 1, 0, BindText(ParamText::Mute)},
};
// The entries are indices into the parameter table, so a new row there needs its index here.
const unsigned char kKnobdemuxEditOrder[] = {0, 1, 2};
// The 4 after the labels is the number of buttons, one more than the selector's highest value. A
// change to the number of outputs touches this count, the labels, the output rows and the
// parameter.
const SPanelItemRow kKnobdemuxItems[] = {
    {kHorizontalRadioButton, 60, 16, "fCOutputsel", 15, "1,2,3,4,", 4},
    {kSmallKnob, 20, 16, "fCInputlevl"},
    {kCheckButton, 60, 27, "fCMute", 15, "M"},
    {kAudioInHole, 4, 28, "fIInp0"},
    {kAudioOutHole, 150, 30, "fOOut0"},
    {kAudioOutHole, 180, 30, "fOOut1"},
    {kAudioOutHole, 208, 30, "fOOut2"},
    {kAudioOutHole, 238, 30, "fOOut3"},
};
}  // namespace

const SModuleTypeTable kKnobdemuxType = {
    .fType = 88,
    .fBitmapID = 458,
    .fHintText = "1-4 Switch",
    .fDefName = "1-4Switch",
    .fPanelHight = 3,
    .fLoad = {7, 0, 4, 0, 1, 0, 8, 0, 0, 0, 31},
    .fParams = kKnobdemuxParams,
    .fEditOrder = kKnobdemuxEditOrder,
    .fItems = kKnobdemuxItems,
};
