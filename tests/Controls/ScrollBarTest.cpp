// Scroll bars, little arrows and the progress bar: what clicks, drags,
// keys and held arrows request, and what the update pass shows.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Controls/ControlTestSupport.h"
#include "Core/Interface/ProgressBarView.h"
#include "Core/Interface/ScrollbarView.h"
#include "Core/Interface/ScrollbarView2.h"
#include "Core/Interface/UpDownButtonView.h"
#include "support/AssertionRecorder.h"

using namespace NSRavlin;
using namespace ctltest;

namespace {

using CChange = CScrollBarView::CChange;

// Each row is one call: the request, the list's current index, step, page and count, then the
// expected answer. An index maps to the bar as index * 999 / (count - 1), rounded down, so index 2
// of 11 gives 1998 / 10 = 199. Paging down from 8 by 5 gives 13, which is clipped to the last
// index, 10. A request that leaves the index where it is counts as no change.
TEST(ChangeToPos, RequestsBecomeIndices) {
  struct {
    CScrollBarView::EChange fKind;
    // Only the kPosition rows carry a real position here; the step and page rows pass 666.
    int16_t fPos;
    uint32_t fCurrent, fStep, fPage, fCount;
    bool fChanged;
    uint32_t fIndex;
    // The bar position belonging to fIndex, on the scale 0 to 999. It is worked out again from the
    // index, so it need not equal the requested fPos.
    int16_t fBar;
  } cases[] = {
      {CScrollBarView::kPosition, 999, 5, 1, 5, 11, true, 10, 999},
      {CScrollBarView::kPosition, 500, 5, 1, 5, 11, false, 666, 666},  // 5000 / 999 = 5
      {CScrollBarView::kStepUpLeft, 666, 0, 1, 5, 11, false, 666, 666},
      {CScrollBarView::kStepUpLeft, 666, 3, 1, 5, 11, true, 2, 199},
      {CScrollBarView::kStepDownRight, 666, 10, 1, 5, 11, false, 666, 666},
      {CScrollBarView::kPageDownRight, 666, 8, 1, 5, 11, true, 10, 999},
      {CScrollBarView::kPageUpLeft, 666, 3, 1, 5, 11, true, 0, 0},  // clipped to the first index
      {CScrollBarView::kPosition, 999, 4, 1, 5, 1, true, 0, 0},     // one position only
      {CScrollBarView::kPosition, 0, 0, 1, 5, 0, false, 666, 666},  // an empty list
  };
  for (const auto& c : cases) {
    const CChange change(c.fKind, c.fPos);
    // Both outputs start at 0, so an expected 666 shows that ChangeToPos writes the outputs itself
    // even when it returns false.
    uint32_t index = 0;
    int16_t bar = 0;
    EXPECT_EQ(c.fChanged, CScrollBarView::ChangeToPos(&change, c.fCurrent, c.fStep, c.fPage, c.fCount, &index, &bar))
        << int(c.fKind) << " from " << c.fCurrent;
    EXPECT_EQ(c.fIndex, index);
    EXPECT_EQ(c.fBar, bar);
  }
}

// Plays the owner's part for one vertical bar. A request is recorded in requests and otherwise
// ignored, and the setup callback puts model back into the bar. A test that wants the bar to move
// has to change model or replace a callback.
class ScrollBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    bar = std::make_unique<CScrollBarView>(owner.get(), CScrollBarView::kVertical);
    // 15 wide and 100 high. The thickness has to stay 15, or Position asserts; the length may
    // vary.
    const CLocalRect rect(10, 10, 25, 110);
    bar->Position(&rect);
    owner->fOnChangeRequests = [this] {
      CChange change;
      if (bar->GetRequestedChange(&change)) requests.push_back(change);
    };
    owner->fOnSetupState = [this] { bar->SetPos(model); };
  }
  // The bar goes before the view that holds it. Both are released here because the owner's
  // callbacks use requests, which is declared after them and would otherwise be destroyed first.
  void TearDown() override {
    bar.reset();
    owner.reset();
  }
  // Has to be declared before owner, whose initializer already asks the window for its root view.
  CTestWindow window;
  std::unique_ptr<COwnerView> owner = std::make_unique<COwnerView>(window.GetRootView());
  std::unique_ptr<CScrollBarView> bar;
  std::vector<CChange> requests;
  int16_t model = 500;
  CScriptedMouse mouse;
};

