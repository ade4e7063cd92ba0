#pragma once
// A sequencer module: a table-built panel whose row of 16 green LEDs shows
// the step the synthesizer plays. The LED data is the number of that step,
// 0 for the first; no LED is the module's own LED.

#include <array>
#include <cstdint>
#include <span>

#include "portable/Modules/ModuleTypeTable.h"
#include "portable/Modules/TableModule.h"

class CPnlGreenLed;

class CStepSeqModule : public CTableModule {
 public:
  static constexpr size_t kSteps = 16;

  // The green LEDs of `items`, in construction order, are the steps.
  CStepSeqModule(const CBuildModule& builder, std::span<const SPanelItemRow> items);
  ~CStepSeqModule() override;

  // Lights the LED of step value + 1 alone; a value past the last step
  // lights none.
  void Blink(uint16_t value) override;

 private:
  std::array<CPnlGreenLed*, kSteps> fStepLeds{};
};

// The panel class of a sequencer without code of its own:
// using CModuleSeqb = TStepSeqModule<kSeqbType>.
template <const SModuleTypeTable& kTable>
class TStepSeqModule : public CStepSeqModule {
 public:
  explicit TStepSeqModule(const CBuildModule& builder) : CStepSeqModule(builder, kTable.fItems) {}
};
