/*
 * Keeps the shared description of one module type and answers questions about it, from names,
 * ranges and defaults to display texts, edit order and morph links. A concrete type fills the
 * public fields and binds formatters through ConnectText, and DebugCheckInited reports what is
 * still unset. BuildNewModule gets a bare module from the virtual BuildModule, compares it with
 * the description and then initialises it. Lookups of specs, defaults and edit order go through
 * HasParam, which asserts on a bad number and lets the caller fall back to a neutral result.
 */
#include "portable/Modules/BuildModule.h"

#include <algorithm>

#include "Core/Foundation/Debug.h"
#include "portable/Exceptions/XPatchError.h"
#include "portable/Modules/Module.h"
#include "portable/Modules/ModuleParamSource.h"
#include "portable/Modules/ParamText.h"
#include "portable/Patch/PatchLoad.h"
#include "portable/Utility/AssortedUtils.h"

namespace {
void Report(const char* text, unsigned int line) {
  _Trace("%s", text);
  _Assert("BuildModule", line);
}
}  // namespace

// ------------------------------------------------------------- the registers

void CBuildModule::CParamTextRegisterSingel::GetText(TParamValue value,
                                                     const CModuleParamSourceABC& /*module*/,
                                                     std::string& out) const {
  out = fFcn(value);
}

// The caller supplies the value to show, while the partner's value is read from the module at call
// time. The order only decides which argument comes first: with value 5 and partner 9, kNormal
// calls fFcn(5, 9) and kInverseOrder calls fFcn(9, 5).
void CBuildModule::CParamTextRegisterDual::GetText(TParamValue value,
                                                   const CModuleParamSourceABC& module,
                                                   std::string& out) const {
  const unsigned char other = module.GetParam(fParamNrDep);
  out = fOrder == kNormal ? fFcn(value, other) : fFcn(other, value);
}

// ------------------------------------------------------------ the descriptor

CBuildModule::~CBuildModule() {
  // The map owns its formatters through raw pointers. Copying a descriptor is disabled, so no
  // second map can hold the same ones.
  for (auto& entry : fParamTextMap) delete entry.second;
}

CModule* CBuildModule::BuildNewModule() const {
  CModule* module = BuildModule();
  if (module == nullptr) return nullptr;
  if (module->fName.empty()) Report("BuildNewModule: the module has no name", __LINE__);
  // The control count can only be compared once a real parameter count exists, hence the else.
  // None of these checks returns early.
  if (fParamCount == kParamCountNotSet) Report("BuildNewModule: parameter count not set", __LINE__);
  else if (module->fControlList.size() != fParamCount)
    Report("BuildNewModule: control count differs from the parameter count", __LINE__);
  try {
    module->Init();
  } catch (const XPatchError&) {
    _Assert("BuildModule", __LINE__);
  } catch (...) {
    // The caller has not received the module yet, so it must be freed here before the exception
    // travels on.
    delete module;
    throw;
  }
  return module;
}

unsigned char CBuildModule::GetType() const {
  if (fType == 0) _Assert("BuildModule", __LINE__);
  return fType;
}

void CBuildModule::GetToolbarHintText(std::string& out) const {
  const double percent = fLoad != nullptr ? CPatchLoad::CalcModuleCyclePercent(*fLoad) : 0.0;
  // Smaller shares get more decimals: 0.42 asks for 2, 4.2 for 1 and 42 for none.
  const unsigned char decimals = percent < 1.0 ? 2 : percent < 10.0 ? 1 : 0;
  out = fHintText + " (" + Utils::FloatToStr(percent, decimals) + "%)";
}

bool CBuildModule::HasParam(unsigned char paramNo) const {
  // The unset marker is 255, so without the first test every number from 0 to 254 would pass as a
  // parameter.
  if (fParamCount != kParamCountNotSet && paramNo < fParamCount) return true;
  _Assert("BuildModule", __LINE__);
  return false;
}

const SParameterSpec& CBuildModule::GetParamSpec(unsigned char paramNo) const {
  // Static because the method returns a reference, which must stay valid after the call.
  static const SParameterSpec kNone = {"", 0};
  return HasParam(paramNo) && fParams != nullptr ? fParams[paramNo] : kNone;
}

TParamValue CBuildModule::GetDefaultValue(unsigned char paramNo) const {
  return HasParam(paramNo) && fDefaultParams != nullptr ? fDefaultParams[paramNo] : TParamValue(0);
}

// Takes ownership of reg on both paths: the map keeps it, or it is deleted here as a duplicate.
void CBuildModule::AddTextRegister(unsigned char paramNo, CParamTextRegisterABC* reg) {
  if (!fParamTextMap.emplace(paramNo, reg).second) {
    // A second formatter for one parameter: the first stays.
    _Assert("BuildModule", __LINE__);
    delete reg;
  }
}

