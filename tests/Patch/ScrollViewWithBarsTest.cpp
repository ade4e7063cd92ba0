// The patch window's scroll views: content geometry past 16 bits, edge
// auto-scroll by the tick clock (also across its wrap), resizes from
// either corner as the splitter makes them, and the container's bars.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Controls/ControlTestSupport.h"
#include "Core/Interface/InputSource.h"
#include "Core/Interface/ScrollView.h"
#include "Core/Interface/ScrollbarView2.h"
#include "Core/Foundation/Timer.h"
#include "portable/Cables/ScrollViewWithBars.h"
#include "support/AssertionRecorder.h"
#include "support/TestClock.h"

using namespace NSRavlin;
using ctltest::RectIs;

namespace {

// Column and row sizes of a patch area.
constexpr int32_t kColumnWidth = 256;
constexpr int32_t kRowHeight = 15;

// A canvas whose content is one block at a content place, 32-bit.
class BlockCanvas : public CScrollViewEx {
 public:
  // The block is built as a subview of this canvas, so moving it stands for moving the content.
  // The sizes stay 32-bit because a content place may lie past what a rect's 16-bit edges hold.
  BlockCanvas(CGroupView* parent, int32_t left, int32_t top, int32_t width, int32_t height)
      : CScrollViewEx(parent), fBlock(this), fLeft(left), fTop(top), fWidth(width), fHeight(height) {
    // The window tests read the update region to see what a scroll uncovered, so the block must
    // not add areas of its own when it is moved.
    fBlock.SetInvalidateMode(kInvalidateNothing);
  }
  // The inner rect's corner already carries the shown offset, so the block needs no offset
  // arithmetic here. Several tests also call this directly after placing the canvas, to put the
  // block in its first place.
  void PositionSubViews() override {
    // Placed from the content's corner; far places wrap in 16 bits.
    const CLocalRect inner = GetInnerRect();
    // With the view at 0 and 32268 shown, the inner left is -32268. A block at content place 32512
    // then lands at 244, and its 256 pixels end at 500.
    CLocalRect rect(static_cast<int16_t>(inner.fLeft + fLeft), static_cast<int16_t>(inner.fTop + fTop), 0, 0);
    rect.SetSize(static_cast<int16_t>(fWidth), static_cast<int16_t>(fHeight));
    fBlock.Position(&rect);
  }
  void PreScroll() override { fLog.push_back("pre"); }
  // The width of the validate rect is logged as it stands when PostScroll is called, so a test can
  // check both the order of the two hooks and the area kept at that moment.
  void PostScroll() override { fLog.push_back("post " + std::to_string(GetValidateRect().GetWidth())); }

