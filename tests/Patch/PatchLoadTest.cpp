/*
 * Checks how the costs of modules and cables are summed for each area and turned into percentages
 * of fixed capacities. AddModule and RemoveModule book a module's cost under its context and code
 * state, so a module has to be taken out before either changes and added again afterwards. The
 * getters divide the area's sums by the capacity, and their Ceil forms round up to whole percent.
 * From these the load picks one critical resource per area, while free dynamic RAM is counted over
 * both areas together.
 */
#include "portable/Patch/PatchLoad.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Patch/StandInModule.h"
#include "support/AssertionRecorder.h"

namespace {

// The caller keeps the module alive and owns it; the load is only handed a reference to it.
std::unique_ptr<standin::CModule> Module(EContext context, SModuleResourceSpec cost,
                                         EModuleABCode code = kABCodeNormal) {
  auto module = std::make_unique<standin::CModule>(10, 1);
  module->fContext = context;
  module->fCost = cost;
  module->fCodeState = code;
  return module;
}

// The lambda fills in just the costs a case is about. The expected sums rely on all other costs
// starting at zero.
SModuleResourceSpec Cost(std::function<void(SModuleResourceSpec&)> fill) {
  SModuleResourceSpec cost;
  fill(cost);
  return cost;
}

// Calculates in double and narrows to float once, at the end. The exact comparisons below hold
// only if the load rounds to the same float.
float Pct(double used, double capacity) { return static_cast<float>(100.0 * used / capacity); }

}  // namespace

TEST(PatchLoad, NewLoadIsEmpty) {
  CPatchLoad load;
  for (EContext area : {kMono, kPoly}) {
    EXPECT_EQ(load.GetCycles(area), 0.0f);
    EXPECT_EQ(load.GetRAM(area), 0.0f);
    // One word of zero page counts as used even with no modules. It still does not show as
    // critical, because below 100 % the cycles are reported, here 0.
    EXPECT_EQ(load.GetZPmem(area), Pct(1, 115));  // about 0.87 %
    EXPECT_EQ(load.GetCriticalResource(area), 0.0f);
    EXPECT_EQ(load.GetCriticalResourceType(area), CPatchLoad::kCycles);
  }
  EXPECT_EQ(load.GetFreeDynamicRam(), 8192);
  EXPECT_EQ(load.GetModuleCount(), 0);
}

TEST(PatchLoad, CyclesAndTheABFold) {
  const SModuleResourceSpec cost = Cost([](SModuleResourceSpec& c) {
    c.fACyc = 100;
    c.fBCyc = 40;
    c.fAXmem = 10;
    c.fBXmem = 20;
    c.fAYmem = 30;
    c.fBYmem = 40;
    c.fAPmem = 50;
    c.fBPmem = 60;
  });
  struct Case {
    EModuleABCode code;
    float cycles;
    int32_t ceil;
  };
  // With normal code the 40 B cycles count as 10, giving 100 + 10 = 110; when B is forced into A
  // they count in full, giving 140. The memory sums are plain A + B in both cases.
  for (const Case& c : {Case{kABCodeNormal, Pct(110, 787), 14},  // 13.98 %
                        Case{kABCodeForceB2A, Pct(140, 787), 18}}) {  // 17.79 %
    CPatchLoad load;
    auto module = Module(kPoly, cost, c.code);
    load.AddModule(*module);
    EXPECT_EQ(load.GetCycles(kPoly), c.cycles);
    EXPECT_EQ(load.GetCyclesCeil(kPoly), c.ceil);
    EXPECT_EQ(load.GetXmem(kPoly), Pct(30, 1472));
    EXPECT_EQ(load.GetYmem(kPoly), Pct(70, 1472));
    EXPECT_EQ(load.GetPmem(kPoly), Pct(110, 3668));
    EXPECT_EQ(load.GetCycles(kMono), 0.0f);
    EXPECT_EQ(load.GetCriticalResource(kPoly), c.cycles);
  }
  // Only the cost is passed in, without a code state, so the result is the one for normal code.
  EXPECT_FLOAT_EQ(CPatchLoad::CalcModuleCyclePercent(cost), Pct(110, 787));
  EXPECT_NEAR(Pct(110, 787), 13.98f, 0.005f);
  EXPECT_NEAR(Pct(140, 787), 17.79f, 0.005f);
}

