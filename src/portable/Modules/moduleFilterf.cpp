// Filter A: a one-pole low-pass filter with a static frequency. Its tables
// serve Filter B too.

#include "portable/Modules/FilterTypes.h"
#include "portable/Modules/ParamText.h"

using enum EPanelItemClass;

// This table and the two below sit outside any unnamed namespace because Filter B's type uses them
// too, so a changed row changes both filters.
const SModuleParamRow kOnePoleParams[1] = {
    {"Frequency", 127, 64, BindText(ParamText::OnePoleFreq)},
};
const unsigned char kOnePoleEditOrder[1] = {0};
// Deps<0> ties the text to parameter 0, Frequency, the one entry of the parameter table and of the
// edit order.
const SPanelItemRow kOnePoleItems[4] = {
    {kSmallKnob, 164, 5, "fCFrequency"},
    {kAudioInHole, 200, 8, "fIInp0"},
    {kAudioOutHole, 238, 8, "fOOut0"},
    {.fClass = kDefaultText, .fX = 110, .fY = 7, .fMember = "fDInfo0", .fWidth = 50, .fDeps = Deps<0>},
};

const SModuleTypeTable kFilterfType = {
    .fType = 86,
    .fBitmapID = 403,
    .fHintText = "Filter A, 6dB static LP filter",
    .fDefName = "FilterA",
    .fPanelHight = 2,
    .fLoad = {5, 0, 1, 0, 1, 1, 6, 0, 0, 0, 23},
    .fParams = kOnePoleParams,
    .fEditOrder = kOnePoleEditOrder,
    .fItems = kOnePoleItems,
};
