/*
 * Turns a table of item rows into a panel: each row becomes one item, built in table order,
 * checked against its row and then kept by the module. The order matters, because a control's
 * place in fControlList is its parameter number and a custom item can only be tied to controls
 * already in that list. Mismatches between the table and the built items go to _Assert.
 */
#include "portable/Modules/TableModule.h"

#include "Core/Foundation/Debug.h"
#include "portable/Modules/BuildModule.h"
#include "portable/Modules/CustomItems.h"
#include "portable/Modules/Graphs.h"
#include "portable/Modules/Infos.h"
#include "portable/Patch/PatchLoad.h"
#include "portable/Panel/PanelButton.h"
#include "portable/Panel/PanelHole.h"
#include "portable/Panel/PanelKnob.h"
#include "portable/Panel/PanelLed.h"
#include "portable/Panel/PanelMeter.h"

namespace {
constexpr const char* kFile = "TableModule";
using enum EPanelItemClass;

// For the read-outs, which take a width from the row besides their position.
template <class TText>
std::unique_ptr<CPanelItem> Text(CModule* parent, const SPanelItemRow& row) {
  return std::make_unique<TText>(parent, row.fX, row.fY, row.fWidth);
}

// The row's class picks the concrete type, and each case reads only the fields that type needs, so
// a caption on a knob row has no effect. AddItem expects a control to have joined the parent's
// fControlList by the time this returns.
std::unique_ptr<CPanelItem> MakeItem(CModule* parent, const SPanelItemRow& row) {
  const int x = row.fX;
  const int y = row.fY;
  switch (row.fClass) {
    case kBigKnob: return std::make_unique<CPnlBigKnob>(parent, x, y);
    case kMediumKnob: return std::make_unique<CPnlMediumKnob>(parent, x, y);
    case kSmallKnob: return std::make_unique<CPnlSmallKnob>(parent, x, y);
    case kIndicatorKnob: return std::make_unique<CPnlIndicatorKnob>(parent, x, y);
    case kVerticalSlider: return std::make_unique<CPnlVerticalSlider>(parent, x, y);
    case kUpDownButton: return std::make_unique<CPnlUpDownButton>(parent, x, y);
    case kLeftRightButton: return std::make_unique<CPnlLeftRightButton>(parent, x, y);
    case kCheckButton: return std::make_unique<CPnlCheckButton>(parent, x, y, row.fWidth, row.fCaption);
    case kCheckBitmapButton: return std::make_unique<CPnlCheckBitmapButton>(parent, x, y, row.fWidth, row.fBitmap);
    case kHorizontalRadioButton:
      return std::make_unique<CPnlHorizontalRadioButton>(parent, x, y, row.fCount, row.fWidth, row.fCaption);
    case kVerticalRadioButton:
      return std::make_unique<CPnlVerticalRadioButton>(parent, x, y, row.fCount, row.fWidth, row.fCaption);
    case kHorizontalBitmapRadioButton:
      return std::make_unique<CPnlHorizontalBitmapRadioButton>(parent, x, y, row.fCount, row.fWidth, row.fBitmap);
    case kVerticalBitmapRadioButton:
      return std::make_unique<CPnlVerticalBitmapRadioButton>(parent, x, y, row.fCount, row.fWidth, row.fBitmap);
    case kAudioInHole: return std::make_unique<CPnlAudioInHole>(parent, x, y);
    case kControlInHole: return std::make_unique<CPnlControlInHole>(parent, x, y);
    case kLogicInHole: return std::make_unique<CPnlLogicInHole>(parent, x, y);
    case kSlaveInHole: return std::make_unique<CPnlSlaveInHole>(parent, x, y);
    case kAudioOutHole: return std::make_unique<CPnlAudioOutHole>(parent, x, y);
    case kControlOutHole: return std::make_unique<CPnlControlOutHole>(parent, x, y);
    case kLogicOutHole: return std::make_unique<CPnlLogicOutHole>(parent, x, y);
    case kSlaveOutHole: return std::make_unique<CPnlSlaveOutHole>(parent, x, y);
    case kGreenLed: return std::make_unique<CPnlGreenLed>(parent, x, y);
    case kClipLed: return std::make_unique<CPnlClipLed>(parent, x, y);
    case kClipVUMeter: return std::make_unique<CPnlClipVUMeter>(parent, x, y);
    case kCompMeter: return std::make_unique<CPnlCompMeter>(parent, x, y);
    case kExpanderMeter: return std::make_unique<CPnlExpanderMeter>(parent, x, y);
    case kDefaultText: return Text<Infos::CDefaultText>(parent, row);
    case kSmallDefaultText: return Text<Infos::CSmallDefaultText>(parent, row);
    case kFilterText: return Text<Infos::CFilterText>(parent, row);
    case kMasterOscText: return Text<Infos::CMasterOscText>(parent, row);
    case kSmallSlaveOscText: return Text<Infos::CSmallSlaveOscText>(parent, row);
    case kSlaveOscText: return Text<Infos::CSlaveOscText>(parent, row);
    case kSlaveLfoText: return Text<Infos::CSlaveLfoText>(parent, row);
    case kLFOAGraph: return std::make_unique<CPnlLFOAGraph>(parent, x, y);
    case kLFOBGraph: return std::make_unique<CPnlLFOBGraph>(parent, x, y);
    case kSlaveLFOAGraph: return std::make_unique<CPnlSlaveLFOAGraph>(parent, x, y);
    case kNormalFilterGraph: return std::make_unique<CPnlNormalFilterGraph>(parent, x, y);
    case kClassicFilterGraph: return std::make_unique<CPnlClassicFilterGraph>(parent, x, y);
    case kEqMidGraph: return std::make_unique<CPnlEqMidGraph>(parent, x, y);
    case kEqHiLoGraph: return std::make_unique<CPnlEqHiLoGraph>(parent, x, y);
    case kVocoderGraph: return std::make_unique<CPnlVocoderGraph>(parent, x, y);
    case kNoteSeqGraph: return std::make_unique<CPnlNoteSeqGraph>(parent, x, y);
    case kADSRGraph: return std::make_unique<CPnlADSRGraph>(parent, x, y);
    case kModEnvGraph: return std::make_unique<CPnlModEnvGraph>(parent, x, y);
    case kADEnvGraph: return std::make_unique<CPnlADEnvGraph>(parent, x, y);
    case kAHDEnvGraph: return std::make_unique<CPnlAHDEnvGraph>(parent, x, y);
    case kMultiEnvGraph: return std::make_unique<CPnlMultiEnvGraph>(parent, x, y);
    case kAmpProcGraph: return std::make_unique<CPnlAmpProcGraph>(parent, x, y);
    case kPhaserGraph: return std::make_unique<CPnlPhaserGraph>(parent, x, y);
    case kDistAGraph: return std::make_unique<CPnlDistAGraph>(parent, x, y);
    case kDistBGraph: return std::make_unique<CPnlDistBGraph>(parent, x, y);
    case kWrapGraph: return std::make_unique<CPnlWrapGraph>(parent, x, y);
    case kCompressorGraph: return std::make_unique<CPnlCompressorGraph>(parent, x, y);
    case kExpanderGraph: return std::make_unique<CPnlExpanderGraph>(parent, x, y);
    // This one class stands for a family of items; fCustom chooses among them.
    case kCustom: return CustomItems::Make(row.fCustom, parent, x, y);
  }
  // Reached when fClass matches no case. AddItem reports the null and leaves the row out of the
  // panel.
  return nullptr;
}
}  // namespace

