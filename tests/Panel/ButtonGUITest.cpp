// Button painters: frame pieces per section and state, face colours by
// morph group, radio group geometry and labels, steppers, separators, the
// image buttons, and loading the frame bitmap.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Core/Foundation/Exceptions.h"
#include "Panel/PanelTestSupport.h"
#include "portable/Panel/globalAppearance.h"
#include "support/AssertionRecorder.h"
#include "support/TestJpeg.h"

using namespace NSRavlin;
using namespace paneltest;

namespace {

// Paints buttons, steppers and separators through the fixture's view and checks the resulting
// pixels. Piece compares a painted block with the shared frame bitmap the painters copy from, and
// Filled checks for one flat colour. That bitmap is nine sections of 50 columns, chosen by morph
// group and state, with raised and pressed edges side by side in each. Clear resets the canvas to
// white between draws, as pixels left from an earlier one could satisfy a check. The bitmap is
// static and must be loaded before Piece is used; the last test disposes of it and loads it again.
const Rgb kWhite{255, 255, 255};

class ButtonGUITest : public PainterTest {
 protected:
  // The block (sx, sy, w, h) of section `s` of the frame shows at (x, y).
  ::testing::AssertionResult Piece(int s, int sx, int sy, int w, int h, int x, int y) {
    // Source columns are not held to section s, so a wide block runs on into the next section,
    // just as the painters read it.
    const CABCBitmap& frame = *CABCButtonBaseGUI::fSmallFrameBitmap;
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i)
        if (!(Get(frame, s + sx + i, sy + j) == At(x + i, y + j)))
          return ::testing::AssertionFailure()
                 << "at " << x + i << ", " << y + j << ": " << At(x + i, y + j) << " instead of "
                 << Get(frame, s + sx + i, sy + j) << " of section " << s;
    // The loops stop at the first wrong pixel and report its place with both colours; reaching
    // here means the whole block matched.
    return ::testing::AssertionSuccess();
  }
  ::testing::AssertionResult Filled(int x, int y, int w, int h, Rgb c) {
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i)
        if (!(At(x + i, y + j) == c))
          return ::testing::AssertionFailure()
                 << "at " << x + i << ", " << y + j << ": " << At(x + i, y + j) << " instead of " << c;
    return ::testing::AssertionSuccess();
  }
};

TEST_F(ButtonGUITest, NewButtonIsRaisedOnSectionZeroAndPressedMovesTheFace) {
  CABCSmallButtonGUI button(view.get());
  // Right and bottom are exclusive. The raised frame takes 2 columns on the left, 3 on the right,
  // 3 rows on top and 4 below, which leaves a face of 25 x 8 at (12, 13).
  const CLocalRect r(10, 10, 40, 25);  // 30 x 15
  button.Draw(r);
  EXPECT_TRUE(Piece(0, 0, 0, 2, 15, 10, 10));
  EXPECT_TRUE(Piece(0, 3, 0, 3, 15, 37, 10));
  EXPECT_TRUE(Piece(0, 14, 0, 25, 3, 12, 10));
  EXPECT_TRUE(Piece(0, 14, 4, 25, 4, 12, 21));
  EXPECT_TRUE(Filled(12, 13, 25, 8, FromColor(Color::kBtnFaceNoGroupUp)));

  Clear();
  // Pressed swaps the edge widths to 3 and 2 columns, 4 and 3 rows. The face keeps its 25 x 8 but
  // starts one pixel further right and down, at (13, 14).
  button.fIsUp = false;
  button.Draw(r);
  EXPECT_TRUE(Piece(0, 7, 0, 3, 15, 10, 10));
  EXPECT_TRUE(Piece(0, 11, 0, 2, 15, 38, 10));
  EXPECT_TRUE(Piece(0, 14, 9, 25, 4, 13, 10));
  EXPECT_TRUE(Piece(0, 14, 14, 25, 3, 13, 22));
  EXPECT_TRUE(Filled(13, 14, 25, 8, FromColor(Color::kBtnFaceNoGroupDn)));
}

