#pragma once
// The synthesizer answered a request with an error report: the error
// number it sent, and the text the user is shown for it.

#include <string>

#include "portable/Exceptions/XBrelinBase.h"

class XMHostMidi : public XBrelinBase {
 public:
  XMHostMidi(std::string message, unsigned char errorNumber)
      : XBrelinBase(std::move(message)), fErrorNumber(errorNumber) {}

  const char* GetTypeChain() const override { return "!XBrelinBase!!XMHostMidi!!"; }
  // Empty (and reported) for a number the synthesizer does not define.
  std::string GetErrorDescription() const;

  unsigned char fErrorNumber;
};
