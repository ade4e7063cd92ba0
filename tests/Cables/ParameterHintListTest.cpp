// The hint list of a canvas: delayed, static and timed hints against the
// tick clock, stacking within a module, and boxes that only grow.
#include <gtest/gtest.h>

#include "Core/Graphics/Bitmap.h"
#include "Core/Graphics/QtGrafPort.h"
#include "Core/Graphics/RGBColor.h"
#include "portable/Cables/ParameterHintList.h"
#include "support/TestClock.h"

namespace {


// Checks the hint list by moving a test clock and calling Idle, after which the tests read which
// hints have appeared or gone. Inserting under a parameter that already has a hint updates that
// hint in place. A tick value of 0 on a hint means static, any other value timed. fA and fB are
// two parameters of one module and serve to provoke stacking, while specs with another module or
// area show what must be left alone.
class HintListTest : public ::testing::Test {
 protected:
  // Sixty ticks make a second, and the integer division drops the fraction: 49 ticks are 816.67
  // ms, and 816 ms would still be tick 48. The extra millisecond gives 817 ms, which reaches 49
  // without reaching 50.
  void Ticks(uint32_t n) { fClock.AdvanceMS(n * 1000 / 60 + 1); }
  testsupport::TestClock fClock;
  CHintViewList fList{nullptr};
  const CParamSpec fA{kPoly, 3, 0};
  const CParamSpec fB{kPoly, 3, 1};
};

TEST_F(HintListTest, DelayedHintShowsOnlyAfterFiftyTicks) {
  fClock.SetMS(10000);
  fList.InsertDelayedHint("64", 100, 100, fA);
  Ticks(49);
  fList.Idle();
  EXPECT_EQ(fList.GetHint(fA), nullptr);
  // The two steps add up to 817 + 34 = 851 ms, or 51 whole ticks, so the delay of fifty is
  // bracketed from both sides.
  Ticks(2);
  fList.Idle();
  ASSERT_NE(fList.GetHint(fA), nullptr);
  EXPECT_EQ(fList.GetHint(fA)->fTick, 0u);  // static
  EXPECT_EQ(fList.GetDelayedHint(), nullptr);
}

TEST_F(HintListTest, LeavingBeforeTheDelayShowsNothingAndClickShowsAtOnce) {
  fClock.SetMS(10000);
  fList.InsertDelayedHint("64", 100, 100, fA);
  fList.RemoveHint(fA);
  Ticks(60);
  fList.Idle();
  EXPECT_EQ(fList.GetHintCount(), 0u);

  fList.InsertDelayedHint("64", 100, 100, fA);
  fList.InsertStaticHint("64", 100, 100, fA);
  EXPECT_EQ(fList.GetDelayedHint(), nullptr);
  EXPECT_NE(fList.GetHint(fA), nullptr);
}

TEST_F(HintListTest, TimedHintStaysWhileRefreshedAndGoesFiftyTicksAfter) {
  fClock.SetMS(10000);
  fList.InsertTimeoutHint("1", 100, 100, fA, false);
  for (int i = 0; i < 4; ++i) {
    // Four rounds of 30 ticks make 120, more than twice the life of a hint, so it survives only
    // because each insertion restarts its time.
    Ticks(30);
    fList.InsertTimeoutHint("2", 100, 100, fA, false);
    fList.Idle();
    ASSERT_NE(fList.GetHint(fA), nullptr) << i;
  }
  Ticks(49);
  fList.Idle();
  EXPECT_NE(fList.GetHint(fA), nullptr);
  Ticks(2);
  fList.Idle();
  EXPECT_EQ(fList.GetHint(fA), nullptr);
  EXPECT_EQ(fList.GetTimeoutHintCount(), 0);
}

TEST_F(HintListTest, TimedHintMadeAtTickZeroStillTimesOut) {
  fClock.SetMS(0);
  fList.InsertTimeoutHint("1", 100, 100, fA, false);
  Ticks(52);  // tick 0 marks static hints, so it counts from tick 1
  fList.Idle();
  EXPECT_EQ(fList.GetHint(fA), nullptr);
}

TEST_F(HintListTest, StaticHintBecomesTimedOnlyByForceOrConversion) {
  fClock.SetMS(10000);
  fList.InsertStaticHint("1", 100, 100, fA);
  fList.InsertTimeoutHint("2", 100, 100, fA, false);
  // With false as its last argument a timed insertion replaces the text but leaves the hint
  // static.
  EXPECT_EQ(fList.GetHint(fA)->fTick, 0u);
  EXPECT_EQ(fList.GetHint(fA)->fText, "2");
  fList.ConvertToTimeoutHint(fA);
  EXPECT_NE(fList.GetHint(fA)->fTick, 0u);
  // Static again when clicked.
  fList.InsertStaticHint("3", 100, 100, fA);
  EXPECT_EQ(fList.GetHint(fA)->fTick, 0u);
  Ticks(100);
  fList.Idle();
  EXPECT_NE(fList.GetHint(fA), nullptr);
}

TEST_F(HintListTest, OverlappingHintsOfOneModuleStackTwoPixelsApart) {
  const CHintView* a = fList.InsertStaticHint("100", 100, 100, fA);
  const CHintView* b = fList.InsertStaticHint("100", 102, 101, fB);
  // The 1 is the difference between the requested heights, 101 and 100. The second box is thus
  // pushed down from its own place by the height of the first plus 2; both hold the same text and
  // have the same height.
  EXPECT_EQ(b->fRect.fTop, a->fRect.fTop + 1 + a->fRect.GetHeight() + 2);
  EXPECT_FALSE(a->fRect.DoesIntersect(&b->fRect));
  // Another module's hint is not moved.
  const CHintView* c = fList.InsertStaticHint("100", 100, 100, CParamSpec(kPoly, 4, 0));
  EXPECT_EQ(c->fRect.fTop, a->fRect.fTop);
}

TEST_F(HintListTest, BoxIsCentredAndNeverShrinks) {
  const CHintView* h = fList.InsertStaticHint("a long value text", 200, 50, fA);
  // A copy, since h points at the hint that the next insertion updates, and comparing the box with
  // itself would prove nothing.
  const NSRavlin::CLocalRect wide = h->fRect;
  EXPECT_NEAR(wide.fLeft + wide.GetWidth() / 2, 200, 1);
  EXPECT_NEAR(wide.fTop + wide.GetHeight() / 2, 50, 1);
  fList.InsertStaticHint("1", 200, 50, fA);
  EXPECT_TRUE(h->fRect.IsEqual(&wide));
  EXPECT_EQ(h->fText, "1");
}

TEST_F(HintListTest, TransposeMovesBoxesAndThePendingPoint) {
  fList.InsertStaticHint("1", 100, 100, fA);
  fList.InsertStaticHint("1", 100, 300, CParamSpec(kMono, 3, 0));
  fList.InsertDelayedHint("2", 10, 10, fB);
  const int16_t top = fList.GetHint(fA)->fRect.fTop;
  fList.TransposeHintsInModule(TPixel{0, 15}, kPoly, 3);
  EXPECT_EQ(fList.GetHint(fA)->fRect.fTop, top + 15);
  fList.Transpose(TPixel{-5, 0});
  // The pending hint has no box yet, so its point moves instead: x goes from 10 to 5.
  EXPECT_EQ(fList.GetDelayedHint()->fX, 5);
  fList.RemoveAllHints();
  EXPECT_EQ(fList.GetHintCount(), 0u);
  EXPECT_EQ(fList.GetDelayedHint(), nullptr);
}

TEST_F(HintListTest, AHintIsABlackAndWhiteFramedMetallicBoxWithItsText) {
  constexpr uint32_t kGround = 0x204060;
  NSRavlin::CBitmap32 bitmap(120, 40);
  bitmap.Erase(NSRavlin::CRGBColor(0x2020, 0x4040, 0x6060));
  const CHintView* hint = fList.InsertStaticHint("127", 60, 20, fA);
  fList.Draw(bitmap);
  auto pixel = [&](int x, int y) {
    return bitmap.MacGetPixMapHandle()->GetPixelRGB(static_cast<int16_t>(x), static_cast<int16_t>(y)) & 0xFFFFFF;
  };
  const NSRavlin::CLocalRect r = hint->fRect;
  for (auto [x, y] : {std::pair{r.fLeft, r.fTop}, {r.fRight - 1, r.fBottom - 1}, {r.fLeft + 5, r.fBottom - 1}})
    EXPECT_EQ(pixel(x, y), 0x000000u) << x << "," << y;
  EXPECT_EQ(pixel(r.fLeft + 1, r.fTop + 1), 0xFFFFFFu);
  EXPECT_EQ(pixel(r.fRight - 2, r.fBottom - 2), 0xFFFFFFu);
  EXPECT_EQ(pixel(r.fLeft + 2, r.fTop + 2), 0xDEDEDEu);
  // Outside the box nothing changed; inside, the text is dark on metal.
  EXPECT_EQ(pixel(r.fLeft - 1, r.fTop), kGround);
  EXPECT_EQ(pixel(r.fRight, r.fBottom - 1), kGround);
  EXPECT_EQ(pixel(r.fLeft, r.fBottom), kGround);
  int dark = 0;
  for (int y = r.fTop + 2; y < r.fBottom - 2; ++y)
    for (int x = r.fLeft + 2; x < r.fRight - 2; ++x) dark += pixel(x, y) != 0xDEDEDEu;
  EXPECT_GT(dark, 0);
}

}  // namespace
