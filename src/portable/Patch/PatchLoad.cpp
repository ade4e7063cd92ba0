/*
 * Keeps a running sum of DSP cost for the mono and the poly area and turns the sums into
 * percentages. A module's type cost passes through ChangeModule, which may fold the B side into
 * the A side, adds or subtracts it in one area's sum and then refreshes that area's critical
 * resource; cables take the same path with a fixed RAM cost. The percentage getters work from the
 * sums at each call, while the critical resource is stored, so a change to a sum must be followed
 * by UpdateCriticalResource.
 */
#include "portable/Patch/PatchLoad.h"

#include <cmath>
#include <type_traits>

#include "Core/Foundation/Debug.h"
#include "portable/Patch/PatchModuleABC.h"

namespace {

constexpr const char* kSource = "PatchLoad";

// The capacities of one area.
constexpr double kMaxCycles = 787.0;
// One limit serves both X and Y memory, each measured against it on its own.
constexpr double kMaxXYmem = 1472.0;
constexpr double kMaxPmem = 3668.0;
constexpr double kMaxZPmem = 115.0;

// The percentages are worked out in double and handed out as float.
float Percent(double used, double capacity) { return static_cast<float>(100.0 * used / capacity); }

// A B cycle weighs a quarter of an A cycle: 700 A and 348 B give 700 + 87 = 787, exactly 100 %.
float CyclePercent(const SModuleResourceSpec& s) {
  return Percent(std::fma(static_cast<double>(s.fBCyc), 0.25, static_cast<double>(s.fACyc)),
                 kMaxCycles);
}
// A and B are summed in 32 bits: the sum of two 16-bit fields may pass 16 bits.
float XmemPercent(const SModuleResourceSpec& s) {
  return Percent(int32_t{s.fAXmem} + int32_t{s.fBXmem}, kMaxXYmem);
}
float YmemPercent(const SModuleResourceSpec& s) {
  return Percent(int32_t{s.fAYmem} + int32_t{s.fBYmem}, kMaxXYmem);
}
float PmemPercent(const SModuleResourceSpec& s) {
  return Percent(int32_t{s.fAPmem} + int32_t{s.fBPmem}, kMaxPmem);
}
// One is added to the sum, so an empty area already reads about 0.87 %, which rounds up to 1. The
// addition is in 32 bits, so a full 255 gives 256 and not 0.
float ZPmemPercent(const SModuleResourceSpec& s) {
  return Percent(int32_t{s.fZPmem} + 1, kMaxZPmem);
}
// One area is measured against the RAM of the whole patch, so two areas at 50 % each already fill
// it.
float RAMPercent(const SModuleResourceSpec& s) { return Percent(s.fDynMem, CPatchLoad::kMaxDynMem); }

int32_t Ceil(float percent) { return static_cast<int32_t>(std::ceil(percent)); }

// The sum is formed as int and cut back to 16 bits, so 65535 + 2 gives 1.
uint16_t Add16(uint16_t a, uint16_t b) { return static_cast<uint16_t>(a + b); }

}  // namespace

// ---------------------------------------------------------------- SModuleResourceSpec

namespace {
// Applies `op` to every summed field of `sum` with the matching field of
// `other`; fCustom takes no part.
template <typename Op>
void ForEachSummedField(SModuleResourceSpec& sum, const SModuleResourceSpec& other, Op op) {
  // Both += and -= run through this list, so a new summed field has to be entered here or it stays
  // out of the load.
  op(sum.fACyc, other.fACyc);
  op(sum.fBCyc, other.fBCyc);
  op(sum.fZPmem, other.fZPmem);
  op(sum.fAXmem, other.fAXmem);
  op(sum.fAYmem, other.fAYmem);
  op(sum.fAPmem, other.fAPmem);
  op(sum.fBXmem, other.fBXmem);
  op(sum.fBYmem, other.fBYmem);
  op(sum.fBPmem, other.fBPmem);
  op(sum.fDynMem, other.fDynMem);
}
}  // namespace

