// Filter B: a one-pole high-pass filter with a static frequency; its
// parameter and panel are those of Filter A.

#include "portable/Modules/FilterTypes.h"

const SModuleTypeTable kFiltergType = {
    .fType = 87,
    .fBitmapID = 404,
    .fHintText = "Filter B, 6dB static HP filter",
    .fDefName = "FilterB",
    .fPanelHight = 2,
    .fLoad = {8, 0, 1, 0, 1, 2, 9, 0, 0, 0, 23},
    .fParams = kOnePoleParams,
    .fEditOrder = kOnePoleEditOrder,
    .fItems = kOnePoleItems,
};
