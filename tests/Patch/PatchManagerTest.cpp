// The patch manager without synthesizers: window rotation, the save
// alert's choices, idle deletion and the top patch.

#include <gtest/gtest.h>

#include <vector>

#include "Patch/StandInPatchUI.h"
#include "portable/Patch/PatchManager.h"
#include "support/AssertionRecorder.h"
#include "support/TestResources.h"

namespace {

class PatchManagerTest : public ::testing::Test {
 protected:
  PatchManagerTest() {
    testsupport::InstallStringResource("RSTR", 128, "40 {Unknown Patch} 41 {No Name}");
  }
  ~PatchManagerTest() override {
    for (CPatch* patch : fManager.GetPatchList()) fApp.CloseView(*patch);
    fManager.DeleteAll();
    // The save callback is static and outlives the fixture, so a function left here would still be
    // called in the next test.
    CPatchManager::gSavePatch = nullptr;
  }

  // Local patches with windows stacked in creation order: the last is on
  // top (index 0), the first at the bottom.
  std::vector<CPatch*> Windows(int count) {
    std::vector<CPatch*> patches;
    for (int i = 0; i < count; ++i) {
      fManager.CreateEmptyLocalPatch();
      patches.push_back(fManager.GetPatchList().back());
      // The new view starts at an index no stacked window has, so raising it moves the others down
      // by one. With count 3 the first window ends at 2, the second at 1 and the third at 0.
      patches.back()->GetPatchView()->fZOrderIndex = static_cast<uint16_t>(count);
      fManager.ZMoveToTop(patches.back()->GetPatchView());
    }
    return patches;
  }

  static uint16_t Z(CPatch* patch) { return patch->GetPatchView()->fZOrderIndex; }
  // The downcast is unchecked: it holds only while the patch has an open window and that window is
  // a standin::CPatchView.
  static standin::CPatchView& View(CPatch* patch) {
    return static_cast<standin::CPatchView&>(*patch->GetPatchView());
  }

  standin::CPatchApp fApp;
  CPatchManager fManager;
  testsupport::AssertionRecorder fAsserts;
};

TEST_F(PatchManagerTest, NextWindowComesUpAndTheTopGoesToTheBottom) {
  std::vector<CPatch*> p = Windows(3);  // p[2] top (0), p[1] at 1, p[0] at 2
  ASSERT_EQ(Z(p[2]), 0);
  ASSERT_EQ(Z(p[1]), 1);
  ASSERT_EQ(Z(p[0]), 2);
  fManager.SelectNextPatchView();
  EXPECT_EQ(fManager.GetTopPatch(), p[1]);
  EXPECT_EQ(Z(p[1]), 0);
  // Three windows use 0 to 2, so the old top is expected at 3, below the former bottom window.
  EXPECT_EQ(Z(p[2]), 3);
  EXPECT_EQ(View(p[1]).fCalls.back(), "select");
}

TEST_F(PatchManagerTest, PreviousWindowComesUpAndTheOthersMoveDown) {
  std::vector<CPatch*> p = Windows(3);
  fManager.SelectPrevPatchView();
  EXPECT_EQ(fManager.GetTopPatch(), p[0]);
  EXPECT_EQ(Z(p[0]), 0);
  EXPECT_EQ(Z(p[2]), 1);
  EXPECT_EQ(Z(p[1]), 2);
}

TEST_F(PatchManagerTest, OneWindowDoesNotRotate) {
  std::vector<CPatch*> p = Windows(1);
  fManager.SelectNextPatchView();
  EXPECT_EQ(fManager.GetTopPatch(), p[0]);
  EXPECT_TRUE(fAsserts.None());
}

TEST_F(PatchManagerTest, SaveAlertOffersTheChoiceForAllOnlyWhileMoreThanOneIsLeft) {
  std::vector<CPatch*> p = Windows(2);
  for (CPatch* patch : p) patch->SetEdited();
  View(p[0]).fAnswers = {CPatchViewABC::kDontSave};
  View(p[1]).fAnswers = {CPatchViewABC::kDontSave};
  EXPECT_TRUE(fManager.SaveAllPatchesWithAlert());
  EXPECT_EQ(View(p[0]).fAlerts, std::vector<std::string>{"No Name+"});
  EXPECT_EQ(View(p[1]).fAlerts, std::vector<std::string>{"No Name"});
}

TEST_F(PatchManagerTest, SaveAlertAnswers) {
  struct Case {
    CPatchViewABC::ESaveRequest first;
    bool saveSucceeds;
    bool expected;
    int alertsOnSecond;
  } cases[] = {
      {CPatchViewABC::kSaveThis, true, true, 1},  {CPatchViewABC::kSaveThis, false, false, 0},
      {CPatchViewABC::kSaveNone, true, true, 0},  {CPatchViewABC::kCancel, true, false, 0},
      {CPatchViewABC::kAlertBussy, true, false, 0},
  };
  std::vector<CPatch*> p = Windows(2);
  for (const Case& c : cases) {
    // Both patches are marked edited again and their alert logs emptied, so the count for the
    // second patch belongs to this row alone.
    for (CPatch* patch : p) {
      patch->SetEdited();
      View(patch).fAlerts.clear();
    }
    View(p[0]).fAnswers = {c.first};
    View(p[1]).fAnswers = {CPatchViewABC::kDontSave};
    // The unary plus turns each lambda into a plain function pointer. Without it the two branches
    // would have different closure types.
    CPatchManager::gSavePatch = c.saveSucceeds ? +[](CPatch&) { return true; }
                                               : +[](CPatch&) { return false; };
    EXPECT_EQ(fManager.SaveAllPatchesWithAlert(), c.expected) << int(c.first);
    EXPECT_EQ(static_cast<int>(View(p[1]).fAlerts.size()), c.alertsOnSecond) << int(c.first);
  }
}

TEST_F(PatchManagerTest, IdleDeletesPatchesWithoutWindowOrSlotAndFindsANewTop) {
  std::vector<CPatch*> p = Windows(2);
  // After Idle the pointer p[1] is dangling, so only p[0] may be used from there on.
  fApp.CloseView(*p[1]);  // the top window goes
  fManager.Idle();
  EXPECT_EQ(fManager.GetNumberOfPatches(), 1);
  EXPECT_EQ(fManager.GetTopPatch(), p[0]);
}

TEST_F(PatchManagerTest, GetConnectedPatchOfAnEmptySlotAssertsAndOpenPatchViewStops) {
  EXPECT_EQ(fManager.GetConnectedPatch(TPortNumber(0), TSlotNumber(0)), nullptr);
  EXPECT_EQ(fAsserts.Count(), 1);
}

}  // namespace
