// Mixer: three inputs summed, each with its level.

#include "portable/Modules/MixerTypes.h"

namespace {
using enum EPanelItemClass;
// Describes the mixer as constant tables, with kMixlType tying together the parameter rows, their
// edit order and the panel items. The three levels share one range, 0 to 127, and start at its
// top.
const SModuleParamRow kMixlParams[] = {
    {"Level 1", 127, 127},
    {"Level 2", 127, 127},
    {"Level 3", 127, 127},
};
// Entries are positions in kMixlParams, one for each row.
const unsigned char kMixlEditOrder[] = {0, 1, 2};
const SPanelItemRow kMixlItems[] = {
    {kAudioInHole, 20, 15, "fIInp0"},  {kSmallKnob, 40, 5, "fCLevel1"},
    {kAudioInHole, 75, 15, "fIInp1"},  {kSmallKnob, 95, 5, "fCLevel2"},
    {kAudioInHole, 130, 15, "fIInp2"}, {kSmallKnob, 150, 5, "fCLevel3"},
    {kAudioOutHole, 238, 15, "fOOut0"},
};
}  // namespace

const SModuleTypeTable kMixlType = {
    .fType = 19,
    .fBitmapID = 476,
    .fHintText = "3 inputs mixer",
    .fDefName = "Mixer",
    .fPanelHight = 2,
    .fLoad = {7, 0, 1, 0, 2, 1, 8, 0, 0, 0, 31},
    .fParams = kMixlParams,
    .fEditOrder = kMixlEditOrder,
    .fItems = kMixlItems,
};
