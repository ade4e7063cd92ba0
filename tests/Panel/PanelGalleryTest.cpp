// Module panels with every item in its states, drawn with the generated
// images of the resource file into one picture, panel-gallery.png in the
// working folder, for a person to look at.

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "Panel/PanelItemTestSupport.h"
#include "portable/Panel/TextViewUI.h"
#include "portable/Panel/globalAppearance.h"

using namespace NSRavlin;
using namespace paneltest;

namespace {

int16_t S(int v) { return static_cast<int16_t>(v); }

class CGalleryInfo : public CPnlInfoTextABC {
 public:
  CGalleryInfo(CGroupView* parent, int x, int y, const std::string& text)
      : CPnlInfoTextABC(parent, x, y, 1, 60, 15), fText(text) {}
  void GetText(std::string& text) const override { text = fText; }
  std::string fText;
};

// Places a panel at (x, y) in the window, `rows` high.
void Place(CPanel& panel, int x, int y, int rows) {
  // A row is 15 pixels high and a panel 256 wide, so ten rows placed at y 10 end at 160 and leave
  // 10 pixels before the next panel at 170.
  panel.SetQuantHeight(static_cast<unsigned char>(rows));
  CLocalRect r(S(x), S(y), S(x + 256), S(y + rows * 15));
  panel.Position(&r);
}

TEST(PanelGallery, EveryItemAndStateOnPanels) {
  ctltest::EnsureApplication();
  ASSERT_TRUE(testsupport::UseApplicationResourceFile()) << "the built resource file must be in QUORVEX_RESOURCE_DIR";
  CScreenPainterApplication app;
  // The bitmaps are set up before the first knob or button and released after the inner block,
  // when the window and the items on it are gone.
  KnobGUI::InitBitmaps();
  ButtonGUI::InitBitmaps();
  {
    ctltest::CTestWindow window(1044, 560);
    CSolidColorGroupView ground(window.GetRootView());
    ground.SetBackgroundColor(CRGBColor(0x6000, 0x6600, 0x7000));
    const CLocalRect all(0, 0, 1044, 560);
    ground.Position(&all);
    CRecordingArea area(&ground);
    // The area's constructor gives itself 320 by 200, so it is stretched over the window before
    // panels are put on it.
    area.Position(&all);

    // Knobs: plain values, each morph group with a range, focus, hover and
    // held arrows; the indicator knob lit and not; the slider.
    CTestPanel knobs(&area, 0);
    knobs.fName = "Knobs";
    // Declared after the panel, the list is destroyed before it, so the knobs go while their
    // parent still exists.
    std::vector<std::unique_ptr<CPnlKnobSliderABC>> items;
    auto knob = [&](CPnlKnobSliderABC* k, int value, int group, int delta) {
      k->SetMaxVal(127);
      k->fVal = static_cast<unsigned char>(value);
      // The knob's constructor has already added it to the panel, so the last place in fControls
      // is its number, the key of the morph maps. Group 4 stands for no group: no entry is made
      // and the delta given is ignored.
      const int no = int(knobs.fControls.size()) - 1;
      if (group < 4) {
        knobs.fGroup[no] = group;
        knobs.fDelta[no] = static_cast<signed char>(delta);
      }
      items.emplace_back(k);
      return k;
    };
    for (int i = 0; i < 6; ++i) knob(new CPnlBigKnob(&knobs, 4 + 34 * i, 16), 25 * i, 4, 0);
    for (int g = 0; g < 4; ++g) knob(new CPnlBigKnob(&knobs, 4 + 34 * g, 52), 40, g, g % 2 ? -35 : 50);
    knob(new CPnlBigKnob(&knobs, 140, 52), 90, 4, 0);
    knobs.fFocus = int(knobs.fControls.size()) - 1;
    CPnlKnobSliderABC* hovered = knob(new CPnlBigKnob(&knobs, 174, 52), 64, 4, 0);
    CPnlKnobSliderABC* held = knob(new CPnlBigKnob(&knobs, 208, 52), 64, 1, 30);
    for (int i = 0; i < 4; ++i) knob(new CPnlMediumKnob(&knobs, 40 + 26 * i, 88), 30 * i, i == 3 ? 2 : 4, -40);
    for (int i = 0; i < 4; ++i) knob(new CPnlSmallKnob(&knobs, 40 + 24 * i, 118), 20 + 30 * i, i == 2 ? 3 : 4, 40);
    knob(new CPnlIndicatorKnob(&knobs, 210, 84), 64, 4, 0);
    knob(new CPnlIndicatorKnob(&knobs, 232, 84), 20, 0, 30);
    knob(new CPnlVerticalSlider(&knobs, 4, 84), 80, 4, 0);
    knob(new CPnlVerticalSlider(&knobs, 20, 84), 30, 2, 60);
    Place(knobs, 10, 10, 10);

    // Every morph state (ranges up and down, short and long, across the
    // middle) in every group.
    CTestPanel morphs(&area, 0);
    morphs.fName = "Morph states";
    std::vector<std::unique_ptr<CPnlBigKnob>> morphKnobs;
    // Each pair is the value and the end of its morph range; the delta is their difference, such
    // as 10 to 50 giving 40 and 100 to 20 giving -80, all within a signed char.
    const int ranges[6][2] = {{10, 50}, {50, 10}, {120, 80}, {80, 120}, {20, 100}, {100, 20}};
    for (int g = 0; g < 4; ++g)
      for (int r = 0; r < 6; ++r) {
        morphKnobs.push_back(std::make_unique<CPnlBigKnob>(&morphs, 4 + 34 * r, 16 + 33 * g));
        morphKnobs.back()->SetMaxVal(127);
        morphKnobs.back()->fVal = static_cast<unsigned char>(ranges[r][0]);
        const int no = int(morphs.fControls.size()) - 1;
        morphs.fGroup[no] = g;
        morphs.fDelta[no] = static_cast<signed char>(ranges[r][1] - ranges[r][0]);
      }
    Place(morphs, 10, 170, 10);

    // Buttons: on/off in every morph state, radio groups, steppers.
    CTestPanel buttons(&area, 0);
    buttons.fName = "Buttons";
    std::vector<std::unique_ptr<CPnlControl>> controls;
    // Works as the knob function above, with the maximum given as well. Nothing is returned, so
    // the steppers are picked out of controls later by their place from the end.
    auto add = [&](CPnlControl* c, int max, int value, int group, int delta) {
      c->SetMaxVal(static_cast<unsigned char>(max));
      c->fVal = static_cast<unsigned char>(value);
      const int no = int(buttons.fControls.size()) - 1;
      if (group < 4) {
        buttons.fGroup[no] = group;
        buttons.fDelta[no] = static_cast<signed char>(delta);
      }
      controls.emplace_back(c);
    };
    // The first two buttons have no group, the other four take groups 0 to 3. An off button gets
    // delta 1 and an on button -1, so the range leads to the other state.
    for (int i = 0; i < 6; ++i)
      add(new CPnlCheckButton(&buttons, 4 + 40 * i, 16, 36, i % 2 ? "On" : "Off"), 1, i % 2, i < 2 ? 4 : i - 2,
          i % 2 ? -1 : 1);
    add(new CPnlCheckBitmapButton(&buttons, 4, 34, 20, 190), 1, 0, 4, 0);
    add(new CPnlCheckBitmapButton(&buttons, 28, 34, 20, 191), 1, 1, 4, 0);
    // The value is the index of the chosen label and the maximum one less than the number of
    // labels: with three labels and maximum 2, value 1 is Sqr. Deltas stay inside that range, as 0
    // + 2 does for Lo,Mid,Hi.
    add(new CPnlVerticalRadioButton(&buttons, 4, 54, 3, 34, "Saw,Sqr,Sin"), 2, 1, 4, 0);
    add(new CPnlVerticalRadioButton(&buttons, 44, 54, 3, 34, "Lo,Mid,Hi"), 2, 0, 2, 2);
    add(new CPnlHorizontalRadioButton(&buttons, 84, 54, 4, 24, "1,2,3,4"), 3, 2, 4, 0);
    add(new CPnlHorizontalRadioButton(&buttons, 84, 72, 4, 24, "A,B,C,D"), 3, 1, 0, 2);
    add(new CPnlHorizontalRadioButton(&buttons, 84, 90, 3, 30, "x,y,z"), 2, 2, 3, -2);
    for (int i = 0; i < 4; ++i) add(new CPnlUpDownButton(&buttons, 190 + 14 * i, 54), 127, 0, i == 3 ? 1 : 4, 0);
    for (int i = 0; i < 3; ++i) add(new CPnlLeftRightButton(&buttons, 190, 80 + 14 * i), 127, 0, i == 2 ? 2 : 4, 0);
    // Twenty buttons are in both lists by now, the last seven of them steppers, 13 to 19. Six from
    // the end is number 14, the second up-down stepper, which gets the focus and a held up arrow.
    // A button added above shifts these places.
    buttons.fFocus = int(buttons.fControls.size()) - 6;
    auto* steppers = static_cast<CPnlStepperABC*>(controls[controls.size() - 6].get());
    steppers->fUpDown = PanelTypes::kUpClicked;
    // Number 15, the third up-down stepper, is shown with its down arrow held; the next line does
    // the same for the up state of number 18, the second left-right one.
    static_cast<CPnlStepperABC*>(controls[controls.size() - 5].get())->fUpDown = PanelTypes::kDownClicked;
    static_cast<CPnlStepperABC*>(controls[controls.size() - 2].get())->fUpDown = PanelTypes::kUpClicked;
    Place(buttons, 276, 10, 8);

    // Connectors unplugged and plugged, forced to A, LEDs, meters, texts.
    CTestPanel display(&area, 0);
    display.fName = "Jacks and lamps";
    CPnlAudioInHole ai(&display, 4, 18), ai2(&display, 20, 18);
    CPnlAudioOutHole ao(&display, 36, 18), ao2(&display, 52, 18);
    CPnlControlInHole ci(&display, 72, 18), ci2(&display, 88, 18);
    CPnlControlOutHole co(&display, 104, 18), co2(&display, 120, 18);
    CPnlLogicInHole li(&display, 140, 18), li2(&display, 156, 18);
    CPnlLogicOutHole lo(&display, 172, 18), lo2(&display, 188, 18);
    CPnlSlaveInHole si(&display, 208, 18), si2(&display, 224, 18);
    CPnlSlaveOutHole so(&display, 240, 18);
    // Connectors are numbered as declared, so the odd numbers 1 to 13 are the second of each pair.
    // The single slave output is number 14 and stays unplugged.
    for (int h = 1; h < 15; h += 2) display.fPlugged[h] = true;
    CPnlGreenLed g1(&display, 4, 38), g2(&display, 14, 38);
    CPnlClipLed c1(&display, 28, 38), c2(&display, 38, 38), c3(&display, 48, 38), c4(&display, 58, 38);
    CPnlRedLed red(&display, 72, 38);
    g2.SetColor(kLedGreen);
    c2.SetColor(kLedGreen);
    c3.SetColor(kLedYellow);
    c4.SetColor(kLedRed);
    CPnlClipVUMeter clipA(&display, 4, 50), clipB(&display, 110, 50);
    CPnlCompMeter comp(&display, 4, 60);
    CPnlExpanderMeter expander(&display, 110, 60);
    CPnlVUMeter vu(&display, 4, 70);
    clipA.SetValue(60);
    // Full scale lights the clip lamp, and it stays lit since the level is not lowered, so both
    // lamp states are in the picture.
    clipB.SetValue(127);
    comp.SetValue(64);
    expander.SetValue(20);
    vu.SetValue(100);
    CGalleryInfo info1(&display, 4, 80, "440.00Hz"), info2(&display, 70, 80, "-12.5dB");
    Place(display, 276, 136, 7);
    CTestPanel forced(&area, 0);
    forced.fName = "Forced to A";
    forced.fForced = true;
    CPnlControlInHole fi(&forced, 120, 4);
    CPnlControlOutHole fo(&forced, 140, 4);
    forced.fPlugged[1] = true;
    Place(forced, 276, 246, 2);

    // Panel colours and selection.
    std::vector<std::unique_ptr<CTestPanel>> coloured;
    const EModuleColor colours[5] = {kModuleColorNone, kModuleColorRed, kModuleColorGreen, kModuleColorBlue,
                                     kModuleColorYellow};
    const char* names[5] = {"None", "Red", "Green", "Blue", "Yellow (light green)"};
    for (int i = 0; i < 5; ++i) {
      // The area keeps the address of each panel, so they are held by pointer: growing the vector
      // then moves no panel.
      coloured.push_back(std::make_unique<CTestPanel>(&area, 0));
      coloured.back()->fName = names[i];
      coloured.back()->SetColor(colours[i]);
      Place(*coloured.back(), 542, 10 + 34 * i, 2);
    }
    area.AddToSelection(coloured[0].get());
    area.AddToSelection(knobs.fControls.empty() ? coloured[1].get() : &buttons);

    // Standalone painters: separators, text views, graph frame, load meters.
    CPaintView loose(&area, CLocalRect(542, 190, 1040, 420));
    CLoadMeter load(&area, "load");
    const CLocalRect loadRect(800, 200, 850, 217);
    load.Position(&loadRect);
    load.SetLoad(62);
    load.SetString("62%");
    CLoadMeter full(&area, "full");
    const CLocalRect fullRect(860, 200, 910, 217);
    full.Position(&fullRect);
    full.SetLoad(100);
    full.SetString("100%");
    full.SetOutOfResources(true);
    // The painters are made anew each time this function runs and live for that call only, so the
    // pressed and focused states are set here, before each Draw.
    loose.fDraw = [&] {
      CSeparatorButtonGUI up(&loose, CSeparatorButtonGUI::kSplitUp);
      up.Draw(CLocalRect(550, 200, 561, 211));
      CSeparatorButtonGUI down(&loose, CSeparatorButtonGUI::kSplitLeft);
      down.SetDown();
      down.Draw(CLocalRect(566, 200, 577, 211));
      CSeparatorGUI plain(&loose);
      plain.Draw(CLocalRect(582, 200, 682, 211));
      CTextViewGUI text(&loose, "Text view");
      text.Draw(CLocalRect(550, 230, 670, 247));
      CTextViewGUI focused(&loose, "Focused");
      focused.SetFocused(true);
      focused.Draw(CLocalRect(680, 230, 800, 247));
      CGraphGUI graph(&loose);
      graph.Draw(CLocalRect(550, 260, 710, 330));
    };

    // The update cycle hands every item its state, then all is drawn.
    hovered->MouseEntered();
    // Hover and the held arrow are set first so that the update can take them in before the window
    // paints.
    held->fUpDown = PanelTypes::kUpClicked;
    window.GetRootView()->UpdateGraphics();
    window.Paint();
    // Undone after painting, so that the hover shows in the picture but is over when the knob is
    // destroyed.
    hovered->MouseExited();

    const QImage picture = window.Port()->ToImage();
    const std::string path = (std::filesystem::current_path() / "panel-gallery.png").string();
    ASSERT_TRUE(picture.save(QString::fromStdString(path)));
    std::printf("wrote %s\n", path.c_str());
  }
  KnobGUI::DisposeBitmaps();
  ButtonGUI::DisposeBitmaps();
}

}  // namespace
