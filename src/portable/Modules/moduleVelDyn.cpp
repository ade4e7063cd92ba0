// Signal shaper: the input through a logarithmic, linear or exponential
// curve.

#include "portable/Modules/AudioTypes.h"
#include "portable/Modules/ParamText.h"

// The list is indexed by value, so its five words must stay in step with the range 0 to 4 of
// Curve.
std::string CBModuleVeldyn::ParamTextCurve(unsigned char value) {
  return ParamText::FixedText(value, {"Log2", "Log1", "Lin", "Exp1", "Exp2"});
}

namespace {
using enum EPanelItemClass;
// The start value 2 picks "Lin", the middle curve.
const SModuleParamRow kVeldynParams[] = {
    {"Curve", 4, 2, BindText(CBModuleVeldyn::ParamTextCurve)},
};
const unsigned char kVeldynEditOrder[] = {0};
// The 5 is the number of radio buttons, one more than the highest value of Curve. The caption is
// empty because the buttons are drawn from bitmap 310.
const SPanelItemRow kVeldynItems[] = {
    {kAudioInHole, 4, 15, "fIInp0"},
    {kHorizontalBitmapRadioButton, 80, 12, "fCCurve", 20, "", 5, 310},
    {kAudioOutHole, 238, 15, "fOOut0"},
};
}  // namespace

const SModuleTypeTable kVeldynType = {
    .fType = 83,
    .fBitmapID = 506,
    .fHintText = "Signal shaper",
    .fDefName = "Shaper",
    .fPanelHight = 2,
    .fLoad = {15, 0, 1, 0, 3, 1, 17, 0, 0, 0, 23},
    .fParams = kVeldynParams,
    .fEditOrder = kVeldynEditOrder,
    .fItems = kVeldynItems,
};
