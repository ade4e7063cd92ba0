/*
 * Checks CRegion as a set of pixels, and CPixelRegion and CPixelRect beside it. A typical test
 * builds a region from a rectangle, applies an operation, then asks IsPointIn about pixels near
 * the expected edges instead of comparing shapes. Further tests follow the native QRegion pointer
 * as it is adopted, detached and deleted, since a region that has given it up answers with
 * assertion reports. The batch test runs the same cuts through two regions, one of them with a
 * batch open, and demands equal results even in the middle of the batch.
 */
#include <gtest/gtest.h>

#include <QRegion>
#include <vector>

#include "Core/Foundation/Rect.h"
#include "Core/Graphics/PortRegion.h"
#include "Core/Platform/QtPixelGeometry.h"
#include "support/AssertionRecorder.h"

using namespace NSRavlin;

namespace {

struct Probe {
  int16_t x, y;
  bool inside;
};

void ExpectPixels(const CRegion& region, std::initializer_list<Probe> probes, const char* what) {
  for (const auto& p : probes)
    EXPECT_EQ(region.IsPointIn(p.x, p.y), p.inside) << what << " at " << p.x << "," << p.y;
}

}  // namespace

TEST(RegionTest, RectangleRegionCoversHalfOpenPixels) {
  CRect r(10, 10, 20, 20);
  CRegion region(&r);
  EXPECT_FALSE(region.IsEmpty());
  ExpectPixels(region,
               {{11, 11, true},
                {19, 19, true},
                {10, 10, true},
                {9, 9, false},
                {20, 20, false},
                {21, 21, false},
                {20, 15, false}},
               "rect");
}

TEST(RegionTest, EmptyAndInvertedRectanglesAddNoPixel) {
  CRegion fresh;
  EXPECT_TRUE(fresh.IsEmpty());

  const CRect cases[] = {CRect(0, 0, 0, 0), CRect(5, 5, 5, 9), CRect(9, 5, 5, 9), CRect(5, 9, 9, 5)};
  for (const auto& rect : cases) {
    CRegion region(&rect);
    EXPECT_TRUE(region.IsEmpty()) << rect.fLeft << "," << rect.fTop << "," << rect.fRight << ","
                                  << rect.fBottom;
    region.OrRectangle(&rect);
    EXPECT_TRUE(region.IsEmpty());
    // (6, 6) lies between the crossed edges of the inverted cases, so it would be covered if the
    // constructor or OrRectangle put the edges in order first.
    EXPECT_FALSE(region.IsPointIn(6, 6));

    CRect big(0, 0, 100, 100);
    CRegion whole(&big);
    EXPECT_FALSE(whole.DoesRectangleIntersect(&rect));
    whole.InvertRectangle(&rect);  // xor with nothing changes nothing
    EXPECT_TRUE(whole.IsPointIn(6, 6));
  }
}

