// Wave wrapper: the input folded back at a modulated gain.

#include "portable/Modules/AudioTypes.h"

namespace {
using enum EPanelItemClass;
// Wrap MA is number 0 and Wrap gain number 1. Both start at 0.
const SModuleParamRow kWraperParams[] = {
    {"Wrap MA", 127, 0},
    {"Wrap gain", 127, 0},
};
const unsigned char kWraperEditOrder[] = {0, 1};
// The graph depends on the gain, Deps<1>, and not on Wrap MA, so it shows the curve for the knob's
// setting and not the modulated one.
const SPanelItemRow kWraperItems[] = {
    {kSmallKnob, 30, 18, "fCWrapMA"},
    {kBigKnob, 70, 10, "fCWrapgain"},
    {kAudioInHole, 4, 16, "fIInp0"},
    {kAudioInHole, 4, 30, "fIInp1"},
    {kAudioOutHole, 238, 30, "fOOut0"},
    {.fClass = kWrapGraph, .fX = 150, .fY = 3, .fMember = "fDGraph", .fDeps = Deps<1>},
};
}  // namespace

const SModuleTypeTable kWraperType = {
    .fType = 74,
    .fBitmapID = 508,
    .fHintText = "Wave Wrapper",
    .fDefName = "WaveWrap",
    .fPanelHight = 3,
    .fLoad = {21, 0, 1, 0, 1, 2, 22, 0, 0, 0, 27},
    .fParams = kWraperParams,
    .fEditOrder = kWraperEditOrder,
    .fItems = kWraperItems,
};
