// Smooth: a control signal with its steps rounded off.

#include "portable/Modules/CtrlTypes.h"

namespace {
using enum EPanelItemClass;
// Time starts at 64 of 127 and is shown as a delay time rather than as the plain number.
const SModuleParamRow kSmoothParams[] = {{"Time", 127, 64, BindText(ParamText::DelayTime)}};
const unsigned char kSmoothEditOrder[] = {0};
// The text at x 120 depends on parameter 0, Time, and so has to follow the knob beside it.
const SPanelItemRow kSmoothItems[] = {
    {kSmallKnob, 170, 4, "fCTime"},
    {kControlInHole, 200, 6, "fIInp0"},
    {kControlOutHole, 238, 6, "fOOut0"},
    {.fClass = kDefaultText, .fX = 120, .fY = 8, .fMember = "fDInfo0", .fWidth = 47, .fDeps = Deps<0>},
};
}  // namespace

const SModuleTypeTable kSmoothType = {
    .fType = 39,
    .fBitmapID = 499,
    .fHintText = "Smooth",
    .fDefName = "Smooth",
    .fPanelHight = 2,
    .fLoad = {0, 7, 1, 0, 0, 0, 0, 1, 1, 8, 23},
    .fParams = kSmoothParams,
    .fEditOrder = kSmoothEditOrder,
    .fItems = kSmoothItems,
};
