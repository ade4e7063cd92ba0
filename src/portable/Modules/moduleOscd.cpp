// OSC Slave B: a slave pulse oscillator with modulated pulse width.

#include "portable/Modules/ParamText.h"
#include "portable/Modules/SlaveOscTypes.h"

namespace {
using enum EPanelItemClass;
// Describes OSC Slave B in constant tables joined by kOscdType. Its pitch is given as a coarse and
// a fine detune, both starting at the middle value 64, and it takes a slave input where OSC A, B
// and C have a slave output.
const SModuleParamRow kOscdParams[] = {
    {"Detune", 127, 64, BindText(ParamText::Sym)},
    {"Dtune fine", 127, 64, BindText(ParamText::Sym)},
    {"Pulse wdth", 127, 64, BindText(ParamText::PulseWidth)},
    {"Pulse w MA", 127, 0},
    {"Mute", 1, 0, BindText(ParamText::Mute)},
};
const unsigned char kOscdEditOrder[] = {0, 1, 2, 3, 4};
// Both read-outs depend on rows 0 and 1, the two detunes. A kCustom item gets its kind from
// fCustom, here kPartialLeftRight, and gives no width.
const SPanelItemRow kOscdItems[] = {
    {kBigKnob, 90, 12, "fCDetune"},
    {kIndicatorKnob, 124, 12, "fCDetunefine"},
    {kIndicatorKnob, 195, 9, "fCPulsewidth"},
    {kSmallKnob, 173, 17, "fCPWMA"},
    {kCheckButton, 222, 27, "fCMute", 15, "M"},
    {kSlaveInHole, 5, 28, "fIInp0"},
    {kAudioInHole, 155, 20, "fIInp1"},
    {kAudioOutHole, 238, 25, "fOOut0"},
    {.fClass = kSlaveOscText, .fX = 31, .fY = 15, .fMember = "fDInfo0", .fWidth = 55, .fDeps = Deps<0, 1>},
    {.fClass = kCustom, .fX = 64, .fY = 31, .fMember = "fDInfo1", .fDeps = Deps<0, 1>,
     .fCustom = ECustomItem::kPartialLeftRight},
};
}  // namespace

const SModuleTypeTable kOscdType = {
    .fType = 10,
    .fBitmapID = 409,
    .fHintText = "OSC Slave B",
    .fDefName = "OscSlvB",
    .fPanelHight = 3,
    .fLoad = {56, 0, 1, 1, 3, 5, 79, 0, 0, 0, 40},
    .fParams = kOscdParams,
    .fEditOrder = kOscdEditOrder,
    .fLinkedParams = kDetunePair,
    .fItems = kOscdItems,
};
