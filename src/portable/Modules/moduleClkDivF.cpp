// Fixed clock divider: three fixed divisions of a clock.

#include "portable/Modules/LogicTypes.h"

namespace {
using enum EPanelItemClass;
const SPanelItemRow kClkdivfItems[] = {
    {kLogicInHole, 120, 8, "fIInp0"},
    {kLogicInHole, 140, 8, "fIInp1"},
    {kLogicOutHole, 198, 8, "fOOut0"},
    {kLogicOutHole, 217, 7, "fOOut1"},
    {kLogicOutHole, 237, 7, "fOOut2"},
};
}  // namespace

const SModuleTypeTable kClkdivfType = {
    .fType = 77,
    .fBitmapID = 428,
    .fHintText = "Clock divider, fixed",
    .fDefName = "ClkDivFix",
    .fPanelHight = 2,
    .fLoad = {0, 26, 3, 0, 0, 0, 0, 6, 1, 27, 19},
    .fParams = {},
    .fEditOrder = {},
    .fItems = kClkdivfItems,
};
