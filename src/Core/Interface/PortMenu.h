#pragma once
// Menus: every menu of the program (in the menu bar, a sub-menu, a pop-up
// button's list or a context menu) is a CMenu, a platform menu plus one item
// record per item carrying what the platform does not keep: command ids,
// auto-delete marks, help ids and sub-menu links. Records and shown items
// are kept in step; record i is platform item i + 1 (the first menu of the
// bar is the one exception, see CMacAppleMenu).
//
// Menus are usually built from menu scripts, one text per menu in the
// string resources:
//   Title ?help ~n;Item #K =command ?help ~n;-;...
// The first item is the title with an optional help id ('?') and
// navigation key ('~'). Each further item is a divider ("-") or a string
// item whose name runs up to the first of '#', '=', '?', '~'; the markers
// follow in any order: '#' shortcut character, '=' command id, '?' help id,
// '~' navigation character. Leading spaces of every item are dropped;
// names and titles keep trailing spaces.
//
// Before a menu is shown or a menu key is resolved every item is reset to
// disabled and unchecked, and the chain of focus view, window and
// application enables what applies (CMenuBar::ResetAllMenuItems, then
// SetupMenus down the chain). Command ids are the application's own; the
// framework reserves the ids below with the top bit set.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

namespace NSRavlin {

class CABCWindow;
class CNativeMenu;

// Reserved command ids.
constexpr uint32_t kInvalidCommandID = 0x80000000;
constexpr uint32_t kPlatformMenuItemCommandID = 0x80000001;
constexpr uint32_t kFirstWindowListCommandID = 0x800000C9;  // + the window's list index
constexpr uint32_t kWindowListCommandIDCount = 100;
constexpr uint32_t kReservedEmptyNameCommandID = 0x800001F5;

// Longest item name and menu title.
constexpr int kMaxMenuItemNameLength = 64;
// Longest menu script.
constexpr int kMaxMenuScriptLength = 3000;

class CMenu;

class CMenuItemInfo {
 public:
  enum EItemType : uint8_t { kTypeDivider = 0, kTypeString = 1, kTypeSubMenu = 2 };

  CMenuItemInfo();  // an enabled, unchecked string item with no name
  CMenuItemInfo(const CMenuItemInfo& other) = default;
  CMenuItemInfo& operator=(const CMenuItemInfo& other) = default;

  // Asserts and answers false for a record that breaks the rules of its
  // type (see the source).
  bool DebugValidate() const;
  void SetName(const char* name);  // cut to 64 characters

  EItemType fItemType = kTypeString;
  bool fDisabledFlag = false;
  bool fAutoDeleteFlag = false;
  uint32_t fCommandID = 0;
  char fName[kMaxMenuItemNameLength + 1] = {};
  uint32_t fUserData = 0;
  char fShortCutKey = 0;
  char fNavigationKey = 0;
  uint32_t fHelpID = 0;
  bool fCheckedFlag = false;
  CMenu* fSubMenu = nullptr;  // not owned
};

class CMenu {
 public:
  // An empty menu without a title of its own (context menus, pop-ups).
  CMenu();
  // A menu built from the menu script with this string id.
  explicit CMenu(int32_t scriptStringID);
  // An empty menu with this title (at most 64 characters).
  CMenu(const char* title, uint32_t helpID, char navigationKey);
  // Sub-menus are not deleted.
  virtual ~CMenu();
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

  // --- virtual slots
  virtual bool DebugValidate() const;
  virtual void ResetAllItems();

  // --- items (0-based indices; out of range asserts)
  uint16_t CountItems() const;
  void GetItemInfo(uint16_t index, CMenuItemInfo* info) const;
  void SetItemInfo(uint16_t index, const CMenuItemInfo* info);
  void InsertItem(uint16_t index, const CMenuItemInfo* info);  // index = count appends
  void AppendItem(const CMenuItemInfo* info);
  void AppendItem(const char* name, uint32_t commandID);
  void AppendItem(const char* name, uint32_t helpID, uint32_t commandID);
  void DeleteItem(uint16_t index);
  void DeleteAllItems();
  void EnableItem(uint16_t index, bool enable);
  void CheckItem(uint16_t index, bool check);  // string items only
  void UncheckAllItems();
  uint32_t GetCommandID(uint16_t index) const;
  void SetCommandID(uint16_t index, uint32_t commandID);
  CMenu* GetSubMenu(uint16_t index) const;
  void SetSubMenu(uint16_t index, CMenu* subMenu);

  // Depth-first through the sub-menus; the first match wins.
  bool CommandIDToMenu(uint32_t commandID, CMenu** menu, uint16_t* index);
  // Unknown ids are ignored.
  void SetMenuItemEnable(uint32_t commandID, bool enable);
  void SetMenuItemCheck(uint32_t commandID, bool check);
  // Every item whose id lies in [firstID, firstID + count).
  void DeleteItemRange(uint32_t firstID, uint32_t count);
  void DeleteAllAutoDeleteItems();
  // The shown windows that want to be listed, from the index on, as
  // auto-delete items; true when any was inserted.
  bool InsertWindowList(uint16_t index, uint32_t helpID);
  bool InsertDividerAndWindowList(uint16_t index, uint32_t helpID);
  void InsertMenuContents(uint16_t index, const CMenu* source, bool autoDelete);
  void Copy(const CMenu* source);

