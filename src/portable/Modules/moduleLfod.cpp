// LFO Slave B: a slave LFO with a rate multiplier only. Its layout serves
// the other small slave LFOs and the slave random generators.

#include "portable/Modules/LfoTypes.h"
#include "portable/Modules/ParamText.h"

using enum EPanelItemClass;

const SModuleParamRow kLfodParams[1] = {
    {"Rate mul", 127, 64, BindText(ParamText::LfoRateMult)},
};
const unsigned char kLfodEditOrder[1] = {0};
const SPanelItemRow kLfodItems[5] = {
    {kSmallKnob, 181, 5, "fCRatemul"},
    {kSlaveInHole, 112, 8, "fIInp0"},
    {kControlOutHole, 238, 12, "fOOut0"},
    {.fClass = kSlaveLfoText, .fX = 131, .fY = 7, .fMember = "fDInfo0", .fWidth = 47, .fDeps = Deps<0>},
    {.fClass = kGreenLed, .fX = 241, .fY = 3, .fMember = "fDInfo1", .fLed = kModuleLed},
};

const SModuleTypeTable kLfodType = {
    .fType = 27,
    .fBitmapID = 463,
    .fHintText = "LFO Slave B",
    .fDefName = "LFOSlvB",
    .fPanelHight = 2,
    .fLoad = {0, 11, 1, 1, 0, 0, 0, 1, 2, 12, 24},
    .fParams = kLfodParams,
    .fEditOrder = kLfodEditOrder,
    .fItems = kLfodItems,
};
