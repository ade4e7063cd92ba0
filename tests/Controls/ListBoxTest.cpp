// The string matrix and the list box: selection requests from clicks and
// keys, the owner's answers, scrolling and what the grid repaints.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Controls/ControlTestSupport.h"
#include "Core/Interface/ListBoxView.h"
#include "support/AssertionRecorder.h"

using namespace NSRavlin;
using namespace ctltest;

namespace {

using CChange = CListBoxView::CChange;

// Checks the string matrix by itself, then the list box on top of it. In the fixture a click or
// key only makes the list ask for a change: the owner's handler fetches the request, records it
// and, if accept is set, hands it back through SetChange, which is what alters the selection.
// Tests that edit the matrix directly call MatrixChanged and then force a setup pass before they
// look at the list again.
TEST(StringMatrix, RowsColumnsAndSelection) {
  CStringMatrix matrix(2, 0);
  EXPECT_EQ(2, matrix.GetWidth());
  EXPECT_EQ(0, matrix.GetHeight());
  matrix.AppendRows(3);
  matrix.SetString(1, 2, "c");
  matrix.SelectRow(2, true);
  // Inserting above moves a row's text and selection down together: the row selected at 2 is now
  // at 3, and deleting row 0 brings it back to 2.
  matrix.InsertRow(0);
  EXPECT_EQ(4, matrix.GetHeight());
  EXPECT_EQ("c", matrix.GetString(1, 3));
  EXPECT_TRUE(matrix.IsSelected(3));
  EXPECT_FALSE(matrix.IsSelected(0));
  matrix.DeleteRow(0);
  EXPECT_TRUE(matrix.IsSelected(2));
  matrix.ClearSelection();
  EXPECT_FALSE(matrix.IsSelected(2));
  matrix.SetColumnTitle(0, "Name");
  matrix.Clear();
  EXPECT_EQ(0, matrix.GetHeight());
  EXPECT_EQ("Name", matrix.GetColumnTitle(0));
}

// Bad indices are recorded as assertions while the calls still return something harmless, such as
// an empty string or false. Five calls with bad arguments plus a constructor with two bad
// arguments account for the seven reports expected at least.
TEST(StringMatrix, IndicesOutOfRangeAreReportedAndHarmless) {
  // The second argument is the row maximum. The matrices built with 0 there take rows without such
  // a limit.
  CStringMatrix limited(1, 2);
  limited.AppendRows(2);
  testsupport::AssertionRecorder rec;
  limited.InsertRow(2);  // at the row maximum
  EXPECT_EQ(2, limited.GetHeight());
  EXPECT_EQ("", limited.GetString(0, 5));
  limited.SetString(3, 0, "x");
  EXPECT_FALSE(limited.IsSelected(-1));
  limited.DeleteRow(9);
  CStringMatrix noColumns(0, -1);
  EXPECT_EQ(1, noColumns.GetWidth());
  EXPECT_GE(rec.Count(), 7);
}

class ListBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    window.Show();
    matrix.SetColumnTitle(0, "Controller");
    matrix.SetColumnTitle(1, "Value");
    matrix.AppendRows(10);
    for (int16_t r = 0; r < 10; ++r) matrix.SetString(0, r, "Row " + std::to_string(r));
    list = std::make_unique<CListBoxView>(owner.get(), &matrix);
    // A grid that fits four rows, the fourth partly.
    const int16_t rowHeight = static_cast<int16_t>(CListBoxView::GetListFontHeight() + 3);
    // With a font height of 12, for example, rows are 15 high and the title 21, so the list
    // becomes 6 + 20 + 45 + 7 = 78 high.
    const int16_t titleHeight = static_cast<int16_t>(CListBoxView::GetListFontHeight() + 9);
    const int16_t height = static_cast<int16_t>(6 + titleHeight - 1 + 3 * rowHeight + rowHeight / 2);
    const CLocalRect rect(10, 10, 210, static_cast<int16_t>(10 + height));
    list->Position(&rect);
    // The request is always recorded, but the list is changed only when accept is set. A test can
    // thus see what was asked for without the selection moving.
    owner->fOnChangeRequests = [this] {
      CChange change;
      if (list->GetRequestedChange(&change)) {
        requests.push_back(change);
        if (accept) list->SetChange(&change);
      }
    };
    CABCApplication::ForceSetup();
  }
  // The list goes before its owner view, and the matrix, being a member, outlives both.
  void TearDown() override {
    list.reset();
    owner.reset();
  }
  // Gives a point just inside the top left corner of a row in the grid. The grid supplies a
  // rectangle even where the matrix has no row, which lets a test click on the empty space below
  // the last one.
  CLocalPoint RowPoint(int16_t visibleRow) {
    const CLocalRect row = list->GetGridView()->GetRowRect(visibleRow);
    return CLocalPoint(static_cast<int16_t>(row.fLeft + 5), static_cast<int16_t>(row.fTop + 2));
  }
  void Click(int16_t visibleRow, CModifierKeyStatus modifiers = CModifierKeyStatus()) {
    const CLocalPoint p = RowPoint(visibleRow);
    list->Click(ClickAt(p.fX, p.fY, modifiers));
  }
  void Press(CKeySpec::EVirtualKey key, bool shift = false) {
    CKeySpec spec = Key(key);
    spec.fModifiers.fMacLeftShiftKey = shift;
    list->HandleKeyDownUp(&spec);
  }
  // With no request recorded the row is -99, which matches no real row, so a row check fails
  // instead of reading the back of an empty vector.
  CChange Last() const { return requests.empty() ? CChange(CListBoxView::kClearSelection, -99, -99) : requests.back(); }

  CTestWindow window;
  std::unique_ptr<COwnerView> owner = std::make_unique<COwnerView>(window.GetRootView());
  CStringMatrix matrix{2, 0};
  std::unique_ptr<CListBoxView> list;
  std::vector<CChange> requests;
  bool accept = true;
};

