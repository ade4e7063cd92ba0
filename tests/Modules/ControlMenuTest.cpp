// The parameter menu: which items are offered, checked, marked as used and
// enabled, and what a choice sends and stores.

#include "Core/Interface/QtMenu.h"
#include "Modules/ModuleTestSupport.h"
#include "portable/Modules/ControlMenu.h"
#include "support/AssertionRecorder.h"

namespace moduletest {
namespace {

using testsupport::AssertionRecorder;
using testtypes::kAmount;
using testtypes::kCoarse;
using testtypes::kWaveform;

// Chooses the item with the text in the pop-up or its sub-menus (empty:
// nothing); counts the pop-ups shown.
struct SMenuPick {
  explicit SMenuPick(std::string text) : fText(std::move(text)) {
    // The lambda holds this, so the object must stay where it is until its destructor puts the
    // earlier chooser back. Nested picks must end in the reverse order of their creation, which
    // block scope ensures.
    fPrevious = CNativeMenuManager::SetMenuChooser([this](CNativeMenu* popUp, CGlobalPoint) -> int32_t {
      if (popUp == nullptr) return 0;
      // Counted before the search, so a pop-up in which nothing is chosen counts too.
      ++fShown;
      return Find(popUp);
    });
  }
  ~SMenuPick() { CNativeMenuManager::SetMenuChooser(fPrevious); }
  // Searches depth first and packs the result with the menu ID in the upper 16 bits and the item's
  // position, counted from 1, in the lower: item 3 of menu 5 gives 327683. Zero means no choice.
  int32_t Find(CNativeMenu* menu) {
    for (int i = 1; i <= menu->CountItems(); ++i) {
      const CNativeMenu::SItem& item = menu->GetItem(i);
      // A disabled item is passed over as if it were absent, so picking one acts like closing the
      // menu. The connector test uses this to show that items are disabled.
      if (!fText.empty() && item.fText == fText && item.fEnabled) return (int32_t(menu->GetID()) << 16) | i;
      // For an item that opens a sub-menu the mark field carries that menu's ID. The comparison
      // with menu keeps an item that names its own menu from recursing for ever.
      if (item.fCommandChar == kHierarchicalMenuChar)
        if (CNativeMenu* sub = CNativeMenuManager::GetMenuHandle(item.fMark); sub != nullptr && sub != menu)
          if (int32_t found = Find(sub)) return found;
    }
    return 0;
  }
  std::string fText;
  int fShown = 0;
  CNativeMenuManager::TMenuChooser fPrevious;
};

// For a missing command all four stay false, so finding an item not enabled or not checked does
// not prove that it is there.
struct SItemState {
  bool present = false, enabled = false, checked = false, used = false;
};

SItemState StateOf(CControlMenu& menu, uint32_t command) {
  SItemState state;
  CMenu* holder = nullptr;
  uint16_t index = 0;
  if (!menu.fMain.CommandIDToMenu(command, &holder, &index)) return state;
  CMenuItemInfo info;
  holder->GetItemInfo(index, &info);
  state.present = true;
  state.enabled = !info.fDisabledFlag;
  state.checked = info.fCheckedFlag;
  // The used mark is part of the item's text and has no flag of its own here.
  state.used = std::string(info.fName).find("(used)") != std::string::npos;
  return state;
}

class ControlMenuTest : public ModuleTest {
 protected:
  CParamSpec Spec(unsigned char no) const { return CParamSpec(kPoly, 3, no); }
};

// Amount holds knob 3 and controller 11; another parameter holds knob 1 and
// the wheel; nothing is morphed.
TEST_F(ControlMenuTest, ItemStatesOfAModuleParameter) {
  // Knob commands count from 1046 by the zero-based knob number: TKnob(0) is 1046 and TKnob(2) is
  // 1048. The parameter's own knob is checked and also marked as used, while its own controller,
  // at 1085, is checked without the mark.
  patch.fKnobs.AddKnob(Spec(kAmount), TKnob(2));
  patch.fKnobs.AddKnob(CParamSpec(kPoly, 9, 0), TKnob(0));
  patch.fCtrls.AddCtrl(Spec(kAmount), TMIDICtrlNumber(11));
  patch.fCtrls.AddCtrl(CParamSpec(kPoly, 9, 0), TMIDICtrlNumber(1));
  CControlMenu menu(&patch, Spec(kAmount));
  menu.RemoveKeyboardMenu();
  struct {
    uint32_t command;
    bool enabled, checked, used;
  } const rows[] = {
      {1037, true, false, false}, {1040, true, false, false}, {1046, true, false, true},
      {1047, true, false, false}, {1048, true, true, true},   {1063, true, false, false},
      {1064, true, false, false}, {1066, true, false, false}, {1069, true, false, false},
      {1042, true, false, false}, {1080, true, false, true},  {1081, true, false, false},
      {1082, true, false, false}, {1085, true, true, false},  {1089, true, false, false},
      {1041, true, false, false}, {1070, true, false, false}, {1073, true, false, false},
      {1079, false, false, false}, {1038, false, false, false},
  };
  for (const auto& row : rows) {
    const SItemState s = StateOf(menu, row.command);
    EXPECT_TRUE(s.present) << row.command;
    EXPECT_EQ(s.enabled, row.enabled) << row.command;
    EXPECT_EQ(s.checked, row.checked) << row.command;
    EXPECT_EQ(s.used, row.used) << row.command;
  }
  // Absent because the keyboard menu was removed above; the toolbar's menu further down keeps this
  // command.
  EXPECT_FALSE(StateOf(menu, 1043).present);
}

// The blocks share one patch, so the morph added in the third still counts in the fourth.
TEST_F(ControlMenuTest, EdgeStates) {
  {  // no knob, no controller: the "none" items are disabled, nothing checked
    CControlMenu menu(&patch, Spec(kAmount));
    EXPECT_FALSE(StateOf(menu, 1069).enabled);
    EXPECT_FALSE(StateOf(menu, 1089).enabled);
    for (uint32_t c = 1046; c <= 1066; ++c) EXPECT_FALSE(StateOf(menu, c).checked) << c;
    EXPECT_FALSE(StateOf(menu, 1085).checked);
  }
  {  // a type that does not morph the parameter
    CControlMenu menu(&patch, Spec(kWaveform));
    EXPECT_FALSE(StateOf(menu, 1041).enabled);
  }
  {  // morphed: its group checked, none and clear enabled
    patch.fMorphs.AddMorph(Spec(kAmount), CMorphSpec(TMorphGroup(2), 9));
    CControlMenu menu(&patch, Spec(kAmount));
    // Morph commands count from 1070 by group number, so group 2 is 1072.
    EXPECT_TRUE(StateOf(menu, 1072).checked);
    EXPECT_FALSE(StateOf(menu, 1070).checked);
    EXPECT_TRUE(StateOf(menu, 1079).enabled);
    EXPECT_TRUE(StateOf(menu, 1038).enabled);
  }
  {  // one free morph left: enough for amount, not for the linked coarse knob
    // Together with amount's own morph from the block above, these 23 make 24.
    for (unsigned char i = 0; i < 23; ++i) patch.fMorphs.AddMorph(CParamSpec(kPoly, 9, i), CMorphSpec(TMorphGroup(0), 1));
    CControlMenu coarse(&patch, Spec(kCoarse));
    EXPECT_FALSE(StateOf(coarse, 1070).enabled);
    // This leaves 23 morphs and amount without one, so its menu is asked about a new assignment.
    patch.fMorphs.RemoveMorph(Spec(kAmount));
    CControlMenu amount(&patch, Spec(kAmount));
    EXPECT_TRUE(StateOf(amount, 1070).enabled);
  }
}

TEST_F(ControlMenuTest, WhatEachCallerOffers) {
  patch.fMorphs.SetKeyboardMorphAssign(TMorphGroup(1), EKeyboardMorphAssign::kVelocity);
  patch.fMorphs.SetKeyboardMorphAssign(TMorphGroup(3), EKeyboardMorphAssign::kNote);
  CControlMenu toolbar(&patch, CParamSpec(kToolbar, 1, 1));
  toolbar.RemoveMorphMenu();
  EXPECT_FALSE(StateOf(toolbar, 1041).present);
  EXPECT_FALSE(StateOf(toolbar, 1038).present);
  EXPECT_TRUE(StateOf(toolbar, 1043).enabled);
  // Velocity is held by group 1, to which this menu belongs, so its item is checked. Note is held
  // by group 3 and is merely marked as used.
  EXPECT_TRUE(StateOf(toolbar, 1090).checked);
  EXPECT_TRUE(StateOf(toolbar, 1090).used);
  EXPECT_FALSE(StateOf(toolbar, 1091).checked);
  EXPECT_TRUE(StateOf(toolbar, 1091).used);
  EXPECT_TRUE(StateOf(toolbar, 1099).enabled);

  CControlMenu floater(&patch, Spec(kAmount));
  floater.RemoveKnobMenu();
  floater.RemoveKeyboardMenu();
  floater.RemoveMorphMenu();
  // CountItems includes the divider, so three entries less one leave the two that can be chosen.
  EXPECT_EQ(floater.fMain.CountItems() - 1, 2) << "default, a divider and the controllers";
  EXPECT_TRUE(StateOf(floater, 1037).present);
  EXPECT_TRUE(StateOf(floater, 1042).present);
}

TEST_F(ControlMenuTest, TheDefaultItemStoresOneRealTimeStep) {
  module->SetParam(kAmount, 50);
  SMenuPick pick("Default value");
  // The pop-up runs inside this call and asks the chooser set by pick, so the results are ready
  // when it returns.
  module->CtrlDoContextMenu(&module->fCAmount, 20, 20);
  EXPECT_EQ(pick.fShown, 1);
  // Setting 50 directly on the module sent nothing, so this is the menu's message alone.
  EXPECT_EQ(patch.fSent, Calls{"rt-undo param 5 0"});
  // The new value stands before the slash and the one that undo restores after it.
  EXPECT_EQ(patch.Steps(), Calls{"param 5 0 / param 5 50"});
  EXPECT_EQ(module->GetParam(kAmount), 0);
}

TEST_F(ControlMenuTest, ChoicesWithAndWithoutMolecules) {
  struct {
    // An empty text matches no item and stands for a menu closed without a choice.
    const char* item;
    size_t steps;
  } const rows[] = {{"", 0}, {"Knob 4", 1}, {"Wheel", 1}, {"Group 2", 1}, {"Clear morph", 0}};
  for (const auto& row : rows) {
    // The rows share one patch, so what an earlier row stored has to go before counting.
    patch.fUndo.clear();
    patch.fSent.clear();
    SMenuPick pick(row.item);
    module->CtrlDoContextMenu(&module->fCAmount, 20, 20);
    EXPECT_EQ(patch.fUndo.size(), row.steps) << row.item;
  }
}

// The clear-morph item sends its own real-time step; the assignment pair
// stays empty and is dropped.
TEST_F(ControlMenuTest, ClearMorphStoresOnlyItsRealTimeStep) {
  patch.fMorphs.AddMorph(CParamSpec(kPoly, 3, kAmount), CMorphSpec(TMorphGroup(1), -6));
  SMenuPick pick("Clear morph");
  module->CtrlDoContextMenu(&module->fCAmount, 20, 20);
  EXPECT_EQ(patch.fSent, Calls{"rt-undo morph 5 0"});
  // Clearing writes a range of 0, and the undo half must carry the old -6 with its sign to bring
  // the morph back.
  EXPECT_EQ(patch.Steps(), Calls{"morph 5 0 / morph 5 -6"});
}

TEST_F(ControlMenuTest, TheControllerDialogDecides) {
  patch.fCtrls.AddCtrl(CParamSpec(kPoly, 3, kAmount), TMIDICtrlNumber(30));
  struct {
    CModuleEditorInterface::EMIDIControlAction action;
    size_t steps;
  } const rows[] = {{CModuleEditorInterface::kCancel, 0}, {CModuleEditorInterface::kOK, 1},
                    {CModuleEditorInterface::kRemove, 1}};
  for (const auto& row : rows) {
    patch.fUndo.clear();
    patch.fSent.clear();
    // The answer is set before the menu opens because the dialog comes up within the call below.
    editor.fDialogAction = row.action;
    SMenuPick pick("Other...");
    module->CtrlDoContextMenu(&module->fCAmount, 20, 20);
    // The dialog is opened with the controller the parameter already has.
    EXPECT_EQ(editor.fDialogShown, 30);
    EXPECT_EQ(patch.fUndo.size(), row.steps) << int(row.action);
    EXPECT_EQ(patch.fSent.size(), row.steps) << int(row.action);
  }
}

TEST_F(ControlMenuTest, TheDefaultOfAParameterThePatchCannotFindDoesNothing) {
  CRecordingPatch other;
  CControlMenu menu(&other, CParamSpec(kPoly, 3, kAmount));
  CUndoRedoPair pair(false);
  AssertionRecorder asserts;
  // The command is handled directly, without a pop-up. It must back out before it adds to the pair
  // or sends, and a parameter that is not found is no reason for an assertion.
  menu.HandleCommand(1037, pair);
  EXPECT_TRUE(pair.fRedo->empty());
  EXPECT_TRUE(other.fSent.empty());
  EXPECT_TRUE(asserts.None());
}

TEST_F(ControlMenuTest, TheConnectorMenu) {
  {
    SMenuPick pick("Disconnect");
    module->HoleDoContextMenu(&module->fOOut1, 240, 40);
    EXPECT_TRUE(patch.fSent.empty()) << "unconnected: every item disabled";
  }
  // These flags stand in for real cables: the connector now counts as part of a tree and as its
  // end, which permits Disconnect but not Break cable.
  area->fInTree = true;
  area->fLeaf = true;
  {
    SMenuPick pick("Break cable");
    module->HoleDoContextMenu(&module->fOOut1, 240, 40);
    EXPECT_TRUE(patch.fSent.empty()) << "a leaf cannot be broken";
  }
  {
    SMenuPick pick("Disconnect");
    module->HoleDoContextMenu(&module->fOOut1, 240, 40);
    // The two picks before sent nothing, so the list holds this message alone without having been
    // cleared.
    EXPECT_EQ(patch.fSent, Calls{"disconnect out0"});
  }
}

}  // namespace
}  // namespace moduletest
