#pragma once
// The rack model: as the keyboard model, four slots and nine flash banks.

#include "portable/Synth/Quorvex.h"

class CQuorvexRack : public CQuorvex {
 public:
  explicit CQuorvexRack(CSynthPort& port);
  ~CQuorvexRack() override;
};
