// Dialog layouts of any content: generated well-formed 'DLOG'/'DITL' pairs
// read back item for item, and damaged ones give a layout within the
// resource's bounds or XBadFormat / XNotFound, never a read past the end.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Core/Interface/DialogResource.h"
#include "Core/Foundation/Exceptions.h"
#include "Robustness/FuzzSupport.h"
#include "support/TestResources.h"

using namespace NSRavlin;
using fuzz::Bytes;

namespace {

// Generates random dialog layouts, packs them into resource bytes, installs these and reads them
// through CDialogResource. The first test compares what was read with the SLayout it came from;
// the second damages the bytes between packing and installing, and checks only limits and the kind
// of exception. The two ids are shared by all iterations, so each one has to install its own pair
// before constructing the dialog. The item list is found through the id packed into the dialog's
// bytes.
constexpr int16_t kDialogID = 3100;
constexpr int16_t kItemListID = 3101;

// fTypeByte and fData go into the packed bytes; fType and fIsText are what the reader is expected
// to make of them.
struct SItem {
  int16_t fTop, fLeft, fBottom, fRight;
  uint8_t fTypeByte;
  Bytes fData;
  CDialogItemInfo::EType fType;
  bool fIsText;
};

struct SLayout {
  int16_t fBounds[4];
  std::string fTitle;
  std::vector<SItem> fItems;
};

SItem RandomItem(fuzz::CRandom& random) {
  struct SKind {
    uint8_t fByte;
    CDialogItemInfo::EType fType;
    bool fIsText;
  };
  static const SKind kKinds[] = {
      {0x00, CDialogItemInfo::kUserItem, false},  {0x40, CDialogItemInfo::kPicture, false},
      {0x20, CDialogItemInfo::kIcon, false},      {0x10, CDialogItemInfo::kEditText, true},
      {0x08, CDialogItemInfo::kStaticText, true}, {0x04, CDialogItemInfo::kPushButton, true},
      {0x05, CDialogItemInfo::kCheckBox, true},   {0x06, CDialogItemInfo::kRadioButton, true},
  };
  const SKind& kind = kKinds[random.Below(sizeof kKinds / sizeof kKinds[0])];
  // Coordinates take any 16-bit value, so negative and inverted rectangles occur and must come
  // back unchanged. The 0x80 bit marks the item as disabled: 0x10 becomes 0x90, still with the
  // same expected type.
  SItem item{int16_t(random.Next()),
             int16_t(random.Next()),
             int16_t(random.Next()),
             int16_t(random.Next()),
             uint8_t(kind.fByte | (random.OneIn(3) ? 0x80 : 0)),
             {},
             kind.fType,
             kind.fIsText};
  if (kind.fIsText) {
    // The long case gives 241 to 255 bytes, the most that the one-byte length in the packed item
    // can state.
    const size_t length = random.OneIn(6) ? 241 + random.Below(15) : random.Below(40);  // some past 240
    // Zero is left out because the text is read back as a C string, which would end there.
    for (size_t i = 0; i < length; ++i) item.fData.push_back(uint8_t(random.Between(1, 255)));
  } else if (kind.fType != CDialogItemInfo::kUserItem) {
    item.fData = {random.Byte(), random.Byte()};
  }
  return item;
}

SLayout RandomLayout(fuzz::CRandom& random) {
  SLayout layout;
  for (int16_t& b : layout.fBounds) b = int16_t(random.Next());
  const size_t titleLength = random.OneIn(5) ? 129 + random.Below(127) : random.Below(40);
  for (size_t i = 0; i < titleLength; ++i) layout.fTitle.push_back(char(random.Between(1, 255)));
  // At least one item, since the list stores its count less one and an empty list would wrap to
  // 0xFFFF.
  const uint32_t count = 1 + random.Below(20);
  for (uint32_t i = 0; i < count; ++i) layout.fItems.push_back(RandomItem(random));
  return layout;
}

// The fixed part takes 21 bytes, with the title's length in the last of them and the title right
// behind. A title of 2 characters gives 23 bytes.
Bytes PackDialog(const SLayout& layout, int16_t itemListID) {
  Bytes d(21, 0);
  for (int i = 0; i < 4; ++i) fuzz::Put16Big(d, size_t(2 * i), uint16_t(layout.fBounds[i]));
  fuzz::Put16Big(d, 8, 1);
  d[10] = 1;
  d[12] = 1;
  fuzz::Put32Big(d, 14, 0x12345678);
  fuzz::Put16Big(d, 18, uint16_t(itemListID));
  d[20] = uint8_t(layout.fTitle.size());
  d.insert(d.end(), layout.fTitle.begin(), layout.fTitle.end());
  return d;
}

Bytes PackItemList(const std::vector<SItem>& items) {
  Bytes d(2, 0);
  // Three items are stored as 2.
  fuzz::Put16Big(d, 0, uint16_t(items.size() - 1));
  for (const SItem& item : items) {
    Bytes fixed(14, 0);
    fuzz::Put16Big(fixed, 4, uint16_t(item.fTop));
    fuzz::Put16Big(fixed, 6, uint16_t(item.fLeft));
    fuzz::Put16Big(fixed, 8, uint16_t(item.fBottom));
    fuzz::Put16Big(fixed, 10, uint16_t(item.fRight));
    fixed[12] = item.fTypeByte;
    fixed[13] = uint8_t(item.fData.size());
    d.insert(d.end(), fixed.begin(), fixed.end());
    d.insert(d.end(), item.fData.begin(), item.fData.end());
    // Each item is filled up to an even size, and the filler is not counted in its length byte.
    // Three bytes of text make 14 + 3 = 17, so one more is added and the next item starts 18 bytes
    // on.
    if ((14 + item.fData.size()) & 1) d.push_back(0);
  }
  return d;
}

void Install(const Bytes& dialog, const Bytes& itemList) {
  // Built from iterators, the strings keep the zero bytes that packed data contains.
  testsupport::InstallResource("DLOG", kDialogID, std::string(dialog.begin(), dialog.end()));
  testsupport::InstallResource("DITL", kItemListID, std::string(itemList.begin(), itemList.end()));
}

TEST(DialogResourceFuzz, WellFormedLayoutsReadBackItemForItem) {
  fuzz::CRandom random(0x5EED0201);
  for (uint32_t i = 0; i < 500; ++i) {
    const SLayout layout = RandomLayout(random);
    Install(PackDialog(layout, kItemListID), PackItemList(layout.fItems));
    const std::string what = "iteration " + std::to_string(i);
    CDialogResource dialog(nullptr, kDialogID);
    const CGlobalRect bounds = dialog.GetClientRect();
    EXPECT_EQ(bounds.fTop, layout.fBounds[0]) << what;
    EXPECT_EQ(bounds.fRight, layout.fBounds[3]) << what;
    char title[kMaxDialogTitleLength + 1];
    dialog.GetTitle(title);
    // A title longer than the limit is expected to be cut, not refused; substr leaves a shorter
    // one whole.
    EXPECT_EQ(std::string(title), layout.fTitle.substr(0, kMaxDialogTitleLength)) << what;
    ASSERT_EQ(dialog.CountItems(), layout.fItems.size()) << what;
    for (size_t n = 0; n < layout.fItems.size(); ++n) {
      const SItem& expected = layout.fItems[n];
      // Item numbers start at 1, while the vector starts at 0.
      const CDialogItemInfo* item = dialog.GetDialogItemInfo(int16_t(n + 1));
      ASSERT_NE(item, nullptr) << what;
      EXPECT_EQ(item->fType, expected.fType) << what << " item " << n + 1;
      EXPECT_EQ(item->fEnableFlag, (expected.fTypeByte & 0x80) == 0) << what;
      EXPECT_EQ(item->fRect.fTop, expected.fTop) << what;
      EXPECT_EQ(item->fRect.fBottom, expected.fBottom) << what;
      // Items without text must come back with an empty string, even though a picture or icon has
      // two data bytes.
      const std::string text = expected.fIsText ? std::string(expected.fData.begin(), expected.fData.end()) : "";
      EXPECT_EQ(std::string(item->fString), text.substr(0, kMaxDialogItemTextLength)) << what;
      if (expected.fType == CDialogItemInfo::kIcon || expected.fType == CDialogItemInfo::kPicture) {
        // The id is stored high byte first and is signed: 0x12, 0x34 gives 0x1234, and 0xFF, 0xFE
        // gives -2.
        EXPECT_EQ(item->fContentsResourceID, int16_t((expected.fData[0] << 8) | expected.fData[1])) << what;
      }
    }
  }
}

TEST(DialogResourceFuzz, DamagedLayoutsAreReadWithinBoundsOrRefused) {
  fuzz::CRandom random(0x5EED0202);
  int read = 0, refused = 0;
  for (uint32_t i = 0; i < 2000; ++i) {
    const SLayout layout = RandomLayout(random);
    Bytes dialog = PackDialog(layout, kItemListID);
    Bytes itemList = PackItemList(layout.fItems);
    switch (random.Below(4)) {
      case 0:
        dialog = fuzz::Mutated(dialog, random);
        break;
      case 1:
        itemList = random.RandomBytes(random.Below(200));
        break;
      case 2:  // an item count far past the items
        // The layout has at most 20 items, so 0xFFFF and most values below 100 claim more than the
        // list holds; a small value can also claim fewer.
        fuzz::Put16Big(itemList, 0, uint16_t(random.OneIn(2) ? 0xFFFF : random.Below(100)));
        break;
      default:
        itemList = fuzz::Mutated(itemList, random, 6);
        break;
    }
    Install(dialog, itemList);
    const std::string what = "iteration " + std::to_string(i);
    testsupport::AssertionRecorder recorder;
    try {
      CDialogResource resource(nullptr, kDialogID);
      // Counted once the constructor has returned, so a layout refused there adds only to the
      // other counter.
      ++read;
      // Every item came from bytes of the list: at least 14 each.
      EXPECT_LE(resource.CountItems(), (itemList.size() - 2) / 14) << what;
      for (uint32_t n = 1; n <= resource.CountItems(); ++n) {
        const CDialogItemInfo* item = resource.GetDialogItemInfo(int16_t(n));
        ASSERT_NE(item, nullptr) << what;
        EXPECT_LE(std::strlen(item->fString), size_t(kMaxDialogItemTextLength)) << what;
      }
      char title[kMaxDialogTitleLength + 1];
      resource.GetTitle(title);
      EXPECT_LE(std::strlen(title), size_t(kMaxDialogTitleLength)) << what;
    } catch (const XBadFormat&) {
      ++refused;
    } catch (const XNotFound&) {
      ++refused;  // an item list id damaged into one that is not there, or an empty resource
    } catch (const std::exception& e) {
      // Any other standard exception fails the test, but the remaining iterations still run.
      ADD_FAILURE() << what << ": unexpected exception " << typeid(e).name();
    }
  }
  // Both outcomes must occur, or the damage would have been too strong or too weak to try both
  // paths.
  EXPECT_GT(read, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace
