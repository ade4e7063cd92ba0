/*
 * Exercises a scrollable, zoomable data range and its mapping to pixels. CDimensionState holds the
 * data range, the visible part and the step size; CDimension adds a pixel range and derives units
 * per pixel from the visible part. Scroll and zoom calls move only the visible part, and the plain
 * setters leave the other values alone. Inconsistent values are reported through assertions
 * instead of being corrected, so those tests count reports with an AssertionRecorder.
 */
#include <gtest/gtest.h>

#include "Core/Foundation/Dimension.h"
#include "support/AssertionRecorder.h"

using namespace NSRavlin;

namespace {

// The visible part is set after construction because the constructor makes the whole range
// visible. The default step of -50 is the automatic one, so a case passes its own step only when
// it needs a fixed distance.
CDimensionState State(int32_t start, int32_t end, int32_t visibleStart, int32_t visibleEnd,
                      int32_t step = -50) {
  CDimensionState state(start, end);
  state.SetVisibleRange(visibleStart, visibleEnd);
  state.SetStepSize(step);
  return state;
}

}  // namespace

TEST(DimensionStateTest, Construction) {
  CDimensionState empty;
  EXPECT_EQ(empty.GetStart(), 0);
  EXPECT_EQ(empty.GetEnd(), 0);
  EXPECT_EQ(empty.GetVisibleRange(), 0);
  EXPECT_EQ(empty.GetStepSize(), -50);

  CDimensionState state(0, 100);
  EXPECT_EQ(state.GetVisibleStart(), 0);
  EXPECT_EQ(state.GetVisibleEnd(), 100);
  EXPECT_EQ(state.GetRange(), 100);
  EXPECT_EQ(state.GetStepSize(), -50);
  // A negative step is not a distance but asks for one derived from the visible range: 10 for 100
  // visible units here, 9 for 95 in the scrolling table. A positive step is used as it is.
  EXPECT_EQ(state.GetEvaluatedStepSize(), 10);
  EXPECT_EQ(state.GetPageSize(), 100);

  state.SetStepSize(7);
  EXPECT_EQ(state.GetEvaluatedStepSize(), 7);
}

// Scrolling keeps the size of the visible part and stops at the data's edge: from 900..995 a step
// of 20 has 5 units left and ends at 905..1000. Upward moves are limited by the start only, so a
// view at 2000..2100 steps up by 30 to 1970..2070, still outside the data, instead of jumping to
// the end.
TEST(DimensionStateTest, ScrollingTable) {
  struct Case {
    const char* name;
    CDimensionState start;
    // Zooming halves or doubles the visible range around its centre or the given position, then
    // shifts it back inside the data. Zooming out from 400..500 at 950 gives 850..1050, which is
    // shifted to 800..1000. If the doubled range exceeds the data, the whole data range is shown.
    void (*move)(CDimensionState&);
    // The limited setters also shift before they cut: -50..50 becomes 0..100, and just a range
    // wider than the data is shortened. The unlimited keep-range setters accept positions outside
    // the data, such as -40..-30.
    int32_t visibleStart, visibleEnd;
  } cases[] = {
      {"step down, automatic step 9", State(0, 1000, 0, 95), [](CDimensionState& s) { s.StepDown(); }, 9,
       104},
      {"page down", State(0, 1000, 0, 95), [](CDimensionState& s) { s.PageDown(); }, 95, 190},
      {"step down at the end stays", State(0, 1000, 950, 1000), [](CDimensionState& s) { s.StepDown(); }, 950,
       1000},
      {"step down near the end stops at the end", State(0, 1000, 900, 995, 20),
       [](CDimensionState& s) { s.StepDown(); }, 905, 1000},
      {"page up stops at the start", State(0, 1000, 20, 70), [](CDimensionState& s) { s.PageUp(); }, 0, 50},
      {"step up", State(0, 1000, 20, 70, 5), [](CDimensionState& s) { s.StepUp(); }, 15, 65},
      {"larger than the range: step down stays", State(0, 100, 0, 150),
       [](CDimensionState& s) { s.StepDown(); }, 0, 150},
      {"larger than the range: step up goes to the start", State(0, 100, 10, 160),
       [](CDimensionState& s) { s.StepUp(); }, 0, 150},
      // A visible part left beyond a shrunken range scrolls back.
      {"beyond the end: step up moves", State(0, 1000, 2000, 2100, 30),
       [](CDimensionState& s) { s.StepUp(); }, 1970, 2070},
      {"beyond the end: page up moves", State(0, 1000, 2000, 2100), [](CDimensionState& s) { s.PageUp(); },
       1900, 2000},
      {"beyond the end: a long step up lands inside", State(0, 1000, 1050, 1150, 200),
       [](CDimensionState& s) { s.StepUp(); }, 850, 950},
      {"magnify in", State(0, 1000, 400, 600), [](CDimensionState& s) { s.MagnifyIn(); }, 450, 550},
      {"magnify out", State(0, 1000, 450, 550), [](CDimensionState& s) { s.MagnifyOut(); }, 400, 600},
      {"magnify out at a position near the end", State(0, 1000, 400, 500),
       [](CDimensionState& s) { s.MagnifyOutAtPosition(950); }, 800, 1000},
      {"magnify in at a position", State(0, 1000, 0, 1000),
       [](CDimensionState& s) { s.MagnifyInAtPosition(100); }, 0, 500},
      {"magnify out max", State(0, 1000, 400, 600), [](CDimensionState& s) { s.MagnifyOutMax(); }, 0, 1000},
      {"magnify out beyond the range", State(0, 1000, 0, 800), [](CDimensionState& s) { s.MagnifyOut(); }, 0,
       1000},
      {"limited range larger than the data", State(0, 1000, 0, 10),
       [](CDimensionState& s) { s.SetVisibleRangeLimited(-50, 2000); }, 0, 1000},
      {"limited range shifted, not cut", State(0, 1000, 0, 10),
       [](CDimensionState& s) { s.SetVisibleRangeLimited(-50, 50); }, 0, 100},
      {"limited range inside", State(0, 1000, 0, 10),
       [](CDimensionState& s) { s.SetVisibleRangeLimited(300, 310); }, 300, 310},
      {"keep range, unlimited", State(0, 1000, 0, 10),
       [](CDimensionState& s) { s.SetVisibleStartKeepRange(-40); }, -40, -30},
      {"keep range from the end, unlimited", State(0, 1000, 0, 10),
       [](CDimensionState& s) { s.SetVisibleEndKeepRange(2000); }, 1990, 2000},
      {"limited keep range", State(0, 1000, 0, 100),
       [](CDimensionState& s) { s.SetVisibleStartLimitedKeepRange(950); }, 900, 1000},
  };
  for (const auto& c : cases) {
    // Works on a copy, so the untouched start state can still supply the expected data range
    // below.
    CDimensionState state = c.start;
    c.move(state);
    EXPECT_EQ(state.GetVisibleStart(), c.visibleStart) << c.name;
    EXPECT_EQ(state.GetVisibleEnd(), c.visibleEnd) << c.name;
    EXPECT_EQ(state.GetStart(), c.start.GetStart()) << c.name;
    EXPECT_EQ(state.GetEnd(), c.start.GetEnd()) << c.name;
  }
}

