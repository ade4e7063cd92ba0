// Menu scripts: the title item, item markers in any order, dividers, cut
// names, numbers as the string conversion reads them, and whole menus built
// from scripts in the resource file.

#include <gtest/gtest.h>

#include <string>

#include "Core/Interface/PortMenu.h"
#include "Core/Interface/QtMenu.h"
#include "ShellTestSupport.h"
#include "support/AssertionRecorder.h"

using namespace NSRavlin;

namespace {

// Feeds menu script strings to the static parsers of CMenu and compares the fields they extract,
// then builds whole menus from scripts and checks them. The title parser reads the text before the
// first ';', GetNextScriptItem cuts the rest into items, and ParseScriptItem turns one item into a
// record. Two table-driven suites run one row per test. The environment is registered while
// globals are initialised, because GoogleTest must know it before the tests run, and GoogleTest
// then owns the object.
const auto* const gQt = ::testing::AddGlobalTestEnvironment(new shelltest::QtEnvironment);

// A script with the three values expected from its title item; 0 stands for no help id or no
// navigation key.
struct STitleCase {
  const char* fScript;
  const char* fTitle;
  uint32_t fHelpID;
  char fNavigationKey;
};

class TitleItem : public ::testing::TestWithParam<STitleCase> {};

TEST_P(TitleItem, Parsed) {
  const STitleCase& c = GetParam();
  char title[kMaxMenuItemNameLength + 1];
  // Help and navigation start at values that no row expects, so a row expecting 0 fails if the
  // parser leaves an output unwritten.
  uint32_t help = 99;
  char navigation = 'x';
  CMenu::ExtractMenuTitleFromScriptText(c.fScript, title, &help, &navigation);
  EXPECT_STREQ(title, c.fTitle);
  EXPECT_EQ(help, c.fHelpID);
  EXPECT_EQ(navigation, c.fNavigationKey);
}

// The title stops at the first '?' or '~' and keeps the space before it: "Edit ?700;Undo #Z =201"
// gives "Edit " and 700, and the markers behind the ';' have no effect. Leading spaces are
// dropped. Two minus signs give 12, while the single one in "?-5" wraps to 4294967291.
INSTANTIATE_TEST_SUITE_P(
    Scripts, TitleItem,
    ::testing::Values(STitleCase{"Edit ?700;Undo #Z =201", "Edit ", 700, 0},
                      STitleCase{"File", "File", 0, 0},
                      STitleCase{"  Tools ~T;x", "Tools ", 0, 'T'},
                      // '#' and '=' mean nothing in the title item.
                      STitleCase{"A#1=2 ?3", "A#1=2 ", 3, 0},
                      // A marker without digits leaves the help id at 0.
                      STitleCase{"View ?;x", "View ", 0, 0},
                      STitleCase{"Nav ~", "Nav ", 0, 0},
                      // Spaces, commas and signs before the digits.
                      STitleCase{"Signs ? ,--12x", "Signs ", 12, 0},
                      STitleCase{"Neg ?-5", "Neg ", static_cast<uint32_t>(-5), 0},
                      STitleCase{"", "", 0, 0}));

// Of 70 letters the first 64 stay and no dots are added, unlike in LimitItemString.
TEST(TitleItem, LongTitleIsCutTo64Characters) {
  const std::string script = std::string(70, 'T') + ";Item";
  char title[kMaxMenuItemNameLength + 1];
  uint32_t help = 0;
  char navigation = 0;
  CMenu::ExtractMenuTitleFromScriptText(script.c_str(), title, &help, &navigation);
  EXPECT_EQ(std::string(title), std::string(64, 'T'));
}

struct SItemCase {
  const char* fItem;
  CMenuItemInfo::EItemType fType;
  const char* fName;
  char fShortCut;
  uint32_t fCommandID;
  uint32_t fHelpID;
  char fNavigationKey;
};

class ScriptItem : public ::testing::TestWithParam<SItemCase> {};

// All six fields are compared, so a marker whose value lands in the wrong field fails too.
TEST_P(ScriptItem, Parsed) {
  const SItemCase& c = GetParam();
  const CMenuItemInfo info = CMenu::ParseScriptItem(c.fItem);
  EXPECT_EQ(info.fItemType, c.fType);
  EXPECT_STREQ(info.fName, c.fName);
  EXPECT_EQ(info.fShortCutKey, c.fShortCut);
  EXPECT_EQ(info.fCommandID, c.fCommandID);
  EXPECT_EQ(info.fHelpID, c.fHelpID);
  EXPECT_EQ(info.fNavigationKey, c.fNavigationKey);
}

// The name ends at the first marker of whatever kind. "Open~O=101#o" gives the name "Open",
// navigation key 'O', command 101 and shortcut 'o' with its case kept. 4000000000 lies above the
// signed 32-bit limit and must come through as unsigned.
INSTANTIATE_TEST_SUITE_P(
    Items, ScriptItem,
    ::testing::Values(
        SItemCase{"Undo #Z =201 ?701", CMenuItemInfo::kTypeString, "Undo ", 'Z', 201, 701, 0},
        // Markers in any order.
        SItemCase{"Name ?5 =7", CMenuItemInfo::kTypeString, "Name ", 0, 7, 5, 0},
        SItemCase{"Open~O=101#o", CMenuItemInfo::kTypeString, "Open", 'o', 101, 0, 'O'},
        SItemCase{"-", CMenuItemInfo::kTypeDivider, "", 0, 0, 0, 0},
        // A divider ignores the rest of its item.
        SItemCase{"-#X=5", CMenuItemInfo::kTypeDivider, "", 0, 0, 0, 0},
        // Not exactly "-": a string item.
        SItemCase{"- ", CMenuItemInfo::kTypeString, "- ", 0, 0, 0, 0},
        SItemCase{"--", CMenuItemInfo::kTypeString, "--", 0, 0, 0, 0},
        // The first occurrence of a marker counts.
        SItemCase{"Twice =1 =2", CMenuItemInfo::kTypeString, "Twice ", 0, 1, 0, 0},
        // A marker at the end of the item.
        SItemCase{"Key#", CMenuItemInfo::kTypeString, "Key", 0, 0, 0, 0},
        SItemCase{"Id=", CMenuItemInfo::kTypeString, "Id", 0, 0, 0, 0},
        SItemCase{"Big =4000000000", CMenuItemInfo::kTypeString, "Big ", 0, 4000000000u, 0, 0}));

// Only the stored name is cut; the marker behind all 80 letters is still found and gives 9.
TEST(ScriptItem, LongNameIsCutTo64Characters) {
  const std::string item = std::string(80, 'n') + " =9";
  const CMenuItemInfo info = CMenu::ParseScriptItem(item.c_str());
  EXPECT_EQ(std::string(info.fName), std::string(64, 'n'));
  EXPECT_EQ(info.fCommandID, 9u);
}

TEST(ScriptItem, SemicolonAsNavigationKeyIsReported) {
  // The recorder must exist before the parse, which raises the assertion. The key is reported and
  // still stored.
  testsupport::AssertionRecorder rec;
  CMenuItemInfo info = CMenu::ParseScriptItem("X ~}");
  EXPECT_EQ(rec.Count(), 1);
  EXPECT_EQ(info.fNavigationKey, '}');
}

TEST(ScriptItems, NextItemDropsLeadingSpacesOnly) {
  char item[64];
  const char* rest = CMenu::GetNextScriptItem("   Cut #X ; Copy", item);
  EXPECT_STREQ(item, "Cut #X ");
  // Stops here on null, since the next call reads from this pointer. Null is the sign that the
  // last item was taken.
  ASSERT_NE(rest, nullptr);
  rest = CMenu::GetNextScriptItem(rest, item);
  EXPECT_STREQ(item, "Copy");
  EXPECT_EQ(rest, nullptr);
}

// Whole menus from the resource file.
class ScriptMenus : public ::testing::Test {
 protected:
  void SetUp() override { shelltest::ApplicationResources(); }
};

TEST_F(ScriptMenus, FileMenuWithDivider) {
  // The inner braces end the menu while the string manager still exists.
  shelltest::CScopedStringManager strings;
  {
    CMenu menu(shelltest::MenuScript(9001, "File;Open #O =101;-;Quit #Q =103"));
    ASSERT_EQ(menu.CountItems(), 3);
    CMenuItemInfo info;
    menu.GetItemInfo(0, &info);
    EXPECT_STREQ(info.fName, "Open ");
    EXPECT_EQ(info.fShortCutKey, 'O');
    EXPECT_EQ(info.fCommandID, 101u);
    menu.GetItemInfo(1, &info);
    EXPECT_EQ(info.fItemType, CMenuItemInfo::kTypeDivider);
    menu.GetItemInfo(2, &info);
    EXPECT_STREQ(info.fName, "Quit ");
    EXPECT_EQ(info.fCommandID, 103u);
    // The platform menu shows the same items.
    CNativeMenu* shown = menu.MacGetMenuHandle();
    // Shown items count from 1 and records from 0, so the divider is record 1 but shown item 2.
    ASSERT_EQ(shown->CountItems(), 3);
    EXPECT_EQ(shown->GetTitle(), "File");
    EXPECT_EQ(shown->GetItem(2).fText, "-");
    EXPECT_EQ(shown->GetItem(3).fCommandChar, 'Q');
  }
}

TEST_F(ScriptMenus, TitleOnlyAndTrailingSemicolon) {
  shelltest::CScopedStringManager strings;
  {
    CMenu tools(shelltest::MenuScript(9002, "Tools"));
    EXPECT_EQ(tools.CountItems(), 0);
  }
  {
    // Made before the menu, because the constructor already adds the item that is refused. The
    // empty text behind the ';' counts as an item, whereas "Tools" without one has none.
    testsupport::AssertionRecorder rec;
    CMenu tools(shelltest::MenuScript(9003, "Tools;"));
    EXPECT_EQ(tools.CountItems(), 1);  // a nameless item
    EXPECT_GE(rec.Count(), 1);         // which the validity check refuses
  }
}

TEST_F(ScriptMenus, ExampleFromTheEditMenu) {
  shelltest::CScopedStringManager strings;
  {
    CMenu edit(shelltest::MenuScript(9004, "Edit ?700;Undo #Z =201 ?701;-;Cut #X =202;Copy #C =203"));
    // Comes from the title's ?700; the item's ?701 belongs to the Undo record.
    EXPECT_EQ(edit.GetContextHelpID(), 700u);
    ASSERT_EQ(edit.CountItems(), 4);
    // Dividers take an index too: Undo 0, divider 1, Cut 2, Copy 3.
    EXPECT_EQ(edit.GetCommandID(3), 203u);
    EXPECT_EQ(edit.MacGetMenuHandle()->GetTitle(), "Edit ");
  }
}

}  // namespace
