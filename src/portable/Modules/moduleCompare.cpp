// Compare to level: a logic output from a control input compared with a level.

#include "portable/Modules/LogicTypes.h"

namespace {
using enum EPanelItemClass;
const SModuleParamRow kCompareParams[] = {{"Level", 127, 64, BindText(ParamText::BiPol)}};
const SPanelItemRow kCompareItems[] = {
    {kSmallKnob, 157, 5, "fCLevel"},
    {kControlInHole, 200, 8, "fIInp0"},
    {kLogicOutHole, 238, 8, "fOOut0"},
    {.fClass = kDefaultText, .fX = 114, .fY = 7, .fMember = "fDInfo0", .fWidth = 40, .fDeps = Deps<0>},
};
}  // namespace

const SModuleTypeTable kCompareType = {
    .fType = 59,
    .fBitmapID = 431,
    .fHintText = "Compare to level",
    .fDefName = "CompareLev",
    .fPanelHight = 2,
    .fLoad = {0, 5, 1, 0, 0, 0, 0, 1, 1, 6, 23},
    .fParams = kCompareParams,
    .fEditOrder = kLogicEditOrder,
    .fItems = kCompareItems,
};
