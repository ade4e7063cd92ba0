/*
 * Builds the context menu for one parameter and turns the chosen item into undoable molecules. The
 * constructor loads the main menu, hangs four submenus on it and lets InitMenues set checks and
 * enabled states from the patch's knob, controller and morph maps. The owner may then remove parts
 * that do not apply, which also clears the flag HandleCommand tests. DoContextMenu shows the menu
 * and passes the command on. Assignments collect in the caller's undo pair, whereas default value
 * and morph clearing send a step of their own at once.
 */
#include "portable/Modules/ControlMenu.h"

#include <algorithm>
#include <new>

#include "Core/Foundation/Debug.h"
#include "Core/Interface/View.h"
#include "portable/BubbleAndMolecules/Bubble.h"
#include "portable/BubbleAndMolecules/PanelEditMolecules.h"
#include "portable/BubbleAndMolecules/UndoRedo.h"
#include "portable/Modules/EditPairs.h"
#include "portable/Modules/Module.h"
#include "portable/Panel/PanelItem.h"
#include "portable/Patch/PatchMaps.h"

using namespace NSRavlin;

namespace {
constexpr const char* kFile = "ControlMenu";
constexpr int32_t kMainScript = 600128023;
constexpr int32_t kKnobScript = 600128024;
constexpr int32_t kMorphScript = 600128025;
constexpr int32_t kCtrlScript = 600128026;
constexpr int32_t kKeybScript = 600128027;

// The ranges for knobs and groups are contiguous, because loops walk them and subtraction turns a
// command into an index. No command belongs to two menus, so at most one branch of HandleCommand
// acts on it.
enum : uint32_t {
  kCmdDefault = 1037,
  kCmdClearMorph = 1038,
  kCmdKnobMenu = 1040,
  kCmdMorphMenu = 1041,
  kCmdCtrlMenu = 1042,
  kCmdKeybMenu = 1043,
  kCmdKnobFirst = 1046,
  kCmdKnobLast = 1066,
  kCmdNoKnob = 1069,
  kCmdGroupFirst = 1070,
  kCmdGroupLast = 1073,
  kCmdNoGroup = 1079,
  kCmdWheel = 1080,
  kCmdPedal = 1081,
  kCmdVolume = 1082,
  kCmdOtherCtrl = 1085,
  kCmdNoCtrl = 1089,
  kCmdVelocity = 1090,
  kCmdNote = 1091,
  kCmdNoKeyb = 1099,
};

// Knob items 1046..1063 are knobs 0..17; then pedal 19, after touch 20,
// foot switch 22.
unsigned char KnobOfCommand(uint32_t command) {
  if (command <= 1063) return static_cast<unsigned char>(command - kCmdKnobFirst);
  return command == 1064 ? 19 : command == 1065 ? 20 : 22;
}

void OutOfMemory() {
  if (CModuleEditorInterface::gEditor != nullptr)
    CModuleEditorInterface::gEditor->ActivateAlertBox(kOutOfMemoryAlert);
}

// The module holding the parameter, or null.
CModule* ModuleOf(const CModulePatchInterface& patch, const CParamSpec& param) {
  // The cast also yields null when the holder is not a CModule, so callers have one case to test.
  return dynamic_cast<CModule*>(patch.GetModuleFromParamSpec(param));
}
}  // namespace

CControlMenu::CControlMenu(CModulePatchInterface* patch, const CParamSpec& param)
    : fPatch(patch),
      fParam(param),
      fKnobSubMenu(kKnobScript),
      fCtrlSubMenu(kCtrlScript),
      fMorphSubMenu(kMorphScript),
      fKeybSubMenu(kKeybScript) {
  if (fPatch == nullptr) _Assert(kFile, __LINE__);
  fMain.AddItemsFromScript(kMainScript);
  const std::pair<uint32_t, CMenu*> subs[] = {
      {kCmdCtrlMenu, &fCtrlSubMenu}, {kCmdMorphMenu, &fMorphSubMenu}, {kCmdKnobMenu, &fKnobSubMenu}, {kCmdKeybMenu, &fKeybSubMenu}};
  for (const auto& [command, sub] : subs) {
    CMenu* holder = nullptr;
    uint16_t index = 0;
    // The index counts within holder, so it is only usable on fMain when fMain itself holds the
    // item.
    if (fMain.CommandIDToMenu(command, &holder, &index) && holder == &fMain) fMain.SetSubMenu(index, sub);
    else _Assert(kFile, __LINE__);
  }
  // Comes after the submenus are attached, since InitMenues reaches their items through fMain.
  if (fPatch != nullptr) InitMenues();
}