// Values outside 0 to 999 are clipped without a failure: 1200 becomes 999 and -5 becomes 0. The
// visible range reads -1 on a bar that was never given one.
TEST_F(ScrollBarTest, SetPosClipsToTheScale) {
  bar->SetPos(1200);
  EXPECT_EQ(999, bar->GetPos());
  bar->SetPos(-5);
  EXPECT_EQ(0, bar->GetPos());
  EXPECT_EQ(-1, bar->GetVisibleRange());
}

// Home and End become kPosition requests for the two ends of the scale, while the page keys carry
// 666 because their position has no meaning. Arrow Down and Delete are not taken by the bar even
// when pressed, and End is ignored on its release.
TEST_F(ScrollBarTest, KeysRequestOnlyWhenDownOrRepeating) {
  struct {
    CKeySpec::EVirtualKey fKey;
    CKeySpec::EState fState;
    bool fRequests;
    CScrollBarView::EChange fKind;
    int16_t fPos;
  } cases[] = {
      {CKeySpec::kEnd, CKeySpec::kUp, false, CScrollBarView::kPosition, 0},
      {CKeySpec::kEnd, CKeySpec::kDown, true, CScrollBarView::kPosition, 999},
      {CKeySpec::kHome, CKeySpec::kRepeat, true, CScrollBarView::kPosition, 0},
      {CKeySpec::kPageUp, CKeySpec::kDown, true, CScrollBarView::kPageUpLeft, 666},
      {CKeySpec::kPageDown, CKeySpec::kDown, true, CScrollBarView::kPageDownRight, 666},
      {CKeySpec::kArrowDown, CKeySpec::kDown, false, CScrollBarView::kPosition, 0},
      {CKeySpec::kDelete, CKeySpec::kDown, false, CScrollBarView::kPosition, 0},
  };
  for (const auto& c : cases) {
    requests.clear();
    const CKeySpec key = Key(c.fKey, c.fState);
    bar->RequestFromKeySpec(&key);
    // No update pass is forced before this check, so the request has to reach the owner before
    // RequestFromKeySpec returns.
    ASSERT_EQ(c.fRequests ? 1u : 0u, requests.size()) << int(c.fKey);
    // In the rows without a request, fKind and fPos are fillers and are not compared.
    if (!c.fRequests) continue;
    EXPECT_EQ(c.fKind, requests[0].fChange);
    EXPECT_EQ(c.fPos, requests[0].fPos);
  }
}

TEST_F(ScrollBarTest, HeldArrowRequestsEveryTickAndShowsTheOwnersAnswer) {
  // Brings the native control to model, 500, before the click, so that the final value can be
  // reckoned from a known start.
  CABCApplication::ForceSetup();
  // This owner answers each request by moving its model by 10. The setup callback of the fixture
  // then hands the new model to the bar.
  owner->fOnChangeRequests = [this] {
    CChange change;
    if (bar->GetRequestedChange(&change)) {
      requests.push_back(change);
      model = static_cast<int16_t>(model + 10);
    }
  };
  // Every tick's new position reaches the control before the next one.
  std::vector<int16_t> shown;
  // Two ticks held over the lower arrow. With the press itself that makes three requests, so model
  // goes 500, 510, 520, 530.
  mouse.Hold(17, 105, 2);
  bar->Click(ClickAt(17, 105));
  ASSERT_EQ(3u, requests.size());
  for (const CChange& change : requests) EXPECT_EQ(CScrollBarView::kStepDownRight, change.fChange);
  // Read straight after Click, without a forced pass, so the passes during tracking must already
  // have carried the last answer to the control.
  EXPECT_EQ(530, bar->GetNativeControl()->GetValue());
  // Blocking of graphics updates must be balanced once tracking ends; a count left above 0 would
  // show a block that was not released.
  EXPECT_EQ(0, bar->GetBlockUpdateGraphicsCount());
}

