// Adjustable gain: the input multiplied by a unipolar or bipolar gain.

#include "portable/Modules/MixerTypes.h"
#include "portable/Modules/ParamText.h"
#include "portable/Utility/AssortedUtils.h"

// Formats a gain in one of two scales, chosen by the polarity, and declares the module's tables.
// BindText hands the value of parameter 1, Polarity, to the text function as its second argument,
// and the panel text depends on both parameters.
std::string CBModuleLvlmult::ParamTextGain(unsigned char gain, unsigned char polarity) {
  if (polarity != 0) return ParamText::Default(gain);
  // Doubling alone would give -128 for 0 and 126 for 127, so both ends are set by hand and the
  // scale runs evenly from -127 to 127.
  if (gain == 0) return "-127";
  if (gain == 127) return "127";
  // The middle is 64, which reads 0; 1 reads -126 and 96 reads 64.
  return Utils::IntToStr((int32_t(gain) - 64) * 2);
}

namespace {
using enum EPanelItemClass;
const SModuleParamRow kLvlmultParams[] = {
    {"Gain", 127, 64, BindText(CBModuleLvlmult::ParamTextGain, 1)},
    {"Polarity", 1, 1, BindText(ParamText::Polarity)},
};
const unsigned char kLvlmultEditOrder[] = {0, 1};
const SPanelItemRow kLvlmultItems[] = {
    {kAudioInHole, 4, 15, "fIInp0"},
    {kSmallKnob, 100, 5, "fCGain"},
    {kCheckButton, 180, 12, "fCPolarity", 22, "Uni"},
    {kAudioOutHole, 238, 15, "fOOut0"},
    {.fClass = kDefaultText, .fX = 40, .fY = 13, .fMember = "fDInfo0", .fWidth = 40, .fDeps = Deps<0, 1>},
};
}  // namespace

const SModuleTypeTable kLvlmultType = {
    .fType = 111,
    .fBitmapID = 471,
    .fHintText = "Adjustable gain control",
    .fDefName = "LevMult",
    .fPanelHight = 2,
    .fLoad = {4, 0, 1, 0, 1, 0, 5, 0, 0, 0, 27},
    .fParams = kLvlmultParams,
    .fEditOrder = kLvlmultEditOrder,
    .fItems = kLvlmultItems,
};