SModuleResourceSpec& SModuleResourceSpec::operator+=(const SModuleResourceSpec& other) {
  ForEachSummedField(*this, other, [](auto& field, auto value) {
    // The arithmetic is done in int and cut to the field's own type: fZPmem at 250 plus 10 wraps
    // to 4. Subtracting the same 10 later wraps back to 250, so paired calls still cancel out.
    field = static_cast<std::remove_reference_t<decltype(field)>>(field + value);
  });
  return *this;
}

SModuleResourceSpec& SModuleResourceSpec::operator-=(const SModuleResourceSpec& other) {
  ForEachSummedField(*this, other, [](auto& field, auto value) {
    field = static_cast<std::remove_reference_t<decltype(field)>>(field - value);
  });
  return *this;
}

void SModuleResourceSpec::Clear() {
  // The assignment below resets the whole object, so this field is set aside first and put back
  // afterwards.
  uint8_t custom = fCustom;
  *this = SModuleResourceSpec();
  fCustom = custom;
}

void SModuleResourceSpec::DebugPrint() const {
  _Trace("Module Resource Dump----------");
  _Trace("ACyc %u BCyc %u ZPmem %u", fACyc, fBCyc, fZPmem);
  _Trace("AXmem %u AYmem %u APmem %u", fAXmem, fAYmem, fAPmem);
  _Trace("BXmem %u BYmem %u BPmem %u", fBXmem, fBYmem, fBPmem);
  _Trace("DynMem %u", fDynMem);
}

// ---------------------------------------------------------------- CPatchLoad

CPatchLoad::CPatchLoad()
    : fModuleCount(0),
      fCableCount(0),
      fCriticalResourceMono(0.0f),
      fCriticalResourcePoly(0.0f),
      fCriticalResourceMonoType(kCycles),
      fCriticalResourcePolyType(kCycles) {}

// Any context other than kPoly selects the mono sum, the same choice UpdateCriticalResource makes.
SModuleResourceSpec& CPatchLoad::LoadOf(EContext context) {
  return context == kPoly ? fPolyLoad : fMonoLoad;
}

// Adding and removing share this path so that both fold the cost alike. A module must have the
// same fContext, fCodeState and type cost at its removal as when it was added, or the sums keep a
// remainder.
void CPatchLoad::ChangeModule(const CPatchModuleABC& module, bool add) {
  const SModuleResourceSpec* typeSpec = module.GetModuleResourceSpec();
  // Without a cost the call is reported and leaves the counts and sums as they were.
  if (typeSpec == nullptr) {
    _Assert(kSource, 60);
    return;
  }
  SModuleResourceSpec cost = *typeSpec;
  if (module.fCodeState == kABCodeForceB2A) {
    // The B side runs on A: its cycles count in full.
    _Trace("Module %u: B side folded into A", module.fID);
    // With 100 A and 80 B cycles the module costs 180 here, where unfolded it would count as 100 +
    // 20 = 120.
    cost.fACyc = Add16(cost.fACyc, cost.fBCyc);
    cost.fAXmem = Add16(cost.fAXmem, cost.fBXmem);
    cost.fAYmem = Add16(cost.fAYmem, cost.fBYmem);
    cost.fAPmem = Add16(cost.fAPmem, cost.fBPmem);
    // The B fields are emptied because their amounts now sit in the A fields and would otherwise
    // count twice.
    cost.fBCyc = cost.fBXmem = cost.fBYmem = cost.fBPmem = 0;
  }
  if (add) {
    LoadOf(module.fContext) += cost;
    ++fModuleCount;
  } else {
    // The count stops at 0 instead of wrapping to 65535.
    if (fModuleCount == 0) {
      _Assert(kSource, 80);
    } else {
      --fModuleCount;
    }
    LoadOf(module.fContext) -= cost;
  }
  UpdateCriticalResource(module.fContext);
}

void CPatchLoad::AddModule(const CPatchModuleABC& module) { ChangeModule(module, true); }

void CPatchLoad::RemoveModule(const CPatchModuleABC& module) { ChangeModule(module, false); }

void CPatchLoad::AddCable(EContext context) {
  ++fCableCount;
  SModuleResourceSpec& load = LoadOf(context);
  load.fDynMem = Add16(load.fDynMem, kCableDynMem);
  UpdateCriticalResource(context);
}