// An exact percentage must not be rounded up: 368 of 1472 is 25, and one word more gives 26. The
// sum of A and B must be wider than 16 bits: 70,000 words are 4756 %, while a wrapped 4464 would
// show as 304 %.
TEST(PatchLoad, Ceilings) {
  struct Case {
    const char* name;
    std::function<void(SModuleResourceSpec&)> fill;
    std::function<int32_t(const CPatchLoad&)> ceil;
    int32_t expected;
  };
  // The zero page case includes the word that is always in use: 24 of 115 is 20.87 % and gives 21,
  // where 23 alone would be exactly 20.
  const std::vector<Case> cases = {
      {"X exactly 25 %", [](SModuleResourceSpec& c) { c.fAXmem = 300, c.fBXmem = 68; },
       [](const CPatchLoad& l) { return l.GetXmemCeil(kMono); }, 25},
      {"X 25.07 %", [](SModuleResourceSpec& c) { c.fAXmem = 300, c.fBXmem = 69; },
       [](const CPatchLoad& l) { return l.GetXmemCeil(kMono); }, 26},
      {"Y", [](SModuleResourceSpec& c) { c.fBYmem = 736; },
       [](const CPatchLoad& l) { return l.GetYmemCeil(kMono); }, 50},
      {"program", [](SModuleResourceSpec& c) { c.fAPmem = 1; },
       [](const CPatchLoad& l) { return l.GetPmemCeil(kMono); }, 1},
      {"zero page", [](SModuleResourceSpec& c) { c.fZPmem = 23; },
       [](const CPatchLoad& l) { return l.GetZPmemCeil(kMono); }, 21},
      {"RAM", [](SModuleResourceSpec& c) { c.fDynMem = 30; },
       [](const CPatchLoad& l) { return l.GetRAMCeil(kMono); }, 1},
      {"A + B past 16 bits", [](SModuleResourceSpec& c) { c.fAXmem = 60000, c.fBXmem = 10000; },
       [](const CPatchLoad& l) { return l.GetXmemCeil(kMono); }, 4756},
  };
  for (const Case& c : cases) {
    CPatchLoad load;
    auto module = Module(kMono, Cost(c.fill));
    load.AddModule(*module);
    EXPECT_EQ(c.ceil(load), c.expected) << c.name;
  }
}

// Memory is reported only once it reaches 100 %: X at 95 % stays hidden behind cycles at 40 %.
// From there on the highest percentage wins, not the largest amount. Zero page gets to exactly 100
// % with 114 words plus the one always in use.
TEST(PatchLoad, CriticalResource) {
  struct Case {
    const char* name;
    std::function<void(SModuleResourceSpec&)> fill;
    CPatchLoad::EResource type;
    float percent;
  };
  const std::vector<Case> cases = {
      {"below 100 % the cycles show", [](SModuleResourceSpec& c) { c.fAXmem = 1399, c.fACyc = 315; },
       CPatchLoad::kCycles, Pct(315, 787)},
      {"a tie goes to the earlier", [](SModuleResourceSpec& c) { c.fAXmem = 1487, c.fBYmem = 1487; },
       CPatchLoad::kXmem, Pct(1487, 1472)},
      {"exactly 100 % counts", [](SModuleResourceSpec& c) { c.fZPmem = 114; },
       CPatchLoad::kZPmem, 100.0f},
      {"the highest wins", [](SModuleResourceSpec& c) { c.fAXmem = 1500, c.fDynMem = 9000; },
       CPatchLoad::kRam, Pct(9000, 8192)},
      {"cycles over", [](SModuleResourceSpec& c) { c.fACyc = 800, c.fAPmem = 3700; },
       CPatchLoad::kCycles, Pct(800, 787)},
  };
  for (const Case& c : cases) {
    for (EContext area : {kMono, kPoly}) {
      CPatchLoad load;
      auto module = Module(area, Cost(c.fill));
      load.AddModule(*module);
      EXPECT_EQ(load.GetCriticalResourceType(area), c.type) << c.name;
      EXPECT_EQ(load.GetCriticalResource(area), c.percent) << c.name;
      EContext other = area == kMono ? kPoly : kMono;
      EXPECT_EQ(load.GetCriticalResource(other), 0.0f) << c.name;
    }
  }
}

TEST(PatchLoad, CablesTakeDynamicRam) {
  CPatchLoad load;
  for (int i = 0; i < 10; ++i) load.AddCable(kMono);
  // Each cable takes 3 words in its own area, so ten take 30. RemoveCable must give back the same
  // amount, or the sum would drift with every edit.
  EXPECT_EQ(load.GetLoad(kMono).fDynMem, 30);
  EXPECT_EQ(load.GetRAM(kMono), Pct(30, 8192));  // about 0.37 %
  EXPECT_EQ(load.GetLoad(kPoly).fDynMem, 0);
  EXPECT_EQ(load.GetCableCount(), 10);
  for (int i = 0; i < 10; ++i) load.RemoveCable(kMono);
  EXPECT_EQ(load.GetLoad(kMono).fDynMem, 0);
  EXPECT_EQ(load.GetCableCount(), 0);
}