TEST_F(ButtonGUITest, MorphGroupChoosesSectionAndFace) {
  // For groups 0 to 3 the section is 50 + 100 * group, plus 50 when active: group 2 active gives
  // 50 + 200 + 50 = 300. Group 4 means no group and uses section 0. Groups count from 0 but the
  // colour names from 1, so group 2 goes with the Group3 colours.
  struct Case {
    int group;
    CABCButtonGUI::EMorphState state;
    bool up, focused;
    int section;
    const CRGBColor& face;
  } cases[] = {
      {2, CABCButtonGUI::kActive, true, false, 300, Color::kBtnFaceGroup3MorphedUp},
      {2, CABCButtonGUI::kActive, false, false, 300, Color::kBtnFaceGroup3MorphedDn},
      {2, CABCButtonGUI::kInactive, true, false, 250, Color::kBtnFaceGroup3},
      {2, CABCButtonGUI::kInactive, false, false, 250, Color::kBtnFaceGroup3Dn},
      {0, CABCButtonGUI::kActive, true, false, 100, Color::kBtnFaceGroup1MorphedUp},
      {0, CABCButtonGUI::kInactive, true, false, 50, Color::kBtnFaceGroup1},
      {3, CABCButtonGUI::kActive, true, false, 400, Color::kBtnFaceGroup4MorphedUp},
      {1, CABCButtonGUI::kInactive, false, false, 150, Color::kBtnFaceGroup2Dn},
      {4, CABCButtonGUI::kActive, true, false, 0, Color::kBtnFaceNoGroupUp},
      // Focus fills the face in both states; the edges keep the group.
      {2, CABCButtonGUI::kActive, true, true, 300, Color::kBtnFaceFocused},
      {1, CABCButtonGUI::kInactive, false, true, 150, Color::kBtnFaceFocused},
  };
  for (const Case& c : cases) {
    Clear();
    CABCSmallButtonGUI button(view.get());
    button.fMorphGroup = static_cast<unsigned char>(c.group);
    button.fMorphState = c.state;
    button.fIsUp = c.up;
    button.fIsFocused = c.focused;
    button.Draw(CLocalRect(10, 10, 40, 25));
    // A pressed face sits one pixel right and down of a raised one; its left edge is read from
    // column 7 instead of 0.
    const int shift = c.up ? 0 : 1;
    EXPECT_TRUE(Piece(c.section, c.up ? 0 : 7, 0, 2, 15, 10, 10)) << "group " << c.group;
    EXPECT_TRUE(Filled(12 + shift, 13 + shift, 25, 8, FromColor(c.face))) << "group " << c.group;
  }
}

TEST_F(ButtonGUITest, WideButtonReadsItsStripsIntoTheNextSection) {
  CABCSmallButtonGUI button(view.get());
  // 60 columns less 5 for the ends leave 55. Read from column 14 they reach column 68, so the last
  // 19 come from the section that starts at 50.
  button.Draw(CLocalRect(0, 0, 60, 15));  // strips of 55 columns from column 14
  EXPECT_TRUE(Piece(0, 14, 0, 55, 3, 2, 0));
}

TEST_F(ButtonGUITest, RadioGroupSizes) {
  CHorizontalTextRadioButtonGUI horizontal(view.get(), 3, 20, "A,B,C");
  // Neighbours share one line of pixels: 3 * 20 + 1 = 61 across, and 4 * 14 + 1 = 57 for the
  // vertical group below.
  EXPECT_EQ(61, horizontal.GetTotalWidth());
  EXPECT_EQ(15, horizontal.GetTotalHeight());
  CVerticalTextRadioButtonGUI vertical(view.get(), 4, 30, "A,B,C,D");
  EXPECT_EQ(31, vertical.GetTotalWidth());
  EXPECT_EQ(57, vertical.GetTotalHeight());
}

TEST_F(ButtonGUITest, RadioGroupMorphRangeColoursItsButtons) {
  CHorizontalBmpRadioButtonGUI group(view.get(), 4, 20, 301);
  group.fMorphGroup = 1;
  // The range is given backwards on purpose: 3 to 1 must cover buttons 1, 2 and 3, just as 1 to 3
  // would.
  group.fMorphStartValue = 3;
  group.fMorphEndValue = 1;
  group.fValue = 2;
  // 4 * 20 + 1 = 81 columns. Button 0 takes 21 of them and the others 20, starting at 31, 51 and
  // 71.
  group.Draw(CLocalRect(10, 10, 91, 25));
  // Button 0: 21 wide at 10, raised, outside the range.
  EXPECT_TRUE(Piece(150, 0, 0, 2, 15, 10, 10));
  EXPECT_EQ(FromColor(Color::kBtnFaceGroup2), At(13, 14));
  // Button 1 at 31, raised, in the range; it shares its left edge.
  EXPECT_TRUE(Piece(200, 1, 0, 1, 15, 31, 10));
  // Without the shared column the raised left edge is 1 wide, so this face starts at 31 + 1.
  EXPECT_EQ(FromColor(Color::kBtnFaceGroup2MorphedUp), At(32, 14));
  // Button 2 at 51 is the value: pressed.
  EXPECT_TRUE(Piece(200, 8, 0, 2, 15, 51, 10));
  // The pressed left edge loses one of its 3 columns the same way, so this face starts at 51 + 2.
  EXPECT_EQ(FromColor(Color::kBtnFaceGroup2MorphedDn), At(53, 15));
  EXPECT_EQ(FromColor(Color::kBtnFaceGroup2MorphedUp), At(72, 14));  // button 3
  // Icon 1 (a 3 x 5 bar at column 3, row 2 of its 9 x 9 cell) darkens
  // button 1's face: x = 31 + 2 + (20 - 4 - 9) / 2 = 36, y = 10 + 3.
  EXPECT_EQ((Rgb{0, 0, 0}), At(36 + 3, 13 + 2));
  // The column just left of the bar still shows the face, which pins the icon's position to the
  // pixel.
  EXPECT_EQ(FromColor(Color::kBtnFaceGroup2MorphedUp), At(36 + 2, 13 + 2));
}

