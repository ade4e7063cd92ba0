#pragma once
// The tables of the in/out module types; each type's own file defines its
// table.

#include "portable/Modules/ModuleTypeTable.h"

extern const SModuleTypeTable kMidiType;
extern const SModuleTypeTable kMidibType;
extern const SModuleTypeTable kMidicType;
extern const SModuleTypeTable kOut4Type;
