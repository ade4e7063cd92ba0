// Push buttons, check boxes, radio groups and the native control base they
// share: what a click requests, when, and what the update passes show.

#include <gtest/gtest.h>

#include <memory>

#include "Controls/ControlTestSupport.h"
#include "Core/Interface/CheckBoxView.h"
#include "Core/Interface/PushButtonView.h"
#include "Core/Interface/RadioButtonView.h"
#include "support/AssertionRecorder.h"

using namespace NSRavlin;
using namespace ctltest;

namespace {

// Runs the push button, check box and radio views on a headless window and compares what a click
// requests with what the native control then shows. The views hang under an owner view whose
// callbacks act as the dialog: in the change pass a test reads the request and may update its
// model, and in the setup pass it writes the model back to the view. A scripted mouse stands in
// for the user while a click is tracked. Views go before their parents: those local to a test end
// with its body, and teardown then drops the owner while the window still exists.
class ButtonsTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureApplication(); }
  void TearDown() override { owner.reset(); }

  CTestWindow window;
  // Must stay declared after window, since its initializer reads the window's root view.
  std::unique_ptr<COwnerView> owner = std::make_unique<COwnerView>(window.GetRootView());
  CScriptedMouse mouse;
};

TEST_F(ButtonsTest, PushButtonClickRequestsOnceDuringItsPasses) {
  CPushButtonView button(owner.get(), "OK");
  const CLocalRect rect(10, 10, 110, 36);
  button.Position(&rect);
  int seen = 0, passes = 0;
  owner->fOnChangeRequests = [&] {
    ++passes;
    if (button.IsActionRequested()) ++seen;
    // A second read in the same pass finds nothing.
    EXPECT_FALSE(button.IsActionRequested());
  };
  // Three ticks inside the button, after which the script reports the mouse up at the same point,
  // so the release counts as a click.
  mouse.Hold(50, 20, 3);
  button.Click(ClickAt(50, 20));
  EXPECT_EQ(1, seen);
  // The request's passes and the passes that follow every tracked click.
  EXPECT_EQ(2, passes);
  EXPECT_FALSE(button.IsActionRequested());
  EXPECT_FALSE(button.IsBusyWithUser());
}

TEST_F(ButtonsTest, PushButtonReleasedOutsideRequestsNothingButRunsThePasses) {
  CPushButtonView button(owner.get(), "OK");
  const CLocalRect rect(10, 10, 110, 36);
  button.Position(&rect);
  int seen = 0, passes = 0;
  owner->fOnChangeRequests = [&] {
    ++passes;
    // Adds 1 for a pass that finds a request and 0 otherwise.
    seen += button.IsActionRequested();
  };
  mouse.Hold(50, 20);
  // The press starts inside at (50, 20), but the last step lies beyond the right edge at 110, so
  // the release is outside.
  mouse.Hold(300, 200);
  button.Click(ClickAt(50, 20));
  EXPECT_EQ(0, seen);
  EXPECT_EQ(1, passes);
}

TEST_F(ButtonsTest, ClickOnDisabledControlDoesNothing) {
  CPushButtonView button(owner.get(), "OK");
  const CLocalRect rect(10, 10, 110, 36);
  button.Position(&rect);
  button.SetEnabled(false);
  CABCApplication::ForceSetup();
  EXPECT_FALSE(button.GetNativeControl()->IsActive());
  // Zeroed after the forced setup so that only passes caused by the click are counted.
  owner->fChangePasses = 0;
  button.Click(ClickAt(50, 20));
  EXPECT_EQ(0, owner->fChangePasses);
}

TEST_F(ButtonsTest, ClickInViewButBesideControlRunsNoPasses) {
  CPushButtonView button(owner.get(), "OK");
  const CLocalRect rect(10, 10, 110, 36);
  button.Position(&rect);
  owner->fChangePasses = 0;
  // The 3-pixel border of the view lies outside the control.
  button.Click(ClickAt(11, 11));
  // A press that misses the control does not even run the one pass that a release outside still
  // causes.
  EXPECT_EQ(0, owner->fChangePasses);
}

