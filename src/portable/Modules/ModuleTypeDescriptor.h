#pragma once
// The descriptor of a type described by its constant table: it reads the
// header, DSP cost, parameter rows, edit order and linked pairs, binds the
// display texts and marks what cannot be morphed.
//
// A faulty table is reported when the descriptor is made, and the
// descriptor stays safe to use: names are cut, defaults held to their
// maximum, a bad edit order replaced by the numbering order, and bindings
// or pairs that name a missing parameter left out.

#include <vector>

#include "portable/Modules/BuildModule.h"
#include "portable/Modules/ModuleTypeTable.h"

class CModuleTypeDescriptor : public CBuildModule {
 public:
  // The table must outlive the descriptor.
  explicit CModuleTypeDescriptor(const SModuleTypeTable& table);

  CModule* BuildModule() const override;

 private:
  void ReadParams();
  void ReadEditOrder();
  void ReadLinkedParams();

  const SModuleTypeTable& fTable;
  std::vector<SParameterSpec> fParamStore;
  std::vector<TParamValue> fDefaultStore;
  std::vector<unsigned char> fEditOrderStore;
};

// The descriptor class of one type, CBModule<Stem>, named in the type's
// header: using CBModuleOsc = TBModule<kOscType>. A type with display texts
// of its own derives from it and holds them as static members.
template <const SModuleTypeTable& kTable>
class TBModule : public CModuleTypeDescriptor {
 public:
  TBModule() : CModuleTypeDescriptor(kTable) {}
};
