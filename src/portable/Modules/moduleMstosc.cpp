// Master oscillator: a pitch for slave oscillators, with no sound of its own.

#include "portable/Modules/OscTypes.h"
#include "portable/Modules/ParamText.h"

namespace {
using enum EPanelItemClass;
// Builds the master oscillator's description from constant rows that kMstoscType collects. A row's
// position serves as its parameter number: the edit order and the Deps list refer to it, so moving
// a row means changing them too.
const SModuleParamRow kMstoscParams[] = {
    {"Freq coars", 127, 64, BindText(ParamText::SemitoneKey)},
    {"Freq fine", 127, 64, BindText(ParamText::Sym)},
    {"KBT", 127, 1, BindText(ParamText::KBTOnOff)},
    {"Pitch MA 1", 127, 0},
    {"Pitch MA 2", 127, 0},
};
const unsigned char kMstoscEditOrder[] = {0, 1, 2, 3, 4};
// Deps<0, 1> ties the pitch read-out to the coarse and fine rows. Each modulation input sits 18
// units left of its knob, 158 beside 176 and 200 beside 218.
const SPanelItemRow kMstoscItems[] = {
    {kBigKnob, 90, 12, "fCFreqcoarse"},
    {kIndicatorKnob, 124, 12, "fCFreqfine"},
    {kCheckButton, 227, 3, "fCKBT", 25, "KBT"},
    {kSmallKnob, 176, 20, "fCPitchMA"},
    {kSmallKnob, 218, 20, "fCPitchMA1"},
    {kControlInHole, 158, 22, "fIInp0"},
    {kControlInHole, 200, 22, "fIInp1"},
    {kSlaveOutHole, 5, 28, "fOOut0"},
    {.fClass = kMasterOscText, .fX = 33, .fY = 20, .fMember = "fDInfo0", .fWidth = 55, .fDeps = Deps<0, 1>},
};
}  // namespace

const SModuleTypeTable kMstoscType = {
    .fType = 97,
    .fBitmapID = 479,
    .fHintText = "Master Oscillator",
    .fDefName = "MasterOsc",
    .fPanelHight = 3,
    .fLoad = {0, 24, 1, 1, 0, 0, 0, 3, 2, 25, 40},
    .fParams = kMstoscParams,
    .fEditOrder = kMstoscEditOrder,
    .fLinkedParams = kPitchPair,
    .fItems = kMstoscItems,
};
