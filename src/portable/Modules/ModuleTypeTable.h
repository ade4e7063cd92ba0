#pragma once
// A module type described as data: one constant table per type, which one
// generic descriptor reads (CModuleTypeDescriptor). A type's source file
// holds its table; the type catalog lists the tables.

#include <span>
#include <utility>

#include "portable/Modules/BuildModule.h"
#include "portable/Patch/PatchLoad.h"

// The display text bound to a parameter: none (the number), a formatter of
// the value, or one of the value and another parameter's value.
struct SParamTextBinding {
  CBuildModule::TSingleText fSingle = nullptr;
  CBuildModule::TDualText fDual = nullptr;
  unsigned char fDepParamNo = 0;
  CBuildModule::EParamDepOrder fOrder = CBuildModule::kNormal;
};

constexpr SParamTextBinding BindText(CBuildModule::TSingleText fcn) { return {fcn, nullptr, 0}; }
constexpr SParamTextBinding BindText(CBuildModule::TDualText fcn, unsigned char depParamNo,
                                     CBuildModule::EParamDepOrder order = CBuildModule::kNormal) {
  return {nullptr, fcn, depParamNo, order};
}

enum EParamMorph : bool { kNotMorphable = false, kMorphable = true };

// One parameter, by parameter number.
struct SModuleParamRow {
  const char* fName;  // at most 10 characters
  unsigned char fMax;
  unsigned char fDefault;  // at most fMax
  SParamTextBinding fText = {};
  EParamMorph fMorph = kMorphable;
};

// Two parameters whose morphs move together.
using TLinkedParams = std::pair<unsigned char, unsigned char>;

// Constructs a module of the type (its panel and items) from its
// descriptor, owned by the caller; the descriptor then checks it and sets
// every control to its default. Filled in by the type's panel.
using TModuleBuilder = CModule* (*)(const CBuildModule& descriptor);

struct SModuleTypeTable {
  unsigned char fType;  // 1..127
  uint32_t fBitmapID;   // 0: none
  const char* fHintText;
  const char* fDefName;
  unsigned char fPanelHight;  // rows
  SModuleResourceSpec fLoad;
  std::span<const SModuleParamRow> fParams;
  std::span<const unsigned char> fEditOrder;  // every parameter number once
  std::span<const TLinkedParams> fLinkedParams = {};
  TModuleBuilder fBuildModule = nullptr;
};
