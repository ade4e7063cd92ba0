// The module panel on a recording area: click dispatch to items and to
// the body, selection with and without shift, renaming, names, moving
// and drawing of frame, face, colour and selection.

#include "Panel/PanelItemTestSupport.h"
#include "portable/BubbleAndMolecules/ModuleEditMolecules.h"
#include "portable/Exceptions/XPatchError.h"
#include "support/AssertionRecorder.h"

using namespace NSRavlin;
using namespace paneltest;

namespace {

// The patch area: records what the panel asks and keeps the selection.
class CRecordingArea : public CSolidColorGroupView, public CPanelAreaInterface {
 public:
  explicit CRecordingArea(CGroupView* parent) : CSolidColorGroupView(parent) {
    const CLocalRect all(0, 0, 320, 200);
    Position(&all);
  }
  void AddToSelection(CPanel* panel) override {
    fCalls.push_back("add");
    panel->SetSelectedAndInvalidate(true);
  }
  void RemoveFromSelection(CPanel* panel) override {
    fCalls.push_back("remove");
    panel->SetSelectedAndInvalidate(false);
  }
  void ClearSelection() override {
    fCalls.push_back("clear");
    for (CPanel* p : fPanels) p->SetSelectedAndInvalidate(false);
  }
  void TriggCopyDragSelection(CPanel*, short x, short y) override {
    fCalls.push_back("drag " + std::to_string(x) + " " + std::to_string(y));
  }
  void InternalDeleteSelection() override { fCalls.push_back("delete"); }
  void UserBubbleOutput(CBubble& bubble) override {
    for (CMolecule* m : bubble) {
      if (auto* name = dynamic_cast<CMModuleName*>(m)) fCalls.push_back("name " + name->fName);
      else fCalls.push_back("molecule");
    }
  }
  bool HasPatchView() override { return true; }
  bool OpenPanelNameDlg(std::string& name, TPixel) override {
    fCalls.push_back("dialog " + name);
    if (fAnswer.empty()) return false;
    name = fAnswer;
    return true;
  }
  std::vector<CPanel*> fPanels;
  Calls fCalls;
  std::string fAnswer;
};

// Never looked at: the panel keeps the descriptor for the module.
alignas(16) const unsigned char gNoBuilder[64] = {};
const CBuildModule& NoBuilder() { return *reinterpret_cast<const CBuildModule*>(gNoBuilder); }

// A panel that answers the container interfaces with nothing.
class CTestPanel : public CPanel {
 public:
  CTestPanel(CRecordingArea* area, uint32_t face = 0, int column = 0, int row = 0)
      : CPanel(area, NoBuilder(), face, column, row) {
    area->fPanels.push_back(this);
  }
  // --- the module's part
  unsigned char GetType() const override { return 1; }
  CPatchModuleABC* Clone() const override { return nullptr; }
  const SModuleResourceSpec* GetModuleResourceSpec() const override { return nullptr; }
  unsigned char GetInputCount() const override { return 0; }
  unsigned char GetOutputCount() const override { return 0; }
  EConnectorColor GetConnectorColor(const CConnector&) const override { return kAudio; }
  CPnlHole* GetHole(const CConnectorSpec&) const override { return nullptr; }
  void GetConnectorAbsCenter(const CConnectorSpec&, TPixel&) const override {}
  void UnRegisterConnectors(CCableDragDropManager&) override {}
  unsigned char GetParamCount() const override { return 0; }
  CPnlControl* GetParamControl(unsigned char) const override { return nullptr; }
  void SetParam(unsigned char, TParamValue) override {}
  void SetCustomData(const CCustomData&) override {}
  // --- containers
  void AddControl(CPnlControl*) override {}
  void CtrlRequestParamChange(const CPnlControl*, TParamValue) override {}
  void CtrlRequestMorphChange(const CPnlControl*, signed char) override {}
  void CtrlClick(const CPnlControl*) override { fItemCalls.push_back("ctrl click"); }
  void CtrlSecondClick(const CPnlControl*) override { fItemCalls.push_back("ctrl second"); }
  void CtrlRelease(const CPnlControl*) override {}
  void CtrlDoContextMenu(const CPnlControl*, short, short) override { fItemCalls.push_back("ctrl menu"); }
  bool CtrlAutoAssignMorph(const CPnlControl*, signed char) override { return false; }
  signed char CtrlGetMorphDelta(const CPnlControl*) override { return 0; }
  TMorphGroup CtrlGetMorphGroup(const CPnlControl*) override { return 4; }
  bool CtrlGetFocus(const CPnlControl*) override { return false; }
  CParamSpec CtrlGetParamSpec(const CPnlControl*) override { return CParamSpec(); }
  void CtrlGetModuleName(std::string& name) override { name = fName; }
  void CtrlGetParamName(const CPnlControl*, std::string& name) override { name.clear(); }
  TParamValue CtrlGetDefaultValue(const CPnlControl*) override { return 0; }
  void AddCustom(CPnlCustom*) override {}
  void CustomRequestChange() override {}
  void CustomDependencyRequestChange() override {}
  TParamValue CustomGetParamValue(unsigned char) override { return 0; }
  unsigned char CustomGetParamNo(const CPnlControl*) override { return 0; }
  void CustomGetHintText(unsigned char, std::string&) override {}
  void AddInHole(CPnlInHole*) override {}
  void AddOutHole(CPnlOutHole*) override {}
  void HoleBeginCableMove(CPnlHole*) override {}
  void HoleBeginCableDrag(CPnlHole*) override {}
  void HoleDoContextMenu(const CPnlHole*, short, short) override {}
  void HoleClick(const CPnlHole*, short, short) override {}
  void HoleRelease(const CPnlHole*) override {}
  CConnectorSpec HoleGetConnectorSpec(const CPnlHole*) override { return CConnectorSpec(); }
  CConnectorSpec HoleGetCableChainID(const CPnlHole*) override { return CConnectorSpec(); }
  bool HoleIsInTree(const CPnlHole*) override { return false; }
  bool HoleIsLeafNode(const CPnlHole*) override { return false; }
  bool HoleIsForced2ACode() override { return false; }