// With the model at 500 the thumb stands near the middle, so a point 2 pixels below the top of the
// track lies above it and asks for a page up. Nothing is scripted for the mouse, so the press
// alone gives the single request.
TEST_F(ScrollBarTest, PageAreaRequestsPages) {
  CABCApplication::ForceSetup();
  CLocalRect up, down, track, thumb;
  // The geometry is taken from the control after the pass, because the thumb's place depends on
  // the value shown.
  bar->GetNativeControl()->GetScrollBarGeometry(&up, &down, &track, &thumb);
  ASSERT_FALSE(thumb.IsEmpty());
  bar->Click(ClickAt(17, static_cast<int16_t>(track.fTop + 2)));
  ASSERT_EQ(1u, requests.size());
  EXPECT_EQ(CScrollBarView::kPageUpLeft, requests[0].fChange);
}

TEST_F(ScrollBarTest, ThumbDragRequestsPositionsAndThePassesNeverMoveItBack) {
  CABCApplication::ForceSetup();
  CLocalRect up, down, track, thumb;
  bar->GetNativeControl()->GetScrollBarGeometry(&up, &down, &track, &thumb);
  const CLocalPoint grab = Middle(thumb);
  // The owner ignores the requests: the thumb still follows the mouse.
  mouse.Hold(grab.fX, static_cast<int16_t>(grab.fY + 10));
  mouse.Hold(grab.fX, static_cast<int16_t>(grab.fY + 20));
  bar->Click(ClickAt(grab.fX, grab.fY));
  // One request for the press and one for each of the two held positions.
  ASSERT_EQ(3u, requests.size());
  EXPECT_EQ(CScrollBarView::kPosition, requests[0].fChange);
  // Grabbing the thumb without moving it must ask for the position already shown, otherwise the
  // content would jump on a mere click.
  EXPECT_EQ(500, requests[0].fPos);
  EXPECT_GT(requests[1].fPos, 500);
  // model stays at 500 all through the drag. If a pass put the thumb back in between, the second
  // move would not give a larger position than the first.
  EXPECT_GT(requests[2].fPos, requests[1].fPos);
  // After the tracking the owner's position is shown again.
  EXPECT_EQ(500, bar->GetNativeControl()->GetValue());
}

// A move answers at once, so that the thumb follows the hand within a
// frame; what repeats while held still goes by ticks, however the mouse
// moves on the arrow.
TEST_F(ScrollBarTest, MovesBetweenTicksMoveTheThumbButRepeatNoArrow) {
  CABCApplication::ForceSetup();
  // Two moves within the arrow and then one held tick. The moves must add nothing, so the count is
  // the press plus the tick.
  mouse.Move(17, 106);
  mouse.Move(18, 105);
  mouse.Hold(17, 105);
  bar->Click(ClickAt(17, 105));
  EXPECT_EQ(2u, requests.size()) << "the press and one tick";

  // The second half counts only its own requests and scripts its own mouse.
  requests.clear();
  mouse.Clear();
  CLocalRect up, down, track, thumb;
  bar->GetNativeControl()->GetScrollBarGeometry(&up, &down, &track, &thumb);
  const CLocalPoint grab = Middle(thumb);
  mouse.Move(grab.fX, static_cast<int16_t>(grab.fY + 10));
  mouse.Move(grab.fX, static_cast<int16_t>(grab.fY + 20));
  bar->Click(ClickAt(grab.fX, grab.fY));
  // On the thumb each move counts: the press and two moves give three requests although no tick is
  // scripted.
  ASSERT_EQ(3u, requests.size());
  EXPECT_GT(requests[2].fPos, requests[1].fPos);
  EXPECT_GT(requests[1].fPos, requests[0].fPos);
}

