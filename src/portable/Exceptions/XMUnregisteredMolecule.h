#pragma once
// A received message names a molecule id that no builder knows.

#include "portable/Exceptions/XBrelinBase.h"

class XMUnregisteredMolecule : public XBrelinBase {
 public:
  XMUnregisteredMolecule() : XBrelinBase("Unregistered molecule") {}

  const char* GetTypeChain() const override { return "!XBrelinBase!!XMUnregisteredMolecule!!"; }
};
