// Poly area in: the per-voice area's audio into the patch, with its levels
// shown.

#include "portable/Modules/InOutTypes.h"
#include "portable/Modules/TableModule.h"

namespace {
using enum EPanelItemClass;
// Describes the poly area input and gives it a panel class that drives two level meters.
// kPolyinType names that class through fBuildModule, and the class passes kPolyinItems to its
// base.
const SModuleParamRow kPolyinParams[] = {{"+6dB", 1, 0}};
const unsigned char kPolyinEditOrder[] = {0};
const SPanelItemRow kPolyinItems[] = {
    {kAudioOutHole, 221, 12, "fOOut1"},
    {kAudioOutHole, 237, 10, "fOOut2"},
    {kClipVUMeter, 84, 3, "fDInfo1"},
    {kClipVUMeter, 84, 20, "fDInfo2"},
    {kCheckButton, 185, 12, "fCBoost", 24, "+6dB"},
};

// Adds to CTableModule just the handling of meter values.
class CModulePolyin : public CTableModule {
 public:
  explicit CModulePolyin(const CBuildModule& builder) : CTableModule(builder, kPolyinItems) {}
  // The 2 matches the two kClipVUMeter items, fDInfo1 and fDInfo2, and has to change with them.
  void Blink(uint16_t value) override { BlinkLevelMeters(*this, 2, value); }
};
}  // namespace

const SModuleTypeTable kPolyinType = {
    .fType = 127,
    .fBitmapID = 509,
    .fHintText = "Poly Area In",
    .fDefName = "PolyAreaIn",
    .fPanelHight = 2,
    .fLoad = {18, 0, 2, 0, 2, 1, 19, 0, 0, 0, 23},
    .fParams = kPolyinParams,
    .fEditOrder = kPolyinEditOrder,
    .fItems = kPolyinItems,
    .fBuildModule = BuildPanel<CModulePolyin>,
};