TEST(RegionTest, SetOperationsTable) {
  const CRect base(10, 10, 20, 20);
  struct Case {
    const char* name;
    // Each entry changes a fresh region over (10, 10, 20, 20); the probes mostly pick pixels close
    // to the new edges, where an edge off by one shows.
    void (*apply)(CRegion&);
    std::vector<Probe> probes;
    bool empty;
  } cases[] = {
      {"xor with a larger rectangle",
       [](CRegion& r) {
         CRect o(0, 0, 30, 30);
         r.InvertRectangle(&o);
       },
       {{9, 9, true}, {21, 21, true}, {11, 11, false}, {19, 19, false}, {30, 30, false}},
       false},
      {"and with an inner rectangle",
       [](CRegion& r) {
         CRect o(13, 13, 17, 17);
         r.AndRectangle(&o);
       },
       {{14, 14, true}, {16, 16, true}, {12, 12, false}, {18, 18, false}, {17, 17, false}},
       false},
      {"and with a rectangle apart",
       [](CRegion& r) {
         CRect o(30, 30, 40, 40);
         r.AndRectangle(&o);
       },
       {{15, 15, false}},
       true},
      {"and with a tall strip",
       [](CRegion& r) {
         CRect o(12, 12, 17, 500);
         r.AndRectangle(&o);
       },
       {{16, 19, true}, {5, 5, false}, {25, 5, false}, {11, 15, false}},
       false},
      {"or with a rectangle apart",
       [](CRegion& r) {
         CRect o(30, 30, 40, 40);
         r.OrRectangle(&o);
       },
       {{15, 15, true}, {35, 35, true}, {25, 25, false}},
       false},
      {"subtract a middle",
       [](CRegion& r) {
         // The hole takes columns and rows 12 to 17; pixel 18 stays because the right and bottom
         // edges are excluded.
         CRect o(12, 12, 18, 18);
         r.SubRectangle(&o);
       },
       {{11, 11, true}, {18, 18, true}, {12, 12, false}, {17, 17, false}},
       false},
      {"subtract everything",
       [](CRegion& r) {
         CRect o(0, 0, 50, 50);
         r.SubRectangle(&o);
       },
       {{15, 15, false}},
       true},
      {"set to another rectangle",
       [](CRegion& r) {
         CRect o(0, 0, 2, 2);
         r.SetRectangle(&o);
       },
       {{1, 1, true}, {15, 15, false}},
       false},
      {"empty", [](CRegion& r) { r.Empty(); }, {{15, 15, false}}, true},
      {"offset",
       [](CRegion& r) { r.Offset(-10, 5); },
       {{0, 15, true}, {9, 24, true}, {10, 15, false}, {0, 14, false}},
       false},
      {"or with a region",
       [](CRegion& r) {
         CRect o(20, 10, 30, 20);
         CRegion other(&o);
         r.OrRegion(&other);
       },
       {{25, 15, true}, {19, 15, true}, {30, 15, false}},
       false},
      {"and with a region",
       [](CRegion& r) {
         CRect o(15, 15, 25, 25);
         CRegion other(&o);
         r.AndRegion(&other);
       },
       {{15, 15, true}, {14, 15, false}, {20, 20, false}},
       false},
      {"subtract a region",
       [](CRegion& r) {
         CRect o(15, 0, 25, 50);
         CRegion other(&o);
         r.SubRegion(&other);
       },
       {{14, 15, true}, {15, 15, false}},
       false},
      {"xor with itself",
       [](CRegion& r) {
         CRegion copy(r);
         r.InvertRegion(&copy);
       },
       {{15, 15, false}},
       true},
  };
  for (const auto& c : cases) {
    CRegion region(&base);
    c.apply(region);
    EXPECT_EQ(region.IsEmpty(), c.empty) << c.name;
    for (const auto& p : c.probes)
      EXPECT_EQ(region.IsPointIn(p.x, p.y), p.inside) << c.name << " at " << p.x << "," << p.y;
  }
}

TEST(RegionTest, OverlapAndIntersectionQueries) {
  // The rectangle touching shares the edge at x = 20 with a, but a ends at column 19 and touching
  // begins at 20, so they have no common pixel.
  CRect a(10, 10, 20, 20), b(15, 15, 25, 25), apart(30, 30, 40, 40), touching(20, 10, 30, 20);
  CRegion ra(&a), rb(&b), rApart(&apart), rTouching(&touching);
  EXPECT_TRUE(ra.DoesRegionsOverlap(&rb));
  EXPECT_FALSE(ra.DoesRegionsOverlap(&rApart));
  EXPECT_FALSE(ra.DoesRegionsOverlap(&rTouching));
  EXPECT_TRUE(ra.DoesRectangleIntersect(&b));
  EXPECT_FALSE(ra.DoesRectangleIntersect(&apart));
  EXPECT_FALSE(ra.DoesRectangleIntersect(&touching));
  // The query leaves both regions as they were.
  EXPECT_TRUE(ra.IsPointIn(11, 11));
  EXPECT_TRUE(rb.IsPointIn(24, 24));
}

TEST(RegionTest, MovedRegionStopsAndStartsOverlapping) {
  CRect r(10, 10, 20, 20);
  CRegion fixed(&r), moving(&r);
  EXPECT_TRUE(fixed.DoesRegionsOverlap(&moving));
  // The moved region covers 25 to 34 against 10 to 19. The answer has to follow the move, so a
  // bounding box or result kept from the earlier query would fail here.
  moving.Offset(15, 15);
  EXPECT_FALSE(fixed.DoesRegionsOverlap(&moving));
  moving.Offset(-15, -15);
  EXPECT_TRUE(fixed.DoesRegionsOverlap(&moving));
}

TEST(RegionTest, CopyIsIndependent) {
  CRect r(0, 0, 10, 10);
  CRegion original(&r);
  CRegion copy(original);
  copy.Offset(100, 0);
  EXPECT_TRUE(original.IsPointIn(5, 5));
  EXPECT_FALSE(copy.IsPointIn(5, 5));
  EXPECT_TRUE(copy.IsPointIn(105, 5));
  EXPECT_NE(original.GetNative(), copy.GetNative());
}

