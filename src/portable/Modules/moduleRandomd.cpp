// Random generator: smooth random values at a rate taken from a master LFO;
// the small slave layout with a wider read-out.

#include "portable/Modules/LfoTypes.h"

namespace {
using enum EPanelItemClass;
const SPanelItemRow kRandomdItems[] = {
    {kSmallKnob, 181, 5, "fCRatemul"},
    {kSlaveInHole, 104, 8, "fIInp0"},
    {kControlOutHole, 238, 12, "fOOut0"},
    {.fClass = kSlaveLfoText, .fX = 123, .fY = 7, .fMember = "fDInfo0", .fWidth = 55, .fDeps = Deps<0>},
    {.fClass = kGreenLed, .fX = 241, .fY = 3, .fMember = "fDInfo1", .fLed = kModuleLed},
};
}  // namespace

const SModuleTypeTable kRandomdType = {
    .fType = 110,
    .fBitmapID = 489,
    .fHintText = "Random generator",
    .fDefName = "RandomGen",
    .fPanelHight = 2,
    .fLoad = {0, 45, 1, 1, 0, 0, 0, 7, 5, 43, 24},
    .fParams = kLfodParams,
    .fEditOrder = kLfodEditOrder,
    .fItems = kRandomdItems,
};
