// Delay line: a short modulated delay of up to 2.65 ms.

#include "portable/Modules/AudioTypes.h"
#include "portable/Utility/AssortedUtils.h"

// Turns the delay value into milliseconds at 48 steps to each, so 64 reads 1.33ms and 127 reads
// 2.65ms, and describes the delay's two knobs, holes and read-out as tables.
std::string CBModuleDelay::ParamTextPos(unsigned char value) { return Utils::FloatToStr(value / 48.0, 2) + "ms"; }

namespace {
using enum EPanelItemClass;
const SModuleParamRow kDelayParams[] = {
    {"Time MA", 127, 0},
    {"Time", 127, 64, BindText(CBModuleDelay::ParamTextPos)},
};
const unsigned char kDelayEditOrder[] = {0, 1};
// The read-out depends on parameter 1, Time; parameter 0, Time MA, has no text on the panel.
const SPanelItemRow kDelayItems[] = {
    {kSmallKnob, 30, 18, "fCTimeMA"},
    {kMediumKnob, 120, 14, "fCTime"},
    {kAudioInHole, 4, 16, "fIInp0"},
    {kControlInHole, 4, 30, "fIInp1"},
    {kAudioOutHole, 222, 30, "fOOut0"},
    {kAudioOutHole, 236, 28, "fOOut1"},
    {.fClass = kDefaultText, .fX = 150, .fY = 22, .fMember = "fDInfo0", .fWidth = 50, .fDeps = Deps<1>},
};
}  // namespace

const SModuleTypeTable kDelayType = {
    .fType = 78,
    .fBitmapID = 435,
    .fHintText = "Delay line",
    .fDefName = "Delay",
    .fPanelHight = 3,
    .fLoad = {60, 11, 2, 0, 133, 131, 55, 3, 2, 12, 27},
    .fParams = kDelayParams,
    .fEditOrder = kDelayEditOrder,
    .fItems = kDelayItems,
};
