// Clocked random step generator: a new random value on every clock, white
// or coloured.

#include "portable/Modules/LfoTypes.h"
#include "portable/Modules/ParamText.h"

// Names the colour setting and describes the clocked random generator in tables joined by
// kRandomaType. ParamTextColor gives "White" for 0 and "Colored" for other values. Both parameters
// are two-state switches starting at 0, and a logic input takes the clock.
std::string CBModuleRandoma::ParamTextColor(unsigned char value) { return value == 0 ? "White" : "Colored"; }

namespace {
using enum EPanelItemClass;
// Mono is marked kNotMorphable, Color is not. Its check button is called fCVoicesync.
const SModuleParamRow kRandomaParams[] = {
    {"Mono", 1, 0, BindText(ParamText::OnOff), kNotMorphable},
    {"Color", 1, 0, BindText(CBModuleRandoma::ParamTextColor)},
};
const unsigned char kRandomaEditOrder[] = {0, 1};
const SPanelItemRow kRandomaItems[] = {
    {kCheckButton, 108, 7, "fCVoicesync", 28, "Mono"},
    {kCheckButton, 138, 7, "fCColor", 28, "Col"},
    {kLogicInHole, 200, 6, "fIInp0"},
    {kControlOutHole, 238, 6, "fOOut0"},
};
}  // namespace

const SModuleTypeTable kRandomaType = {
    .fType = 33,
    .fBitmapID = 486,
    .fHintText = "Clocked random step generator",
    .fDefName = "ClkRndGen",
    .fPanelHight = 2,
    .fLoad = {0, 19, 1, 0, 0, 0, 0, 3, 4, 22, 27},
    .fParams = kRandomaParams,
    .fEditOrder = kRandomaEditOrder,
    .fItems = kRandomaItems,
};
