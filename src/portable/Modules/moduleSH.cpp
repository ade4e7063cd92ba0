// Sample and hold: the audio input held at each logic trigger.

#include "portable/Modules/AudioTypes.h"

namespace {
using enum EPanelItemClass;
const SPanelItemRow kShItems[] = {
    {kLogicInHole, 4, 15, "fIInp0"},
    {kAudioInHole, 33, 15, "fIInp1"},
    {kAudioOutHole, 238, 15, "fOOut0"},
};
}  // namespace

const SModuleTypeTable kShType = {
    .fType = 53,
    .fBitmapID = 496,
    .fHintText = "Sample and hold",
    .fDefName = "Sample&Hold",
    .fPanelHight = 2,
    .fLoad = {8, 0, 1, 0, 0, 1, 9, 0, 0, 0, 19},
    .fParams = {},
    .fEditOrder = {},
    .fItems = kShItems,
};
