// Note scaler: a note signal spread over a range of half steps.

#include "portable/Modules/CtrlTypes.h"

// The suffix repeats every 24 values, with two values to a half step: 14 is seven half steps, a
// fifth, and 20 is ten, a seventh. So 38 leaves 14 and gets " (5th)", while 0, 24 and 48 get "
// (Oct)".
std::string CBModuleScale3::ParamTextRange(unsigned char value) {
  std::string text = ParamText::PlusMinusHalfSteps(value);
  switch (value % 24) {
    case 0: text += " (Oct)"; break;
    case 14: text += " (5th)"; break;
    case 20: text += " (7th)"; break;
    default: break;
  }
  return text;
}

namespace {
using enum EPanelItemClass;
// Range is the one parameter, number 0, so the edit order is a lone 0 and the panel text depends
// on Deps<0>.
const SModuleParamRow kScale3Params[] = {{"Range", 127, 0, BindText(CBModuleScale3::ParamTextRange)}};
const unsigned char kScale3EditOrder[] = {0};
const SPanelItemRow kScale3Items[] = {
    {kSmallKnob, 170, 4, "fCRange"},
    {kControlInHole, 200, 6, "fIInp0"},
    {kControlOutHole, 238, 6, "fOOut0"},
    {.fClass = kDefaultText, .fX = 108, .fY = 8, .fMember = "fDInfo0", .fWidth = 58, .fDeps = Deps<0>},
};
}  // namespace

const SModuleTypeTable kScale3Type = {
    .fType = 72,
    .fBitmapID = 491,
    .fHintText = "Note scaler",
    .fDefName = "NoteScaler",
    .fPanelHight = 2,
    .fLoad = {0, 4, 1, 0, 0, 0, 0, 1, 1, 5, 23},
    .fParams = kScale3Params,
    .fEditOrder = kScale3EditOrder,
    .fItems = kScale3Items,
};