TEST_F(ButtonsTest, PushFromKeyboardOnlyWhenPushedAndEnabled) {
  CPushButtonView button(owner.get(), "OK");
  int seen = 0;
  owner->fOnChangeRequests = [&] { seen += button.IsActionRequested(); };
  button.Push(false);
  EXPECT_EQ(0, seen);
  button.SetEnabled(false);
  button.Push(true);
  EXPECT_EQ(0, seen);
  button.SetEnabled(true);
  button.Push(true);
  EXPECT_EQ(1, seen);
}

TEST_F(ButtonsTest, PushButtonGeometryAndTitle) {
  CPushButtonView button(owner.get(), "Cancel");
  const CLocalRect rect(10, 10, 110, 36);
  button.Position(&rect);
  const CLocalRect control = button.GetNativeControl()->GetBounds();
  // The control is the view inset by 3 pixels on all sides: 10 + 3 = 13, 110 - 3 = 107, 36 - 3 =
  // 33.
  EXPECT_TRUE(RectIs(control, 13, 13, 107, 33));
  const CLocalRect used = button.GetUsedRectangle();
  // One pixel further in than the control: 13 + 1 = 14, 107 - 1 = 106, 33 - 1 = 32.
  EXPECT_TRUE(RectIs(used, 14, 14, 106, 32));
  char title[256];
  button.GetTitle(title);
  EXPECT_STREQ("Cancel", title);
  button.SetTitle("Stop");
  button.GetTitle(title);
  EXPECT_STREQ("Stop", title);
  button.SetDefault(true);
  EXPECT_TRUE(button.GetNativeControl()->IsDefault());
  testsupport::AssertionRecorder rec;
  // 20 pixels high instead of the 26 used above, which raises one assertion.
  const CLocalRect wrong(10, 10, 110, 30);
  button.Position(&wrong);
  EXPECT_EQ(1, rec.Count());
  // A missing title is reported and the shown one stays.
  button.SetTitle(static_cast<const char*>(nullptr));
  EXPECT_EQ(2, rec.Count());
  button.GetTitle(title);
  EXPECT_STREQ("Stop", title);
}

TEST_F(ButtonsTest, CheckBoxShowsOnlyWhatTheOwnerSets) {
  CCheckBoxView box(owner.get(), "Loud");
  const CLocalRect rect(10, 50, 110, 66);
  box.Position(&rect);
  bool model = false;
  bool followModel = false;
  owner->fOnChangeRequests = [&] {
    // The request is read first, so it is fetched even when the owner ignores it. The box still
    // shows its old state here, so the new model value is the opposite of IsChecked.
    if (box.GetRequestedChange() && followModel) model = !box.IsChecked();
  };
  owner->fOnSetupState = [&] { box.Check(model); };
  // An owner that ignores the click leaves the box unchecked.
  box.Click(ClickAt(20, 58));
  EXPECT_FALSE(box.IsChecked());
  EXPECT_EQ(0, box.GetNativeControl()->GetValue());
  followModel = true;
  // With no scripted steps, the first tick ends the tracking and leaves the mouse where it was, so
  // this is a press and release in place.
  box.Click(ClickAt(20, 58));
  EXPECT_TRUE(box.IsChecked());
  EXPECT_EQ(1, box.GetNativeControl()->GetValue());
}

TEST_F(ButtonsTest, UpdateBlockKeepsTheValueButStillPushesEnabledState) {
  CCheckBoxView box(owner.get(), "Loud");
  box.StartBlockingUpdateGraphics();
  // Blocks nest: after two starts, one end still holds the value back and only the second releases
  // it.
  box.StartBlockingUpdateGraphics();
  box.Check(true);
  box.SetEnabled(false);
  CABCApplication::ForceSetup();
  EXPECT_EQ(0, box.GetNativeControl()->GetValue());
  EXPECT_FALSE(box.GetNativeControl()->IsActive());
  box.EndBlockingUpdateGraphics();
  CABCApplication::ForceSetup();
  EXPECT_EQ(0, box.GetNativeControl()->GetValue());
  box.EndBlockingUpdateGraphics();
  CABCApplication::ForceSetup();
  // The Check(true) made during the block was kept, and reaches the native control at the first
  // setup after the last end.
  EXPECT_EQ(1, box.GetNativeControl()->GetValue());
}

