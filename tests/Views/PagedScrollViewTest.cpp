// Paged group views and scroll views.

#include <gtest/gtest.h>

#include <QRect>
#include <limits>

#include "Core/Interface/PagedGroupView.h"
#include "Core/Graphics/QtGrafPort.h"
#include "Core/Interface/ScrollView.h"
#include "Views/ViewTestSupport.h"
#include "support/AssertionRecorder.h"

using namespace NSRavlin;
using namespace viewtest;

namespace {

// ------------------------------------------------------------ paged groups

class PagedGroupTest : public ::testing::Test {
 protected:
  // Passing &fPaged as the parent makes each view a page of the group, in construction order, so
  // A, B and C have the indices 0, 1 and 2. No page is selected yet, which several tests rely on.
  PagedGroupTest()
      : fPaged(nullptr),
        fA(&fPaged, "A", &fLog, CLocalRect(0, 0, 10, 20)),
        fB(&fPaged, "B", &fLog, CLocalRect(0, 0, 30, 40)),
        fC(&fPaged, "C", &fLog, CLocalRect(5, 5, 15, 25)) {
    const CLocalRect rect(100, 100, 300, 200);
    fPaged.Position(&rect);
  }
  // Runs the four passes in a fixed order. The expected log of a selected page lists its calls in
  // the same order.
  void RunPasses() {
    fPaged.HandleChangeRequests();
    fPaged.SetupState();
    fPaged.UpdateGraphics();
    fPaged.Idle();
  }

