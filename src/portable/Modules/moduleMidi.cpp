// Keyboard (voice): the keyboard's notes into the patch.

#include "portable/Modules/InOutTypes.h"
#include "portable/Modules/TableModule.h"

namespace {
using enum EPanelItemClass;
// The output members count from fOOut1, not from fOOut0. The holes are 38 units apart, and the
// second is a logic output among control outputs.
const SPanelItemRow kMidiItems[] = {
    {kControlOutHole, 124, 6, "fOOut1"},
    {kLogicOutHole, 162, 6, "fOOut2"},
    {kControlOutHole, 200, 6, "fOOut3"},
    {kControlOutHole, 238, 6, "fOOut4"},
};
}  // namespace

// Nothing can be set here, so parameters and edit order are both empty.
const SModuleTypeTable kMidiType = {
    .fType = 1,
    .fBitmapID = 472,
    .fHintText = "Keyboard - voice",
    .fDefName = "Keyboard",
    .fPanelHight = 2,
    .fLoad = {0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 19},
    .fParams = {},
    .fEditOrder = {},
    .fItems = kMidiItems,
};
