/*
 * Fills a table indexed by type id and answers queries from it. Construction walks the palette,
 * asks the catalog for a descriptor for each place that is not a gap, and writes category and
 * place numbers into the descriptors it keeps. Palette queries later search for those numbers,
 * while queries by type index the table directly. The factory owns the descriptors through raw
 * pointers, which Dispose frees, and installs itself as the parameter layout once registration has
 * succeeded.
 */
#include "portable/Modules/ModuleFactory.h"

#include <memory>

#include "Core/Foundation/Debug.h"
#include "portable/Exceptions/XPatchError.h"
#include "portable/Modules/ModulePalette.h"
#include "portable/Modules/ModuleTypeCatalog.h"

CModuleFactory* CModuleFactory::gFactory = nullptr;

// The temporary catalog lives until the other constructor returns. That suffices, because
// descriptors refer to the static type tables and not to the catalog.
CModuleFactory::CModuleFactory() : CModuleFactory(CModuleTypeCatalog()) {}

CModuleFactory::CModuleFactory(const CModuleTypeCatalogABC& catalog)
    : fBuilder(kTypeIdCount, nullptr), fOuterLayout(gLayout) {
  // The destructor does not run when a constructor throws, so the raw descriptor pointers gathered
  // so far have to be freed here.
  try {
    RegisterPalette(catalog);
  } catch (...) {
    Dispose();
    throw;
  }
  // Comes last, so that a failed construction leaves the previous layout installed.
  gLayout = this;
}

CModuleFactory::~CModuleFactory() {
  // Restores the outer layout only if this factory is still the installed one. A nested factory
  // keeps a pointer to the outer, so destroy them in reverse order.
  if (gLayout == this) gLayout = fOuterLayout;
  Dispose();
}

void CModuleFactory::RegisterPalette(const CModuleTypeCatalogABC& catalog) {
  for (const ModulePalette::SCategory& category : ModulePalette::kCategories) {
    RegisterCategory(category.fName);
    for (const unsigned char type : category.fPlaces) {
      std::unique_ptr<CBuildModule> descriptor;
      // A gap skips the catalog and leaves the descriptor null, the same state as a type the
      // catalog lacks; both become a spacing. In/Out starts 1, 63, 65, gap, 2, so type 2 gets
      // category 0 and place 4.
      if (type != ModulePalette::kGap) descriptor.reset(catalog.MakeDescriptor(type));
      if (descriptor != nullptr && descriptor->fType != type) {
        // The catalog answered with another type: the place stays empty.
        _Assert("ModuleFactory", __LINE__);
        descriptor.reset();
      }
      if (descriptor != nullptr) {
        RegisterModuleBuilder(descriptor.release());
      } else {
        RegisterSpacing();
      }
    }
  }
}

void CModuleFactory::RegisterCategory(std::string name) {
  // Names and sizes grow together, so one index serves both lists.
  fCategoryName.push_back(std::move(name));
  fCategorySize.push_back(0);
}

void CModuleFactory::RegisterModuleBuilder(CBuildModule* descriptor) {
  // Takes ownership at once, so the early return and a rejected type both free the descriptor.
  std::unique_ptr<CBuildModule> owned(descriptor);
  if (owned == nullptr || fCategorySize.empty()) {
    _Assert("ModuleFactory", __LINE__);
    return;
  }
  const unsigned char type = owned->fType;
  // The range test comes first because a type id can reach 255 while the table has 128 entries. A
  // type already registered keeps its first descriptor.
  const bool placeable = type < kTypeIdCount && fBuilder[type] == nullptr;
  if (!placeable) _Assert("ModuleFactory", __LINE__);
  // An incomplete or conflicting type is left out; its place stays empty.
  if (owned->DebugCheckInited() && placeable) {
    owned->SetCategoryIndex(static_cast<unsigned char>(fCategorySize.size() - 1));
    // The size before the increment is the next free place: 0 for the first type of a category.
    owned->SetToolbarIndex(fCategorySize.back());
    fBuilder[type] = owned.release();
  }
  // Counts a rejected type too, so the types after it keep their palette places.
  ++fCategorySize.back();
}

