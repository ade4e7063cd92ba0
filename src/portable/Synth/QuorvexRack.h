#pragma once
// The rack model: as the keyboard model, four slots and nine flash banks.

#include "portable/Synth/Quorvex.h"

class CQuorvexRack : public CQuorvex {
 public:
  CQuorvexRack(CSynthPort& port, CSynthPatchLinkABC& patches);
  ~CQuorvexRack() override;
};
