/*
 * Checks the edge arithmetic of CRect and its relatives: pixel coverage, set operations, moves,
 * packed bytes and conversion to Qt types. Tables hold a starting rectangle, an operation and the
 * expected edges; a loop runs the operation on a copy and hands the result to ExpectRect, which
 * compares the edges and prints both rectangles on a mismatch. Where an operation is expected to
 * assert, an AssertionRecorder must be alive before the call so that the report can be counted. A
 * short test of the point classes closes the set.
 */
#include <gtest/gtest.h>

#include <QPoint>
#include <QRect>
#include <cstring>

#include "Core/Foundation/Exceptions.h"
#include "Core/Foundation/Media.h"
#include "Core/Foundation/Point.h"
#include "Core/Foundation/Rect.h"
#include "support/AssertionRecorder.h"

using namespace NSRavlin;

namespace {

// Prints a rectangle in failure messages.
std::string Text(const CRect& r) {
  return "(" + std::to_string(r.fLeft) + ", " + std::to_string(r.fTop) + ", " + std::to_string(r.fRight) +
         ", " + std::to_string(r.fBottom) + ")";
}

// A mismatch is reported at the line in this helper, not at the caller's, so table loops pass the
// case name or the input as what. EXPECT rather than ASSERT lets the remaining cases run.
void ExpectRect(const CRect& actual, int left, int top, int right, int bottom, const std::string& what = "") {
  CRect expected(left, top, right, bottom);
  EXPECT_TRUE(actual.IsEqual(&expected)) << what << ": got " << Text(actual) << ", want " << Text(expected);
}

}  // namespace

// Left and top belong to the rectangle, right and bottom do not: from 10 to 20 the covered pixels
// are 10 to 19, so (19, 19) is in and (20, 19) is out.
TEST(RectTest, PixelCoverageIsHalfOpen) {
  const CRect r(10, 10, 20, 20);
  struct Case {
    int16_t x, y;
    bool inside;
  } cases[] = {{10, 10, true},  {19, 19, true},  {20, 20, false}, {9, 15, false},
               {19, 20, false}, {20, 19, false}, {15, 9, false},  {15, 10, true}};
  for (const auto& c : cases) EXPECT_EQ(r.IsPointIn(c.x, c.y), c.inside) << c.x << "," << c.y;

  // An empty or inverted rectangle covers no pixel.
  EXPECT_FALSE(CRect(5, 5, 5, 9).IsPointIn(5, 6));
  EXPECT_FALSE(CRect(9, 5, 5, 9).IsPointIn(6, 6));
}

// The vertical flag follows the signed sizes: height must be greater than width. So -4 wide by 4
// high counts as vertical, 4 by -4 does not, and a square does not either.
TEST(RectTest, EmptinessAndShape) {
  struct Case {
    CRect r;
    bool empty;
    bool vertical;
  } cases[] = {
      {CRect(0, 0, 0, 0), true, false},  {CRect(5, 5, 5, 9), true, true},   {CRect(9, 5, 5, 9), true, true},
      {CRect(5, 9, 9, 5), true, false},  {CRect(0, 0, 1, 1), false, false}, {CRect(0, 0, 2, 3), false, true},
      {CRect(0, 0, 3, 2), false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.r.IsEmpty(), c.empty) << Text(c.r);
    EXPECT_EQ(c.r.IsVertical(), c.vertical) << Text(c.r);
  }
}

TEST(RectTest, SizesWrapInSixteenBits) {
  CRect wide(-32768, 0, 32767, 0);
  EXPECT_EQ(wide.GetWidth(), -1);
  EXPECT_TRUE(wide.IsEmpty());

  CRect r(32000, 0, 32010, 10);
  // 33000 does not fit in 16 bits and becomes 33000 - 65536 = -32536. The right edge wraps the
  // same way to -32526, so the difference is still 10.
  r.Offset(1000, 0);
  EXPECT_EQ(r.fLeft, -32536);
  EXPECT_EQ(r.GetWidth(), 10);
}