// Both areas draw on the same 8192 words: 3190 + 5000 leaves 2. When 4100 + 4100 goes over by 8,
// the result stops at 0 instead of turning negative.
TEST(PatchLoad, FreeDynamicRam) {
  struct Case {
    uint16_t mono;
    uint16_t poly;
    uint16_t expected;
  };
  for (const Case& c : {Case{3190, 5000, 2}, Case{4100, 4100, 0}, Case{4096, 4096, 0},
                        Case{0, 0, 8192}}) {
    CPatchLoad load;
    auto mono = Module(kMono, Cost([&](SModuleResourceSpec& s) { s.fDynMem = c.mono; }));
    auto poly = Module(kPoly, Cost([&](SModuleResourceSpec& s) { s.fDynMem = c.poly; }));
    load.AddModule(*mono);
    load.AddModule(*poly);
    EXPECT_EQ(load.GetFreeDynamicRam(), c.expected) << c.mono << " + " << c.poly;
  }
}

TEST(PatchLoad, ChangingTheABCodeRoundTrips) {
  CPatchLoad load;
  auto module = Module(kPoly, Cost([](SModuleResourceSpec& c) {
                         c.fACyc = 100, c.fBCyc = 40, c.fBXmem = 7, c.fDynMem = 5, c.fCustom = 9;
                       }),
                       kABCodeForceB2A);
  load.AddModule(*module);
  // The module leaves under the code state it was added with, and only then does the state change.
  // The same cost is thus taken off as was put on, and all sums return to 0.
  load.RemoveModule(*module);
  module->fCodeState = kABCodeNormal;
  load.AddModule(*module);
  load.RemoveModule(*module);
  const SModuleResourceSpec& sum = load.GetLoad(kPoly);
  EXPECT_EQ(sum.fACyc + sum.fBCyc + sum.fAXmem + sum.fBXmem + sum.fDynMem, 0);
  EXPECT_EQ(sum.fCustom, 0);  // never summed
  EXPECT_EQ(load.GetModuleCount(), 0);
  EXPECT_EQ(load.GetCriticalResource(kPoly), 0.0f);
}

TEST(PatchLoad, MisuseIsReported) {
  CPatchLoad load;
  auto module = Module(kMono, SModuleResourceSpec());
  struct Case {
    const char* name;
    std::function<void()> call;
  };
  // Removing from a count of 0 is reported. So is asking for the toolbar area, which has no load
  // of its own and gets the one of kPoly.
  for (const Case& c : std::vector<Case>{
           {"module count 0", [&] { load.RemoveModule(*module); }},
           {"cable count 0", [&] { load.RemoveCable(kMono); }},
           {"toolbar area", [&] { EXPECT_EQ(&load.GetLoad(kToolbar), &load.GetLoad(kPoly)); }},
       }) {
    // Made anew for each case and before the call, so an assertion from an earlier case cannot
    // make a later one pass.
    testsupport::AssertionRecorder recorder;
    c.call();
    EXPECT_TRUE(recorder.Contains("PatchLoad")) << c.name;
  }
}

// 65,535 twice is 131,070, which wraps to 65,534 in 16 bits; 255 twice wraps to 254 in 8. Wrapping
// loses nothing, since subtracting the same values brings the sum back to 0. fCustom is left alone
// by adding, subtracting and Clear.
TEST(PatchLoad, SumsWrapInTheirWidthAndKeepCustom) {
  SModuleResourceSpec sum;
  sum.fCustom = 7;
  SModuleResourceSpec big;
  big.fACyc = 65535;
  big.fZPmem = 255;
  big.fCustom = 3;
  sum += big;
  sum += big;
  EXPECT_EQ(sum.fACyc, 65534);
  EXPECT_EQ(sum.fZPmem, 254);
  EXPECT_EQ(sum.fCustom, 7);
  sum -= big;
  sum -= big;
  EXPECT_EQ(sum.fACyc, 0);
  sum.fDynMem = 4;
  sum.Clear();
  EXPECT_EQ(sum.fDynMem, 0);
  EXPECT_EQ(sum.fCustom, 7);
}