  uint32_t GetContextHelpID() const { return fHelpID; }
  char GetNavigationKey() const { return fNavigationKey; }
  // `text` itself when it has at most 64 characters, else its first 61 and
  // "..."; `out` needs 65 bytes.
  static void LimitItemString(const char* text, char* out);

  // Pops the menu up at the screen point. The chosen item's index and menu
  // (a sub-menu's own index when chosen there) come back; 666 and none when
  // nothing was chosen.
  bool DoContextMenu(CABCWindow* window, int16_t h, int16_t v, uint16_t* chosenIndex,
                     CMenu** chosenMenu);

  // --- menu scripts
  // Reads the title item of a script; help id and navigation key are 0
  // when absent. `title` needs 65 bytes.
  static void ExtractMenuTitleFromScript(int32_t scriptStringID, char* title, uint32_t* helpID,
                                         char* navigationKey);
  static void ExtractMenuTitleFromScriptText(const char* script, char* title, uint32_t* helpID,
                                             char* navigationKey);
  void AddItemsFromScript(int32_t scriptStringID);
  void AddItemsFromScriptText(const char* script);
  // Copies the text up to the next ';' (or its end) into `item` without its
  // leading spaces; the text after the ';', or null at the end. `item`
  // needs room for the whole text.
  static const char* GetNextScriptItem(const char* text, char* item);
  // The record one script item describes.
  static CMenuItemInfo ParseScriptItem(const char* item);

  // --- platform half
  uint16_t MacGetMenuID() const;
  CNativeMenu* MacGetMenuHandle() const { return fMenuHandle.get(); }
  static uint16_t MacFindUnusedMenuID();
  bool MacFindMenuFromMenuID(uint16_t menuID, CMenu** menu);
  void MacSetItemInfo(uint16_t index, const CMenuItemInfo* info);
  bool IsOnMenuBar() const { return fOnMenuBarFlag; }
  void MacSetOnMenuBar() { fOnMenuBarFlag = true; }

  // Every menu in creation order.
  static const std::vector<CMenu*>& GetMenuList();

 protected:
  // Inserts a record that has no platform item (the first menu's divider).
  void InsertRecordOnly(uint16_t index, const CMenuItemInfo* info);
  const CMenuItemInfo* GetRecord(uint16_t index) const;
  // Makes the platform menu and registers the menu; the title's first
  // character 0x14 marks the first menu of the bar.
  void MacCreate(const char* title);

 private:
  void Dispose();
  bool CheckIndex(uint16_t index, bool allowEnd = false) const;

  uint32_t fHelpID = 0;
  std::vector<std::unique_ptr<CMenuItemInfo>> fItemInfoList;
  char fNavigationKey = 0;
  std::unique_ptr<CNativeMenu> fMenuHandle;
  bool fOnMenuBarFlag = false;
};

class CMenuBar {
 public:
  CMenuBar();  // empty, disabled once
  ~CMenuBar();  // forgets its menus; the application deletes them
  CMenuBar(const CMenuBar&) = delete;
  CMenuBar& operator=(const CMenuBar&) = delete;

  // The first menu appended is the platform's first menu.
  void AppendMenu(CMenu* menu);
  uint16_t CountMenus() const { return static_cast<uint16_t>(fMenuList.size()); }
  CMenu* GetMenu(uint16_t index) const;

  // Counted: enabled while every Disable has been matched by an Enable.
  void Enable();
  void Disable();
  bool IsEnabled() const { return fDisableCount == 0; }

  bool CommandIDToMenu(uint32_t commandID, CMenu** menu, uint16_t* index);
  // An id in no menu asserts and changes nothing.
  void SetMenuItemEnable(uint32_t commandID, bool enable);
  void SetMenuItem(uint32_t commandID, bool enable, bool check);
  void SetMenuItemName(uint32_t commandID, const char* name);
  void SetMenuItemName(uint32_t commandID, int32_t stringID);
  void SetMenuItem(uint32_t commandID, int32_t stringID, bool enable, bool check);
  // Copies of the source's items just below the item with the id; false
  // when no item has it.
  bool InsertMenuContents(uint32_t commandID, const CMenu* source, bool autoDelete);
  // The window-list ids select their window; others are ignored.
  void HandleMenuSelection(uint32_t commandID);
  void ResetAllMenuItems();
  bool DebugValidate() const;

  // --- platform half
  CMenu* MacGetAppleMenu() const;
  bool MacFindMenuFromMenuID(uint16_t menuID, CMenu** menu) const;
  // (menu id << 16) + item number, as the platform reports a choice; 0
  // for nothing, a menu not in the bar or a disabled item.
  uint32_t MacMenuToCommandID(int32_t menuResult) const;

 private:
  int16_t fDisableCount = 1;
  std::vector<CMenu*> fMenuList;
};

}  // namespace NSRavlin