TEST_F(ButtonGUITest, VerticalGroupStacksButtonZeroAtTheBottom) {
  CVerticalTextRadioButtonGUI group(view.get(), 4, 30, "1,2,3,4");
  group.fValue = 0;
  // 15 rows for the top button and 14 for each of the three below it: tops at 10, 25, 39 and 53.
  // The lower ones skip source row 0, since the button above has already drawn the shared line.
  const CLocalRect r(10, 10, 41, 67);  // 31 x 57
  group.Draw(r);
  // Button 0 (pressed, rows 53..66): pressed left edge from source row 1.
  EXPECT_TRUE(Piece(0, 7, 1, 3, 14, 10, 53));
  EXPECT_EQ(FromColor(Color::kBtnFaceNoGroupDn), At(15, 57));
  // Button 3 on top: the whole 15-row frame at row 10.
  EXPECT_TRUE(Piece(0, 0, 0, 2, 15, 10, 10));
  EXPECT_EQ(FromColor(Color::kBtnFaceNoGroupUp), At(14, 14));
  // Buttons 1 and 2 raised at rows 39 and 25.
  EXPECT_TRUE(Piece(0, 0, 1, 2, 14, 10, 39));
  EXPECT_TRUE(Piece(0, 0, 1, 2, 14, 10, 25));
}

TEST(RadioButtonLabel, CommaSeparatedAndRepeating) {
  // The index wraps by the number of labels: "A,B" at 3 is 3 % 2 = 1, "B". A trailing comma adds
  // an empty label, so "1,2,3,4," has five: index 4 is empty and 5 wraps to "1".
  struct Case {
    const char* caption;
    int index;
    const char* label;
  } cases[] = {{"AND,OR,XOR", 0, "AND"}, {"AND,OR,XOR", 1, "OR"}, {"AND,OR,XOR", 2, "XOR"},
               {"A,B", 2, "A"},          {"A,B", 3, "B"},        {"1,2,3,4,", 3, "4"},
               {"1,2,3,4,", 4, ""},      {"1,2,3,4,", 5, "1"},   {"", 1, ""},
               {"Single", 2, "Single"}};
  for (const Case& c : cases) EXPECT_EQ(c.label, RadioButtonLabel(c.caption, c.index)) << c.caption;
  // Positions are bytes: a longer caption is read as its first 255.
  const std::string longCaption = std::string(300, 'x') + ",y";
  // The comma is at byte 300, past the cut, so the label is the 255 bytes that remain.
  EXPECT_EQ(std::string(255, 'x'), RadioButtonLabel(longCaption, 0));
}

