// Clock generator: logic clocks at a tempo, a slave output for LFOs that
// follow it.

#include "portable/Modules/LfoTypes.h"
#include "portable/Modules/ParamText.h"
#include "portable/Utility/AssortedUtils.h"

// Two BPM a step at either end, one in the middle: 24 .. 214, 64 is 120.
std::string CBModuleClkgen::ParamTextBPM(unsigned char value) {
  const int32_t v = value;
  const int32_t bpm = v < 32 ? 24 + 2 * v : v <= 96 ? v + 56 : 152 + 2 * (v - 96);
  return Utils::IntToStr(bpm) + " BPM";
}

namespace {
using enum EPanelItemClass;
const SModuleParamRow kClkgenParams[] = {
    {"Rate", 127, 64, BindText(CBModuleClkgen::ParamTextBPM)},
    {"Active", 1, 1, BindText(ParamText::OnOff), kNotMorphable},
};
const unsigned char kClkgenEditOrder[] = {0, 1};
const SPanelItemRow kClkgenItems[] = {
    {kSmallKnob, 128, 17, "fCRate"},
    {kCheckButton, 154, 19, "fCActive", 25, "On"},
    {kLogicInHole, 7, 15, "fIInp0"},
    {kLogicOutHole, 238, 3, "fOOut0"},
    {kLogicOutHole, 238, 16, "fOOut1"},
    {kSlaveOutHole, 7, 29, "fOOut2"},
    {kLogicOutHole, 238, 29, "fOOut3"},
    {.fClass = kDefaultText, .fX = 70, .fY = 19, .fMember = "fDInfo0", .fWidth = 55, .fDeps = Deps<0>},
};
}  // namespace

const SModuleTypeTable kClkgenType = {
    .fType = 68,
    .fBitmapID = 429,
    .fHintText = "Clock generator",
    .fDefName = "ClkGen",
    .fPanelHight = 3,
    .fLoad = {0, 31, 4, 0, 0, 0, 0, 6, 4, 28, 27},
    .fParams = kClkgenParams,
    .fEditOrder = kClkgenEditOrder,
    .fItems = kClkgenItems,
};
