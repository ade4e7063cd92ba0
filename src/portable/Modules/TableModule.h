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
  // Custom controls; their dependencies are given as for every custom item
  // below (the count each takes in brackets).
  kDrumPresetSelector,  // [15] the drum's 15 sound parameters
  kPartialUpDown,       // [2] coarse, fine detune
  kPartialLeftRight,    // [2] coarse, fine detune
  kSeqClrRnd,           // [17] 16 levels, then the polarity
  kSeqRangeClrRnd,      // [16] notes; the module is a CRndRangeSourceInterface
  kSeqClr,              // [16] notes
  kEventSeqClr,         // [32] events A 1..16, then B 1..16
  kFltBankPreset,       // [14] LP, bands 1..12, HP
  kVocoderPreset,       // [16] bands 1..16
  kTrigArrow,           // [1] the envelope's type switch
};

struct SPanelItemRow {
  EPanelItemClass fClass;
  short fX;
  short fY;
  const char* fMember;  // the item's name in the type, for reading the table
  int16_t fWidth = 0;
  const char* fCaption = "";
  unsigned char fCount = 0;
  // A custom item's dependencies, in its order: the parameters listed in
  // fDependencies, or else the run of parameters from fDependsOn on. Their
  // controls are built before the item.
  signed char fDependsOn = -1;
  std::span<const unsigned char> fDependencies = {};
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
