// The view tree: rectangles, hit testing, invalidation, enabling, focus and
// tab order, captures, context-menu requests and the update passes.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "Core/Interface/ControlView.h"
#include "Views/ViewTestSupport.h"
#include "support/AssertionRecorder.h"
#include "support/TestResources.h"

using namespace NSRavlin;
using namespace viewtest;

namespace {

// A view that counts position notices.
class CountingView : public CView {
 public:
  using CView::CView;
  void PositionChanged(const CLocalRect*, const CLocalRect*) override { ++fPositionChanged; }
  int fPositionChanged = 0;
};

// A window shown at (100, 100) with a 400 x 300 client area and nothing
// pending.
class ShownWindowTest : public ViewsFixture {
 protected:
  void SetUp() override {
    ViewsFixture::SetUp();
    // No test deletes this window: CloseAll in the base TearDown does. Views that a test puts on
    // the stack are gone by then.
    fWindow = new TestWindow("main");
    const CGlobalRect frame(100, 100, 500, 400);
    fWindow->Position(&frame);
    fWindow->Show();
    // Showing the window leaves all of it pending. Without this call the checks for an empty
    // update area would fail before a test did anything.
    fWindow->Validate();
  }
  CGroupView* Root() const { return fWindow->GetRootView(); }
  const CRegion* Pending() const { return fWindow->GetUpdateRegion(); }

