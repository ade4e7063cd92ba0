// The control manager and the native control base: creation by kind,
// tagged data, values, hit testing, the tracking callback and what the
// idle pass may do while a control is tracked.

#include <gtest/gtest.h>

#include <memory>
#include <new>

#include "Controls/ControlTestSupport.h"
#include "Core/Foundation/Exceptions.h"
#include "Core/Interface/PushButtonView.h"
#include "Core/Interface/ScrollbarView.h"
#include "support/AssertionRecorder.h"

// From Core/PosixUtils.h, which cannot be included beside the
// application's header while both declare the disk-mount record.
namespace NSRavlin {
// Tests native controls first directly, by creating them, setting values and tagged data and
// asking which one lies under a point, and then through the views that wrap them. The later tests
// click a scroll bar while a scripted mouse holds the button; during that tracking an idle driver,
// a plain function installed for all controls, is called again and again. A window marked for
// closing must survive those calls and go in the first idle pass after the tracking. Since the
// driver is shared, each test that installs one puts the earlier one back.
void MacSetLargestFreeBlockForTesting(int64_t bytes);
}

using namespace NSRavlin;
using namespace ctltest;

namespace {

class NativeControlTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureApplication(); }
  CTestWindow window;
};

// The third entry passes a procedure number one above the pop-up's base and still reports the base
// as its kind, so kind and procedure number are not interchangeable. An unknown number and a null
// window both make the constructor throw.
TEST_F(NativeControlTest, CreationByKindAndUnknownKind) {
  struct {
    int16_t fProc;
    int16_t fKind;
    uint32_t fFeatures;
  } kinds[] = {{kControlPushButtonProc, kControlPushButtonProc, 0},
               {kControlScrollBarLiveProc, kControlScrollBarLiveProc, kControlSupportsLiveFeedback},
               {kControlPopupButtonProc + 1, kControlPopupButtonProc, 0},
               {kControlLittleArrowsProc, kControlLittleArrowsProc, 0}};
  for (const auto& each : kinds) {
    CNativeControl control(&window, CLocalRect(0, 0, 50, 20), "x", 0, 0, 1, each.fProc, nullptr);
    EXPECT_EQ(each.fKind, control.GetKind());
    EXPECT_EQ(each.fFeatures, control.GetFeatures());
  }
  EXPECT_THROW(CNativeControl(&window, CLocalRect(0, 0, 50, 20), "x", 0, 0, 1, 999, nullptr), XBase);
  EXPECT_THROW(CNativeControl(nullptr, CLocalRect(0, 0, 50, 20), "x", 0, 0, 1, kControlPushButtonProc, nullptr),
               XBase);
}

TEST_F(NativeControlTest, ValuesArePinnedToTheRange) {
  CNativeControl control(&window, CLocalRect(0, 0, 15, 100), "", 5, 0, 10, kControlScrollBarLiveProc, nullptr);
  control.SetValue(20);
  EXPECT_EQ(10, control.GetValue());
  control.SetValue(-3);
  EXPECT_EQ(0, control.GetValue());
  // Lowering the maximum pulls the current value along, from 7 to 4.
  control.SetValue(7);
  control.SetMaximum(4);
  EXPECT_EQ(4, control.GetValue());
  // Cut to 16 bits, 100000 would turn into -31072 and be pinned to 0. The result 4 shows that the
  // value is pinned at its full width.
  control.SetValue32(100000);
  EXPECT_EQ(4, control.GetValue32());
}

TEST_F(NativeControlTest, TaggedDataOfTheRightKindOnly) {
  // The inner block destroys the button before its owner is deleted.
  auto* owner = new COwnerView(window.GetRootView());
  {
    CPushButtonView button(owner, "OK");
    const unsigned char flag = 1;
    CNativeControlView::MacSetData(button.GetNativeControl(), &flag, 1, kControlPushButtonDefaultTag);
    unsigned char read = 0;
    EXPECT_EQ(1, CNativeControlView::MacGetData(button.GetNativeControl(), &read, 1, kControlPushButtonDefaultTag));
    EXPECT_EQ(1, read);
    // A tag the kind does not know is a platform error.
    EXPECT_THROW(CNativeControlView::MacSetData(button.GetNativeControl(), &flag, 1, kControlProgressBarIndeterminateTag),
                 XBase);
    EXPECT_THROW(CNativeControlView::MacGetData(button.GetNativeControl(), &read, 1, kControlEditTextTextTag), XBase);
    testsupport::AssertionRecorder rec;
    // Asking for the size of a tag the kind does not know is milder than reading or writing it: it
    // returns 0 and records one assertion instead of throwing.
    EXPECT_EQ(0, CNativeControlView::MacGetDataSize(button.GetNativeControl(), kControlEditTextTextTag));
    EXPECT_EQ(1, rec.Count());
  }
  delete owner;
}

