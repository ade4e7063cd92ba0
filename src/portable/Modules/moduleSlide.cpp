// Portamento A: a control signal gliding to each new value.

#include "portable/Modules/CtrlTypes.h"

const SModuleTypeTable kSlideType = {
    .fType = 48,
    .fBitmapID = 497,
    .fHintText = "PortamentoA",
    .fDefName = "PortamentoA",
    .fPanelHight = 2,
    .fLoad = {0, 14, 1, 0, 0, 0, 0, 1, 3, 15, 23},
    .fParams = kPortamentoParams,
    .fEditOrder = kPortamentoEditOrder,
    .fItems = kPortamentoItems,
};