TEST(RectTest, IntersectTable) {
  struct Case {
    CRect a, b;
    CRect result;
    bool nonEmpty;
    bool intersects;
  } cases[] = {
      // Overlap.
      {CRect(0, 0, 10, 10), CRect(5, 5, 15, 15), CRect(5, 5, 10, 10), true, true},
      // Contained.
      {CRect(0, 0, 10, 10), CRect(2, 3, 4, 5), CRect(2, 3, 4, 5), true, true},
      // Touching: edges kept, no intersection.
      {CRect(0, 0, 10, 10), CRect(10, 0, 20, 10), CRect(10, 0, 10, 10), false, false},
      {CRect(0, 0, 10, 10), CRect(0, 10, 10, 20), CRect(0, 10, 10, 10), false, false},
      // Apart: an inverted result is cleared.
      {CRect(0, 0, 10, 10), CRect(20, 20, 30, 30), CRect(0, 0, 0, 0), false, false},
      {CRect(0, 0, 10, 10), CRect(20, 0, 30, 10), CRect(0, 0, 0, 0), false, false},
      // One pixel of overlap.
      {CRect(0, 0, 10, 10), CRect(9, 9, 30, 30), CRect(9, 9, 10, 10), true, true},
      // With an empty rectangle: the test looks at the edges only, so an
      // empty rectangle within the other counts as intersecting, while the
      // intersection itself is empty.
      {CRect(0, 0, 10, 10), CRect(5, 5, 5, 5), CRect(5, 5, 5, 5), false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a.DoesIntersect(&c.b), c.intersects) << Text(c.a) << " x " << Text(c.b);
    EXPECT_EQ(c.b.DoesIntersect(&c.a), c.intersects) << Text(c.b) << " x " << Text(c.a);
    // Intersect overwrites its receiver with the larger of the left and top edges and the smaller
    // of the right and bottom ones, so it runs on a copy.
    CRect r = c.a;
    EXPECT_EQ(r.Intersect(c.b), c.nonEmpty) << Text(c.a) << " x " << Text(c.b);
    ExpectRect(r, c.result.fLeft, c.result.fTop, c.result.fRight, c.result.fBottom,
               Text(c.a) + " x " + Text(c.b));
  }
}

// Add takes the outermost of the edges without testing for emptiness. That is why adding (0, 0, 0,
// 0) to (10, 10, 20, 20) stretches it to the origin; code that accumulates bounds must start from
// a real rectangle, not a zeroed one.
TEST(RectTest, AddMakesTheBoundingBoxEvenWithEmptyRectangles) {
  struct Case {
    CRect a, b, result;
  } cases[] = {
      {CRect(0, 0, 10, 10), CRect(5, 5, 20, 15), CRect(0, 0, 20, 15)},
      {CRect(10, 10, 20, 20), CRect(0, 0, 0, 0), CRect(0, 0, 20, 20)},
      {CRect(10, 10, 20, 20), CRect(12, 12, 14, 14), CRect(10, 10, 20, 20)},
      {CRect(-5, 3, 2, 4), CRect(1, -8, 9, 0), CRect(-5, -8, 9, 4)},
  };
  for (const auto& c : cases) {
    CRect r = c.a;
    r.Add(c.b);
    ExpectRect(r, c.result.fLeft, c.result.fTop, c.result.fRight, c.result.fBottom,
               Text(c.a) + " + " + Text(c.b));
  }
}

TEST(RectTest, InsideAndCoincidingEdges) {
  CRect outer(0, 0, 100, 100);
  EXPECT_TRUE(CRect(0, 0, 100, 100).IsCompletelyInside(outer));
  EXPECT_TRUE(CRect(10, 10, 20, 20).IsCompletelyInside(outer));
  EXPECT_FALSE(CRect(-1, 10, 20, 20).IsCompletelyInside(outer));
  EXPECT_FALSE(CRect(10, 10, 101, 20).IsCompletelyInside(outer));
}

