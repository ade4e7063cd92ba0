// The graphs' drawing primitives and every graph kind, read back from the
// shared scratch bitmap pixel by pixel.

#include "Graphs/GraphTestSupport.h"
#include "support/AssertionRecorder.h"

using namespace graphtest;

namespace {

// A bare graph: the primitives on the scratch bitmap.
class CPadGraph : public CPnlGraphABC {
 public:
  CPadGraph(CGroupView* parent, int x, int y, int w = 40, int h = 30) : CPnlGraphABC(parent, x, y, 0) {
    SetSize(static_cast<int16_t>(w), static_cast<int16_t>(h));
  }
  void UpdateGraphics() override {}
  void Draw() override { EndGraph(BeginGraph()); }
  void Clear() {
    const CLocalRect all(0, 0, kScratchWidth, kScratchHeight);
    GetScratchPad()->DrawRect(&all, kGraphBackColor);
  }
};

class GraphPrimitivesTest : public GraphTest {
 protected:
  void SetUp() override {
    GraphTest::SetUp();
    pad = std::make_unique<CPadGraph>(box.get(), 10, 10);
    pad->Clear();
  }
  void TearDown() override {
    pad.reset();
    GraphTest::TearDown();
  }
  int CountColour(Rgb c) {
    int n = 0;
    for (int y = 0; y < CPnlGraphABC::kScratchHeight; ++y)
      for (int x = 0; x < CPnlGraphABC::kScratchWidth; ++x) n += Scratch(x, y) == c;
    return n;
  }
  std::unique_ptr<CPadGraph> pad;
};

TEST_F(GraphPrimitivesTest, RoundTruncatesAfterAddingAHalf) {
  struct {
    float v;
    int expected;
  } const cases[] = {{2.5f, 3}, {-0.5f, 0}, {-1.7f, -1}, {-0.7f, 0}, {0.49f, 0}, {13.6f, 14}};
  for (const auto& c : cases) EXPECT_EQ(c.expected, CPnlGraphABC::round(c.v)) << c.v;
}

TEST_F(GraphPrimitivesTest, ChooseGivesTheCubicWeightsThatSumToOne) {
  const float expected[4] = {1, 3, 3, 1};
  for (unsigned char i = 0; i < 4; ++i) EXPECT_EQ(expected[i], CPnlGraphABC::Choose(3, i));
  EXPECT_EQ(1u, CPnlGraphABC::Faculty(0));
  EXPECT_EQ(1.0, CPnlGraphABC::Exp(0.3f, 0));
  for (float t = 0.1f; t < 1.0f; t = static_cast<float>(t + 0.1)) {
    float sum = 0;
    for (unsigned char i = 0; i < 4; ++i) sum += CPnlGraphABC::Bernstein(t, i);
    EXPECT_NEAR(1.0f, sum, 1e-6f) << t;
  }
}

TEST_F(GraphPrimitivesTest, BezierSegmentIsTenPiecesEndingOnItsLastPoint) {
  const TPixel curve[4] = {{2, 20}, {10, 0}, {30, 40}, {37, 5}};
  uint32_t before = CPnlGraphABC::GetLineCount();
  pad->BorderBezier(curve);
  EXPECT_EQ(10u, CPnlGraphABC::GetLineCount() - before);
  EXPECT_EQ(37, pad->GetPenPosition().x);
  EXPECT_EQ(5, pad->GetPenPosition().y);
  EXPECT_EQ(kBlack, Scratch(37, 5));
  EXPECT_EQ(kBlack, Scratch(2, 20));

  pad->Clear();
  const TPixel dot[4] = {{7, 8}, {7, 8}, {7, 8}, {7, 8}};
  before = CPnlGraphABC::GetLineCount();
  pad->SingleBezier(dot);
  EXPECT_EQ(10u, CPnlGraphABC::GetLineCount() - before);
  EXPECT_EQ(1, CountColour(kGreen));
  EXPECT_EQ(kGreen, Scratch(7, 8));
}

TEST_F(GraphPrimitivesTest, PolyBezierChainsSegmentsOfThreePoints) {
  const TPixel points[7] = {{0, 0}, {5, 0}, {10, 5}, {10, 10}, {10, 15}, {15, 20}, {20, 20}};
  uint32_t before = CPnlGraphABC::GetLineCount();
  pad->BorderPolyBezier(points, 4);
  EXPECT_EQ(10u, CPnlGraphABC::GetLineCount() - before);
  EXPECT_EQ(10, pad->GetPenPosition().x);
  before = CPnlGraphABC::GetLineCount();
  pad->BorderPolyBezier(points, 7);
  EXPECT_EQ(20u, CPnlGraphABC::GetLineCount() - before);
  EXPECT_EQ(20, pad->GetPenPosition().x);
  EXPECT_EQ(20, pad->GetPenPosition().y);

  // From the pen: the first piece starts where the pen stands.
  pad->Clear();
  pad->MoveTo(30, 2);
  const TPixel to[3] = {{30, 2}, {30, 12}, {30, 12}};
  before = CPnlGraphABC::GetLineCount();
  pad->SinglePolyBezierTo(to, 3);
  EXPECT_EQ(10u, CPnlGraphABC::GetLineCount() - before);
  for (int y = 2; y <= 12; ++y) EXPECT_EQ(kGreen, Scratch(30, y)) << y;
}

TEST_F(GraphPrimitivesTest, PolyBezierOfAWrongCountAsserts) {
  testsupport::AssertionRecorder asserts;
  const TPixel points[5] = {};
  pad->BorderPolyBezier(points, 5);
  pad->BorderPolyBezierTo(points, 4);
  EXPECT_EQ(2u, asserts.Count());
}

TEST_F(GraphPrimitivesTest, FillCoversEverythingBelowTheFirstBlackOrShadePixelOfAColumn) {
  pad->MoveTo(0, 2);
  pad->BackLineTo(10, 2);  // a grid line above the curve
  pad->MoveTo(0, 8);
  pad->BackLineTo(10, 8);  // and one below it
  pad->MoveTo(2, 4);
  pad->BorderLineTo(2, 4);
  pad->MoveTo(4, 5);
  pad->LineTo(4, 5, CPnlGraphABC::kGraphShadeColor);
  pad->MoveTo(2, 6);
  pad->SingleLineTo(2, 6);  // a green pixel under the curve
  pad->MoveTo(2, 10);
  pad->BorderLineTo(2, 10);  // a second black pixel stays black
  pad->FillUnderGraph(10, 12);
  EXPECT_EQ(kGrey, Scratch(2, 2));
  EXPECT_EQ(kBack, Scratch(2, 3));
  EXPECT_EQ(kBlack, Scratch(2, 4));
  EXPECT_EQ(kFill, Scratch(2, 5));
  EXPECT_EQ(kFill, Scratch(2, 6));
  EXPECT_EQ(kFill, Scratch(2, 8));
  EXPECT_EQ(kBlack, Scratch(2, 10));
  EXPECT_EQ(kFill, Scratch(2, 11));
  EXPECT_EQ(kBack, Scratch(2, 12));  // below the block
  EXPECT_EQ(kShade, Scratch(4, 5));
  EXPECT_EQ(kFill, Scratch(4, 6));
  // Columns without a black or shade pixel are untouched.
  EXPECT_EQ(kGrey, Scratch(6, 8));
  EXPECT_EQ(kBack, Scratch(6, 9));
}

TEST_F(GraphPrimitivesTest, FillIsLimitedToTheScratchBitmap) {
  pad->MoveTo(199, 0);
  pad->BorderLineTo(199, 0);
  pad->FillUnderGraph(60000, 60000);
  EXPECT_EQ(kFill, Scratch(199, 99));
  EXPECT_EQ(kBack, Scratch(198, 99));
}

TEST_F(GraphPrimitivesTest, ArcWithEqualAnglesDrawsOnlyTheJoins) {
  pad->MoveTo(5, 5);
  const uint32_t before = CPnlGraphABC::GetLineCount();
  pad->ArcTo(0, 0, 20, 20, 20, 10, 30, 10, 15, 15);
  EXPECT_EQ(1u, CPnlGraphABC::GetLineCount() - before);
  EXPECT_EQ(15, pad->GetPenPosition().x);
  // A quarter arc takes about twenty steps and ends on the final point.
  pad->MoveTo(10, 0);
  const uint32_t arcStart = CPnlGraphABC::GetLineCount();
  pad->ArcTo(0, 0, 20, 20, 10, 0, 20, 10, 20, 10);
  EXPECT_GE(CPnlGraphABC::GetLineCount() - arcStart, 20u);
  EXPECT_EQ(20, pad->GetPenPosition().x);
  EXPECT_EQ(10, pad->GetPenPosition().y);
}

TEST_F(GraphPrimitivesTest, GraphLargerThanTheScratchBitmapShowsWhatItHolds) {
  CPadGraph big(box.get(), 0, 0, 260, 130);
  big.Draw();
  // The item stands at (-1, -1): its inner area starts at the window's corner.
  EXPECT_EQ(kBack, At(199, 50));
  EXPECT_NE(kBack, At(200, 50));  // beyond the bitmap: untouched
  EXPECT_EQ(kBack, At(50, 99));
  EXPECT_NE(kBack, At(50, 100));
}

TEST_F(GraphPrimitivesTest, InitTwiceAssertsAndKeepsTheBitmap) {
  testsupport::AssertionRecorder asserts;
  CBitmap32* pad0 = CPnlGraphABC::GetScratchPad();
  CPnlGraphABC::InitBitmaps();
  EXPECT_EQ(1u, asserts.Count());
  EXPECT_EQ(pad0, CPnlGraphABC::GetScratchPad());
}

// ---------------------------------------------------------------- filters

TEST_F(GraphTest, LowPassAtCutoffZeroLeavesTheRightColumnsUnfilled) {
  // Frequency, Resonance, Type (LP), Gain comp, Slope (12), Bypass.
  auto g = Place<CPnlNormalFilterGraph>(*box, {0, 0, 0, 0, 0, 0});
  EXPECT_EQ(28, g->GetPenPosition().x);
  EXPECT_EQ(34, g->GetPenPosition().y);
  EXPECT_EQ(kBlack, Scratch(0, 14));
  EXPECT_EQ(kFill, Scratch(5, 20));
  for (int x = 28; x < 54; ++x) {
    EXPECT_EQ(kGrey, Scratch(x, 14)) << x;
    EXPECT_EQ(kBack, Scratch(x, 30)) << x;
  }
}

TEST_F(GraphTest, BypassedFilterIsAFilledStraightLine) {
  auto g = Place<CPnlNormalFilterGraph>(*box, {64, 100, 2, 1, 1, 1});
  for (int x = 0; x < 54; x += 7) {
    EXPECT_EQ(kBack, Scratch(x, 13));
    EXPECT_EQ(kBlack, Scratch(x, 14));
    EXPECT_EQ(kFill, Scratch(x, 33));
  }
}

TEST_F(GraphTest, CompensatedResonanceLowersThePassBand) {
  auto g = Place<CPnlNormalFilterGraph>(*box, {127, 127, 0, 1, 0, 0});
  EXPECT_EQ(kBlack, Scratch(0, 21));  // y0 14 + 7
  EXPECT_EQ(kGrey, Scratch(0, 14));
  g.Set({127, 127, 0, 0, 0, 0});
  EXPECT_EQ(kBlack, Scratch(0, 14));
}

TEST_F(GraphTest, UnknownFilterTypeDrawsNoCurve) {
  auto g = Place<CPnlNormalFilterGraph>(*box, {64, 64, 4, 0, 0, 0});
  for (int x = 0; x < 54; x += 5) {
    EXPECT_EQ(kGrey, Scratch(x, 14));
    EXPECT_EQ(kBack, Scratch(x, 20));
  }
}

TEST_F(GraphTest, ClassicFilterKeepsItsLowPassShape) {
  // Frequency, Resonance, Slope (18), Bypass.
  auto g = Place<CPnlClassicFilterGraph>(*box, {0, 0, 1, 0});
  EXPECT_EQ(1, g->fType);
  EXPECT_EQ(18, g->fRollOff);
  EXPECT_EQ(-17 + 57 - 18, g->GetPenPosition().x);
}

TEST_F(GraphTest, ShelvingHiAtFullGainRunsThirteenPixelsAboveTheMiddle) {
  // Freq, Gain, Shelving (Hi).
  auto g = Place<CPnlEqHiLoGraph>(*box, {0, 127, 1});
  EXPECT_EQ(kBlack, Scratch(53, 2));
  EXPECT_EQ(kFill, Scratch(53, 3));
  EXPECT_EQ(kBack, Scratch(53, 1));
  EXPECT_EQ(kBlack, Scratch(0, 15));
}

TEST_F(GraphTest, MidEqAtZeroGainIsFlat) {
  auto g = Place<CPnlEqMidGraph>(*box, {64, 64, 127});
  for (int x = 0; x < 54; ++x) {
    EXPECT_EQ(kBack, Scratch(x, 14)) << x;
    EXPECT_EQ(kBlack, Scratch(x, 15)) << x;
  }
}

TEST_F(GraphTest, PhaserFeedbackAbove76LiftsTheLine) {
  // Spread, Feedback, Peaks.
  auto g = Place<CPnlPhaserGraph>(*box, {100, 76, 2});
  const TPixel at76 = g->GetPenPosition();
  g.Set({100, 77, 2});
  EXPECT_EQ(at76.x, g->GetPenPosition().x);
  EXPECT_EQ(at76.y, g->GetPenPosition().y);
  g.Set({0, 20, 5});  // every lobe collapses onto one column
  EXPECT_EQ(kBlack, Scratch(0, 16));
}

TEST_F(GraphTest, OutOfRangeChoicesDrawAsTheirLastKnownCase) {
  // More peaks than the lobe table holds draw as five (no read past it).
  auto phaser = Place<CPnlPhaserGraph>(*box, {100, 40, 5});
  const TPixel five = phaser->GetPenPosition();
  phaser.Set({100, 40, 127});
  EXPECT_EQ(five.x, phaser->GetPenPosition().x);
  EXPECT_EQ(five.y, phaser->GetPenPosition().y);
  // A sustain place above 4 draws no plateau.
  auto multi = Place<CPnlMultiEnvGraph>(*box, {127, 100, 64, 20, 0, 0, 0, 0, 0, 9, 2});
  for (int x = 0; x < 82; ++x) EXPECT_NE(kSustain, Scratch(x, 13)) << x;
}

TEST_F(GraphTest, VocoderDrawsOneLinePerPatchedBand) {
  std::vector<int> bands(16, 0);
  auto g = Place<CPnlVocoderGraph>(*box, bands);
  for (int y = 0; y < 45; ++y)
    for (int x = 0; x < 192; ++x) ASSERT_EQ(kBack, Scratch(x, y)) << x << "," << y;
  bands[3] = 4;
  g.Set(bands);
  for (int y = 0; y < 45; ++y) EXPECT_EQ(kGreen, Scratch(42, y)) << y;
  EXPECT_EQ(kBack, Scratch(41, 20));
}

// ---------------------------------------------------------------- envelopes

// The ADSR shape is laid out in the inner area (68 x 26 of a 70 x 28
// graph) less a 2-pixel margin, and drawn moved by the margin: in the
// pen's coordinates it starts at (1, 20), peaks on row 1 and ends at
// (62, 20); in the scratch bitmap at (3, 22), row 3 and (64, 22), with
// three background pixels to every edge.
TEST_F(GraphTest, AdsrAttackZeroIsAStraightRiseForEveryShape) {
  for (int shape = 0; shape < 3; ++shape) {
    auto g = Place<CPnlADSRGraph>(*box, {0, 60, 64, 60, shape, 0});
    for (int y = 3; y <= 22; ++y) EXPECT_EQ(kGreen, Scratch(3, y)) << shape << " " << y;
    EXPECT_EQ(kBack, Scratch(3, 23)) << shape;
    EXPECT_EQ(kBack, Scratch(2, 10)) << shape;
  }
}

TEST_F(GraphTest, AdsrSustain120DropsAtTheAttackEnd) {
  // Attack 20 ends at x 4; sustain 120 puts the plateau on row 2.
  auto g = Place<CPnlADSRGraph>(*box, {20, 127, 120, 0, 1, 0});
  EXPECT_EQ(kGreen, Scratch(4 + 2, 1 + 2));
  EXPECT_EQ(kSustain, Scratch(5 + 2, 2 + 2));
  EXPECT_EQ(kSustain, Scratch(58 + 2, 2 + 2));
  EXPECT_EQ(kBack, Scratch(10 + 2, 5 + 2));  // no decay arc
  EXPECT_EQ(kGreen, Scratch(62 + 2, 20 + 2));
}

TEST_F(GraphTest, AdsrSustainZeroRunsAlongTheBottom) {
  auto g = Place<CPnlADSRGraph>(*box, {20, 40, 0, 127, 1, 0});
  EXPECT_EQ(kSustain, Scratch(58 + 2, 20 + 2));
  EXPECT_EQ(62, g->GetPenPosition().x);
  EXPECT_EQ(20, g->GetPenPosition().y);
}

TEST_F(GraphTest, AdsrInvertedMirrorsTheShape) {
  auto g = Place<CPnlADSRGraph>(*box, {0, 0, 127, 0, 1, 1});
  for (int y = 3; y <= 22; ++y) EXPECT_EQ(kGreen, Scratch(3, y)) << y;
  EXPECT_EQ(kSustain, Scratch(40, 22));
}

// The default values (no attack, full sustain, no release) draw a gate:
// the rise, the plateau and the drop all lie inside the shown block, clear
// of its edges.
TEST_F(GraphTest, AdsrOfTheDefaultValuesShowsEveryStage) {
  auto g = Place<CPnlADSRGraph>(*box, {0, 77, 127, 0, 0, 0});
  for (int y = 3; y <= 22; ++y) {
    EXPECT_EQ(kGreen, Scratch(3, y)) << y;   // the attack
    EXPECT_EQ(kGreen, Scratch(64, y)) << y;  // the release
  }
  for (int x = 4; x < 64; ++x) EXPECT_EQ(kSustain, Scratch(x, 3)) << x;
  for (int x = 0; x < 68; ++x)
    for (int y : {0, 1, 2, 23, 24, 25}) EXPECT_EQ(kBack, Scratch(x, y)) << x << ", " << y;
}

TEST_F(GraphTest, ModulatedEnvelopeAlwaysHasALinearAttack) {
  auto g = Place<CPnlModEnvGraph>(*box, {127, 0, 127, 0, 0});
  EXPECT_EQ(1, g->fAt);
  // The straight rise from (3, 22) to (20, 3) passes (11, 13).
  EXPECT_EQ(kGreen, Scratch(11, 13));
}

TEST_F(GraphTest, AdWithDecayZeroDropsAndRunsToTheEdge) {
  auto g = Place<CPnlADEnvGraph>(*box, {64, 0});
  const int xa = CPnlGraphABC::round(1 + 64 * 38.0f / 254);
  for (int y = 1; y <= 23; ++y) EXPECT_EQ(kGreen, Scratch(xa, y)) << y;
  EXPECT_EQ(41, g->GetPenPosition().x);
  EXPECT_EQ(23, g->GetPenPosition().y);
}

TEST_F(GraphTest, AhdShortDecayDropsVertically) {
  // k = 70/381: decay 11 gives dl 2.
  auto g = Place<CPnlAHDEnvGraph>(*box, {0, 50, 11});
  const int xh = CPnlGraphABC::round(1 + 50 * 70.0f / 381);
  for (int y = 1; y <= 26; ++y) EXPECT_EQ(kGreen, Scratch(xh, y)) << y;
}

TEST_F(GraphTest, MultiEnvelopeWithZeroTimesAndSustainFillsWithThePlateau) {
  // Levels 1..4, Times 1..5, Sus place (level 3), Pol/Wave (Uni/Lin).
  auto g = Place<CPnlMultiEnvGraph>(*box, {127, 100, 64, 20, 0, 0, 0, 0, 0, 3, 2});
  // Level 3 = round(64 x 25/127) = 13 pixels, row 13; the plateau runs from
  // x 3 for D = 77 pixels.
  EXPECT_EQ(kSustain, Scratch(4, 13));
  EXPECT_EQ(kSustain, Scratch(79, 13));
  EXPECT_EQ(83, g->GetPenPosition().x);
  EXPECT_EQ(26, g->GetPenPosition().y);
}

TEST_F(GraphTest, MultiEnvelopeBipolarStartsAndEndsOnTheMiddleRow) {
  auto g = Place<CPnlMultiEnvGraph>(*box, {127, 0, 127, 0, 100, 100, 100, 100, 100, 0, 0});
  EXPECT_EQ(kGreen, Scratch(1, 13));
  EXPECT_EQ(83, g->GetPenPosition().x);
  EXPECT_EQ(13, g->GetPenPosition().y);
  EXPECT_EQ(kGreen, Scratch(82, 13));
}

// ---------------------------------------------------------------- LFOs, shapers, dynamics

TEST_F(GraphTest, LfoPhaseIsStoredOneToTwoPeriodsBack) {
  struct {
    int phase, stored;
  } const cases[] = {{0, 192}, {63, 255}, {64, 128}, {100, 164}, {127, 191}};
  for (const auto& c : cases) {
    auto g = Place<CPnlLFOAGraph>(*box, {c.phase, 0});
    EXPECT_EQ(c.stored, g->fPhase) << c.phase;
  }
}

TEST_F(GraphTest, LfoFallingSawStartsLeftOfTheEdge) {
  // Phase 64 gives x0 = round(-47) = -46: the first stroke rises at x 1.
  auto g = Place<CPnlLFOAGraph>(*box, {64, 3});
  for (int y = 0; y <= 17; ++y) EXPECT_EQ(kGreen, Scratch(1, y)) << y;
}

TEST_F(GraphTest, SquareOfWidthZeroIsStrokesAndTheBottomLine) {
  auto g = Place<CPnlLFOBGraph>(*box, {64, 0});
  int top = 0;
  for (int x = 0; x < 47; ++x) top += Scratch(x, 0) == kGreen;
  EXPECT_LE(top, 2);
  for (int x = 2; x < 46; ++x) EXPECT_EQ(kGreen, Scratch(x, 17)) << x;
}

TEST_F(GraphTest, SlaveLfoShowsPeriodsByItsRate) {
  auto g = Place<CPnlSlaveLFOAGraph>(*box, {0, 64, 0});
  EXPECT_NEAR(0.025f, g->fFreq, 0.0005f);
  g.Set({76, 64, 0});
  EXPECT_NEAR(2.0f, g->fFreq, 0.01f);
}

TEST_F(GraphTest, ClipAtFullLevelFlattensAlmostEverything) {
  // Symmetry off, Clip 127: c = 19.
  auto g = Place<CPnlDistAGraph>(*box, {0, 127});
  EXPECT_EQ(kGreen, Scratch(36, 19));
  EXPECT_EQ(kGreen, Scratch(19, 19));
  EXPECT_EQ(kGreen, Scratch(19, 18));
  EXPECT_EQ(-1, g->GetPenPosition().x);
  EXPECT_EQ(38, g->GetPenPosition().y);
}

TEST_F(GraphTest, OverdriveZeroIsTheDiagonal) {
  auto g = Place<CPnlDistBGraph>(*box, {0});
  EXPECT_EQ(kGreen, Scratch(0, 37));
  EXPECT_EQ(kGreen, Scratch(37, 0));
  EXPECT_EQ(37, g->GetPenPosition().x);
  g.Set({127});
  EXPECT_EQ(39, g->GetPenPosition().x);
  EXPECT_EQ(0, g->GetPenPosition().y);
}

TEST_F(GraphTest, WrapAtGainOneIsTheDiagonal) {
  auto g = Place<CPnlWrapGraph>(*box, {0});
  for (int i = 0; i <= 36; ++i) EXPECT_EQ(kGreen, Scratch(i, 36 - i)) << i;
}

TEST_F(GraphTest, RatioValuesMapToTheirRatios) {
  struct {
    int v;
    float ratio;
  } const cases[] = {{0, 1.0f}, {9, 1.9f}, {10, 2.0f}, {34, 9.5f}, {35, 10}, {45, 20}, {66, 80}};
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(c.ratio, CPnlCompressorGraph::RatioConvert(static_cast<unsigned short>(c.v))) << c.v;
    EXPECT_FLOAT_EQ(c.ratio, CPnlExpanderGraph::RatioConvert(static_cast<unsigned short>(c.v))) << c.v;
  }
}

TEST_F(GraphTest, CompressorWithoutMakeUpMeetsTheDiagonal) {
  // Attack, Release, Threshold 30, Ratio 10, Ref Level 20, Limiter 24, SC, SC, Bypass.
  auto g = Place<CPnlCompressorGraph>(*box, {0, 0, 30, 10, 20, 24, 0, 0, 0});
  EXPECT_EQ(-4, g->GetPenPosition().x);
  EXPECT_EQ(48, g->GetPenPosition().y);
  g.Set({0, 0, 30, 10, 20, 24, 0, 0, 1});
  EXPECT_EQ(kGreen, Scratch(20, 24));
}

TEST_F(GraphTest, ExpanderGateAboveThresholdHasNoSlope) {
  // Threshold 20, Ratio 66, Gate 60: the threshold rises to the gate.
  auto g = Place<CPnlExpanderGraph>(*box, {0, 0, 20, 66, 60, 0, 0, 0, 0});
  const int x = 44 + CPnlGraphABC::round(0.5f * -27);
  EXPECT_EQ(x, g->GetPenPosition().x);
  EXPECT_EQ(48, g->GetPenPosition().y);
  EXPECT_EQ(kGreen, Scratch(x, 14));
}

}  // namespace