// The partly visible fourth row counts as in view but not as a row that fits when scrolling: 10
// rows less the 3 complete ones give 7 as the last top row.
TEST_F(ListBoxTest, MetricsOfTheGrid) {
  EXPECT_EQ(4, list->GetGridView()->GetNumberOfRowsInView());
  EXPECT_EQ(7, list->GetGridView()->GetMaxTopRow());
}

TEST_F(ListBoxTest, ClicksRequestSelections) {
  Click(2);
  EXPECT_EQ(CListBoxView::kSelectRow, Last().fChange);
  EXPECT_EQ(2, Last().fSelectRow);
  EXPECT_TRUE(list->IsSelected(2));
  // A command click toggles: row 2 is selected, so it is asked to be deselected, while row 1 is
  // not, so it is added. That click also makes row 1 the anchor for the shift click on row 3,
  // which gives the range 1 to 3.
  CModifierKeyStatus command;
  command.fMacLeftCommandKey = true;
  Click(2, command);
  EXPECT_EQ(CListBoxView::kDeselectRow, Last().fChange);
  Click(1, command);
  EXPECT_EQ(CListBoxView::kAddSelectedRow, Last().fChange);
  CModifierKeyStatus shift;
  shift.fMacLeftShiftKey = true;
  Click(3, shift);
  EXPECT_EQ(CListBoxView::kSelectRange, Last().fChange);
  EXPECT_EQ(3, Last().fSelectRow);
  EXPECT_EQ(1, Last().fSelectStartRow);
  for (int16_t r = 0; r < 10; ++r) EXPECT_EQ(r >= 1 && r <= 3, list->IsSelected(r)) << r;
}

// Nothing has been clicked or selected yet, so there is no start row for a range and the shift
// click falls back to a plain selection.
TEST_F(ListBoxTest, ShiftClickWithoutAnchorSelectsTheRow) {
  CModifierKeyStatus shift;
  shift.fMacLeftShiftKey = true;
  Click(2, shift);
  EXPECT_EQ(CListBoxView::kSelectRow, Last().fChange);
}