TEST(RegionTest, NativeRegionOwnership) {
  CRect r(0, 0, 4, 4);
  // The caller owns this pointer until a CRegion adopts it; after the inner scope it dangles and
  // must not be used or deleted again.
  QRegion* native = CRegion::CreateNativeRegion(&r);
  EXPECT_EQ(native->boundingRect(), QRect(0, 0, 4, 4));
  {
    CRegion adopted(native);  // disposes of it at the end of the scope
    EXPECT_EQ(adopted.GetNative(), native);
    EXPECT_TRUE(adopted.IsPointIn(3, 3));
  }

  QRegion* detached = nullptr;
  {
    CRegion region(&r);
    // Ownership passes back to the test, so the region's destructor must leave the object alone,
    // and the test has to delete it.
    detached = region.DetachNative();
  }
  ASSERT_NE(detached, nullptr);
  EXPECT_TRUE(detached->contains(QPoint(1, 1)));
  CRegion::DeleteNativeRegion(detached);
}

TEST(RegionTest, DetachedRegionRefusesWork) {
  CRect r(0, 0, 4, 4);
  CRegion region(&r);
  QRegion* native = region.DetachNative();
  CRegion other(&r);
  {
    testsupport::AssertionRecorder rec;
    region.OrRectangle(&r);
    region.Offset(1, 1);
    EXPECT_FALSE(region.IsPointIn(1, 1));
    other.AndRegion(&region);
    // Four calls meet the detached region, three as receiver and one as operand, so at least four
    // reports are expected; the lower bound leaves room for a call that reports more than once.
    EXPECT_GE(rec.Count(), 4);
  }
  // The other region was not touched by the refused operation.
  EXPECT_TRUE(other.IsPointIn(1, 1));
  CRegion::DeleteNativeRegion(native);
}

TEST(RegionTest, WindowSizedRegionsStayCheap) {
  // Many small invalidations joined into one region, then clipped, as the
  // update cycle does.
  CRegion region;
  // The grid has 50 by 50 cells of 10 by 10 pixels, with gaps of 6 columns and 2 rows, so the
  // cells cannot merge into a single rectangle.
  for (int16_t y = 0; y < 600; y += 12)
    for (int16_t x = 0; x < 800; x += 16) {
      CRect cell(x, y, static_cast<int16_t>(x + 10), static_cast<int16_t>(y + 10));
      region.OrRectangle(&cell);
    }
  CRect clip(100, 100, 300, 300);
  region.AndRectangle(&clip);
  // Column 112 is 7 * 16 and row 108 is 9 * 12, the first pixel of a cell. Column 110 falls in the
  // gap from 106 to 111, and (400, 400) was in a cell until the clip removed it.
  EXPECT_TRUE(region.IsPointIn(112, 108));
  EXPECT_FALSE(region.IsPointIn(110, 108));
  EXPECT_FALSE(region.IsPointIn(400, 400));
}

// Cuts gathered in a batch leave the same set as cuts taken one by one,
// and the set is right whenever it is read while the batch is open.
TEST(RegionTest, BatchedCutsLeaveTheSameSet) {
  const CRect whole(0, 0, 400, 300);
  CRegion oneByOne(&whole);
  CRegion batched(&whole);
  std::vector<CRect> cuts;
  // A fixed seed repeats the same sequence, so a failing cut can be reproduced. The arithmetic is
  // unsigned because the product overflows, which is defined for unsigned values but not for
  // signed ones.
  uint32_t seed = 12345;
  auto next = [&seed](int range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int16_t>((seed >> 16) % static_cast<uint32_t>(range));
  };
  for (int i = 0; i < 300; ++i) {
    const int16_t x = next(420), y = next(320);
    // Overlapping, abutting, outside, empty and inverted ones alike.
    cuts.emplace_back(x, y, static_cast<int16_t>(x + next(60) - 5), static_cast<int16_t>(y + next(40) - 5));
  }
  {
    // The inner scope matters: the batches close at its end, and the checks after it see the
    // region with the batch finished.
    CRegion::CCutBatch batch(&batched);
    CRegion::CCutBatch second(&batched);  // a second batch changes nothing
    for (size_t i = 0; i < cuts.size(); ++i) {
      oneByOne.SubRectangle(&cuts[i]);
      // Every third cut goes in as a region of two rectangles, so both ways of cutting are mixed
      // in one batch. The one-by-one side takes the same two; the next round cuts the second
      // again, which changes nothing.
      if (i % 3 == 0) {
        CRegion piece(&cuts[i]);
        piece.OrRectangle(&cuts[(i + 1) % cuts.size()]);
        batched.SubRegion(&piece);
        oneByOne.SubRectangle(&cuts[(i + 1) % cuts.size()]);
      } else {
        batched.SubRectangle(&cuts[i]);
      }
      // Reading in mid-batch must give the set with the cuts made so far, through the native
      // region as well as through a copy.
      if (i == 150) {
        EXPECT_EQ(*batched.GetNative(), *oneByOne.GetNative()) << "read while the batch is open";
        const CRegion copy(batched);
        EXPECT_EQ(*copy.GetNative(), *oneByOne.GetNative());
      }
    }
    EXPECT_EQ(batched.IsEmpty(), oneByOne.IsEmpty());
  }
  EXPECT_EQ(*batched.GetNative(), *oneByOne.GetNative());
  for (int16_t y = 0; y < 300; y += 7)
    for (int16_t x = 0; x < 400; x += 5) ASSERT_EQ(batched.IsPointIn(x, y), oneByOne.IsPointIn(x, y)) << x << "," << y;

  // Once the batch is closed, cuts are taken at once again.
  const CRect corner(0, 0, 400, 300);
  batched.SubRectangle(&corner);
  EXPECT_TRUE(batched.IsEmpty());
}

