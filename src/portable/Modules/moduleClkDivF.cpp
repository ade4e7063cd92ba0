// Fixed clock divider: three fixed divisions of a clock.

#include "portable/Modules/LogicTypes.h"

namespace {
using enum EPanelItemClass;
// Describes a module with holes alone: two logic inputs and three logic outputs. With no control
// on the panel, the parameter and edit lists in the type record stay empty.
const SPanelItemRow kClkdivfItems[] = {
    {kLogicInHole, 120, 6, "fIInp0"},
    {kLogicInHole, 140, 6, "fIInp1"},
    {kLogicOutHole, 195, 6, "fOOut0"},
    {kLogicOutHole, 214, 6, "fOOut1"},
    {kLogicOutHole, 237, 6, "fOOut2"},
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
