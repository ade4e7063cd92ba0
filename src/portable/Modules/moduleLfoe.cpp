// LFO Slave C: the panel of LFO Slave B; the synthesizer makes its own wave.

#include "portable/Modules/LfoTypes.h"

const SModuleTypeTable kLfoeType = {
    .fType = 28,
    .fBitmapID = 464,
    .fHintText = "LFO Slave C",
    .fDefName = "LFOSlvC",
    .fPanelHight = 2,
    .fLoad = {0, 24, 1, 1, 0, 0, 0, 5, 2, 25, 24},
    .fParams = kLfodParams,
    .fEditOrder = kLfodEditOrder,
    .fItems = kLfodItems,
};
