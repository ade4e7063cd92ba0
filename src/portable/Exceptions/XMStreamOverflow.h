#pragma once
// A molecule body ran past the bound of its bit stream.

#include "portable/Exceptions/XBrelinBase.h"

class XMStreamOverflow : public XBrelinBase {
 public:
  XMStreamOverflow() : XBrelinBase("Stream too long") {}

  const char* GetTypeChain() const override {
    return "!XBrelinBase!!XMStreamOverflow!!";
  }
};
