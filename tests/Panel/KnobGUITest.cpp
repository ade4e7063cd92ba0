// Knob and slider painters: the setters and morph states, the per-pixel
// compositing and the morph wedge against hand-computed pixels of small
// handmade frames, the arrow strips, the slider's rows, and loading.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "Core/Foundation/Exceptions.h"
#include "Panel/PanelTestSupport.h"
#include "support/AssertionRecorder.h"

using namespace NSRavlin;
using namespace paneltest;

namespace {

class KnobGUITest : public PainterTest {};

TEST_F(KnobGUITest, SettersClipToTheTravel) {
  CBigKnobGUI knob(view.get());
  knob.SetValue(64);
  EXPECT_EQ(63, knob.fValue);
  knob.SetValue(-5);
  EXPECT_EQ(0, knob.fValue);
  knob.SetMorphStartValue(100);
  EXPECT_EQ(63, knob.fMorphStartValue);
  knob.SetMorphEndValue(-1);
  EXPECT_EQ(0, knob.fMorphEndValue);
}

TEST_F(KnobGUITest, MorphStateFollowsStartAndEnd) {
  struct Case {
    int start, end;
    uint8_t state;
  } cases[] = {{5, 20, 0}, {20, 5, 1}, {31, 31, 0}, {50, 40, 2}, {40, 50, 3}, {40, 40, 3},
               {32, 32, 3}, {10, 40, 4}, {31, 32, 4}, {40, 10, 5}, {32, 31, 5}};
  for (const Case& c : cases) {
    CSmallKnobGUI knob(view.get());
    EXPECT_EQ(0, knob.fMorphState);
    knob.SetMorphStartValue(c.start);
    knob.SetMorphEndValue(c.end);
    EXPECT_EQ(c.state, knob.fMorphState) << c.start << " to " << c.end;
  }
  // Setting the value already held recomputes nothing.
  CSmallKnobGUI knob(view.get());
  knob.SetMorphStartValue(40);
  knob.fMorphState = 9;
  knob.SetMorphStartValue(40);
  EXPECT_EQ(9, knob.fMorphState);
  knob.SetMorphStartValue(41);  // end still 0
  EXPECT_EQ(5, knob.fMorphState);
}

// Handmade frames: every pointer frame empty except the pixels a test
// sets, a big knob with no mask, plain face (200, 150, 100) and group
// faces (100, 120, 140).
class KnobPixelTest : public KnobGUITest {
 protected:
  void SetUp() override {
    KnobGUITest::SetUp();
    frames = Filled(64 * 29, 29, {0, 0, 0});
    knob = Filled(6 * 29, 29, {0, 0, 0});
    FillRect(*knob, 29, 0, 29, 29, {200, 150, 100});
    FillRect(*knob, 58, 0, 4 * 29, 29, {100, 120, 140});
  }
  void PointerPixel(int value, int x, int y, Rgb c) { Put(*frames, 29 * value + x, y, c); }
  void Load() {
    testsupport::InstallResource("BBMP", 200, BmpBytes(*frames));
    testsupport::InstallResource("BBMP", 199, BmpBytes(*knob));
    KnobGUI::InitBitmaps();
  }
  std::unique_ptr<CBitmap32> frames, knob;
};

TEST_F(KnobPixelTest, NewPainterDarkensThePlainFaceByPointerZero) {
  PointerPixel(0, 5, 20, {101, 0, 0});
  Put(*knob, 6, 6, {0, 255, 0});   // background
  Put(*knob, 7, 7, {0, 0, 255});   // cap
  PointerPixel(0, 6, 6, {255, 0, 0});
  PointerPixel(0, 7, 7, {255, 0, 0});
  Load();
  CBigKnobGUI painter(view.get());
  Clear();
  painter.Draw(CLocalRect(10, 10, 39, 42));
  // 200 - 0.45 * 101 = 154.55, truncated.
  EXPECT_EQ((Rgb{154, 104, 54}), At(15, 30));
  EXPECT_EQ((Rgb{200, 150, 100}), At(15, 29));  // no pointer: the face
  // Mask green wins over the pointer: grey in the pad, and left out, so
  // the view keeps what lay there.
  EXPECT_EQ((Rgb{191, 191, 191}), Get(*CBigKnobGUI::fScratchPad, 6, 6));
  EXPECT_EQ((Rgb{255, 255, 255}), At(16, 16));
  EXPECT_EQ((Rgb{200, 150, 100}), At(17, 17));  // mask blue: the face unchanged
  // Neither focused nor hovered: only the 29 rows of the knob square.
  EXPECT_EQ((Rgb{255, 255, 255}), At(15, 39));
}

TEST_F(KnobPixelTest, WedgeOfOnePointerFillsTheRisingHalfAndShadesTheFallingHalf) {
  // Start = end = value 2; its line in column 5 brightens upwards to row 18.
  const int rows[] = {20, 19, 18, 17, 16};
  const Rgb line[] = {{60, 30, 15}, {120, 60, 30}, {200, 100, 50}, {120, 60, 30}, {60, 30, 15}};
  for (int i = 0; i < 5; ++i) PointerPixel(2, 5, rows[i], line[i]);
  Load();
  CBigKnobGUI painter(view.get());
  painter.SetValue(2);
  painter.SetMorphStartValue(2);
  painter.SetMorphEndValue(2);
  painter.fMorphGroup = 0;
  ASSERT_EQ(0, painter.fMorphState);
  Clear();
  painter.Draw(CLocalRect(0, 0, 29, 32));
  // Group 0: red + 0.15 M, green and blue - 0.25 M, all - 0.45 P.
  EXPECT_EQ((Rgb{100, 120, 140}), At(5, 21));  // below the line
  EXPECT_EQ((Rgb{111, 29, 49}), At(5, 20));    // filled: 100 + 38.25 - 27 ...
  EXPECT_EQ((Rgb{84, 2, 22}), At(5, 19));
  EXPECT_EQ((Rgb{48, 0, 0}), At(5, 18));       // the brightest row, clipped at 0
  EXPECT_EQ((Rgb{64, 51, 78}), At(5, 17));     // the line's own colour: 100 + 18 - 54 ...
  EXPECT_EQ((Rgb{82, 85, 109}), At(5, 16));
  EXPECT_EQ((Rgb{100, 120, 140}), At(5, 15));  // above: outside the wedge
}

TEST_F(KnobPixelTest, WedgeAcrossTheTopRunsToTheTopOfEachColumn) {
  // Start 10 left of the centre, end 40 right of it: state 4.
  PointerPixel(10, 3, 10, {90, 45, 20});
  PointerPixel(10, 3, 9, {200, 100, 40});
  PointerPixel(10, 3, 8, {90, 45, 20});
  PointerPixel(40, 20, 12, {100, 50, 20});
  PointerPixel(40, 20, 11, {100, 50, 20});  // equal: the end edge wants more
  Load();
  CBigKnobGUI painter(view.get());
  painter.SetValue(20);  // its frame is empty: no darkening
  painter.SetMorphStartValue(10);
  painter.SetMorphEndValue(40);
  painter.fMorphGroup = 3;
  ASSERT_EQ(4, painter.fMorphState);
  Clear();
  painter.Draw(CLocalRect(0, 0, 29, 32));
  // Group 3: red + 0.15 M, green + 0.10 M, blue 0.
  EXPECT_EQ((Rgb{100, 120, 140}), At(3, 11));
  EXPECT_EQ((Rgb{113, 124, 0}), At(3, 10));  // 100 + 13.5, 120 + 4.5
  EXPECT_EQ((Rgb{130, 130, 0}), At(3, 9));
  for (int y : {8, 5, 0}) EXPECT_EQ((Rgb{138, 145, 0}), At(3, y)) << y;  // filled to the top
  EXPECT_EQ((Rgb{115, 125, 0}), At(20, 12));  // the end's first row: its colour
  EXPECT_EQ((Rgb{138, 145, 0}), At(20, 11));  // not brighter: filled
  EXPECT_EQ((Rgb{138, 145, 0}), At(20, 0));
  EXPECT_EQ((Rgb{100, 120, 140}), At(20, 13));
  EXPECT_EQ((Rgb{100, 120, 140}), At(14, 20));  // a column with no pointer line
}

TEST_F(KnobPixelTest, MediumKnobReadsTheCentredWindowAndPaintsGreySides) {
  auto medium = Filled(6 * 21, 21, {0, 0, 0});
  FillRect(*medium, 21, 0, 21, 21, {200, 150, 100});
  testsupport::InstallResource("BBMP", 205, BmpBytes(*medium));
  PointerPixel(7, 4 + 3, 4 + 6, {255, 0, 0});  // knob pixel (3, 6)
  Load();
  CMediumKnobGUI painter(view.get());
  painter.SetValue(7);
  Clear();
  painter.Draw(CLocalRect(50, 0, 73, 25));
  // Pad column 1 holds knob column 0. 200 - 114.75 ...
  EXPECT_EQ((Rgb{85, 35, 0}), At(50 + 1 + 3, 6));
  EXPECT_EQ((Rgb{200, 150, 100}), At(50 + 1 + 4, 6));
  // The grey sides of the pad are left out: the view keeps what lay there.
  for (int y : {0, 10, 20}) {
    EXPECT_EQ((Rgb{191, 191, 191}), Get(*CMediumKnobGUI::fScratchPad, 0, y));
    EXPECT_EQ((Rgb{255, 255, 255}), At(50, y));
    EXPECT_EQ((Rgb{255, 255, 255}), At(72, y));
  }
  EXPECT_EQ((Rgb{255, 255, 255}), At(55, 21));  // only 21 rows without arrows
}

TEST_F(KnobGUITest, ArrowStripShowsFocusHoverAndTheHeldHalf) {
  KnobGUI::InitBitmaps();
  const CABCBitmap* strip = CABCCanvas::GetCachedBitmap(TBitmapID(230));
  ASSERT_NE(nullptr, strip);
  struct Case {
    bool focused, hovered;
    PanelTypes::EClickedUpDown held;
    int image;  // -1: no arrows
  } cases[] = {{false, false, PanelTypes::kNotClicked, -1},
               {false, true, PanelTypes::kUpClicked, 0},
               {true, false, PanelTypes::kNotClicked, 1},
               {true, true, PanelTypes::kUpClicked, 2},
               {true, false, PanelTypes::kDownClicked, 3}};
  for (const Case& c : cases) {
    CBigKnobGUI painter(view.get());
    painter.SetFocused(c.focused);
    painter.SetUpDownState(c.hovered);
    painter.SetClickedUpDown(c.held);
    Clear();
    painter.Draw(CLocalRect(0, 0, 29, 32));
    // The strip's grey background is left out: the arrows alone show.
    for (int y = 29; y < 32; ++y)
      for (int x = 0; x < 29; ++x) {
        const Rgb arrow = c.image < 0 ? Rgb{191, 191, 191} : Get(*strip, 30 * c.image + x, y - 24);
        const Rgb expected = arrow == Rgb{191, 191, 191} ? Rgb{255, 255, 255} : arrow;
        ASSERT_EQ(expected, At(x, y)) << "image " << c.image << " at " << x << ", " << y;
      }
  }
  // A held state other than the three is a programming error.
  testsupport::AssertionRecorder rec;
  CBigKnobGUI painter(view.get());
  painter.SetFocused(true);
  painter.SetClickedUpDown(static_cast<PanelTypes::EClickedUpDown>(7));
  painter.Draw(CLocalRect(0, 0, 29, 32));
  EXPECT_EQ(1, rec.Count());
}

// A knob on a coloured panel: around the round face, on the sides of the
// smaller sizes and between its arrows the panel's own colour shows, never
// the pad's grey; the face is drawn. Table: painter, its size, its knob
// square and the square's first column in the pad.
TEST_F(KnobGUITest, KnobsSitOnThePanelColourNotOnAGreyTile) {
  KnobGUI::InitBitmaps();
  const Rgb panel{200, 180, 140};
  struct Case {
    std::function<std::unique_ptr<CABCKnobGUI>()> make;
    int width, height, square, padColumn;
  } cases[] = {{[&] { return std::make_unique<CBigKnobGUI>(view.get()); }, 29, 32, 29, 0},
               {[&] { return std::make_unique<CMediumKnobGUI>(view.get()); }, 23, 25, 21, 1},
               {[&] { return std::make_unique<CSmallKnobGUI>(view.get()); }, 21, 23, 19, 1}};
  for (const Case& c : cases) {
    const double centre = (c.square - 1) / 2.0, radius = c.square / 2.0 - 0.5;  // the synthetic knobs' face
    for (bool hovered : {false, true}) {
      std::unique_ptr<CABCKnobGUI> painter = c.make();
      painter->SetUpDownState(hovered);
      painter->SetValue(20);
      {
        CCanvas canvas(view->GetCanvasSpec());
        const CLocalRect all(0, 0, 320, 200);
        canvas.DrawRect(&all, CRGBColor(uint16_t(panel.r << 8), uint16_t(panel.g << 8), uint16_t(panel.b << 8)));
      }
      painter->Draw(CLocalRect(40, 40, static_cast<int16_t>(40 + c.width), static_cast<int16_t>(40 + c.height)));
      const int arrowsTop = c.height - (c.width == 21 ? 7 : 8);
      for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
          const int kx = x - c.padColumn;
          const bool onFace = kx >= 0 && kx < c.square && y < c.square && std::hypot(kx - centre, y - centre) <= radius;
          const bool underArrows = hovered && y >= arrowsTop;
          if (underArrows) {
            ASSERT_FALSE(At(40 + x, 40 + y) == (Rgb{191, 191, 191})) << c.width << " at " << x << ", " << y;
          } else if (!onFace) {
            ASSERT_EQ(panel, At(40 + x, 40 + y)) << c.width << (hovered ? " hovered" : "") << " at " << x << ", " << y;
          } else {
            ASSERT_FALSE(At(40 + x, 40 + y) == panel) << c.width << " at " << x << ", " << y;
          }
        }
    }
  }
}

