#pragma once
// Small module types for tests, placed at real type ids of the palette
// until the editor's own types exist, and a catalog of them.
//
// kOsc (type 7) has controls with every kind of text binding, two
// parameters that cannot be morphed and a linked pair; kSh (53) has no
// parameters; kAudio (2) has one parameter.

#include <memory>
#include <span>
#include <vector>

#include "portable/Modules/ModuleParamSource.h"
#include "portable/Modules/ModuleTypeCatalog.h"
#include "portable/Modules/ModuleTypeDescriptor.h"
#include "portable/Modules/ModuleTypeTable.h"
#include "portable/Modules/ParamText.h"

namespace testtypes {

enum EOscParam : unsigned char { kCoarse, kFine, kWaveform, kLevel, kPolarity, kAmount };

inline const SModuleParamRow kOscRows[] = {
    {"Freq coars", 127, 64, BindText(ParamText::SemitoneKey)},
    {"Freq fine", 127, 64, BindText(ParamText::OscFreq, kCoarse, CBuildModule::kInverseOrder)},
    {"Waveform", 3, 1, BindText(ParamText::OscWaveFull), kNotMorphable},
    {"Level", 127, 100, BindText(ParamText::BiUniPol, kPolarity)},
    {"Polarity", 1, 0, BindText(ParamText::Polarity), kNotMorphable},
    {"Amount", 127, 0},
};
inline const unsigned char kOscEditOrder[] = {kWaveform, kCoarse, kFine,
                                              kAmount,   kLevel,  kPolarity};
inline const TLinkedParams kOscLinked[] = {{kCoarse, kFine}};
inline const SModuleTypeTable kOsc = {
    7,        406,           "OSC A",   "OscA", 6, {.fACyc = 40, .fCustom = 2, .fDynMem = 10},
    kOscRows, kOscEditOrder, kOscLinked};

inline const SModuleTypeTable kSh = {
    53, 0, "Sample & hold", "S&H", 2, {.fACyc = 4, .fBCyc = 8, .fDynMem = 1}, {}, {}};

inline const SModuleParamRow kAudioRows[] = {{"Pad", 1, 1, BindText(ParamText::OnOff)}};
inline const unsigned char kAudioEditOrder[] = {0};
inline const SModuleTypeTable kAudio = {
    2, 0, "Audio in", "AudioIn", 3, {.fACyc = 94, .fDynMem = 2}, kAudioRows, kAudioEditOrder};

inline const SModuleTypeTable* const kTables[] = {&kOsc, &kSh, &kAudio};

// A module's parameter values, as a display text reads them.
class CParamValues : public CModuleParamSourceABC {
 public:
  explicit CParamValues(std::vector<unsigned char> values) : fValues(std::move(values)) {}
  TParamValue GetParam(unsigned char paramNo) const override { return fValues.at(paramNo); }
  std::vector<unsigned char> fValues;
};

// A table for every type id 1..127, each with `paramCount` parameters of
// maximum 1 + id % 127: a catalog that has every type the palette names.
class CEveryTypeCatalog : public CModuleTypeCatalogABC {
 public:
  explicit CEveryTypeCatalog(unsigned char paramCount = 3) : fTables(128), fRows(128) {
    for (unsigned type = 1; type < 128; ++type) {
      for (unsigned i = 0; i < paramCount; ++i) {
        fRows[type].push_back({"Param", static_cast<unsigned char>(1 + type % 127), 0});
      }
      fTables[type] = {static_cast<unsigned char>(type),
                       0,
                       "Type",
                       "Type",
                       1,
                       {.fACyc = 1, .fDynMem = 1},
                       fRows[type],
                       EditOrder(paramCount)};
    }
  }
  CBuildModule* MakeDescriptor(unsigned char type) const override {
    return type >= 1 && type < 128 ? new CModuleTypeDescriptor(fTables[type]) : nullptr;
  }

 private:
  static std::span<const unsigned char> EditOrder(unsigned char count) {
    static const unsigned char kOrder[] = {0, 1, 2, 3, 4, 5, 6, 7};
    return std::span<const unsigned char>(kOrder, count);
  }
  std::vector<SModuleTypeTable> fTables;
  std::vector<std::vector<SModuleParamRow>> fRows;
};

}  // namespace testtypes
