// The browser's list view: sorting, layout (also past the 16-bit pixel
// range), selection by clicks, double and context clicks reaching the
// derived list's actions, and how a row is drawn.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Controls/ControlTestSupport.h"
#include "Core/Graphics/Canvas.h"
#include "portable/Browser/LVItemView.h"
#include "portable/Browser/ListView.h"

using namespace NSRavlin;
using namespace ctltest;

namespace {

// Drives a list view through a recording subclass placed in a 300 by 300 test window. A test adds
// rows, sorts them where order matters, and calls PositionItems to give them rectangles. It then
// sends clicks or paints, and reads back the selection, the recorded actions or the pixels. Rows
// come from new and are handed to the list; the tests keep bare pointers to them and never delete
// one.
struct SRow : CABCLVItem {
  explicit SRow(std::string text) : CABCLVItem(std::move(text)) {}
};

// A list that records what reaches its actions.
class CRecordingList : public CListView {
 public:
  using CListView::CListView;
  // The overrides only record, so a test can tell both how often an action came and which row it
  // came with.
  void ItemSecondClickedAction(CABCLVItem* item) override { fSecondClicked.push_back(item); }
  void ItemDoContextMenuAction(CABCLVItem* item, const CLocalPoint& point) override {
    fContextItems.push_back(item);
    fContextPoints.push_back(point);
  }
  void BkgDoContextMenuAction(const CLocalPoint& point) override { fBackgroundPoints.push_back(point); }

  std::vector<CABCLVItem*> fSecondClicked;
  std::vector<CABCLVItem*> fContextItems;
  std::vector<CLocalPoint> fContextPoints;
  std::vector<CLocalPoint> fBackgroundPoints;
};

// Left, top, right, bottom: 200 by 200 pixels. The corner is off the origin, so positions relative
// to the list and positions in the window cannot be confused unnoticed.
const CLocalRect kListRect(10, 20, 210, 220);

class ListViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    fWindow = std::make_unique<CTestWindow>(300, 300);
    fList = std::make_unique<CRecordingList>(fWindow->GetRootView());
    fList->Position(&kListRect);
  }
  // The list goes before the window, because it was built on that window's root view.
  void TearDown() override {
    fList.reset();
    fWindow.reset();
  }

  // Adds without sorting or laying out. The pointer returned serves to find the row again, and is
  // not used after Erase.
  SRow* Add(const std::string& text) {
    auto* row = new SRow(text);
    fList->Insert(row, CABCIcon());
    return row;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (auto it = fList->Begin(); it != fList->End(); ++it) texts.push_back((*it)->fText);
    return texts;
  }
  // Reads the rectangle at the moment of the call, so PositionItems has to run first.
  CLocalPoint MiddleOf(const CABCLVItem* row) const { return Middle(row->fItem->GetRect()); }
  void Click(const CABCLVItem* row, CClickSpec::EAction action = CClickSpec::kClick) {
    const CLocalPoint at = MiddleOf(row);
    fList->Click(CClickSpec(action, at.fX, at.fY, 0, CModifierKeyStatus()));
  }

  std::unique_ptr<CTestWindow> fWindow;
  std::unique_ptr<CRecordingList> fList;
};

TEST_F(ListViewTest, EmptyListHasNoHeightAndErasesNothing) {
  fList->PositionItems();
  EXPECT_EQ(0, fList->GetListHeight());
  fList->Erase();
  EXPECT_EQ(0u, fList->GetItemCount());
  EXPECT_EQ(0, fList->CountSubViews());
}

TEST_F(ListViewTest, SortsByteWiseAndKeepsEqualRowsInOrder) {
  SRow* firstB = Add("b");
  Add("a");
  SRow* secondB = Add("b");
  Add("A");
  fList->SortLess();
  EXPECT_EQ((std::vector<std::string>{"A", "a", "b", "b"}), Texts());
  auto it = fList->Begin();
  std::advance(it, 2);
  // The two rows have the same text, so only their addresses show that the first one added still
  // comes first.
  EXPECT_EQ(firstB, *it++);
  EXPECT_EQ(secondB, *it);
}

