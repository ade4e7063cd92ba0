// Audio in: the synthesizer's audio inputs into the patch, with their
// levels shown.

#include "Core/Foundation/Debug.h"
#include "portable/Modules/InOutTypes.h"
#include "portable/Modules/TableModule.h"
#include "portable/Panel/PanelMeter.h"

// Shows two input levels that arrive packed in one blink value. Blink hands it to
// BlinkLevelMeters, which gives the bits from 7 up to one meter and the low seven bits to the item
// after it; 300 becomes 2 and 44. A value below 16384 keeps both within 0 to 127.
void BlinkLevelMeters(CTableModule& module, size_t upper, uint16_t value) {
  auto* high = dynamic_cast<CPnlVUMeterABC*>(module.GetItem(upper));
  auto* low = dynamic_cast<CPnlVUMeterABC*>(module.GetItem(upper + 1));
  // If either item is not a meter, neither is changed.
  if (high == nullptr || low == nullptr) return;
  high->SetValue(static_cast<short>(value >> 7));
  low->SetValue(static_cast<short>(value & 0x7F));
}

namespace {
using enum EPanelItemClass;
const SPanelItemRow kAudioItems[] = {
    {kAudioOutHole, 222, 14, "fOOut1"},
    {kAudioOutHole, 237, 12, "fOOut2"},
    {kClipVUMeter, 116, 3, "fDInfo1"},
    {kClipVUMeter, 116, 22, "fDInfo2"},
};

class CModuleAudio : public CTableModule {
 public:
  explicit CModuleAudio(const CBuildModule& builder) : CTableModule(builder, kAudioItems) {}
  void Blink(uint16_t value) override {
    _Trace("Audio in blink %d", value);
    // Index 2 is the first meter because the two output rows are items 0 and 1; a row added before
    // the meters shifts it.
    BlinkLevelMeters(*this, 2, value);
  }
};
}  // namespace

const SModuleTypeTable kAudioType = {
    .fType = 2,
    .fBitmapID = 425,
    .fHintText = "Audio In",
    .fDefName = "AudioIn",
    .fPanelHight = 2,
    .fLoad = {17, 0, 2, 0, 1, 1, 18, 0, 0, 0, 19},
    .fParams = {},
    .fEditOrder = {},
    .fItems = kAudioItems,
    .fBuildModule = BuildPanel<CModuleAudio>,
};