// The raster's rectangles cover the pixels the framework's rectangles do,
// the way the platform rectangles always did.
TEST(RasterRegionTest, PixelRectanglesCoverTheFrameworkRectanglesPixels) {
  const CRect cases[] = {{10, 20, 15, 26}, {0, 0, 0, 0},   {5, 5, 5, 9},
                         {9, 5, 5, 9},     {-3, -4, 2, 1}, {-32768, 0, 32767, 1}};
  for (const CRect& r : cases) {
    const CPixelRect pixels = CPixelRect::FromRect(r);
    EXPECT_EQ(pixels, ToPixelRect(r.MacGetRect()))
        << r.fLeft << "," << r.fTop << "," << r.fRight << "," << r.fBottom;
    // Converting back is checked for rectangles with pixels; for empty ones the original edges are
    // not required to survive.
    if (!pixels.IsEmpty()) {
      EXPECT_TRUE(pixels.ToRect().IsEqual(&r));
    }
  }
  EXPECT_EQ(CPixelRect::FromRect(CRect(-32768, 0, 32767, 1)).Width(), 65535);
  // 32-bit edges: a rectangle past the 16-bit plane keeps its pixels.
  EXPECT_EQ(CPixelRect(32000, 0, 1000, 1).Right(), 33000);
  EXPECT_EQ(ToQRect(CPixelRect(3, 4, 5, 6)), QRect(3, 4, 5, 6));
}

TEST(RasterRegionTest, RegionsAreValuesAndMeetTheFrameworkRegions) {
  CPixelRegion a(CPixelRect(0, 0, 10, 10));
  CPixelRegion b = a;
  // MacGetRegion gives access to the region itself, not a copy, so the shift changes b; a must not
  // follow although b was made from it.
  b.MacGetRegion().translate(100, 0);  // the copy changes alone
  EXPECT_EQ(a.BoundingRect(), CPixelRect(0, 0, 10, 10));
  EXPECT_EQ(b.BoundingRect(), CPixelRect(100, 0, 10, 10));
  EXPECT_TRUE(a.Intersected(b).IsEmpty());
  EXPECT_EQ(CPixelRegion().BoundingRect(), CPixelRect());
  EXPECT_EQ(a.Intersected(CPixelRect(5, 5, 20, 20)).BoundingRect(), CPixelRect(5, 5, 5, 5));
  EXPECT_TRUE(a.Intersects(CPixelRect(9, 9, 1, 1)));
  EXPECT_FALSE(a.Intersects(CPixelRect(10, 0, 5, 5)));  // touching only
  a = b;
  EXPECT_EQ(a, b);

  // A framework region takes the raster's pixels and gives them back.
  CRegion region(CPixelRegion(CPixelRect(2, 3, 4, 5)));
  // Four columns from 2 and five rows from 3 end at pixel (5, 7); column 6 is the first one
  // outside.
  EXPECT_TRUE(region.IsPointIn(5, 7));
  EXPECT_FALSE(region.IsPointIn(6, 7));
  EXPECT_EQ(region.GetPixels(), CPixelRegion(CPixelRect(2, 3, 4, 5)));
  QRegion* native = region.DetachNative();
  {
    testsupport::AssertionRecorder rec;
    // After the detach there are no pixels to hand out: GetPixels reports once and gives an empty
    // region.
    EXPECT_TRUE(region.GetPixels().IsEmpty());
    EXPECT_EQ(rec.Count(), 1);
  }
  CRegion::DeleteNativeRegion(native);
}
