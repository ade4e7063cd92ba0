/*
 * Base behaviour of a custom item: it registers with its container, keeps an ordered list of
 * parameter numbers, and reaches those parameters through the container by list index. Parameter
 * changes come in through ParamChange; requests go out through GetDependencyRequestedChange, which
 * polls the virtual GetRequestedChange. The virtual defaults ask for nothing and store nothing, so
 * a subclass overrides what it needs.
 */
#include "portable/Panel/panelCustom.h"

#include <algorithm>

#include "Core/Foundation/Debug.h"

using namespace NSRavlin;

namespace {
constexpr const char* kFile = "panelCustom";
}

CPnlCustom::CPnlCustom(CGroupView* parent, int x, int y, unsigned char dependencies) : CPanelItem(parent, x, y) {
  // The derived part is not built yet, so a virtual call made from AddCustom would reach this
  // class's versions.
  if (CCustomContainerInterface* container = GetContainer()) container->AddCustom(this);
  fDependencyParams.reserve(dependencies);
}

CCustomContainerInterface* CPnlCustom::GetContainer() const {
  auto* container = dynamic_cast<CCustomContainerInterface*>(GetSuperView());
  if (container == nullptr) _Assert(kFile, __LINE__);
  return container;
}

bool CPnlCustom::OnClick(short, short) { return false; }

bool CPnlCustom::GetCustomRequestedChange(CCustomData&) { return false; }
void CPnlCustom::SetCustomData(const CCustomData&) {}
void CPnlCustom::GetCustomData(CCustomData&) const {}
bool CPnlCustom::GetRequestedChange(unsigned char, unsigned char&) { return false; }

// Call order sets the index used elsewhere: after adding parameters 7 and 3, index 1 means
// parameter 3.
void CPnlCustom::AddDependency(const CPnlControl* control) {
  if (fDependencyParams.size() >= fDependencyParams.capacity()) _Assert(kFile, __LINE__);
  fDependencyParams.push_back(GetContainer()->CustomGetParamNo(control));
}

bool CPnlCustom::IsDependentOf(unsigned char paramNo) const {
  return std::find(fDependencyParams.begin(), fDependencyParams.end(), paramNo) != fDependencyParams.end();
}

bool CPnlCustom::ParamChange(unsigned char paramNo) {
  if (!IsDependentOf(paramNo)) return false;
  fExternalChange = true;
  return true;
}

TParamValue CPnlCustom::GetParamValue(unsigned char index) const {
  if (index >= fDependencyParams.size()) {
    _Assert(kFile, __LINE__);
    return 0;
  }
  return GetContainer()->CustomGetParamValue(fDependencyParams[index]);
}

void CPnlCustom::GetParamHintText(unsigned char index, std::string& text) const {
  if (index >= fDependencyParams.size()) {
    _Assert(kFile, __LINE__);
    text.clear();
    return;
  }
  GetContainer()->CustomGetHintText(fDependencyParams[index], text);
}

// Stops at the first request, leaving later ones for the next call. `paramNo` is written only on
// success.
bool CPnlCustom::GetDependencyRequestedChange(unsigned char& paramNo, unsigned char& value) {
  for (std::size_t i = 0; i < fDependencyParams.size(); ++i) {
    if (GetRequestedChange(static_cast<unsigned char>(i), value)) {
      paramNo = fDependencyParams[i];
      return true;
    }
  }
  return false;
}