  void PanelSecondClick(short, short) override { fItemCalls.push_back("panel second"); }

  Calls fItemCalls;
};

class PanelTest : public PainterTest {
 protected:
  void SetUp() override {
    PainterTest::SetUp();
    area = std::make_unique<CRecordingArea>(window->GetRootView());
  }
  void TearDown() override {
    area.reset();
    PainterTest::TearDown();
  }
  static CClickSpec Double(int16_t x, int16_t y) {
    return CClickSpec(CClickSpec::kDoubleClick, x, y, 0, CModifierKeyStatus());
  }
  std::unique_ptr<CRecordingArea> area;
  CScriptedInput input;
};

TEST_F(PanelTest, APanelStartsAsTheGridSays) {
  CTestPanel panel(area.get(), 0, 3, 7);
  EXPECT_EQ("No Name", panel.fName);
  EXPECT_TRUE(ctltest::RectIs(panel.GetRect(), -1, -1, 255, 29));
  EXPECT_EQ(3 * 256, panel.GetAbsXCoord());
  EXPECT_EQ(7 * 15, panel.GetAbsYCoord());
  panel.SetQuantHeight(4);
  EXPECT_EQ(60, panel.GetRect().GetHeight());
  testsupport::AssertionRecorder asserts;
  panel.SetQuantHeight(1);
  EXPECT_EQ(1, asserts.Count());
}

TEST_F(PanelTest, PlainClickSelectsOnlyThisPanelAndStartsTheDrag) {
  CTestPanel other(area.get());
  CTestPanel panel(area.get(), 0, 2, 3);
  area->AddToSelection(&other);
  area->fCalls.clear();
  panel.Click(ctltest::ClickAt(100, 20));
  EXPECT_EQ((Calls{"clear", "add", "drag 613 66"}), area->fCalls);  // 100 + 1 + 512, 20 + 1 + 45
  EXPECT_TRUE(panel.fIsSelected);
  EXPECT_FALSE(other.fIsSelected);
  // A click on a selected panel keeps the selection and drags it.
  area->fCalls.clear();
  panel.Click(ctltest::ClickAt(100, 20));
  EXPECT_EQ((Calls{"drag 613 66"}), area->fCalls);
}

TEST_F(PanelTest, ShiftClickAddsAndAShiftClickOnASelectedPanelRemovesOnRelease) {
  CTestPanel panel(area.get());
  input.HoldShift(true);
  input.MoveTo(0, 0);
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
  knob.Release();
  EXPECT_EQ((Calls{"ctrl click"}), panel.fItemCalls);
  EXPECT_TRUE(area->fCalls.empty());
  panel.Click(Double(105, 10));
  knob.Release();
  panel.Click(Double(200, 20));
  EXPECT_EQ((Calls{"ctrl click", "ctrl second", "panel second"}), panel.fItemCalls);
}

TEST_F(PanelTest, DoubleClickOnTheNameStripRenamesEvenOverAnItem) {
  CTestPanel panel(area.get());
  CPnlSmallKnob knob(&panel, 2, 2);
  panel.fName = "Osc";
  panel.fID = 5;
  area->fAnswer = "Lead";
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
      panel.SetName(c.name);
    } catch (const XPOutOfRange&) {
      threw = true;
    }
    EXPECT_EQ(c.throws, threw) << c.name;
    EXPECT_EQ(c.stored, panel.fName);
  }
  panel.fUpdateDrawnName = false;
  panel.SetName(panel.fName);
  EXPECT_FALSE(panel.fUpdateDrawnName);
}

TEST_F(PanelTest, MovingThePanelMovesItsItems) {
  CTestPanel panel(area.get());
  CPnlAudioInHole hole(&panel, 20, 30);
  const CLocalRect before = hole.GetRect();
  CLocalRect place = panel.GetRect();
  place.Offset(40, 15);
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
  app->Register(TBitmapID(5000), Filled(250, 24, {1, 90, 160}));
  CTestPanel panel(area.get(), 5000);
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
  ASSERT_TRUE(menu.CommandIDToMenu(1014, &holder, &index));
  EXPECT_EQ(menu.fColorMenu, holder->GetSubMenu(index));
  for (uint32_t command : {1010u, 1012u, 1019u, 1200u, 1204u})
    EXPECT_TRUE(menu.CommandIDToMenu(command, &holder, &index)) << command;
}

}  // namespace
