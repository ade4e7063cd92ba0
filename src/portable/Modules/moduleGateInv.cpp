// Logic inverter.

#include "portable/Modules/LogicTypes.h"

namespace {
using enum EPanelItemClass;
// With no parameters to show, the panel is just an input and an output, and neither row needs a
// Deps list.
const SPanelItemRow kGateinvItems[] = {
    {kLogicInHole, 200, 8, "fIInp0"},
    {kLogicOutHole, 238, 8, "fOOut0"},
};
}  // namespace

const SModuleTypeTable kGateinvType = {
    .fType = 70,
    .fBitmapID = 455,
    .fHintText = "Logic inverter",
    .fDefName = "LogicInv",
    .fPanelHight = 2,
    .fLoad = {0, 5, 1, 0, 0, 0, 0, 1, 0, 6, 19},
    .fParams = {},
    .fEditOrder = {},
    .fItems = kGateinvItems,
};
