// Keyboard split: passes notes between a lower and an upper note.

#include "portable/Modules/InOutTypes.h"
#include "portable/Modules/ParamText.h"
#include "portable/Modules/TableModule.h"

namespace {
using enum EPanelItemClass;
// Upper is parameter 0 and Lower is 1, the reverse of how they are edited and placed. Both start
// at 64, so a new module has equal limits.
const SModuleParamRow kSplitParams[] = {
    {"Upper note", 127, 64, BindText(ParamText::Semitone)},
    {"Lower note", 127, 64, BindText(ParamText::Semitone)},
};
const unsigned char kSplitEditOrder[] = {1, 0};  // the lower note first
// The knobs are listed upper first to match the parameter rows, though the lower one stands to the
// left, at x 91 against 124. Each text follows its own limit: Deps<0> the upper, Deps<1> the
// lower.
const SPanelItemRow kSplitItems[] = {
    {kMediumKnob, 124, 15, "fCUpper"},
    {kMediumKnob, 91, 15, "fCLower"},
    {kControlInHole, 198, 2, "fINote"},
    {kLogicInHole, 197, 15, "fIGate"},
    {kControlInHole, 198, 28, "fIVel"},
    {kControlOutHole, 238, 2, "fONote"},
    {kLogicOutHole, 237, 16, "fOGate"},
    {kControlOutHole, 238, 28, "fOVel"},
    {.fClass = kDefaultText, .fX = 150, .fY = 18, .fMember = "fDUpper", .fWidth = 32, .fDeps = Deps<0>},
    {.fClass = kDefaultText, .fX = 55, .fY = 18, .fMember = "fDLower", .fWidth = 32, .fDeps = Deps<1>},
};
}  // namespace

const SModuleTypeTable kSplitType = {
    .fType = 100,
    .fBitmapID = 500,
    .fHintText = "Keyboard Split",
    .fDefName = "KeybSplit",
    .fPanelHight = 3,
    .fLoad = {0, 25, 3, 0, 0, 0, 0, 2, 2, 20, 27},
    .fParams = kSplitParams,
    .fEditOrder = kSplitEditOrder,
    .fItems = kSplitItems,
};
