// The menu model and its platform half: menu ids, records in step with the
// shown items, reset and window lists, the menu bar's lookups and enable
// count, menu keys, choices by the user (a stand-in) and context menus.

#include <gtest/gtest.h>

#include <memory>
#include <QAction>
#include <QMenu>
#include <string>

#include "Core/Interface/HeadlessWindow.h"
#include "Core/Interface/PortMenu.h"
#include "Core/Interface/QtMenu.h"
#include "ShellTestSupport.h"
#include "support/AssertionRecorder.h"

using namespace NSRavlin;

namespace {

// Builds menus from hand-made records, changes them through CMenu or CMenuBar, and checks that the
// records and the CNativeMenu behind them agree. Records count from 0 and shown items from 1. A
// user's choice travels as one number holding menu id and item, which the bar turns into a command
// id and a context menu into a menu and index. Menu ids, the window list, the shown bar and the
// chooser are shared by the whole process, so tests compare with values taken beforehand or clean
// up after themselves.
const auto* const gQt = ::testing::AddGlobalTestEnvironment(new shelltest::QtEnvironment);

// Fields not set here keep the record's defaults, which make it a string item. A key of 0 means no
// shortcut.
CMenuItemInfo Item(const char* name, uint32_t commandID, char key = 0) {
  CMenuItemInfo info;
  info.SetName(name);
  info.fCommandID = commandID;
  info.fShortCutKey = key;
  return info;
}

CMenuItemInfo Divider() {
  CMenuItemInfo info;
  info.fItemType = CMenuItemInfo::kTypeDivider;
  return info;
}

// Chooses for the user: the answer given, and what was asked.
struct SChooser {
  SChooser() {
    // The call returns the chooser it replaces, kept for the destructor. The lambda holds this
    // object's address, so the object must not be copied or moved while installed.
    fPrevious = CNativeMenuManager::SetMenuChooser([this](CNativeMenu* popUp, CGlobalPoint where) {
      fAskedPopUp = popUp;
      fAskedWhere = where;
      ++fAsked;
      return fAnswer;
    });
  }
  // Puts the former chooser back; otherwise the manager would go on calling into a destroyed
  // object.
  ~SChooser() { CNativeMenuManager::SetMenuChooser(fPrevious); }
  // 0 stands for a dismissed menu; other answers are packed as Choice packs them.
  int32_t fAnswer = 0;
  int fAsked = 0;
  CNativeMenu* fAskedPopUp = nullptr;
  CGlobalPoint fAskedWhere;
  CNativeMenuManager::TMenuChooser fPrevious;
};

// Menu id in the upper 16 bits, item number from 1 in the lower: id 5 and item 2 give 5 * 65536 +
// 2 = 327682. The item is thus one more than the record index.
int32_t Choice(const CMenu& menu, int item) { return (static_cast<int32_t>(menu.MacGetMenuID()) << 16) | item; }

TEST(MenuIDs, TheLowestFreeIDIsTaken) {
  // Held by pointers so that B can be destroyed early, while A and C keep their ids.
  auto a = std::make_unique<CMenu>("A", 0, 0);
  auto b = std::make_unique<CMenu>("B", 0, 0);
  auto c = std::make_unique<CMenu>("C", 0, 0);
  const uint16_t first = a->MacGetMenuID();
  EXPECT_EQ(b->MacGetMenuID(), first + 1);
  EXPECT_EQ(c->MacGetMenuID(), first + 2);
  b.reset();
  CMenu d("D", 0, 0);
  EXPECT_EQ(d.MacGetMenuID(), first + 1);  // the freed id comes back first
  // C still holds first + 2, so the search passes over it and ends at first + 3.
  CMenu e("E", 0, 0);
  EXPECT_EQ(e.MacGetMenuID(), first + 3);
}

TEST(MenuItems, RecordsAndShownItemsStayInStep) {
  CMenu menu("Edit", 0, 0);
  const CMenuItemInfo cut = Item("Cut", 202, 'X');
  const CMenuItemInfo paste = Item("Paste", 204, 'V');
  const CMenuItemInfo divider = Divider();
  menu.AppendItem(&cut);
  menu.AppendItem(&paste);
  // Index 1 puts the divider in front of Paste: Cut, divider, Paste.
  menu.InsertItem(1, &divider);
  ASSERT_EQ(menu.CountItems(), 3);
  // This pointer is read again after each later change, so CMenu has to update the same platform
  // menu and not replace it.
  CNativeMenu* shown = menu.MacGetMenuHandle();
  ASSERT_EQ(shown->CountItems(), 3);
  EXPECT_EQ(shown->GetItem(1).fText, "Cut");
  EXPECT_EQ(shown->GetItem(2).fText, "-");
  EXPECT_EQ(shown->GetItem(3).fCommandChar, 'V');

  menu.CheckItem(0, true);
  EXPECT_EQ(shown->GetItem(1).fMark, kCheckMark);
  menu.CheckItem(1, true);  // dividers carry no mark
  CMenuItemInfo info;
  menu.GetItemInfo(1, &info);
  EXPECT_FALSE(info.fCheckedFlag);
  menu.EnableItem(2, false);
  EXPECT_FALSE(shown->GetItem(3).fEnabled);

  // The remaining items move up in both lists, so the divider becomes shown item 1.
  menu.DeleteItem(0);
  EXPECT_EQ(menu.CountItems(), 2);
  EXPECT_EQ(shown->GetItem(1).fText, "-");
  menu.DeleteAllItems();
  EXPECT_EQ(shown->CountItems(), 0);
  menu.DeleteAllItems();  // nothing left: nothing happens
  EXPECT_EQ(menu.CountItems(), 0);
}

TEST(MenuItems, OutOfRangeAndInvalidRecordsAreReported) {
  // Created before the calls that are meant to fail. An index outside the empty menu gives exactly
  // one report; for the nameless item only a minimum is checked.
  testsupport::AssertionRecorder rec;
  CMenu menu("M", 0, 0);
  menu.EnableItem(0, true);
  EXPECT_EQ(rec.Count(), 1);
  CMenuItemInfo nameless;
  menu.AppendItem(&nameless);  // a string item needs a name
  EXPECT_GE(rec.Count(), 2);
  menu.SetCommandID(0, kInvalidCommandID);
  EXPECT_TRUE(rec.Contains("PortMenu"));
}

// The three dots count towards the limit: 70 letters become 61 + 3 = 64. A string of exactly 64
// stays whole.
TEST(MenuItems, LongWindowTitlesAreCut) {
  char out[kMaxMenuItemNameLength + 1];
  const std::string seventy(70, 'w');
  CMenu::LimitItemString(seventy.c_str(), out);
  EXPECT_EQ(std::string(out), std::string(61, 'w') + "...");
  const std::string sixtyFour(64, 's');
  CMenu::LimitItemString(sixtyFour.c_str(), out);
  EXPECT_EQ(std::string(out), sixtyFour);
}

TEST(MenuItems, CommandIDsSearchSubMenusDepthFirst) {
  // Declared before the menu that refers to it, and so destroyed after it.
  CMenu sub("Sub", 0, 0);
  CMenu top("Top", 0, 0);
  const CMenuItemInfo inner = Item("Inner", 7);
  sub.AppendItem(&inner);
  const CMenuItemInfo opener = Item("More", 0);
  const CMenuItemInfo later = Item("Later", 7);
  top.AppendItem(&opener);
  top.SetSubMenu(0, &sub);
  top.AppendItem(&later);
  CMenu* found = nullptr;
  uint16_t index = 0;
  ASSERT_TRUE(top.CommandIDToMenu(7, &found, &index));
  EXPECT_EQ(found, &sub);  // the sub-menu comes before the later item
  // The index belongs to the menu found, not to the one searched: Inner is item 0 of the sub-menu.
  EXPECT_EQ(index, 0);
  // An item that opens a sub-menu uses its command character as a sign for that and its mark for
  // the sub-menu's id, so neither is free for a menu key or a check mark.
  EXPECT_EQ(top.MacGetMenuHandle()->GetItem(1).fCommandChar, kHierarchicalMenuChar);
  EXPECT_EQ(top.MacGetMenuHandle()->GetItem(1).fMark, sub.MacGetMenuID());

  // Uses the same search order, so it reaches Inner and leaves Later enabled.
  top.SetMenuItemEnable(7, false);
  CMenuItemInfo info;
  sub.GetItemInfo(0, &info);
  EXPECT_TRUE(info.fDisabledFlag);
  top.GetItemInfo(1, &info);
  EXPECT_FALSE(info.fDisabledFlag);  // only the first one found
  top.SetMenuItemEnable(999, false);  // unknown ids: ignored
}

TEST(MenuItems, ResetDisablesUnchecksAndRemovesAutoDeleteItems) {
  CMenu menu("Window", 0, 0);
  const CMenuItemInfo fixed = Item("Tile", 300);
  CMenuItemInfo listed = Item("Patch 1", kFirstWindowListCommandID);
  listed.fAutoDeleteFlag = true;
  listed.fCheckedFlag = true;
  menu.AppendItem(&fixed);
  menu.AppendItem(&listed);
  // After a reset the remaining items are disabled, so whoever sets up the menus must enable them
  // again. Items flagged for auto-deletion are gone and have to be inserted anew.
  menu.ResetAllItems();
  ASSERT_EQ(menu.CountItems(), 1);
  CMenuItemInfo info;
  menu.GetItemInfo(0, &info);
  EXPECT_TRUE(info.fDisabledFlag);
  EXPECT_FALSE(info.fCheckedFlag);
}

TEST(MenuItems, DeleteItemRangeTakesTheHalfOpenRange) {
  CMenu menu("M", 0, 0);
  for (uint32_t id : {9u, 10u, 11u, 12u, 13u}) {
    const CMenuItemInfo item = Item(("I" + std::to_string(id)).c_str(), id);
    menu.AppendItem(&item);
  }
  // The arguments are a first command id and a count, not indexes: 10, 11 and 12 go, while 9 and
  // 10 + 3 = 13 stay.
  menu.DeleteItemRange(10, 3);
  ASSERT_EQ(menu.CountItems(), 2);
  EXPECT_EQ(menu.GetCommandID(0), 9u);
  EXPECT_EQ(menu.GetCommandID(1), 13u);
}

TEST(MenuItems, ContentsAndCopies) {
  // The second argument is the context help id and the third the navigation key; Copy is checked
  // for both below.
  CMenu source("S", 5, 's');
  const CMenuItemInfo one = Item("One", 1);
  const CMenuItemInfo two = Item("Two", 2);
  source.AppendItem(&one);
  source.AppendItem(&two);
  CMenu target("T", 0, 0);
  const CMenuItemInfo first = Item("First", 100);
  target.AppendItem(&first);
  // Inserts in front of index 0, giving ids 1, 2, 100. The last argument flags the inserted copies
  // for auto-deletion, so the next delete call removes them and leaves First.
  target.InsertMenuContents(0, &source, true);
  ASSERT_EQ(target.CountItems(), 3);
  EXPECT_EQ(target.GetCommandID(0), 1u);
  EXPECT_EQ(target.GetCommandID(2), 100u);
  target.DeleteAllAutoDeleteItems();
  EXPECT_EQ(target.CountItems(), 1);
  // Replaces the contents instead of adding to them: First disappears and two items remain, not
  // three.
  target.Copy(&source);
  EXPECT_EQ(target.CountItems(), 2);
  EXPECT_EQ(target.GetContextHelpID(), 5u);
  EXPECT_EQ(target.GetNavigationKey(), 's');
}

// --- the window list

class WindowList : public ::testing::Test {
 protected:
  // The tests create windows with new and don't delete them. This also runs after a failed ASSERT,
  // so the next test starts with no windows, as the empty-list test needs.
  void TearDown() override { shelltest::DeleteAllWindows(); }
};

// Selecting comes last, so the window made most recently is the front one and gets the check mark
// in the list.
CDocumentWindow* ShownWindow(const char* title) {
  auto* window = new shelltest::CRecordingWindow(title);
  window->Show();
  window->Select();
  return window;
}

TEST_F(WindowList, ShownTitledWindowsGetItemsWithTheirListIndex) {
  ShownWindow("Patch");
  // Never shown, so it gets no item, yet it still takes place 1 in the window list.
  auto* hidden = new shelltest::CRecordingWindow("Hidden");
  (void)hidden;
  ShownWindow("");  // no title: not listed
  CDocumentWindow* last = ShownWindow("Patch");
  CMenu menu("Window", 0, 0);
  // Inserts at index 0 and gives the listed windows help id 42.
  ASSERT_TRUE(menu.InsertDividerAndWindowList(0, 42));
  ASSERT_EQ(menu.CountItems(), 3);  // divider, two equal titles
  CMenuItemInfo info;
  menu.GetItemInfo(0, &info);
  EXPECT_EQ(info.fItemType, CMenuItemInfo::kTypeDivider);
  EXPECT_TRUE(info.fAutoDeleteFlag);
  menu.GetItemInfo(1, &info);
  EXPECT_EQ(info.fCommandID, kFirstWindowListCommandID + 0);
  EXPECT_FALSE(info.fCheckedFlag);
  EXPECT_EQ(info.fHelpID, 42u);
  menu.GetItemInfo(2, &info);
  // The id counts every window, not just the listed ones: Patch 0, Hidden 1, the untitled one 2,
  // this one 3. That is how two equal titles stay distinct.
  EXPECT_EQ(info.fCommandID, kFirstWindowListCommandID + 3);
  EXPECT_TRUE(info.fCheckedFlag);  // the front window

  CMenuBar bar;
  bar.AppendMenu(&menu);
  // Brings another window to the front first, so that the selection below has something to change.
  CABCWindow::GetEnumWindow(0)->Select();
  bar.HandleMenuSelection(kFirstWindowListCommandID + 3);
  EXPECT_EQ(CABCWindow::GetSelected(), last);
  bar.HandleMenuSelection(202);  // not a window item: ignored
  EXPECT_EQ(CABCWindow::GetSelected(), last);
  // The divider is flagged for auto-deletion like the window items, so the menu ends up empty.
  menu.ResetAllItems();
  EXPECT_EQ(menu.CountItems(), 0);
}

// With nothing to list the call returns false and leaves out the divider too.
TEST_F(WindowList, NoWindowsNoItemsNoDivider) {
  CMenu menu("Window", 0, 0);
  EXPECT_FALSE(menu.InsertDividerAndWindowList(0, 0));
  EXPECT_EQ(menu.CountItems(), 0);
}

// --- the bar

TEST(MenuBarTest, EnableCountAndPlatformState) {
  // The menu is declared before the bar, so the bar is destroyed while the menu it lists still
  // exists.
  CMenu file("File", 0, 0);
  CMenuBar bar;
  EXPECT_FALSE(bar.IsEnabled());  // starts disabled
  bar.AppendMenu(&file);
  // An appended menu takes on the state of the bar at once.
  EXPECT_FALSE(file.MacGetMenuHandle()->IsEnabled());
  bar.Enable();
  EXPECT_TRUE(bar.IsEnabled());
  EXPECT_TRUE(file.MacGetMenuHandle()->IsEnabled());
  // Calls are counted: after two Disable calls the first Enable isn't enough, and the second one
  // switches the bar on again.
  bar.Disable();
  bar.Disable();
  bar.Enable();
  EXPECT_FALSE(bar.IsEnabled());
  EXPECT_FALSE(file.MacGetMenuHandle()->IsEnabled());
  bar.Enable();
  EXPECT_TRUE(file.MacGetMenuHandle()->IsEnabled());
}

TEST(MenuBarTest, AppendingTwiceListsTwiceButShowsOnce) {
  CMenu file("File", 0, 0);
  CMenuBar bar;
  // Compared with the count before, so menus already in the shown bar don't matter.
  const size_t before = CNativeMenuManager::GetBarMenus().size();
  bar.AppendMenu(&file);
  bar.AppendMenu(&file);
  EXPECT_EQ(bar.CountMenus(), 2);
  EXPECT_EQ(CNativeMenuManager::GetBarMenus().size(), before + 1);
}

TEST(MenuBarTest, UnknownIdsAreReported) {
  CMenu file("File", 0, 0);
  const CMenuItemInfo open = Item("Open", 101);
  file.AppendItem(&open);
  CMenuBar bar;
  bar.AppendMenu(&file);
  testsupport::AssertionRecorder rec;
  bar.SetMenuItemEnable(555, true);
  bar.SetMenuItem(555, true, true);
  // One report for each of the two calls with the unknown id 555.
  EXPECT_EQ(rec.Count(), 2);
  bar.SetMenuItemName(101, "Open...");
  CMenuItemInfo info;
  file.GetItemInfo(0, &info);
  EXPECT_STREQ(info.fName, "Open...");
  EXPECT_EQ(file.MacGetMenuHandle()->GetItem(1).fText, "Open...");
  // The source is also the menu that holds item 101, so the insertion must cope with a menu copied
  // into itself: one item becomes two.
  EXPECT_TRUE(bar.InsertMenuContents(101, &file, true));
  EXPECT_EQ(file.CountItems(), 2);
  EXPECT_FALSE(bar.InsertMenuContents(777, &file, true));
}

TEST(MenuBarTest, ChoicesMapToCommandIDs) {
  CMenu file("File", 0, 0);
  const CMenuItemInfo open = Item("Open", 101, 'O');
  const CMenuItemInfo quit = Item("Quit", 103, 'Q');
  file.AppendItem(&open);
  file.AppendItem(&quit);
  CMenuBar bar;
  bar.AppendMenu(&file);
  // Item 2 of the choice is record 1, Quit. The result 0 stands for no command in the cases below:
  // no choice, and item 9 of a menu with two.
  EXPECT_EQ(bar.MacMenuToCommandID(Choice(file, 2)), 103u);
  EXPECT_EQ(bar.MacMenuToCommandID(0), 0u);
  EXPECT_EQ(bar.MacMenuToCommandID(Choice(file, 9)), 0u);
  // A real menu with an id of its own, so the 0 comes from the bar not listing it and not from a
  // bad number.
  CMenu stranger("Elsewhere", 0, 0);
  const CMenuItemInfo other = Item("Other", 5);
  stranger.AppendItem(&other);
  EXPECT_EQ(bar.MacMenuToCommandID(Choice(stranger, 1)), 0u);  // not in the bar
  // The choice itself is still valid; the bar looks at the item's state as well.
  file.EnableItem(1, false);
  EXPECT_EQ(bar.MacMenuToCommandID(Choice(file, 2)), 0u);  // a disabled item
}

TEST(MenuBarTest, MenuKeysMatchEnabledItemsIgnoringCase) {
  CMenu file("File", 0, 0);
  const CMenuItemInfo open = Item("Open", 101, 'O');
  const CMenuItemInfo quit = Item("Quit", 103, 'Q');
  file.AppendItem(&open);
  file.AppendItem(&quit);
  CMenuBar bar;
  bar.AppendMenu(&file);
  // Needed because a bar starts disabled, and then no key would match.
  bar.Enable();
  // Gives the same packed number as a choice with the mouse, so MacMenuToCommandID can take
  // either.
  EXPECT_EQ(CNativeMenuManager::MenuKey('q'), Choice(file, 2));
  EXPECT_EQ(CNativeMenuManager::MenuKey('Z'), 0);
  file.EnableItem(1, false);
  EXPECT_EQ(CNativeMenuManager::MenuKey('q'), 0);
  file.EnableItem(1, true);
  bar.Disable();
  EXPECT_EQ(CNativeMenuManager::MenuKey('q'), 0);  // a disabled bar has no keys
}

TEST(MenuBarTest, FirstMenuKeepsItsDividerInTheRecordsOnly) {
  shelltest::ApplicationResources();
  shelltest::CScopedStringManager strings;
  shelltest::SetTextResource("RSTR", 9100, "1 {About the Test...}");
  {
    // The sum is 409100001 and carries resource 9100 and string 1, the text set just above.
    CMacAppleMenu apple(400000000 + 9100 * 1000 + 1, 1);
    // The records hold the About item and a divider, while the platform menu holds just the first,
    // so here the two counts differ on purpose.
    ASSERT_EQ(apple.CountItems(), 2);
    EXPECT_EQ(apple.MacGetMenuHandle()->CountItems(), 1);
    EXPECT_EQ(apple.MacGetMenuHandle()->GetItem(1).fText, "About the Test...");
    apple.ResetAllItems();
    CMenuItemInfo about;
    apple.GetItemInfo(0, &about);
    EXPECT_TRUE(about.fDisabledFlag);
    CMenuBar bar;
    bar.AppendMenu(&apple);
    EXPECT_EQ(bar.MacGetAppleMenu(), &apple);
  }
}

// --- choices by the user

TEST(UserChoice, ContextMenuReportsTheChosenItemAndMenu) {
  shelltest::CRecordingWindow* window = new shelltest::CRecordingWindow("W");
  CMenu sub("Sub", 0, 0);
  CMenu menu;
  const CMenuItemInfo a = Item("A", 1);
  const CMenuItemInfo b = Item("B", 2);
  const CMenuItemInfo c = Item("C", 3);
  menu.AppendItem(&a);
  menu.AppendItem(&b);
  menu.SetSubMenu(1, &sub);
  sub.AppendItem(&c);

  SChooser chooser;
  uint16_t index = 0;
  CMenu* chosen = nullptr;
  chooser.fAnswer = 0;  // dismissed
  EXPECT_FALSE(menu.DoContextMenu(window, 30, 40, &index, &chosen));
  // A dismissed menu still overwrites the index, with 666, so callers must go by the return value
  // and not by the index.
  EXPECT_EQ(index, 666);
  EXPECT_EQ(chosen, nullptr);
  // The chooser gets the platform menu and the point exactly as passed in.
  EXPECT_EQ(chooser.fAskedPopUp, menu.MacGetMenuHandle());
  EXPECT_EQ(chooser.fAskedWhere.fX, 30);
  EXPECT_EQ(chooser.fAskedWhere.fY, 40);

  // The choice names the sub-menu's id, so the call reports that menu and turns item 1 into index
  // 0, although it was started on the parent.
  chooser.fAnswer = Choice(sub, 1);
  EXPECT_TRUE(menu.DoContextMenu(window, 30, 40, &index, &chosen));
  EXPECT_EQ(chosen, &sub);
  EXPECT_EQ(index, 0);

  CMenu empty;
  // Forgets the two questions asked above, so that the count shows whether the empty menu asks
  // one.
  chooser.fAsked = 0;
  EXPECT_FALSE(empty.DoContextMenu(window, 0, 0, &index, &chosen));
  EXPECT_EQ(chooser.fAsked, 0);  // an empty menu never pops up
  // There is no fixture here to do it, and the window would otherwise stay in the list for later
  // tests.
  shelltest::DeleteAllWindows();
}

TEST(UserChoice, NobodyChoosesWithoutADisplay) {
  CMenu menu("M", 0, 0);
  const CMenuItemInfo a = Item("A", 1);
  menu.AppendItem(&a);
  // No SChooser is installed in this test, so both calls give 0, the same answer as a dismissed
  // menu.
  EXPECT_EQ(CNativeMenuManager::PopUpMenuSelect(menu.MacGetMenuHandle(), 0, 0), 0);
  EXPECT_EQ(CNativeMenuManager::MenuSelect(CGlobalPoint(5, 5)), 0);
}

TEST(QtMenus, ItemsShowTheirStateAndKeysWithoutShortcuts) {
  // Qt needs an application object before it can make a QMenu, which is a widget; going on without
  // one would end the process.
  ASSERT_NE(shelltest::EnsureQApplication(), nullptr);
  CMenu menu("Edit & More", 0, 0);
  const CMenuItemInfo cut = Item("Cut", 202, 'X');
  const CMenuItemInfo divider = Divider();
  const CMenuItemInfo paste = Item("Paste", 204);
  menu.AppendItem(&cut);
  menu.AppendItem(&divider);
  menu.AppendItem(&paste);
  menu.CheckItem(2, true);
  menu.EnableItem(0, false);
  QMenu* qmenu = menu.MacGetMenuHandle()->GetQMenu();
  ASSERT_NE(qmenu, nullptr);
  // Qt reads a single '&' in a title as the sign for a mnemonic letter, so it is doubled to appear
  // as itself.
  EXPECT_EQ(qmenu->title(), QStringLiteral("Edit && More"));
  const QList<QAction*> actions = qmenu->actions();
  ASSERT_EQ(actions.size(), 3);
  // Qt shows the text behind the tab in the shortcut column without binding a key to it.
  EXPECT_EQ(actions[0]->text(), QStringLiteral("Cut\tCtrl+X"));
  EXPECT_TRUE(actions[0]->shortcut().isEmpty());  // the framework matches keys
  EXPECT_FALSE(actions[0]->isEnabled());
  EXPECT_TRUE(actions[1]->isSeparator());
  EXPECT_TRUE(actions[2]->isChecked());
  // Each action carries its packed choice, which leads from a triggered action back to menu and
  // item. The separator is counted, so Paste is item 3.
  EXPECT_EQ(actions[2]->data().toInt(), Choice(menu, 3));
}

}  // namespace