TEST(DimensionStateTest, SettersDoNotAdjustTheVisiblePart) {
  CDimensionState state(0, 100);
  state.SetEnd(50);
  state.SetStart(10);
  // The visible part stays 0..100 although the data is now 10..50. Code that shrinks the data must
  // bring the visible part back itself, for example with a limited setter.
  EXPECT_EQ(state.GetVisibleStart(), 0);
  EXPECT_EQ(state.GetVisibleEnd(), 100);
  state.SetVisibleStart(20);
  EXPECT_EQ(state.GetVisibleEnd(), 100);
  state.SetVisibleEnd(30);
  EXPECT_EQ(state.GetVisibleStart(), 20);
  EXPECT_EQ(state.GetVisibleRange(), 10);
}

TEST(DimensionStateTest, BrokenInvariantsAreReported) {
  struct Case {
    const char* name;
    void (*misuse)(CDimensionState&);
  } cases[] = {
      {"start above the end", [](CDimensionState& s) { s.SetStart(200); }},
      {"end below the start", [](CDimensionState& s) { s.SetEnd(-1); }},
      {"inverted visible range", [](CDimensionState& s) { s.SetVisibleRange(50, 40); }},
      {"inverted limited range", [](CDimensionState& s) { s.SetVisibleRangeLimited(50, 40); }},
      {"visible start past its end",
       [](CDimensionState& s) {
         s.SetVisibleStart(500);
         // The start 500 lies past the visible end 100. Reading it back as well means a report
         // from either the setter or the getter satisfies the check.
         s.GetVisibleStart();
       }},
  };
  for (const auto& c : cases) {
    testsupport::AssertionRecorder rec;
    CDimensionState state(0, 100);
    c.misuse(state);
    // At least one, because a single misuse may trip more than one check.
    EXPECT_GE(rec.Count(), 1) << c.name;
  }
}

TEST(DimensionStateTest, EqualityIgnoresTheStepSize) {
  CDimensionState a = State(0, 100, 10, 20, 5);
  CDimensionState b = State(0, 100, 10, 20, 7);
  EXPECT_TRUE(a.IsEqual(b));
  b.SetVisibleRange(10, 21);
  EXPECT_FALSE(a.IsEqual(b));
  // The visible parts match here; the different data start alone makes the states unequal.
  EXPECT_FALSE(a.IsEqual(State(1, 100, 10, 20)));
}