  CView fBlock;
  int32_t fLeft, fTop, fWidth, fHeight;
  // Holds one entry per hook call, in call order. It stays empty as long as no pixels are
  // scrolled.
  std::vector<std::string> fLog;
};

void Place(CView& view, int16_t left, int16_t top, int16_t right, int16_t bottom) {
  const CLocalRect rect(left, top, right, bottom);
  view.Position(&rect);
}

// --- geometry without a window

TEST(ScrollViewExGeometryTest, TheLastColumnEndsAt32768AndCanBeScrolledToTheRightEdge) {
  // The block starts at 127 * 256 = 32512 and ends at 32768, one more than a signed 16-bit edge
  // can hold. The null parent keeps the canvas out of any window.
  BlockCanvas canvas(nullptr, 127 * kColumnWidth, 0, kColumnWidth, kRowHeight);
  Place(canvas, 0, 0, 500, 300);
  canvas.PositionSubViews();
  SAreaRect context = canvas.GetContextRect();
  EXPECT_EQ(context.fLeft, 0);
  EXPECT_EQ(context.fRight, 32768);
  CDimensionState h = canvas.GetHorizontalDimensionState();
  EXPECT_EQ(h.GetEnd(), 32768);
  EXPECT_EQ(h.GetVisibleStart(), 0);
  EXPECT_EQ(h.GetVisibleEnd(), 500);

  // As far right as auto-scroll goes: the block's right edge meets the view's.
  for (int i = 0; i < 200; ++i) canvas.AutoScrollLeft(255);
  // The 200 steps ask for 51000 in all, and the offset must stop at content end minus view width,
  // 32268. AutoScrollLeft raises the offset, since it is the content that moves left.
  EXPECT_EQ(canvas.GetHorisontalOffset(), 32768 - 500);
  // Up to here only the requested offset has changed. The update pass makes it the shown one and
  // places the block again, so the rects below are read after it.
  canvas.UpdateGraphics();
  EXPECT_EQ(canvas.fBlock.GetRect().fRight, 500);
  EXPECT_EQ(canvas.fBlock.GetRect().fLeft, 500 - kColumnWidth);
  context = canvas.GetContextRect();
  EXPECT_EQ(context.fLeft, -(32768 - 500));
  EXPECT_EQ(context.fRight, 500);
  h = canvas.GetHorizontalDimensionState();
  EXPECT_EQ(h.GetVisibleStart(), 32268);
  EXPECT_EQ(h.GetVisibleEnd(), 32768);
  EXPECT_TRUE(canvas.fLog.empty());  // no window: no pixels moved
}

// The view is 500 x 300, so the offsets range to 3000 - 500 = 2500 and 400 - 300 = 100. It sits at
// 10, 20 to show that the view's own corner enters the rects but not the offsets.
TEST(ScrollViewExGeometryTest, A3000PixelCanvasScrollsBetweenItsEnds) {
  BlockCanvas canvas(nullptr, 0, 0, 3000, 400);
  Place(canvas, 10, 20, 510, 320);
  canvas.PositionSubViews();
  for (int i = 0; i < 20; ++i) canvas.AutoScrollLeft(200);
  for (int i = 0; i < 20; ++i) canvas.AutoScrollUp(200);
  EXPECT_EQ(canvas.GetHorisontalOffset(), 2500);
  EXPECT_EQ(canvas.GetVerticalOffset(), 100);
  canvas.UpdateGraphics();
  // The offset moves just the left and top edges of the inner rect, while the right and bottom
  // stay at the view's. At both far ends the block has the same rect: -2490 + 3000 = 510 and -80 +
  // 400 = 320.
  EXPECT_TRUE(RectIs(canvas.GetInnerRect(), 10 - 2500, 20 - 100, 510, 320));
  EXPECT_TRUE(RectIs(canvas.fBlock.GetRect(), 10 - 2500, 20 - 100, 510, 320));
  const CDimensionState v = canvas.GetVerticalDimensionState();
  EXPECT_EQ(v.GetEnd(), 400);
  EXPECT_EQ(v.GetVisibleStart(), 100);
  EXPECT_EQ(v.GetVisibleEnd(), 400);

  for (int i = 0; i < 20; ++i) canvas.AutoScrollRight(200);
  // A step that fits is taken whole, 100 - 7 = 93. The next one, 255, is more than what is left
  // and stops at 0.
  canvas.AutoScrollDown(7);
  EXPECT_EQ(canvas.GetHorisontalOffset(), 0);
  EXPECT_EQ(canvas.GetVerticalOffset(), 93);
  canvas.AutoScrollDown(255);
  EXPECT_EQ(canvas.GetVerticalOffset(), 0);
}

TEST(ScrollViewExGeometryTest, ContentNarrowerThanTheViewNeverScrolls) {
  BlockCanvas canvas(nullptr, 0, 0, 200, 100);
  Place(canvas, 0, 0, 500, 300);
  canvas.PositionSubViews();
  // Content width minus view width is 200 - 500, below zero. The limit must then be 0 and not the
  // negative difference.
  canvas.AutoScrollLeft(15);
  canvas.AutoScrollUp(15);
  EXPECT_EQ(canvas.GetHorisontalOffset(), 0);
  EXPECT_EQ(canvas.GetVerticalOffset(), 0);
}

TEST(ScrollViewExGeometryTest, TheDragsExtraSizeWidensTheContentUntilDisabled) {
  BlockCanvas canvas(nullptr, 0, 0, 600, 100);
  Place(canvas, 0, 0, 500, 300);
  canvas.PositionSubViews();
  // The extra size counts as content while auto-scroll is on: 600 + 256 = 856 wide and 100 + 45 =
  // 145 high. The horizontal limit rises from 100 to 856 - 500 = 356.
  canvas.EnableAutoScroll(256, 45);
  EXPECT_TRUE(canvas.IsAutoScrollOn());
  EXPECT_EQ(canvas.GetContextRect().GetWidth(), 856);
  EXPECT_EQ(canvas.GetContextRect().GetHeight(), 145);
  canvas.AutoScrollLeft(255);
  canvas.AutoScrollLeft(255);
  EXPECT_EQ(canvas.GetHorisontalOffset(), 356);
  canvas.UpdateGraphics();

  // Dropped: the offsets come back into the content, unless locked.
  canvas.DisableAutoScroll();
  EXPECT_FALSE(canvas.IsAutoScrollOn());
  // Disabling takes the extra size away but leaves the offset at 356. RestoreAutoScroll is what
  // brings it back to 600 - 500 = 100, and the lock holds it off until cleared.
  canvas.SetLimitLock(true);
  canvas.RestoreAutoScroll();
  EXPECT_EQ(canvas.GetHorisontalOffset(), 356);
  canvas.SetLimitLock(false);
  canvas.RestoreAutoScroll();
  EXPECT_EQ(canvas.GetHorisontalOffset(), 100);
}

// --- resizing, as the window's corner and the splitter do it

struct ResizeCase {
  const char* name;
  int32_t contentHeight;
  // Set once the canvas has its first rect and shown by an update pass before the resize.
  int32_t offset;          // vertical, before
  CLocalRect before, after;
  int32_t offsetAfter;     // requested, after
  // Equals the new top edge minus the offset after, as in 60 - 50 = 10.
  int16_t blockTopAfter;   // after the update pass
};

class ScrollViewExResizeTest : public ::testing::TestWithParam<ResizeCase> {};

// The update pass before the resize makes the shown offset equal the requested one, so what
// changes afterwards comes from the second Position. The requested offset is checked before the
// next update pass, because Position itself has to correct it.
TEST_P(ScrollViewExResizeTest, OffsetsFollowTheMovedEdge) {
  const ResizeCase& c = GetParam();
  BlockCanvas canvas(nullptr, 0, 0, 400, c.contentHeight);
  canvas.Position(&c.before);
  canvas.SetVerticalOffset(c.offset);
  canvas.UpdateGraphics();
  canvas.Position(&c.after);
  EXPECT_EQ(canvas.GetVerticalOffset(), c.offsetAfter);
  // Pixels common to the old and the new rect may be kept. For a top edge going from 100 to 250
  // with the bottom at 300, that is the strip from 250 to 300.
  CLocalRect kept = c.before;
  kept.Intersect(c.after);
  EXPECT_TRUE(canvas.GetValidateRect().IsEqual(&kept));
  canvas.UpdateGraphics();
  EXPECT_EQ(canvas.fBlock.GetRect().fTop, c.blockTopAfter);
}

// The offset is cut to content height minus the new view height, and not below 0. Content of 400
// in a view of 300 turns 200 into 100, content of 1000 allows up to 700 and leaves 200 alone, and
// content of 200 in a view of 300 gives 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScrollViewExResizeTest,
    ::testing::Values(
        // The bottom-right corner grows: the empty space below is taken back.
        ResizeCase{"CornerGrowsPastTheContent", 400, 200, {0, 0, 400, 200}, {0, 0, 400, 300}, 100, -100},
        ResizeCase{"CornerGrowsWithRoomLeft", 1000, 200, {0, 0, 400, 200}, {0, 0, 400, 300}, 200, -200},
        // The splitter moves a bottom canvas's top edge: the content moves with it.
        ResizeCase{"SplitterUpWithRoom", 1000, 50, {0, 100, 400, 300}, {0, 60, 400, 300}, 50, 10},
        ResizeCase{"SplitterUpPastTheContent", 400, 200, {0, 100, 400, 300}, {0, 0, 400, 300}, 100, -100},
        ResizeCase{"SplitterUpAtTheTop", 200, 0, {0, 100, 400, 300}, {0, 0, 400, 300}, 0, 0},
        ResizeCase{"SplitterDown", 1000, 50, {0, 100, 400, 300}, {0, 250, 400, 300}, 50, 200},
        // Nearly closed, then open again.
        ResizeCase{"SplitterToAThinStrip", 1000, 300, {0, 100, 400, 300}, {0, 299, 400, 300}, 300, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// Before the first Position there is no earlier rect to intersect with, so nothing counts as
// valid. The offset set beforehand must survive, while the shown one stays 0 until an update pass.
TEST(ScrollViewExGeometryTest, TheFirstPlacementKeepsTheOffsetsAndValidatesNothing) {
  BlockCanvas canvas(nullptr, 0, 0, 400, 1000);
  canvas.SetVerticalOffset(70);
  Place(canvas, 0, 100, 400, 300);
  EXPECT_EQ(canvas.GetVerticalOffset(), 70);
  EXPECT_EQ(canvas.GetShownVerticalOffset(), 0);
  EXPECT_TRUE(canvas.GetValidateRect().IsEmpty());
}

// --- offsets: the patch canvas's against the framework's scroll view

struct OffsetCase {
  const char* name;
  bool patchCanvas;
  // When false, the offset field is not used and the view keeps the value it was constructed with.
  bool set;           // else the fresh offset
  int32_t offset;     // set through the framework's interface
  int32_t expected;   // read back
  int32_t shown;      // after the update pass
  int16_t innerLeft;  // after the update pass; the view's left edge is 10
};

class ScrollViewOffsetTest : public ::testing::TestWithParam<OffsetCase> {};

// Both kinds of view are driven through the same base class pointer, so the differences in the
// table come from the views and not from the calls made.
TEST_P(ScrollViewOffsetTest, OffsetsAreKeptAndShownAsTheViewTakesThem) {
  const OffsetCase& c = GetParam();
  std::unique_ptr<CScrollView> view;
  if (c.patchCanvas) {
    view = std::make_unique<BlockCanvas>(nullptr, 0, 0, 3000, 400);
  } else {
    view = std::make_unique<CScrollView>(nullptr);
  }
  Place(*view, 10, 20, 210, 120);
  if (c.set) view->SetHorisontalOffset(c.offset);
  EXPECT_EQ(view->GetHorisontalOffset(), c.expected);
  view->UpdateGraphics();
  EXPECT_EQ(view->GetShownHorisontalOffset(), c.shown);
  EXPECT_EQ(view->GetInnerRect().fLeft, c.innerLeft);
}

// Its low 16 bits are all zero, so a shift cut to 16 bits does not move the content.
constexpr int32_t kLowest = std::numeric_limits<int32_t>::min();

// The canvas content is 3000 wide in a view of 200, yet 65536 and 70000 are kept: setting an
// offset stops at 0 but not at the far end. In 16 bits 70000 becomes 70000 - 65536 = 4464, which
// puts the inner left at 10 - 4464. An offset of -40 moves it right instead, to 50.
INSTANTIATE_TEST_SUITE_P(Cases, ScrollViewOffsetTest,
                         ::testing::Values(
                             // The framework's offsets start at the lowest value, which shifts like 0.
                             OffsetCase{"FrameworkFresh", false, false, 0, kLowest, 0, 10},
                             OffsetCase{"CanvasFresh", true, false, 0, 0, 0, 10},
                             // The framework's offsets may be negative; the canvas's stop at its corner.
                             OffsetCase{"FrameworkNegative", false, true, -40, -40, -40, 50},
                             OffsetCase{"CanvasNegative", true, true, -40, 0, 0, 10},
                             // The framework shifts by 16 bits: a change of 65,536 moves nothing.
                             // The canvas shifts by the whole change, its edges still in 16 bits.
                             OffsetCase{"FrameworkWholeTurn", false, true, 65536, 65536, 0, 10},
                             OffsetCase{"CanvasWholeTurn", true, true, 65536, 65536, 65536, 10},
                             OffsetCase{"FrameworkPast16Bits", false, true, 70000, 70000, 70000,
                                        10 - 4464},
                             OffsetCase{"CanvasPast16Bits", true, true, 70000, 70000, 70000, 10 - 4464}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- in a window: pixels move, edge auto-scroll by the clock

class ScrollViewExWindowTest : public ::testing::Test {
 protected:
  static constexpr int16_t kClientLeft = 100;  // the test window's client corner on screen
  static constexpr int16_t kClientTop = 100;

  // The content of 3000 x 1000 in a view of 500 x 300 leaves room for offsets up to 2500 and 700,
  // so steps from the middle meet no limit.
  void SetUp() override {
    ctltest::EnsureApplication();
    fWindow = std::make_unique<ctltest::CTestWindow>(600, 400);
    fWindow->Show();
    fCanvas = std::make_unique<BlockCanvas>(fWindow->GetRootView(), 0, 0, 3000, 1000);
    Place(*fCanvas, 0, 0, 500, 300);
    fCanvas->PositionSubViews();
  }
  // The canvas is a child of the window's root view, so it has to go before the window does.
  void TearDown() override {
    fCanvas.reset();
    fWindow.reset();
  }
  // The tick clock at `tick` (64-bit: past 2^32 it wraps).
  void AtTick(uint64_t tick) {
    // Starting from zero makes the tick absolute, whatever the clock showed before. A tick is 1/60
    // second, and the division rounds up: tick 1 gives 16667 microseconds, where 16666 would still
    // fall inside tick 0.
    fClock.SetMS(0);
    fClock.AdvanceUS((tick * 1000000 + 59) / 60);
  }
  void MouseAt(int16_t x, int16_t y) {
    fMouse.MoveTo(static_cast<int16_t>(kClientLeft + x), static_cast<int16_t>(kClientTop + y));
  }
  // Offsets after an idle call at each tick from `start` to `start + count - 1`.
  std::vector<int32_t> IdleTicks(uint64_t start, int count, bool horizontal = true) {
    std::vector<int32_t> offsets;
    for (int i = 0; i < count; ++i) {
      AtTick(start + i);
      fCanvas->Idle();
      offsets.push_back(horizontal ? fCanvas->GetHorisontalOffset() : fCanvas->GetVerticalOffset());
    }
    return offsets;
  }

  // Neither the clock nor the scripted mouse is handed to the canvas. They need only exist while
  // Idle runs.
  testsupport::TestClock fClock;
  CScriptedInput fMouse;
  std::unique_ptr<ctltest::CTestWindow> fWindow;
  std::unique_ptr<BlockCanvas> fCanvas;
};

TEST_F(ScrollViewExWindowTest, AScrollMovesThePixelsBetweenPreAndPostScroll) {
  fCanvas->SetHorisontalOffset(40);
  fCanvas->UpdateGraphics();
  EXPECT_EQ(fCanvas->fLog, (std::vector<std::string>{"pre", "post 500"}));
  EXPECT_EQ(fCanvas->GetShownHorisontalOffset(), 40);
  EXPECT_EQ(fCanvas->fBlock.GetRect().fLeft, -40);
  // Scrolling by 40 leaves columns 460 to 499 without pixels to copy, so these must be redrawn.
  // Column 459 got its pixels from 499 and must not be pending.
  const CRegion* pending = fWindow->GetUpdateRegion();
  EXPECT_TRUE(pending->IsPointIn(499, 5));  // the strip that came into view
  EXPECT_TRUE(pending->IsPointIn(460, 299));
  EXPECT_FALSE(pending->IsPointIn(459, 5));

  // A jump past the 16-bit range still scrolls the whole view.
  fWindow->Validate();
  fCanvas->fLog.clear();
  // The change of 39960 does not fit in 16 signed bits. Taken modulo 65536 it would be a different
  // distance, so the test asks for both opposite corners of the view to be pending.
  fCanvas->SetHorisontalOffset(40000);
  fCanvas->UpdateGraphics();
  EXPECT_EQ(fCanvas->fLog.size(), 2u);
  EXPECT_TRUE(fWindow->GetUpdateRegion()->IsPointIn(0, 0));
  EXPECT_TRUE(fWindow->GetUpdateRegion()->IsPointIn(499, 299));
}

struct TimingCase {
  const char* name;
  // Kept in 64 bits so that start + i can pass 2^32 without wrapping in the test itself. The wrap
  // has to happen in the tick clock.
  uint64_t enterTick;
};

// Gtest's TestWithParam brings its own Test base, and the fixture already has one, so just the
// parameter interface is added.
class AutoScrollTimingTest : public ScrollViewExWindowTest, public ::testing::WithParamInterface<TimingCase> {};

// At x = 3 the mouse is 15 - 3 = 12 pixels deep in the band, which is the step. The band is
// entered at index 0, more than 30 ticks must pass, and the steps then fall on indexes 31, 33 and
// 35: 988, 976, 964.
TEST_P(AutoScrollTimingTest, ThreePixelsInsideTheLeftEdgeScroll12EveryTwoTicksAfterHalfASecond) {
  fCanvas->SetHorisontalOffset(1000);
  fCanvas->UpdateGraphics();
  fCanvas->EnableAutoScroll(0, 0);
  MouseAt(3, 150);
  const uint64_t t = GetParam().enterTick;
  const std::vector<int32_t> offsets = IdleTicks(t, 36);
  // The direction names the edge the mouse is at, so kLeft lowers the offset. AutoScrollLeft is
  // named for the way the content moves and raises it.
  EXPECT_EQ(fCanvas->GetAutoScrollDirection(), CScrollViewEx::kLeft);
  for (int i = 0; i <= 30; ++i) EXPECT_EQ(offsets[i], 1000) << "tick " << i;
  EXPECT_EQ(offsets[31], 988);
  EXPECT_EQ(offsets[32], 988);
  EXPECT_EQ(offsets[33], 976);
  EXPECT_EQ(offsets[34], 976);
  EXPECT_EQ(offsets[35], 964);
  // Each step is shown by its own update pass.
  EXPECT_EQ(fCanvas->GetShownHorisontalOffset(), 964);
}

// From 0xFFFFFFF0 the 32-bit tick reaches 0 after 16 ticks, in the middle of the delay. From
// 0xFFFFFFE1 it does so after 31, exactly at the first step. 0x80000010 lies above 2^31, where a
// signed comparison would see a negative time.
INSTANTIATE_TEST_SUITE_P(Clock, AutoScrollTimingTest,
                         ::testing::Values(TimingCase{"Plain", 5000},
                                           TimingCase{"DelayAcrossTheWrap", 0xFFFFFFF0ull},
                                           TimingCase{"StepsAcrossTheWrap", 0xFFFFFFE1ull},
                                           TimingCase{"PastHalfTheRange", 0x80000010ull}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollViewExWindowTest, EachBandScrollsItsWayByItsDepth) {
  struct Band {
    int16_t x, y;
    CScrollViewEx::EAutoScrollDirection direction;
    int32_t dx, dy;
  };
  // The step is x - 15 in the left band and x - 485 in the right one, with y - 15 and y - 285 for
  // top and bottom. The far bands thus reach 14 and not 15, and at 485 the direction is already
  // kRight while the step is 0. At 520 the mouse is outside the view.
  const Band bands[] = {
      {0, 150, CScrollViewEx::kLeft, -15, 0},   {14, 150, CScrollViewEx::kLeft, -1, 0},
      {499, 150, CScrollViewEx::kRight, 14, 0}, {485, 150, CScrollViewEx::kRight, 0, 0},
      {250, 0, CScrollViewEx::kUp, 0, -15},     {250, 299, CScrollViewEx::kDown, 0, 14},
      {250, 150, CScrollViewEx::kNone, 0, 0},   {520, 150, CScrollViewEx::kNone, 0, 0},
  };
  uint64_t tick = 100;
  for (const Band& band : bands) {
    // Every band starts from 500 in both directions, so a step left by the previous one cannot add
    // up and there is room to move either way.
    fCanvas->SetHorisontalOffset(500);
    fCanvas->SetVerticalOffset(500);
    fCanvas->UpdateGraphics();
    fCanvas->EnableAutoScroll(0, 0);
    MouseAt(band.x, band.y);
    // With 32 idle calls the last is at index 31, where the first step falls, so the offset shows
    // exactly one step.
    IdleTicks(tick, 32);
    tick += 100;
    EXPECT_EQ(fCanvas->GetAutoScrollDirection(), band.direction) << band.x << "," << band.y;
    EXPECT_EQ(fCanvas->GetHorisontalOffset(), 500 + band.dx) << band.x << "," << band.y;
    EXPECT_EQ(fCanvas->GetVerticalOffset(), 500 + band.dy) << band.x << "," << band.y;
  }
}

TEST_F(ScrollViewExWindowTest, MovingFromTheLeftBandIntoTheBottomBandRestartsTheDelay) {
  fCanvas->SetHorisontalOffset(500);
  fCanvas->UpdateGraphics();
  fCanvas->EnableAutoScroll(0, 0);
  MouseAt(3, 150);
  IdleTicks(1000, 32);
  EXPECT_EQ(fCanvas->GetHorisontalOffset(), 488);
  MouseAt(100, 297);  // bottom band, 3 from the edge
  // The ticks follow on directly from 1031, when the left band made its step. Had the delay not
  // restarted, the bottom band could scroll within a tick or two. It must wait until index 31 and
  // then move by 297 - 285 = 12.
  std::vector<int32_t> vertical = IdleTicks(1032, 32, false);
  EXPECT_EQ(fCanvas->GetAutoScrollDirection(), CScrollViewEx::kDown);
  EXPECT_EQ(vertical[30], 0);
  EXPECT_EQ(vertical[31], 12);
  EXPECT_EQ(fCanvas->GetHorisontalOffset(), 488);
}

TEST_F(ScrollViewExWindowTest, NothingScrollsWhileAutoScrollIsOff) {
  fCanvas->SetHorisontalOffset(500);
  fCanvas->UpdateGraphics();
  MouseAt(3, 150);
  // With auto-scroll on, 40 ticks would be enough for five steps, so an unchanged offset means
  // that it is off and not merely waiting.
  IdleTicks(1000, 40);
  EXPECT_EQ(fCanvas->GetHorisontalOffset(), 500);
  fCanvas->EnableAutoScroll(0, 0);
  fCanvas->DisableAutoScroll();
  IdleTicks(2000, 40);
  EXPECT_EQ(fCanvas->GetHorisontalOffset(), 500);
}

// --- the container

// Scroll bars are platform controls: the container lives in a window.
class ScrollViewContainerTest : public ::testing::Test {
 protected:
  // The window is not shown here, and the corner test relies on that for its first check.
  // Containers are locals of the test bodies, so they are gone before the window is.
  void SetUp() override {
    ctltest::EnsureApplication();
    fWindow = std::make_unique<ctltest::CTestWindow>(800, 600);
  }
  CGroupView* Root() const { return fWindow->GetRootView(); }
  std::unique_ptr<ctltest::CTestWindow> fWindow;
};

TEST_F(ScrollViewContainerTest, BarsAndViewAreLaidOutForEachPosition) {
  struct Layout {
    CScrollViewContainer::EWindowPosition position;
    CLocalRect outer;
    CLocalRect hBar, vBar, view;
  };
  // Bars are 15 thick and overlap the outer edge or each other by a pixel. The view loses 14 in
  // width, 400 - 14 = 386, and 15 in height for kTop but 14 for kBottom, whose horizontal bar sits
  // one pixel lower. In the last row the view has no height, and the vertical bar's bottom still
  // follows the outer bottom, 500 - 13 = 487.
  const Layout layouts[] = {
      {CScrollViewContainer::kTop, {0, 0, 400, 200}, {0, 185, 387, 200}, {386, 0, 401, 186}, {0, 0, 386, 185}},
      {CScrollViewContainer::kBottom, {0, 200, 400, 500}, {0, 486, 387, 501}, {386, 200, 401, 487}, {0, 200, 386, 486}},
      // A bottom container lower than a bar keeps its bar at its top.
      {CScrollViewContainer::kBottom, {0, 490, 400, 500}, {0, 490, 387, 505}, {386, 490, 401, 487}, {0, 490, 386, 490}},
  };
  for (const Layout& l : layouts) {
    CScrollViewContainer container(Root(), l.position);
    // Created without a parent and handed over by AddScrollView. From then on the container owns
    // it, so no test deletes a canvas that is still inside.
    auto* canvas = new BlockCanvas(nullptr, 0, 0, 1000, 1000);
    container.AddScrollView(canvas);
    container.Position(&l.outer);
    const CLocalRect h = container.GetHorizontalBar()->GetRect();
    const CLocalRect v = container.GetVerticalBar()->GetRect();
    EXPECT_TRUE(RectIs(h, l.hBar.fLeft, l.hBar.fTop, l.hBar.fRight, l.hBar.fBottom));
    EXPECT_TRUE(RectIs(v, l.vBar.fLeft, l.vBar.fTop, l.vBar.fRight, l.vBar.fBottom));
    EXPECT_TRUE(RectIs(canvas->GetRect(), l.view.fLeft, l.view.fTop, l.view.fRight, l.view.fBottom));
    EXPECT_TRUE(RectIs(container.GetInnerRect(), l.view.fLeft, l.view.fTop, l.view.fRight, l.view.fBottom));
    EXPECT_TRUE(RectIs(container.GetCornerRect(), l.outer.fRight - 14, l.outer.fBottom - 15, l.outer.fRight,
                       l.outer.fBottom));
  }
}

TEST_F(ScrollViewContainerTest, BarsFollowTheViewAndMoveItAndShortBarsAreOff) {
  CScrollViewContainer container(Root(), CScrollViewContainer::kTop);
  auto* canvas = new BlockCanvas(nullptr, 0, 0, 127 * kColumnWidth + kColumnWidth, 40 * kRowHeight);
  container.AddScrollView(canvas);
  Place(container, 0, 0, 615, 315);
  canvas->PositionSubViews();
  // Passes the view's content size and offset on to the bars and decides which of them are on. It
  // is called again after each change before the bars are read.
  container.SetupState();
  EXPECT_TRUE(container.IsVerticalBarOn());
  EXPECT_TRUE(container.IsHorizontalBarOn());
  CDimensionState h = container.GetHorizontalBar()->GetDimState();
  EXPECT_EQ(h.GetEnd(), 32768);
  // The view is the container less the vertical bar, 615 - 14 = 601, so the far end of the content
  // is reached at 32768 - 601 = 32167.
  EXPECT_EQ(h.GetVisibleRange(), 601);

  // The bar asks for its far end: the view scrolls there.
  container.GetHorizontalBar()->RequestBottom();
  container.GetVerticalBar()->RequestPosition(150);
  // The bars hold their requests until this call carries them to the view as offsets. The block
  // itself moves with the update pass further down.
  container.HandleChangeRequests();
  EXPECT_EQ(canvas->GetHorisontalOffset(), 32768 - 601);
  EXPECT_EQ(canvas->GetVerticalOffset(), 150);
  canvas->UpdateGraphics();
  EXPECT_EQ(canvas->fBlock.GetRect().fRight, 601);
  container.SetupState();
  h = container.GetHorizontalBar()->GetDimState();
  EXPECT_EQ(h.GetVisibleStart(), 32768 - 601);
  EXPECT_EQ(h.GetVisibleEnd(), 32768);

  // 40 pixels high: the vertical bar is off and its requests are ignored.
  Place(container, 0, 0, 615, 40);
  container.SetupState();
  EXPECT_FALSE(container.IsVerticalBarOn());
  EXPECT_FALSE(container.GetVerticalBar()->IsEnabled());
  EXPECT_TRUE(container.IsHorizontalBarOn());
  // A request for 0 would show as a changed offset if it were taken, since the view still stands
  // at 150.
  container.GetVerticalBar()->RequestPosition(0);
  container.HandleChangeRequests();
  EXPECT_EQ(canvas->GetVerticalOffset(), 150);
  Place(container, 0, 0, 50, 315);
  container.SetupState();
  EXPECT_FALSE(container.IsHorizontalBarOn());
}

// SetupState notices that the window has come to the front, but the raised look counts from the
// update pass on. This keeps the reported state in step with what has been drawn.
TEST_F(ScrollViewContainerTest, TheCornerIsRaisedOnlyInTheFrontWindow) {
  CScrollViewContainer container(Root(), CScrollViewContainer::kTop);
  container.AddScrollView(new BlockCanvas(nullptr, 0, 0, 1000, 1000));
  Place(container, 0, 0, 400, 300);
  container.SetupState();
  container.UpdateGraphics();
  EXPECT_FALSE(container.IsCornerShown3D());
  fWindow->Show();
  fWindow->Select();
  ASSERT_EQ(CABCWindow::GetNonFloatingSelected(), fWindow.get());
  container.SetupState();
  EXPECT_FALSE(container.IsCornerShown3D());  // shown from the update pass on
  container.UpdateGraphics();
  EXPECT_TRUE(container.IsCornerShown3D());
  // The corner covers 386 to 400 across and 285 to 300 down, so this point lies inside it and must
  // be waiting for a redraw.
  EXPECT_TRUE(fWindow->GetUpdateRegion()->IsPointIn(390, 290));
}

TEST_F(ScrollViewContainerTest, TheWheelScrollsTheViewUnderTheMouseAsFarAsItsBarsGo) {
  CScrollViewContainer container(Root(), CScrollViewContainer::kTop);
  auto* canvas = new BlockCanvas(nullptr, 0, 0, 1000, 700);
  container.AddScrollView(canvas);
  Place(container, 0, 0, 415, 315);  // a view of 401 x 300
  canvas->PositionSubViews();
  container.SetupState();
  // Goes through the window, so the point decides which view gets the wheel. The offsets returned
  // are the requested ones, with no update pass in between.
  auto wheel = [&](int16_t x, int16_t y, int16_t dx, int16_t dy) {
    fWindow->Wheel(CWheelSpec(x, y, dx, dy, CModifierKeyStatus()));
    return std::pair<int32_t, int32_t>(canvas->GetHorisontalOffset(), canvas->GetVerticalOffset());
  };
  using Offsets = std::pair<int32_t, int32_t>;
  // The cases build on each other: each fAfter starts from the one before, so they cannot be
  // reordered. The limits are 1000 - 401 = 599 and 700 - 300 = 400. Over the horizontal bar a
  // vertical delta turns into a horizontal one, 599 - 99 = 500.
  struct SCase {
    const char* fWhat;
    int16_t fX, fY, fDeltaX, fDeltaY;
    Offsets fAfter;
  } const cases[] = {
      {"a notch down over the content", 200, 100, 0, 45, {0, 45}},
      {"over the block, a panel of the area", 20, 20, 0, 45, {0, 90}},
      {"sideways", 200, 100, 30, 0, {30, 90}},
      {"both ways at once (a touchpad)", 200, 100, 7, -11, {37, 79}},
      {"past the top stops there", 200, 100, 0, -500, {37, 0}},
      {"past the end stops at the last view", 200, 100, 5000, 5000, {1000 - 401, 700 - 300}},
      {"over the vertical bar", 405, 100, 0, -100, {599, 300}},
      {"a plain wheel over the horizontal bar scrolls along it", 200, 308, 0, -99, {500, 300}},
      {"outside the container nothing", 600, 500, 0, -45, {500, 300}},
  };
  for (const SCase& c : cases) EXPECT_EQ(wheel(c.fX, c.fY, c.fDeltaX, c.fDeltaY), c.fAfter) << c.fWhat;
  // The scroll itself comes with the update pass, and the bars follow.
  canvas->UpdateGraphics();
  container.SetupState();
  EXPECT_EQ(canvas->fBlock.GetRect().fLeft, -500);
  EXPECT_EQ(container.GetVerticalBar()->GetDimState().GetVisibleStart(), 300);
  EXPECT_EQ(container.GetHorizontalBar()->GetDimState().GetVisibleStart(), 500);

  // Content that fits has nothing to scroll.
  canvas->fWidth = 100;
  canvas->fHeight = 100;
  // The offsets are put back by hand, because a setter does not pull them in when the content
  // shrinks.
  canvas->SetHorisontalOffset(0);
  canvas->SetVerticalOffset(0);
  canvas->UpdateGraphics();
  container.SetupState();
  EXPECT_EQ(wheel(200, 100, 45, 45), Offsets(0, 0));

  // Nothing scrolls while a view holds the mouse.
  canvas->fWidth = 1000;
  canvas->fHeight = 700;
  // No SetupState follows the enlargement, though the bars were last set up for content that fits.
  // The final wheel must still scroll by 45, so it has to go by the view's present size.
  canvas->PositionSubViews();
  ASSERT_TRUE(canvas->fBlock.BeginMouseCapture());
  EXPECT_EQ(wheel(200, 100, 0, 45), Offsets(0, 0));
  // The same wheel is sent again after the release, to show that the capture was what stopped it.
  canvas->fBlock.EndMouseCapture();
  EXPECT_EQ(wheel(200, 100, 0, 45), Offsets(0, 45));
}

TEST_F(ScrollViewContainerTest, MisuseIsReported) {
  // Counts the assertions raised from here on, so each misuse below must add exactly one and a
  // correct call none.
  testsupport::AssertionRecorder rec;
  CScrollViewContainer container(Root(), CScrollViewContainer::kTop);
  container.RemoveScrollView();
  EXPECT_EQ(rec.Count(), 1);
  auto* canvas = new BlockCanvas(nullptr, 0, 0, 10, 10);
  container.AddScrollView(canvas);
  // Lives on the stack, so the refused AddScrollView must leave it with the test. If the container
  // took it over, it would be destroyed twice.
  BlockCanvas other(nullptr, 0, 0, 10, 10);
  container.AddScrollView(&other);
  EXPECT_EQ(rec.Count(), 2);
  EXPECT_EQ(container.GetScrollView(), canvas);
  other.RePositionContainer();  // not in a container
  EXPECT_EQ(rec.Count(), 3);
  canvas->RePositionContainer();
  EXPECT_EQ(rec.Count(), 3);

  // Removed, the view is the caller's again.
  container.RemoveScrollView();
  EXPECT_EQ(container.GetScrollView(), nullptr);
  EXPECT_FALSE(container.IsSubView(canvas));
  // Once removed, the canvas is no longer deleted with the container, so the test has to do it.
  delete canvas;
}

}  // namespace
