// Logic processor: AND, OR or XOR of two logic inputs.

#include "portable/Modules/LogicTypes.h"

// Names the logic operation and declares the module's parameter and panel. The value picks both
// the text and the radio button, so the button labels must keep the order of the tests below. The
// edit order is the one the edge delays use.
std::string CBModuleLogic::ParamTextType(unsigned char value) {
  // Values above 1 all read XOR, though the parameter stops at 2.
  return value == 0 ? "AND" : value == 1 ? "OR" : "XOR";
}

namespace {
using enum EPanelItemClass;
const SModuleParamRow kLogicParams[] = {{"Type", 2, 0, BindText(CBModuleLogic::ParamTextType)}};
const SPanelItemRow kLogicItems[] = {
    {kHorizontalRadioButton, 90, 7, "fCType", 27, "AND,OR,XOR", 3},
    {kLogicInHole, 179, 6, "fIInp0"},
    {kLogicInHole, 200, 6, "fIInp1"},
    {kLogicOutHole, 238, 6, "fOOut0"},
};
}  // namespace

const SModuleTypeTable kLogicType = {
    .fType = 73,
    .fBitmapID = 468,
    .fHintText = "Logic processor",
    .fDefName = "LogicProc",
    .fPanelHight = 2,
    .fLoad = {0, 8, 1, 0, 0, 0, 0, 1, 0, 9, 23},
    .fParams = kLogicParams,
    .fEditOrder = kLogicEditOrder,
    .fItems = kLogicItems,
};
