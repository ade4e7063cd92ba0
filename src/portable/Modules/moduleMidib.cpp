// Keyboard (patch): the keyboard's notes, once for the patch.

#include "portable/Modules/InOutTypes.h"
#include "portable/Modules/TableModule.h"

namespace {
using enum EPanelItemClass;
// The kinds of output and their member names come in the same order as in the voice keyboard, but
// the holes are 62 units apart, on a panel of height 3 where the other has 2.
const SPanelItemRow kMidibItems[] = {
    {kControlOutHole, 42, 27, "fOOut1"},
    {kLogicOutHole, 104, 27, "fOOut2"},
    {kControlOutHole, 166, 27, "fOOut3"},
    {kControlOutHole, 228, 27, "fOOut4"},
};
}  // namespace

const SModuleTypeTable kMidibType = {
    .fType = 63,
    .fBitmapID = 473,
    .fHintText = "Keyboard - Patch",
    .fDefName = "KbdPatch",
    .fPanelHight = 3,
    .fLoad = {0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 19},
    .fParams = {},
    .fEditOrder = {},
    .fItems = kMidibItems,
};
