// Pan: one input spread over two outputs, the position modulated.

#include "portable/Modules/MixerTypes.h"
#include "portable/Modules/ParamText.h"

namespace {
using enum EPanelItemClass;
// Describes the pan module in constant tables joined by kPanType. The position starts at the
// middle value 64 and the modulation amount at 0, and BiPol supplies the text for the position.
const SModuleParamRow kPanParams[] = {
    {"Pan MA", 127, 0},
    {"Pan", 127, 64, BindText(ParamText::BiPol)},
};
// Row 1, the position, is edited before row 0, its modulation amount.
const unsigned char kPanEditOrder[] = {1, 0};
const SPanelItemRow kPanItems[] = {
    {kSmallKnob, 30, 18, "fCPanMA"},
    {kIndicatorKnob, 120, 12, "fCPan"},
    {kAudioInHole, 4, 16, "fIInp0"},
    {kAudioInHole, 4, 30, "fIInp1"},
    {kAudioOutHole, 222, 30, "fOOut0"},
    {kAudioOutHole, 236, 28, "fOOut1"},
};
}  // namespace

const SModuleTypeTable kPanType = {
    .fType = 47,
    .fBitmapID = 419,
    .fHintText = "Pan",
    .fDefName = "Pan",
    .fPanelHight = 3,
    .fLoad = {13, 0, 2, 0, 1, 1, 14, 0, 0, 0, 27},
    .fParams = kPanParams,
    .fEditOrder = kPanEditOrder,
    .fItems = kPanItems,
};
