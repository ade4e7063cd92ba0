// Expander: gain reduction below a threshold and a gate with hold; the
// compressor's twin (its panel, Blink and time and ratio texts).

#include "portable/Modules/AudioTypes.h"
#include "portable/Modules/ParamText.h"
#include "portable/Modules/TableModule.h"
#include "portable/Utility/AssortedUtils.h"

// Serves both "Threshold" and "Gate". Zero means off; otherwise the value is a level 84 below
// itself, so 1 reads "-83dB" and the default threshold 24 "-60dB". The row maxima set the top
// ends: 84 gives "0dB", and 72 for the gate "-12dB".
std::string CBModuleExpand::ParTextExp(unsigned char value) {
  return value == 0 ? "Off" : Utils::IntToStr(int32_t(value) - 84) + "dB";
}

// Four milliseconds a step, so 1 reads "4m" and 127 "508m"; 0 reads "Off" rather than "0m".
std::string CBModuleExpand::ParTextHold(unsigned char value) {
  return value == 0 ? "Off" : Utils::IntToStr(int32_t(value) * 4) + "m";
}

namespace {
using enum EPanelItemClass;
// Every row is barred from morphing, and that has to be said row by row.
const SModuleParamRow kExpandParams[] = {
    {"Attack", 127, 0, BindText(CBModuleExpand::ParTextAtk), kNotMorphable},
    {"Release", 127, 20, BindText(CBModuleExpand::ParTextRls), kNotMorphable},
    {"Threshold", 84, 24, BindText(CBModuleExpand::ParTextExp), kNotMorphable},
    {"Ratio", 66, 20, BindText(CBModuleExpand::ParTextXpr), kNotMorphable},
    {"Gate", 72, 0, BindText(CBModuleExpand::ParTextExp), kNotMorphable},
    {"Gate Hold", 127, 0, BindText(CBModuleExpand::ParTextHold), kNotMorphable},
    {"SC Active", 1, 0, BindText(ParamText::OnOff), kNotMorphable},
    {"SC Monitor", 1, 0, BindText(ParamText::OnOff), kNotMorphable},
    {"Bypass", 1, 0, BindText(ParamText::OnOff), kNotMorphable},
};
const unsigned char kExpandEditOrder[] = {0, 1, 2, 3, 4, 5, 6, 7, 8};

// A named array because a string literal cannot be a template argument, while a constexpr array
// with static storage can.
constexpr char kExpandTrace[] = "Expander";
using CModuleExpand = TModuleDynamics<kExpanderGraph, kExpanderMeter, kExpandTrace>;
}  // namespace

// kDynamicsItems must be given the same graph and meter as CModuleExpand above, so that the panel
// rows and the class that builds them agree.
const SModuleTypeTable kExpandType = {
    .fType = 105,
    .fBitmapID = 449,
    .fHintText = "Expander",
    .fDefName = "Expander",
    .fPanelHight = 7,
    .fLoad = {65, 0, 2, 0, 10, 9, 66, 0, 0, 0, 55},
    .fParams = kExpandParams,
    .fEditOrder = kExpandEditOrder,
    .fItems = kDynamicsItems<kExpanderGraph, kExpanderMeter>,
    .fBuildModule = BuildPanel<CModuleExpand>,
};
