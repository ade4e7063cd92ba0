/*
 * Gives the browser pages null-tolerant access to the focused synthesizer, and helpers for flash
 * menus and alerts. FocusedFlashData asks FocusedSynth, which asks HasSlotFocus, so a missing
 * manager or focus comes out as null. For menus, AppendBankProgramMenu stamps a user value on its
 * items, and PopUpMenuTree reads the chosen item's value back.
 */
#include "portable/Browser/BrowserSynth.h"

#include <vector>

#include "Core/Interface/PortAlert.h"
#include "Core/Interface/PortMenu.h"
#include "Core/Interface/View.h"
#include "portable/Patch/PatchAppABC.h"
#include "portable/Port/PortManager.h"
#include "portable/Synth/FlashData.h"
#include "portable/Synth/Synth.h"
#include "portable/Utility/ContextUtils.h"

namespace BrowserSynth {

bool HasSlotFocus() {
  return CPortManager::gManager != nullptr && CPortManager::gManager->DoesSlotFocusExist();
}

// Uses the manager unchecked, as FocusedSlot does: call either only after HasSlotFocus has
// returned true.
TPortNumber FocusedPort() { return CPortManager::gManager->GetFocusedPort(); }

TSlotNumber FocusedSlot() { return CPortManager::gManager->GetFocusedSlot(); }

CSynth* FocusedSynth() { return HasSlotFocus() ? CPortManager::gManager->GetSynth(FocusedPort()) : nullptr; }

CFlashData* FocusedFlashData() {
  CSynth* synth = FocusedSynth();
  return synth != nullptr ? synth->GetFlashData() : nullptr;
}

bool IsFocusedSynthLocked() {
  CSynth* synth = FocusedSynth();
  return synth != nullptr && synth->IsSynthLocked();
}

bool IsPortActive(TPortNumber port) {
  return CPortManager::gManager != nullptr && CPortManager::gManager->IsPortActive(port);
}

std::string MakeBankName(int32_t bank) { return "Bank " + std::to_string(bank + 1); }

std::string MakePatchName(TFlashBank bank, uint16_t program, const std::string& name) {
  return std::to_string(int(bank) + 1) + "-" + std::to_string(program + 1) + " : " + name;
}

std::string SlotLetter(TSlotNumber slot) { return std::string(1, static_cast<char>('A' + slot)); }

void AppendBankProgramMenu(const CFlashData& flash, NSRavlin::CMenu& menu, TFlashBank bank,
                           uint32_t userValue) {
  // Counting before the append limits the loop to the new items, so those already in the menu keep
  // their user values.
  const uint16_t first = menu.CountItems();
  ContextUtils::MakeFlashBankMenu(flash, menu, bank, 0);
  for (uint16_t i = first; i < menu.CountItems(); ++i) {
    NSRavlin::CMenuItemInfo info;
    // The info is read and written back whole, so only the user data changes.
    menu.GetItemInfo(i, &info);
    info.fUserData = userValue;
    menu.SetItemInfo(i, &info);
  }
}

// The cast keeps the low 16 bits, so a -1 stored as 4294967295 comes back as -1.
int16_t ChosenUserValue(NSRavlin::CMenu& menu, uint16_t index) {
  NSRavlin::CMenuItemInfo info;
  menu.GetItemInfo(index, &info);
  return static_cast<int16_t>(info.fUserData);
}

void ShowFlashProblem(const std::string& description) {
  ShowAlert("[WARN][Flash Problem]" + description + "[OK]");
}

void ShowAlert(const std::string& script) {
  if (CPatchAppABC* app = CPatchAppABC::Get()) {
    app->DoScriptAlert(script);
  } else {
    NSRavlin::CAlertBox::DoDefaultAlert(script.c_str());
  }
}

void DeleteMenuTree(NSRavlin::CMenu* menu) {
  if (menu == nullptr) return;
  // The menu goes before its sub-menus, which it still refers to.
  std::vector<NSRavlin::CMenu*> subMenus;
  // Gathered before the delete, since the menu cannot be asked afterwards. Null entries are let in
  // and skipped by the recursive call.
  for (uint16_t i = 0; i < menu->CountItems(); ++i) subMenus.push_back(menu->GetSubMenu(i));
  delete menu;
  for (NSRavlin::CMenu* subMenu : subMenus) DeleteMenuTree(subMenu);
}

bool PopUpMenuTree(NSRavlin::CView& view, const NSRavlin::CLocalPoint& at, NSRavlin::CMenu* root,
                   uint16_t& index, int16_t& value) {
  NSRavlin::CLocalPoint below = at;
  below.fY = static_cast<int16_t>(below.fY + 1);
  index = 666;
  NSRavlin::CMenu* chosenMenu = nullptr;
  const bool chosen = view.DoContextMenuUtil(below, root, &index, &chosenMenu) && chosenMenu != nullptr;
  // Must come before DeleteMenuTree, as the chosen menu may belong to the tree. Without a choice
  // the value is 0, which an item may also carry, so callers must go by the result.
  value = chosen ? ChosenUserValue(*chosenMenu, index) : 0;
  DeleteMenuTree(root);
  return chosen;
}

}  // namespace BrowserSynth
