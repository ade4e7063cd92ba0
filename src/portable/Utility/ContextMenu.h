#pragma once
// A pop-up menu that finds its items by command id, also inside its
// sub-menus, to enable, check or annotate them.
//
// Sub-menus: the destructor deletes none, since a menu may hang a menu it
// does not own on an item; a menu that built its sub-menus itself calls
// DisposeSubmenues before it goes. Main thread only.

#include <cstdint>

#include "Core/Interface/PortMenu.h"

class CContextMenu : public NSRavlin::CMenu {
 public:
  CContextMenu() = default;
  ~CContextMenu() override;

  // False, and nothing changes, when no item carries the id.
  bool SetMenuItemEnable(uint32_t commandID, bool enable);
  bool SetMenuItemChecked(uint32_t commandID, bool check);

  // Removes the first " (text)" from the item's name and, when `append`,
  // adds it at the end; the name is cut to 64 characters. So appending
  // twice leaves one mark, and removing clears it. Without a text or an
  // item carrying the id, nothing changes.
  void AppendToMenuItemName(uint32_t commandID, const char* text, bool append);

  // Deletes the sub-menu of every sub-menu item of this menu (not of its
  // sub-menus) and makes those items plain string items.
  void DisposeSubmenues();
};
