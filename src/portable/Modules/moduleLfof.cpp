// LFO Slave D: the panel of LFO Slave B; the synthesizer makes its own wave.

#include "portable/Modules/LfoTypes.h"

const SModuleTypeTable kLfofType = {
    .fType = 29,
    .fBitmapID = 465,
    .fHintText = "LFO Slave D",
    .fDefName = "LFOSlvD",
    .fPanelHight = 2,
    .fLoad = {0, 11, 1, 1, 0, 0, 0, 2, 2, 12, 24},
    .fParams = kLfodParams,
    .fEditOrder = kLfodEditOrder,
    .fItems = kLfodItems,
};
