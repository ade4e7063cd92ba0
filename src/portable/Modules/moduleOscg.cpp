// OSC Slave E: a slave oscillator with FM and a second audio input.

#include "portable/Modules/ParamText.h"
#include "portable/Modules/SlaveOscTypes.h"

namespace {
using enum EPanelItemClass;
// Describes OSC Slave E in constant tables joined by kOscgType. The parameter rows equal those of
// OSC Slave C, but the arrays are separate, so a change to one does not reach the other. The panel
// differs by an extra audio input and a shifted FM knob.
const SModuleParamRow kOscgParams[] = {
    {"Detune", 127, 64, BindText(ParamText::Sym)},
    {"Dtune fine", 127, 64, BindText(ParamText::Sym)},
    {"FM amount", 127, 0},
    {"Mute", 1, 0, BindText(ParamText::Mute)},
};
const unsigned char kOscgEditOrder[] = {0, 1, 2, 3};
// fIInp1 at 157 sits 18 units left of the FM knob at 175, while fIInp2 at 202 has no knob of its
// own.
const SPanelItemRow kOscgItems[] = {
    {kBigKnob, 90, 12, "fCDetune"},
    {kIndicatorKnob, 124, 12, "fCDetunefine"},
    {kSmallKnob, 175, 17, "fCFMamount"},
    {kCheckButton, 220, 26, "fCMute", 15, "M"},
    {kSlaveInHole, 5, 28, "fIInp0"},
    {kAudioInHole, 157, 19, "fIInp1"},
    {kAudioInHole, 202, 19, "fIInp2"},
    {kAudioOutHole, 238, 27, "fOOut0"},
    {.fClass = kSlaveOscText, .fX = 31, .fY = 15, .fMember = "fDInfo0", .fWidth = 55, .fDeps = Deps<0, 1>},
    {.fClass = kCustom, .fX = 64, .fY = 31, .fMember = "fDInfo1", .fDeps = Deps<0, 1>,
     .fCustom = ECustomItem::kPartialLeftRight},
};
}  // namespace

const SModuleTypeTable kOscgType = {
    .fType = 13,
    .fBitmapID = 412,
    .fHintText = "OSC Slave E",
    .fDefName = "OscSlvE",
    .fPanelHight = 3,
    .fLoad = {24, 0, 1, 1, 5, 2, 25, 0, 0, 0, 36},
    .fParams = kOscgParams,
    .fEditOrder = kOscgEditOrder,
    .fLinkedParams = kDetunePair,
    .fItems = kOscgItems,
};
