// Quantizer: the input cut to 1 to 12 bits, or left whole.

#include "Core/Foundation/Debug.h"
#include "portable/Modules/AudioTypes.h"
#include "portable/Utility/AssortedUtils.h"

// Turns the bit setting into text and describes the quantizer in tables joined by kQuantType.
// ParamTextBits is bound to the Bits row and counts from 1: 0 reads "1", 11 reads "12" and 12
// reads "Off", which is also the start value.
std::string CBModuleQuant::ParamTextBits(unsigned char value) {
  // A value above 12 is reported but still reads "Off".
  if (value > 12) _Assert("moduleQuant", __LINE__);
  return value >= 12 ? "Off" : Utils::IntToStr(int32_t(value) + 1);
}

namespace {
using enum EPanelItemClass;
const SModuleParamRow kQuantParams[] = {
    {"Bits", 12, 12, BindText(CBModuleQuant::ParamTextBits)},
};
const unsigned char kQuantEditOrder[] = {0};
const SPanelItemRow kQuantItems[] = {
    {kAudioInHole, 4, 15, "fIInp0"},
    {kUpDownButton, 120, 5, "fCBits"},
    {kAudioOutHole, 238, 15, "fOOut0"},
    {.fClass = kDefaultText, .fX = 70, .fY = 10, .fMember = "fDInfo0", .fWidth = 45, .fDeps = Deps<0>},
};
}  // namespace

const SModuleTypeTable kQuantType = {
    .fType = 54,
    .fBitmapID = 485,
    .fHintText = "Quantizer",
    .fDefName = "Quantizer",
    .fPanelHight = 2,
    .fLoad = {4, 0, 1, 0, 1, 0, 5, 0, 0, 0, 23},
    .fParams = kQuantParams,
    .fEditOrder = kQuantEditOrder,
    .fItems = kQuantItems,
};