// The main menu goes first (members go in reverse order), so the submenus
// it holds outlive it.
CControlMenu::~CControlMenu() = default;

// Same holder test as in the constructor: an index from another menu would delete the wrong item.
void CControlMenu::RemoveItem(uint32_t command) {
  CMenu* holder = nullptr;
  uint16_t index = 0;
  if (!fMain.CommandIDToMenu(command, &holder, &index) || holder != &fMain) {
    _Assert(kFile, __LINE__);
    return;
  }
  fMain.DeleteItem(index);
}

// Clearing the flag makes HandleCommand ignore knob commands too, even if one is passed to it
// directly. The other Remove methods work the same way.
void CControlMenu::RemoveKnobMenu() {
  RemoveItem(kCmdKnobMenu);
  fIsKnobPresent = false;
}

void CControlMenu::RemoveMorphMenu() {
  RemoveItem(kCmdMorphMenu);
  // Clearing the morph is a separate item of the main menu, so it has to go along with the
  // submenu.
  RemoveItem(kCmdClearMorph);
  fIsMorphPresent = false;
}

void CControlMenu::RemoveCtrlMenu() {
  RemoveItem(kCmdCtrlMenu);
  fIsCtrlPresent = false;
}

void CControlMenu::RemoveKeyboardMenu() {
  RemoveItem(kCmdKeybMenu);
  fIsKeyboardPresent = false;
}

void CControlMenu::UsedCheckedAndEnabled(uint32_t command, bool used, bool checked, bool enabled) {
  CheckedAndEnabled(command, checked, enabled);
  fMain.AppendToMenuItemName(command, "used", used);
}

void CControlMenu::CheckedAndEnabled(uint32_t command, bool checked, bool enabled) {
  fMain.SetMenuItemEnable(command, enabled);
  fMain.SetMenuItemChecked(command, checked);
}

