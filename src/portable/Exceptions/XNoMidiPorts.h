#pragma once
// The system offers no MIDI input or no MIDI output at all.

#include "portable/Exceptions/XBrelinBase.h"

class XNoMidiPorts : public XBrelinBase {
 public:
  XNoMidiPorts() : XBrelinBase("No MIDI ports installed") {}

  const char* GetTypeChain() const override { return "!XBrelinBase!!XNoMidiPorts!!"; }
};
