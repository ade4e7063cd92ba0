// Running out of memory while an edit is built or sent: the edit is
// abandoned, the out-of-memory alert is requested, and module and patch
// keep their state.

#include <cstdlib>
#include <functional>
#include <new>

#include "Modules/ModuleTestSupport.h"
#include "support/AssertionRecorder.h"

namespace {
// Reaching 0 also disarms the counter, so one allocation fails and those after it, such as the
// ones made while handling the error, succeed again.
int gFailIn = 0;  // the allocation that fails, counted from 1; 0: none
}

// Replaces the global allocator of the whole test program, so it counts allocations in the library
// and the framework as well. A size of 0 becomes 1, because malloc may answer null for 0 and that
// would look like exhausted memory. Memory comes from malloc, so both deletes below must use free.
void* operator new(std::size_t size) {
  if (gFailIn > 0 && --gFailIn == 0) throw std::bad_alloc();
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace moduletest {
namespace {

struct SEdit;
void PrintTo(const SEdit& e, std::ostream* os);

using testtypes::kAmount;
using testtypes::kCoarse;

struct SEdit {
  const char* name;
  std::function<void(ModuleTest&)> prepare;  // runs with allocations allowed
  std::function<void(ModuleTest&)> edit;     // runs with one allocation failing
  bool frameworkReports = false;  // menus and their texts report a failed load
};

void PrintTo(const SEdit& e, std::ostream* os) { *os << e.name; }

class ModuleAllocTest : public ModuleTest, public ::testing::WithParamInterface<SEdit> {
 protected:
  // Both vectors get room for 64 entries up front. Otherwise their own growth during the edit
  // would be counted and could fail in place of an allocation of the code under test.
  void SetUp() override {
    ModuleTest::SetUp();
    patch.fQuiet = true;
    patch.fUndo.reserve(64);
    editor.fAlerts.clear();
    editor.fAlerts.reserve(64);
    patch.fMorphs.ClearMap();
  }
  // The model a failed edit must leave alone.
  std::string State() {
    std::string state = std::to_string(patch.fSentCount) + "/" + std::to_string(patch.fUndo.size()) + "/";
    for (unsigned char i = 0; i < module->GetParamCount(); ++i) state += std::to_string(module->GetParam(i)) + ",";
    state += std::to_string(module->fDInfo2.fMode) + "/" + std::to_string(patch.fMorphs.size());
    return state;
  }
};

TEST_P(ModuleAllocTest, EveryFailingAllocationAbandonsTheEditAndAsksForTheAlert) {
  const SEdit& e = GetParam();
  int failures = 0;
  // Each pass moves the failure one allocation further, on a newly built fixture. An edit with
  // five allocations fails in passes 1 to 5; in pass 6 the counter stops at 1, the edit succeeds
  // and the loop ends.
  for (int n = 1; n < 400; ++n) {
    TearDown();
    SetUp();
    e.prepare(*this);
    // Taken before the counter is armed, because building the string allocates too.
    const std::string before = State();
    testsupport::AssertionRecorder asserts;
    gFailIn = n;
    e.edit(*this);
    if (!e.frameworkReports) {
      EXPECT_TRUE(asserts.None()) << "allocation " << n;
    }
    // 0 means that allocation n was reached and threw; a value above 0 means the edit ended with
    // fewer than n allocations.
    const bool failed = gFailIn == 0;
    gFailIn = 0;
    if (!failed) {
      EXPECT_TRUE(editor.fAlerts.empty());
      EXPECT_NE(State(), before) << "the edit went through";
      break;
    }
    ++failures;
    EXPECT_EQ(editor.fAlerts, std::vector<int32_t>{500128006}) << "allocation " << n;
    EXPECT_EQ(State(), before) << "allocation " << n;
    EXPECT_EQ(CModule::gUndoControl, nullptr);
  }
  // An edit that never allocates would pass the loop without testing anything.
  EXPECT_GT(failures, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, ModuleAllocTest,
    ::testing::Values(
        SEdit{"Release",
              [](ModuleTest& t) {
                // The release needs both a changed value (0 to 9) and a changed morph (2 to 4), so
                // that it has two undo steps to build.
                t.patch.fMorphs.AddMorph(CParamSpec(kPoly, 3, kAmount), CMorphSpec(TMorphGroup(0), 2));
                t.module->CtrlClick(&t.module->fCAmount);
                t.module->CtrlRequestParamChange(&t.module->fCAmount, 9);
                t.module->CtrlRequestMorphChange(&t.module->fCAmount, 4);
              },
              [](ModuleTest& t) { t.module->CtrlRelease(&t.module->fCAmount); }},
        SEdit{"Step", [](ModuleTest&) {},
              [](ModuleTest& t) { t.module->CtrlRequestParamChange(&t.module->fCAmount, 9); }},
        SEdit{"AutoAssign", [](ModuleTest&) {},
              [](ModuleTest& t) { t.module->CtrlAutoAssignMorph(&t.module->fCCoarse, 3); }},
        SEdit{"CustomData", [](ModuleTest&) {}, [](ModuleTest& t) { t.module->fDInfo2.OnClick(0, 0); }},
        SEdit{"DefaultFromTheMenu",
              [](ModuleTest& t) {
                // The default is 0, so the value must first differ from it; otherwise the
                // successful pass would leave the state unchanged and fail its check.
                t.module->SetParam(kAmount, 40);
                t.fPicked = true;
                CNativeMenuManager::SetMenuChooser([](CNativeMenu* popUp, CGlobalPoint) -> int32_t {
                  return popUp == nullptr ? 0 : (int32_t(popUp->GetID()) << 16) | 1;  // the default item
                });
              },
              [](ModuleTest& t) { t.module->CtrlDoContextMenu(&t.module->fCAmount, 20, 20); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace moduletest