TEST_F(ButtonGUITest, StepperImagesAreSectionPlusStateOffset) {
  const CABCBitmap* across = CABCCanvas::GetCachedBitmap(TBitmapID(249));
  const CABCBitmap* stacked = CABCCanvas::GetCachedBitmap(TBitmapID(267));
  ASSERT_TRUE(across != nullptr && stacked != nullptr);
  // Images are 12 pixels apart, and an offset is a base plus a state step. The base is 0 without a
  // group, 36 with focus whatever the group, and otherwise 72 + 36 * group. Up adds 12 and down 24
  // in the side-by-side bitmap, the reverse in the stacked one. Group 3 clicked up: 72 + 108 =
  // 180, giving 192 and 204.
  struct Case {
    bool focus;
    int group;
    PanelTypes::EClickedUpDown state;
    int upDownX, leftRightY;
  } cases[] = {{true, 4, PanelTypes::kUpClicked, 48, 60},
               {false, 1, PanelTypes::kNotClicked, 108, 108},
               {false, 4, PanelTypes::kDownClicked, 24, 12},
               {true, 3, PanelTypes::kDownClicked, 60, 48},
               {false, 3, PanelTypes::kUpClicked, 192, 204}};
  for (const Case& c : cases) {
    Clear();
    CUpDownButtonGUI upDown(view.get());
    CLeftRightButtonGUI leftRight(view.get());
    for (CIncDecButtonGUIABC* p : {static_cast<CIncDecButtonGUIABC*>(&upDown),
                                   static_cast<CIncDecButtonGUIABC*>(&leftRight)}) {
      p->fFocus = c.focus;
      p->fMorphGroup = static_cast<unsigned char>(c.group);
      p->fState = c.state;
    }
    upDown.Draw(CLocalRect(10, 10, 21, 31));
    leftRight.Draw(CLocalRect(50, 10, 71, 21));
    // First and last pixels of the 11 x 21 image are compared, so an offset or size that is out by
    // one is likely to show; the 21 x 11 image gets the same check.
    EXPECT_EQ(Get(*across, c.upDownX, 0), At(10, 10)) << c.upDownX;
    EXPECT_EQ(Get(*across, c.upDownX + 10, 20), At(20, 30)) << c.upDownX;
    EXPECT_EQ(Get(*stacked, 0, c.leftRightY), At(50, 10)) << c.leftRightY;
    EXPECT_EQ(Get(*stacked, 20, c.leftRightY + 10), At(70, 20)) << c.leftRightY;
  }
  // Another state draws nothing; a wrong size is asserted.
  Clear();
  CUpDownButtonGUI odd(view.get());
  // One past the three states, to reach the case that has no image.
  odd.fState = static_cast<PanelTypes::EClickedUpDown>(3);
  odd.Draw(CLocalRect(10, 10, 21, 31));
  EXPECT_EQ(kWhite, At(10, 10));
  testsupport::AssertionRecorder rec;
  CUpDownButtonGUI wrong(view.get());
  // 22 wide where 11 is required. The recorder was made after the draw with the odd state, so this
  // report is counted alone.
  wrong.Draw(CLocalRect(10, 10, 22, 31));
  EXPECT_EQ(1, rec.Count());
}

TEST_F(ButtonGUITest, SeparatorsRaisedSunkAndFilled) {
  CSeparatorGUI plain(view.get());
  // A plain separator has no sunk state: SetDown leaves it raised.
  plain.SetDown();
  EXPECT_TRUE(plain.IsUp());
  plain.Draw(CLocalRect(10, 10, 21, 60));  // 11 wide
  EXPECT_EQ(kWhite, At(10, 10));
  EXPECT_EQ((Rgb{0x77, 0x77, 0x77}), At(19, 30));  // dark grey right inner edge
  EXPECT_EQ((Rgb{0, 0, 0}), At(20, 30));
  EXPECT_EQ((Rgb{0, 0, 0}), At(15, 59));
  // The face leaves one pixel free at the left and top and two at the right and bottom: 11 - 3 = 8
  // columns, 50 - 3 = 47 rows.
  EXPECT_TRUE(Filled(11, 11, 8, 47, {192, 192, 192}));

  CSeparatorButtonGUI split(view.get(), CSeparatorButtonGUI::kSplitUp);
  split.SetDown();
  // Unlike the plain one, this separator does go down. The black line moves to the left, dark grey
  // lies inside the top edge, and the bottom row turns white.
  EXPECT_FALSE(split.IsUp());
  split.Draw(CLocalRect(40, 10, 140, 21));  // 11 high
  EXPECT_EQ((Rgb{0, 0, 0}), At(40, 15));
  EXPECT_EQ((Rgb{0x77, 0x77, 0x77}), At(60, 11));
  EXPECT_EQ(kWhite, At(60, 20));
  // The bitmap at (L + 2, T + 2): its row 4 is a black bar from column 2.
  EXPECT_EQ((Rgb{200, 220, 255}), At(42, 12));
  EXPECT_EQ((Rgb{0, 0, 0}), At(44, 16));
  testsupport::AssertionRecorder rec;
  // 12 x 12: one side has to be 11, as it tells which way the separator runs.
  plain.Draw(CLocalRect(10, 70, 22, 82));  // neither side 11
  EXPECT_EQ(1, rec.Count());
}

