// Tool tips on the screen: the tip of the view under the resting mouse
// comes after the delay, by the framework's clock, and goes when the mouse
// leaves, a button goes down, the view goes or something holds the mouse.

#include <memory>

#include "Core/Interface/HeadlessWindow.h"
#include "Core/Interface/InputSource.h"
#include "Views/ViewTestSupport.h"
#include "support/TestClock.h"

namespace viewtest {
namespace {

class ToolTipTest : public ViewsFixture {
 protected:
  static constexpr int16_t kLeft = 100;  // the window's client corner on the screen
  static constexpr int16_t kTop = 100;

  void SetUp() override {
    ViewsFixture::SetUp();
    fPrevious = CWindowSystem::Install(&fSystem);
    fWindow = new TestWindow("main");
    const CGlobalRect frame(kLeft, kTop, 500, 400);
    fWindow->Position(&frame);
    fWindow->Show();
    fButton = std::make_unique<CView>(fWindow->GetRootView());
    Place(*fButton, 10, 10, 33, 32);
    fButton->SetToolTipText("Oscillator A");
    fPlain = std::make_unique<CView>(fWindow->GetRootView());
    Place(*fPlain, 50, 10, 80, 32);
    fGroup = std::make_unique<CGroupView>(fWindow->GetRootView());
    Place(*fGroup, 100, 10, 200, 60);
    fGroup->SetToolTipText("show/hide cables");
    fInGroup = std::make_unique<CView>(fGroup.get());
    Place(*fInGroup, 110, 20, 130, 40);
  }
  void TearDown() override {
    fInGroup.reset();
    fGroup.reset();
    fPlain.reset();
    fButton.reset();
    // The mouse leaves: nothing stays tracked across tests.
    fMouse.MoveTo(0, 0);
    CView::TrackToolTip(nullptr);
    ViewsFixture::TearDown();
    CWindowSystem::Install(fPrevious);
  }

  static void Place(CView& view, int16_t left, int16_t top, int16_t right, int16_t bottom) {
    const CLocalRect rect(left, top, right, bottom);
    view.Position(&rect);
  }
  // The mouse at a window point, then `ms` later the idle pass's mouse
  // work; the tip on show afterwards.
  std::string At(int16_t x, int16_t y, uint32_t ms = 0) {
    fMouse.MoveTo(static_cast<int16_t>(kLeft + x), static_cast<int16_t>(kTop + y));
    fClock.AdvanceMS(ms);
    CABCWindow::AdjustMouse();
    return fSystem.GetToolTipText();
  }
  std::string Later(uint32_t ms) {
    fClock.AdvanceMS(ms);
    CABCWindow::AdjustMouse();
    return fSystem.GetToolTipText();
  }

  testsupport::TestClock fClock;
  CScriptedInput fMouse;
  CHeadlessWindowSystem fSystem;
  CWindowSystem* fPrevious = nullptr;
  TestWindow* fWindow = nullptr;
  std::unique_ptr<CView> fButton, fPlain, fInGroup;
  std::unique_ptr<CGroupView> fGroup;
};

TEST_F(ToolTipTest, TheTipComesAfterTheMouseRestedForTheDelay) {
  EXPECT_EQ(At(20, 20), "");
  EXPECT_EQ(Later(CView::kToolTipDelayMS - 1), "");
  EXPECT_EQ(Later(1), "Oscillator A");
  EXPECT_EQ(CView::GetShownToolTipView(), fButton.get());
  // Near the mouse, on the screen.
  EXPECT_EQ(fSystem.GetToolTipMouse().fX, kLeft + 20);
  EXPECT_EQ(fSystem.GetToolTipMouse().fY, kTop + 20);
  // Moving inside the view keeps it.
  EXPECT_EQ(At(25, 15, 100), "Oscillator A");
}

TEST_F(ToolTipTest, LeavingTheViewTakesTheTipDownAndRestartsTheDelay) {
  At(20, 20);
  ASSERT_EQ(Later(CView::kToolTipDelayMS), "Oscillator A");
  // Onto a view without a tip.
  EXPECT_EQ(At(60, 20), "");
  EXPECT_EQ(Later(CView::kToolTipDelayMS * 2), "");
  EXPECT_EQ(CView::GetShownToolTipView(), nullptr);
  // Back: the whole delay again.
  EXPECT_EQ(At(20, 20), "");
  EXPECT_EQ(Later(CView::kToolTipDelayMS / 2), "");
  EXPECT_EQ(Later(CView::kToolTipDelayMS / 2), "Oscillator A");
  // Off the window altogether.
  EXPECT_EQ(At(-50, -50), "");
}

TEST_F(ToolTipTest, AViewWithoutATipShowsTheTipOfItsGroup) {
  At(120, 30);
  EXPECT_EQ(Later(CView::kToolTipDelayMS), "show/hide cables");
  EXPECT_EQ(CView::GetShownToolTipView(), fGroup.get());
  // From the view inside to the group itself: the same tip stays.
  EXPECT_EQ(At(150, 50, 10), "show/hide cables");
  // From the group to a view with its own tip: that one, after the delay.
  EXPECT_EQ(At(20, 20), "");
  EXPECT_EQ(Later(CView::kToolTipDelayMS), "Oscillator A");
}

TEST_F(ToolTipTest, APressTakesTheTipAwayUntilTheMouseHasLeftTheView) {
  At(20, 20);
  ASSERT_EQ(Later(CView::kToolTipDelayMS), "Oscillator A");
  CView::DismissToolTip();  // the event loop, at a mouse-down
  EXPECT_EQ(fSystem.GetToolTipText(), "");
  EXPECT_EQ(Later(CView::kToolTipDelayMS * 3), "");
  At(60, 20, 10);
  At(20, 20, 10);
  EXPECT_EQ(Later(CView::kToolTipDelayMS), "Oscillator A");

  // A button held while the delay runs out: no tip either.
  At(60, 20, 10);
  At(20, 20, 10);
  fMouse.Press();
  EXPECT_EQ(Later(CView::kToolTipDelayMS), "");
  fMouse.Release();
  EXPECT_EQ(Later(CView::kToolTipDelayMS), "");
}

TEST_F(ToolTipTest, NoTipWhileAViewHoldsTheMouseOrAfterTheViewWent) {
  At(20, 20);
  ASSERT_EQ(Later(CView::kToolTipDelayMS), "Oscillator A");
  ASSERT_TRUE(fPlain->BeginMouseCapture());
  EXPECT_EQ(Later(10), "");
  EXPECT_EQ(Later(CView::kToolTipDelayMS), "");
  fPlain->EndMouseCapture();
  // Free again: the delay starts anew.
  EXPECT_EQ(Later(10), "");
  EXPECT_EQ(Later(CView::kToolTipDelayMS), "Oscillator A");
  fButton.reset();
  EXPECT_EQ(fSystem.GetToolTipText(), "") << "the tip of a view that went stays up";
  EXPECT_EQ(CView::GetShownToolTipView(), nullptr);
  EXPECT_EQ(Later(CView::kToolTipDelayMS), "");
}

TEST_F(ToolTipTest, TheDelayHoldsAcrossTheWrapOfTheClock) {
  fClock.SetMS(0xFFFFFF00u);
  At(20, 20);
  EXPECT_EQ(Later(0x80), "");
  EXPECT_EQ(Later(CView::kToolTipDelayMS - 0x80), "Oscillator A");
}

}  // namespace
}  // namespace viewtest