// The start is 20 by 20 at (10, 20). Size changes hold the top left corner still, moves without an
// argument shift by the rectangle's own size (10 + 20 = 30), and Grow and Shrink act on both
// opposite edges, so Grow(3) adds 6 to the width. Shrink does not stop at zero: with 15, left
// becomes 25 and right 15.
TEST(RectTest, SizeAndPositionChanges) {
  struct Case {
    const char* name;
    void (*change)(CRect&);
    CRect result;
  } cases[] = {
      {"SetWidth", [](CRect& r) { r.SetWidth(5); }, CRect(10, 20, 15, 40)},
      {"SetHeight", [](CRect& r) { r.SetHeight(5); }, CRect(10, 20, 30, 25)},
      {"SetSize", [](CRect& r) { r.SetSize(1, 2); }, CRect(10, 20, 11, 22)},
      {"Offset", [](CRect& r) { r.Offset(-3, 4); }, CRect(7, 24, 27, 44)},
      {"Position", [](CRect& r) { r.Position(0, 1); }, CRect(0, 1, 20, 21)},
      {"MoveRight(n)", [](CRect& r) { r.MoveRight(2); }, CRect(12, 20, 32, 40)},
      {"MoveLeft(n)", [](CRect& r) { r.MoveLeft(2); }, CRect(8, 20, 28, 40)},
      {"MoveDown(n)", [](CRect& r) { r.MoveDown(2); }, CRect(10, 22, 30, 42)},
      {"MoveUp(n)", [](CRect& r) { r.MoveUp(2); }, CRect(10, 18, 30, 38)},
      {"MoveRight()", [](CRect& r) { r.MoveRight(); }, CRect(30, 20, 50, 40)},
      {"MoveLeft()", [](CRect& r) { r.MoveLeft(); }, CRect(-10, 20, 10, 40)},
      {"MoveDown()", [](CRect& r) { r.MoveDown(); }, CRect(10, 40, 30, 60)},
      {"MoveUp()", [](CRect& r) { r.MoveUp(); }, CRect(10, 0, 30, 20)},
      {"Grow", [](CRect& r) { r.Grow(3); }, CRect(7, 17, 33, 43)},
      {"GrowVertical", [](CRect& r) { r.GrowVertical(3); }, CRect(10, 17, 30, 43)},
      {"GrowHorizontal", [](CRect& r) { r.GrowHorizontal(3); }, CRect(7, 20, 33, 40)},
      {"Shrink", [](CRect& r) { r.Shrink(3); }, CRect(13, 23, 27, 37)},
      {"ShrinkVertical", [](CRect& r) { r.ShrinkVertical(3); }, CRect(10, 23, 30, 37)},
      {"ShrinkHorizontal", [](CRect& r) { r.ShrinkHorizontal(3); }, CRect(13, 20, 27, 40)},
      {"Shrink past empty", [](CRect& r) { r.Shrink(15); }, CRect(25, 35, 15, 25)},
      {"Zero", [](CRect& r) { r.Zero(); }, CRect(0, 0, 0, 0)},
      {"LimitMinSize", [](CRect& r) { r.LimitMinSize(25, 10); }, CRect(10, 20, 35, 40)},
      {"LimitMaxSize", [](CRect& r) { r.LimitMaxSize(25, 10); }, CRect(10, 20, 30, 30)},
      // The maximum below the minimum wins.
      {"LimitSize", [](CRect& r) { r.LimitSize(40, 40, 5, 5); }, CRect(10, 20, 15, 25)},
  };
  for (const auto& c : cases) {
    CRect r(10, 20, 30, 40);
    c.change(r);
    ExpectRect(r, c.result.fLeft, c.result.fTop, c.result.fRight, c.result.fBottom, c.name);
  }
}

TEST(RectTest, PositionKeepsTheSizeMeasuredBeforeTheMove) {
  // Width is 5 - 9 = -4, so right ends at -4. Measured after left had become 0, it would come out
  // as 5.
  CRect inverted(9, 5, 5, 9);
  inverted.Position(0, 0);
  ExpectRect(inverted, 0, 0, -4, 4);

  CRect r(0, 0, 7, 7);
  r.LimitSize(10, 10, 5, 5);
  ExpectRect(r, 0, 0, 5, 5);
}

