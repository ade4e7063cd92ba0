#pragma once
// The one thing a parameter's display text reads from its module besides
// its own value: the current value of another parameter. The module class
// implements it, so a descriptor can format texts without knowing modules.

#include "portable/Utility/CheckedEnum.h"

class CModuleParamSourceABC {
 public:
  // The parameter's current value; only asked for parameters the type has.
  virtual TParamValue GetParam(unsigned char paramNo) const = 0;

 protected:
  ~CModuleParamSourceABC() = default;
};
