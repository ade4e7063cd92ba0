#include "portable/Modules/TableModule.h"

#include "Core/Debug.h"
#include "portable/Modules/Infos.h"
#include "portable/Panel/PanelButton.h"
#include "portable/Panel/PanelHole.h"
#include "portable/Panel/PanelKnob.h"
#include "portable/Panel/PanelMeter.h"

namespace {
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
    case EPanelItemClass::kDefaultText: {
      auto text = std::make_unique<Infos::CDefaultText>(parent, row.fX, row.fY, row.fWidth);
      CPnlControl* control = row.fDependsOn >= 0 ? parent->GetControl(static_cast<unsigned char>(row.fDependsOn)) : nullptr;
      if (control == nullptr) _Assert("TableModule", __LINE__);
      if (control != nullptr) text->AddDependency(control);
      return text;
    }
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
