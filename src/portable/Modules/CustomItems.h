#pragma once
// The custom controls that single module types place, made by id so that a
// type's item table can name them.

#include <memory>

#include "portable/Modules/TableModule.h"

class CPnlCustom;

namespace CustomItems {
// A new custom item of the id at (x, y) on the module; null for kNone.
std::unique_ptr<CPnlCustom> Make(ECustomItem id, CModule* module, int x, int y);
// How many dependencies the item of the id takes (its table row lists them).
size_t DependencyCount(ECustomItem id);
}  // namespace CustomItems