// One tick on the arrow, then three ticks at a point outside it. The press and the first tick
// request; the three ticks outside add nothing.
TEST_F(ScrollBarTest, ReleasedOutsideTheArrowStopsRequesting) {
  CABCApplication::ForceSetup();
  mouse.Hold(17, 105);
  mouse.Hold(200, 200, 3);
  bar->Click(ClickAt(17, 105));
  EXPECT_EQ(2u, requests.size());
}

// Pins the shortest length at which the bar is usable: 57 - 10 = 47 pixels is too short, 58 - 10 =
// 48 is enough.
TEST_F(ScrollBarTest, ShortBarDrawsAnEmptyFramedBox) {
  window.Show();
  const CLocalRect shortRect(10, 10, 25, 57);
  bar->Position(&shortRect);
  EXPECT_FALSE(bar->IsBigEnough());
  window.Paint();
  CGrafPort* port = window.Port();
  EXPECT_EQ(0x000000u, port->GetPixelRGB(10, 30));  // the frame
  // One point near the top corner and one in the middle have the same colour, so neither an arrow
  // nor a thumb was drawn at either.
  EXPECT_EQ(port->GetPixelRGB(12, 12), port->GetPixelRGB(17, 30));  // empty inside
  const CLocalRect tall(10, 10, 25, 58);
  bar->Position(&tall);
  EXPECT_TRUE(bar->IsBigEnough());
}

// 26 - 10 makes the bar 16 thick instead of 15, which is reported exactly once.
TEST_F(ScrollBarTest, WrongThicknessAsserts) {
  testsupport::AssertionRecorder rec;
  const CLocalRect wide(10, 10, 26, 110);
  bar->Position(&wide);
  EXPECT_EQ(1, rec.Count());
}

// CalcValueChange does the owner's work in one call: it takes a waiting request, applies it to the
// given index and sets the bar to match. From index 3 of 11, a line down gives 4 and the bar 4 *
// 999 / 10 = 399; without a request, 3 gives 299.
TEST_F(ScrollBarTest, CalcValueChangeTakesThePendingRequest) {
  uint32_t index = 666;
  // The fixture's handler would read the request first and leave nothing for CalcValueChange in
  // the setup callback.
  owner->fOnChangeRequests = nullptr;
  owner->fOnSetupState = [&] { index = bar->CalcValueChange(3, 1, 4, 11); };
  bar->RequestLineDown();
  EXPECT_EQ(4u, index);
  EXPECT_EQ(399, bar->GetPos());
  // Without a request the index stays and the bar follows it.
  CABCApplication::ForceSetup();
  EXPECT_EQ(3u, index);
  EXPECT_EQ(299, bar->GetPos());
}

// The same arrangement for the bar that works with a whole CDimensionState instead of a position
// from 0 to 999. Here the owner takes over the requested state while accept is true, so a request
// normally comes back to the bar in the setup callback.
class ScrollBar2Test : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    bar = std::make_unique<CScrollBarView2>(owner.get(), CScrollBarView2::kHorizontal);
    const CLocalRect rect(10, 10, 210, 25);
    bar->Position(&rect);
    state.SetStart(0);
    state.SetEnd(1000);
    // 200 of 1000 units are visible, so the largest possible visible start is 1000 - 200 = 800.
    state.SetVisibleRange(100, 300);
    state.SetStepSize(10);
    owner->fOnChangeRequests = [this] {
      CDimensionState asked;
      if (bar->GetRequestedChange(asked)) {
        requests.push_back(asked);
        if (accept) state = asked;
      }
    };
    owner->fOnSetupState = [this] { bar->SetDimState(state); };
    // Shows the state in the control before a test begins, so that tests can read its values at
    // once.
    CABCApplication::ForceSetup();
  }
  void TearDown() override {
    bar.reset();
    owner.reset();
  }
  CTestWindow window;
  std::unique_ptr<COwnerView> owner = std::make_unique<COwnerView>(window.GetRootView());
  std::unique_ptr<CScrollBarView2> bar;
  CDimensionState state;
  std::vector<CDimensionState> requests;
  bool accept = true;
  CScriptedMouse mouse;
};

