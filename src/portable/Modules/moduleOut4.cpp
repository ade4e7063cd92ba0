// Four outputs: four audio signals to the synthesizer's outputs.

#include "portable/Modules/InOutTypes.h"
#include "portable/Modules/TableModule.h"

namespace {
using enum EPanelItemClass;
// Describes the four-output module in constant tables joined by kOut4Type. One level, starting at
// 115 of 127, is the sole parameter for four audio inputs; unlike the one- and two-output modules
// it has no destination or mute row.
const SModuleParamRow kOut4Params[] = {{"Level", 127, 115}};
const unsigned char kOut4EditOrder[] = {0};
const SPanelItemRow kOut4Items[] = {
    {kBigKnob, 220, 12, "fCLevel"},
    {kAudioInHole, 110, 21, "fIInp1"},
    {kAudioInHole, 140, 21, "fIInp2"},
    {kAudioInHole, 170, 21, "fIInp3"},
    {kAudioInHole, 200, 21, "fIInp4"},
};
}  // namespace

const SModuleTypeTable kOut4Type = {
    .fType = 3,
    .fBitmapID = 418,
    .fHintText = "4 outputs",
    .fDefName = "4 outputs",
    .fPanelHight = 3,
    .fLoad = {16, 0, 0, 0, 1, 0, 17, 0, 0, 0, 23},
    .fParams = kOut4Params,
    .fEditOrder = kOut4EditOrder,
    .fItems = kOut4Items,
};
