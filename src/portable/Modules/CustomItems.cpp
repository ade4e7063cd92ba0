#include "portable/Modules/CustomItems.h"

#include "Core/Debug.h"
#include "portable/Panel/PanelGenericItems.h"

namespace CustomItems {

std::unique_ptr<CPnlCustom> Make(ECustomItem id, CModule* module, int x, int y) {
  switch (id) {
    case ECustomItem::kNone:
      break;
    case ECustomItem::kDrumPresetSelector:
      // A plain field of the selector's place until the selector is wired in.
      return std::make_unique<CPnlGenericGraph>(module, x, y, 64, 15);
  }
  _Assert("CustomItems", __LINE__);
  return nullptr;
}

}  // namespace CustomItems
