#pragma once
// The tables of the envelope module types; each type's own file defines its
// table and its own display texts.

#include <string>

#include "portable/Modules/ModuleTypeDescriptor.h"

extern const SModuleTypeTable kEnvcType;
extern const SModuleTypeTable kEnvdType;
extern const SModuleTypeTable kEnvmodType;
extern const SModuleTypeTable kEnvahdType;
extern const SModuleTypeTable kEnvbiType;
extern const SModuleTypeTable kEnvfol2Type;

using CBModuleEnvc = TBModule<kEnvcType>;
using CBModuleEnvd = TBModule<kEnvdType>;
using CBModuleEnvmod = TBModule<kEnvmodType>;
using CBModuleEnvahd = TBModule<kEnvahdType>;

class CBModuleEnvbi : public TBModule<kEnvbiType> {
 public:
  static std::string ParamTextPlace(unsigned char value);    // "Sus place"
  static std::string ParamTextPolWave(unsigned char value);  // "Pol/Wave"
};

class CBModuleEnvfol2 : public TBModule<kEnvfol2Type> {
 public:
  static std::string ParamTextAttack(unsigned char value);
  static std::string ParamTextRelease(unsigned char value);
};
