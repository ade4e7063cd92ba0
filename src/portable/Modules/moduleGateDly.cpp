// Positive edge delay: a gate's rising edge comes out later.

#include "portable/Modules/LogicTypes.h"

const SModuleTypeTable kGatedlyType = {
    .fType = 36,
    .fBitmapID = 454,
    .fHintText = "Positive edge delay",
    .fDefName = "PosEdgeDly",
    .fPanelHight = 2,
    .fLoad = {0, 8, 1, 0, 0, 0, 0, 2, 2, 9, 23},
    .fParams = kLogicTimeParams,
    .fEditOrder = kLogicEditOrder,
    .fItems = kLogicTimeItems,
};
