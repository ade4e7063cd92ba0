// Overdrive: a soft saturation whose drive is modulated.

#include "portable/Modules/AudioTypes.h"

namespace {
using enum EPanelItemClass;
// Describes the overdrive as tables, with two knobs, two inputs, an output and a graph.
const SModuleParamRow kDistbParams[] = {
    {"Overdrv MA", 127, 0},
    {"Overdrive", 127, 0},
};
const unsigned char kDistbEditOrder[] = {0, 1};
// The graph depends on parameter 1, Overdrive, and not on Overdrv MA. Input 1 is a control hole,
// where the clip module has an audio one.
const SPanelItemRow kDistbItems[] = {
    {kSmallKnob, 30, 18, "fCOverdrvMA"},
    {kBigKnob, 70, 10, "fCOverdrive"},
    {kAudioInHole, 4, 16, "fIInp0"},
    {kControlInHole, 4, 30, "fIInp1"},
    {kAudioOutHole, 238, 30, "fOOut0"},
    {.fClass = kDistBGraph, .fX = 150, .fY = 3, .fMember = "fDGraph", .fDeps = Deps<1>},
};
}  // namespace

const SModuleTypeTable kDistbType = {
    .fType = 62,
    .fBitmapID = 438,
    .fHintText = "Overdrive",
    .fDefName = "Overdrive",
    .fPanelHight = 3,
    .fLoad = {25, 25, 1, 0, 0, 3, 26, 4, 2, 34, 27},
    .fParams = kDistbParams,
    .fEditOrder = kDistbEditOrder,
    .fItems = kDistbItems,
};