void CControlMenu::InitMenues() {
  fMain.SetMenuItemEnable(kCmdDefault, true);

  const CKnobMap& knobs = fPatch->GetKnobMap();
  // The lookup's return value is ignored, so this starting value is what stands for an unassigned
  // parameter below.
  TKnob knob(PatchMaps::kNoKnob);
  knobs.FindKnobFromParam(fParam, knob);
  fMain.SetMenuItemEnable(kCmdKnobMenu, true);
  for (uint32_t command = kCmdKnobFirst; command <= kCmdKnobLast; ++command) {
    const unsigned char k = KnobOfCommand(command);
    UsedCheckedAndEnabled(command, knobs.IsKnobUsed(TKnob(k)), knob == k, true);
  }
  fMain.SetMenuItemEnable(kCmdNoKnob, knob != PatchMaps::kNoKnob);

  const CCtrlMap& ctrls = fPatch->GetCtrlMap();
  TMIDICtrlNumber ctrl(PatchMaps::kNoCtrl);
  ctrls.FindCtrlFromParam(fParam, ctrl);
  fMain.SetMenuItemEnable(kCmdCtrlMenu, true);
  const std::pair<uint32_t, unsigned char> fixed[] = {{kCmdWheel, 1}, {kCmdPedal, 4}, {kCmdVolume, 7}};
  for (const auto& [command, number] : fixed)
    UsedCheckedAndEnabled(command, ctrls.IsCtrlUsed(TMIDICtrlNumber(number)), ctrl == number, true);
  // Controllers without an item of their own are shown as the other item: 74 checks it, while 7
  // checks only the volume item.
  const bool other = ctrl != PatchMaps::kNoCtrl && ctrl != 1 && ctrl != 4 && ctrl != 7;
  CheckedAndEnabled(kCmdOtherCtrl, other, true);
  fMain.SetMenuItemEnable(kCmdNoCtrl, ctrl != PatchMaps::kNoCtrl);

  const CMorphMap& morphs = fPatch->GetMorphMap();
  if (fParam.fContext != kToolbar) {
    CMorphSpec morph;
    const bool morphed = morphs.FindMorphFromParam(fParam, morph);
    CPnlControl* control = fPatch->GetControllerFromParamSpec(fParam);
    CModule* module = ModuleOf(*fPatch, fParam);
    fMain.SetMenuItemEnable(kCmdMorphMenu, control != nullptr && module != nullptr && module->IsControlMorphable(control));
    bool groupsEnabled = morphed;
    // A parameter that is already morphed can change group even when no morph is free. An
    // unmorphed one needs free room, and one with a partner is tested for linked morphs because
    // HandleCommand passes the partner along. A module ID of 0 means there is no partner.
    if (!morphed) {
      const bool linked = control != nullptr && module != nullptr && module->GetLinkedParam(control).fModuleID != 0;
      groupsEnabled = linked ? morphs.IsFreeLinkedMorphs() : morphs.IsFreeMorphs();
    }
    // Commands 1070 to 1073 stand for groups 0 to 3, so group 2 checks 1072.
    for (uint32_t command = kCmdGroupFirst; command <= kCmdGroupLast; ++command)
      CheckedAndEnabled(command, morphed && morph.fGrp == command - kCmdGroupFirst, groupsEnabled);
    fMain.SetMenuItemEnable(kCmdNoGroup, morphed);
    fMain.SetMenuItemEnable(kCmdClearMorph, morphed);
  } else {
    // On the toolbar the parameter number is itself the morph group. Anything above 3 is clamped
    // to 3, the last group; HandleCommand must clamp the same way.
    const TMorphGroup group(static_cast<unsigned char>(std::min<unsigned>(fParam.fParamNo, 3)));
    const EKeyboardMorphAssign assign = morphs.GetKeybAssignFromGroup(group);
    fMain.SetMenuItemEnable(kCmdKeybMenu, true);
    UsedCheckedAndEnabled(kCmdVelocity, morphs.IsKeybAssignUsed(EKeyboardMorphAssign::kVelocity),
                          assign == EKeyboardMorphAssign::kVelocity, true);
    UsedCheckedAndEnabled(kCmdNote, morphs.IsKeybAssignUsed(EKeyboardMorphAssign::kNote),
                          assign == EKeyboardMorphAssign::kNote, true);
    fMain.SetMenuItemEnable(kCmdNoKeyb, assign != EKeyboardMorphAssign::kOff);
  }
}

void CControlMenu::DoContextMenu(CView* view, short x, short y) {
  if (fPatch == nullptr || view == nullptr) return;
  uint16_t chosen = 0;
  CMenu* chosenMenu = nullptr;
  if (!view->DoContextMenuUtil(CLocalPoint(x, y), &fMain, &chosen, &chosenMenu) || chosenMenu == nullptr) return;
  // The choice may come from a submenu, and the index is relative to that menu, so the command is
  // read from chosenMenu and not from fMain.
  const uint32_t command = chosenMenu->GetCommandID(chosen);
  try {
    auto pair = std::make_unique<CUndoRedoPair>(false);
    HandleCommand(command, *pair);
    // The pair stays empty after a cancelled dialog, and also after commands that sent their own
    // step, so no empty undo entry is made.
    if (!pair->fRedo->empty()) fPatch->UndoUserBubbleOutput(pair);
  } catch (const std::bad_alloc&) {
    OutOfMemory();
  }
}

