// Dialog layouts read from the compiled resource files.

#include <gtest/gtest.h>

#include <string>

#include "Core/Interface/DialogResource.h"
#include "Core/Foundation/Exceptions.h"
#include "support/TestResources.h"
#include "support/AssertionRecorder.h"

using namespace NSRavlin;

namespace {

TEST(DialogResource, EveryItemKindOfTheTestLayout) {
  ASSERT_TRUE(testsupport::UseTestResourceFile());
  CDialogResource layout(nullptr, 200);
  const CGlobalRect bounds = layout.GetClientRect();
  EXPECT_EQ(bounds.fTop, 40);
  EXPECT_EQ(bounds.fLeft, 50);
  EXPECT_EQ(bounds.fBottom, 240);
  EXPECT_EQ(bounds.fRight, 450);
  char title[kMaxDialogTitleLength + 1];
  layout.GetTitle(title);
  EXPECT_STREQ(title, "Test Dialog");
  // Fatal, because the loop below relies on these nine items. Item IDs start at 1.
  ASSERT_EQ(layout.CountItems(), 9u);

  // Items without a resource of their own expect -1 in contents; the icon and the picture carry
  // their resource ID there and have an empty string. In the type byte the high bit means
  // disabled: 0x84 is push button 0x04 with 0x80 added.
  struct {
    int16_t id;
    CDialogItemInfo::EType type;
    bool enabled;
    // Bytes above 0x7F must come back unchanged. The literal for item 5 is split after \xA7
    // because the following "e" is a hex digit and would otherwise become part of the escape.
    const char* text;
    int16_t contents;
  } items[] = {
      {1, CDialogItemInfo::kPushButton, true, "OK", -1},
      {2, CDialogItemInfo::kPushButton, false, "Stop", -1},  // type byte 0x84
      {3, CDialogItemInfo::kCheckBox, true, "Check me", -1},
      {4, CDialogItemInfo::kRadioButton, true, "Radio", -1},
      {5, CDialogItemInfo::kStaticText, true, "Gr\x9F\xA7" "e \xD0 \xD2quoted\xD3", -1},
      {6, CDialogItemInfo::kEditText, true, "ab", -1},  // even length: no pad byte
      {7, CDialogItemInfo::kIcon, true, "", 128},
      {8, CDialogItemInfo::kPicture, true, "", -3},
      {9, CDialogItemInfo::kUserItem, false, "", -1},
  };
  for (const auto& expected : items) {
    const CDialogItemInfo* item = layout.GetDialogItemInfo(expected.id);
    ASSERT_NE(item, nullptr) << expected.id;
    EXPECT_EQ(item->fItemID, expected.id);
    EXPECT_EQ(item->fType, expected.type) << expected.id;
    EXPECT_EQ(item->fEnableFlag, expected.enabled) << expected.id;
    EXPECT_STREQ(item->fString, expected.text) << expected.id;
    EXPECT_EQ(item->fContentsResourceID, expected.contents) << expected.id;
  }
  const CDialogItemInfo* button = layout.GetDialogItemInfo(1);
  EXPECT_EQ(button->fRect.fTop, 160);
  EXPECT_EQ(button->fRect.fLeft, 300);
  EXPECT_EQ(button->fRect.fBottom, 180);
  EXPECT_EQ(button->fRect.fRight, 380);
}

TEST(DialogResource, SingleItemAndEmptyTitle) {
  ASSERT_TRUE(testsupport::UseTestResourceFile());
  CDialogResource layout(nullptr, 201);  // its item list is 'DITL' 301, count word 0
  char title[kMaxDialogTitleLength + 1];
  layout.GetTitle(title);
  EXPECT_STREQ(title, "");
  // The stored count is the number of items minus one, so a count word of 0 means one item.
  EXPECT_EQ(layout.CountItems(), 1u);
  testsupport::AssertionRecorder rec;
  // An ID past the end gives a null pointer and one assertion rather than an exception, so callers
  // have to check the result.
  EXPECT_EQ(layout.GetDialogItemInfo(2), nullptr);
  EXPECT_EQ(rec.Count(), 1);
}

TEST(DialogResource, TheAlertBoxLayoutHasSixItems) {
  ASSERT_TRUE(testsupport::UseApplicationResourceFile());
  CDialogResource layout(nullptr, 10005);
  // Must stay fatal: the lookups below dereference their results without a null check.
  ASSERT_EQ(layout.CountItems(), 6u);
  for (int16_t id : {1, 2, 3}) EXPECT_EQ(layout.GetDialogItemInfo(id)->fType, CDialogItemInfo::kPushButton);
  EXPECT_EQ(layout.GetDialogItemInfo(4)->fType, CDialogItemInfo::kStaticText);
  EXPECT_EQ(layout.GetDialogItemInfo(6)->fType, CDialogItemInfo::kStaticText);
}

TEST(DialogResource, MissingLayoutThrows) {
  ASSERT_TRUE(testsupport::UseTestResourceFile());
  EXPECT_THROW(CDialogResource(nullptr, 999), XNotFound);
}

// Layouts made by hand: odd lengths, unknown kinds and a list cut short.
std::string Item(uint8_t type, const std::string& data) {
  // Builds one item: four zero bytes, then top 10, left 20, bottom 30 and right 40 as 16-bit
  // values with the high byte first, then the type and the text length. That is 14 bytes before
  // the text, so "odd" makes 17 and needs one pad byte to keep the next item on an even offset.
  std::string item = {0, 0, 0, 0, 0, 10, 0, 20, 0, 30, 0, 40, char(type), char(data.size())};
  item += data;
  if (item.size() % 2) item.push_back('\x7f');  // the pad byte is skipped, whatever it holds
  return item;
}

// Builds a dialog record whose bounds are 100 high and 200 wide. The item list ID sits at bytes 18
// and 19, high byte first, so 3000 is stored as 0x0B 0xB8; the final 0 is an empty title. The cast
// on 200 is needed because a braced list rejects a constant that does not fit a signed char.
std::string Dialog(int16_t ditl) {
  return std::string{0, 0, 0, 0, 0, 100, 0, (char)200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, char(ditl >> 8), char(ditl), 0};
}

TEST(DialogResource, HandMadeLists) {
  testsupport::InstallResource("DLOG", 3000, Dialog(3000));
  // Four items, matching the count word of 3 installed below. The last type byte, 0x88, is static
  // text 0x08 with the disabled bit set.
  const std::string three = Item(0x04, "odd") + Item(0x07, "") + Item(0x01, "") + Item(0x88, "");
  testsupport::InstallResource("DITL", 3000, std::string{0, 3} + three);
  testsupport::AssertionRecorder rec;
  CDialogResource layout(nullptr, 3000);
  ASSERT_EQ(layout.CountItems(), 4u);
  EXPECT_STREQ(layout.GetDialogItemInfo(1)->fString, "odd");
  EXPECT_EQ(layout.GetDialogItemInfo(2)->fType, CDialogItemInfo::kUnknown);  // a control resource
  EXPECT_EQ(layout.GetDialogItemInfo(3)->fType, CDialogItemInfo::kUnknown);  // the help item
  EXPECT_EQ(layout.GetDialogItemInfo(4)->fType, CDialogItemInfo::kStaticText);
  EXPECT_FALSE(layout.GetDialogItemInfo(4)->fEnableFlag);
  // One assertion for each of the two unknown kinds. Such items are kept with their rectangle, so
  // the items after them keep their numbers.
  EXPECT_EQ(rec.Count(), 2);
  EXPECT_EQ(layout.GetDialogItemInfo(2)->fRect.fLeft, 20);

  // A count that promises more items than the list holds.
  testsupport::InstallResource("DLOG", 3001, Dialog(3001));
  // The count word 5 promises six items, but one follows.
  testsupport::InstallResource("DITL", 3001, std::string{0, 5} + Item(0x04, "OK"));
  EXPECT_THROW(CDialogResource(nullptr, 3001), XBadFormat);
  // An item whose text runs past the end.
  std::string cut = std::string{0, 0} + Item(0x08, "long text");
  // The item is 14 + 9 = 23 bytes plus a pad byte. Dropping four removes the pad and the last
  // three characters, while the length byte still says 9.
  cut.resize(cut.size() - 4);
  testsupport::InstallResource("DITL", 3001, cut);
  EXPECT_THROW(CDialogResource(nullptr, 3001), XBadFormat);
}

}  // namespace
