#include "portable/Modules/CustomItems.h"

#include "Core/Debug.h"
#include "portable/Panel/panelCustom.h"

namespace {
// Holds the place, size and dependencies of a custom control not yet wired
// in; it shows nothing.
class CPlaceHolder : public CPnlCustom {
 public:
  CPlaceHolder(CModule* module, int x, int y, int16_t width, int16_t height = 15)
      : CPnlCustom(module, x, y, kMaxDependencies) {
    SetSize(width, height);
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
    case ECustomItem::kPartialLeftRight:
      return std::make_unique<CPlaceHolder>(module, x, y, 21, 11);
    case ECustomItem::kPartialUpDown:
      return std::make_unique<CPlaceHolder>(module, x, y, 11, 21);
  }
  _Assert("CustomItems", __LINE__);
  return nullptr;
}

}  // namespace CustomItems