TEST(DimensionTest, Scaling) {
  CDimension dim(0, 1000);
  dim.SetPixelRange(0, 300);
  // Units per pixel are rounded up so that the whole visible part fits: 1000 / 300 becomes 4,
  // which uses 250 of the 300 pixels. Rounding down to 3 would need 334.
  EXPECT_EQ(dim.GetUnitsPerPixel(), 4);
  // Positions are truncated: 999 / 4 = 249.75 gives pixel 249.
  EXPECT_EQ(dim.ValueToPixel(999), 249);
  EXPECT_EQ(dim.PixelToValue(10), 40);
  EXPECT_EQ(dim.ScalePixelToValue(3), 12);
  EXPECT_EQ(dim.ScaleValueToPixel(11), 2);

  // Fewer units than pixels: one unit per pixel, the rest of the span unused.
  dim.SetVisibleRange(0, 50);
  EXPECT_EQ(dim.GetUnitsPerPixel(), 1);
  EXPECT_EQ(dim.ValueToPixel(50), 50);

  // Offsets of both the pixel span and the visible part.
  CDimension shifted(0, 10000);
  shifted.SetVisibleRange(2000, 3000);
  shifted.SetPixelRange(100, 200);
  EXPECT_EQ(shifted.GetUnitsPerPixel(), 10);
  // The distance from the visible start is scaled, then the pixel start is added: (2500 - 2000) /
  // 10 + 100 = 150.
  EXPECT_EQ(shifted.ValueToPixel(2500), 150);
  EXPECT_EQ(shifted.PixelToValue(150), 2500);
  // Values outside the visible part are not clipped: (1000 - 2000) / 10 + 100 = 0, which lies left
  // of the pixel span 100..200.
  EXPECT_EQ(shifted.ValueToPixel(1000), 0);
  EXPECT_EQ(shifted.GetPixelRange(), 100);
}

TEST(DimensionTest, DegenerateScalesAreReportedAndSurvived) {
  struct Case {
    const char* name;
    int32_t visibleStart, visibleEnd;
    int16_t pixelStart, pixelEnd;
  } cases[] = {
      {"zero pixel span", 0, 100, 5, 5},
      {"zero visible range", 10, 10, 0, 100},
      {"both zero", 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    testsupport::AssertionRecorder rec;
    CDimension dim(0, 100);
    dim.SetVisibleRange(c.visibleStart, c.visibleEnd);
    dim.SetPixelRange(c.pixelStart, c.pixelEnd);
    // The scale must stay at 1 or more even for an empty span, since the conversions divide by it.
    EXPECT_GE(dim.GetUnitsPerPixel(), 1) << c.name;
    // Scaling goes on without dividing by zero.
    (void)dim.ValueToPixel(50);
    (void)dim.PixelToValue(3);
    EXPECT_GE(rec.Count(), 1) << c.name;
  }

  testsupport::AssertionRecorder rec;
  CDimension dim;
  // An inverted pixel range is reported too. The recorder here is separate from those in the loop,
  // so their reports cannot satisfy this check.
  dim.SetPixelRange(10, 0);
  EXPECT_GE(rec.Count(), 1);
}

TEST(DimensionTest, VisibilityQueries) {
  struct Case {
    int32_t visibleStart, visibleEnd;
    // Ranges are half-open, so a visible part that merely touches the data shows nothing: -50..0
    // and 100..150 give false, while -50..1 and 99..150 each show one unit. "all" needs the
    // visible part to cover 0..100 completely; being larger is fine.
    bool any, all;
  } cases[] = {
      {50, 60, true, false},  {-10, 200, true, true},   {200, 300, false, false}, {0, 100, true, true},
      {-50, 0, false, false}, {100, 150, false, false}, {-50, 1, true, false},    {99, 150, true, false},
  };
  for (const auto& c : cases) {
    CDimension dim(0, 100);
    dim.SetVisibleRange(c.visibleStart, c.visibleEnd);
    EXPECT_EQ(dim.IsAnyDataVisible(), c.any) << c.visibleStart << ".." << c.visibleEnd;
    EXPECT_EQ(dim.IsAllDataVisible(), c.all) << c.visibleStart << ".." << c.visibleEnd;
  }
}

TEST(DimensionTest, StateAndEquality) {
  CDimension a(0, 100), b(0, 100);
  a.SetPixelRange(0, 10);
  // Equality of dimensions includes the pixel range, the only thing that differs here.
  EXPECT_FALSE(a.IsEqual(b));
  b.SetPixelRange(0, 10);
  EXPECT_TRUE(a.IsEqual(b));

  CDimensionState state(5, 50);
  state.SetVisibleRange(10, 20);
  // Replaces the data range and the visible part together, so the range becomes 50 - 5 = 45 and a
  // no longer equals b.
  a.SetDimState(state);
  EXPECT_TRUE(a.GetDimState().IsEqual(state));
  EXPECT_EQ(a.GetVisibleStart(), 10);
  EXPECT_EQ(a.GetRange(), 45);
  EXPECT_FALSE(a.IsEqual(b));
}