CTableModule::CTableModule(const CBuildModule& builder, std::span<const SPanelItemRow> items)
    : CModule(builder, nullptr, 0, 0) {
  // One slot per row is enough, since AddItem appends at most one item for each.
  fItems.reserve(items.size());
  for (const SPanelItemRow& row : items) AddItem(row);
  // The custom bytes the items keep are those the type's DSP cost names.
  const SModuleResourceSpec* load = builder.GetModuleResourceSpec();
  // The size is complete only once the last row is built, so this check has to follow the loop. A
  // type without a resource spec skips it.
  if (load != nullptr && GetCustomData().GetSize() != load->fCustom) _Assert(kFile, __LINE__);
}

// Only a row that yields no item is dropped. After any other failed check the item is still kept,
// so the panel stays as complete as the table allows.
void CTableModule::AddItem(const SPanelItemRow& row) {
  // Taken before MakeItem, because building a control is what makes the list grow.
  const size_t controls = fControlList.size();
  std::unique_ptr<CPanelItem> item = MakeItem(this, row);
  if (item == nullptr) {
    _Assert(kFile, __LINE__);
    return;
  }
  // A control row must become the next parameter, and only a control row.
  const bool isControlRow = row.fClass <= kVerticalBitmapRadioButton;
  // With 5 controls so far, a knob row must leave 6, while a hole or LED row must leave 5.
  if (fControlList.size() != controls + (isControlRow ? 1 : 0)) _Assert(kFile, __LINE__);

  // A custom control takes exactly the dependencies it rewrites.
  if (row.fClass == kCustom && row.fDeps.size() != CustomItems::DependencyCount(row.fCustom))
    _Assert(kFile, __LINE__);
  if (auto* custom = dynamic_cast<CPnlCustom*>(item.get())) {
    for (const unsigned char paramNo : row.fDeps) {
      // Dependencies are parameter numbers, used as indexes here. With 3 controls in the list, 0
      // to 2 are accepted, and 3 is reported and skipped.
      if (paramNo < fControlList.size()) {
        custom->AddDependency(fControlList[paramNo]);
      } else {
        _Assert(kFile, __LINE__);
      }
    }
  } else if (!row.fDeps.empty()) {
    // Only a CPnlCustom takes dependencies, so those given on another item's row would otherwise
    // be lost silently.
    _Assert(kFile, __LINE__);
  }
  if (row.fLed == kModuleLed) {
    if (auto* led = dynamic_cast<CPnlLed*>(item.get())) {
      ConnectLed(*led);
    } else {
      _Assert(kFile, __LINE__);
    }
  }
  // Moving the unique_ptr does not move the item itself, so pointers and references to it taken
  // earlier stay valid.
  fItems.push_back(std::move(item));
}

// Destroys the items last to first, so a custom item goes before the earlier controls it depends
// on. The vector's own destructor promises no such order. The CModule base, the items' parent,
// still exists at this point.
CTableModule::~CTableModule() {
  while (!fItems.empty()) fItems.pop_back();
}
