#pragma once
// The keyboard model: four slots, nine flash banks.

#include "portable/Synth/Synth.h"

class CQuorvex : public CSynth {
 public:
  CQuorvex(CSynthPort& port, CSynthPatchLinkABC& patches);
  ~CQuorvex() override;

 protected:
  CQuorvex(CSynthPort& port, CSynthPatchLinkABC& patches, uint8_t slotCount,
           unsigned char flashBankCount, EPhysicalPanelType panel);
};
