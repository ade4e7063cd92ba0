// Ring and amplitude modulator: the carrier times the modulator, from
// amplitude to ring modulation.

#include "portable/Modules/AudioTypes.h"
#include "portable/Utility/AssortedUtils.h"

// Describes the ring modulator as tables for its type record, plus the text for its depth. The
// text names three points, 0, 64 and 127, and gives the bare number elsewhere, so 63 reads 63 and
// 64 reads AM.
std::string CBModuleAm::ParamTextDepth(unsigned char value) {
  if (value == 0) return "None";
  if (value == 64) return "AM";
  if (value == 127) return "RM";
  return Utils::IntToStr(value);
}

namespace {
using enum EPanelItemClass;
const SModuleParamRow kAmParams[] = {
    {"Depth MA", 127, 0},
    {"Depth", 127, 64, BindText(CBModuleAm::ParamTextDepth)},
};
const unsigned char kAmEditOrder[] = {0, 1};
// The knobs must stay in the order Depth MA, Depth to match parameters 0 and 1.
const SPanelItemRow kAmItems[] = {
    {kSmallKnob, 60, 18, "fCDepthMA"},
    {kIndicatorKnob, 120, 12, "fCDepth"},
    {kAudioInHole, 4, 16, "fIInp0"},
    {kAudioInHole, 4, 30, "fIInp1"},
    {kAudioInHole, 40, 30, "fIInp2"},
    {kAudioOutHole, 238, 30, "fOOut0"},
};
}  // namespace

const SModuleTypeTable kAmType = {
    .fType = 117,
    .fBitmapID = 422,
    .fHintText = "Ring and amplitude modulator",
    .fDefName = "RingMod",
    .fPanelHight = 3,
    .fLoad = {15, 0, 1, 0, 1, 2, 16, 0, 0, 0, 27},
    .fParams = kAmParams,
    .fEditOrder = kAmEditOrder,
    .fItems = kAmItems,
};