  TestWindow* fWindow = nullptr;
};

// ------------------------------------------------------------ rectangles

TEST_F(ShownWindowTest, PositionToTheSameRectangleDoesNothing) {
  CountingView view(Root());
  const CLocalRect rect(10, 10, 50, 30);
  view.Position(&rect);
  // The first placement leaves a pending area and a notice. Both are cleared so that only the
  // second, identical call is measured.
  fWindow->Validate();
  view.fPositionChanged = 0;

  view.Position(&rect);
  EXPECT_EQ(view.fPositionChanged, 0);
  EXPECT_FALSE(fWindow->HasUpdateArea());
}

TEST_F(ShownWindowTest, PositionHelpersKeepWhatTheySay) {
  LogGroup group(Root(), "g", nullptr, CLocalRect(100, 50, 300, 250));
  CView view(&group);
  const CLocalRect start(10, 20, 40, 60);
  view.Position(&start);

  view.PositionXY(5, 6);
  // The size is kept: 40 - 10 = 30 wide and 60 - 20 = 40 high, so the right edge is 5 + 30 = 35
  // and the bottom is 6 + 40 = 46.
  EXPECT_TRUE(SameRect(view.GetRect(), CLocalRect(5, 6, 35, 46)));
  view.SetSize(10, 12);
  // Here the left top corner is kept: 5 + 10 = 15 and 6 + 12 = 18.
  EXPECT_TRUE(SameRect(view.GetRect(), CLocalRect(5, 6, 15, 18)));
  // Relative placement offsets by the super view's inner rectangle.
  view.PositionRelative(3, 4, 20, 10);
  // The group starts at (100, 50), which gives 100 + 3 = 103 and 50 + 4 = 54. Rectangles are
  // therefore held in window coordinates, not relative to the super view.
  EXPECT_TRUE(SameRect(view.GetRect(), CLocalRect(103, 54, 123, 64)));
  // Without a size the call keeps the current 20 x 10, so the result runs from (107, 58) to (127,
  // 68).
  view.PositionRelative(7, 8);
  EXPECT_TRUE(SameRect(view.GetRect(), CLocalRect(107, 58, 127, 68)));
}

TEST_F(ShownWindowTest, GetViewAtCoordOfALeafCoversLeftTopButNotRight) {
  CView view(Root());
  const CLocalRect rect(10, 10, 20, 20);
  view.Position(&rect);
  EXPECT_EQ(view.GetViewAtCoord(10, 10), &view);
  // The right edge is exclusive, so x = 20 lies outside. A miss on the leaf is passed up to the
  // super view, and the root view answers for itself.
  EXPECT_EQ(view.GetViewAtCoord(20, 10), Root());
  EXPECT_EQ(view.GetViewAtCoord(5, 5), Root());
  // The root view has no super view.
  EXPECT_EQ(Root()->GetViewAtCoord(-1, -1), nullptr);
}

TEST_F(ShownWindowTest, OverlappingSubViewsHitTheFirstAdded) {
  CallLog log;
  LogView a(Root(), "a", &log, CLocalRect(0, 0, 50, 50));
  LogView b(Root(), "b", &log, CLocalRect(25, 25, 75, 75));
  // The two views share the square from 25 to 49. The first one added wins, and the click and the
  // drop below go to it alone.
  EXPECT_EQ(Root()->GetViewAtCoord(30, 30), &a);
  fWindow->Click(ClickAt(30, 30));
  fWindow->Drop(CDropSpec(30, 30, 0, CModifierKeyStatus()));
  EXPECT_EQ(log, (CallLog{"a:Click", "a:Drop"}));
}

TEST_F(ShownWindowTest, ClicksSkipDisabledSubViews) {
  CallLog log;
  LogView a(Root(), "a", &log, CLocalRect(0, 0, 50, 50));
  LogView b(Root(), "b", &log, CLocalRect(0, 0, 50, 50));
  a.SetEnabled(false);
  // Both views cover the same area. The disabled one is passed over and does not swallow the
  // click, so the view behind it gets it.
  fWindow->Click(ClickAt(10, 10));
  EXPECT_EQ(log, (CallLog{"b:Click"}));

  log.clear();
  b.SetEnabled(false);
  fWindow->Click(ClickAt(10, 10));
  EXPECT_TRUE(log.empty());
}

// ------------------------------------------------------------ invalidation

struct MoveCase {
  // Both lists hold points as x, y pairs: the first must lie in the update region after the move,
  // the second must not.
  const char* name;
  CView::EInvalidateMode mode;
  CLocalRect to;
  std::vector<std::pair<int, int>> pending;
  std::vector<std::pair<int, int>> notPending;
};

TEST_F(ShownWindowTest, PositionInvalidatesByMode) {
  const CLocalRect from(10, 10, 50, 30);
  // Growing the right edge from 50 to 60 in new-area mode leaves only columns 50 to 59 pending,
  // since the old pixels still fit. Moving by one shifts the whole content, so the old and new
  // rectangles are both pending, columns 10 to 50.
  const std::vector<MoveCase> cases = {
      {"new area, grown right by 10", CView::kInvalidateNewArea, CLocalRect(10, 10, 60, 30),
       {{50, 10}, {59, 29}},
       {{49, 10}, {10, 10}, {60, 10}}},
      {"new area, moved by one", CView::kInvalidateNewArea, CLocalRect(11, 10, 51, 30),
       {{10, 10}, {30, 20}, {50, 29}},
       {{51, 10}, {9, 10}}},
      {"whole view", CView::kInvalidateAllViewOnResize, CLocalRect(10, 10, 60, 30),
       {{10, 10}, {59, 29}},
       {{60, 10}}},
      {"nothing", CView::kInvalidateNothing, CLocalRect(100, 100, 140, 120), {}, {{10, 10}, {100, 100}}},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    CView view(Root());
    view.SetInvalidateMode(c.mode);
    *view.GetRectPtr() = from;
    // Clears what the case before left behind, so that the region holds only what this move adds.
    fWindow->Validate();
    view.Position(&c.to);
    for (auto [x, y] : c.pending)
      EXPECT_TRUE(Pending()->IsPointIn(static_cast<int16_t>(x), static_cast<int16_t>(y))) << x << "," << y;
    for (auto [x, y] : c.notPending)
      EXPECT_FALSE(Pending()->IsPointIn(static_cast<int16_t>(x), static_cast<int16_t>(y))) << x << "," << y;
    view.SetInvalidateMode(CView::kInvalidateNothing);  // its destruction adds nothing
  }
}

TEST_F(ShownWindowTest, InvalidationIsLimitedToTheSuperViewsOnRequest) {
  CGroupView group(Root());
  const CLocalRect groupRect(0, 0, 100, 100);
  group.Position(&groupRect);
  CView outside(&group);
  const CLocalRect outsideRect(150, 150, 170, 170);
  *outside.GetRectPtr() = outsideRect;

  // The group ends at 100 and the view starts at 150. Limited to its super views, the view has no
  // area left to mark. Without the limit its own rectangle counts, columns and rows 150 to 169.
  outside.Invalidate(true);
  EXPECT_FALSE(fWindow->HasUpdateArea());
  outside.Invalidate(false);
  EXPECT_TRUE(Pending()->IsPointIn(150, 150));
  EXPECT_TRUE(Pending()->IsPointIn(169, 169));
  outside.SetInvalidateMode(CView::kInvalidateNothing);
}

TEST_F(ShownWindowTest, NothingIsInvalidatedOnAHiddenWindow) {
  CView view(Root());
  view.SetInvalidateMode(CView::kInvalidateNothing);
  const CLocalRect rect(10, 10, 20, 20);
  *view.GetRectPtr() = rect;
  fWindow->Hide();
  // Three routes are tried: the whole view, a region and a move. Passing false lifts the limit to
  // the super views, so the hidden window is what holds the marks back.
  view.Invalidate(false);
  CRegion region(&rect);
  view.Invalidate(&region, false);
  // This mode would mark the view on a shown window. It is set only now so that the move below is
  // a real attempt.
  view.SetInvalidateMode(CView::kInvalidateAllViewOnResize);
  const CLocalRect moved(30, 30, 40, 40);
  view.Position(&moved);
  EXPECT_FALSE(fWindow->HasUpdateArea());
}

TEST_F(ShownWindowTest, ValidateIsLimitedAndADestroyedViewLeavesItsAreaPending) {
  // On the heap so that the test can destroy the view while the window lives on.
  auto view = std::make_unique<CView>(Root());
  const CLocalRect rect(10, 10, 20, 20);
  *view->GetRectPtr() = rect;
  fWindow->Invalidate();
  // The whole window is pending at this point. Validating the view takes out its own 10 to 19
  // square and leaves the rest.
  view->Validate();
  EXPECT_FALSE(Pending()->IsPointIn(15, 15));
  EXPECT_TRUE(Pending()->IsPointIn(25, 25));

  fWindow->Validate();
  // A view that goes away marks its rectangle, so that whatever lay behind it is drawn again.
  view.reset();
  EXPECT_TRUE(Pending()->IsPointIn(15, 15));
  EXPECT_FALSE(Pending()->IsPointIn(25, 25));
}

// ------------------------------------------------------------ enabling, help

TEST_F(ShownWindowTest, EnablingFollowsTheChainButFocusUsesTheOwnFlag) {
  CGroupView group(Root());
  CView view(&group);
  view.SetCanHaveFocus(true);
  group.SetEnabled(false);
  // IsEnabled asks the view and the views above it, so a disabled group turns the answer to false
  // while the view's own flag stays set.
  EXPECT_FALSE(view.IsEnabled());
  // SetFocus looks at the view's own flag and so succeeds here. Moving with Tab is stricter and
  // skips views under a disabled group.
  view.SetFocus();
  EXPECT_EQ(fWindow->GetFocusView(), &view);
  group.SetEnabled(true);
  EXPECT_TRUE(view.IsEnabled());
}

TEST_F(ShownWindowTest, DisablingMovesTheFocusOnlyWhenItHoldsIt) {
  CGroupView group(Root());
  CView inner(&group);
  CView other(Root());
  for (CView* v : {&inner, &other}) {
    v->SetCanHaveFocus(true);
    v->AddToEndOfTabOrder();
  }
  other.SetFocus();
  // Disabling a group acts on the focus only if the focus lies inside that group.
  group.SetEnabled(false);  // does not hold the focus
  EXPECT_EQ(fWindow->GetFocusView(), &other);

  group.SetEnabled(true);
  inner.SetFocus();
  // Now the focus is inside the group, so it moves to the next eligible view in the tab order,
  // which is other.
  group.SetEnabled(false);
  EXPECT_EQ(fWindow->GetFocusView(), &other);
  // The group is still disabled, so inner is not eligible either and the focus ends at null.
  other.SetEnabled(false);  // nothing eligible is left
  EXPECT_EQ(fWindow->GetFocusView(), nullptr);
}

TEST_F(ShownWindowTest, HelpIdsAreInheritedUpToTheWindow) {
  CGroupView group(Root());
  CView view(&group);
  // 0 means that no id was found on the way up. Otherwise the nearest one wins: the view's 9 hides
  // the group's 7, which hides the window's 3.
  EXPECT_EQ(view.GetContextHelpID(), 0u);
  fWindow->SetContextHelpID(3);
  EXPECT_EQ(view.GetContextHelpID(), 3u);
  group.SetContextHelpID(7);
  EXPECT_EQ(view.GetContextHelpID(), 7u);
  view.SetContextHelpID(9);
  EXPECT_EQ(view.GetContextHelpID(), 9u);
}

TEST_F(ShownWindowTest, ToolTipsAreCutTo79Characters) {
  CView view(Root());
  // A view without a text gives a null pointer, not an empty string, so callers have to check.
  EXPECT_EQ(view.GetToolTipText(), nullptr);
  const std::string text(100, 'x');
  view.SetToolTipText(text.c_str());
  EXPECT_EQ(std::string(view.GetToolTipText()), std::string(79, 'x'));
}

TEST_F(ShownWindowTest, ToolTipTextsByIdComeFromTheStringResources) {
  // The second entry is 90 characters long, to show that texts from resources are cut at 79 as
  // well.
  testsupport::InstallStringResource("RSTR", 9300, "1 {Turn to change} 2 {" + std::string(90, 'y') + "}");
  CView view(Root());
  // The digits before the last three hold the resource number 9300, and the last three pick the
  // entry: 001 is the first text, 002 the second.
  view.SetToolTipTextID(409300001);
  EXPECT_EQ(std::string(view.GetToolTipText()), "Turn to change");
  view.SetToolTipTextID(409300002);
  EXPECT_EQ(std::string(view.GetToolTipText()), std::string(79, 'y'));
}

// ------------------------------------------------------------ focus and tab order

class TabOrderTest : public ShownWindowTest {
 protected:
  void SetUp() override {
    ShownWindowTest::SetUp();
    for (int i = 0; i < 4; ++i) {
      fViews.push_back(std::make_unique<LogView>(Root(), "v" + std::to_string(i), &fLog));
      fViews.back()->SetCanHaveFocus(true);
      // The views enter the list as v0 to v3, and the Tab tests below rely on this order.
      fWindow->AddToEndOfTabOrder(fViews.back().get());
    }
  }
  void TearDown() override {
    // The views must go first. Their super view is destroyed with the window, and a group that
    // dies while it still holds views reports an assertion.
    fViews.clear();
    ShownWindowTest::TearDown();
  }
  CView* V(int i) { return fViews[static_cast<size_t>(i)].get(); }
  void Tab(bool shift = false) {
    const CKeySpec key = Key(CKeySpec::kTab, CKeySpec::kDown, shift);
    fWindow->HandleKeyDownUp(&key);
  }

