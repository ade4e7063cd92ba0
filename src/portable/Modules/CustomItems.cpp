/*
 * Turns a control id into a newly allocated control, or into the number of dependencies that
 * control takes, through two parallel switches. Make hands the id's class to the New template,
 * while DependencyCount reads the same class's constant without building anything. Both switches
 * must pair an id with the same class, or the count would describe a different control from the
 * one made.
 */
#include "portable/Modules/CustomItems.h"

#include "Core/Foundation/Debug.h"
#include "portable/Modules/Customs.h"

namespace {
// Returns a base pointer, so the caller owns the control and deletes it through CPnlCustom's
// virtual destructor.
template <class TCustom>
std::unique_ptr<CPnlCustom> New(CModule* module, int x, int y) {
  return std::make_unique<TCustom>(module, x, y);
}
}  // namespace

namespace CustomItems {

std::unique_ptr<CPnlCustom> Make(ECustomItem id, CModule* module, int x, int y) {
  switch (id) {
    case ECustomItem::kNone: break;
    case ECustomItem::kDrumPresetSelector: return New<CPnlDrumPresetSelector>(module, x, y);
    case ECustomItem::kPartialUpDown: return New<CPnlPartialUpDown>(module, x, y);
    case ECustomItem::kPartialLeftRight: return New<CPnlPartialLeftRight>(module, x, y);
    case ECustomItem::kSeqClrRnd: return New<CPnlSeqClrRnd>(module, x, y);
    case ECustomItem::kSeqRangeClrRnd: return New<CPnlSeqRangeClrRnd>(module, x, y);
    case ECustomItem::kSeqClr: return New<CPnlSeqClr>(module, x, y);
    case ECustomItem::kEventSeqClr: return New<CPnlEventSeqClr>(module, x, y);
    case ECustomItem::kFltBankPreset: return New<CPnlFltBankPreset>(module, x, y);
    case ECustomItem::kVocoderPreset: return New<CPnlVocoderPreset>(module, x, y);
    case ECustomItem::kTrigArrow: return New<CPnlTrigArrow>(module, x, y);
  }
  // kNone and values with no case both arrive here, so asking for no control is asserted as well
  // as answered with null.
  _Assert("CustomItems", __LINE__);
  return nullptr;
}

size_t DependencyCount(ECustomItem id) {
  switch (id) {
    case ECustomItem::kNone: return 0;
    case ECustomItem::kDrumPresetSelector: return CPnlDrumPresetSelector::kDependencies;
    case ECustomItem::kPartialUpDown: return CPnlPartialUpDown::kDependencies;
    case ECustomItem::kPartialLeftRight: return CPnlPartialLeftRight::kDependencies;
    case ECustomItem::kSeqClrRnd: return CPnlSeqClrRnd::kDependencies;
    case ECustomItem::kSeqRangeClrRnd: return CPnlSeqRangeClrRnd::kDependencies;
    case ECustomItem::kSeqClr: return CPnlSeqClr::kDependencies;
    case ECustomItem::kEventSeqClr: return CPnlEventSeqClr::kDependencies;
    case ECustomItem::kFltBankPreset: return CPnlFltBankPreset::kDependencies;
    case ECustomItem::kVocoderPreset: return CPnlVocoderPreset::kDependencies;
    case ECustomItem::kTrigArrow: return CPnlTrigArrow::kDependencies;
  }
  // Reached by an id with no case; unlike Make, this gives 0 without an assertion.
  return 0;
}

}  // namespace CustomItems
