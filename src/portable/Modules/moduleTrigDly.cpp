// Logic delay: the whole logic signal comes out later.

#include "portable/Modules/LogicTypes.h"

const SModuleTypeTable kTrigdlyType = {
    .fType = 37,
    .fBitmapID = 503,
    .fHintText = "Logic delay",
    .fDefName = "LogicDelay",
    .fPanelHight = 2,
    .fLoad = {0, 19, 1, 0, 0, 0, 0, 2, 4, 20, 23},
    .fParams = kLogicTimeParams,
    .fEditOrder = kLogicEditOrder,
    .fItems = kLogicTimeItems,
};
