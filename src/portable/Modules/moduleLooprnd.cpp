// Clocked pattern generator: a repeating random pattern chosen by pattern
// and bank, as many steps long as set.

#include "Core/Foundation/Debug.h"
#include "portable/Modules/LfoTypes.h"
#include "portable/Modules/ParamText.h"
#include "portable/Utility/AssortedUtils.h"

// Gives the texts for the step count and the delta and declares the pattern generator's tables.
// The panel shows pattern, bank and steps as text, through indices 0, 1 and 3 of the parameter
// table. The edit order visits Step before Delta, but that does not renumber them: Step is still
// parameter 3.
std::string CBModuleLooprnd::ParamTextSteps(unsigned char value) {
  // The stored value is one less than the number of steps, so 15 reads 16 and 127 reads 128. A 0
  // would mean one step and reads Off.
  return value == 0 ? "Off" : Utils::IntToStr(int32_t(value) + 1);
}

std::string CBModuleLooprnd::ParamTextColor(unsigned char value) {
  // A value above 1 is reported here and, if _Assert returns, still gets the text Low.
  if (value > 1) _Assert("moduleLoopRnd", __LINE__);
  return value == 0 ? "High" : "Low";
}

namespace {
using enum EPanelItemClass;
const SModuleParamRow kLooprndParams[] = {
    {"Pattern", 127, 0},
    {"Bank", 127, 0},
    {"Delta", 1, 0, BindText(CBModuleLooprnd::ParamTextColor)},
    {"Step", 127, 15, BindText(CBModuleLooprnd::ParamTextSteps)},
    {"Mono", 1, 0, BindText(ParamText::OnOff)},
};
// Step before Delta.
const unsigned char kLooprndEditOrder[] = {0, 1, 3, 2, 4};
// The Delta parameter's button is the member fCColor, and its label Low is the text for value 1.
const SPanelItemRow kLooprndItems[] = {
    {kMediumKnob, 102, 31, "fCPattern"},
    {kMediumKnob, 141, 31, "fCBank"},
    {kCheckButton, 227, 14, "fCColor", 25, "Low"},
    {kUpDownButton, 203, 16, "fCStep"},
    {kCheckButton, 181, 41, "fCMono", 28, "Mono"},
    {kLogicInHole, 8, 41, "fIInp0"},
    {kLogicInHole, 35, 41, "fIInp1"},
    {kControlInHole, 73, 25, "fIInp2"},
    {kControlOutHole, 238, 42, "fOOut0"},
    {.fClass = kDefaultText, .fX = 177, .fY = 19, .fMember = "fDInfo0", .fWidth = 25, .fDeps = Deps<3>},
    {.fClass = kDefaultText, .fX = 101, .fY = 14, .fMember = "fDInfo1", .fWidth = 25, .fDeps = Deps<0>},
    {.fClass = kDefaultText, .fX = 140, .fY = 14, .fMember = "fDInfo2", .fWidth = 25, .fDeps = Deps<1>},
};
}  // namespace

const SModuleTypeTable kLooprndType = {
    .fType = 99,
    .fBitmapID = 469,
    .fHintText = "Clocked pattern generator",
    .fDefName = "PatternGen",
    .fPanelHight = 4,
    .fLoad = {0, 73, 1, 0, 0, 0, 0, 7, 5, 56, 39},
    .fParams = kLooprndParams,
    .fEditOrder = kLooprndEditOrder,
    .fItems = kLooprndItems,
};
