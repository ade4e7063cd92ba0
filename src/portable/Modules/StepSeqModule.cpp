/*
 * Collects the green LEDs from the items the base class has built and lights the one for the
 * playing step. The pointers are borrowed, since CTableModule owns the items.
 */
#include "portable/Modules/StepSeqModule.h"

#include "Core/Foundation/Debug.h"
#include "portable/Panel/PanelLed.h"

namespace {
constexpr const char* kFile = "StepSeqModule";
}  // namespace

CStepSeqModule::CStepSeqModule(const CBuildModule& builder, std::span<const SPanelItemRow> items)
    : CTableModule(builder, items) {
  size_t found = 0;
  for (size_t i = 0; i < GetItemCount(); ++i) {
    auto* led = dynamic_cast<CPnlGreenLed*>(GetItem(i));
    if (led == nullptr) continue;
    // An LED past the sixteenth is counted but not stored, so the check after the loop catches too
    // many as well as too few.
    if (found < kSteps) fStepLeds[found] = led;
    ++found;
  }
  if (found != kSteps) _Assert(kFile, __LINE__);
}

CStepSeqModule::~CStepSeqModule() = default;

void CStepSeqModule::Blink(uint16_t value) {
  for (CPnlGreenLed* led : fStepLeds) {
    if (led != nullptr) led->SetColor(kLedOff);
  }
  if (value < kSteps) {
    if (fStepLeds[value] != nullptr) fStepLeds[value]->SetColor(kLedGreen);
  } else {
    _Trace("Aliasing...");
  }
  for (CPnlGreenLed* led : fStepLeds) {
    if (led != nullptr) led->Invalidate(true);
  }
}