TEST(RectTest, Untangle) {
  struct Case {
    CRect in, out;
  } cases[] = {
      {CRect(9, 5, 5, 9), CRect(5, 5, 9, 9)},
      {CRect(5, 9, 9, 5), CRect(5, 5, 9, 9)},
      {CRect(9, 9, 5, 5), CRect(5, 5, 9, 9)},
      {CRect(5, 5, 9, 9), CRect(5, 5, 9, 9)},
  };
  for (const auto& c : cases) {
    CRect r = c.in;
    r.Untangle();
    ExpectRect(r, c.out.fLeft, c.out.fTop, c.out.fRight, c.out.fBottom, Text(c.in));
  }
}

// Center adds half the difference in size to the outer corner: (10 - 3) / 2 = 3 gives 103, (10 -
// 20) / 2 = -5 gives 95. The one-axis calls leave the other axis as it was, and the right and
// bottom alignments subtract the rectangle's own size, as in 110 - 3 = 107.
TEST(RectTest, PlacementRelativeToAnotherRectangle) {
  const CRect outer(100, 200, 110, 210);  // 10 x 10
  struct Case {
    const char* name;
    CRect start;
    void (*place)(CRect&, const CRect*);
    CRect result;
  } cases[] = {
      {"Center small", CRect(0, 0, 3, 3), [](CRect& r, const CRect* o) { r.Center(o); },
       CRect(103, 203, 106, 206)},
      // -7 / 2 rounds toward zero to -3.
      {"Center large", CRect(0, 0, 20, 20), [](CRect& r, const CRect* o) { r.Center(o); },
       CRect(95, 195, 115, 215)},
      {"Center 3 in 10 wide", CRect(0, 0, 3, 10), [](CRect& r, const CRect* o) { r.Center(o); },
       CRect(103, 200, 106, 210)},
      {"CenterHorizontally", CRect(1, 2, 4, 5), [](CRect& r, const CRect* o) { r.CenterHorizontally(o); },
       CRect(103, 2, 106, 5)},
      {"CenterVertically", CRect(1, 2, 4, 5), [](CRect& r, const CRect* o) { r.CenterVertically(o); },
       CRect(1, 203, 4, 206)},
      {"AlignLeft", CRect(1, 2, 4, 5), [](CRect& r, const CRect* o) { r.AlignLeft(o); },
       CRect(100, 2, 103, 5)},
      {"AlignTop", CRect(1, 2, 4, 5), [](CRect& r, const CRect* o) { r.AlignTop(o); }, CRect(1, 200, 4, 203)},
      {"AlignRight", CRect(1, 2, 4, 5), [](CRect& r, const CRect* o) { r.AlignRight(o); },
       CRect(107, 2, 110, 5)},
      {"AlignBottom", CRect(1, 2, 4, 5), [](CRect& r, const CRect* o) { r.AlignBottom(o); },
       CRect(1, 207, 4, 210)},
  };
  for (const auto& c : cases) {
    CRect r = c.start;
    c.place(r, &outer);
    ExpectRect(r, c.result.fLeft, c.result.fTop, c.result.fRight, c.result.fBottom, c.name);
  }

  // A 10-wide rectangle in a 3-wide one starts 3 left of it (-7 / 2 is -3).
  CRect narrow(0, 0, 3, 10);
  CRect r(0, 0, 10, 3);
  // Vertically the difference is positive, 7 / 2 = 3, so this one call covers rounding on both
  // sides of zero. A shift instead of a division would round the horizontal offset to -4.
  r.Center(&narrow);
  ExpectRect(r, -3, 3, 7, 6, "Center 10 in 3 wide");
}

// A rectangle that is out is shifted until one column or row overlaps: right goes to 1 or left to
// 99, with the size kept. Merely touching counts as out, since the shared edge covers no common
// pixel.
TEST(RectTest, MoveJustInsideLeavesOnePixelOfOverlap) {
  const CRect bounds(0, 0, 100, 100);
  struct Case {
    CRect start, result;
  } cases[] = {
      {CRect(-50, 10, -20, 30), CRect(-29, 10, 1, 30)},    // out on the left
      {CRect(10, -50, 30, 0), CRect(10, -49, 30, 1)},      // out at the top (touching)
      {CRect(100, 10, 130, 30), CRect(99, 10, 129, 30)},   // out on the right (touching)
      {CRect(10, 150, 30, 170), CRect(10, 99, 30, 119)},   // out at the bottom
      {CRect(-50, -50, -40, -40), CRect(-9, -9, 1, 1)},    // out at a corner
      {CRect(90, 90, 120, 120), CRect(90, 90, 120, 120)},  // already overlapping
  };
  for (const auto& c : cases) {
    CRect r = c.start;
    r.MoveJustInside(&bounds);
    ExpectRect(r, c.result.fLeft, c.result.fTop, c.result.fRight, c.result.fBottom, Text(c.start));
  }
}