TEST_F(NativeControlTest, CreationNeedsThreeThousandFreeBytes) {
  auto owner = std::make_unique<COwnerView>(window.GetRootView());
  // One byte below the limit the constructor throws and must leave no control behind in the
  // window; at exactly 3000 it succeeds. The setting lives outside the fixture, so the test ends
  // by passing -1 instead of leaving 3000 in force.
  MacSetLargestFreeBlockForTesting(2999);
  EXPECT_THROW(CPushButtonView(owner.get(), "OK"), std::bad_alloc);
  EXPECT_EQ(0, CNativeControl::CountControls(&window));
  MacSetLargestFreeBlockForTesting(3000);
  {
    CPushButtonView button(owner.get(), "OK");
    EXPECT_EQ(1, CNativeControl::CountControls(&window));
  }
  MacSetLargestFreeBlockForTesting(-1);
  EXPECT_EQ(0, CNativeControl::CountControls(&window));
}

TEST_F(NativeControlTest, FrontMostControlIsFoundWithItsPart) {
  CNativeControl back(&window, CLocalRect(0, 0, 100, 100), "", 0, 0, 1, kControlPushButtonProc, nullptr);
  CNativeControl front(&window, CLocalRect(50, 50, 65, 150), "", 0, 0, 10, kControlScrollBarLiveProc, nullptr);
  int16_t part = 0;
  // Both rectangles contain (55, 55), and the control created later wins. The point is 5 below the
  // top of the vertical bar, which puts it on the up arrow.
  EXPECT_EQ(&front, CNativeControl::FindUnderMouse(&window, CLocalPoint(55, 55), &part));
  EXPECT_EQ(kControlUpButtonPart, part);
  EXPECT_EQ(&back, CNativeControl::FindUnderMouse(&window, CLocalPoint(10, 10), &part));
  EXPECT_EQ(kControlButtonPart, part);
  EXPECT_EQ(nullptr, CNativeControl::FindUnderMouse(&window, CLocalPoint(200, 200), &part));
  // An inactive control is still found, but without a part. A caller must therefore check the part
  // and not just the pointer.
  back.Deactivate();
  EXPECT_EQ(&back, CNativeControl::FindUnderMouse(&window, CLocalPoint(10, 10), &part));
  EXPECT_EQ(kControlNoPart, part);
}

TEST_F(NativeControlTest, MacUpdateGraphicsSetsTheValueOnlyWhenItDiffers) {
  auto owner = std::make_unique<COwnerView>(window.GetRootView());
  CScrollBarView bar(owner.get(), CScrollBarView::kVertical);
  const CLocalRect rect(10, 10, 25, 110);
  bar.Position(&rect);
  bar.SetPos(300);
  CABCApplication::ForceSetup();
  EXPECT_EQ(300, bar.GetNativeControl()->GetValue());
  // The count is taken after the value has arrived. A second pass with the same position must not
  // touch the control again, or the count would rise.
  const uint32_t changes = bar.GetNativeControl()->GetChangeCount();
  CABCApplication::ForceSetup();
  EXPECT_EQ(changes, bar.GetNativeControl()->GetChangeCount());
}

// While the mouse is held on a control, every tick repaints the windows
// and drives the idle pass; windows marked for closing must outlive the
// tracking.
class TrackingTest : public NativeControlTest {
 protected:
  // The counters are static and would carry over from the test before, so they are cleared here.
  // Installing the driver returns the previous one, which TearDown restores.
  void SetUp() override {
    NativeControlTest::SetUp();
    gSeenTracking = 0;
    gDriven = 0;
    gWindowToClose = nullptr;
    fPreviousDriver = CNativeControlView::SetTrackingIdleDriver(&Driver);
  }
  void TearDown() override { CNativeControlView::SetTrackingIdleDriver(fPreviousDriver); }

