#include "portable/BubbleAndMolecules/MoleculeFactory.h"

#include "Core/Debug.h"
#include "portable/BubbleAndMolecules/CableMolecules.h"
#include "portable/BubbleAndMolecules/ModuleDumpMolecules.h"
#include "portable/BubbleAndMolecules/PanelEditMolecules.h"

CMoleculeFactory* CMoleculeFactory::gFactory = nullptr;

CMoleculeFactory::CMoleculeFactory() : fBuilder{} {
  // The kinds the synthesizer sends, by id.
  RegisterMoleculeBuilder(new CMBCtrlAssign);
  RegisterMoleculeBuilder(new CMBCtrlDeassign);
  RegisterMoleculeBuilder(new CMBKnobAssign);
  RegisterMoleculeBuilder(new CMBKnobDeassign);
  RegisterMoleculeBuilder(new CMBParamFocusDump);
  RegisterMoleculeBuilder(new CMBParamChange);
  RegisterMoleculeBuilder(new CMBMorphChange);
  RegisterMoleculeBuilder(new CMBModuleDump);
  RegisterMoleculeBuilder(new CMBModuleParamDump);
  RegisterMoleculeBuilder(new CMBCableDump);
  RegisterMoleculeBuilder(new CMBModuleNameDump);
  RegisterMoleculeBuilder(new CMBModuleCustomDataDump);
}

CMoleculeFactory::~CMoleculeFactory() { Dispose(); }

void CMoleculeFactory::RegisterMoleculeBuilder(CMoleculeBuilder* builder) {
  if (builder == nullptr) {
    _Assert("MoleculeFactory", __LINE__);
    return;
  }
  const unsigned int id = builder->GetId();
  if (id >= kIdCount || builder->fDestination == CMoleculeBuilder::kUninitialized ||
      fBuilder[id] != nullptr) {
    _Assert("MoleculeFactory", __LINE__);
    delete builder;
    return;
  }
  fBuilder[id] = builder;
}

void CMoleculeFactory::Dispose() {
  for (CMoleculeBuilder*& builder : fBuilder) {
    delete builder;
    builder = nullptr;
  }
}

const CMoleculeBuilder* CMoleculeFactory::Find(unsigned char id) const {
  return id < kIdCount ? fBuilder[id] : nullptr;
}

CMolecule* CMoleculeFactory::CreateMoleculeFromID(unsigned char id) const {
  const CMoleculeBuilder* builder = Find(id);
  if (builder == nullptr) {
    _Trace("CMoleculeFactory::CreateMoleculeFromID() unregistred ID:0x%x", id);
    _Assert("MoleculeFactory", __LINE__);
    return nullptr;
  }
  return builder->BuildMolecule();
}

CMoleculeBuilder::EDestination CMoleculeFactory::GetDestination(unsigned char id) const {
  const CMoleculeBuilder* builder = Find(id);
  if (builder == nullptr) {
    _Trace("CMoleculeFactory::GetDestination() unregistred ID:0x%x", id);
    _Assert("MoleculeFactory", __LINE__);
    return CMoleculeBuilder::kUninitialized;
  }
  return builder->fDestination;
}
