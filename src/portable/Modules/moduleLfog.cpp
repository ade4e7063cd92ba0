// LFO Slave E: the panel of LFO Slave B; the synthesizer makes its own wave.

#include "portable/Modules/LfoTypes.h"

const SModuleTypeTable kLfogType = {
    .fType = 30,
    .fBitmapID = 466,
    .fHintText = "LFO Slave E",
    .fDefName = "LFOSlvE",
    .fPanelHight = 2,
    .fLoad = {0, 10, 1, 1, 0, 0, 0, 2, 2, 11, 24},
    .fParams = kLfodParams,
    .fEditOrder = kLfodEditOrder,
    .fItems = kLfodItems,
};