TEST(RectTest, MoveJustInsideAssertsWhenNoMoveHelps) {
  const CRect bounds(0, 0, 100, 100);
  testsupport::AssertionRecorder rec;
  // Inverted: moving its right edge in pushes its left edge out, and the
  // move back leaves the right edge out again.
  CRect r(150, 10, -10, 30);
  // Right goes from -10 to 1, a shift of 11 that puts left at 161; bringing left back to 99 is a
  // shift of -62, which ends right at -61.
  r.MoveJustInside(&bounds);
  EXPECT_EQ(rec.Count(), 1);
  ExpectRect(r, 99, 10, -61, 30);
}

TEST(RectTest, MoveCompletelyInside) {
  const CRect bounds(0, 0, 100, 100);
  struct Case {
    CRect start, result;
  } cases[] = {
      {CRect(-10, 20, 10, 40), CRect(0, 20, 20, 40)},   {CRect(20, -10, 40, 10), CRect(20, 0, 40, 20)},
      {CRect(90, 20, 110, 40), CRect(80, 20, 100, 40)}, {CRect(20, 95, 40, 115), CRect(20, 80, 40, 100)},
      {CRect(-10, 95, 10, 115), CRect(0, 80, 20, 100)}, {CRect(0, 0, 100, 100), CRect(0, 0, 100, 100)},
  };
  for (const auto& c : cases) {
    CRect r = c.start;
    r.MoveCompletelyInside(&bounds);
    ExpectRect(r, c.result.fLeft, c.result.fTop, c.result.fRight, c.result.fBottom, Text(c.start));
  }

  // Larger than the bounds: reported, then moved as far as the steps go.
  testsupport::AssertionRecorder rec;
  CRect large(-10, 0, 110, 10);
  // The left step gives 0 to 120, then the right step takes 20 off, so the right edge ends aligned
  // and the left one hangs out. Swapping the steps would give a different result.
  large.MoveCompletelyInside(&bounds);
  EXPECT_EQ(rec.Count(), 1);
  ExpectRect(large, -20, 0, 100, 10);
}

// Packed edges are 16-bit values with the high byte first, in the order left, top, right, bottom;
// 300 is stored as 0x01 0x2C.
TEST(RectTest, PackedForms) {
  const unsigned char packed[] = {0xFF, 0xFF, 0x00, 0x02, 0x01, 0x2C, 0x00, 0x04};
  unsigned char bytes[CRect::kPackedSize] = {};
  CRect(-1, 2, 300, 4).Pack(bytes);
  EXPECT_EQ(std::memcmp(bytes, packed, sizeof packed), 0);

  CRect back;
  back.Unpack(packed);
  ExpectRect(back, -1, 2, 300, 4);

  const unsigned char tlbr[] = {0x00, 0x0A, 0x00, 0x14, 0x00, 0x1E, 0x00, 0x28};
  CRect dialogRect;
  dialogRect.UnpackTLBRRect(tlbr);
  ExpectRect(dialogRect, 20, 10, 40, 30);

  const unsigned char extremes[] = {0x80, 0x00, 0x7F, 0xFF, 0x00, 0x00, 0xFF, 0xFE};
  CRect wide;
  wide.Unpack(extremes);
  ExpectRect(wide, -32768, 32767, 0, -2);
}