TEST_F(ListViewTest, MacRomanLettersSortAfterAscii) {
  // The literal is split because a hex escape takes in the hex digits that follow it: the c of
  // "cho" would become part of the number. Byte 0x8E is 142 and follows z (122) only if bytes
  // compare as unsigned; as a signed char it would be -114 and come first.
  Add("\x8E" "cho");  // Mac Roman e acute
  Add("zebra");
  Add("Zebra");
  fList->SortLess();
  EXPECT_EQ((std::vector<std::string>{"Zebra", "zebra", "\x8E" "cho"}), Texts());
}

TEST_F(ListViewTest, RowsStackNineteenPixelsApartInSortedOrder) {
  Add("c");
  Add("a");
  Add("b");
  fList->SortLess();
  fList->PositionItems();
  EXPECT_EQ(3 * kListRowHeight, fList->GetListHeight());
  // With three rows the expected tops are 20, 39 and 58, and the last row ends at 77.
  int16_t top = kListRect.fTop;
  for (auto it = fList->Begin(); it != fList->End(); ++it) {
    EXPECT_TRUE(RectIs((*it)->fItem->GetRect(), kListRect.fLeft, top, kListRect.fRight, top + kListRowHeight))
        << (*it)->fText;
    top = int16_t(top + kListRowHeight);
  }
}

// 4,000 rows pass 65,536 pixels: no far row may wrap around into the list.
TEST_F(ListViewTest, LongListShowsOnlyTheRowsAtItsOffset) {
  std::vector<SRow*> rows;
  for (int i = 0; i < 4000; ++i) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d", i);
    rows.push_back(Add(text));
  }
  // Gives the indexes in rising order, so front and back are the first and last row overlapping
  // the list.
  auto rowsInView = [&] {
    std::vector<int> shown;
    for (int i = 0; i < 4000; ++i) {
      CLocalRect rect = rows[size_t(i)]->fItem->GetRect();
      if (rect.Intersect(kListRect)) shown.push_back(i);
    }
    return shown;
  };
  // In 16 bits, row 3450 would go wrong first: its top, 20 + 3450 * 19 = 65570, would wrap to 34,
  // inside the list.
  fList->PositionItems();
  EXPECT_EQ(4000 * kListRowHeight, fList->GetListHeight());
  std::vector<int> shown = rowsInView();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(0, shown.front());
  // Ten rows fill 190 pixels, and row 10 shows in the remaining 10.
  EXPECT_EQ(10, shown.back());  // 200 pixels of 19-pixel rows

  // The offset is 66,500 pixels, itself past the 16-bit range.
  fList->SetVerticalOffset(3500 * kListRowHeight);
  fList->UpdateGraphics();  // moves the content and lays the rows out again
  shown = rowsInView();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(3500, shown.front());
  EXPECT_EQ(3510, shown.back());
  EXPECT_EQ(kListRect.fTop, rows[3500]->fItem->GetRect().fTop);
}

TEST_F(ListViewTest, SingleClicksMoveTheSelection) {
  SRow* a = Add("a");
  SRow* b = Add("b");
  fList->PositionItems();
  Click(a);
  EXPECT_EQ(a->fItem, fList->GetSelection());
  EXPECT_TRUE(a->fItem->IsSelected());
  Click(b);
  EXPECT_EQ(b->fItem, fList->GetSelection());
  EXPECT_FALSE(a->fItem->IsSelected());
  EXPECT_TRUE(b->fItem->IsSelected());
  // A second click on the selected row must keep it selected, not toggle it off.
  Click(b);
  EXPECT_EQ(b->fItem, fList->GetSelection());
  EXPECT_TRUE(b->fItem->IsSelected());
  EXPECT_TRUE(fList->fSecondClicked.empty());
}

TEST_F(ListViewTest, DoubleClickReachesTheActionOnceWithItsRow) {
  Add("a");
  SRow* b = Add("b");
  fList->PositionItems();
  // Sent without a single click before it, so the double click itself has to select the row as
  // well as act.
  Click(b, CClickSpec::kDoubleClick);
  ASSERT_EQ(1u, fList->fSecondClicked.size());
  EXPECT_EQ(b, fList->fSecondClicked[0]);
  EXPECT_EQ(b->fItem, fList->GetSelection());
}

