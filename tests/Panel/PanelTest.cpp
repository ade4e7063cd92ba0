// The module panel on a recording area: click dispatch to items and to
// the body, selection with and without shift, renaming, names, moving
// and drawing of frame, face, colour and selection.

#include "Panel/PanelItemTestSupport.h"
#include "portable/BubbleAndMolecules/ModuleEditMolecules.h"
#include "portable/Exceptions/XPatchError.h"
#include "Core/Interface/QtMenu.h"
#include "support/AssertionRecorder.h"

using namespace NSRavlin;
using namespace paneltest;

namespace {

// Fixture for tests that send clicks and menu calls to a panel and compare what reaches the area:
// selection changes, drags, dialogs and commands. Calls that go to items are logged by the test
// panel itself, which shows who got the click.
class PanelTest : public PainterTest {
 protected:
  void SetUp() override {
    PainterTest::SetUp();
    area = std::make_unique<CRecordingArea>(window->GetRootView());
  }
  void TearDown() override {
    // The area hangs on the window's root view, so it goes before the window does.
    area.reset();
    PainterTest::TearDown();
  }
  static CClickSpec Double(int16_t x, int16_t y) {
    return CClickSpec(CClickSpec::kDoubleClick, x, y, 0, CModifierKeyStatus());
  }
  std::unique_ptr<CRecordingArea> area;
  CScriptedInput input;
};

// A grid cell is 256 wide and 15 high. The rectangle starts at (-1, -1) and is two units high by
// default, hence the bottom at 29; four units give 60.
TEST_F(PanelTest, APanelStartsAsTheGridSays) {
  CTestPanel panel(area.get(), 0, 3, 7);
  EXPECT_EQ("No Name", panel.fName);
  EXPECT_TRUE(ctltest::RectIs(panel.GetRect(), -1, -1, 255, 29));
  EXPECT_EQ(3 * 256, panel.GetAbsXCoord());
  EXPECT_EQ(7 * 15, panel.GetAbsYCoord());
  panel.SetQuantHeight(4);
  EXPECT_EQ(60, panel.GetRect().GetHeight());
  testsupport::AssertionRecorder asserts;
  // A height of one unit is refused with an assertion.
  panel.SetQuantHeight(1);
  EXPECT_EQ(1, asserts.Count());
}

TEST_F(PanelTest, PlainClickSelectsOnlyThisPanelAndStartsTheDrag) {
  CTestPanel other(area.get());
  CTestPanel panel(area.get(), 0, 2, 3);
  area->AddToSelection(&other);
  // Drops the add made by the setup, so the log holds only what the click causes.
  area->fCalls.clear();
  panel.Click(ctltest::ClickAt(100, 20));
  // The drag start is given in area coordinates: the click relative to the panel's corner at -1,
  // plus column 2 * 256 and row 3 * 15.
  EXPECT_EQ((Calls{"clear", "add", "drag 613 66"}), area->fCalls);  // 100 + 1 + 512, 20 + 1 + 45
  EXPECT_TRUE(panel.fIsSelected);
  EXPECT_FALSE(other.fIsSelected);
  // A click on a selected panel keeps the selection and drags it.
  area->fCalls.clear();
  panel.Click(ctltest::ClickAt(100, 20));
  EXPECT_EQ((Calls{"drag 613 66"}), area->fCalls);
}

// A shift click on a selected panel may be the start of a drag, so the removal waits for the
// release. That is why the log has the drag before the remove.
TEST_F(PanelTest, ShiftClickAddsAndAShiftClickOnASelectedPanelRemovesOnRelease) {
  CTestPanel panel(area.get());
  input.HoldShift(true);
  input.MoveTo(0, 0);
  // Read with the mouse at screen (0, 0), this is the panel's offset, which is needed to put the
  // mouse where the click is.
  const CMouse::CLocalState origin = panel.GetMouseState();
  input.MoveTo(static_cast<int16_t>(100 - origin.fX), static_cast<int16_t>(20 - origin.fY));  // inside
  panel.Click(ctltest::ClickAt(100, 20));
  panel.Release();
  EXPECT_TRUE(panel.fIsSelected);
  EXPECT_EQ((Calls{"add", "drag 101 21"}), area->fCalls);
  area->fCalls.clear();
  panel.Click(ctltest::ClickAt(100, 20));
  panel.Release();
  EXPECT_FALSE(panel.fIsSelected);
  EXPECT_EQ((Calls{"drag 101 21", "remove"}), area->fCalls);
}

TEST_F(PanelTest, ClicksGoToTheItemUnderThePointFirst) {
  CTestPanel panel(area.get());
  CPnlBigKnob knob(&panel, 100, 5);  // rect from (98, 3): the panel starts at (-1, -1)
  knob.SetMaxVal(127);
  panel.Click(ctltest::ClickAt(105, 10));
  // The knob took the click and holds the gesture, so the release goes to it and not to the panel.
  knob.Release();
  EXPECT_EQ((Calls{"ctrl click"}), panel.fItemCalls);
  EXPECT_TRUE(area->fCalls.empty());
  panel.Click(Double(105, 10));
  knob.Release();
  // This point is off the knob and below the name strip, so the panel itself handles the double
  // click.
  panel.Click(Double(200, 20));
  EXPECT_EQ((Calls{"ctrl click", "ctrl second", "panel second"}), panel.fItemCalls);
}

TEST_F(PanelTest, DoubleClickOnTheNameStripRenamesEvenOverAnItem) {
  CTestPanel panel(area.get());
  CPnlSmallKnob knob(&panel, 2, 2);
  panel.fName = "Osc";
  panel.fID = 5;
  area->fAnswer = "Lead";
  // The point (10, 5) is on both the knob and the name strip; for a double click the strip wins
  // and the item hears nothing.
  panel.Click(Double(10, 5));
  EXPECT_EQ((Calls{"dialog Osc", "name Lead"}), area->fCalls);
  EXPECT_TRUE(panel.fItemCalls.empty());
  area->fCalls.clear();
  area->fAnswer.clear();  // cancelled: nothing is sent
  panel.Click(Double(10, 5));
  EXPECT_EQ((Calls{"dialog Osc"}), area->fCalls);
}

TEST_F(PanelTest, SetNameKeepsSixteenAllowedCharacters) {
  CTestPanel panel(area.get());
  struct SCase {
    std::string name, stored;
    bool throws;
  } const cases[] = {
      {"ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNOP", true},
      {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP", false},
      {"Bass\x01", "Bass ", true},
  };
  for (const SCase& c : cases) {
    bool threw = false;
    try {
      // The cleaned name is stored before the exception is thrown, so the panel has a valid name
      // either way: 17 characters are cut to 16, and a control character becomes a space.
      panel.SetName(c.name);
    } catch (const XPOutOfRange&) {
      threw = true;
    }
    EXPECT_EQ(c.throws, threw) << c.name;
    EXPECT_EQ(c.stored, panel.fName);
  }
  panel.fUpdateDrawnName = false;
  // Setting the same name again must not ask for the name to be redrawn.
  panel.SetName(panel.fName);
  EXPECT_FALSE(panel.fUpdateDrawnName);
}

TEST_F(PanelTest, MovingThePanelMovesItsItems) {
  CTestPanel panel(area.get());
  CPnlAudioInHole hole(&panel, 20, 30);
  const CLocalRect before = hole.GetRect();
  CLocalRect place = panel.GetRect();
  place.Offset(40, 15);
  // The items have to move by the same distance as the panel, here 40 right and 15 down.
  panel.Position(&place);
  EXPECT_EQ(before.fLeft + 40, hole.GetRect().fLeft);
  EXPECT_EQ(before.fTop + 15, hole.GetRect().fTop);
}

TEST_F(PanelTest, FaceShowsOnUncolouredPanelsAndSelectionMarksTheNameStrip) {
  // Frame edges of their own colours and a face.
  app->Register(TBitmapID(257), Filled(256, 3, {10, 10, 10}));
  app->Register(TBitmapID(258), Filled(256, 3, {20, 20, 20}));
  app->Register(TBitmapID(255), Filled(3, 144, {30, 30, 30}));
  app->Register(TBitmapID(256), Filled(3, 144, {40, 40, 40}));
  // The face fills what the 3-pixel edges leave free: 256 - 6 = 250 by 30 - 6 = 24.
  app->Register(TBitmapID(5000), Filled(250, 24, {1, 90, 160}));
  CTestPanel panel(area.get(), 5000);
  // With the panel at (0, 0) the pixels read below are also places within the panel.
  CLocalRect place(0, 0, 256, 30);
  panel.Position(&place);
  panel.fName = "";
  panel.Draw();
  EXPECT_EQ(Rgb({10, 10, 10}), At(100, 1));
  EXPECT_EQ(Rgb({20, 20, 20}), At(100, 28));
  EXPECT_EQ(Rgb({30, 30, 30}), At(1, 15));
  EXPECT_EQ(Rgb({40, 40, 40}), At(254, 15));
  EXPECT_EQ(Rgb({1, 90, 160}), At(150, 15));
  panel.SetColor(kModuleColorRed);
  panel.Draw();
  EXPECT_EQ(Rgb({255, 0, 0}), At(150, 15));
  panel.SetColor(kModuleColorYellow);  // a light green
  panel.Draw();
  EXPECT_EQ(FromColor(CRGBColor::kLightGreen), At(150, 15));
  area->AddToSelection(&panel);
  panel.Draw();
  EXPECT_EQ(FromColor(CRGBColor::kLightGray), At(83, 11));
}

TEST_F(PanelTest, ContextMenuOnAnItemGoesToTheItem) {
  CTestPanel panel(area.get());
  CPnlSmallKnob knob(&panel, 100, 5);
  // The menu call is passed on to the view under the mouse, which is set by hand here and cleared
  // again before the knob goes out of scope.
  CView::SetMouseView(&knob);
  panel.DoContextMenu(CLocalPoint(105, 8));
  CView::SetMouseView(nullptr);
  EXPECT_EQ((Calls{"ctrl menu"}), panel.fItemCalls);
  EXPECT_TRUE(area->fCalls.empty());  // the selection is left alone
}

TEST_F(PanelTest, PanelMenuCarriesItsCommandsAndTheColourMenu) {
  CPanel::CPanelMenu menu;
  CMenu* holder = nullptr;
  uint16_t index = 0;
  // An assertion that stops the test, because holder is used on the next line.
  ASSERT_TRUE(menu.CommandIDToMenu(1014, &holder, &index));
  EXPECT_EQ(menu.fColorMenu, holder->GetSubMenu(index));
  for (uint32_t command : {1010u, 1012u, 1019u, 1200u, 1204u})
    EXPECT_TRUE(menu.CommandIDToMenu(command, &holder, &index)) << command;
}

// Picks the item with `text` in the pop-up (0: nothing), and notes which
// items were enabled.
struct SMenuPick {
  explicit SMenuPick(std::string text) : fText(std::move(text)) {
    // The chooser captures this object, so it must be removed again before the object dies; the
    // destructor puts the previous one back.
    fPrevious = CNativeMenuManager::SetMenuChooser([this](CNativeMenu* popUp, CGlobalPoint) -> int32_t {
      if (popUp == nullptr) return 0;
      for (int i = 1; i <= popUp->CountItems(); ++i) {
        const CNativeMenu::SItem& item = popUp->GetItem(i);
        fEnabled[item.fText] = item.fEnabled;
        // The answer carries the menu ID in the upper 16 bits and the item, counted from 1, in the
        // lower: menu 5, item 3 gives 0x50003. Without a match it stays 0, which means no choice.
        if (item.fText == fText) fAnswer = (int32_t(popUp->GetID()) << 16) | i;
      }
      return fAnswer;
    });
  }
  ~SMenuPick() { CNativeMenuManager::SetMenuChooser(fPrevious); }
  std::string fText;
  int32_t fAnswer = 0;
  std::map<std::string, bool> fEnabled;
  CNativeMenuManager::TMenuChooser fPrevious;
};

TEST_F(PanelTest, ContextMenuOnTheBodySelectsThePanelAndRunsItsCommands) {
  CTestPanel other(area.get());
  CTestPanel panel(area.get());
  area->AddToSelection(&other);
  area->fCalls.clear();
  {
    SMenuPick pick("Delete");
    CView::SetMouseView(&panel);
    panel.DoContextMenu(CLocalPoint(100, 20));
    CView::SetMouseView(nullptr);
    EXPECT_TRUE(pick.fEnabled["Rename..."]);
    EXPECT_FALSE(pick.fEnabled["Colour"]);
    EXPECT_FALSE(pick.fEnabled["Module help"]);
  }
  // The panel is selected before the command runs, so the delete applies to this panel and not to
  // the one selected earlier.
  EXPECT_EQ((Calls{"clear", "add", "delete"}), area->fCalls);
  EXPECT_TRUE(panel.fIsSelected);
  EXPECT_FALSE(other.fIsSelected);
  area->fCalls.clear();
  panel.fName = "Osc";
  {
    SMenuPick pick("Rename...");
    CView::SetMouseView(&panel);
    panel.DoContextMenu(CLocalPoint(100, 20));
    CView::SetMouseView(nullptr);
  }
  EXPECT_EQ((Calls{"dialog Osc"}), area->fCalls);  // already selected; the dialog was cancelled
}

}  // namespace
