#pragma once
// A module type described as data: one constant table per type, which one
// generic descriptor reads (CModuleTypeDescriptor) and one generic panel
// builder builds (CTableModule, whose header describes the item rows). A
// type's source file holds its tables and only the code the type alone
// has; the type catalog lists the tables.

#include <span>
#include <utility>

#include "portable/Modules/BuildModule.h"
#include "portable/Modules/TableModule.h"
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
// every control to its default. Only a type with code of its own (a Blink)
// gives one; the others are built from fItems.
using TModuleBuilder = CModule* (*)(const CBuildModule& descriptor);

struct SModuleTypeTable {
  unsigned char fType;  // 1..127, unique
  uint32_t fBitmapID;   // the palette bitmap; 0: none
  const char* fHintText;  // never empty
  const char* fDefName;   // a new module's name
  unsigned char fPanelHight;  // rows of 15 pixels
  // DSP cost: fACyc, fBCyc, fZPmem, fCustom (the items' custom bytes),
  // fAXmem, fAYmem, fAPmem, fBXmem, fBYmem, fBPmem, fDynMem (never 0).
  SModuleResourceSpec fLoad;
  std::span<const SModuleParamRow> fParams;   // by parameter number
  std::span<const unsigned char> fEditOrder;  // every parameter number once
  std::span<const TLinkedParams> fLinkedParams = {};  // coarse and fine pitch
  std::span<const SPanelItemRow> fItems = {};  // the panel, in construction order
  TModuleBuilder fBuildModule = nullptr;       // null: a CTableModule of fItems; neither: no panel
};

// Builds the panel class of a type with code of its own:
// .fBuildModule = BuildPanel<CModuleAudio>.
template <class TPanel>
CModule* BuildPanel(const CBuildModule& descriptor) {
  return new TPanel(descriptor);
}
