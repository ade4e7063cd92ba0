// MIDI (global): the synthesizer's global MIDI data into the patch.

#include "portable/Modules/InOutTypes.h"
#include "portable/Modules/TableModule.h"

namespace {
using enum EPanelItemClass;
// All three outputs are logic signals, 59 units apart, and their members count from fOOut1 as in
// the keyboard modules.
const SPanelItemRow kMidicItems[] = {
    {kLogicOutHole, 120, 8, "fOOut1"},
    {kLogicOutHole, 179, 8, "fOOut2"},
    {kLogicOutHole, 238, 8, "fOOut3"},
};
}  // namespace

// With no parameters, the edit order has to be empty too, as its entries are parameter indices.
const SModuleTypeTable kMidicType = {
    .fType = 65,
    .fBitmapID = 474,
    .fHintText = "MIDI - global",
    .fDefName = "MIDIGlobal",
    .fPanelHight = 2,
    .fLoad = {0, 4, 1, 0, 0, 0, 0, 1, 0, 5, 19},
    .fParams = {},
    .fEditOrder = {},
    .fItems = kMidicItems,
};
