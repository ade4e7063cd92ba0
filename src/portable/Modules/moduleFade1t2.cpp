// 1 to 2 fader: one input shared between two outputs.

#include "portable/Modules/MixerTypes.h"
#include "portable/Utility/AssortedUtils.h"

// One value covers two sides, with 64 as the middle, where the text is the second name with 0.
// Away from it the number grows by 2 a step: 63 gives 2 for the first side, 65 gives 2 for the
// second.
std::string FaderText(unsigned char value, const char* first, const char* second) {
  // Both ends are set by hand since the formulas miss 127: at 0 the first would give 128, at 127
  // the second 126.
  if (value == 0) return std::string(first) + ": 127";
  if (value == 127) return std::string(second) + ": 127";
  if (value < 64) return std::string(first) + ": " + Utils::IntToStr((64 - value) * 2);
  return std::string(second) + ": " + Utils::IntToStr((value - 64) * 2);
}

namespace {
using enum EPanelItemClass;
const SModuleParamRow kFade1t2Params[] = {
    {"Out:Level", 127, 64, BindText(CBModuleFade1t2::ParamTextMix)},
};
const unsigned char kFade1t2EditOrder[] = {0};
// No text box among the items, so the fader's reading has no place of its own on the panel.
const SPanelItemRow kFade1t2Items[] = {
    {kAudioInHole, 4, 15, "fIInp0"},
    {kSmallKnob, 120, 5, "fCOutLevel"},
    {kAudioOutHole, 222, 15, "fOOut0"},
    {kAudioOutHole, 236, 13, "fOOut1"},
};
}  // namespace

const SModuleTypeTable kFade1t2Type = {
    .fType = 113,
    .fBitmapID = 450,
    .fHintText = "1 in to 2 out fader",
    .fDefName = "1to2Fade",
    .fPanelHight = 2,
    .fLoad = {6, 0, 2, 0, 1, 1, 7, 0, 0, 0, 23},
    .fParams = kFade1t2Params,
    .fEditOrder = kFade1t2EditOrder,
    .fItems = kFade1t2Items,
};
