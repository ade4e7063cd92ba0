// OSC Slave D: the parameters and panel of OSC Slave C, another sound.

#include "portable/Modules/SlaveOscTypes.h"

const SModuleTypeTable kOscfType = {
    .fType = 12,
    .fBitmapID = 411,
    .fHintText = "OSC Slave D",
    .fDefName = "OscSlvD",
    .fPanelHight = 3,
    .fLoad = {46, 0, 1, 1, 2, 3, 47, 0, 0, 0, 36},
    .fParams = kOsceParams,
    .fEditOrder = kOsceEditOrder,
    .fLinkedParams = kDetunePair,
    .fItems = kOsceItems,
};
