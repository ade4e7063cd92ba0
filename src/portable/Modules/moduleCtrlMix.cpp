// Control signal mixer: two control inputs, each invertible, mixed on a
// linear or exponential scale.

#include "portable/Modules/CtrlTypes.h"

// Describes the mixer as tables, with two parameters for each input and one for the scale. Invert
// and Level alternate, so the first input has parameters 0 and 1, the second has 2 and 3, and
// Shape is 4.
std::string CBModuleCtrlmix::ParamTextShape(unsigned char value) { return value == 0 ? "Exp" : "Lin"; }

namespace {
using enum EPanelItemClass;
const SModuleParamRow kCtrlmixParams[] = {
    {"Invert 1", 1, 0, BindText(ParamText::OnOff)},
    {"Level 1", 127, 127},
    {"Invert 2", 1, 0, BindText(ParamText::OnOff)},
    {"Level 2", 127, 127},
    {"Shape", 1, 0, BindText(CBModuleCtrlmix::ParamTextShape), kNotMorphable},
};
const unsigned char kCtrlmixEditOrder[] = {0, 1, 2, 3, 4};
// The Shape button is captioned Lin to agree with the text for value 1; 0 reads Exp. The controls
// must keep the alternating order, or an Invert button would drive a level.
const SPanelItemRow kCtrlmixItems[] = {
    {kCheckButton, 94, 8, "fCInvert1", 20, "Inv"},
    {kSmallKnob, 116, 4, "fCLevel1"},
    {kCheckButton, 158, 8, "fCInvert2", 20, "Inv"},
    {kSmallKnob, 180, 4, "fCLevel2"},
    {kCheckButton, 208, 8, "fCShape", 20, "Lin"},
    {kControlInHole, 78, 9, "fIInp0"},
    {kControlInHole, 141, 10, "fIInp1"},
    {kControlOutHole, 237, 10, "fOOut0"},
};
}  // namespace

const SModuleTypeTable kCtrlmixType = {
    .fType = 66,
    .fBitmapID = 434,
    .fHintText = "Control signal mixer",
    .fDefName = "ControlMixer",
    .fPanelHight = 2,
    .fLoad = {0, 5, 1, 0, 0, 0, 0, 1, 1, 6, 39},
    .fParams = kCtrlmixParams,
    .fEditOrder = kCtrlmixEditOrder,
    .fItems = kCtrlmixItems,
};
