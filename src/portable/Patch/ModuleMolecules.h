#pragma once
// Module molecules built from a module of an area. The molecule layer sits
// below the patch layer and cannot see modules; the area edits and drops
// build their module molecules here.

#include "portable/Patch/PatchModuleABC.h"

class CMModuleNew;
class CMModuleMove;
class CMModuleDelete;
class CMModuleName;
class CMCustomData;
class CMModuleParamDump;

// Each returns a new molecule that the caller (a bubble) takes over.
CMModuleNew* NewModuleNewMolecule(const CPatchModuleABC& module);
// The module's present place.
CMModuleMove* NewModuleMoveMolecule(const CPatchModuleABC& module);
CMModuleDelete* NewModuleDeleteMolecule(const CPatchModuleABC& module);
CMModuleName* NewModuleNameMolecule(const CPatchModuleABC& module);
CMCustomData* NewCustomDataMolecule(const CPatchModuleABC& module);
// The values of the one module.
CMModuleParamDump* NewModuleParamDumpMolecule(const CPatchModuleABC& module);
