#pragma once
// The small model: one slot, one flash bank.

#include "portable/Synth/Synth.h"

class CPinnet : public CSynth {
 public:
  CPinnet(CSynthPort& port, CSynthPatchLinkABC& patches);
  ~CPinnet() override;
};
