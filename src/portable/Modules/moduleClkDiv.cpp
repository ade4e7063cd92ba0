// Clock divider: the number of cycles set on the panel.

#include "portable/Modules/LogicTypes.h"

namespace {
using enum EPanelItemClass;
// Describes a divider with one parameter, set by an up-down button and repeated as text by a
// read-out that depends on parameter 0.
const SModuleParamRow kClkdivParams[] = {{"Cycles", 127, 0, BindText(ParamText::Enum)}};
const SPanelItemRow kClkdivItems[] = {
    {kUpDownButton, 160, 4, "fCCycles"},
    {kLogicInHole, 179, 6, "fIInp0"},
    {kLogicInHole, 200, 6, "fIInp1"},
    {kLogicOutHole, 238, 6, "fOOut0"},
    {.fClass = kDefaultText, .fX = 130, .fY = 7, .fMember = "fDInfo0", .fWidth = 26, .fDeps = Deps<0>},
};
}  // namespace

// The edit order is a shared list, also used by the level comparator, which has a single parameter
// too.
const SModuleTypeTable kClkdivType = {
    .fType = 69,
    .fBitmapID = 427,
    .fHintText = "Clock divider",
    .fDefName = "ClkDiv",
    .fPanelHight = 2,
    .fLoad = {0, 19, 1, 0, 0, 0, 0, 7, 1, 20, 23},
    .fParams = kClkdivParams,
    .fEditOrder = kLogicEditOrder,
    .fItems = kClkdivItems,
};