void CBuildModule::ConnectText(unsigned char paramNo, TSingleText fcn) {
  AddTextRegister(paramNo, new CParamTextRegisterSingel(fcn));
}

void CBuildModule::ConnectText(unsigned char paramNo, unsigned char depParamNo, TDualText fcn,
                               EParamDepOrder order) {
  AddTextRegister(paramNo, new CParamTextRegisterDual(depParamNo, fcn, order));
}

void CBuildModule::GetParamText(unsigned char paramNo, TParamValue value,
                                const CModuleParamSourceABC& module, std::string& out) const {
  const auto found = fParamTextMap.find(paramNo);
  if (found == fParamTextMap.end()) {
    out = ParamText::Default(value);
  } else {
    found->second->GetText(value, module, out);
  }
}

void CBuildModule::GetParamName(unsigned char paramNo, std::string& out) const {
  out = GetParamSpec(paramNo).fName;
}

void CBuildModule::AddLinkedMorphParams(unsigned char a, unsigned char b) const {
  // Pairs compare in the order given, so (2, 1) is stored beside (1, 2). IsParamLinked checks both
  // sides and stops at the first hit, so its answers stay the same.
  const auto pair = std::make_pair(a, b);
  if (std::find(fLinkedMorphParamsList.begin(), fLinkedMorphParamsList.end(), pair) ==
      fLinkedMorphParamsList.end()) {
    fLinkedMorphParamsList.push_back(pair);
  }
}

// With the pairs (1, 2) and (2, 3), parameter 2 yields 1, because the earlier pair wins. When
// nothing matches, other is left untouched.
bool CBuildModule::IsParamLinked(unsigned char paramNo, unsigned char& other) const {
  for (const auto& pair : fLinkedMorphParamsList) {
    if (pair.first == paramNo) {
      other = pair.second;
      return true;
    }
    if (pair.second == paramNo) {
      other = pair.first;
      return true;
    }
  }
  return false;
}

bool CBuildModule::IsParamMorphable(unsigned char paramNo) const {
  return std::find(fDisabledMorphParamsList.begin(), fDisabledMorphParamsList.end(), paramNo) ==
         fDisabledMorphParamsList.end();
}

// With three parameters in the order {2, 0, 1}, parameter 0 has place 1. A number missing from the
// table gives end minus start, which is fParamCount again, so callers need just one test for every
// failure.
unsigned char CBuildModule::EditOrderPlace(unsigned char paramNo) const {
  if (!HasParam(paramNo) || fParamEditOrder == nullptr) return fParamCount;
  const unsigned char* end = fParamEditOrder + fParamCount;
  const unsigned char* place = std::find(fParamEditOrder, end, paramNo);
  if (place == end) _Assert("BuildModule", __LINE__);
  return static_cast<unsigned char>(place - fParamEditOrder);
}

unsigned char CBuildModule::GetNextParamFrom(unsigned char paramNo) const {
  const unsigned char place = EditOrderPlace(paramNo);
  if (place >= fParamCount) return paramNo;
  // In the order {2, 0, 1}, the last entry 1 wraps to 2.
  return fParamEditOrder[place + 1 == fParamCount ? 0 : place + 1];
}

unsigned char CBuildModule::GetPreviousParamFrom(unsigned char paramNo) const {
  const unsigned char place = EditOrderPlace(paramNo);
  if (place >= fParamCount) return paramNo;
  return fParamEditOrder[place == 0 ? fParamCount - 1 : place - 1];
}

bool CBuildModule::DebugCheckInited() const {
  // A type with no parameters may leave its tables null. An unset count is 255 and so counts as
  // having parameters, which means missing tables are reported then too.
  const bool hasParams = fParamCount != 0;
  bool complete = true;
  auto check = [&complete](bool failed, const char* text, unsigned int line) {
    if (!failed) return;
    Report(text, line);
    complete = false;
  };
  check(fLoad == nullptr, "BuildModule: Load not initialized.", __LINE__);
  check(fLoad != nullptr && fLoad->fDynMem == 0, "BuildModule: No dyn mem set up to be allocated.",
        __LINE__);
  check(fParams == nullptr && hasParams, "BuildModule: Param spec not initialized.", __LINE__);
  check(fType == 0, "BuildModule: Type not initialized.", __LINE__);
  check(fHintText.empty(), "BuildModule: Hint text not initialized.", __LINE__);
  check(fDefaultParams == nullptr && hasParams, "BuildModule: Default params not initialized.",
        __LINE__);
  check(fPanelHight == 0, "BuildModule: Panel height not initialized.", __LINE__);
  check(fParamEditOrder == nullptr && hasParams, "BuildModule: ParamEditOrder not initialized.",
        __LINE__);
  // Nothing of the parameters works without their count.
  if (fParamCount == kParamCountNotSet) {
    _Assert("BuildModule", __LINE__);
    complete = false;
  }
  return complete;
}