  // The order of the members matters. The pages hold the address of the log and are attached to
  // the group, so both are declared first; destruction runs in reverse, and the pages go while the
  // group and the log still exist.
  CallLog fLog;
  CPagedGroupView fPaged;
  LogView fA;
  LogView fB;
  LogView fC;
};

// The selected page takes over the group's rectangle, whatever its own size was. The others are
// parked with their top left corner at -8192 and keep their size: A and C are both 10 wide and 20
// high, hence -8182 and -8172.
TEST_F(PagedGroupTest, TheSelectedPageFillsTheGroupAndTheOthersWaitOutside) {
  fPaged.SelectSubViewIndex(1);
  EXPECT_EQ(fPaged.GetSelectedSubView(), &fB);
  EXPECT_TRUE(SameRect(fB.GetRect(), CLocalRect(100, 100, 300, 200)));
  EXPECT_TRUE(SameRect(fA.GetRect(), CLocalRect(-8192, -8192, -8182, -8172)));
  EXPECT_TRUE(SameRect(fC.GetRect(), CLocalRect(-8192, -8192, -8182, -8172)));

  // The valid indices are 0 to 2, so 3 is the first one beyond them. It leaves the selection and
  // the layout as they were.
  fPaged.SelectSubViewIndex(3);  // past the end
  EXPECT_EQ(fPaged.GetSelectedSubView(), &fB);
  EXPECT_TRUE(SameRect(fB.GetRect(), CLocalRect(100, 100, 300, 200)));
}

TEST_F(PagedGroupTest, OnlyTheSelectedPageTakesPartAndNoneWithoutSelection) {
  RunPasses();
  EXPECT_TRUE(fLog.empty());
  fPaged.SelectSubView(&fC);
  RunPasses();
  EXPECT_EQ(fLog, (CallLog{"C:HandleChangeRequests", "C:SetupState", "C:UpdateGraphics", "C:Idle"}));

  fLog.clear();
  // Removing the selected page also clears the selection, so neither the passes nor Draw reach a
  // page afterwards, not even one of the two that remain.
  fPaged.RemoveSubView(&fC);
  EXPECT_EQ(fPaged.GetSelectedSubView(), nullptr);
  RunPasses();
  fPaged.Draw();
  EXPECT_TRUE(fLog.empty());
  fPaged.AddSubView(&fC);  // back, so that it leaves the group when destroyed
}

TEST_F(PagedGroupTest, ClicksReachOnlyAnEnabledSelectedPageUnderThePoint) {
  const CClickSpec inside(CClickSpec::kClick, 150, 150, 0, CModifierKeyStatus());
  const CClickSpec outside(CClickSpec::kClick, 50, 50, 0, CModifierKeyStatus());
  fPaged.Click(inside);
  EXPECT_TRUE(fLog.empty());
  fPaged.SelectSubView(&fA);
  fPaged.Click(inside);
  fPaged.Click(outside);
  EXPECT_EQ(fLog, (CallLog{"A:Click"}));
  fLog.clear();
  // A is still selected and still under the point, so only its disabled state can hold the click
  // back.
  fA.SetEnabled(false);
  fPaged.Click(inside);
  EXPECT_TRUE(fLog.empty());
}

// The recorder has to exist before the call, since it counts the assertion that the refused
// selection raises. The selection stays null.
TEST_F(PagedGroupTest, SelectingAViewOfAnotherGroupIsReported) {
  testsupport::AssertionRecorder rec;
  CView stranger(nullptr);
  fPaged.SelectSubView(&stranger);
  EXPECT_EQ(rec.Count(), 1);
  EXPECT_EQ(fPaged.GetSelectedSubView(), nullptr);
}

// ------------------------------------------------------------ scroll views

// Places one content view at content coordinates (0, 100).
class ContentScrollView : public CScrollView {
 public:
  explicit ContentScrollView(CGroupView* super) : CScrollView(super), fContent(this) {
    fContent.SetInvalidateMode(kInvalidateNothing);
  }
  // The arguments are left, top, width and height, counted from the corner of the inner rectangle.
  // With that corner at (10, 20) the content lies at (10, 120, 30, 130).
  void PositionSubViews() override { fContent.PositionRelative(0, 100, 20, 10); }
  CView fContent;
};

// The lowest 32-bit value has 16 zero low bits, and only those count for the shift, so the first
// update pass moves nothing.
TEST(ScrollViewHeadlessTest, AFreshScrollViewStartsAtTheLowestOffset) {
  ContentScrollView scroll(nullptr);
  const CLocalRect rect(10, 20, 210, 120);
  scroll.Position(&rect);
  EXPECT_EQ(scroll.GetVerticalOffset(), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(scroll.GetHorisontalOffset(), std::numeric_limits<int32_t>::min());
  EXPECT_TRUE(SameRect(scroll.GetInnerRect(), rect));
  scroll.UpdateGraphics();  // shifts of 0: nothing moves
  EXPECT_TRUE(SameRect(scroll.GetInnerRect(), rect));
  EXPECT_TRUE(SameRect(scroll.fContent.GetRect(), CLocalRect(10, 120, 30, 130)));
}

TEST(ScrollViewHeadlessTest, OffsetsFollowOnlyInTheUpdatePassInLow16Bits) {
  ContentScrollView scroll(nullptr);
  const CLocalRect rect(10, 20, 210, 120);
  scroll.Position(&rect);
  scroll.SetVerticalOffset(40);
  EXPECT_TRUE(SameRect(scroll.GetInnerRect(), rect));  // not yet shown
  scroll.UpdateGraphics();
  EXPECT_EQ(scroll.GetInnerRect().fTop, 20 - 40);
  EXPECT_EQ(scroll.fContent.GetRect().fTop, 20 - 40 + 100);

  scroll.SetVerticalOffset(0);
  // 70000 - 65536 = 4464, which puts the left edge at 10 - 4464 = -4454.
  scroll.SetHorisontalOffset(70000);  // low 16 bits: 4464
  scroll.UpdateGraphics();
  EXPECT_EQ(scroll.GetInnerRect().fLeft, 10 - 4464);
  EXPECT_EQ(scroll.GetInnerRect().fTop, 20);
}

TEST(ScrollViewHeadlessTest, DimensionStatesAreKeptWhole) {
  CScrollView scroll(nullptr);
  CDimensionState state(0, 1000);
  state.SetVisibleRange(100, 300);
  scroll.SetVerticalDimState(state);
  EXPECT_TRUE(scroll.GetVerticalDimState().IsEqual(state));
  // The offset is the start of the visible range, here 100 of 100 to 300.
  EXPECT_EQ(scroll.GetVerticalOffset(), 100);
  scroll.SetHorizontalDimState(state);
  EXPECT_EQ(scroll.GetHorisontalOffset(), 100);
}

class ScrollViewTest : public ViewsFixture {
 protected:
  void SetUp() override {
    ViewsFixture::SetUp();
    fWindow = new TestWindow("w");
    const CGlobalRect frame(0, 0, 200, 100);
    fWindow->Position(&frame);
    fWindow->Show();
    fScroll = std::make_unique<ContentScrollView>(fWindow->GetRootView());
    const CLocalRect rect(0, 0, 200, 100);
    fScroll->Position(&rect);
    // Replaces the lowest offset of a fresh view by 0, so that the tests count their shifts from
    // 0. Validate then empties the update region, and whatever a test finds there comes from its
    // own scrolling.
    fScroll->SetVerticalOffset(0);
    fScroll->SetHorisontalOffset(0);
    fScroll->UpdateGraphics();
    fWindow->Validate();
    // A red band on rows 50..59 of the content.
    Port()->SetForeColor(RGBColor{0xFFFF, 0, 0});
    Port()->PaintRect(CPixelRect(0, 50, 200, 10));
  }
  void TearDown() override {
    // The scroll view hangs on the window's root view, so it goes before the base fixture is torn
    // down.
    fScroll.reset();
    ViewsFixture::TearDown();
  }
  CGrafPort* Port() const { return fWindow->MacGetGrafPort(); }
  bool RedAt(int y) const { return Port()->GetPixelRGB(5, y) == 0xFF0000u; }

  TestWindow* fWindow = nullptr;
  std::unique_ptr<ContentScrollView> fScroll;
};

// Scrolling by 40 moves the band from rows 50..59 to 10..19. Rows 60..99 have no pixels to take
// over, so that strip alone is left to redraw: row 59 is clean and row 60 is pending.
TEST_F(ScrollViewTest, AnOffsetChangeMovesPixelsAndInvalidatesOnlyTheStrip) {
  fScroll->SetVerticalOffset(40);
  EXPECT_TRUE(RedAt(50));  // nothing happens before the update pass
  fScroll->UpdateGraphics();
  EXPECT_TRUE(RedAt(10));
  EXPECT_TRUE(RedAt(19));
  EXPECT_FALSE(RedAt(20));
  EXPECT_FALSE(RedAt(50));
  const CRegion* pending = fWindow->GetUpdateRegion();
  EXPECT_TRUE(pending->IsPointIn(5, 60));
  EXPECT_TRUE(pending->IsPointIn(199, 99));
  EXPECT_FALSE(pending->IsPointIn(5, 59));
  EXPECT_EQ(fScroll->GetInnerRect().fTop, -40);
  EXPECT_EQ(fWindow->GetCanvasToWindowLink(), nullptr);

  // The same offset again changes nothing.
  fWindow->Validate();
  Port()->SetForeColor(RGBColor{0xFFFF, 0, 0});
  // A red line on row 0 serves as the marker: another scroll by 40 would push it out of the
  // window.
  Port()->PaintRect(CPixelRect(0, 0, 200, 1));
  fScroll->SetVerticalOffset(40);
  fScroll->UpdateGraphics();
  EXPECT_TRUE(RedAt(0));
  EXPECT_FALSE(fWindow->HasUpdateArea());
}

// The band moves once by 25, from 50..59 to 25..34. Adding up both offsets, 10 + 25 = 35, would
// put it on 15..24 instead, which the check of row 24 rules out.
TEST_F(ScrollViewTest, SeveralChangesBeforeAPassScrollOnceByTheirSum) {
  fScroll->SetVerticalOffset(10);
  fScroll->SetVerticalOffset(25);
  fScroll->UpdateGraphics();
  EXPECT_TRUE(RedAt(25));
  EXPECT_TRUE(RedAt(34));
  EXPECT_FALSE(RedAt(35));
  EXPECT_FALSE(RedAt(24));
}

}  // namespace
