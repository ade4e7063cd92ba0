// Noise generator: white to coloured noise.

#include "portable/Modules/OscTypes.h"

namespace {
using enum EPanelItemClass;
// Sets out the noise generator as data joined in kNoiseaType: one parameter, Color, which runs
// from 0 to 127 and starts at 0, with one knob to set it and one audio output.
const SModuleParamRow kNoiseaParams[] = {{"Color", 127, 0}};
const unsigned char kNoiseaEditOrder[] = {0};
const SPanelItemRow kNoiseaItems[] = {
    {kSmallKnob, 145, 4, "fCColor"},
    {kAudioOutHole, 238, 8, "fOOut0"},
};
}  // namespace

const SModuleTypeTable kNoiseaType = {
    .fType = 31,
    .fBitmapID = 480,
    .fHintText = "Noise generator",
    .fDefName = "Noise",
    .fPanelHight = 2,
    .fLoad = {13, 0, 1, 0, 4, 2, 14, 0, 0, 0, 23},
    .fParams = kNoiseaParams,
    .fEditOrder = kNoiseaEditOrder,
    .fItems = kNoiseaItems,
};
