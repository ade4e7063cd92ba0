#include "portable/Utility/ContextMenu.h"

#include <string>

#include "Core/Debug.h"

using NSRavlin::CMenu;
using NSRavlin::CMenuItemInfo;

CContextMenu::~CContextMenu() = default;

bool CContextMenu::SetMenuItemEnable(uint32_t commandID, bool enable) {
  CMenu* menu = nullptr;
  uint16_t index = 0;
  if (!CommandIDToMenu(commandID, &menu, &index)) return false;
  menu->EnableItem(index, enable);
  return true;
}

bool CContextMenu::SetMenuItemChecked(uint32_t commandID, bool check) {
  CMenu* menu = nullptr;
  uint16_t index = 0;
  if (!CommandIDToMenu(commandID, &menu, &index)) return false;
  menu->CheckItem(index, check);
  return true;
}

void CContextMenu::AppendToMenuItemName(uint32_t commandID, const char* text, bool append) {
  if (text == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  CMenu* menu = nullptr;
  uint16_t index = 0;
  if (!CommandIDToMenu(commandID, &menu, &index)) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  CMenuItemInfo info;
  menu->GetItemInfo(index, &info);
  std::string name = info.fName;
  const std::string suffix = std::string(" (") + text + ")";
  const size_t found = name.find(suffix);
  if (found != std::string::npos) name.erase(found, suffix.size());
  if (append) name += suffix;
  if (name.size() > NSRavlin::kMaxMenuItemNameLength) _Assert(__FILE__, __LINE__);
  info.SetName(name.c_str());  // cut to 64 characters
  menu->SetItemInfo(index, &info);
}

void CContextMenu::DisposeSubmenues() {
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
