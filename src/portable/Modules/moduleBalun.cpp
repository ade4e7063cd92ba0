// Level shifter / inverter: the input shifted down or up, and inverted.

#include "portable/Modules/AudioTypes.h"
#include "portable/Modules/ParamText.h"

// Describes the level shifter as tables, with a word for each setting picked by value from a short
// list. Shift runs from 0 to 2 over no shift, down and up, and Invert from 0 to 1, so a list and
// its parameter's top value must grow together.
std::string CBModuleBalun::ParamTypeShift(unsigned char value) {
  return ParamText::FixedText(value, {"No shift", "Shift down", "Shift up"});
}

std::string CBModuleBalun::ParamTypeInvert(unsigned char value) {
  return ParamText::FixedText(value, {"No invert", "Invert"});
}

namespace {
using enum EPanelItemClass;
const SModuleParamRow kBalunParams[] = {
    {"Shift", 2, 2, BindText(CBModuleBalun::ParamTypeShift)},
    {"Invert", 1, 0, BindText(CBModuleBalun::ParamTypeInvert)},
};
// Invert (1) is listed ahead of Shift (0), the reverse of the parameter table.
const unsigned char kBalunEditOrder[] = {1, 0};
const SPanelItemRow kBalunItems[] = {
    {kAudioInHole, 4, 15, "fIInp0"},
    {kHorizontalBitmapRadioButton, 80, 12, "fCShift", 20, "", 3, 308},
    {kCheckButton, 160, 12, "fCInvert", 25, "Inv"},
    {kAudioOutHole, 238, 15, "fOOut0"},
};
}  // namespace

const SModuleTypeTable kBalunType = {
    .fType = 57,
    .fBitmapID = 426,
    .fHintText = "Level shifter / Inverter",
    .fDefName = "InvLevShift",
    .fPanelHight = 2,
    .fLoad = {4, 0, 1, 0, 1, 1, 5, 0, 0, 0, 27},
    .fParams = kBalunParams,
    .fEditOrder = kBalunEditOrder,
    .fItems = kBalunItems,
};