TEST_F(ListBoxTest, ClickBesideTheRowsClearsTheSelection) {
  Click(1);
  matrix.Clear();
  matrix.AppendRows(2);
  list->MatrixChanged();
  CABCApplication::ForceSetup();
  // Only rows 0 and 1 are left, so the place of visible row 3 is empty grid.
  const CLocalPoint below = RowPoint(3);
  list->Click(ClickAt(below.fX, below.fY));
  int16_t row = 0;
  EXPECT_EQ(CListBoxView::kClearSelection, Last().fChange);
  // Right of the last column.
  list->SetColumnWidth(0, 40);
  list->SetColumnWidth(1, 40);
  const CLocalRect grid = list->GetGridView()->GetRect();
  requests.clear();
  accept = false;
  owner->fOnChangeRequests = [&] { EXPECT_TRUE(list->GetRequestedSelection(&row)); };
  list->Click(ClickAt(static_cast<int16_t>(grid.fLeft + 100), static_cast<int16_t>(grid.fTop + 2)));
  EXPECT_EQ(-1, row);
}

TEST_F(ListBoxTest, ArrowKeysRequestNeighbours) {
  // Each entry starts with nothing selected. Plain arrows ask for row 0 in both directions, shift
  // with up asks for nothing, and shift with down asks for the range from 0 to 1.
  struct {
    CKeySpec::EVirtualKey fKey;
    bool fShift;
    bool fRequests;
    CListBoxView::EChange fChange;
    int16_t fRow;
    int16_t fStart;
  } fromNothing[] = {
      {CKeySpec::kArrowDown, false, true, CListBoxView::kSelectRow, 0, 0},
      {CKeySpec::kArrowUp, false, true, CListBoxView::kSelectRow, 0, 0},
      {CKeySpec::kArrowUp, true, false, CListBoxView::kSelectRow, 0, 0},
      {CKeySpec::kArrowDown, true, true, CListBoxView::kSelectRange, 1, 0},
  };
  // Refusing the requests keeps the selection empty, so one table entry cannot influence the next.
  accept = false;
  for (const auto& c : fromNothing) {
    requests.clear();
    Press(c.fKey, c.fShift);
    ASSERT_EQ(c.fRequests ? 1u : 0u, requests.size()) << int(c.fKey) << c.fShift;
    if (!c.fRequests) continue;
    EXPECT_EQ(c.fChange, requests[0].fChange);
    EXPECT_EQ(c.fRow, requests[0].fSelectRow);
    if (c.fChange == CListBoxView::kSelectRange) {
      EXPECT_EQ(c.fStart, requests[0].fSelectStartRow);
    }
  }
  accept = true;
  list->SelectRow(9);
  requests.clear();
  // At the last row, down asks for row 9 again rather than for nothing or for a row past the end.
  Press(CKeySpec::kArrowDown);
  EXPECT_EQ(9, Last().fSelectRow);
  Press(CKeySpec::kArrowUp);
  EXPECT_EQ(8, Last().fSelectRow);
  // Key-ups request nothing.
  requests.clear();
  const CKeySpec up = Key(CKeySpec::kArrowDown, CKeySpec::kUp);
  list->HandleKeyDownUp(&up);
  EXPECT_TRUE(requests.empty());
}

TEST_F(ListBoxTest, SelectRangeScrollsAndKeepsTheAnchor) {
  list->SelectRange(2, 5);
  for (int16_t r = 0; r < 10; ++r) EXPECT_EQ(r >= 2 && r <= 5, list->IsSelected(r)) << r;
  // The second argument, 5, becomes the start of the range and the first, 2, its moving end. The
  // list scrolls to the moving end, so row 2 must be in view.
  EXPECT_EQ(5, list->GetRangeSelectStartRow());
  EXPECT_EQ(2, list->GetRangeSelectLastSelectedRow());
  const int16_t top = list->GetGridView()->GetTopRow();
  EXPECT_LE(top, 2);
  EXPECT_GT(top + list->GetGridView()->GetNumberOfRowsInView(), 2);
  list->ClearSelection();
  EXPECT_EQ(-1, list->GetRangeSelectStartRow());
  EXPECT_EQ(-1, list->GetRangeSelectLastSelectedRow());
}

