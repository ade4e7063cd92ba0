// Pop-up menu helpers: slot and flash bank items, and the context menu that
// finds its items by command id inside sub-menus, marks names and disposes
// of its sub-menus.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Core/ShellTestSupport.h"
#include "portable/Utility/ContextMenu.h"
#include "portable/Utility/ContextUtils.h"
#include "portable/Utility/FlashBankNames.h"
#include "support/AssertionRecorder.h"

using NSRavlin::CMenu;
using NSRavlin::CMenuItemInfo;

namespace {

// Registered before main so that the environment is set up ahead of the first test; googletest
// owns it afterwards.
const auto* const gQt = ::testing::AddGlobalTestEnvironment(new shelltest::QtEnvironment);

constexpr uint32_t kCommand = 3 * 64;

// A flash mirror stand-in: nine banks of names.
class CFlashNames : public CFlashBankNames {
 public:
  // Returns a reference into the array, valid as long as this object. The index is not checked, so
  // the bank has to be 0 to 8.
  const TNameList& GetBank(TFlashBank bank) const override { return fBanks[bank]; }
  std::array<TNameList, 9> fBanks;
};

// Gives a copy of the item, so changing it does not change the menu; fSubMenu in the copy still
// points to the real sub-menu. The index counts from zero.
CMenuItemInfo Info(const CMenu& menu, uint16_t index) {
  CMenuItemInfo info;
  menu.GetItemInfo(index, &info);
  return info;
}

std::vector<std::string> Names(const CMenu& menu) {
  std::vector<std::string> names;
  for (uint16_t i = 0; i < menu.CountItems(); ++i) names.push_back(Info(menu, i).fName);
  return names;
}

// Starts at `first` to skip items that were there before. With no items from there on the answer
// is true, as for the case of no slots.
bool AllCarry(const CMenu& menu, uint16_t first, uint32_t commandID) {
  for (uint16_t i = first; i < menu.CountItems(); ++i)
    if (Info(menu, i).fCommandID != commandID) return false;
  return true;
}

// The item needs both the type and the pointer. Nothing is allocated here: the caller decides who
// frees the sub-menu.
CMenuItemInfo SubMenuItem(const char* name, CMenu* subMenu) {
  CMenuItemInfo info;
  info.SetName(name);
  info.fItemType = CMenuItemInfo::kTypeSubMenu;
  info.fSubMenu = subMenu;
  return info;
}

// Everything of an item a test may see change.
std::string Describe(const CMenuItemInfo& info) {
  return std::string(info.fName) + "|" + std::to_string(info.fItemType) + "|" +
         std::to_string(info.fDisabledFlag) + "|" + std::to_string(info.fCheckedFlag) + "|" +
         std::to_string(info.fCommandID);
}

// Walks the menus depth first and puts two more spaces before the items of each deeper level.
// Comparing two such lists therefore also shows changes inside sub-menus, which Describe alone
// leaves out.
std::vector<std::string> DescribeAll(const CMenu& menu) {
  std::vector<std::string> all;
  for (uint16_t i = 0; i < menu.CountItems(); ++i) {
    const CMenuItemInfo info = Info(menu, i);
    all.push_back(Describe(info));
    if (info.fItemType == CMenuItemInfo::kTypeSubMenu && info.fSubMenu != nullptr)
      for (const std::string& inner : DescribeAll(*info.fSubMenu)) all.push_back("  " + inner);
  }
  return all;
}

}  // namespace

TEST(ContextUtils, SlotItemsOnePerSlotAfterWhatIsThere) {
  const struct {
    unsigned char count;
    std::vector<std::string> expected;
  } cases[] = {
      {0, {}},
      {1, {"Slot A"}},
      {4, {"Slot A", "Slot B", "Slot C", "Slot D"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.count));
    CContextMenu menu;
    // An item already in the menu has to stay first, with the new ones added after it.
    menu.AppendItem("Before", 1);
    ContextUtils::MakeSlotsMenu(c.count, menu, kCommand);
    std::vector<std::string> expected{"Before"};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(Names(menu), expected);
    EXPECT_TRUE(AllCarry(menu, 1, kCommand));
  }
}

