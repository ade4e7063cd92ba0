#pragma once
// A module whose panel is built from a constant table of items, in
// construction order: the k-th control is parameter k, inputs and outputs
// count apart. Items are destroyed in reverse order.

#include <memory>
#include <span>
#include <vector>

#include "portable/Modules/Module.h"
#include "portable/Panel/PanelItem.h"

enum class EPanelItemClass : unsigned char {
  kBigKnob,
  kMediumKnob,
  kSmallKnob,
  kAudioInHole,
  kControlInHole,
  kLogicInHole,
  kAudioOutHole,
  kControlOutHole,
  kLogicOutHole,
  kCheckButton,      // fWidth, fCaption
  kRadioButton,      // fCount buttons of fWidth, fCaption
  kClipVUMeter,
  kDefaultText,      // fWidth; shows the text of parameter fDependsOn
};

struct SPanelItemRow {
  EPanelItemClass fClass;
  short fX;
  short fY;
  const char* fMember;  // the item's name in the type, for reading the table
  int16_t fWidth = 0;
  const char* fCaption = "";
  unsigned char fCount = 0;
  signed char fDependsOn = -1;  // a parameter number, built before the item
};

class CTableModule : public CModule {
 public:
  CTableModule(const CBuildModule& builder, std::span<const SPanelItemRow> items);
  ~CTableModule() override;

  CPanelItem* GetItem(size_t index) const { return fItems.at(index).get(); }
  size_t GetItemCount() const { return fItems.size(); }

 private:
  std::vector<std::unique_ptr<CPanelItem>> fItems;
};