TEST_F(ListViewTest, ContextClicksOnARowAndBelowTheRows) {
  SRow* a = Add("a");
  SRow* b = Add("b");
  fList->PositionItems();
  // Selecting a first makes it visible that the context click moves the selection to b.
  Click(a);
  const CLocalPoint onB = MiddleOf(b);
  fList->DoContextMenu(onB);
  ASSERT_EQ(1u, fList->fContextItems.size());
  EXPECT_EQ(b, fList->fContextItems[0]);
  EXPECT_EQ(onB.fX, fList->fContextPoints[0].fX);
  EXPECT_EQ(onB.fY, fList->fContextPoints[0].fY);
  EXPECT_EQ(b->fItem, fList->GetSelection());
  EXPECT_FALSE(a->fItem->IsSelected());

  // The two rows end at 58. This point lies at 77, still above the list's bottom edge of 220.
  const CLocalPoint below(50, int16_t(kListRect.fTop + 3 * kListRowHeight));
  fList->DoContextMenu(below);
  ASSERT_EQ(1u, fList->fBackgroundPoints.size());
  EXPECT_EQ(below.fY, fList->fBackgroundPoints[0].fY);
  EXPECT_EQ(1u, fList->fContextItems.size());

  fList->DoContextMenu(CLocalPoint(250, 50));  // outside the list
  EXPECT_EQ(1u, fList->fBackgroundPoints.size());
}

TEST_F(ListViewTest, SelectedRowIsDrawnBlackBehindItsWholeText) {
  const std::string longText(60, 'W');
  SRow* shortRow = Add("a");
  SRow* longRow = Add(longText);
  fList->PositionItems();
  Click(longRow);
  // Pixels are read from the port, so painting has to follow the click that changes the selection.
  fWindow->Paint();

  const CLocalRect box = longRow->fItem->GetTextRect();
  const CLocalRect row = longRow->fItem->GetRect();
  EXPECT_EQ(row.fLeft + 24, box.fLeft);
  EXPECT_EQ(row.fTop + 2, box.fTop);
  EXPECT_EQ(row.fBottom - 3, box.fBottom);
  // Measured with the window's own canvas and the list's font, so the expected width does not
  // depend on the fonts installed.
  CCanvas canvas(fWindow->GetCanvasSpec());
  EXPECT_EQ(box.fLeft + canvas.GetTextWidth(longText.c_str(), kListViewFont) + 2, box.fRight);
  EXPECT_GT(box.fRight, kListRect.fRight);  // not cut to the list

  CGrafPort* port = fWindow->Port();
  EXPECT_EQ(0x000000u, port->GetPixelRGB(box.fLeft, box.fTop));
  // At x = 208, just inside the list's right edge of 210, the black must still run on.
  EXPECT_EQ(0x000000u, port->GetPixelRGB(int16_t(kListRect.fRight - 2), box.fTop));
  // One pixel left of the text box is white: the highlight starts at the text, not at the row's
  // edge.
  EXPECT_EQ(0xFFFFFFu, port->GetPixelRGB(int16_t(box.fLeft - 1), box.fTop));
  EXPECT_EQ(0xFFFFFFu, port->GetPixelRGB(box.fLeft, int16_t(row.fBottom - 1)));  // the white line
  const CLocalRect shortBox = shortRow->fItem->GetTextRect();
  EXPECT_EQ(0xFFFFFFu, port->GetPixelRGB(shortBox.fLeft, shortBox.fTop));
}

TEST_F(ListViewTest, EraseDeletesRowsViewsAndSelection) {
  SRow* a = Add("a");
  Add("b");
  fList->PositionItems();
  Click(a);
  fList->Erase();
  EXPECT_EQ(nullptr, fList->GetSelection());
  EXPECT_EQ(0u, fList->GetItemCount());
  EXPECT_EQ(0, fList->CountSubViews());
  // The height stays until the next layout.
  EXPECT_EQ(2 * kListRowHeight, fList->GetListHeight());
  // The new layout takes the height from 38 pixels to 0.
  fList->PositionItems();
  EXPECT_EQ(0, fList->GetListHeight());
}

}  // namespace
