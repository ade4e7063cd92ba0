// Osc Slave FM: a slave sine oscillator for frequency modulation, with a
// switch three octaves down.

#include "portable/Modules/ParamText.h"
#include "portable/Modules/SlaveOscTypes.h"

namespace {
using enum EPanelItemClass;
// Describes the FM slave oscillator in constant tables joined by kOscopType. The octave switch is
// a parameter of its own at row 2, so the detune rows keep positions 0 and 1, which the two
// read-outs depend on. That switch starts at 0 and is the one row marked kNotMorphable.
const SModuleParamRow kOscopParams[] = {
    {"Detune", 127, 64, BindText(ParamText::Sym)},
    {"Detun Fine", 127, 64, BindText(ParamText::Sym)},
    {"-3 Oct", 1, 0, BindText(ParamText::OnOff), kNotMorphable},
    {"FM Amount", 127, 0},
    {"Mute", 1, 0, BindText(ParamText::Mute)},
};
const unsigned char kOscopEditOrder[] = {0, 1, 2, 3, 4};
// The check buttons carry their caption and its width, 32 for the longer "-3 Oct" against 15 for
// "M". fIInp1 sits 18 units left of the FM knob, and fIInp2 has no knob.
const SPanelItemRow kOscopItems[] = {
    {kBigKnob, 90, 12, "fCDetune"},
    {kIndicatorKnob, 124, 12, "fCDetuneFine"},
    {kCheckButton, 156, 27, "fCOct", 32, "-3 Oct"},
    {kSmallKnob, 199, 11, "fCFMBAmount"},
    {kCheckButton, 222, 27, "fCMute", 15, "M"},
    {kSlaveInHole, 5, 28, "fIInp0"},
    {kAudioInHole, 181, 13, "fIInp1"},
    {kAudioInHole, 157, 13, "fIInp2"},
    {kAudioOutHole, 238, 25, "fOOut0"},
    {.fClass = kSlaveOscText, .fX = 31, .fY = 15, .fMember = "fDInfo0", .fWidth = 55, .fDeps = Deps<0, 1>},
    {.fClass = kCustom, .fX = 64, .fY = 31, .fMember = "fDInfo1", .fDeps = Deps<0, 1>,
     .fCustom = ECustomItem::kPartialLeftRight},
};
}  // namespace

const SModuleTypeTable kOscopType = {
    .fType = 85,
    .fBitmapID = 415,
    .fHintText = "Osc Slave FM",
    .fDefName = "OscSlvFM",
    .fPanelHight = 3,
    .fLoad = {25, 0, 1, 1, 6, 4, 26, 0, 0, 0, 40},
    .fParams = kOscopParams,
    .fEditOrder = kOscopEditOrder,
    .fLinkedParams = kDetunePair,
    .fItems = kOscopItems,
};
