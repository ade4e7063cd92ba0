/*
 * Holds the groups in a single table reached through gThis and answers each question by searching
 * them in the order they were built. Create must run before Get; it sets gThis and then fills the
 * table. Groups enter the table through their own constructor and are deleted by the table's
 * destructor.
 */
#include "portable/Replace/ReplaceDataBase.h"

#include <algorithm>

#include "Core/Foundation/Debug.h"

CReplaceDataBase* CReplaceDataBase::gThis = nullptr;

namespace {

// The interchangeable types, group by group.
constexpr unsigned char kMixers[] = {40, 19};        // 8 inputs, 3 inputs
constexpr unsigned char kFilters[] = {51, 92, 49};  // filter E, F, D

}  // namespace

// Registering hands the group over to the table, which deletes it, so a group must be made with
// new and not deleted elsewhere.
CModuleGroup::CModuleGroup(CReplaceDataBase& owner) : fOwner(owner) { fOwner.Add(*this); }

bool CModuleGroup::FindModule(unsigned char type) const {
  return std::find(fModules.begin(), fModules.end(), type) != fModules.end();
}

void CReplaceDataBase::Create() {
  if (gThis != nullptr) {
    _Assert("ReplaceDataBase", __LINE__);
    return;
  }
  gThis = new CReplaceDataBase;
  gThis->BuildTable();
}

void CReplaceDataBase::Destroy() {
  delete gThis;
  gThis = nullptr;
}

CReplaceDataBase* CReplaceDataBase::Get() {
  if (gThis == nullptr) _Assert("ReplaceDataBase", __LINE__);
  return gThis;
}

CReplaceDataBase::~CReplaceDataBase() {
  // Destroy clears gThis only after the delete, so the check holds on that path; it reports a
  // table that is not the current one.
  if (gThis != this) _Assert("ReplaceDataBase", __LINE__);
  for (CModuleGroup* group : fModuleGroups) delete group;
  fModuleGroups.clear();
  if (gThis == this) gThis = nullptr;
}

void CReplaceDataBase::BuildTable() {
  // Each group adds itself to this table and lives as long as it.
  auto* mixers = new CModuleGroup(*this);
  for (unsigned char type : kMixers) mixers->Add(type);
  auto* filters = new CModuleGroup(*this);
  for (unsigned char type : kFilters) filters->Add(type);
}

CModuleGroup* CReplaceDataBase::FindGroup(unsigned char type) const {
  for (CModuleGroup* group : fModuleGroups)
    if (group->FindModule(type)) return group;
  return nullptr;
}

CModuleGroup* CReplaceDataBase::GetGroup(unsigned char typeA, unsigned char typeB) const {
  CModuleGroup* group = FindGroup(typeA);
  // Comparing group pointers is enough: 40 and 19 give the mixer group, 40 and 51 give null. The
  // null test comes first because two types without a group would otherwise compare equal.
  if (group == nullptr || group != FindGroup(typeB)) return nullptr;
  return group;
}

void CReplaceDataBase::GetReplaceCandidates(unsigned char type, std::vector<unsigned char>* out) const {
  const CModuleGroup* group = FindGroup(type);
  if (group == nullptr) return;
  // Checked only once a group is found. A list that is not empty is reported but still appended
  // to; a null one ends the call.
  if (out == nullptr || !out->empty()) {
    _Assert("ReplaceDataBase", __LINE__);
    if (out == nullptr) return;
  }
  // The type itself is left out and the group's order kept: 92 gives 51, 49, and 40 gives just 19.
  for (unsigned char member : group->GetModules())
    if (member != type) out->push_back(member);
}
