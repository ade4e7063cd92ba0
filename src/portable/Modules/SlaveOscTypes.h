#pragma once
// The tables of the slave oscillator module types; each type's own file
// defines its table. A slave follows a master oscillator through its slave
// input and is tuned against it by a coarse and fine detune pair.

#include "portable/Modules/ModuleTypeDescriptor.h"

extern const SModuleTypeTable kOschType;
extern const SModuleTypeTable kOscdType;
extern const SModuleTypeTable kOsceType;
extern const SModuleTypeTable kOscfType;
extern const SModuleTypeTable kOscgType;
extern const SModuleTypeTable kOscjType;
extern const SModuleTypeTable kOscopType;

using CBModuleOsch = TBModule<kOschType>;
using CBModuleOscd = TBModule<kOscdType>;
using CBModuleOsce = TBModule<kOsceType>;
using CBModuleOscf = TBModule<kOscfType>;
using CBModuleOscg = TBModule<kOscgType>;
using CBModuleOscj = TBModule<kOscjType>;
using CBModuleOscop = TBModule<kOscopType>;

// OSC Slave D has the parameters and panel of OSC Slave C.
extern const SModuleParamRow kOsceParams[4];
extern const unsigned char kOsceEditOrder[4];
extern const SPanelItemRow kOsceItems[9];

// Coarse and fine detune: a linked morph pair.
inline constexpr TLinkedParams kDetunePair[] = {{0, 1}};
