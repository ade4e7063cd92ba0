// OSC Slave C: a slave sine oscillator with FM. OSC Slave D shares its
// parameters and panel.

#include "portable/Modules/ParamText.h"
#include "portable/Modules/SlaveOscTypes.h"

using enum EPanelItemClass;

// Holds the parameters, edit order and panel for two modules: kOsceType uses them here and
// kOscfType uses the same arrays for OSC Slave D. They therefore stand outside an unnamed
// namespace, and a change to a row or an item shows in both modules.
const SModuleParamRow kOsceParams[4] = {
    {"Detune", 127, 64, BindText(ParamText::Sym)},
    {"Dtune fine", 127, 64, BindText(ParamText::Sym)},
    {"FM amount", 127, 0},
    {"Mute", 1, 0, BindText(ParamText::Mute)},
};
const unsigned char kOsceEditOrder[4] = {0, 1, 2, 3};
// The size is written out, so it must grow with the list: a tenth row would not compile under 9,
// and a removed one would leave an empty row at the end.
const SPanelItemRow kOsceItems[9] = {
    {kBigKnob, 90, 12, "fCDetune"},
    {kIndicatorKnob, 124, 12, "fCDetunefine"},
    {kSmallKnob, 184, 16, "fCFMamount"},
    {kCheckButton, 220, 26, "fCMute", 15, "M"},
    {kSlaveInHole, 5, 28, "fIInp0"},
    {kAudioInHole, 166, 18, "fIInp1"},
    {kAudioOutHole, 238, 27, "fOOut0"},
    {.fClass = kSlaveOscText, .fX = 31, .fY = 15, .fMember = "fDInfo0", .fWidth = 55, .fDeps = Deps<0, 1>},
    {.fClass = kCustom, .fX = 64, .fY = 31, .fMember = "fDInfo1", .fDeps = Deps<0, 1>,
     .fCustom = ECustomItem::kPartialLeftRight},
};

const SModuleTypeTable kOsceType = {
    .fType = 11,
    .fBitmapID = 410,
    .fHintText = "OSC Slave C",
    .fDefName = "OscSlvC",
    .fPanelHight = 3,
    .fLoad = {47, 0, 1, 1, 2, 3, 64, 0, 0, 0, 36},
    .fParams = kOsceParams,
    .fEditOrder = kOsceEditOrder,
    .fLinkedParams = kDetunePair,
    .fItems = kOsceItems,
};