TEST_F(KnobGUITest, ValueOutsideTheTravelIsAssertedAndDrawsNothing) {
  KnobGUI::InitBitmaps();
  CSmallKnobGUI painter(view.get());
  painter.fValue = 64;  // a direct write: the setter would clip
  Clear();
  testsupport::AssertionRecorder rec;
  painter.Draw(CLocalRect(0, 0, 21, 23));
  EXPECT_EQ(1, rec.Count());
  EXPECT_EQ((Rgb{255, 255, 255}), At(10, 10));
}

TEST_F(KnobGUITest, SliderRowsFollowTheValue) {
  struct Case {
    int value;
    int yTop, yBelow, hBelow;
  } cases[] = {{0, 43, 46, 2}, {63, 1, 4, 44}, {1, 42, 45, 2}, {30, 23, 26, 22}};
  for (const Case& c : cases) {
    CVerticalSliderGUI slider(view.get());
    slider.SetValue(c.value);
    Clear();
    slider.Draw(CLocalRect(20, 0, 32, 63));
    for (int y = 0; y < c.yTop; ++y) ASSERT_EQ(SliderTrackPixel(0, y), At(25, y)) << c.value << " " << y;
    for (int y = c.yTop; y < c.yBelow; ++y) ASSERT_EQ(kSliderHandle, At(25, y)) << c.value << " " << y;
    for (int y = c.yBelow; y < c.yBelow + c.hBelow; ++y)
      ASSERT_EQ(SliderTrackPixel(0, y), At(25, y)) << c.value << " " << y;
    EXPECT_EQ((Rgb{255, 255, 255}), At(25, 48));  // no arrows
  }
}