TEST(RectTest, PackedFormThroughAStream) {
  CMemoryMedia media(16);
  CRect(-1, 2, 300, 4).Pack(&media);
  CRect(7, 8, 9, 10).Pack(&media);
  EXPECT_EQ(media.GetPos(), 16);
  const unsigned char packed[] = {0xFF, 0xFF, 0x00, 0x02, 0x01, 0x2C, 0x00, 0x04};
  EXPECT_EQ(std::memcmp(media.GetBufferPtr(), packed, sizeof packed), 0);

  // Writing and reading share one position, which stands at the end after two rectangles of 8
  // bytes; without the rewind there would be nothing left to read.
  media.SetPos(0);
  CRect first, second;
  first.Unpack(&media);
  second.Unpack(&media);
  ExpectRect(first, -1, 2, 300, 4);
  ExpectRect(second, 7, 8, 9, 10);
}

TEST(RectTest, TruncatedStreamLeavesTheRectangleAsItWas) {
  CMemoryMedia media(6);
  // Six bytes hold three edges of the four. The fill differs from 1, 2, 3 and 4, so an edge stored
  // before the read failed would show up below.
  std::memset(media.GetBufferPtr(), 0x11, 6);
  CRect r(1, 2, 3, 4);
  testsupport::AssertionRecorder rec;  // the stream reports the overrun too
  EXPECT_THROW(r.Unpack(&media), XRead);
  ExpectRect(r, 1, 2, 3, 4);
}

TEST(RectTest, PlatformRectangleCoversTheSamePixels) {
  CRect fromQt(QRect(10, 20, 5, 6));
  ExpectRect(fromQt, 10, 20, 15, 26);
  EXPECT_EQ(fromQt.MacGetRect(), QRect(10, 20, 5, 6));
  EXPECT_EQ(fromQt.MacGetUpperLeft(), QPoint(10, 20));
  // The lower right point is the excluded corner, one past the last pixel, unlike
  // QRect::bottomRight(), which would give (14, 25).
  EXPECT_EQ(fromQt.MacGetLowerRight(), QPoint(15, 26));
  ExpectRect(CRect(QPoint(1, 2), QPoint(3, 4)), 1, 2, 3, 4);

  // Empty and inverted rectangles give empty platform rectangles, never a
  // turned-around one.
  EXPECT_TRUE(CRect(9, 5, 5, 9).MacGetRect().isEmpty());
  EXPECT_EQ(CRect(9, 5, 5, 9).MacGetRect().normalized().width(), 0);
  EXPECT_TRUE(CRect(5, 5, 5, 9).MacGetRect().isEmpty());

  // The whole 16-bit plane keeps its width at full precision.
  EXPECT_EQ(CRect(-32768, 0, 32767, 1).MacGetRect().width(), 65535);

  CLocalRect local(QRect(0, 0, 2, 2));
  CGlobalRect global(1, 1, 3, 3);
  CLocalRect localCopy = local;
  EXPECT_TRUE(local.IsEqual(&localCopy));
  // Both are 2 by 2, so the position alone tells them apart. The cast to the common base lets a
  // local rectangle be compared with a global one.
  EXPECT_FALSE(global.IsEqual(static_cast<const CRect*>(&local)));
}

TEST(PointTest, ValuesAndPlatformPoint) {
  CPoint p(3, -4);
  EXPECT_EQ(p.GetX(), 3);
  EXPECT_EQ(p.GetY(), -4);
  // A point doubles as a size: the width is fX and the height is fY, so SetSize writes the same
  // two fields.
  EXPECT_EQ(p.GetWidth(), 3);
  EXPECT_EQ(p.GetHeight(), -4);
  p.SetSize(7, 8);
  EXPECT_EQ(p.fX, 7);
  EXPECT_EQ(p.fY, 8);
  p.Position(1, 2);
  CPoint same(1, 2);
  EXPECT_TRUE(p.IsEqual(&same));
  p.Zero();
  EXPECT_EQ(p.fX, 0);
  EXPECT_EQ(p.fY, 0);

  CGlobalPoint fromQt(QPoint(100, 200));
  EXPECT_EQ(fromQt.fX, 100);
  EXPECT_EQ(fromQt.fY, 200);
  EXPECT_EQ(fromQt.MacGetPoint(), QPoint(100, 200));
  CLocalPoint a(1, 2), b(1, 3);
  EXPECT_FALSE(a.IsEqual(&b));
}