TEST_F(ListBoxTest, ColumnWidthsMoveEveryLaterEdge) {
  // This is a reference to the list's own positions, so it shows the new values after the width
  // changes. Entries are right edges, not widths: with edges at 90 and 180, widening the first
  // column to 100 moves the second edge to 190.
  const CVector<int16_t>& positions = list->GetColPositions();
  ASSERT_EQ(2u, positions.GetCount());
  const int16_t first = positions.GetAt(0);
  const int16_t second = positions.GetAt(1);
  EXPECT_EQ(2 * first, second);
  list->SetColumnWidth(0, 100);
  EXPECT_EQ(100, positions.GetAt(0));
  EXPECT_EQ(second + 100 - first, positions.GetAt(1));
}

TEST_F(ListBoxTest, ScrollKeysAndTheBarMoveTheRows) {
  EXPECT_TRUE(list->GetScrollBar()->IsEnabled());
  // The last top row, 7, puts the bar at 999. Page up then moves by the 3 complete rows, from 7 to
  // 4.
  Press(CKeySpec::kEnd);
  EXPECT_EQ(7, list->GetGridView()->GetTopRow());
  EXPECT_EQ(999, list->GetScrollBar()->GetPos());
  Press(CKeySpec::kPageUp);
  EXPECT_EQ(4, list->GetGridView()->GetTopRow());
  Press(CKeySpec::kHome);
  EXPECT_EQ(0, list->GetGridView()->GetTopRow());
  EXPECT_EQ(0, list->GetScrollBar()->GetPos());
  // Nothing to scroll: the bar is disabled.
  matrix.Clear();
  matrix.AppendRows(2);
  list->MatrixChanged();
  CABCApplication::ForceSetup();
  EXPECT_FALSE(list->GetScrollBar()->IsEnabled());
}

TEST_F(ListBoxTest, GridRepaintsOnlyWhatChanged) {
  window.Paint();
  CABCApplication::ForceSetup();
  // Setup and validation leave the update region empty, so whatever is in it later comes from the
  // changed string. The neighbouring cell in the same row and the row above must stay out of it.
  window.Validate();
  matrix.SetString(1, 1, "changed");
  list->MatrixChanged();
  CABCApplication::ForceSetup();
  const CRegion* update = window.GetUpdateRegion();
  const CLocalRect cell = list->GetGridView()->GetCellRect(1, 1);
  EXPECT_TRUE(update->IsPointIn(static_cast<int16_t>(cell.fLeft + 2), static_cast<int16_t>(cell.fTop + 2)));
  const CLocalRect other = list->GetGridView()->GetCellRect(0, 1);
  EXPECT_FALSE(update->IsPointIn(static_cast<int16_t>(other.fLeft + 2), static_cast<int16_t>(other.fTop + 2)));
  const CLocalRect row0 = list->GetGridView()->GetRowRect(0);
  EXPECT_FALSE(update->IsPointIn(static_cast<int16_t>(row0.fLeft + 2), static_cast<int16_t>(row0.fTop + 2)));
}

TEST_F(ListBoxTest, SelectedRowLooksDifferentWithAndWithoutFocus) {
  list->SelectRow(1);
  list->SetFocus();
  CABCApplication::ForceSetup();
  window.Paint();
  const CLocalRect row = list->GetGridView()->GetRowRect(1);
  // This pixel lies one below the row's top edge, inside the fill; the frame is sampled on the
  // edge itself. Without focus the fill turns white and only the frame still marks the row.
  const uint32_t focusedFill = window.Port()->GetPixelRGB(row.fLeft + 30, row.fTop + 1);
  window.SetNoFocus();
  CABCApplication::ForceSetup();
  window.Paint();
  const uint32_t unfocusedFill = window.Port()->GetPixelRGB(row.fLeft + 30, row.fTop + 1);
  const uint32_t frame = window.Port()->GetPixelRGB(row.fLeft + 30, row.fTop);
  EXPECT_NE(0xFFFFFFu, focusedFill);
  EXPECT_EQ(0xFFFFFFu, unfocusedFill);
  EXPECT_NE(0xFFFFFFu, frame);
}

}  // namespace
