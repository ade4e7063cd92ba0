// Random step generator: random steps at a rate taken from a master LFO.

#include "portable/Modules/LfoTypes.h"

const SModuleTypeTable kRandombType = {
    .fType = 34,
    .fBitmapID = 487,
    .fHintText = "Random step generator",
    .fDefName = "RndStepGen",
    .fPanelHight = 2,
    .fLoad = {0, 19, 1, 1, 0, 0, 0, 3, 5, 23, 24},
    .fParams = kLfodParams,
    .fEditOrder = kLfodEditOrder,
    .fItems = kLfodItems,
};