TEST_F(ScrollBar2Test, UpdateShowsTheStateAndSetsNothingWhenUnchanged) {
  ControlRef control = bar->GetNativeControl();
  EXPECT_EQ(100, control->GetValue32());
  EXPECT_EQ(0, control->GetMinimum32());
  // The maximum is the last visible start, not the end of the range: 1000 less the 200 visible.
  EXPECT_EQ(800, control->GetMaximum32());
  EXPECT_EQ(200, control->GetViewSize());
  // The counter tells whether the control was touched at all; comparing values would miss a
  // needless set to the same value.
  const uint32_t changes = control->GetChangeCount();
  CABCApplication::ForceSetup();
  EXPECT_EQ(changes, control->GetChangeCount());
}

TEST_F(ScrollBar2Test, RequestsCarryTheMovedState) {
  // With the requests refused, each one starts again from 100 to 300 rather than from the result
  // of the one before.
  accept = false;
  bar->RequestLineDown();
  ASSERT_EQ(1u, requests.size());
  EXPECT_EQ(110, requests[0].GetVisibleStart());
  EXPECT_EQ(310, requests[0].GetVisibleEnd());
  bar->RequestTop();
  EXPECT_EQ(0, requests[1].GetVisibleStart());
  bar->RequestPosition(40);
  // A requested position moves the whole visible part and keeps its length: 40 to 240 is still 200
  // units.
  EXPECT_EQ(40, requests[2].GetVisibleStart());
  EXPECT_EQ(240, requests[2].GetVisibleEnd());
  // The End key asks for the last visible start.
  const CKeySpec end = Key(CKeySpec::kEnd);
  bar->RequestFromKeySpec(&end);
  EXPECT_EQ(800, requests[3].GetVisibleStart());
  EXPECT_EQ(100, bar->GetNativeControl()->GetValue32());
}

// Here accept is still true: the step of 10 moves the state from 100 to 110, and the control shows
// it when Click returns.
TEST_F(ScrollBar2Test, RightArrowClickScrollsAStep) {
  bar->Click(ClickAt(205, 17));
  ASSERT_EQ(1u, requests.size());
  EXPECT_EQ(110, bar->GetNativeControl()->GetValue32());
}

// A visible start of 50000 does not fit a signed 16-bit value, whose largest is 32767. The press
// must return exactly 50000, and dragging 5 pixels to the right must give more, not a wrapped
// smaller number.
TEST_F(ScrollBar2Test, ThumbPositionsAboveSixteenBitsDoNotWrap) {
  state.SetStart(0);
  state.SetEnd(100000);
  state.SetVisibleRange(50000, 60000);
  CABCApplication::ForceSetup();
  CLocalRect up, down, track, thumb;
  bar->GetNativeControl()->GetScrollBarGeometry(&up, &down, &track, &thumb);
  const CLocalPoint grab = Middle(thumb);
  accept = false;
  mouse.Hold(static_cast<int16_t>(grab.fX + 5), grab.fY);
  bar->Click(ClickAt(grab.fX, grab.fY));
  ASSERT_EQ(2u, requests.size());
  EXPECT_EQ(50000, requests[0].GetVisibleStart());
  EXPECT_GT(requests[1].GetVisibleStart(), 50000);
}

// Records the signed steps the little arrows ask for. Its handler also checks that reading a
// request uses it up: the field is 0 afterwards, and a second read in the same callback returns
// false.
class ArrowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    arrows = std::make_unique<CUpDownButtonView>(owner.get());
    arrows->PositionXY(50, 50);
    owner->fOnChangeRequests = [this] {
      int16_t delta = 0;
      if (arrows->GetRequestedChange(&delta)) {
        deltas.push_back(delta);
        EXPECT_EQ(0, arrows->GetRequestedDeltaField());
        EXPECT_FALSE(arrows->GetRequestedChange(&delta));
      }
    };
  }
  void TearDown() override {
    arrows.reset();
    owner.reset();
  }
  CTestWindow window;
  std::unique_ptr<COwnerView> owner = std::make_unique<COwnerView>(window.GetRootView());
  std::unique_ptr<CUpDownButtonView> arrows;
  std::vector<int16_t> deltas;
  CScriptedMouse mouse;
};

