#pragma once
// A registered module type with at least one output (or input): the
// connectors cable tests need, whatever the catalog holds.

#include <memory>

#include "portable/Modules/Module.h"
#include "portable/Modules/ModuleFactory.h"
#include "portable/Modules/ModuleTypeCatalog.h"

namespace cabletest {

// 0 when no type has one.
inline unsigned char TypeWith(const CModuleFactory& factory, bool output) {
  for (const SModuleTypeTable* table : CModuleTypeCatalog::kEditorTypes) {
    if (table == nullptr) continue;
    std::unique_ptr<CModule> module(factory.CreateModuleFromType(table->fType));
    if ((output ? module->GetOutputCount() : module->GetInputCount()) > 0) return table->fType;
  }
  return 0;
}

}  // namespace cabletest
