// Adjustable offset: a unipolar or bipolar offset added to the input.

#include "portable/Modules/MixerTypes.h"
#include "portable/Modules/ParamText.h"

namespace {
using enum EPanelItemClass;
// The offset's text also depends on Polarity, passed in through index 1, so these two rows have to
// keep their order.
const SModuleParamRow kLvladdParams[] = {
    {"Offset", 127, 64, BindText(ParamText::BiUniPol, 1)},
    {"Polarity", 1, 1, BindText(ParamText::Polarity)},
};
const unsigned char kLvladdEditOrder[] = {0, 1};
// Deps<0, 1> covers both parameters: switching the polarity changes how the same offset reads,
// even when the knob has not moved.
const SPanelItemRow kLvladdItems[] = {
    {kAudioInHole, 4, 15, "fIInp0"},
    {kSmallKnob, 100, 5, "fCOffset"},
    {kCheckButton, 180, 12, "fCPolarity", 22, "Uni"},
    {kAudioOutHole, 238, 15, "fOOut0"},
    {.fClass = kDefaultText, .fX = 40, .fY = 13, .fMember = "fDInfo0", .fWidth = 40, .fDeps = Deps<0, 1>},
};
}  // namespace

const SModuleTypeTable kLvladdType = {
    .fType = 112,
    .fBitmapID = 470,
    .fHintText = "Adjustable offset",
    .fDefName = "LevAdd",
    .fPanelHight = 2,
    .fLoad = {4, 0, 1, 0, 1, 0, 5, 0, 0, 0, 27},
    .fParams = kLvladdParams,
    .fEditOrder = kLvladdEditOrder,
    .fItems = kLvladdItems,
};
