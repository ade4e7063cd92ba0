// Negative edge delay: a gate's falling edge comes out later.

#include "portable/Modules/LogicTypes.h"

const SModuleTypeTable kGatenegType = {
    .fType = 64,
    .fBitmapID = 456,
    .fHintText = "Negative edge delay",
    .fDefName = "NegEdgeDly",
    .fPanelHight = 2,
    .fLoad = {0, 8, 1, 0, 0, 0, 0, 2, 2, 9, 23},
    .fParams = kLogicTimeParams,
    .fEditOrder = kLogicEditOrder,
    .fItems = kLogicTimeItems,
};
