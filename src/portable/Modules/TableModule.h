#pragma once
// A module whose panel is built from a constant table of items, one row per
// item in construction order. Within each kind the order is the numbering:
// the k-th control row is parameter k, the k-th input row input k, the k-th
// output row output k. Kinds may be interleaved. Items are destroyed in
// reverse order.
//
// A row: {class, x, y, member name, width, caption, count, bitmap, deps,
// custom, led}. Short rows are written positionally, e.g.
//   {kBigKnob, 68, 25, "fCFreqcoarse"}
//   {kCheckButton, 222, 71, "fCMute", 15, "M"}
//   {kHorizontalRadioButton, 33, 21, "fCDest", 22, "1,2,3,4,L,R", 6}
// and longer ones with designated fields, e.g.
//   {.fClass = kMasterOscText, .fX = 9, .fY = 25, .fMember = "fDInfo0", .fWidth = 55, .fDeps = Deps<0, 1>}
//   {.fClass = kGreenLed, .fX = 10, .fY = 48, .fMember = "fDInfo4", .fLed = kModuleLed}
// A faulty row (a control that does not become the next parameter, a
// dependency on a control not built yet) is reported with an assertion.

#include <array>
#include <memory>
#include <span>
#include <vector>

#include "portable/Modules/Module.h"
#include "portable/Panel/PanelItem.h"

enum class EPanelItemClass : unsigned char {
  // Controls, the next parameter each: x, y.
  kBigKnob,
  kMediumKnob,
  kSmallKnob,
  kIndicatorKnob,  // values centred on 64
  kVerticalSlider,
  kUpDownButton,
  kLeftRightButton,
  kCheckButton,                 // fWidth, fCaption
  kCheckBitmapButton,           // fWidth, fBitmap
  kHorizontalRadioButton,       // fCount buttons of fWidth, fCaption "a,b,c"
  kVerticalRadioButton,         // as above
  kHorizontalBitmapRadioButton, // fCount buttons of fWidth, fBitmap
  kVerticalBitmapRadioButton,   // as above
  // Inputs, the next input number each: x, y.
  kAudioInHole,
  kControlInHole,
  kLogicInHole,
  kSlaveInHole,
  // Outputs, the next output number each: x, y.
  kAudioOutHole,
  kControlOutHole,
  kLogicOutHole,
  kSlaveOutHole,
  // LEDs (blink weight 1): x, y; fLed = kModuleLed attaches it with ConnectLed.
  kGreenLed,
  kClipLed,
  // Level meters (blink weight 2): x, y; fDeps.
  kClipVUMeter,
  kCompMeter,
  kExpanderMeter,
  // Read-outs: x, y, fWidth; fDeps, the first one's text is shown.
  kDefaultText,
  kSmallDefaultText,
  kFilterText,
  kMasterOscText,  // one custom byte: its display mode
  kSmallSlaveOscText,
  kSlaveOscText,
  kSlaveLfoText,
  // Graphs: x, y; fDeps, read by their place in the list.
  kLFOAGraph,       // phase, waveform
  kLFOBGraph,       // phase, pulse width
  kSlaveLFOAGraph,  // rate multiplier, phase, waveform
  kNormalFilterGraph,   // frequency, resonance, type, gain comp, slope, bypass
  kClassicFilterGraph,  // frequency, resonance, slope, bypass
  kEqMidGraph,          // frequency, gain, bandwidth
  kEqHiLoGraph,         // frequency, gain, shelving
  kVocoderGraph,        // the sixteen bands
  kNoteSeqGraph,  // the 16 notes; its zoom and scroll are 2 custom bytes
  kADSRGraph,      // attack, decay, sustain, release, attack shape, invert
  kModEnvGraph,    // attack, decay, sustain, release, invert
  kADEnvGraph,     // attack, decay
  kAHDEnvGraph,    // attack, hold, decay
  kMultiEnvGraph,  // levels 1..4, times 1..5, sustain place, polarity/wave
  kAmpProcGraph,   // left gain, break point, right gain
  kPhaserGraph,      // spread, feedback, peaks
  kDistAGraph,       // symmetry, clip
  kDistBGraph,       // overdrive
  kWrapGraph,        // wrap gain
  kCompressorGraph,  // the compressor's nine parameters
  kExpanderGraph,    // the expander's nine parameters
  // A custom control of a single type, made by fCustom: x, y; fDeps.
  kCustom,
};

// The custom controls of single types, by id (see CustomItems.h).
enum class ECustomItem : unsigned char {
  kNone,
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

enum ELedRole : bool { kOwnLed = false, kModuleLed = true };

// A dependency list for a row: Deps<0, 1> is parameters 0 then 1.
template <unsigned char... ParamNos>
inline constexpr unsigned char kDepList[] = {ParamNos...};
template <unsigned char... ParamNos>
inline constexpr std::span<const unsigned char> Deps = kDepList<ParamNos...>;

// A run of dependencies: DepRun<4, 32> is parameters 4, 5, ... 35.
template <unsigned char First, size_t Count>
inline constexpr auto kDepRun = [] {
  std::array<unsigned char, Count> run{};
  for (size_t i = 0; i < Count; ++i) run[i] = static_cast<unsigned char>(First + i);
  return run;
}();
template <unsigned char First, size_t Count>
inline constexpr std::span<const unsigned char> DepRun = kDepRun<First, Count>;

struct SPanelItemRow {
  EPanelItemClass fClass;
  short fX;
  short fY;
  const char* fMember;  // the item's name in the type, for reading the table
  int16_t fWidth = 0;
  const char* fCaption = "";
  unsigned char fCount = 0;
  uint32_t fBitmap = 0;
  std::span<const unsigned char> fDeps = {};  // parameter numbers, in AddDependency order
  ECustomItem fCustom = ECustomItem::kNone;
  ELedRole fLed = kOwnLed;
};

class CTableModule : public CModule {
 public:
  CTableModule(const CBuildModule& builder, std::span<const SPanelItemRow> items);
  ~CTableModule() override;

  CPanelItem* GetItem(size_t index) const { return fItems.at(index).get(); }
  size_t GetItemCount() const { return fItems.size(); }

 private:
  void AddItem(const SPanelItemRow& row);

  std::vector<std::unique_ptr<CPanelItem>> fItems;
};
