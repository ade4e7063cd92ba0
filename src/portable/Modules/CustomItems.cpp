#include "portable/Modules/CustomItems.h"

#include "Core/Debug.h"
#include "portable/Panel/panelCustom.h"

namespace {
// Holds the place, size and dependencies of a custom control not yet wired
// in; it shows nothing.
class CPlaceHolder : public CPnlCustom {
 public:
  CPlaceHolder(CModule* module, int x, int y, int16_t width)
      : CPnlCustom(module, x, y, kMaxDependencies) {
    SetSize(width, 15);
  }
  void Draw() override {}
  static constexpr unsigned char kMaxDependencies = 32;
};
}  // namespace

namespace CustomItems {

std::unique_ptr<CPnlCustom> Make(ECustomItem id, CModule* module, int x, int y) {
  switch (id) {
    case ECustomItem::kNone:
      break;
    case ECustomItem::kDrumPresetSelector:
      return std::make_unique<CPlaceHolder>(module, x, y, 64);
    case ECustomItem::kFltBankPreset:
      return std::make_unique<CPlaceHolder>(module, x, y, 50);
    case ECustomItem::kVocoderPreset:
      return std::make_unique<CPlaceHolder>(module, x, y, 154);
  }
  _Assert("CustomItems", __LINE__);
  return nullptr;
}

}  // namespace CustomItems
