// Module molecules and area dumps built from the patch layer's modules and
// area data.

#include "portable/Patch/ModuleMolecules.h"

#include <memory>

#include "Core/Foundation/Debug.h"
#include "portable/BubbleAndMolecules/CableMolecules.h"
#include "portable/BubbleAndMolecules/ModuleDumpMolecules.h"
#include "portable/BubbleAndMolecules/ModuleEditMolecules.h"
#include "portable/BubbleAndMolecules/PanelEditMolecules.h"
#include "portable/Patch/PatchData.h"

namespace {

// Enters the module's values; a module without parameters enters nothing.
void ReadModuleParams(CMModuleParamDump& dump, const CPatchModuleABC& module) {
  // The list stays in a unique_ptr while it is filled, so the early return for an empty list and a
  // throwing push_back both free it. release() then passes ownership on with the AddParam call.
  auto list = std::make_unique<CMModuleParamDump::TParamList>();
  for (unsigned char p = 0; p < module.GetParamCount(); ++p) list->push_back(module.GetParam(p));
  if (list->empty()) return;
  dump.AddParam(module.fID, list.release(), module.GetType());
}

}  // namespace

// Parameter values and custom data are not part of this molecule. Recreating a module in full also
// takes NewModuleParamDumpMolecule and NewCustomDataMolecule.
CMModuleNew* NewModuleNewMolecule(const CPatchModuleABC& module) {
  auto* molecule = new CMModuleNew;
  molecule->fContext = module.fContext;
  molecule->fID = module.fID;
  molecule->fType = module.GetType();
  molecule->fXPos = module.fX;
  molecule->fYPos = module.fY;
  molecule->fColor = module.fColor;
  molecule->fCodeState = module.fCodeState;
  molecule->fName = module.fName;
  return molecule;
}

// The position is read during the call, so a molecule meant to undo a move must be built before
// the module is moved.
CMModuleMove* NewModuleMoveMolecule(const CPatchModuleABC& module) {
  auto* molecule = new CMModuleMove;
  molecule->fContext = module.fContext;
  molecule->fID = module.fID;
  molecule->fXPos = module.fX;
  molecule->fYPos = module.fY;
  return molecule;
}

CMModuleDelete* NewModuleDeleteMolecule(const CPatchModuleABC& module) {
  auto* molecule = new CMModuleDelete;
  molecule->fContext = module.fContext;
  molecule->fID = module.fID;
  return molecule;
}

CMModuleName* NewModuleNameMolecule(const CPatchModuleABC& module) {
  return new CMModuleName(module.fContext, module.fID, module.fName);
}

CMCustomData* NewCustomDataMolecule(const CPatchModuleABC& module) {
  return new CMCustomData(module.fContext, module.fID, module.GetCustomData());
}

// A module without parameters still yields a dump, with its context set and no entry in it, so the
// result is never null.
CMModuleParamDump* NewModuleParamDumpMolecule(const CPatchModuleABC& module) {
  auto* dump = new CMModuleParamDump;
  dump->fContext = module.fContext;
  ReadModuleParams(*dump, module);
  return dump;
}

// ---------------------------------------------------------------- area dumps

CMCableDump::CMCableDump(const CPatchData* data) : fContext(data->GetContext()) {
  ReadCables(data);
}

// Appends to fList without clearing it first; a second call on the same dump would enter the
// cables twice.
void CMCableDump::ReadCables(const CPatchData* data) {
  // The walk only reads the tree.
  for (CPatchData::CCableSegmentIterator it(const_cast<CPatchData&>(*data)); !it.IsAtEnd(); ++it) {
    fList.push_back(*it);
  }
}

CMModuleParamDump::CMModuleParamDump(const CPatchData* data) : fContext(data->GetContext()) {
  ReadInSelection(data);
}

// Walks whatever modules the iteration over data yields; no selected state is tested here.
void CMModuleParamDump::ReadInSelection(const CPatchData* data) {
  for (const CPatchModuleABC* module : *data) ReadModuleParams(*this, *module);
}

CMModuleNameDump::CMModuleNameDump(CPatchData* data) : fContext(data->GetContext()) {
  ReadFromModuleList(data);
}

void CMModuleNameDump::ReadFromModuleList(CPatchData* data) {
  for (const CPatchModuleABC* module : *data) {
    // emplace keeps the entry already there: if two modules shared ID 5, the first name would stay
    // and the second would be reported.
    if (!fMap.emplace(module->fID, module->fName).second) _Assert("ModuleMolecules", __LINE__);
  }
}

CMModuleCustomDataDump::CMModuleCustomDataDump(CPatchData* data) : fContext(data->GetContext()) {
  ReadFromModuleList(data);
}

void CMModuleCustomDataDump::ReadFromModuleList(CPatchData* data) {
  for (const CPatchModuleABC* module : *data) {
    CCustomData bytes = module->GetCustomData();
    if (bytes.GetSize() == 0) continue;
    // A module without custom data has been skipped and leaves no entry. The local bytes end with
    // this pass of the loop, so the dump is given a heap copy.
    AddCustomData(module->fID, new CCustomData(bytes));
  }
}
