#pragma once
// The registry of module types: one descriptor per registered type id,
// grouped into the categories of the module palette with their places and
// gaps. It creates modules by type id and answers questions about a type
// for code that has no module at hand, among them the parameter layout the
// message layer reads dumps with.
//
// Type ids come from outside (messages, files): a query for a type that is
// not registered throws XPOutOfRange (kModuleType), one for a parameter the
// type does not have XPDontExist (kParam).
//
// While it exists, the factory is the installed parameter layout.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "portable/BubbleAndMolecules/ModuleParamLayout.h"
#include "portable/Modules/BuildModule.h"

class CModuleTypeCatalogABC;

class CModuleFactory : public CModuleParamLayoutInterface {
 public:
  static constexpr unsigned kTypeIdCount = 128;
  // Every type offers this many connectors of each direction.
  static constexpr unsigned char kConnectorCount = 15;

  // Registers the editor's types at their palette places.
  CModuleFactory();
  // Registers the catalog's types at their palette places; a palette type
  // the catalog lacks leaves its place empty.
  explicit CModuleFactory(const CModuleTypeCatalogABC& catalog);
  ~CModuleFactory() override;
  CModuleFactory(const CModuleFactory&) = delete;
  CModuleFactory& operator=(const CModuleFactory&) = delete;

  void RegisterCategory(std::string name);
  // Takes ownership; the type goes to the next place of the last category.
  void RegisterModuleBuilder(CBuildModule* descriptor);
  void RegisterSpacing();
  void Dispose();

  // A new module of the type, owned by the caller.
  CModule* CreateModuleFromType(unsigned char type) const;

  unsigned char GetNumberOfCategorys() const;
  std::string GetCategoryName(unsigned char category) const;
  // Places, gaps included.
  unsigned char GetCategoryItemCount(unsigned char category) const;
  // False for a gap, leaving the outputs as they were.
  bool GetModuleByIndex(unsigned char category, unsigned char index, uint16_t& type, uint32_t& icon,
                        std::string& hint) const;

  const CBuildModule* GetModuleBuilder(unsigned char type) const;
  bool IsTypeRegistered(unsigned char type) const override;
  unsigned char GetParamCount(unsigned char type) const override;
  TParamValue GetMaxParamValue(unsigned char type, unsigned char paramNo) const override;
  unsigned char GetInputCount(unsigned char type) const;
  unsigned char GetOutputCount(unsigned char type) const;

  // The application's factory, or null.
  static CModuleFactory* gFactory;

 private:
  void RegisterPalette(const CModuleTypeCatalogABC& catalog);
  const CBuildModule& Registered(unsigned char type) const;

  std::vector<CBuildModule*> fBuilder;
  std::deque<std::string> fCategoryName;
  std::deque<unsigned char> fCategorySize;
  // The layout installed before this factory installed itself.
  const CModuleParamLayoutInterface* fOuterLayout;
};
