#pragma once
// The descriptor of one module type: everything all modules of the type
// share and that is known before any module exists (type id, texts, panel
// height and bitmap, DSP cost, parameter names and ranges, defaults, edit
// order, display texts, morph rules). The factory holds one per type.

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <utility>

#include "Core/Graphics/BitmapID.h"
#include "portable/Utility/CheckedEnum.h"

struct SModuleResourceSpec;
class CModule;
class CModuleParamSourceABC;

// One parameter of a type: values run from 0 to fMax.
struct SParameterSpec {
  static constexpr std::size_t kMaxNameLength = 10;
  char fName[kMaxNameLength + 1];
  unsigned char fMax;
};

class CBuildModule {
 public:
  enum EParamDepOrder : unsigned char { kNormal = 0, kInverseOrder = 1 };

  using TSingleText = std::string (*)(unsigned char value);
  using TDualText = std::string (*)(unsigned char first, unsigned char second);

  // A parameter's display-text formatter.
  class CParamTextRegisterABC {
   public:
    virtual ~CParamTextRegisterABC() = default;
    virtual void GetText(TParamValue value, const CModuleParamSourceABC& module,
                         std::string& out) const = 0;
  };

  class CParamTextRegisterSingel : public CParamTextRegisterABC {
   public:
    explicit CParamTextRegisterSingel(TSingleText fcn) : fFcn(fcn) {}
    void GetText(TParamValue value, const CModuleParamSourceABC& module,
                 std::string& out) const override;
    TSingleText fFcn;
  };

  // A text that also depends on the current value of parameter fParamNrDep.
  class CParamTextRegisterDual : public CParamTextRegisterABC {
   public:
    CParamTextRegisterDual(unsigned char depParamNo, TDualText fcn, EParamDepOrder order)
        : fParamNrDep(depParamNo), fFcn(fcn), fOrder(order) {}
    void GetText(TParamValue value, const CModuleParamSourceABC& module,
                 std::string& out) const override;
    unsigned char fParamNrDep;
    TDualText fFcn;
    EParamDepOrder fOrder;
  };

  static constexpr unsigned char kParamCountNotSet = 255;

  CBuildModule() = default;
  CBuildModule(const CBuildModule&) = delete;
  CBuildModule& operator=(const CBuildModule&) = delete;
  virtual ~CBuildModule();

  // Makes one module of the type, owned by the caller; null when the type
  // has no panel to build.
  virtual CModule* BuildModule() const = 0;

  // A new module of the type with every control at its default, owned by
  // the caller; null when the type has no panel to build. The module class
  // finishes what building needs (see BuildModule in the type table).
  CModule* BuildNewModule() const;

  unsigned char GetType() const;
  const NSRavlin::TBitmapID& GetBitmapID() const { return fBitmapID; }
  uint32_t GetToolbarIcon() const { return 0; }
  // "hint (p%)" with p the type's share of the DSP cycles.
  void GetToolbarHintText(std::string& out) const;
  const std::string& GetDefaultName() const { return fDefName; }
  unsigned char GetPanelHeight() const { return fPanelHight; }
  const SModuleResourceSpec* GetModuleResourceSpec() const { return fLoad; }
  unsigned char GetParamCount() const { return fParamCount; }
  // Only for a parameter the type has.
  const SParameterSpec& GetParamSpec(unsigned char paramNo) const;
  TParamValue GetDefaultValue(unsigned char paramNo) const;

  void SetCategoryIndex(unsigned char category) { fCategory = category; }
  unsigned char GetCategoryIndex() const { return fCategory; }
  void SetToolbarIndex(unsigned char index) { fToolbarIndex = index; }
  uint16_t GetToolbarIndex() const { return fToolbarIndex; }

  // The value's display text: the bound formatter, else the number.
  void GetParamText(unsigned char paramNo, TParamValue value, const CModuleParamSourceABC& module,
                    std::string& out) const;
  void GetParamName(unsigned char paramNo, std::string& out) const;

  // Records that a and b are morphed together (once per pair).
  void AddLinkedMorphParams(unsigned char a, unsigned char b) const;
  // The partner of the first pair that holds paramNo on either side.
  bool IsParamLinked(unsigned char paramNo, unsigned char& other) const;
  bool IsParamMorphable(unsigned char paramNo) const;

  // The neighbours of a parameter in edit order, wrapping at the ends.
  unsigned char GetNextParamFrom(unsigned char paramNo) const;
  unsigned char GetPreviousParamFrom(unsigned char paramNo) const;

  // Reports every field a type left unset; true when there was none.
  bool DebugCheckInited() const;

 protected:
  void ConnectText(unsigned char paramNo, TSingleText fcn);
  void ConnectText(unsigned char paramNo, unsigned char depParamNo, TDualText fcn,
                   EParamDepOrder order);

 public:
  std::string fHintText;
  const SModuleResourceSpec* fLoad = nullptr;
  const SParameterSpec* fParams = nullptr;
  const TParamValue* fDefaultParams = nullptr;
  uint32_t fToolbarIcon = 0;
  NSRavlin::TBitmapID fBitmapID{0};
  unsigned char fType = 0;
  std::string fDefName;
  unsigned char fPanelHight = 0;
  const unsigned char* fParamEditOrder = nullptr;
  unsigned char fParamCount = kParamCountNotSet;
  uint16_t fToolbarIndex = 0;
  unsigned char fCategory = 0;
  std::map<unsigned char, CParamTextRegisterABC*> fParamTextMap;
  mutable std::list<std::pair<unsigned char, unsigned char>> fLinkedMorphParamsList;
  std::list<unsigned char> fDisabledMorphParamsList;

 private:
  void AddTextRegister(unsigned char paramNo, CParamTextRegisterABC* reg);
  // The place of paramNo in the edit order, or fParamCount when it has none.
  unsigned char EditOrderPlace(unsigned char paramNo) const;
  bool HasParam(unsigned char paramNo) const;
};
