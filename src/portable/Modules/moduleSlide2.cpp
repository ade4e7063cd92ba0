// Portamento B: a control signal gliding to each new value.

#include "portable/Modules/CtrlTypes.h"

const SModuleTypeTable kSlide2Type = {
    .fType = 16,
    .fBitmapID = 498,
    .fHintText = "PortamentoB",
    .fDefName = "PortamentoB",
    .fPanelHight = 2,
    .fLoad = {0, 16, 1, 0, 0, 0, 0, 2, 3, 17, 23},
    .fParams = kPortamentoParams,
    .fEditOrder = kPortamentoEditOrder,
    .fItems = kPortamentoItems,
};
