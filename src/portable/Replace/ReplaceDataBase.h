#pragma once
// Which module types can stand in for one another: types in one group are
// interchangeable. One table per process, made at start-up and kept until
// quit; it never changes in between.

#include <cstddef>
#include <cstdint>
#include <vector>

class CReplaceDataBase;
class CModuleGroup;

// Correspondence records between the connectors and parameters of the
// types of a group. The table as built attaches none.
struct CInput {
  unsigned char fModule = 0;
  int16_t fInputID = 0;
  int16_t fAmountID = -1;  // the parameter that scales the input, or -1
  bool fIsMapped = false;
};
struct COutput {
  unsigned char fModule = 0;
  int16_t fOutputID = 0;
  bool fIsMapped = false;
};
struct CParam {
  unsigned char fModule = 0;
  int16_t fParamID = 0;
  bool fIsMapped = false;
};
struct CInputGroup {
  std::vector<CInput> fInputs;
  CModuleGroup* fOwner = nullptr;
};
struct COutputGroup {
  std::vector<COutput> fOutputs;
  CModuleGroup* fOwner = nullptr;
};
struct CParamGroup {
  std::vector<CParam> fParams;
  CModuleGroup* fOwner = nullptr;
};

// For a source and a target type: the target's counterpart of every
// parameter, input and output of the source (-1 = none).
struct CModuleReplacer {
  std::vector<int16_t> fParamMap;
  std::vector<int16_t> fInputMap;
  std::vector<int16_t> fOutputMap;
};

class CModuleGroup {
 public:
  // Appends itself to the owner's groups.
  explicit CModuleGroup(CReplaceDataBase& owner);
  CModuleGroup(const CModuleGroup&) = delete;
  CModuleGroup& operator=(const CModuleGroup&) = delete;

  void Add(unsigned char type) { fModules.push_back(type); }
  bool FindModule(unsigned char type) const;
  const std::vector<unsigned char>& GetModules() const { return fModules; }

 private:
  std::vector<unsigned char> fModules;
  std::vector<CInputGroup*> fInputGroups;
  std::vector<COutputGroup*> fOutputGroups;
  std::vector<CParamGroup*> fParamGroups;
  CReplaceDataBase& fOwner;
};

class CReplaceDataBase {
 public:
  // Builds the one table; a second call asserts and keeps the first.
  static void Create();
  static void Destroy();
  // The table; asserts (and answers null) before Create.
  static CReplaceDataBase* Get();

  ~CReplaceDataBase();
  CReplaceDataBase(const CReplaceDataBase&) = delete;
  CReplaceDataBase& operator=(const CReplaceDataBase&) = delete;

  void Add(CModuleGroup& group) { fModuleGroups.push_back(&group); }
  // The first group holding the type, or null.
  CModuleGroup* FindGroup(unsigned char type) const;
  // The group of typeA when typeB is in it too, else null.
  CModuleGroup* GetGroup(unsigned char typeA, unsigned char typeB) const;
  // Appends the other members of the type's group, in group order; a type
  // in no group leaves `out` as it is. `out` must come empty.
  void GetReplaceCandidates(unsigned char type, std::vector<unsigned char>* out) const;

  size_t CountGroups() const { return fModuleGroups.size(); }
  CModuleGroup* GetGroupAt(size_t index) const { return fModuleGroups[index]; }

 private:
  CReplaceDataBase() = default;
  void BuildTable();

  std::vector<CModuleGroup*> fModuleGroups;
  static CReplaceDataBase* gThis;
};
