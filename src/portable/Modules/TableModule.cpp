#include "portable/Modules/TableModule.h"

#include "Core/Debug.h"
#include "portable/Modules/Customs.h"
#include "portable/Modules/Infos.h"
#include "portable/Panel/PanelButton.h"
#include "portable/Panel/PanelHole.h"
#include "portable/Panel/PanelKnob.h"
#include "portable/Panel/PanelMeter.h"

namespace {
// Adds the row's `count` dependencies to `item`.
std::unique_ptr<CPanelItem> WithDependencies(CTableModule* parent, const SPanelItemRow& row,
                                             std::unique_ptr<CPnlCustom> item, unsigned count) {
  const bool listed = !row.fDependencies.empty();
  if ((listed && row.fDependencies.size() != count) || (!listed && row.fDependsOn < 0)) {
    _Assert("TableModule", __LINE__);
    return item;
  }
  for (unsigned i = 0; i < count; ++i) {
    const unsigned paramNo = listed ? row.fDependencies[i] : static_cast<unsigned>(row.fDependsOn) + i;
    CPnlControl* control = paramNo < parent->GetParamCount() ? parent->GetControl(static_cast<unsigned char>(paramNo)) : nullptr;
    if (control == nullptr) {
      _Assert("TableModule", __LINE__);
      return item;
    }
    item->AddDependency(control);
  }
  return item;
}

template <class TCustom>
std::unique_ptr<CPanelItem> MakeCustom(CTableModule* parent, const SPanelItemRow& row) {
  return WithDependencies(parent, row, std::make_unique<TCustom>(parent, row.fX, row.fY), TCustom::kDependencies);
}

std::unique_ptr<CPanelItem> MakeItem(CTableModule* parent, const SPanelItemRow& row) {
  switch (row.fClass) {
    case EPanelItemClass::kBigKnob:
      return std::make_unique<CPnlBigKnob>(parent, row.fX, row.fY);
    case EPanelItemClass::kMediumKnob:
      return std::make_unique<CPnlMediumKnob>(parent, row.fX, row.fY);
    case EPanelItemClass::kSmallKnob:
      return std::make_unique<CPnlSmallKnob>(parent, row.fX, row.fY);
    case EPanelItemClass::kAudioInHole:
      return std::make_unique<CPnlAudioInHole>(parent, row.fX, row.fY);
    case EPanelItemClass::kControlInHole:
      return std::make_unique<CPnlControlInHole>(parent, row.fX, row.fY);
    case EPanelItemClass::kLogicInHole:
      return std::make_unique<CPnlLogicInHole>(parent, row.fX, row.fY);
    case EPanelItemClass::kAudioOutHole:
      return std::make_unique<CPnlAudioOutHole>(parent, row.fX, row.fY);
    case EPanelItemClass::kControlOutHole:
      return std::make_unique<CPnlControlOutHole>(parent, row.fX, row.fY);
    case EPanelItemClass::kLogicOutHole:
      return std::make_unique<CPnlLogicOutHole>(parent, row.fX, row.fY);
    case EPanelItemClass::kCheckButton:
      return std::make_unique<CPnlCheckButton>(parent, row.fX, row.fY, row.fWidth, row.fCaption);
    case EPanelItemClass::kRadioButton:
      return std::make_unique<CPnlHorizontalRadioButton>(parent, row.fX, row.fY, row.fCount, row.fWidth,
                                                         row.fCaption);
    case EPanelItemClass::kClipVUMeter:
      return std::make_unique<CPnlClipVUMeter>(parent, row.fX, row.fY);
    case EPanelItemClass::kDefaultText:
      return WithDependencies(parent, row, std::make_unique<Infos::CDefaultText>(parent, row.fX, row.fY, row.fWidth), 1);
    case EPanelItemClass::kDrumPresetSelector:
      return MakeCustom<CPnlDrumPresetSelector>(parent, row);
    case EPanelItemClass::kPartialUpDown:
      return MakeCustom<CPnlPartialUpDown>(parent, row);
    case EPanelItemClass::kPartialLeftRight:
      return MakeCustom<CPnlPartialLeftRight>(parent, row);
    case EPanelItemClass::kSeqClrRnd:
      return MakeCustom<CPnlSeqClrRnd>(parent, row);
    case EPanelItemClass::kSeqRangeClrRnd:
      return MakeCustom<CPnlSeqRangeClrRnd>(parent, row);
    case EPanelItemClass::kSeqClr:
      return MakeCustom<CPnlSeqClr>(parent, row);
    case EPanelItemClass::kEventSeqClr:
      return MakeCustom<CPnlEventSeqClr>(parent, row);
    case EPanelItemClass::kFltBankPreset:
      return MakeCustom<CPnlFltBankPreset>(parent, row);
    case EPanelItemClass::kVocoderPreset:
      return MakeCustom<CPnlVocoderPreset>(parent, row);
    case EPanelItemClass::kTrigArrow:
      return MakeCustom<CPnlTrigArrow>(parent, row);
  }
  return nullptr;
}
}  // namespace

CTableModule::CTableModule(const CBuildModule& builder, std::span<const SPanelItemRow> items)
    : CModule(builder, nullptr, 0, 0) {
  fItems.reserve(items.size());
  for (const SPanelItemRow& row : items) fItems.push_back(MakeItem(this, row));
}

CTableModule::~CTableModule() {
  while (!fItems.empty()) fItems.pop_back();
}
