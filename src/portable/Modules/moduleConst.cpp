// Constant: a fixed control level, bipolar or unipolar.

#include "portable/Modules/CtrlTypes.h"

namespace {
using enum EPanelItemClass;
// The level reads bipolar or unipolar as "Polarity" says; its value stays.
const SModuleParamRow kConstParams[] = {
    {"Level", 127, 64, BindText(ParamText::BiUniPol, 1)},
    {"Polarity", 1, 0, BindText(ParamText::Polarity)},
};
const unsigned char kConstEditOrder[] = {0, 1};
const SPanelItemRow kConstItems[] = {
    {kSmallKnob, 174, 4, "fCLevel"},
    {kCheckButton, 100, 8, "fCPolarity", 27, "Uni"},
    {kControlOutHole, 238, 9, "fOOut0"},
    {.fClass = kDefaultText, .fX = 130, .fY = 8, .fMember = "fDInfo0", .fWidth = 40, .fDeps = Deps<0, 1>},
};
}  // namespace

const SModuleTypeTable kConstType = {
    .fType = 43,
    .fBitmapID = 433,
    .fHintText = "Constant",
    .fDefName = "Constant",
    .fPanelHight = 2,
    .fLoad = {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 27},
    .fParams = kConstParams,
    .fEditOrder = kConstEditOrder,
    .fItems = kConstItems,
};
