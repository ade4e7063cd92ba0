#pragma once
// A molecule that cannot be carried as it stands: a received body that
// cannot be taken apart (it names a module type the editor does not know),
// or an outgoing one whose contents do not fit its count fields. Thrown
// before anything of an outgoing molecule is written.

#include "portable/Exceptions/XBrelinBase.h"

class XMMalformedMolecule : public XBrelinBase {
 public:
  explicit XMMalformedMolecule(std::string message) : XBrelinBase(std::move(message)) {}

  const char* GetTypeChain() const override { return "!XBrelinBase!!XMMalformedMolecule!!"; }
};
