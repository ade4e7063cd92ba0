#pragma once
// The keyboard model: four slots, nine flash banks.

#include "portable/Synth/Synth.h"

class CQuorvex : public CSynth {
 public:
  explicit CQuorvex(CSynthPort& port);
  ~CQuorvex() override;

 protected:
  CQuorvex(CSynthPort& port, uint8_t slotCount, unsigned char flashBankCount, EPhysicalPanelType panel);
};
