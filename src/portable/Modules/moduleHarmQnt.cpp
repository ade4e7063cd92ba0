// Partial generator: a control signal quantized to the partials of a tone.

#include "portable/Modules/CtrlTypes.h"
#include "portable/Utility/AssortedUtils.h"

// Formats the range as a plus-minus amount and declares the tables of a module with that one
// parameter. The panel text depends on parameter 0, so it follows the Range knob.
std::string CBModuleHarmqnt::ParamTextGain(unsigned char value) {
  // Zero is taken out first, since the formula below would turn it into 0.5 with a plus-minus
  // sign.
  if (value == 0) return "0";
  std::string text = "\xB1" + Utils::FloatToStr((value + 1) * 0.5, 0);  // Mac Roman plus-minus
  // The star begins at 65, which stands for 33; 64 stands for 32.5 and has none, while 127 gives
  // 64 with a star.
  if (value > 64) text += "*";
  return text;
}

namespace {
using enum EPanelItemClass;
const SModuleParamRow kHarmqntParams[] = {{"Range", 127, 127, BindText(CBModuleHarmqnt::ParamTextGain)}};
const unsigned char kHarmqntEditOrder[] = {0};
const SPanelItemRow kHarmqntItems[] = {
    {kSmallKnob, 168, 4, "fCRange"},
    {kControlInHole, 200, 9, "fIInp0"},
    {kControlOutHole, 238, 9, "fOOut0"},
    {.fClass = kDefaultText, .fX = 118, .fY = 8, .fMember = "fDInfo0", .fWidth = 45, .fDeps = Deps<0>},
};
}  // namespace

const SModuleTypeTable kHarmqntType = {
    .fType = 22,
    .fBitmapID = 457,
    .fHintText = "Partial generator",
    .fDefName = "PartialGen",
    .fPanelHight = 2,
    .fLoad = {0, 18, 1, 0, 0, 0, 0, 4, 32, 19, 23},
    .fParams = kHarmqntParams,
    .fEditOrder = kHarmqntEditOrder,
    .fItems = kHarmqntItems,
};
