#pragma once
// The platform half of menus: our own small menu manager over Qt. Each
// CNativeMenu is one platform menu (id, title, items with text, command
// character, mark and enable state), shown through a QMenu that is rebuilt
// from those items when it changed. The menu bar is a QMenuBar in its own
// frameless window at the top of the main screen.
//
// Qt never acts on a choice by itself and no QAction carries a shortcut:
// clicks on the bar become mouse-down events of the menu-bar part, and the
// application resolves them through MenuSelect after it has set the menus
// up; menu keys are matched here against the command characters (MenuKey).
// A choice is reported as (menu id << 16) + item number, 0 for none.
// An empty menu is not shown. Every menu the program opens (the bar's,
// context menus, a pop-up button's) waits in one loop, and so ends the same
// way: without a choice on Escape, on a click elsewhere (its own title
// too), when the focus leaves, on a command key (handled once the menu is
// gone, so Ctrl+Q quits) and on a request from outside such as a quit
// signal's or the session's end. With a menu of the bar open, the pointer
// on another title opens that one.
//
// Tests replace the user with a chooser: with one installed, MenuSelect and
// PopUpMenuSelect ask it instead of showing anything. Without a display
// (offscreen) and without a chooser nothing is ever chosen.
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Core/Foundation/Point.h"
#include "Core/Interface/PortMenu.h"
#include "Core/Foundation/Rect.h"

class QAction;
class QMenu;
class QPoint;

namespace NSRavlin {

// Item marks.
constexpr uint16_t kNoMark = 0;
constexpr uint16_t kCheckMark = 18;
// The command character of an item that opens a sub-menu; its mark is then
// the sub-menu's menu id.
constexpr char kHierarchicalMenuChar = 0x1B;
// The title of the first menu of the bar.
constexpr char kFirstMenuTitleChar = 0x14;

class CNativeMenu {
 public:
  struct SItem {
    std::string fText;  // Mac Roman; "-" is a divider
    char fCommandChar = 0;
    uint16_t fMark = kNoMark;
    bool fEnabled = true;
  };

  CNativeMenu(uint16_t menuID, const char* title);
  ~CNativeMenu();
  CNativeMenu(const CNativeMenu&) = delete;
  CNativeMenu& operator=(const CNativeMenu&) = delete;

  uint16_t GetID() const { return fMenuID; }
  const std::string& GetTitle() const { return fTitle; }

  // Items are numbered from 1.
  int CountItems() const { return static_cast<int>(fItems.size()); }
  const SItem& GetItem(int item) const;
  // A new item after item `after` (0: at the top).
  void InsertItem(const char* text, int after);
  void DeleteItem(int item);
  void SetItemText(int item, const char* text);
  void SetItemCommandChar(int item, char character);
  void SetItemMark(int item, uint16_t mark);
  // Item 0 stands for the whole menu.
  void SetItemEnabled(int item, bool enable);
  bool IsEnabled() const { return fEnabled; }

  // The QMenu showing this menu, brought up to date; null without a Qt
  // widget application.
  QMenu* GetQMenu();

 private:
  bool IsItem(int item) const;
  void Changed();

  uint16_t fMenuID;
  std::string fTitle;
  std::vector<SItem> fItems;
  bool fEnabled = true;
  QMenu* fQMenu = nullptr;
  bool fQMenuStale = true;
};

class CNativeMenuManager {
 public:
  // --- the menu list and the bar
  // Known to the platform (usable as sub-menu or pop-up), not in the bar.
  static void InsertMenu(CNativeMenu* menu);
  // Known and shown last in the bar.
  static void InsertMenuInBar(CNativeMenu* menu);
  // No longer shown or found by id.
  static void DeleteMenu(uint16_t menuID);
  static CNativeMenu* GetMenuHandle(uint16_t menuID);
  static std::vector<CNativeMenu*> GetBarMenus();
  // Shows the bar as its menus now are.
  static void DrawMenuBar();
  // Where the bar lies on the screen (empty when it is not shown).
  static CGlobalRect GetMenuBarRect();

  // --- the user's choice
  static int32_t MenuSelect(CGlobalPoint where);
  static int32_t MenuKey(char character);
  static int32_t PopUpMenuSelect(CNativeMenu* menu, int16_t top, int16_t left);
  static void HiliteMenu(int16_t menuID);

  // Stands in for the user: asked with the pop-up menu (null for the bar)
  // and the point; answers the choice as MenuSelect would. Returns the
  // chooser installed before.
  using TMenuChooser = std::function<int32_t(CNativeMenu* popUp, CGlobalPoint where)>;
  static TMenuChooser SetMenuChooser(TMenuChooser chooser);
};

// Shows the menu at the screen point (the action `under` beneath it, or
// none) and waits until it ends, as every menu the program opens does (see
// the top). Answers the action chosen, or null.
QAction* MacPopUpMenuAndWait(QMenu* menu, const QPoint& where, QAction* under);

// The first menu of the bar: the About item (from a string id) and, in the
// records only, a divider. This platform adds no items of its own.
class CMacAppleMenu : public CMenu {
 public:
  CMacAppleMenu(int32_t aboutStringID, uint32_t aboutCommandID);
  ~CMacAppleMenu() override;

  // Disables the application's items; platform items stay as they are.
  void ResetAllItems() override;
  // A platform item was chosen: the platform carries it out.
  void HandleSystemMenus(int32_t menuResult);
};

// A help menu: its leading platform items (none here) are left alone.
class CMacHelpMenu : public CMenu {
 public:
  CMacHelpMenu();
  ~CMacHelpMenu() override;
  void ResetAllItems() override;

 private:
  uint16_t fOSItems = 0;
};

}  // namespace NSRavlin
