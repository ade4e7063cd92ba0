// Gain controller: the first input multiplied by the second, whose level
// can be shifted up.

#include "portable/Modules/MixerTypes.h"

// Any value but 0 reads "Up"; the parameter only has 0 and 1.
std::string CBModuleVca::ParamTextShift(unsigned char value) { return value == 0 ? "None" : "Up"; }

namespace {
using enum EPanelItemClass;
// Starts at 0, "None", so the level is not shifted until the button is pressed.
const SModuleParamRow kVcaParams[] = {
    {"Lvl Shift", 1, 0, BindText(CBModuleVca::ParamTextShift)},
};
const unsigned char kVcaEditOrder[] = {0};
// The button shows bitmap 307 instead of a caption, so its state in words comes only from
// ParamTextShift.
const SPanelItemRow kVcaItems[] = {
    {kAudioInHole, 4, 15, "fIInp0"},
    {kAudioInHole, 110, 15, "fIInp1"},
    {kCheckBitmapButton, 130, 12, "fCLvlShift", 22, "", 0, 307},
    {kAudioOutHole, 238, 15, "fOOut0"},
};
}  // namespace

const SModuleTypeTable kVcaType = {
    .fType = 44,
    .fBitmapID = 505,
    .fHintText = "Gain controller (multiply)",
    .fDefName = "GainControl",
    .fPanelHight = 2,
    .fLoad = {6, 0, 1, 0, 1, 0, 7, 0, 0, 0, 23},
    .fParams = kVcaParams,
    .fEditOrder = kVcaEditOrder,
    .fItems = kVcaItems,
};
