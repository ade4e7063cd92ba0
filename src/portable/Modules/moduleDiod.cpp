// Diode processing: the input passed, half-wave or full-wave rectified.

#include "portable/Modules/AudioTypes.h"
#include "portable/Modules/ParamText.h"

// Names the three rectifier settings by value, 0 Off, 1 Half and 2 Full, and describes a panel
// with one selector between an input and an output.
std::string CBModuleDiod::ParamTextSelector(unsigned char value) {
  return ParamText::FixedText(value, {"Off", "Half", "Full"});
}

namespace {
using enum EPanelItemClass;
const SModuleParamRow kDiodParams[] = {
    {"Type", 2, 0, BindText(CBModuleDiod::ParamTextSelector)},
};
const unsigned char kDiodEditOrder[] = {0};
// The count of 3 gives a button for each value from 0 to the parameter's top, 2.
const SPanelItemRow kDiodItems[] = {
    {kAudioInHole, 4, 15, "fIInp0"},
    {kHorizontalBitmapRadioButton, 100, 12, "fCType", 20, "", 3, 309},
    {kAudioOutHole, 238, 15, "fOOut0"},
};
}  // namespace

const SModuleTypeTable kDiodType = {
    .fType = 82,
    .fBitmapID = 436,
    .fHintText = "Diode processing",
    .fDefName = "Diode",
    .fPanelHight = 2,
    .fLoad = {5, 0, 1, 0, 0, 0, 6, 0, 0, 0, 23},
    .fParams = kDiodParams,
    .fEditOrder = kDiodEditOrder,
    .fItems = kDiodItems,
};
