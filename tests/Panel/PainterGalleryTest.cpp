// Draws every painter state on the synthetic images into one picture,
// panel-painters.png in the working folder, for a person to look at.

#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <filesystem>

#include "Panel/PanelTestSupport.h"
#include "portable/Panel/TextViewUI.h"
#include "portable/Panel/globalAppearance.h"

using namespace NSRavlin;
using namespace paneltest;

namespace {

// CLocalRect is built here from 16-bit coordinates, so the int arithmetic of the layout is
// narrowed in this one place. The cast does no range check; the layout stays within the 720 by 470
// window.
int16_t S(int v) { return static_cast<int16_t>(v); }
// Takes a corner and a size and turns them into left, top, right, bottom: At(10, 18, 29, 32) gives
// 10, 18, 39, 50.
CLocalRect At(int x, int y, int w, int h) { return CLocalRect(S(x), S(y), S(x + w), S(y + h)); }

// The image being saved is the only thing asserted; how the painters look is left to the person
// viewing it. The application and its images must exist before InitBitmaps and before anything is
// drawn.
TEST(PainterGallery, EveryStateInOnePicture) {
  ctltest::EnsureApplication();
  CPainterTestApplication app;
  InstallSyntheticImages(app);
  KnobGUI::InitBitmaps();
  {
    ctltest::CTestWindow window(720, 470);
    CPaintView view(window.GetRootView(), CLocalRect(0, 0, 720, 470));
    CCanvas canvas(view.GetCanvasSpec());
    const CLocalRect all(0, 0, 720, 470);
    // The background goes down first, because each painter afterwards draws over it at its own
    // place.
    canvas.DrawRect(&all, Color::kModuleBack);
    auto label = [&](int x, int y, const char* text) {
      canvas.DrawText(S(x), S(y), text, Font::kSmallButton, CRGBColor::kBlack);
    };

    // Knobs: values, each morph state in each group, arrows.
    label(10, 12, "knobs: values 0 16 31 32 48 63; morph states 0-5 in groups 0-3; hovered, focused, up, down");
    // Both ends of the range, and 31 and 32 as the two values either side of its middle.
    const int values[] = {0, 16, 31, 32, 48, 63};
    for (int i = 0; i < 6; ++i) {
      CBigKnobGUI big(&view);
      big.SetValue(values[i]);
      // With start and end equal to the value, the big knob has a morph range of zero length. The
      // next block draws the real ranges.
      big.SetMorphStartValue(values[i]);
      big.SetMorphEndValue(values[i]);
      big.Draw(At(10 + 34 * i, 18, 29, 32));
      CMediumKnobGUI medium(&view);
      medium.SetValue(values[i]);
      medium.Draw(At(220 + 26 * i, 18, 23, 25));
      CSmallKnobGUI small(&view);
      small.SetValue(values[i]);
      small.Draw(At(385 + 24 * i, 18, 21, 23));
    }
    // Start and end pairs, each range in both directions: below the middle, above it, and across
    // it. The start also serves as the knob's value.
    const int ranges[6][2] = {{5, 25}, {25, 5}, {60, 40}, {40, 60}, {10, 50}, {50, 10}};
    for (int g = 0; g < 4; ++g)
      for (int s = 0; s < 6; ++s) {
        CBigKnobGUI knob(&view);
        knob.SetValue(ranges[s][0]);
        knob.SetMorphStartValue(ranges[s][0]);
        knob.SetMorphEndValue(ranges[s][1]);
        knob.fMorphGroup = static_cast<unsigned char>(g);
        // The groups form a two by two grid: g % 2 picks the half, 210 pixels apart, and g / 2 the
        // row, 36 pixels apart. Group 3 with state 5 lands at x 390, y 92.
        knob.Draw(At(10 + 34 * s + 210 * (g % 2), 56 + 36 * (g / 2), 29, 32));
      }
    for (int k = 0; k < 4; ++k) {
      CBigKnobGUI big(&view);
      CMediumKnobGUI medium(&view);
      CSmallKnobGUI small(&view);
      // The casts give the list one element type, so the same settings reach all three sizes
      // through the base class.
      for (CABCKnobGUI* p : {static_cast<CABCKnobGUI*>(&big), static_cast<CABCKnobGUI*>(&medium),
                             static_cast<CABCKnobGUI*>(&small)}) {
        p->SetValue(20 + 8 * k);
        // k = 0 shows the arrows without focus, 1 has focus only, 2 adds the up click and 3 the
        // down click.
        p->SetUpDownState(k == 0);
        p->SetFocused(k > 0);
        p->SetClickedUpDown(k == 2 ? PanelTypes::kUpClicked
                                   : k == 3 ? PanelTypes::kDownClicked : PanelTypes::kNotClicked);
      }
      big.Draw(At(430 + 34 * k, 56, 29, 32));
      medium.Draw(At(430 + 34 * k, 92, 23, 25));
      small.Draw(At(575 + 26 * k, 92, 21, 23));
    }
    // Sliders: plain, each group with a range, arrows.
    label(10, 145, "sliders");
    for (int i = 0; i < 7; ++i) {
      CVerticalSliderGUI slider(&view);
      slider.SetValue(10 * i);
      slider.SetMorphStartValue(10 * i);
      slider.SetMorphEndValue(10 * i + 15);
      // Sliders 0 to 3 take the group of their index. The rest get 4, which lies past the groups
      // 0-3 and so means no group; they show arrows, focus, and focus with up clicked.
      slider.fMorphGroup = static_cast<unsigned char>(i < 4 ? i : 4);
      slider.SetUpDownState(i == 4);
      slider.SetFocused(i >= 5);
      slider.SetClickedUpDown(i == 6 ? PanelTypes::kUpClicked : PanelTypes::kNotClicked);
      slider.Draw(At(10 + 16 * i, 150, 12, 63));
    }

    // On/off buttons: no group, four groups inactive and active, raised and
    // pressed, focused.
    label(130, 145, "buttons: no group, groups 0-3 inactive / active, up / down, focused");
    for (int col = 0; col < 10; ++col)
      for (int row = 0; row < 3; ++row) {
        CTextButtonGUI button(&view, row == 2 ? "Foc" : "On");
        // Columns 1 and 2 give group 0, 3 and 4 group 1, up to 7 and 8 for group 3. Column 9 gives
        // (9 - 1) / 2 = 4, no group again, but inactive where column 0 is active.
        button.fMorphGroup = static_cast<unsigned char>(col == 0 ? 4 : (col - 1) / 2);
        button.fMorphState = col % 2 == 0 ? CABCButtonGUI::kActive : CABCButtonGUI::kInactive;
        button.fIsUp = row != 1;
        button.fIsFocused = row == 2;
        button.Draw(At(130 + 32 * col, 150 + 18 * row, 30, 15));
      }
    CBitmapButtonGUI icon(&view, 300);
    icon.Draw(At(460, 150, 25, 15));
    // The same button is drawn again beside its raised picture, with only this field changed.
    icon.fIsUp = false;
    icon.Draw(At(490, 150, 25, 15));
    CJpegButtonGUI image(&view, 270);
    image.Draw(At(520, 150, 20, 15));
    image.fIsUp = false;
    image.Draw(At(545, 150, 20, 15));
    CABCBigButtonGUI big(&view);
    big.Draw(At(460, 170, 50, 21));
    big.fIsUp = false;
    big.Draw(At(515, 170, 50, 21));
    CTextButtonGUI wide(&view, "A wide button");
    wide.Draw(At(575, 150, 80, 15));

    // Radio groups.
    label(130, 220, "radio groups: text and icons, morph range 1-2 in group 0, focused");
    CHorizontalTextRadioButtonGUI logic(&view, 3, 28, "AND,OR,XOR");
    logic.fValue = 1;
    // The group reports its own size, so the rectangle follows the button count and size passed to
    // the constructor.
    logic.Draw(At(130, 225, logic.GetTotalWidth(), logic.GetTotalHeight()));
    CHorizontalTextRadioButtonGUI morphed(&view, 4, 22, "1,2,3,4,");
    morphed.fValue = 2;
    morphed.fMorphGroup = 0;
    morphed.fMorphStartValue = 1;
    morphed.fMorphEndValue = 2;
    morphed.Draw(At(230, 225, morphed.GetTotalWidth(), morphed.GetTotalHeight()));
    CHorizontalBmpRadioButtonGUI icons(&view, 3, 20, 301);
    icons.fValue = 0;
    icons.fIsFocused = true;
    icons.Draw(At(330, 225, icons.GetTotalWidth(), icons.GetTotalHeight()));
    CVerticalTextRadioButtonGUI vertical(&view, 4, 36, "Lo,Mid,Hi,Top");
    // The value 1 lies outside the morph range 2-3 here, while in the horizontal group above it is
    // the range's end.
    vertical.fValue = 1;
    vertical.fMorphGroup = 2;
    vertical.fMorphStartValue = 2;
    vertical.fMorphEndValue = 3;
    vertical.Draw(At(410, 225, vertical.GetTotalWidth(), vertical.GetTotalHeight()));
    CVerticalBmpRadioButtonGUI verticalIcons(&view, 3, 20, 301);
    verticalIcons.fValue = 2;
    verticalIcons.Draw(At(460, 225, verticalIcons.GetTotalWidth(), verticalIcons.GetTotalHeight()));

    // Steppers: each state, focused, each group.
    label(10, 300, "steppers: up/down and left/right; not, up, down held; focused; groups 0-3");
    for (int col = 0; col < 6; ++col)
      for (int state = 0; state < 3; ++state) {
        CUpDownButtonGUI upDown(&view);
        CLeftRightButtonGUI leftRight(&view);
        for (CIncDecButtonGUIABC* p : {static_cast<CIncDecButtonGUIABC*>(&upDown),
                                       static_cast<CIncDecButtonGUIABC*>(&leftRight)}) {
          // The loop number is cast straight to the enum, so the order of the drawings follows the
          // enum's values 0, 1, 2.
          p->fState = static_cast<PanelTypes::EClickedUpDown>(state);
          p->fFocus = col == 1;
          p->fMorphGroup = static_cast<unsigned char>(col >= 2 ? col - 2 : 4);
        }
        upDown.Draw(At(10 + 14 * (3 * col + state), 305, 11, 21));
        // The remainder is taken before 270 is added. The last index, 3 * 5 + 2 = 17, gives 408,
        // so x is 678 and the button ends at 699, inside the window.
        leftRight.Draw(At(270 + 24 * (3 * col + state) % 432, 305 + 14 * ((3 * col + state) / 18), 21, 11));
      }
    // Separators.
    CSeparatorGUI separator(&view);
    separator.Draw(At(10, 335, 11, 60));
    CSeparatorButtonGUI split(&view, CSeparatorButtonGUI::kSplitUp);
    split.Draw(At(30, 335, 100, 11));
    split.SetDown();
    split.Draw(At(30, 350, 100, 11));
    CSeparatorButtonGUI plain(&view, TBitmapID(0));
    plain.SetDown();
    plain.Draw(At(30, 365, 100, 11));

    // Text fields, graph frame and load meters.
    label(150, 340, "text fields, graph frame, load meters");
    CTextViewGUI text(&view, "Saw");
    text.Draw(At(150, 345, 60, 14));
    // The same text in a taller field, then once more with focus.
    text.Draw(At(220, 345, 60, 18));
    text.SetFocused(true);
    text.Draw(At(290, 345, 60, 18));
    CTextViewGUI longText(&view, "A text too wide for its field");
    longText.Draw(At(360, 345, 70, 18));
    CGraphGUI graph(&view);
    graph.Draw(At(440, 345, 80, 40));
    // The controls from here on belong to an owner view and are given their place with Position
    // before Draw, instead of a rectangle passed to Draw.
    ctltest::COwnerView owner(window.GetRootView());
    struct Meter {
      uint8_t load;
      bool out;
      const char* text;
    } meters[] = {{0, false, "0%"}, {50, false, "50%"}, {100, false, "100%"}, {130, true, "130%"}};
    // Declared after the owner, so the meters are destroyed before it, and they stay alive until
    // the picture has been taken.
    std::vector<std::unique_ptr<CLoadMeter>> loadMeters;
    for (int i = 0; i < 4; ++i) {
      auto meter = std::make_unique<CLoadMeter>(&owner, "");
      const CLocalRect place = At(150 + 60 * i, 375, 50, 17);
      meter->Position(&place);
      meter->SetLoad(meters[i].load);
      meter->SetOutOfResources(meters[i].out);
      meter->SetString(meters[i].text);
      meter->Draw();
      loadMeters.push_back(std::move(meter));
    }
    CTextPushButton push(&owner, "Clr", "");
    // Position takes a pointer, so the rectangle needs a named variable; the address of At's
    // temporary result cannot be taken.
    const CLocalRect pushPlace = At(150, 410, 40, 15);
    push.Position(&pushPlace);
    push.Draw();
    CSlotButton slot(&owner, "B", "");
    const CLocalRect slotPlace = At(200, 410, 30, 15);
    slot.Position(&slotPlace);
    slot.fState = true;
    slot.fFocused = true;
    slot.UpdateGraphics();
    slot.Draw();
    CMorphButton morph(&owner, 270, "M", "");
    const CLocalRect morphPlace = At(240, 410, 20, 15);
    morph.Position(&morphPlace);
    morph.Draw();

    // Taken last, since only what has been drawn by now can be in the picture.
    const QImage picture = window.Port()->ToImage();
    const std::string path = (std::filesystem::current_path() / "panel-painters.png").string();
    ASSERT_TRUE(picture.save(QString::fromStdString(path)));
    std::printf("painters written to %s\n", path.c_str());
  }
  // The block above has ended, so the views and controls are gone before the shared bitmaps are
  // released.
  KnobGUI::DisposeBitmaps();
  ButtonGUI::DisposeBitmaps();
}

}  // namespace
