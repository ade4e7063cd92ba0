#pragma once
// What the parameter dump needs to know of each module type: how many
// parameters it has and the largest value of each, which give the number
// and widths of its values on the wire.
//
// The module factory lives above this layer; it implements the interface
// and installs itself in gLayout while it exists.

#include "portable/Utility/CheckedEnum.h"

class CModuleParamLayoutInterface {
 public:
  virtual ~CModuleParamLayoutInterface() = default;

  virtual bool IsTypeRegistered(unsigned char type) const = 0;
  // Only asked for registered types.
  virtual unsigned char GetParamCount(unsigned char type) const = 0;
  // Only asked for registered types and indexes below the count.
  virtual TParamValue GetMaxParamValue(unsigned char type, unsigned char index) const = 0;

  // The installed layout, or null.
  static const CModuleParamLayoutInterface* gLayout;
};
