/*
 * Changes menu items that are looked up by command id, and takes apart sub-menus the menu owns.
 * The three item methods go through ChangeItem, which does the lookup and runs the caller's change
 * only on a hit.
 */
#include "portable/Utility/ContextMenu.h"

#include <string>

#include "Core/Foundation/Debug.h"

using NSRavlin::CMenu;
using NSRavlin::CMenuItemInfo;

namespace {

// Calls `change` with the menu and index of the item that carries the id;
// false when no item does.
template <typename TChange>
bool ChangeItem(CMenu& root, uint32_t commandID, TChange change) {
  // The index counts within the menu that was found, which may be a sub-menu, so the change must
  // be applied to that menu and not to the root.
  CMenu* menu = nullptr;
  uint16_t index = 0;
  if (!root.CommandIDToMenu(commandID, &menu, &index)) return false;
  change(*menu, index);
  return true;
}

}  // namespace

CContextMenu::~CContextMenu() = default;

bool CContextMenu::SetMenuItemEnable(uint32_t commandID, bool enable) {
  return ChangeItem(*this, commandID, [&](CMenu& menu, uint16_t index) { menu.EnableItem(index, enable); });
}

bool CContextMenu::SetMenuItemChecked(uint32_t commandID, bool check) {
  return ChangeItem(*this, commandID, [&](CMenu& menu, uint16_t index) { menu.CheckItem(index, check); });
}

void CContextMenu::AppendToMenuItemName(uint32_t commandID, const char* text, bool append) {
  if (text == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  const std::string suffix = std::string(" (") + text + ")";
  const bool found = ChangeItem(*this, commandID, [&](CMenu& menu, uint16_t index) {
    CMenuItemInfo info;
    menu.GetItemInfo(index, &info);
    std::string name = info.fName;
    // Taking the old mark out first keeps repeats from piling up: appending "A" to "Copy (A) (B)"
    // gives "Copy (B) (A)".
    const size_t at = name.find(suffix);
    if (at != std::string::npos) name.erase(at, suffix.size());
    if (append) name += suffix;
    // An overlong name is reported but still set in its cut form.
    if (name.size() > NSRavlin::kMaxMenuItemNameLength) _Assert(__FILE__, __LINE__);
    info.SetName(name.c_str());  // cut to 64 characters
    menu.SetItemInfo(index, &info);
  });
  if (!found) _Assert(__FILE__, __LINE__);
}

void CContextMenu::DisposeSubmenues() {
  // Items are converted in place, not removed, so the index and the count stay valid throughout
  // the loop.
  for (uint16_t i = 0; i < CountItems(); ++i) {
    CMenuItemInfo info;
    GetItemInfo(i, &info);
    if (info.fItemType != CMenuItemInfo::kTypeSubMenu) continue;
    CMenu* subMenu = info.fSubMenu;
    // The item lets go of the sub-menu first, so it never names a deleted menu.
    info.fSubMenu = nullptr;
    info.fItemType = CMenuItemInfo::kTypeString;
    SetItemInfo(i, &info);
    delete subMenu;
  }
}