void CPatchLoad::RemoveCable(EContext context) {
  // One count spans both areas and cannot tell them apart, so the caller must name the area the
  // cable was added to.
  if (fCableCount == 0) {
    _Assert(kSource, 100);
  } else {
    --fCableCount;
  }
  SModuleResourceSpec& load = LoadOf(context);
  load.fDynMem = static_cast<uint16_t>(load.fDynMem - kCableDynMem);
  UpdateCriticalResource(context);
}

const SModuleResourceSpec& CPatchLoad::GetLoad(EContext context) const {
  if (context == kMono) return fMonoLoad;
  if (context != kPoly) _Assert(kSource, 120);
  return fPolyLoad;
}

float CPatchLoad::GetCycles(EContext context) const { return CyclePercent(GetLoad(context)); }
float CPatchLoad::GetXmem(EContext context) const { return XmemPercent(GetLoad(context)); }
float CPatchLoad::GetYmem(EContext context) const { return YmemPercent(GetLoad(context)); }
float CPatchLoad::GetPmem(EContext context) const { return PmemPercent(GetLoad(context)); }
float CPatchLoad::GetZPmem(EContext context) const { return ZPmemPercent(GetLoad(context)); }
float CPatchLoad::GetRAM(EContext context) const { return RAMPercent(GetLoad(context)); }

int32_t CPatchLoad::GetCyclesCeil(EContext context) const { return Ceil(GetCycles(context)); }
int32_t CPatchLoad::GetXmemCeil(EContext context) const { return Ceil(GetXmem(context)); }
int32_t CPatchLoad::GetYmemCeil(EContext context) const { return Ceil(GetYmem(context)); }
int32_t CPatchLoad::GetPmemCeil(EContext context) const { return Ceil(GetPmem(context)); }
int32_t CPatchLoad::GetZPmemCeil(EContext context) const { return Ceil(GetZPmem(context)); }
int32_t CPatchLoad::GetRAMCeil(EContext context) const { return Ceil(GetRAM(context)); }

// Returns what the last update stored; before the first change to the area this is 0 with type
// kCycles.
float CPatchLoad::GetCriticalResource(EContext context) const {
  return context == kMono ? fCriticalResourceMono : fCriticalResourcePoly;
}

CPatchLoad::EResource CPatchLoad::GetCriticalResourceType(EContext context) const {
  return context == kMono ? fCriticalResourceMonoType : fCriticalResourcePolyType;
}

float CPatchLoad::CalcModuleCyclePercent(const SModuleResourceSpec& spec) {
  return CyclePercent(spec);
}

uint16_t CPatchLoad::GetFreeDynamicRam() const {
  // Summed in 32 bits, as two 16-bit fields may pass 65535. With 5000 and 3000 in use, 192 remain.
  int32_t used = int32_t{fMonoLoad.fDynMem} + int32_t{fPolyLoad.fDynMem};
  return used >= kMaxDynMem ? 0 : static_cast<uint16_t>(kMaxDynMem - used);
}

void CPatchLoad::UpdateCriticalResource(EContext context) {
  const SModuleResourceSpec& load = context == kPoly ? fPolyLoad : fMonoLoad;
  // The order must match the values of EResource, because the index of the winner is cast to that
  // type.
  const float percents[] = {CyclePercent(load), XmemPercent(load),   YmemPercent(load),
                            PmemPercent(load),  ZPmemPercent(load), RAMPercent(load)};
  // Ties go to the earlier resource; below 100 % the cycles are shown.
  int critical = kCycles;
  for (int resource = kXmem; resource <= kRam; ++resource) {
    if (percents[resource] > percents[critical]) critical = resource;
  }
  // With cycles at 40 and X memory at 95 the result is cycles at 40; with X memory at 120 it is X
  // memory at 120. Exactly 100 already counts as critical.
  if (percents[critical] < 100.0f) critical = kCycles;
  if (context == kPoly) {
    fCriticalResourcePoly = percents[critical];
    fCriticalResourcePolyType = static_cast<EResource>(critical);
  } else {
    fCriticalResourceMono = percents[critical];
    fCriticalResourceMonoType = static_cast<EResource>(critical);
  }
}
