#pragma once
// The tables of the sequencer module types; each type's own file defines
// its table. Every sequencer shows its playing step on a row of 16 LEDs
// (CStepSeqModule); the note sequencer B also draws its notes in a graph
// whose shown range is where its random notes fall.

#include <algorithm>
#include <array>
#include <cstddef>

#include "portable/Modules/Customs.h"
#include "portable/Modules/ModuleTypeDescriptor.h"
#include "portable/Modules/ParamText.h"
#include "portable/Modules/StepSeqModule.h"

extern const SModuleTypeTable kEventbType;
extern const SModuleTypeTable kSeqdType;
extern const SModuleTypeTable kSeqbType;
extern const SModuleTypeTable kSeqcType;

using CBModuleEventb = TBModule<kEventbType>;
using CBModuleSeqd = TBModule<kSeqdType>;
using CBModuleSeqb = TBModule<kSeqbType>;
using CBModuleSeqc = TBModule<kSeqcType>;

using CModuleEventb = TStepSeqModule<kEventbType>;
using CModuleSeqd = TStepSeqModule<kSeqdType>;
using CModuleSeqb = TStepSeqModule<kSeqbType>;

class CModuleSeqc : public CStepSeqModule, public CRndRangeSourceInterface {
 public:
  explicit CModuleSeqc(const CBuildModule& builder);
  ~CModuleSeqc() override;

  // The notes the graph shows: low included, high excluded.
  void GetRndRange(unsigned char& low, unsigned char& high) override;
};

// The parameters of both note sequencers: 16 notes, then the transport.
inline constexpr SModuleParamRow kNoteSeqParams[] = {
    {"Note 1", 127, 64, BindText(ParamText::Sym)},  {"Note 2", 127, 64, BindText(ParamText::Sym)},
    {"Note 3", 127, 64, BindText(ParamText::Sym)},  {"Note 4", 127, 64, BindText(ParamText::Sym)},
    {"Note 5", 127, 64, BindText(ParamText::Sym)},  {"Note 6", 127, 64, BindText(ParamText::Sym)},
    {"Note 7", 127, 64, BindText(ParamText::Sym)},  {"Note 8", 127, 64, BindText(ParamText::Sym)},
    {"Note 9", 127, 64, BindText(ParamText::Sym)},  {"Note 10", 127, 64, BindText(ParamText::Sym)},
    {"Note 11", 127, 64, BindText(ParamText::Sym)}, {"Note 12", 127, 64, BindText(ParamText::Sym)},
    {"Note 13", 127, 64, BindText(ParamText::Sym)}, {"Note 14", 127, 64, BindText(ParamText::Sym)},
    {"Note 15", 127, 64, BindText(ParamText::Sym)}, {"Note 16", 127, 64, BindText(ParamText::Sym)},
    {"Steps", 127, 15, BindText(ParamText::Enum), kNotMorphable},
    {"Rec step", 16, 0, BindText(ParamText::Enum), kNotMorphable},
    {"Record", 1, 0, {}, kNotMorphable},
    {"Stop", 1, 0, BindText(ParamText::GoStop), kNotMorphable},
    {"Loop", 1, 1, {}, kNotMorphable},
};
// The notes, Loop, Steps, Record, Stop, Rec step.
inline constexpr unsigned char kNoteSeqEditOrder[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                                      11, 12, 13, 14, 15, 20, 16, 18, 19, 17};

// Building blocks of the sequencers' item tables, joined with SeqRows::Join.
namespace SeqRows {
template <size_t N>
using TRows = std::array<SPanelItemRow, N>;

// N items like `first` at the x positions given.
template <size_t N>
constexpr TRows<N> At(const SPanelItemRow& first, const std::array<short, N>& x) {
  TRows<N> rows{};
  for (size_t i = 0; i < N; ++i) {
    rows[i] = first;
    rows[i].fX = x[i];
  }
  return rows;
}

// One item like `first` per step, `step` pixels apart.
template <size_t N = CStepSeqModule::kSteps>
constexpr TRows<N> Run(const SPanelItemRow& first, short step = 12) {
  std::array<short, N> x{};
  for (size_t i = 0; i < N; ++i) x[i] = static_cast<short>(first.fX + step * static_cast<short>(i));
  return At<N>(first, x);
}

template <size_t... N>
constexpr TRows<(N + ...)> Join(const TRows<N>&... parts) {
  TRows<(N + ...)> all{};
  size_t at = 0;
  ((std::copy(parts.begin(), parts.end(), all.begin() + static_cast<std::ptrdiff_t>(at)), at += N), ...);
  return all;
}
}  // namespace SeqRows
