#pragma once
// Where the factory gets the descriptor of each type it places: the
// editor's catalog makes one from the type's constant table.

#include <span>

#include "portable/Modules/ModuleTypeTable.h"

class CModuleTypeCatalogABC {
 public:
  virtual ~CModuleTypeCatalogABC() = default;
  // A new descriptor of the type, owned by the caller; null when the
  // catalog has no such type.
  virtual CBuildModule* MakeDescriptor(unsigned char type) const = 0;
};

class CModuleTypeCatalog : public CModuleTypeCatalogABC {
 public:
  // The editor's own types.
  CModuleTypeCatalog();
  // The given tables, which must outlive every descriptor made of them.
  explicit CModuleTypeCatalog(std::span<const SModuleTypeTable* const> tables);

  CBuildModule* MakeDescriptor(unsigned char type) const override;

  // The editor's type tables.
  static const std::span<const SModuleTypeTable* const> kEditorTypes;

 private:
  std::span<const SModuleTypeTable* const> fTables;
};