// The upper arrow asks for +1 and the lower one for -1. Outside a request the delta field reads
// 666, unlike the 0 seen inside the callback just after reading.
TEST_F(ArrowsTest, PressRequestsOnceThenRepeatsAfterThePause) {
  arrows->Click(ClickAt(56, 55));
  ASSERT_EQ(1u, deltas.size());
  EXPECT_EQ(1, deltas[0]);
  EXPECT_EQ(666, arrows->GetRequestedDeltaField());
  deltas.clear();
  // Held: one at once, then every few ticks after the pause.
  const int held = CNativeControl::kArrowRepeatDelayTicks + 2 * CNativeControl::kArrowRepeatRateTicks;
  mouse.Hold(56, 70, held);
  arrows->Click(ClickAt(56, 70));
  // One request at the press, one when the delay has passed and one after each of the two repeat
  // intervals: 1 + 1 + 2 = 4.
  ASSERT_EQ(4u, deltas.size());
  for (int16_t delta : deltas) EXPECT_EQ(-1, delta);
  EXPECT_EQ(0, arrows->GetNativeControl()->GetValue());
}

// The view is 13 by 24 pixels wherever it is placed, so asking for a width of 14 is reported.
TEST_F(ArrowsTest, GeometryIsFixed) {
  EXPECT_TRUE(RectIs(arrows->GetRect(), 50, 50, 63, 74));
  testsupport::AssertionRecorder rec;
  arrows->SetSize(14, 24);
  EXPECT_EQ(1, rec.Count());
}

// Positions run from 0 to 1000, and 6666 stands apart as the switch to the indeterminate display.
// The native control follows in the next update pass, which is why each SetPos is followed by
// ForceSetup.
TEST(ProgressBar, PositionsAndIndeterminateState) {
  EnsureApplication();
  CTestWindow window;
  auto owner = std::make_unique<COwnerView>(window.GetRootView());
  {
    // The inner blocks end the bar's life before owner is destroyed.
    CProgressBarView progress(owner.get());
    EXPECT_TRUE(RectIs(progress.GetRect(), -100, -16, 0, 0));
    EXPECT_TRUE(RectIs(progress.GetNativeControl()->GetBounds(), -99, -15, -1, -1));
    progress.SetPos(1000);
    CABCApplication::ForceSetup();
    EXPECT_EQ(1000, progress.GetNativeControl()->GetValue());
    EXPECT_FALSE(progress.GetNativeControl()->IsIndeterminate());
    progress.SetPos(6666);
    CABCApplication::ForceSetup();
    EXPECT_TRUE(progress.GetNativeControl()->IsIndeterminate());
    progress.SetPos(500);
    CABCApplication::ForceSetup();
    EXPECT_FALSE(progress.GetNativeControl()->IsIndeterminate());
    EXPECT_EQ(500, progress.GetNativeControl()->GetValue());
    testsupport::AssertionRecorder rec;
    progress.SetPos(1001);
    EXPECT_EQ(1, rec.Count());
    // The rejected 1001 leaves the last valid position in place.
    EXPECT_EQ(500, progress.GetPos());
  }
  {
    const CDialogItemInfo item(CLocalRect(10, 10, 210, 22), CDialogItemInfo::kUserItem, 1, true, "", -1);
    CProgressBarView progress(owner.get(), &item);
    // The view reaches 2 pixels beyond the dialog item on each side and the control lies 1 pixel
    // inside the view, so the control ends up 1 pixel larger than the item all round.
    EXPECT_TRUE(RectIs(progress.GetRect(), 8, 8, 212, 24));
    EXPECT_TRUE(RectIs(progress.GetNativeControl()->GetBounds(), 9, 9, 211, 23));
  }
}

}  // namespace
