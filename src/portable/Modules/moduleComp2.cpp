// Compare: a logic output from two control inputs compared.

#include "portable/Modules/LogicTypes.h"

namespace {
using enum EPanelItemClass;
// Lays out two control inputs and one logic output and puts them in a type record; there is no
// control, so the parameter and edit lists are empty.
const SPanelItemRow kCompare2Items[] = {
    {kControlInHole, 180, 6, "fIInp0"},
    {kControlInHole, 200, 6, "fIInp1"},
    {kLogicOutHole, 238, 6, "fOOut0"},
};
}  // namespace

const SModuleTypeTable kCompare2Type = {
    .fType = 89,
    .fBitmapID = 430,
    .fHintText = "Compare",
    .fDefName = "CompareAB",
    .fPanelHight = 2,
    .fLoad = {0, 5, 1, 0, 0, 0, 0, 0, 0, 6, 19},
    .fParams = {},
    .fEditOrder = {},
    .fItems = kCompare2Items,
};