  // Stands for the application's idle pass: it deletes windows marked for
  // closing only when no control is tracked.
  static void Driver() {
    ++gDriven;
    if (CNativeControlView::IsAnyControlTracked()) {
      ++gSeenTracking;
      return;
    }
    CABCWindow::CloseAllMarkedForClosing();
  }
  // The driver is a plain function pointer with no object behind it, so what it counts has to be
  // static.
  static inline int gSeenTracking = 0;
  static inline int gDriven = 0;
  static inline CABCWindow* gWindowToClose = nullptr;
  CNativeControlView::TIdleDriver fPreviousDriver = nullptr;
  CScriptedMouse mouse;
};

TEST_F(TrackingTest, IdleDuringTrackingSeesTheTrackingAndWindowsWait) {
  // Never deleted by the test: the closing pass in Driver destroys it, and IsWindow then only
  // checks whether the pointer still belongs to a window.
  auto* other = new CTestWindow(100, 100);
  auto owner = std::make_unique<COwnerView>(window.GetRootView());
  CScrollBarView bar(owner.get(), CScrollBarView::kVertical);
  const CLocalRect rect(10, 10, 25, 110);
  bar.Position(&rect);
  owner->fOnSetupState = [&] { bar.SetEnabled(true); };
  bar.SetPos(500);
  CABCApplication::ForceSetup();
  other->MarkForClosing();
  mouse.Hold(17, 100, 4);  // the down arrow
  EXPECT_FALSE(CNativeControlView::IsAnyControlTracked());
  bar.Click(ClickAt(17, 100));
  EXPECT_FALSE(CNativeControlView::IsAnyControlTracked());
  // A hold of 4 leads to five driver calls. Equal counts mean that every one of them ran while the
  // control was tracked, so none reached the branch that closes windows.
  EXPECT_EQ(5, gDriven);
  EXPECT_EQ(5, gSeenTracking);
  EXPECT_TRUE(CABCWindow::IsWindow(other));
  // The next idle pass after the tracking closes it.
  Driver();
  EXPECT_FALSE(CABCWindow::IsWindow(other));
}

TEST_F(TrackingTest, CallbackRepaintsEveryWindow) {
  CTestWindow second(100, 100);
  second.Show();
  window.Show();
  auto owner = std::make_unique<COwnerView>(window.GetRootView());
  CScrollBarView bar(owner.get(), CScrollBarView::kVertical);
  const CLocalRect rect(10, 10, 25, 110);
  bar.Position(&rect);
  bar.SetPos(500);
  CABCApplication::ForceSetup();
  const CLocalRect dirty(0, 0, 10, 10);
  second.Invalidate(&dirty);
  // Confirms that the area is really pending before the click; without this the final check could
  // pass with nothing to repaint. The second window takes no part in the click itself.
  EXPECT_TRUE(second.HasUpdateArea());
  bar.Click(ClickAt(17, 100));
  EXPECT_FALSE(second.HasUpdateArea());
}

// The application's own idle pass during tracking keeps the windows marked
// for closing until the tracking has ended.
TEST(TrackingWithApplication, IdlePassKeepsClosingWindowsUntilTrackingEnds) {
  EnsureApplication();
  CTestApplication application;
  CNativeControlView::TIdleDriver previous =
      CNativeControlView::SetTrackingIdleDriver([] { CApplication::Get()->Idle(); });
  auto* closing = new CTestWindow(100, 100);
  {
    CTestWindow window;
    COwnerView owner(window.GetRootView());
    CScrollBarView bar(&owner, CScrollBarView::kVertical);
    const CLocalRect rect(10, 10, 25, 110);
    bar.Position(&rect);
    bar.SetPos(500);
    CABCApplication::ForceSetup();
    bool stillThere = true;
    owner.fOnChangeRequests = [&] {
      CScrollBarView::CChange change;
      // Looks at the window in the middle of the tracking, at each change the bar requests. The
      // result is combined with the earlier ones, so a single miss stays visible after the click.
      if (bar.GetRequestedChange(&change)) stillThere = stillThere && CABCWindow::IsWindow(closing);
    };
    closing->MarkForClosing();
    CScriptedMouse mouse;
    mouse.Hold(17, 100, 3);
    bar.Click(ClickAt(17, 100));
    EXPECT_TRUE(stillThere);
    EXPECT_TRUE(CABCWindow::IsWindow(closing));
    // No control is tracked any more, so the same idle pass that spared the window now destroys
    // it.
    application.Idle();
    EXPECT_FALSE(CABCWindow::IsWindow(closing));
  }
  CNativeControlView::SetTrackingIdleDriver(previous);
}

}  // namespace