TEST_F(ButtonGUITest, ImageButtonsAndTheBigButton) {
  CJpegButtonGUI image(view.get(), 270);
  image.Draw(CLocalRect(10, 10, 30, 25));
  EXPECT_TRUE(Piece(0, 0, 0, 2, 15, 10, 10));
  // Still the white of the cleared canvas, whereas a text or icon button would show its face
  // colour here.
  EXPECT_EQ(kWhite, At(25, 15));  // right of the image: no face fill
  EXPECT_EQ((Rgb{30, 60, 120}), At(12 + 3, 13 + 2));
  image.fIsUp = false;
  image.fMorphGroup = 2;  // ignored: always section 0
  Clear();
  image.Draw(CLocalRect(10, 10, 30, 25));
  EXPECT_TRUE(Piece(0, 7, 0, 3, 15, 10, 10));
  // The image moves with the press, from (12, 13) to (13, 14), so the same image pixel is found
  // one further right and down.
  EXPECT_EQ((Rgb{30, 60, 120}), At(13 + 3, 14 + 2));

  CBitmapButtonGUI icon(view.get(), 300);
  icon.Draw(CLocalRect(40, 10, 65, 25));  // 25 wide: icon at 40 + 8, row 14
  EXPECT_EQ((Rgb{0, 0, 0}), At(48 + 4, 14 + 1));
  EXPECT_EQ(FromColor(Color::kBtnFaceNoGroupUp), At(48 + 1, 14 + 1));  // white leaves the face

  CABCBigButtonGUI big(view.get());
  big.Draw(CLocalRect(80, 10, 120, 31));
  EXPECT_EQ((Rgb{250, 250, 250}), At(80, 20));  // raised left end: columns 3..4
  EXPECT_EQ((Rgb{70, 70, 70}), At(118, 20));    // raised right end: columns 6..7
  // Colour channels have 16 bits and the canvas shows the high byte: 44544 / 256 = 174, and 23552
  // / 256 = 92 for the lower line.
  EXPECT_EQ((Rgb{174, 174, 174}), At(82, 10));  // 44544
  EXPECT_EQ((Rgb{92, 92, 92}), At(117, 29));    // 23552
  // 120 - 3 = 117 is the last column of the line; the right end piece takes 118 and 119.
  EXPECT_EQ((Rgb{174, 174, 174}), At(117, 10));  // lines end at R - 3
}

TEST_F(ButtonGUITest, MissingIconIsAssertedAndTheFrameStillDrawn) {
  CBitmapButtonGUI icon(view.get(), 999);  // no such "RVTB" resource
  testsupport::AssertionRecorder rec;
  EXPECT_NO_THROW(icon.Draw(CLocalRect(10, 10, 35, 25)));
  // A lower bound, as the number of reports for one missing icon is not part of the rule. What
  // counts is that nothing is thrown and that frame and face are still painted.
  EXPECT_GE(rec.Count(), 1);
  EXPECT_TRUE(Piece(0, 0, 0, 2, 15, 10, 10));
  EXPECT_EQ(FromColor(Color::kBtnFaceNoGroupUp), At(20, 15));
}

// A baseline JPEG of a flat colour.
std::string FlatJpeg(int width, int height) {
  const std::vector<unsigned char> data =
      testsupport::EncodeJpeg(width, height, {}, [](int, std::vector<unsigned char>& row) {
        // The row is filled byte by byte, so all channels get 128 and the picture is grey.
        std::fill(row.begin(), row.end(), 128);
      });
  // Built from iterators, not from a C string, because JPEG data may hold zero bytes.
  return std::string(data.begin(), data.end());
}

TEST_F(ButtonGUITest, FrameBitmapLoadsFromItsJpegResource) {
  // InitBitmaps reports a bitmap that is already loaded, so the current one has to go before the
  // new resource can be read.
  ButtonGUI::DisposeBitmaps();
  // 450 columns are nine sections of 50, and 17 rows reach the last row of the pressed bottom
  // edge, row 16.
  testsupport::InstallResource("JPEG", 229, FlatJpeg(450, 17));
  ButtonGUI::InitBitmaps();
  ASSERT_NE(nullptr, CABCButtonBaseGUI::fSmallFrameBitmap);
  EXPECT_EQ(450, CABCButtonBaseGUI::fSmallFrameBitmap->GetWidth());
  {
    testsupport::AssertionRecorder rec;
    ButtonGUI::InitBitmaps();  // already loaded
    EXPECT_EQ(1, rec.Count());
  }
  // Disposed of again so that the next call really decodes the damaged data; the pointer must then
  // still be null after the exception.
  ButtonGUI::DisposeBitmaps();
  testsupport::InstallResource("JPEG", 229, "damaged");
  testsupport::AssertionRecorder rec;
  EXPECT_THROW(ButtonGUI::InitBitmaps(), XBase);
  EXPECT_EQ(nullptr, CABCButtonBaseGUI::fSmallFrameBitmap);
}

}  // namespace
