// Two outputs: a pair of audio signals to a pair of outputs.

#include "Core/Foundation/Debug.h"
#include "portable/Modules/InOutTypes.h"
#include "portable/Modules/ParamText.h"
#include "portable/Modules/TableModule.h"

// Names the destination of an output pair and describes the module's parameters and panel, joined
// in kOut2Type. ParamText::Out2 is bound to the Dest row, so value 1 gives "3,4" and value 2 gives
// "CVA".
std::string ParamText::Out2(unsigned char value) {
  // The panel reads "1/2"; hints read "1,2".
  static const char* const kPair[] = {"1,2", "3,4", "CVA"};
  // Keeps the lookup inside the three names: 3 or more is reported and gives an empty text. A new
  // destination needs a name here, a higher limit in the Dest row and another panel label.
  if (value >= std::size(kPair)) {
    _Assert("moduleout2", __LINE__);
    return {};
  }
  return kPair[value];
}

namespace {
using enum EPanelItemClass;
const SModuleParamRow kOut2Params[] = {
    {"Level", 127, 115},
    {"Dest", 2, 0, BindText(ParamText::Out2)},
    {"Mute", 1, 0, BindText(ParamText::Mute)},
};
const unsigned char kOut2EditOrder[] = {0, 1, 2};
const SPanelItemRow kOut2Items[] = {
    {kBigKnob, 220, 12, "fCLevel"},
    {kHorizontalRadioButton, 59, 21, "fCDest", 25, "1/2,3/4,CVA", 3},
    {kCheckButton, 140, 21, "fCMute", 15, "M"},
    {kAudioInHole, 173, 22, "fIInp1"},
    {kAudioInHole, 200, 22, "fIInp2"},
};
}  // namespace

const SModuleTypeTable kOut2Type = {
    .fType = 4,
    .fBitmapID = 417,
    .fHintText = "2 outputs",
    .fDefName = "2 outputs",
    .fPanelHight = 3,
    .fLoad = {11, 0, 0, 0, 1, 1, 12, 0, 0, 0, 31},
    .fParams = kOut2Params,
    .fEditOrder = kOut2EditOrder,
    .fItems = kOut2Items,
};
