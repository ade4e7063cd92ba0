// One output: an audio signal to one of the synthesizer's outputs.

#include "Core/Foundation/Debug.h"
#include "portable/Modules/InOutTypes.h"
#include "portable/Modules/ParamText.h"
#include "portable/Modules/TableModule.h"

// Names the destination of a single output and describes the module's parameters and panel, joined
// in kOut1Type. ParamText::Out1 is bound to the Dest row and looks the value up by position: 0
// gives "Out1" and 5 gives "CR".
std::string ParamText::Out1(unsigned char value) {
  static const char* const kDest[] = {"Out1", "Out2", "Out3", "Out4", "CL", "CR"};
  // The six names must match the Dest row's highest value of 5 and the six panel labels. A value
  // of 6 or more is reported and gives an empty text.
  if (value >= std::size(kDest)) {
    _Assert("moduleOut1", __LINE__);
    return {};
  }
  return kDest[value];
}

namespace {
using enum EPanelItemClass;
const SModuleParamRow kOut1Params[] = {
    {"Level", 127, 115},
    {"Dest", 5, 0, BindText(ParamText::Out1)},
    {"Mute", 1, 0, BindText(ParamText::Mute)},
};
const unsigned char kOut1EditOrder[] = {0, 1, 2};
const SPanelItemRow kOut1Items[] = {
    {kBigKnob, 220, 12, "fCLevel"},
    {kHorizontalRadioButton, 33, 21, "fCDest", 22, "1,2,3,4,L,R", 6},
    {kCheckButton, 172, 21, "fCMute", 15, "M"},
    {kAudioInHole, 200, 22, "fIInp1"},
};
}  // namespace

const SModuleTypeTable kOut1Type = {
    .fType = 5,
    .fBitmapID = 416,
    .fHintText = "1 output",
    .fDefName = "1 output",
    .fPanelHight = 3,
    .fLoad = {10, 0, 0, 0, 1, 1, 11, 0, 0, 0, 31},
    .fParams = kOut1Params,
    .fEditOrder = kOut1EditOrder,
    .fItems = kOut1Items,
};
