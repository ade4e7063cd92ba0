#pragma once
// The DSP load of one patch: the running sum of the resources each area's
// modules and cables use on the synthesizer, each as a percentage of the
// area's capacity, and each area's critical resource.
//
// It keeps no module list: the sums are only as right as the pairing of
// add and remove calls.

#include <cstdint>

#include "portable/Utility/EditorEnums.h"

class CPatchModuleABC;

// The DSP cost of one module type, or the sum of one area.
struct SModuleResourceSpec {
  uint16_t fACyc = 0;  // cycles on the A side
  uint16_t fBCyc = 0;  // cycles on the B side, counted one quarter
  uint8_t fZPmem = 0;
  uint8_t fCustom = 0;  // no part of the load: never summed or cleared
  uint16_t fAXmem = 0;
  uint16_t fAYmem = 0;
  uint16_t fAPmem = 0;
  uint16_t fBXmem = 0;
  uint16_t fBYmem = 0;
  uint16_t fBPmem = 0;
  uint16_t fDynMem = 0;

  // Every field but fCustom, each wrapping in its own width.
  SModuleResourceSpec& operator+=(const SModuleResourceSpec& other);
  SModuleResourceSpec& operator-=(const SModuleResourceSpec& other);
  void Clear();
  void DebugPrint() const;
};

class CPatchLoad {
 public:
  enum EResource : unsigned char {
    kCycles = 0,
    kXmem = 1,
    kYmem = 2,
    kPmem = 3,
    kZPmem = 4,
    kRam = 5
  };

  // The dynamic RAM of the whole patch.
  static constexpr uint16_t kMaxDynMem = 8192;
  // Every cable takes this much dynamic RAM.
  static constexpr uint16_t kCableDynMem = 3;

  CPatchLoad();

  void AddModule(const CPatchModuleABC& module);
  void RemoveModule(const CPatchModuleABC& module);
  void AddCable(EContext context);
  void RemoveCable(EContext context);

  const SModuleResourceSpec& GetLoad(EContext context) const;
  uint16_t GetModuleCount() const { return fModuleCount; }
  uint16_t GetCableCount() const { return fCableCount; }

  // Percentages of the area's capacity.
  float GetCycles(EContext context) const;
  float GetXmem(EContext context) const;
  float GetYmem(EContext context) const;
  float GetPmem(EContext context) const;
  float GetZPmem(EContext context) const;
  float GetRAM(EContext context) const;
  // The same, rounded up to a whole percent.
  int32_t GetCyclesCeil(EContext context) const;
  int32_t GetXmemCeil(EContext context) const;
  int32_t GetYmemCeil(EContext context) const;
  int32_t GetPmemCeil(EContext context) const;
  int32_t GetZPmemCeil(EContext context) const;
  int32_t GetRAMCeil(EContext context) const;

  float GetCriticalResource(EContext context) const;
  EResource GetCriticalResourceType(EContext context) const;

  // One module type's cycle use, without the A/B fold.
  static float CalcModuleCyclePercent(const SModuleResourceSpec& spec);
  // 8192 less what both areas use; 0 when they use all of it or more.
  uint16_t GetFreeDynamicRam() const;

 private:
  SModuleResourceSpec& LoadOf(EContext context);
  void ChangeModule(const CPatchModuleABC& module, bool add);
  void UpdateCriticalResource(EContext context);

  SModuleResourceSpec fMonoLoad;
  SModuleResourceSpec fPolyLoad;
  uint16_t fModuleCount;
  uint16_t fCableCount;
  float fCriticalResourceMono;
  float fCriticalResourcePoly;
  EResource fCriticalResourceMonoType;
  EResource fCriticalResourcePolyType;
};
