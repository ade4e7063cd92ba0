// The text field painter, the graph frame and the clickable text view:
// font by height, centred or cut-off text, focus colours, the bevelled
// frame line by line, and the view's one-shot click, redraw and hiding.

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "Panel/PanelTestSupport.h"
#include "portable/Panel/TextViewFont.h"
#include "portable/Panel/TextViewUI.h"
#include "portable/Panel/globalAppearance.h"
#include "support/AssertionRecorder.h"

using namespace NSRavlin;
using namespace paneltest;

namespace {

// The colour that Clear() gives the window, so outside a painter's rectangle it means that nothing
// was drawn there.
const Rgb kWhite{255, 255, 255};

// Text is checked against a reference drawn with the same canvas calls rather than against stored
// pixels, so the tests hold whatever shapes the font's letters have.
class TextViewUITest : public PainterTest {
 protected:
  // Where pixels of colour `ink` lie in a rectangle, relative to its corner.
  std::set<std::pair<int, int>> Ink(const CLocalRect& r, Rgb ink) {
    // Only exact matches count, so a pixel blended between text and background is left out. Two
    // sets can be compared whole, whatever order the pixels were found in.
    std::set<std::pair<int, int>> found;
    for (int y = r.fTop; y < r.fBottom; ++y)
      for (int x = r.fLeft; x < r.fRight; ++x)
        if (At(x, y) == ink) found.insert({x - r.fLeft, y - r.fTop});
    return found;
  }
  // What the field should show: the text's box centred (or left-aligned
  // when too wide) in the clip rectangle, drawn with `font`.
  void DrawReference(const CLocalRect& field, const char* text, const CFontSpec& font) {
    // The frame takes one pixel on each side, and the text keeps one more free on the left. A
    // field from 10 to 90 thus has its background from 11 to 89 and its text from 12 to 89, 77
    // pixels wide.
    CCanvas canvas(view->GetCanvasSpec());
    const CLocalRect inner(field.fLeft + 1, field.fTop + 1, field.fRight - 1, field.fBottom - 1);
    canvas.DrawRect(&inner, Color::kTextViewBackColor);
    const CLocalRect clip(field.fLeft + 2, field.fTop + 1, field.fRight - 1, field.fBottom - 1);
    // Clips until the function returns, so a text that is too wide ends at the same column as in
    // the painter.
    CABCWindow::CClipRect clipping(window.get(), clip);
    const int w = canvas.GetTextWidth(text, font), h = canvas.GetTextHeight(font);
    // In a 77-pixel clip from 12, a text of 30 starts at 12 + 47 / 2 = 35. One wider than the clip
    // starts at 12, so its beginning stays readable and its end is lost.
    const int x = w < clip.GetWidth() ? clip.fLeft + (clip.GetWidth() - w) / 2 : clip.fLeft;
    const int top = clip.fTop + (clip.GetHeight() - h) / 2;
    // DrawText() takes the baseline, not the top of the text box, hence the added baseline
    // distance.
    canvas.DrawText(int16_t(x), int16_t(top + canvas.GetTextBaseline(font)), text, font,
                    Color::kTextViewTextColor);
  }

};

TEST_F(TextViewUITest, FontByHeightAndTextCentredOrCutOff) {
  // A text too wide for its field's own font takes a smaller size, down to
  // the smallest, and is cut off only when even that is too wide.
  static const CFontSpec kEleven("Arial", 11);
  static const CFontSpec kSmallest("Arial", kSmallestTextViewSize);
  // A field 14 high uses the small font and one 15 high the normal font, which stays the same at
  // 20. The last three texts are too wide for that and test the smaller sizes.
  struct Case {
    int16_t height, width;
    const char* text;
    const CFontSpec& font;
  } cases[] = {{14, 80, "Saw", Font::kSmallTextViewFont},
               {15, 80, "Saw", Font::kTextViewFont},
               {20, 80, "Square", Font::kTextViewFont},
               {15, 50, "1.047kHz", kEleven},
               {14, 40, "Pulse width mod", kSmallest},
               {18, 30, "Triangle wave", kSmallest}};
  const Rgb text = FromColor(Color::kTextViewTextColor);
  for (const Case& c : cases) {
    // Painter and reference use the same place in turn, so each needs a clean window, and the
    // painter's pixels must be read before the second Clear().
    Clear();
    const CLocalRect field(10, 10, int16_t(10 + c.width), int16_t(10 + c.height));
    CTextViewGUI painter(view.get(), c.text);
    painter.Draw(field);
    // The whole field: nothing of the text on the frame.
    const auto drawn = Ink(field, text);
    Clear();
    DrawReference(field, c.text, c.font);
    const CLocalRect clip(field.fLeft + 2, field.fTop + 1, field.fRight - 1, field.fBottom - 1);
    std::set<std::pair<int, int>> expected;
    // These positions count from the clip's corner, 2 right of and 1 below the field's, and are
    // shifted to match. The painter's pixels come from the whole field, so text spilling onto the
    // frame makes the sets differ.
    for (const auto& p : Ink(clip, text)) expected.insert({p.first + 2, p.second + 1});
    EXPECT_EQ(expected, drawn) << c.text << " in " << c.height;
    // Two empty sets would be equal as well, so this makes sure that there was text to compare.
    EXPECT_FALSE(drawn.empty());
  }
}

TEST_F(TextViewUITest, FocusTurnsTheFieldLightAndTheTextBlack) {
  CTextViewGUI painter(view.get(), "Lfo");
  painter.SetFocused(true);
  const CLocalRect field(10, 10, 90, 30);
  painter.Draw(field);
  EXPECT_EQ(FromColor(Color::kTextViewFocusColor), At(12, 12));
  EXPECT_FALSE(Ink(field, {0, 0, 0}).empty());
  // None of the normal background may remain, not even a strip beside the text.
  EXPECT_TRUE(Ink(field, FromColor(Color::kTextViewBackColor)).empty());
}

TEST_F(TextViewUITest, BevelledFrameLineByLine) {
  // An empty text leaves the inside plain, so the pixel in the middle shows the background colour.
  CTextViewGUI painter(view.get(), "");
  painter.Draw(CLocalRect(10, 10, 70, 30));  // L 10, T 10, R 70, B 30
  // Right and bottom are exclusive: column 69 and row 29 are the last ones drawn, and column 70 is
  // still white. The top and left lines are darker than the bottom and right ones, with separate
  // greys where they meet.
  struct Case {
    int x, y;
    Rgb c;
  } cases[] = {{10, 10, {191, 191, 191}}, {11, 10, {144, 144, 144}}, {11, 11, {168, 168, 168}},
               {10, 11, {144, 144, 144}}, {10, 28, {187, 187, 187}}, {10, 29, {187, 187, 187}},
               {11, 29, {240, 240, 240}}, {69, 10, {187, 187, 187}}, {68, 10, {187, 187, 187}},
               {69, 11, {240, 240, 240}}, {69, 29, {191, 191, 191}}, {68, 29, {240, 240, 240}},
               {69, 28, {240, 240, 240}}, {40, 20, FromColor(Color::kTextViewBackColor)},
               {70, 29, kWhite}};
  for (const Case& c : cases) EXPECT_EQ(c.c, At(c.x, c.y)) << c.x << ", " << c.y;
}

TEST_F(TextViewUITest, GraphFrameUsesFixedGreysAndReachesPastTheCorner) {
  CGraphGUI painter(view.get());
  painter.Draw(CLocalRect(10, 10, 70, 50));
  // In the last row the corner grey goes on through columns 70 and 71, although the rectangle ends
  // at 70; column 72 is untouched. The inside stays white, unlike a text field's.
  struct Case {
    int x, y;
    Rgb c;
  } cases[] = {{10, 10, {191, 191, 191}}, {11, 10, {125, 125, 125}}, {11, 11, {168, 168, 168}},
               {10, 20, {125, 125, 125}}, {10, 48, {147, 147, 147}}, {69, 10, {147, 147, 147}},
               {40, 49, {230, 230, 230}}, {69, 20, {230, 230, 230}}, {69, 49, {191, 191, 191}},
               {70, 49, {191, 191, 191}}, {71, 49, {191, 191, 191}}, {72, 49, kWhite},
               {40, 30, kWhite}};
  for (const Case& c : cases) EXPECT_EQ(c.c, At(c.x, c.y)) << c.x << ", " << c.y;
}

TEST_F(TextViewUITest, EmptyRectangleIsAssertedAndDrawsNothing) {
  CTextViewGUI text(view.get(), "x");
  CGraphGUI graph(view.get());
  testsupport::AssertionRecorder rec;
  // This one has no height and the next no width. Each must assert once, which makes the count of
  // 2.
  text.Draw(CLocalRect(10, 10, 60, 10));
  graph.Draw(CLocalRect(10, 10, 10, 60));
  EXPECT_EQ(2, rec.Count());
  EXPECT_EQ(kWhite, At(10, 10));
}

// Makes the redraw flag readable for the tests and adds nothing to the view's behaviour.
struct TextViewProbe : CTextView {
  using CTextView::CTextView;
  using CTextView::fDrawFlag;
};

TEST_F(TextViewUITest, ViewReportsClicksOnceAndRedrawsOnlyOnChange) {
  ctltest::COwnerView owner(window->GetRootView());
  TextViewProbe field(&owner, "Init");
  const CLocalRect place(20, 20, 100, 35);
  field.Position(&place);
  int seen = 0;
  // IsClicked() clears the click as it reads it, so the pass inside Click() uses it up and the
  // later read gives false.
  owner.fOnChangeRequests = [&] { seen += field.IsClicked(); };
  field.Click(ctltest::ClickAt(30, 25));
  EXPECT_EQ(1, seen);
  EXPECT_FALSE(field.IsClicked());

  field.SetString("Saw");
  EXPECT_TRUE(field.fDrawFlag);
  field.UpdateGraphics();
  EXPECT_FALSE(field.fDrawFlag);
  field.SetString("Saw");
  EXPECT_FALSE(field.fDrawFlag);
  // The field starts without focus, so this changes nothing and asks for no redraw.
  field.SetFocused(false);
  EXPECT_FALSE(field.fDrawFlag);
  field.SetFocused(true);
  EXPECT_TRUE(field.fDrawFlag);

  // Any text drops a click not yet read.
  owner.fOnChangeRequests = nullptr;
  field.Click(ctltest::ClickAt(30, 25));
  // The field already shows this text, so the click is dropped even when the call has nothing to
  // redraw.
  field.SetString("Saw");
  EXPECT_FALSE(field.IsClicked());
}

TEST_F(TextViewUITest, HideAndShowReturnToTheFormerPlace) {
  TextViewProbe field(window->GetRootView(), "x");
  const CLocalRect place(20, 20, 100, 35);
  field.Position(&place);
  field.Hide();
  EXPECT_TRUE(field.IsHidden());
  // Only the place changes: the size of 80 x 15 is kept, which gives -920 and -985.
  EXPECT_TRUE(ctltest::RectIs(field.GetRect(), -1000, -1000, -920, -985));
  // Saving the place again here would store the one off the window, and Show() would then bring
  // the field back there.
  field.Hide();  // keeps the first saved place
  field.Show();
  EXPECT_FALSE(field.IsHidden());
  EXPECT_TRUE(ctltest::RectIs(field.GetRect(), 20, 20, 100, 35));
  // Showing a visible field must not move it.
  field.Show();
  EXPECT_TRUE(ctltest::RectIs(field.GetRect(), 20, 20, 100, 35));
}

}  // namespace
