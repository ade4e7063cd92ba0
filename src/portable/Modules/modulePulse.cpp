// Pulse: a rising edge starts a pulse of the set width.

#include "portable/Modules/LogicTypes.h"

namespace {
const SModuleParamRow kPulseParams[] = {{"Pulse wdth", 127, 64, BindText(ParamText::DelayTime)}};
}  // namespace

const SModuleTypeTable kPulseType = {
    .fType = 38,
    .fBitmapID = 420,
    .fHintText = "Pulse",
    .fDefName = "Pulse",
    .fPanelHight = 2,
    .fLoad = {0, 10, 1, 0, 0, 0, 0, 3, 2, 11, 23},
    .fParams = kPulseParams,
    .fEditOrder = kLogicEditOrder,
    .fItems = kLogicTimeItems,
};