// Three radio buttons in a group, with an owner that records requested positions and, while accept
// is true, takes them into the model.
class RadioTest : public ButtonsTest {
 protected:
  void SetUp() override {
    ButtonsTest::SetUp();
    group = std::make_unique<CRadioButtonGroupView>(owner.get());
    for (int i = 0; i < 3; ++i) {
      buttons.push_back(std::make_unique<CRadioButtonView>(group.get(), "Choice"));
      // Rows are 16 high and 20 apart: tops at 10, 30 and 50, bottoms at 26, 46 and 66.
      const CLocalRect rect(10, static_cast<int16_t>(10 + 20 * i), 110, static_cast<int16_t>(26 + 20 * i));
      buttons.back()->Position(&rect);
    }
    // Has to follow the loop, because the group's rectangle comes from the buttons' positions.
    group->AutoPositionToSubViews();
    owner->fOnChangeRequests = [this] {
      int16_t pos = 0;
      if (group->GetRequestedChange(&pos)) {
        requested.push_back(pos);
        if (accept) model = pos;
      }
    };
    owner->fOnSetupState = [this] { group->SetPos(model); };
  }
  // Children go before parents: the buttons were made in the group, and the group in the owner.
  void TearDown() override {
    buttons.clear();
    group.reset();
    ButtonsTest::TearDown();
  }
  std::unique_ptr<CRadioButtonGroupView> group;
  std::vector<std::unique_ptr<CRadioButtonView>> buttons;
  std::vector<int16_t> requested;
  int16_t model = 1;
  bool accept = true;
};

TEST_F(RadioTest, GroupTakesTheUnionOfItsButtons) {
  EXPECT_TRUE(RectIs(group->GetRect(), 10, 10, 110, 66));
}

TEST_F(RadioTest, ClickOnSelectedRequestsNothingOtherRequestsOnce) {
  CABCApplication::ForceSetup();
  EXPECT_TRUE(buttons[1]->IsChecked());
  // y = 38 falls in the second row, 30 to 46, which the setup has just selected from model = 1.
  buttons[1]->Click(ClickAt(20, 38));
  EXPECT_TRUE(requested.empty());
  buttons[2]->Click(ClickAt(20, 58));
  ASSERT_EQ(1u, requested.size());
  EXPECT_EQ(2, requested[0]);
  // 666 is what the field holds when no request is pending.
  EXPECT_EQ(666, group->GetRequestedPosField());
  EXPECT_TRUE(buttons[2]->IsChecked());
  EXPECT_FALSE(buttons[1]->IsChecked());
  EXPECT_EQ(1, buttons[2]->GetNativeControl()->GetValue());
  EXPECT_EQ(0, buttons[1]->GetNativeControl()->GetValue());
}

TEST_F(RadioTest, IgnoredRequestLeavesTheSelection) {
  accept = false;
  CABCApplication::ForceSetup();
  buttons[0]->Click(ClickAt(20, 18));
  ASSERT_EQ(1u, requested.size());
  EXPECT_TRUE(buttons[1]->IsChecked());
  EXPECT_FALSE(buttons[0]->IsChecked());
}

TEST_F(RadioTest, RequestPositionIs666AfterThePassesEvenUnread) {
  CABCApplication::ForceSetup();
  // Without a callback nobody reads the request, so the reset to 666 has to come from the passes
  // themselves.
  owner->fOnChangeRequests = nullptr;
  group->RequestChange(0);
  EXPECT_EQ(666, group->GetRequestedPosField());
  int16_t pos = 0;
  EXPECT_FALSE(group->GetRequestedChange(&pos));
}

TEST_F(RadioTest, SetPosBeyondCountAsserts) {
  CABCApplication::ForceSetup();
  testsupport::AssertionRecorder rec;
  // Three buttons allow positions 0 to 2, so 3 is reported and the position stays at 1.
  group->SetPos(3);
  EXPECT_EQ(1, rec.Count());
  EXPECT_EQ(1, group->GetPos());
}

TEST_F(RadioTest, RemovingTheShownButtonRechecksTheRest) {
  CABCApplication::ForceSetup();
  EXPECT_EQ(1, group->GetShownPos());
  buttons[1].reset();
  // With the shown button gone, -1 means none is shown until a later setup sets a position again.
  EXPECT_EQ(-1, group->GetShownPos());
  model = 0;
  CABCApplication::ForceSetup();
  EXPECT_TRUE(buttons[0]->IsChecked());
  EXPECT_FALSE(buttons[2]->IsChecked());
}

}  // namespace