void CModuleFactory::RegisterSpacing() {
  if (fCategorySize.empty()) {
    _Assert("ModuleFactory", __LINE__);
    return;
  }
  ++fCategorySize.back();
}

void CModuleFactory::Dispose() {
  for (CBuildModule*& descriptor : fBuilder) {
    delete descriptor;
    // Nulling the entry makes a second Dispose harmless and lets IsTypeRegistered answer false.
    // Category names and sizes stay as they were.
    descriptor = nullptr;
  }
}

CModule* CModuleFactory::CreateModuleFromType(unsigned char type) const {
  // An unregistered type and a descriptor that builds no module end in the same exception, so
  // callers never receive null.
  CModule* module = IsTypeRegistered(type) ? fBuilder[type]->BuildNewModule() : nullptr;
  if (module == nullptr) {
    _Trace("CMoleculeFactory::CreateModuleFromType() unregistred Type:%d", type);
    throw XPOutOfRange(XPOutOfRange::kModuleType);
  }
  return module;
}

unsigned char CModuleFactory::GetNumberOfCategorys() const {
  if (fCategoryName.size() != fCategorySize.size()) _Assert("ModuleFactory", __LINE__);
  return static_cast<unsigned char>(fCategorySize.size());
}

std::string CModuleFactory::GetCategoryName(unsigned char category) const {
  if (category >= fCategoryName.size()) {
    _Assert("ModuleFactory", __LINE__);
    return std::string();
  }
  return fCategoryName[category];
}

unsigned char CModuleFactory::GetCategoryItemCount(unsigned char category) const {
  if (category >= fCategorySize.size()) {
    _Assert("ModuleFactory", __LINE__);
    return 0;
  }
  return fCategorySize[category];
}

bool CModuleFactory::GetModuleByIndex(unsigned char category, unsigned char index, uint16_t& type,
                                      uint32_t& icon, std::string& hint) const {
  // An unknown category counts 0 items, so any index is turned away here.
  if (index >= GetCategoryItemCount(category)) {
    _Assert("ModuleFactory", __LINE__);
    return false;
  }
  // The table is ordered by type id and not by place, so the whole of it may have to be searched;
  // a gap matches no descriptor.
  for (const CBuildModule* descriptor : fBuilder) {
    if (descriptor != nullptr && descriptor->GetCategoryIndex() == category &&
        descriptor->GetToolbarIndex() == index) {
      type = descriptor->GetType();
      icon = descriptor->GetToolbarIcon();
      descriptor->GetToolbarHintText(hint);
      return true;
    }
  }
  return false;
}

bool CModuleFactory::IsTypeRegistered(unsigned char type) const {
  return type < fBuilder.size() && fBuilder[type] != nullptr;
}

const CBuildModule& CModuleFactory::Registered(unsigned char type) const {
  if (!IsTypeRegistered(type)) throw XPOutOfRange(XPOutOfRange::kModuleType);
  return *fBuilder[type];
}

const CBuildModule* CModuleFactory::GetModuleBuilder(unsigned char type) const {
  // Never null: an unregistered type throws instead.
  return &Registered(type);
}

unsigned char CModuleFactory::GetParamCount(unsigned char type) const {
  return Registered(type).GetParamCount();
}

TParamValue CModuleFactory::GetMaxParamValue(unsigned char type, unsigned char paramNo) const {
  const CBuildModule& descriptor = Registered(type);
  // The type is checked first, so an unknown type reports kModuleType whatever paramNo is. With 3
  // parameters, paramNo 3 is the first to throw kParam.
  if (paramNo >= descriptor.GetParamCount()) throw XPDontExist(XPDontExist::kParam);
  return descriptor.GetParamSpec(paramNo).fMax;
}

unsigned char CModuleFactory::GetInputCount(unsigned char type) const {
  // Called only for its exception on an unregistered type; the result is not needed.
  Registered(type);
  return kConnectorCount;
}

unsigned char CModuleFactory::GetOutputCount(unsigned char type) const {
  Registered(type);
  return kConnectorCount;
}