TEST(ContextUtils, FlashBankItemsShowEveryPlace) {
  CFlashNames flash;
  flash.fBanks[2] = {{0, "Bass One"}, {2, "Lead"}};
  // A mirror holding a place above the last one: the place type cannot
  // make it, so the bytes are set as a damaged mirror might hold them.
  TFlashProgram beyond;
  const unsigned char place120 = 120;
  // Copying a single byte is only right while the place type is exactly one byte.
  static_assert(sizeof(TFlashProgram) == 1);
  std::memcpy(static_cast<void*>(&beyond), &place120, 1);
  flash.fBanks[8] = {{98, "Last"}, {beyond, "Beyond"}};

  // Titles number the places from 1, so place 2 reads "3  Lead". Places missing from the bank's
  // list still get an item, which keeps the item index equal to the place.
  const struct {
    const char* what;
    unsigned char bank;
    std::vector<std::pair<int, std::string>> named;  // item index, title
  } cases[] = {
      {"programs 0 and 2", 2, {{0, "1  Bass One"}, {1, "2  Unused Patch"}, {2, "3  Lead"},
                               {3, "4  Unused Patch"}, {56, "57  Unused Patch"}, {98, "99  Unused Patch"}}},
      {"an empty bank", 0, {{0, "1  Unused Patch"}, {9, "10  Unused Patch"}, {98, "99  Unused Patch"}}},
      {"places above 98 left out", 8, {{97, "98  Unused Patch"}, {98, "99  Last"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CContextMenu menu;
    menu.AppendItem("Before", 1);
    ContextUtils::MakeFlashBankMenu(flash, menu, c.bank, kCommand);
    // Stops the test on a wrong count, because the names are indexed below up to 1 + 98.
    ASSERT_EQ(menu.CountItems(), 1 + 99);
    EXPECT_TRUE(AllCarry(menu, 1, kCommand));
    const std::vector<std::string> names = Names(menu);
    for (const auto& [index, title] : c.named) EXPECT_EQ(names[1 + index], title) << index;
  }
}

TEST(ContextMenu, MarksAnItemNameWithASuffix) {
  const std::string sixty(60, 'n');
  // The text is put in brackets after a space, so "used" adds 7 characters. Sixty characters would
  // become 67 and are cut to 64, which leaves " (us" and raises one assertion. Removing takes out
  // the first match only, and appending to a name that already has the suffix changes nothing.
  const struct {
    const char* what;
    std::string name;
    bool append;
    std::string expected;
    bool asserts;
  } cases[] = {
      {"append", "Knob 3", true, "Knob 3 (used)", false},
      {"append twice leaves one", "Knob 3 (used)", true, "Knob 3 (used)", false},
      {"remove", "Knob 3 (used)", false, "Knob 3", false},
      {"remove what is not there", "Knob 3", false, "Knob 3", false},
      {"remove the first in the middle", "A (used) B (used)", false, "A B (used)", false},
      {"cut at 64 characters", sixty, true, sixty + " (us", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CContextMenu menu;
    menu.AppendItem(c.name.c_str(), 7);
    testsupport::AssertionRecorder recorder;
    menu.AppendToMenuItemName(7, "used", c.append);
    EXPECT_EQ(Info(menu, 0).fName, c.expected);
    EXPECT_EQ(recorder.Count(), c.asserts ? 1 : 0);
  }
}

TEST(ContextMenu, ASuffixWithoutTextOrItemChangesNothing) {
  CContextMenu menu;
  // The name already carries the suffix, so a removal done by mistake would show.
  menu.AppendItem("Knob 3 (used)", 7);
  testsupport::AssertionRecorder recorder;
  menu.AppendToMenuItemName(7, nullptr, false);
  EXPECT_EQ(recorder.Count(), 1);
  menu.AppendToMenuItemName(8, "used", false);
  EXPECT_EQ(recorder.Count(), 2);
  EXPECT_EQ(Names(menu), std::vector<std::string>{"Knob 3 (used)"});
}

TEST(ContextMenu, EnablesChecksAndMarksItemsInsideSubMenus) {
  // Declared first and therefore destroyed last, so the menu never points to a sub-menu that is
  // gone.
  CMenu morph;  // outlives the menu that shows it
  CContextMenu menu;
  morph.AppendItem("Group 1", 20);
  morph.AppendItem("Group 2", 21);
  menu.AppendItem("Knob", 10);
  CMenuItemInfo item = SubMenuItem("Morph", &morph);
  menu.AppendItem(&item);

  EXPECT_TRUE(menu.SetMenuItemEnable(21, false));
  EXPECT_TRUE(menu.SetMenuItemChecked(20, true));
  menu.AppendToMenuItemName(21, "used", true);
  // Read from the sub-menu itself, which shows that the calls on the outer menu changed the real
  // item and not a copy.
  EXPECT_TRUE(Info(morph, 1).fDisabledFlag);
  EXPECT_TRUE(Info(morph, 0).fCheckedFlag);
  EXPECT_STREQ(Info(morph, 1).fName, "Group 2 (used)");
  EXPECT_TRUE(menu.SetMenuItemEnable(21, true));
  EXPECT_FALSE(Info(morph, 1).fDisabledFlag);

  // An id found nowhere must give false and leave both levels as they were.
  const std::vector<std::string> before = DescribeAll(menu);
  EXPECT_FALSE(menu.SetMenuItemEnable(99, false));
  EXPECT_FALSE(menu.SetMenuItemChecked(99, true));
  EXPECT_EQ(DescribeAll(menu), before);
}

TEST(ContextMenu, DisposesEachSubMenuOnceAndKeepsThoseItDoesNotOwn) {
  const size_t menusBefore = CMenu::GetMenuList().size();
  {
    CContextMenu menu;
    // Both sub-menus come from new and are not deleted in this test; DisposeSubmenues() frees
    // them. One is a plain menu and one a context menu, so both kinds are covered.
    auto* knobs = new CMenu;
    knobs->AppendItem("Knob 1", 30);
    auto* morphs = new CContextMenu;
    morphs->AppendItem("Group 1", 31);
    CMenuItemInfo first = SubMenuItem("Knobs", knobs);
    CMenuItemInfo second = SubMenuItem("Morph", morphs);
    menu.AppendItem(&first);
    menu.AppendItem("Plain", 32);
    menu.AppendItem(&second);
    // The context menu and its two sub-menus are in the list; after disposal only the context menu
    // is left, and after the block not even that.
    EXPECT_EQ(CMenu::GetMenuList().size(), menusBefore + 3);

    testsupport::AssertionRecorder recorder;
    menu.DisposeSubmenues();
    EXPECT_TRUE(recorder.None());
    EXPECT_EQ(CMenu::GetMenuList().size(), menusBefore + 1);
    // Disposal turns the items back into plain text without a pointer. That is why the second call
    // below finds nothing to free, and why id 30, which was in a freed sub-menu, is no longer
    // found.
    for (uint16_t i = 0; i < menu.CountItems(); ++i) {
      EXPECT_EQ(Info(menu, i).fItemType, CMenuItemInfo::kTypeString);
      EXPECT_EQ(Info(menu, i).fSubMenu, nullptr);
    }
    EXPECT_EQ(Names(menu), (std::vector<std::string>{"Knobs", "Plain", "Morph"}));
    menu.DisposeSubmenues();  // nothing left to free
    EXPECT_FALSE(menu.SetMenuItemEnable(30, false));
  }
  EXPECT_EQ(CMenu::GetMenuList().size(), menusBefore);

  // A menu hung on an item as a member outlives the context menu.
  CMenu member;
  member.AppendItem("Cable", 40);
  {
    CContextMenu menu;
    CMenuItemInfo item = SubMenuItem("Connector", &member);
    // DisposeSubmenues() is not called here. The sub-menu is a local variable, not made with new,
    // so the context menu must leave it alone when it is destroyed.
    menu.AppendItem(&item);
  }
  EXPECT_EQ(member.CountItems(), 1);
  EXPECT_EQ(member.GetCommandID(0), 40u);
}