void CControlMenu::HandleCommand(uint32_t command, CUndoRedoPair& pair) {
  if (command == kCmdDefault) {
    // A parameter the patch cannot find has no default to go back to.
    CPnlControl* control = fPatch->GetControllerFromParamSpec(fParam);
    if (control != nullptr) {
      const TParamValue def = control->GetContainer()->CtrlGetDefaultValue(control);
      auto step = std::make_unique<CUndoRedoPair>(true);
      // Undo carries the control's present value and redo the default, so the present value has to
      // be read before the step is sent.
      EditPairs::PushUndo<CMParamChange>(*step, fParam.fContext, fParam.fModuleID, fParam.fParamNo, control->fVal);
      EditPairs::PushRedo<CMParamChange>(*step, fParam.fContext, fParam.fModuleID, fParam.fParamNo, def);
      fPatch->UndoRealTimeBubbleOutput(step);
    }
  }
  if (fIsKnobPresent && ((command >= kCmdKnobFirst && command <= kCmdKnobLast) || command == kCmdNoKnob)) {
    const unsigned char knob = command == kCmdNoKnob ? PatchMaps::kNoKnob : KnobOfCommand(command);
    PatchMaps::GetAssignKnobToParamMolecules(fPatch->GetKnobMap(), pair, fParam, TKnob(knob));
  }
  if (fIsMorphPresent) {
    if ((command >= kCmdGroupFirst && command <= kCmdGroupLast) || command == kCmdNoGroup) {
      const unsigned char group = command == kCmdNoGroup ? PatchMaps::kNoGroup : command - kCmdGroupFirst;
      CParamSpec linked;
      CPnlControl* control = fPatch->GetControllerFromParamSpec(fParam);
      CModule* module = ModuleOf(*fPatch, fParam);
      // Without a control or module, linked stays default-constructed and is passed on like that.
      if (control != nullptr && module != nullptr) linked = module->GetLinkedParam(control);
      PatchMaps::GetAssignMorphToParamMolecules(fPatch->GetMorphMap(), pair, fParam, linked, TMorphGroup(group), 0);
    }
    if (command == kCmdClearMorph) {
      CMorphSpec morph;
      // Only the morph's delta is set to 0 here; leaving the group is the job of kCmdNoGroup. Undo
      // restores the old delta, or 0 when the parameter has no morph.
      const int8_t delta = fPatch->GetMorphMap().FindMorphFromParam(fParam, morph) ? morph.fDelta : 0;
      auto step = std::make_unique<CUndoRedoPair>(true);
      EditPairs::PushUndo<CMMorphChange>(*step, fParam.fContext, fParam.fModuleID, fParam.fParamNo, delta);
      EditPairs::PushRedo<CMMorphChange>(*step, fParam.fContext, fParam.fModuleID, fParam.fParamNo, int8_t{0});
      fPatch->UndoRealTimeBubbleOutput(step);
    }
  }
  if (fIsCtrlPresent) HandleCtrlMenu(command, pair);
  if (fIsKeyboardPresent && (command == kCmdVelocity || command == kCmdNote || command == kCmdNoKeyb)) {
    const EKeyboardMorphAssign assign = command == kCmdVelocity ? EKeyboardMorphAssign::kVelocity
                                        : command == kCmdNote   ? EKeyboardMorphAssign::kNote
                                                             : EKeyboardMorphAssign::kOff;
    const TMorphGroup group(static_cast<unsigned char>(std::min<unsigned>(fParam.fParamNo, 3)));
    PatchMaps::GetAssignGroupToKeyboardMolecules(fPatch->GetMorphMap(), pair, group, assign);
  }
}

void CControlMenu::HandleCtrlMenu(uint32_t command, CUndoRedoPair& pair) {
  const CCtrlMap& map = fPatch->GetCtrlMap();
  unsigned char ctrl = 0;
  switch (command) {
    case kCmdWheel: ctrl = 1; break;
    case kCmdPedal: ctrl = 4; break;
    case kCmdVolume: ctrl = 7; break;
    case kCmdNoCtrl: ctrl = PatchMaps::kNoCtrl; break;
    case kCmdOtherCtrl: {
      CModuleEditorInterface* editor = CModuleEditorInterface::gEditor;
      if (editor == nullptr) return;
      TMIDICtrlNumber current(PatchMaps::kNoCtrl);
      // The dialog opens on the assigned controller, or on 0 when there is none.
      if (!map.FindCtrlFromParam(fParam, current)) current = TMIDICtrlNumber(0);
      // Starts as cancel, so a dialog that leaves action unset changes nothing.
      auto action = CModuleEditorInterface::kCancel;
      editor->RunMIDIControlDialog(map, current, action);
      if (action == CModuleEditorInterface::kCancel) return;
      if (action == CModuleEditorInterface::kOK) ctrl = current;
      else if (action == CModuleEditorInterface::kRemove) ctrl = PatchMaps::kNoCtrl;
      else return _Assert(kFile, __LINE__);
      break;
    }
    // HandleCommand forwards every command while the controller menu is present, so those of the
    // other menus end here without effect.
    default: return;
  }
  PatchMaps::GetAssignCtrlToParamMolecules(map, pair, fParam, TMIDICtrlNumber(ctrl));
}
