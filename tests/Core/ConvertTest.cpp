/*
 * Pins down the rounding, clamping and edge behaviour of the integer helpers, mostly through
 * tables of inputs and expected results. Three tests finish with an empty range or a zero divisor.
 * There an AssertionRecorder created after the table counts the reports, so the expected single
 * assertion belongs to that last call alone.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "Core/Foundation/Convert.h"
#include "support/AssertionRecorder.h"

using namespace NSRavlin;

namespace {

// What b and c mean depends on the test: bounds for clipping and wrapping, multiplier and divisor
// for scaling. DivideAndRoundUp takes just a and b, so its rows leave c at 0.
struct Case3 {
  int32_t a, b, c;
  int32_t expected;
};

TEST(Convert, MinMaxAbsolute) {
  EXPECT_EQ(Min(3, -2), -2);
  EXPECT_EQ(Max(3, -2), 3);
  EXPECT_EQ(Max(4, 4), 4);
  EXPECT_EQ(AbsoluteValue(-7), 7);
  EXPECT_EQ(AbsoluteValue(7), 7);
  EXPECT_EQ(AbsoluteValue(INT32_MIN), INT32_MIN);  // has no positive counterpart
}

TEST(Convert, ClipValue) {
  const Case3 cases[] = {
      {5, 0, 3, 3}, {-1, 0, 3, 0}, {2, 0, 3, 2},
      {2, 4, 1, 4}, {5, 4, 1, 1},  // low above high: the lower bound is tested first
  };
  for (const auto& c : cases) EXPECT_EQ(ClipValue(c.a, c.b, c.c), c.expected) << c.a << " " << c.b << " " << c.c;
}

TEST(Convert, WrapValue) {
  // The upper bound is exclusive, so 10 in 0..10 wraps to 0. Negative input must not keep the sign
  // of C++'s remainder: -25 % 10 is -5, and adding the range gives 5.
  const Case3 cases[] = {
      {10, 0, 10, 0}, {-1, 0, 10, 9}, {-25, 0, 10, 5}, {25, 0, 10, 5},
      {3, 5, 8, 6},   {5, 5, 8, 5},   {INT32_MIN, 0, 10, 2},
  };
  for (const auto& c : cases) EXPECT_EQ(WrapValue(c.a, c.b, c.c), c.expected) << c.a << " " << c.b << " " << c.c;
  testsupport::AssertionRecorder rec;
  EXPECT_EQ(WrapValue(4, 3, 3), 3);  // an empty range is reported, not divided by
  EXPECT_EQ(rec.Count(), 1);
}

TEST(Convert, ScaleValue) {
  // Halves round towards positive infinity: 2.5 becomes 3, but -2.5 becomes -2.
  const Case3 cases[] = {
      {5, 1, 2, 3}, {-5, 1, 2, -2}, {10, 3, 4, 8}, {7, 1, 1, 7}, {100, 127, 100, 127},
  };
  for (const auto& c : cases) EXPECT_EQ(ScaleValue(c.a, c.b, c.c), c.expected) << c.a << " " << c.b << " " << c.c;
  testsupport::AssertionRecorder rec;
  EXPECT_EQ(ScaleValue(9, 2, 0), 9);
  EXPECT_EQ(rec.Count(), 1);
}

TEST(Convert, Scale32BitValue) {
  // This variant truncates towards zero, so 30 / 4 gives 7 and -30 / 4 gives -7. The row of
  // millions has a product of 10^12, which needs more than 32 bits before the division.
  const Case3 cases[] = {
      {10, 3, 4, 7}, {-10, 3, 4, -7}, {1000000, 1000000, 1000000, 1000000}, {0, 5, 3, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Scale32BitValue(c.a, c.b, c.c), c.expected) << c.a << " " << c.b << " " << c.c;
  const Case3 up[] = {{10, 3, 4, 8}, {8, 3, 4, 6}, {1, 1, 3, 1}, {0, 1, 3, 0}};
  for (const auto& c : up)
    EXPECT_EQ(Scale32BitValueRoundUp(c.a, c.b, c.c), c.expected) << c.a << " " << c.b << " " << c.c;
}

TEST(Convert, ScaleWithFraction) {
  struct Case {
    uint16_t v, div, unit;
    uint16_t whole, fraction;
  } cases[] = {{7, 2, 10, 3, 5}, {8, 2, 10, 4, 0}, {1, 3, 100, 0, 33}, {65535, 65535, 65535, 1, 0}};
  for (const auto& c : cases) {
    // Preset to a value no row expects, so a call that leaves the output unwritten fails. For 7 /
    // 2 in units of 10, the remainder 1 becomes 1 * 10 / 2 = 5.
    uint16_t fraction = 999;
    EXPECT_EQ(ScaleWithFraction(c.v, c.div, c.unit, &fraction), c.whole) << c.v;
    EXPECT_EQ(fraction, c.fraction) << c.v;
  }
}

TEST(Convert, Alignment) {
  struct Case {
    int32_t v, step, down, up;
  } cases[] = {
      {-3, 4, -4, -3}, {7, 4, 4, 8}, {5, 4, 4, 8}, {8, 4, 8, 8},
      {0, 4, 0, 0},    {-8, 4, -8, -8},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AlignValueDownwards(c.v, c.step), c.down) << c.v;
    EXPECT_EQ(AlignValueUpwards(c.v, c.step), c.up) << c.v;
  }
}

TEST(Convert, RoundValue) {
  struct Case {
    // Ties go away from zero: 2 becomes 4 and -2 becomes -4. Both rounding functions must agree on
    // every row.
    int32_t v, step, expected;
  } cases[] = {
      {5, 4, 4}, {6, 4, 8}, {-6, 4, -8}, {-5, 4, -4}, {0, 4, 0}, {2, 4, 4}, {-2, 4, -4},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RoundValue(c.v, static_cast<uint32_t>(c.step)), c.expected) << c.v;
    EXPECT_EQ(AlignValueWithRound(c.v, c.step), c.expected) << c.v;
  }
}

TEST(Convert, DivideAndRoundUp) {
  const Case3 cases[] = {{7, 2, 0, 4}, {8, 2, 0, 4}, {0, 5, 0, 0}, {-7, 2, 0, -3}, {1, 3, 0, 1}};
  for (const auto& c : cases) EXPECT_EQ(DivideAndRoundUp(c.a, c.b), c.expected) << c.a << " " << c.b;
  testsupport::AssertionRecorder rec;
  EXPECT_EQ(DivideAndRoundUp(7, 0), 7);  // divides by 1 instead
  EXPECT_EQ(rec.Count(), 1);
}

TEST(Convert, ToleranceAndOverlap) {
  EXPECT_TRUE(IsValueWithinTolerance(10, 12, 2));
  EXPECT_FALSE(IsValueWithinTolerance(10, 13, 2));
  EXPECT_TRUE(IsValueWithinTolerance(-3, -1, 2));
  // The true difference is 2^32 - 1; in 32-bit arithmetic it would wrap to 1 or -1 and pass as
  // within 5.
  EXPECT_FALSE(IsValueWithinTolerance(INT32_MIN, INT32_MAX, 5));  // no wrap-around

  EXPECT_FALSE(IsOverlap(0, 10, 10, 20));  // touching ranges do not overlap
  EXPECT_TRUE(IsOverlap(0, 11, 10, 20));
  EXPECT_TRUE(IsOverlap(10, 20, 0, 11));
  EXPECT_TRUE(IsOverlap(0, 30, 10, 20));
  EXPECT_FALSE(IsOverlap(20, 30, 0, 10));
}

TEST(Convert, PowersOfTwo) {
  struct Case {
    int32_t v;
    int8_t power;
  } cases[] = {{1, 0}, {2, 1}, {3, 1}, {1024, 10}, {1025, 10}, {0, -1}, {-8, 0}, {INT32_MAX, 30}};
  for (const auto& c : cases) EXPECT_EQ(ToPowerOf2(c.v), c.power) << c.v;

  // Gives the largest power of two not above the value, except that inputs with the top bit set
  // are expected to give 1.
  struct Case2 {
    uint32_t v, expected;
  } longs[] = {{1000, 512}, {0, 0}, {1, 1}, {1024, 1024}, {0x7FFFFFFFu, 0x40000000u}, {0x80000000u, 1}, {0xFFFFFFFFu, 1}};
  for (const auto& c : longs) EXPECT_EQ(LongToPower2(c.v), c.expected) << c.v;
}

}  // namespace