TEST_F(KnobGUITest, SliderShowsTheMorphRangeInItsGroupColumns) {
  CVerticalSliderGUI slider(view.get());
  slider.SetValue(30);  // handle rows 23..25
  slider.SetMorphStartValue(30);
  slider.SetMorphEndValue(45);  // range rows 13 (43 - 30) to 25 (46 - 20)
  slider.SetMorphStartValue(15);
  slider.fMorphGroup = 1;
  slider.SetFocused(true);
  slider.SetClickedUpDown(PanelTypes::kDownClicked);
  Clear();
  slider.Draw(CLocalRect(20, 0, 32, 63));
  // yHi = 43 - 45 / 1.5 = 13; yLo = 46 - 15 / 1.5 = 36.
  for (int y = 0; y < 13; ++y) ASSERT_EQ(SliderTrackPixel(2, y), At(25, y)) << y;
  for (int y = 13; y < 23; ++y) ASSERT_EQ(SliderTrackPixel(6, y - 13), At(25, y)) << y;
  for (int y = 23; y < 26; ++y) ASSERT_EQ(kSliderHandle, At(25, y)) << y;
  for (int y = 26; y < 36; ++y) ASSERT_EQ(SliderTrackPixel(6, y - 26), At(25, y)) << y;
  for (int y = 36; y < 47; ++y) ASSERT_EQ(SliderTrackPixel(2, y), At(25, y)) << y;
  const CABCBitmap* arrows = CABCCanvas::GetCachedBitmap(TBitmapID(228));
  ASSERT_NE(nullptr, arrows);
  for (int y = 47; y < 63; ++y)
    for (int x = 0; x < 12; ++x) {
      // The strip's grey background is left out: what lay there shows.
      const Rgb arrow = Get(*arrows, 39 + x, y - 47);
      if (arrow == Rgb{191, 191, 191})
        ASSERT_FALSE(At(20 + x, y) == arrow) << x << ", " << y;
      else
        ASSERT_EQ(arrow, At(20 + x, y)) << x << ", " << y;
    }
}

TEST_F(KnobGUITest, MissingKnobBitmapReleasesEverythingAndPassesTheErrorOn) {
  // The small knob's bitmap is not a BMP: the last of the four loads fails.
  testsupport::InstallResource("BBMP", 204, "not an image");
  testsupport::AssertionRecorder rec;
  EXPECT_THROW(KnobGUI::InitBitmaps(), XBase);
  EXPECT_EQ(nullptr, CABCKnobGUI::fSequence);
  EXPECT_EQ(nullptr, CBigKnobGUI::fKnob);
  EXPECT_EQ(nullptr, CBigKnobGUI::fScratchPad);
  EXPECT_EQ(nullptr, CMediumKnobGUI::fKnob);
  EXPECT_EQ(nullptr, CSmallKnobGUI::fKnob);
  KnobGUI::DisposeBitmaps();  // safe again
}

}  // namespace
