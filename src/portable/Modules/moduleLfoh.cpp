// LFO Slave A: a slave LFO of five waveforms whose rate is a multiple of
// its master's, with a phase of its own.

#include "portable/Modules/LfoTypes.h"
#include "portable/Modules/ParamText.h"

namespace {
using enum EPanelItemClass;
// The rate text is bound without a second parameter, as a slave has no Range row: the multiplier
// alone decides what it shows.
const SModuleParamRow kLfohParams[] = {
    {"Rate mul", 127, 64, BindText(ParamText::LfoRateMult)},
    {"Phase", 127, 64, BindText(ParamText::Phase)},
    {"Waveform", 4, 0, BindText(ParamText::LFOWaveFull)},
    {"Mono", 1, 0, BindText(ParamText::OnOff), kNotMorphable},
    {"Mute", 1, 0, BindText(ParamText::Mute)},
};
const unsigned char kLfohEditOrder[] = {0, 1, 2, 3, 4};
// The graph lists the rate multiplier along with Phase and Waveform, unlike the graph of LFO A,
// which leaves the rate out. Turning the multiplier thus affects two rows, the text fDInfo0 and
// the graph, and turning Phase affects the graph and fDInfo3. Mono and Mute are in no Deps list.
const SPanelItemRow kLfohItems[] = {
    {kBigKnob, 88, 22, "fCRatemul"},
    {kMediumKnob, 172, 5, "fCPhase"},
    {kHorizontalBitmapRadioButton, 122, 37, "fCWaveform", 19, "", 5, 302},
    {kCheckButton, 48, 40, "fCVoicesync", 28, "Mono"},
    {kCheckButton, 221, 41, "fCMute", 15, "M"},
    {kSlaveInHole, 6, 22, "fIInp0"},
    {kLogicInHole, 7, 42, "fIInp1"},
    {kControlOutHole, 238, 42, "fOOut0"},
    {.fClass = kSlaveLfoText, .fX = 40, .fY = 18, .fMember = "fDInfo0", .fWidth = 47, .fDeps = Deps<0>},
    {.fClass = kGreenLed, .fX = 234, .fY = 25, .fMember = "fDInfo1", .fLed = kModuleLed},
    {.fClass = kSlaveLFOAGraph, .fX = 200, .fY = 5, .fMember = "fDInfo2", .fDeps = Deps<0, 1, 2>},
    {.fClass = kDefaultText, .fX = 139, .fY = 12, .fMember = "fDInfo3", .fWidth = 31, .fDeps = Deps<1>},
};
}  // namespace

const SModuleTypeTable kLfohType = {
    .fType = 80,
    .fBitmapID = 467,
    .fHintText = "LFO Slave A",
    .fDefName = "LFOSlvA",
    .fPanelHight = 4,
    .fLoad = {0, 38, 1, 1, 0, 0, 0, 6, 3, 69, 40},
    .fParams = kLfohParams,
    .fEditOrder = kLfohEditOrder,
    .fItems = kLfohItems,
};
