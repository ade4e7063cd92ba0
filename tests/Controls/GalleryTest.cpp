// Draws one window holding every kind of control and writes it as a PNG
// for a person to look at (controls-gallery.png in the working folder).

#include <gtest/gtest.h>

#include <QImage>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "Controls/ControlTestSupport.h"
#include "Core/Interface/BorderView.h"
#include "Core/Graphics/Canvas.h"
#include "Core/Interface/CheckBoxView.h"
#include "Core/Interface/ListBoxView.h"
#include "Core/Interface/PopupButtonView.h"
#include "Core/Interface/PortMenu.h"
#include "Core/Interface/ProgressBarView.h"
#include "Core/Interface/PushButtonView.h"
#include "Core/Interface/RadioButtonView.h"
#include "Core/Interface/ScrollbarView.h"
#include "Core/Interface/ScrollbarView2.h"
#include "Core/Interface/SingleLineTextEditView.h"
#include "Core/Interface/StaticTextView.h"
#include "Core/Interface/TerminalView.h"
#include "Core/Interface/ToolbarView.h"
#include "Core/Interface/UpDownButtonView.h"

using namespace NSRavlin;
using namespace ctltest;

namespace {

// Fills a single 640 by 420 window with controls, runs the setup pass, paints and saves the
// picture of the window's port as a PNG. Parents are built before the views inside them, and the
// edges passed here count from the window even for nested views: the OK button at 20, 56 sits
// inside a group that starts at 10, 36. Menu, matrix and string list are handed over by address,
// so they are declared before the views that use them and outlive them. The one check is that the
// image could be saved; how the controls look is left to the viewer.
void Place(CView* view, int16_t left, int16_t top, int16_t right, int16_t bottom) {
  const CLocalRect rect(left, top, right, bottom);
  view->Position(&rect);
}

TEST(Gallery, EveryControlKindInOneWindow) {
  EnsureApplication();
  CTestWindow window(640, 420);
  window.Show();
  CSolidColorGroupView background(window.GetRootView());
  background.SetBackgroundColor(CRGBColor(0xECEC, 0xECEC, 0xECEC));
  Place(&background, 0, 0, 640, 420);

  // Buttons.
  CToolbarView toolbar(&background);
  toolbar.SetBackgroundColor(CRGBColor(0xDDDD, 0xDDDD, 0xE8E8));
  Place(&toolbar, 0, 0, 640, 28);
  // Toolbar items get a size but no place of their own; PositionSubViews lays them out, so it has
  // to run after the last item is created and sized.
  CPushButtonView slot1(&toolbar, "Slot A");
  slot1.SetSize(70, 26);
  CToolbarSeparatorView separator(&toolbar);
  CPushButtonView slot2(&toolbar, "Slot B");
  slot2.SetSize(70, 26);
  CToolbarSpaceView space(&toolbar, 20);
  CPushButtonView disabledButton(&toolbar, "Disabled");
  disabledButton.SetSize(90, 26);
  disabledButton.SetEnabled(false);
  toolbar.PositionSubViews();

  CGroupBoxView buttons(&background, "Buttons");
  Place(&buttons, 10, 36, 210, 200);
  CPushButtonView ok(&buttons, "OK");
  Place(&ok, 20, 56, 120, 82);
  ok.SetDefault(true);
  CCheckBoxView checked(&buttons, "Checked box");
  Place(&checked, 20, 90, 200, 106);
  checked.Check(true);
  CCheckBoxView unchecked(&buttons, "Unchecked box");
  Place(&unchecked, 20, 110, 200, 126);
  CRadioButtonGroupView radios(&buttons);
  CRadioButtonView radio1(&radios, "First choice");
  Place(&radio1, 20, 134, 200, 150);
  CRadioButtonView radio2(&radios, "Second choice");
  Place(&radio2, 20, 154, 200, 170);
  CRadioButtonView radio3(&radios, "Disabled choice");
  Place(&radio3, 20, 174, 200, 190);
  radio3.SetEnabled(false);
  // The radio group has no rectangle of its own until here; it takes one from its three buttons,
  // which therefore must be placed first.
  radios.AutoPositionToSubViews();
  radios.SetPos(1);

  // Texts and numbers.
  CUntitledGroupBoxView texts(&background);
  Place(&texts, 220, 36, 430, 200);
  CStaticTextView label(&texts, "Patch name:");
  Place(&label, 230, 48, 420, 64);
  CSingleLineTextEditView name(&texts, 16, CSingleLineTextEditView::kEnterFocusesNoItem);
  Place(&name, 228, 64, 420, 90);
  name.SetString("Warm Pad");
  CStaticTextView small(&texts, "Voices:", CABCCanvas::GetDefaultTinyFontSpec());
  Place(&small, 230, 100, 300, 116);
  CIntegerNumberEditView voices(&texts, 3, CSingleLineTextEditView::kEnterFocusesNoItem);
  Place(&voices, 228, 112, 290, 138);
  voices.SetNumber(16);
  CUpDownButtonView arrows(&texts);
  arrows.PositionXY(294, 113);
  CMenu ports;
  for (const char* item : {"Port 1", "Port 2", "Port 3"}) ports.AppendItem(item, 0u);
  CPopupButtonView popup(&texts);
  Place(&popup, 230, 150, 420, 171);
  popup.ConnectMenu(&ports);
  // Connecting a menu resets the selection, so the index is set afterwards. Indices start at 0, so
  // 1 shows "Port 2".
  popup.SetSelectedIndex(1);
  CProgressBarView progress(&texts);
  Place(&progress, 230, 176, 420, 192);
  progress.SetPos(650);

  // Scroll bars.
  CGroupBoxView bars(&background, "Scroll bars");
  Place(&bars, 440, 36, 630, 200);
  CScrollBarView vertical(&bars, CScrollBarView::kVertical);
  Place(&vertical, 450, 56, 465, 190);
  vertical.SetPos(300);
  CScrollBarView2 horizontal(&bars, CScrollBarView2::kHorizontal);
  Place(&horizontal, 475, 56, 620, 71);
  CDimensionState state(0, 1000);
  state.SetVisibleRange(400, 700);
  horizontal.SetDimState(state);
  // Only 40 wide and 15 high, to show how a bar looks with hardly any room between its arrows.
  CScrollBarView shortBar(&bars, CScrollBarView::kHorizontal);
  Place(&shortBar, 475, 80, 515, 95);
  CProgressBarView busy(&bars);
  Place(&busy, 475, 110, 620, 126);
  busy.SetPos(CProgressBarView::kIndeterminate);

  // Lists.
  CStringMatrix matrix(2, 0);
  matrix.SetColumnTitle(0, "Controller");
  matrix.SetColumnTitle(1, "Parameter");
  const char* rows[][2] = {{"1 Mod wheel", "Cutoff"}, {"7 Volume", "Level"}, {"10 Pan", "Pan"},
                           {"11 Expression", "Gain"}, {"64 Sustain", "Hold"}, {"74 Brightness", "Resonance"},
                           {"91 Reverb", "Mix"}};
  // SetString needs rows that exist, so they are appended first. The count 7 here and in the loop
  // must match the number of entries in the table.
  matrix.AppendRows(7);
  for (int16_t r = 0; r < 7; ++r) {
    matrix.SetString(0, r, rows[r][0]);
    matrix.SetString(1, r, rows[r][1]);
  }
  CListBoxView list(&background, &matrix);
  Place(&list, 10, 210, 320, 410);
  list.SetColumnWidth(0, 150);
  list.SelectRow(1);

  CStringList log(50, 60);
  for (int i = 1; i <= 14; ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "Bank 1: patch %d sent", i);
    log.AddString(line);
  }
  CTerminalView terminal(&background, &log);
  Place(&terminal, 330, 210, 630, 410);

  window.Prime();
  // The focus goes to the list and then on to the name field, so the picture shows the selected
  // row without focus and the text field with it. Offsets 5 to 8 cover "Pad" in "Warm Pad".
  list.SetFocus();
  name.SetFocus();
  name.SetSelection(5, 8);
  // Values set on the views reach the native controls in the setup pass, so it must come before
  // painting.
  CABCApplication::ForceSetup();
  window.Paint();

  const QImage image = window.Port()->ToImage();
  const std::string path = (std::filesystem::current_path() / "controls-gallery.png").string();
  ASSERT_TRUE(image.save(QString::fromStdString(path)));
  std::printf("gallery written to %s\n", path.c_str());
  // The name field still has the focus; it is released before the views are destroyed at the end
  // of the scope.
  window.SetNoFocus();
}

}  // namespace
