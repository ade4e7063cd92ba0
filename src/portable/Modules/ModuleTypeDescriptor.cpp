/*
 * Converts a type's constant table into the fields and arrays that CBuildModule works with.
 * Parameters are read first because the edit order and the linked pairs are checked against the
 * resulting count. Names, maxima, defaults and order are copied into vectors owned by the
 * descriptor, and the base class gets raw pointers to them; the load data stays in the table. Bad
 * entries raise an assertion and are then cut, replaced or skipped, so construction carries on.
 */
#include "portable/Modules/ModuleTypeDescriptor.h"

#include <algorithm>
#include <cstring>

#include "Core/Foundation/Debug.h"

namespace {
// The most parameters a type can have: 255 means "not set".
constexpr std::size_t kMaxParamCount = 254;
}  // namespace

CModuleTypeDescriptor::CModuleTypeDescriptor(const SModuleTypeTable& table) : fTable(table) {
  fType = table.fType;
  fBitmapID = NSRavlin::TBitmapID(table.fBitmapID);
  fHintText = table.fHintText != nullptr ? table.fHintText : "";
  // Points into the table itself, one reason why the table must outlive the descriptor.
  fLoad = &table.fLoad;
  fPanelHight = table.fPanelHight;
  fDefName = table.fDefName != nullptr ? table.fDefName : "";
  ReadParams();
  ReadEditOrder();
  ReadLinkedParams();
}

void CModuleTypeDescriptor::ReadParams() {
  std::size_t count = fTable.fParams.size();
  if (count > kMaxParamCount) {
    _Assert("ModuleTypeDescriptor", __LINE__);
    count = kMaxParamCount;
  }
  fParamCount = static_cast<unsigned char>(count);
  if (count == 0) return;

  // Sized once, before any row is read. The base class later gets pointers into these vectors, so
  // growing them afterwards would leave those pointers dangling.
  fParamStore.resize(count);
  fDefaultStore.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const SModuleParamRow& row = fTable.fParams[i];
    SParameterSpec& spec = fParamStore[i];
    const char* name = row.fName != nullptr ? row.fName : "";
    if (std::strlen(name) > SParameterSpec::kMaxNameLength)
      _Assert("ModuleTypeDescriptor", __LINE__);
    // strncpy adds no terminator when the name fills the limit, so the zeros written first have to
    // supply it.
    std::memset(spec.fName, 0, sizeof spec.fName);
    std::strncpy(spec.fName, name, SParameterSpec::kMaxNameLength);
    spec.fMax = row.fMax;
    // A maximum above 127 is reported but kept; only the default is held to 127 below.
    if (row.fMax > 127) _Assert("ModuleTypeDescriptor", __LINE__);
    unsigned char value = row.fDefault;
    // A default of 120 with maximum 100 becomes 100. A default of 150 with maximum 200 passes here
    // and is cut to 127 when stored.
    if (value > row.fMax) {
      _Assert("ModuleTypeDescriptor", __LINE__);
      value = row.fMax;
    }
    fDefaultStore[i] = TParamValue(std::min<unsigned char>(value, 127));

    const unsigned char paramNo = static_cast<unsigned char>(i);
    // The single-parameter text wins if a row has both kinds.
    if (row.fText.fSingle != nullptr) {
      ConnectText(paramNo, row.fText.fSingle);
    } else if (row.fText.fDual != nullptr) {
      // Only the number is checked, so a row may depend on a parameter that comes later in the
      // table.
      if (row.fText.fDepParamNo < count) {
        ConnectText(paramNo, row.fText.fDepParamNo, row.fText.fDual, row.fText.fOrder);
      } else {
        _Assert("ModuleTypeDescriptor", __LINE__);
      }
    }
    if (row.fMorph == kNotMorphable) fDisabledMorphParamsList.push_back(paramNo);
  }
  fParams = fParamStore.data();
  fDefaultParams = fDefaultStore.data();
}

void CModuleTypeDescriptor::ReadEditOrder() {
  if (fParamCount == 0) return;
  // The order must name every parameter once.
  std::vector<bool> seen(fParamCount, false);
  // Equal size, numbers in range and no repeats together prove that none is missing. For 3
  // parameters 2, 0, 1 passes, while 0, 0, 1 fails at its second entry.
  bool valid = fTable.fEditOrder.size() == fParamCount;
  for (std::size_t i = 0; valid && i < fTable.fEditOrder.size(); ++i) {
    const unsigned char paramNo = fTable.fEditOrder[i];
    valid = paramNo < fParamCount && !seen[paramNo];
    if (valid) seen[paramNo] = true;
  }
  if (valid) {
    fEditOrderStore.assign(fTable.fEditOrder.begin(), fTable.fEditOrder.end());
  } else {
    _Assert("ModuleTypeDescriptor", __LINE__);
    fEditOrderStore.resize(fParamCount);
    // The byte counter can end the loop because the count is at most 254.
    for (unsigned char i = 0; i < fParamCount; ++i) fEditOrderStore[i] = i;
  }
  fParamEditOrder = fEditOrderStore.data();
}

void CModuleTypeDescriptor::ReadLinkedParams() {
  for (const TLinkedParams& pair : fTable.fLinkedParams) {
    // Both numbers must exist and differ, as a parameter cannot be linked to itself.
    if (pair.first < fParamCount && pair.second < fParamCount && pair.first != pair.second) {
      AddLinkedMorphParams(pair.first, pair.second);
    } else {
      _Assert("ModuleTypeDescriptor", __LINE__);
    }
  }
}

CModule* CModuleTypeDescriptor::BuildModule() const {
  // A type's own build function takes precedence, and fItems is then not looked at here.
  if (fTable.fBuildModule != nullptr) return fTable.fBuildModule(*this);
  // A table without items has no panel.
  return fTable.fItems.empty() ? nullptr : new CTableModule(*this, fTable.fItems);
}