  CallLog fLog;
  std::vector<std::unique_ptr<LogView>> fViews;
};

TEST_F(TabOrderTest, TabWrapsAndShiftTabStartsFromTheLast) {
  // With no focus, Shift-Tab starts from the end at v3. Tab then wraps to v0 and goes on to v1,
  // and two steps back pass v0 and wrap to v3 again.
  Tab(true);
  EXPECT_EQ(fWindow->GetFocusView(), V(3));
  Tab();
  EXPECT_EQ(fWindow->GetFocusView(), V(0));
  Tab();
  EXPECT_EQ(fWindow->GetFocusView(), V(1));
  Tab(true);
  Tab(true);
  EXPECT_EQ(fWindow->GetFocusView(), V(3));
}

TEST_F(TabOrderTest, DisabledAndNonFocusableViewsAreSkippedBothWays) {
  V(1)->SetEnabled(false);
  V(2)->SetCanHaveFocus(false);
  V(0)->SetFocus();
  // v1 is disabled and v2 cannot have the focus, so the step from v0 lands on v3, and the step
  // back passes both again.
  Tab();
  EXPECT_EQ(fWindow->GetFocusView(), V(3));
  Tab(true);
  EXPECT_EQ(fWindow->GetFocusView(), V(0));
}

TEST_F(TabOrderTest, TabWithNothingEligibleClearsTheFocus) {
  Root()->SetEnabled(false);  // nothing is eligible
  V(0)->SetFocus();           // its own flag is set: it still takes the focus
  ASSERT_EQ(fWindow->GetFocusView(), V(0));
  // The search asks IsEnabled up the chain. Under the disabled root view even the present holder
  // does not qualify, so the focus is cleared instead of staying put.
  Tab();
  EXPECT_EQ(fWindow->GetFocusView(), nullptr);
}

TEST_F(TabOrderTest, FocusChangesNotifyBothViewsAndRunTheUpdateCycle) {
  CallLog windowLog;
  fWindow->fLog = &windowLog;
  V(0)->SetFocus();
  // The first SetFocus ran update passes too. Both logs are emptied so that the counts below cover
  // only the move from v0 to v2.
  fLog.clear();
  windowLog.clear();
  V(2)->SetFocus();
  EXPECT_EQ(fLog.front(), "v0:FocusLost");
  // Searched for rather than expected at a fixed place, because the views also log their update
  // passes here.
  EXPECT_NE(std::find(fLog.begin(), fLog.end(), "v2:FocusRecieved"), fLog.end());
  // One cycle for the loss, one for the gain.
  EXPECT_EQ(std::count(windowLog.begin(), windowLog.end(), "main:SetupState"), 2);
  EXPECT_TRUE(V(2)->HasFocus());
  // Asks downwards: the root view has no focus itself, but one of its sub views does.
  EXPECT_TRUE(Root()->DoesThisOrSubViewHaveFocus());
}

TEST_F(TabOrderTest, ADestroyedFocusViewLeavesNoDanglingFocus) {
  V(1)->SetFocus();
  // The destroyed view must take itself out of both the focus and the tab order, or the next Tab
  // would use a dead pointer.
  fViews[1].reset();
  EXPECT_EQ(fWindow->GetFocusView(), nullptr);
  // Tab order and focus moves no longer see it.
  Tab();
  // With the focus gone, Tab starts at the front of the list. The following step goes from v0
  // straight to v2.
  EXPECT_EQ(fWindow->GetFocusView(), V(0));
  Tab();
  EXPECT_EQ(fWindow->GetFocusView(), V(2));
}

TEST_F(TabOrderTest, AViewListedTwiceIsReportedButStillAppended) {
  testsupport::AssertionRecorder rec;
  fWindow->AddToEndOfTabOrderList(V(0));  // already listed
  EXPECT_EQ(rec.Count(), 1);
}

// ------------------------------------------------------------ captures

TEST_F(ShownWindowTest, MouseCaptureHasOneOwnerAndDestructionFreesIt) {
  TestApplication app;
  CallLog log;
  // On the heap so that it can be destroyed while it holds the capture.
  auto first = std::make_unique<LogView>(Root(), "first", &log, CLocalRect(0, 0, 50, 50));
  LogView second(Root(), "second", &log, CLocalRect(100, 0, 150, 50));

  EXPECT_TRUE(first->BeginMouseCapture());
  EXPECT_EQ(app.fBoostCount, 1);
  // A capture cannot be taken over. The refused call leaves the owner as it is and adds no boost.
  EXPECT_FALSE(second.BeginMouseCapture());
  EXPECT_EQ(CView::GetMouseCaptureOwner(), first.get());

  // While captured, clicks and releases go to the owner wherever they are.
  fWindow->Click(ClickAt(120, 10));
  // The release names no window or point. It finds its target through the capture alone.
  CABCWindow::ReleaseMouseButton();
  EXPECT_EQ(log, (CallLog{"first:Click", "first:Release"}));

  // Destroying the owner has to end the capture and its idle boost together, or the static owner
  // would point to a dead view and the boost would never stop.
  first.reset();
  EXPECT_EQ(CView::GetMouseCaptureOwner(), nullptr);
  EXPECT_EQ(app.fBoostCount, 0);
}

TEST_F(ShownWindowTest, AClickWhileADisabledViewHoldsTheCaptureIsDropped) {
  CallLog log;
  LogView owner(Root(), "owner", &log, CLocalRect(0, 0, 50, 50));
  LogView other(Root(), "other", &log, CLocalRect(100, 0, 150, 50));
  ASSERT_TRUE(owner.BeginMouseCapture());
  // Disabling the owner does not end its capture. The click lies inside the other view, yet it is
  // neither redirected there nor delivered to the disabled owner.
  owner.SetEnabled(false);
  fWindow->Click(ClickAt(120, 10));
  fWindow->DoContextMenu(CLocalPoint(120, 10));
  EXPECT_TRUE(log.empty());
  owner.EndMouseCapture();
}

TEST_F(ShownWindowTest, DeactivationTakesCapturesAwayAndDisablesTheWindow) {
  TestApplication app;
  CallLog log;
  LogView mouse(Root(), "mouse", &log);
  LogView keys(Root(), "keys", &log);
  // Keyboard capture is granted only in the front non-floating window, so the window is selected
  // first.
  fWindow->Select();
  ASSERT_TRUE(mouse.BeginMouseCapture());
  ASSERT_TRUE(keys.BeginKeyboardCapture());
  // The mouse and the keyboard capture each hold a boost of their own.
  EXPECT_EQ(app.fBoostCount, 2);

  fWindow->DoDeactivate();
  ASSERT_GE(log.size(), 2u);
  // The keyboard owner is told first, although the mouse was captured earlier. Only the first two
  // entries are compared, as others may follow.
  EXPECT_EQ(CallLog(log.begin(), log.begin() + 2), (CallLog{"keys:CaptureLost", "mouse:CaptureLost"}));
  EXPECT_EQ(CView::GetMouseCaptureOwner(), nullptr);
  EXPECT_EQ(CView::GetKeyboardCaptureOwner(), nullptr);
  EXPECT_EQ(app.fBoostCount, 0);
  // The view's own flag was never touched. The answer comes from the window at the end of the
  // chain, and activating the window restores it.
  EXPECT_FALSE(mouse.IsEnabled());

  fWindow->DoActivate();
  EXPECT_TRUE(mouse.IsEnabled());
}

TEST_F(ShownWindowTest, KeyboardCaptureNeedsTheFrontNonFloatingWindow) {
  TestApplication app;
  CView view(Root());
  fWindow->Select();
  TestWindow front("front");
  front.Show();
  front.Select();
  // The view's window is behind the other document window, so the request is refused.
  EXPECT_FALSE(view.BeginKeyboardCapture());

  TestWindow floater("floater", nullptr, ENativeWindowLayer::kFloating);
  floater.Show();
  fWindow->Select();  // a floater in front does not matter
  ASSERT_TRUE(view.BeginKeyboardCapture());
  CView other(front.GetRootView());
  // Refused on two counts: the other window is no longer in front, and the capture already has an
  // owner.
  EXPECT_FALSE(other.BeginKeyboardCapture());
  view.EndKeyboardCapture();
  // Neither of the refused requests may leave a boost behind.
  EXPECT_EQ(app.fBoostCount, 0);
}

TEST_F(ShownWindowTest, MouseViewSendsEnterAndExitOnce) {
  CallLog log;
  LogView a(Root(), "a", &log);
  LogView b(Root(), "b", &log);
  CView::SetMouseView(&a);
  // Setting the same view again is not a change and sends nothing. Setting null later only sends
  // the exit to the last view.
  CView::SetMouseView(&a);
  CView::SetMouseView(&b);
  CView::SetMouseView(nullptr);
  EXPECT_EQ(log, (CallLog{"a:MouseEntered", "a:MouseExited", "b:MouseEntered", "b:MouseExited"}));

  // A destroyed mouse view is forgotten without an exit notice.
  log.clear();
  auto c = std::make_unique<LogView>(Root(), "c", &log);
  CView::SetMouseView(c.get());
  c.reset();
  EXPECT_EQ(CView::GetMouseView(), nullptr);
  EXPECT_EQ(log, (CallLog{"c:MouseEntered"}));
}

TEST_F(ShownWindowTest, ADragNeedsTheCaptureAndEndsWithItsOwner) {
  TestApplication app;
  // The pointer serves only as an identity that the test compares.
  auto* const drag = reinterpret_cast<CABCDragDrop*>(0x1);  // never dereferenced
  CView other(Root());
  ASSERT_TRUE(other.BeginMouseCapture());
  auto owner = std::make_unique<CView>(Root());
  // A refused drag must leave no trace: the manager stays null and the capture stays with the
  // other view.
  EXPECT_FALSE(owner->BeginDragDrop(drag));
  EXPECT_EQ(CView::GetDragDropManager(), nullptr);
  other.EndMouseCapture();

  // The view did not capture the mouse beforehand. Once the other view has let go, BeginDragDrop
  // succeeds by itself.
  ASSERT_TRUE(owner->BeginDragDrop(drag));
  EXPECT_EQ(CView::GetDragDropManager(), drag);
  owner->EndDragDrop(drag);
  EXPECT_EQ(CView::GetDragDropManager(), nullptr);
  EXPECT_EQ(CView::GetMouseCaptureOwner(), nullptr);

  ASSERT_TRUE(owner->BeginDragDrop(drag));
  // Destruction has to clear the drag manager and the capture owner. Both are static and would
  // otherwise outlive the view.
  owner.reset();  // destroyed mid-drag
  EXPECT_EQ(CView::GetDragDropManager(), nullptr);
  EXPECT_EQ(CView::GetMouseCaptureOwner(), nullptr);
  EXPECT_EQ(app.fBoostCount, 0);
}

// ------------------------------------------------------------ context menus

// Reads the request in the first pass, as an owner does.
class RequestReader : public CView {
 public:
  RequestReader(CGroupView* super, CView* watched) : CView(super), fWatched(watched) {}
  void HandleChangeRequests() override {
    CLocalPoint point;
    // Asking fills in the point and uses the request up, so the second call gets false. A list
    // with one entry therefore shows that the request was read exactly once.
    if (fWatched->IsContextMenuRequested(point)) fSeen.push_back(point);
    if (fWatched->IsContextMenuRequested(point)) fSeen.push_back(point);  // once only
  }
  CView* fWatched;
  std::vector<CLocalPoint> fSeen;
};

TEST_F(ShownWindowTest, AContextMenuRequestIsSeenOnceDuringItsOwnCycle) {
  CView target(Root());
  const CLocalRect rect(0, 0, 40, 40);
  *target.GetRectPtr() = rect;
  RequestReader reader(Root(), &target);

  // The update passes run inside this call, so the reader has seen the request by the time it
  // returns.
  fWindow->DoContextMenu(CLocalPoint(5, 6));
  ASSERT_EQ(reader.fSeen.size(), 1u);
  EXPECT_EQ(reader.fSeen[0].fX, 5);
  EXPECT_EQ(reader.fSeen[0].fY, 6);
  CLocalPoint point;
  // The request does not outlast its cycle, so a late reader finds nothing.
  EXPECT_FALSE(target.IsContextMenuRequested(point));
}

TEST_F(ShownWindowTest, ContextMenusGoToTheFirstSubViewEvenWhenDisabled) {
  CallLog log;
  LogView a(Root(), "a", &log, CLocalRect(0, 0, 40, 40));
  a.SetEnabled(false);
  // Unlike a click, the request reaches a disabled view.
  fWindow->DoContextMenu(CLocalPoint(10, 10));
  fWindow->DoContextMenu(CLocalPoint(100, 100));  // outside every sub view: no request
  // The request is followed by one run of the three passes. The second call hit no sub view and so
  // added neither a request nor another run.
  EXPECT_EQ(log, (CallLog{"a:DoContextMenu", "a:HandleChangeRequests", "a:SetupState",
                          "a:UpdateGraphics"}));
}

// ------------------------------------------------------------ update passes

TEST_F(ViewsFixture, TheThreePassesRunOverAllWindowsInOrder) {
  CallLog log;
  TestWindow first("w1", &log);
  LogGroup outer(first.GetRootView(), "outer", &log);
  LogView a(&outer, "a", &log);
  LogGroup inner(&outer, "inner", &log);
  LogView b(&inner, "b", &log);
  TestWindow second("w2", &log);
  LogView c(second.GetRootView(), "c", &log);
  TestWindow third("w3", &log);

  // None of the windows has been shown, yet the passes reach all three.
  CControlView::ForceSetup();
  // A pass finishes in every window before the next one starts, so a request handled in w2 is done
  // before w1 sets up its state. Within a window a group comes before its sub views, and these
  // follow in the order they were added.
  const CallLog expected = {
      "w1:HandleChangeRequests", "outer:HandleChangeRequests", "a:HandleChangeRequests",
      "inner:HandleChangeRequests", "b:HandleChangeRequests", "w2:HandleChangeRequests",
      "c:HandleChangeRequests", "w3:HandleChangeRequests",
      "w1:SetupState", "outer:SetupState", "a:SetupState", "inner:SetupState", "b:SetupState",
      "w2:SetupState", "c:SetupState", "w3:SetupState",
      "w1:UpdateGraphics", "outer:UpdateGraphics", "a:UpdateGraphics", "inner:UpdateGraphics",
      "b:UpdateGraphics", "w2:UpdateGraphics", "c:UpdateGraphics", "w3:UpdateGraphics"};
  EXPECT_EQ(log, expected);
}

TEST_F(ViewsFixture, PrimingPlacesThenPrimesTopDown) {
  CallLog log;
  // The window has no log, so the list below holds only the groups and the view.
  TestWindow window("w");
  LogGroup outer(window.GetRootView(), "outer", &log);
  LogView a(&outer, "a", &log);
  LogGroup inner(&outer, "inner", &log);
  window.Prime();
  // After the two runs of the passes come the priming calls. CGroupView::Primed places the sub
  // views before it primes them, which is why outer:PositionSubViews stands ahead of a:Primed.
  EXPECT_EQ(log, (CallLog{"outer:HandleChangeRequests", "a:HandleChangeRequests",
                          "inner:HandleChangeRequests", "outer:SetupState", "a:SetupState",
                          "inner:SetupState", "outer:UpdateGraphics", "a:UpdateGraphics",
                          "inner:UpdateGraphics",
                          // PrimeAtPos runs its own passes before showing the window
                          "outer:HandleChangeRequests", "a:HandleChangeRequests",
                          "inner:HandleChangeRequests", "outer:SetupState", "a:SetupState",
                          "inner:SetupState", "outer:UpdateGraphics", "a:UpdateGraphics",
                          "inner:UpdateGraphics", "outer:Primed", "outer:PositionSubViews",
                          "a:Primed", "inner:Primed", "inner:PositionSubViews"}));
}

// ------------------------------------------------------------ group lifetime

class DeletionLogView : public CView {
 public:
  DeletionLogView(CGroupView* super, int id, std::vector<int>* order)
      : CView(super), fId(id), fOrder(order) {}
  // Writes to the test's vector, so the vector must be declared before the views and outlive them.
  ~DeletionLogView() override { fOrder->push_back(fId); }
  int fId;
  std::vector<int>* fOrder;
};

TEST(GroupViewTest, DeleteAndRemoveSubViewsDeletesInOrderAdded) {
  std::vector<int> order;
  CGroupView group(nullptr);
  // The pointers are not kept: the constructor enters each view in the group, and
  // DeleteAndRemoveSubViews is what deletes them.
  for (int i = 0; i < 3; ++i) new DeletionLogView(&group, i, &order);
  EXPECT_EQ(group.CountSubViews(), 3);
  group.DeleteAndRemoveSubViews();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(group.CountSubViews(), 0);
}

TEST(GroupViewTest, AGroupDestroyedFirstDetachesItsSubViews) {
  testsupport::AssertionRecorder rec;
  // Declared outside the block so that the view outlives its group.
  CView view(nullptr);
  {
    CGroupView group(nullptr);
    group.AddSubView(&view);
    EXPECT_EQ(view.GetSuperView(), &group);
  }
  // A group destroyed while it still holds a view reports this once. It also clears the view's
  // super view, so the view's own destruction does not reach back into the dead group.
  EXPECT_EQ(rec.Count(), 1);
  EXPECT_EQ(view.GetSuperView(), nullptr);
}

// Module panels are built as views without any window.
TEST(GroupViewTest, ViewsWorkWithoutAWindow) {
  CallLog log;
  LogGroup group(nullptr, "g", &log);
  LogView view(&group, "v", &log);
  const CLocalRect rect(0, 0, 30, 30);
  // This call and the next ones would normally reach for the window. With no window at the top of
  // the tree they have to do nothing harmful, and HasFocus answers false.
  view.Position(&rect);
  view.Invalidate(true);
  view.Validate();
  view.SetEnabled(false);
  EXPECT_FALSE(view.HasFocus());
  EXPECT_EQ(view.GetMotherWindow(), nullptr);
  // The passes are called by hand on the topmost group, as there is no window to start them.
  group.HandleChangeRequests();
  group.SetupState();
  group.UpdateGraphics();
  EXPECT_EQ(log, (CallLog{"g:HandleChangeRequests", "v:HandleChangeRequests", "g:SetupState",
                          "v:SetupState", "g:UpdateGraphics", "v:UpdateGraphics"}));
}

TEST(GroupViewTest, SolidColorGroupsPaintAndErasePerTheirColour) {
  CSolidColorGroupView group(nullptr);
  EXPECT_TRUE(group.GetBackgroundColor().IsEqual(CRGBColor::GetMetallicBackground()));
  EXPECT_EQ(group.GetTransparentMode(), CView::kViewRectAllOpaque);
  EXPECT_EQ(group.GetInvalidateMode(), CView::kInvalidateNewArea);
  // A plain view has no colour of its own here and takes the one of its super view, so the change
  // to red below shows up in it.
  CView inside(&group);
  group.SetBackgroundColor(CRGBColor::kRed);
  EXPECT_TRUE(inside.GetBackgroundColor().IsEqual(CRGBColor::kRed));
}

}  // namespace
