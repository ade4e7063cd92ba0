/*
 * Implements a multi-column list whose user input posts requests instead of changing the
 * selection. A click or arrow key ends in RequestChange, which holds one request while a forced
 * setup pass runs; the owner answers through SetChange or the selection methods, and these write
 * the matrix flags and mark the grid as changed. SetupState then matches the scroll bar and the
 * top row, UpdateGraphics compares data with the grid's drawn copy and invalidates the
 * differences, and Draw paints from that copy alone. Grid and title row share the list box's
 * matrix and its column positions, which are cumulative right edges.
 */
#include "Core/Interface/ListBoxView.h"

#include <algorithm>

#include "Core/Interface/ABCApplication.h"
#include "Core/Graphics/Canvas.h"
#include "Core/Graphics/CanvasAttributeProxy.h"
#include "Core/Foundation/Debug.h"
#include "Core/Interface/DialogResource.h"
#include "Core/Graphics/PortRegion.h"
#include "Core/Interface/PortWindow.h"
#include "Core/Interface/QtControl.h"
#include "Core/Graphics/QtFontEngine.h"

namespace NSRavlin {

namespace {

// Margin in pixels around the list's frame. CustomInvalidate repaints a ring of this width, and
// PositionSubViews and DrawExceptSubViews inset by the same amount, so the three must agree.
constexpr int16_t kFrame = 3;

const FontInfo& ListFontInfo() {
  const CFontSpec font = CListBoxView::GetListFont();
  return CFontFace::Get(MacGetFNum(font.fName), font.GetStyle(), font.fSize)->GetInfo();
}

CStringMatrix* MatrixOrFallback(CStringMatrix* matrix, std::unique_ptr<CStringMatrix>* fallback) {
  if (matrix != nullptr) return matrix;
  _Assert(__FILE__, __LINE__);
  *fallback = std::make_unique<CStringMatrix>(1, 0);
  return fallback->get();
}

// Called while the base class arguments are evaluated, so the type is checked before the base
// constructor sees the item. A wrong type is only reported and the item is passed on; a null item
// is not allowed, as it is dereferenced here.
const CDialogItemInfo* CheckedItem(const CDialogItemInfo* item) {
  if (item->fType != CDialogItemInfo::kUserItem) _Assert(__FILE__, __LINE__);
  return item;
}

// The column's left and right edge, from the left edge of the grid.
int16_t ColumnLeft(const CVector<int16_t>& positions, int16_t col) {
  // Each stored position is a right edge, so a column starts where the one before it ends. With
  // positions 60 and 100, column 0 starts at 0 and column 1 at 60.
  return col == 0 ? 0 : positions.GetAt(static_cast<uint32_t>(col - 1));
}

}  // namespace

// ---------------------------------------------------------------- CStringMatrix

CStringMatrix::CStringMatrix(int16_t cols, int16_t maxRows) : fCols(cols), fMaxRows(maxRows) {
  // A width below one is raised to one after the assertion. CListBoxView::SetDefaultColPositions
  // divides by the width and depends on this.
  if (cols < 1) {
    _Assert(__FILE__, __LINE__);
    fCols = 1;
  }
  if (maxRows < 0) {
    _Assert(__FILE__, __LINE__);
    fMaxRows = 0;
  }
  // One title per column from the start, so IsValidCol is a sufficient check for title access too.
  fTitleList.Append(static_cast<uint32_t>(fCols), std::string());
}

// Reports a bad index as well as rejecting it, so it suits calls where such an index is a mistake.
// CListBoxView::IsDataRow is the silent test for rows that come from user input.
bool CStringMatrix::IsValidRow(int16_t row) const {
  if (row >= 0 && row < GetHeight()) return true;
  _Assert(__FILE__, __LINE__);
  return false;
}

bool CStringMatrix::IsValidCol(int16_t col) const {
  if (col >= 0 && col < fCols) return true;
  _Assert(__FILE__, __LINE__);
  return false;
}

void CStringMatrix::SetString(int16_t col, int16_t row, const std::string& text) {
  if (!IsValidCol(col) || !IsValidRow(row)) return;
  fStringMatrix.GetAt(static_cast<uint32_t>(row)).GetAt(static_cast<uint32_t>(col)) = text;
}

std::string CStringMatrix::GetString(int16_t col, int16_t row) const {
  if (!IsValidCol(col) || !IsValidRow(row)) return std::string();
  return fStringMatrix.GetAt(static_cast<uint32_t>(row)).GetAt(static_cast<uint32_t>(col));
}

void CStringMatrix::AppendRows(int16_t n) {
  // The sum is computed as int and cannot wrap. The bound matters because GetHeight casts the
  // count to int16_t.
  if (n < 1 || GetHeight() + n > INT16_MAX) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  // InsertRow applies the row limit one row at a time, so an append can succeed in part: with a
  // limit of 5 and 4 rows, appending 3 adds one row and asserts twice.
  for (int16_t i = 0; i < n; ++i) InsertRow(GetHeight());
}

void CStringMatrix::InsertRow(int16_t row) {
  // A positive fMaxRows limits the insert position, not the height: with a limit of 5, position 4
  // is accepted and position 5 refused. Zero means no limit, which the grid's drawn copy uses.
  if (row < 0 || row > GetHeight() || GetHeight() == INT16_MAX || (fMaxRows > 0 && row >= fMaxRows)) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  CVector<std::string> cells;
  cells.Append(static_cast<uint32_t>(fCols), std::string());
  // Cells and selection flags are parallel lists indexed by row. Both must be changed at the same
  // index, here and in DeleteRow, or the flags would slide onto other rows.
  fStringMatrix.InsertBefore(static_cast<uint32_t>(row), cells);
  fSelectionList.InsertBefore(static_cast<uint32_t>(row), false);
}

void CStringMatrix::DeleteRow(int16_t row) {
  if (!IsValidRow(row)) return;
  fStringMatrix.RemoveAt(static_cast<uint32_t>(row));
  fSelectionList.RemoveAt(static_cast<uint32_t>(row));
}

void CStringMatrix::Clear() {
  fStringMatrix.ResetVector();
  fSelectionList.ResetVector();
}

void CStringMatrix::SetColumnTitle(int16_t col, const std::string& title) {
  if (IsValidCol(col)) fTitleList.GetAt(static_cast<uint32_t>(col)) = title;
}

std::string CStringMatrix::GetColumnTitle(int16_t col) const {
  if (!IsValidCol(col)) return std::string();
  return fTitleList.GetAt(static_cast<uint32_t>(col));
}

void CStringMatrix::SelectRow(int16_t row, bool selected) {
  if (IsValidRow(row)) fSelectionList.GetAt(static_cast<uint32_t>(row)) = selected;
}

bool CStringMatrix::IsSelected(int16_t row) const {
  if (!IsValidRow(row)) return false;
  return fSelectionList.GetAt(static_cast<uint32_t>(row));
}

void CStringMatrix::ClearSelection() {
  for (uint32_t i = 0; i < fSelectionList.GetCount(); ++i) fSelectionList.GetAt(i) = false;
}

// ---------------------------------------------------------------- CListBoxGridView

CListBoxGridView::CListBoxGridView(CGroupView* parent, CStringMatrix* matrix,
                                   CVector<int16_t>* colPositions)
    : CView(parent),
      fStringMatrix(matrix),
      fColPosList(colPositions),
      fDrawnStringMatrix(matrix->GetWidth(), 0) {}

CListBoxGridView::~CListBoxGridView() = default;

// The three extra pixels are used by CListBoxGridView::Draw: one line for the frame above the
// text, one for the frame below, and one free line under the text.
int16_t CListBoxGridView::GetRowHeight() const {
  return static_cast<int16_t>(CListBoxView::GetListFontHeight() + 3);
}

int16_t CListBoxGridView::GetNumberOfRowsInView() const {
  const int height = GetRect().GetHeight();
  if (height <= 0) return 0;
  const int rowHeight = GetRowHeight();
  // Rounds up so that a row cut off at the bottom counts. A grid 100 pixels high with rows of 15
  // gives (100 + 14) / 15 = 7, of which 6 are whole.
  return static_cast<int16_t>((height + rowHeight - 1) / rowHeight);
}

int16_t CListBoxGridView::GetMaxTopRow() const {
  // The added one lets the last row rise clear of the partly visible slot. With 20 rows and 7 in
  // view the maximum is 14, so rows 14 to 19 fill the six whole slots. Short lists give a negative
  // value, which becomes 0.
  const int top = fStringMatrix->GetHeight() - GetNumberOfRowsInView() + 1;
  return static_cast<int16_t>(std::max(0, top));
}

void CListBoxGridView::SetTopRow(int16_t row) {
  if (row < 0 || row > GetMaxTopRow()) {
    _Assert(__FILE__, __LINE__);
    row = static_cast<int16_t>(std::clamp<int>(row, 0, GetMaxTopRow()));
  }
  fTopRow = row;
}

// Takes a slot counted from the top of the grid, not a matrix row. The rectangle may reach below
// the grid; InvalidateClipped and the clip in Draw cut it off.
CLocalRect CListBoxGridView::GetRowRect(int16_t visibleRow) const {
  CLocalRect rect = GetRect();
  rect.fTop = static_cast<int16_t>(rect.fTop + visibleRow * GetRowHeight());
  rect.fBottom = static_cast<int16_t>(rect.fTop + GetRowHeight());
  return rect;
}

// The column must have an entry in the position list, so callers bound their column loops by its
// count.
CLocalRect CListBoxGridView::GetCellRect(int16_t col, int16_t visibleRow) const {
  CLocalRect rect = GetRowRect(visibleRow);
  const int16_t left = rect.fLeft;
  rect.fLeft = static_cast<int16_t>(left + ColumnLeft(*fColPosList, col));
  rect.fRight = static_cast<int16_t>(left + fColPosList->GetAt(static_cast<uint32_t>(col)));
  return rect;
}

void CListBoxGridView::ShowRowInView(int16_t row) {
  const int16_t inView = GetNumberOfRowsInView();
  // A row already in view, even partly, causes no scrolling. Otherwise it is placed near the
  // middle: with 7 slots, row 10 gives top row 10 - 3 = 7. The clamp below handles both ends, for
  // example row 2 giving -1.
  if (row < fTopRow || row > fTopRow + inView - 1) fTopRow = static_cast<int16_t>(row - inView / 2);
  fTopRow = static_cast<int16_t>(std::clamp<int>(fTopRow, 0, GetMaxTopRow()));
}

bool CListBoxGridView::GetClickedRow(int16_t x, int16_t y, int16_t* row) const {
  const CLocalRect rect = GetRect();
  if (!rect.IsPointIn(x, y)) return false;
  *row = -1;
  const uint32_t columns = fColPosList->GetCount();
  // A point right of the last column, or any point when there are no columns, still counts as
  // inside the grid, with the row left at -1.
  if (columns == 0 || x - rect.fLeft >= fColPosList->GetAt(columns - 1)) return true;
  // Whole rows above the point are added to the top row: 32 pixels down with rows of 15 and top
  // row 5 gives 5 + 2 = 7.
  const int candidate = fTopRow + (y - rect.fTop) / GetRowHeight();
  if (candidate < fStringMatrix->GetHeight()) *row = static_cast<int16_t>(candidate);
  return true;
}

// Rows may have been removed, or the grid made taller, since the last update. Limiting the drawn
// top row as well keeps the scroll distance in UpdateGraphics within the present range.
void CListBoxGridView::ClipTopRows() {
  const int16_t maxTop = GetMaxTopRow();
  fTopRow = std::min(fTopRow, maxTop);
  fDrawnTopRow = std::min(fDrawnTopRow, maxTop);
}

void CListBoxGridView::PositionChanged(const CLocalRect* oldRect, const CLocalRect* newRect) {
  CView::PositionChanged(oldRect, newRect);
  ClipTopRows();
  // A new size can bring other slots into view, so the next update has to compare them even if the
  // data is unchanged.
  fMatrixChangedFlag = true;
}

// The drawn copy starts without rows and Draw paints only from it, so it is filled here at once.
void CListBoxGridView::Primed() {
  fMatrixChangedFlag = true;
  UpdateGraphics();
}

void CListBoxGridView::InvalidateClipped(CLocalRect rect) {
  if (rect.fBottom > GetRect().fBottom) rect.fBottom = GetRect().fBottom;
  Invalidate(&rect, true);
}

void CListBoxGridView::UpdateGraphics() {
  // Focus alters how selected rows look but not the data, so the comparison has to be forced.
  // Within it, only selected rows are then repainted on account of the focus.
  if (fDrawnFocusFlag != fFocusFlag) fMatrixChangedFlag = true;
  const bool focusChanged = fDrawnFocusFlag != fFocusFlag;
  ClipTopRows();
  if (fTopRow != fDrawnTopRow) {
    // Positive when the list moves on to later rows, in which case the pixels go up. A change of
    // top row from 0 to 2 with rows of 15 scrolls by -30.
    const int16_t shift = static_cast<int16_t>(fTopRow - fDrawnTopRow);
    CABCWindow* window = GetMotherWindow();
    if (window != nullptr && window->IsShown())
      window->ScrollRect(GetRect(), 0, static_cast<int16_t>(-shift * GetRowHeight()));
    // The drawn copy moves with the pixels.
    if (shift > 0) {
      // Dropping the rows that left at the top keeps slot i of the copy equal to slot i on screen.
      // After a shift of 2, a copy of 7 rows has 5 left, and the comparison below invalidates
      // slots 5 and 6 as new.
      for (int16_t i = 0; i < shift && fDrawnStringMatrix.GetHeight() > 0; ++i) fDrawnStringMatrix.DeleteRow(0);
    } else {
      // Going back, blank rows stand for the slots opened at the top. The comparison then finds
      // them different wherever the data has text or a selection.
      for (int16_t i = 0; i < -shift && fDrawnStringMatrix.GetHeight() < INT16_MAX; ++i)
        fDrawnStringMatrix.InsertRow(0);
    }
    fDrawnTopRow = fTopRow;
    fMatrixChangedFlag = true;
  }
  if (fMatrixChangedFlag) {
    const int16_t inView = GetNumberOfRowsInView();
    const int16_t cols = fStringMatrix->GetWidth();
    for (int16_t i = 0; i < inView; ++i) {
      const int dataRow = fTopRow + i;
      const bool dataExists = dataRow < fStringMatrix->GetHeight();
      if (i < fDrawnStringMatrix.GetHeight()) {
        // The slot was drawn but its row no longer exists. Invalidating it lets Draw paint white
        // over the old text.
        if (!dataExists) {
          InvalidateClipped(GetRowRect(i));
          continue;
        }
        const auto row = static_cast<int16_t>(dataRow);
        const bool selected = fStringMatrix->IsSelected(row);
        // Selection and focus affect the whole row, so the row is invalidated at once and the cell
        // comparison is skipped.
        if (selected != fDrawnStringMatrix.IsSelected(i) || (selected && focusChanged)) {
          InvalidateClipped(GetRowRect(i));
          continue;
        }
        // With the row's look unchanged, only cells whose text differs are repainted. The second
        // bound protects GetCellRect, which reads a position for each column.
        for (int16_t c = 0; c < cols && c < static_cast<int16_t>(fColPosList->GetCount()); ++c)
          if (fStringMatrix->GetString(c, row) != fDrawnStringMatrix.GetString(c, i))
            InvalidateClipped(GetCellRect(c, i));
      } else {
        // Nothing was drawn here and there is no data to show. The same holds for every later
        // slot, so the loop can end.
        if (!dataExists) break;
        InvalidateClipped(GetRowRect(i));
      }
    }
    // The drawn copy becomes the rows now in view.
    fDrawnStringMatrix.Clear();
    for (int16_t i = 0; i < inView && fTopRow + i < fStringMatrix->GetHeight(); ++i) {
      const auto row = static_cast<int16_t>(fTopRow + i);
      fDrawnStringMatrix.AppendRows(1);
      for (int16_t c = 0; c < cols; ++c) fDrawnStringMatrix.SetString(c, i, fStringMatrix->GetString(c, row));
      fDrawnStringMatrix.SelectRow(i, fStringMatrix->IsSelected(row));
    }
  }
  // Draw reads this flag, not fFocusFlag, so the painted focus state changes together with the
  // copy.
  fDrawnFocusFlag = fFocusFlag;
  fMatrixChangedFlag = false;
}

void CListBoxGridView::Draw() {
  CABCWindow* window = GetMotherWindow();
  if (window == nullptr) return;
  CCanvas canvas(GetCanvasSpec());
  const CLocalRect grid = GetRect();
  // The last row may be cut off and columns may be wider than the grid, so drawing is held to the
  // grid's own area.
  CABCWindow::CClipRect gridClip(window, grid);
  const CRGBColor white = CRGBColor::kWhite;
  const CRGBColor highlight = CRGBColor::GetHighLightColor();
  const CRGBColor textColor = CRGBColor::GetListViewTextColor(true);
  const CFontSpec font = CListBoxView::GetListFont();
  const int16_t ascent = CListBoxView::GetListFontAscent();
  // A column is drawn only if it has both cells and a position.
  const int16_t cols = std::min<int16_t>(fDrawnStringMatrix.GetWidth(), static_cast<int16_t>(fColPosList->GetCount()));
  const int16_t rows = std::min(fDrawnStringMatrix.GetHeight(), GetNumberOfRowsInView());
  int16_t lastRight = grid.fLeft;
  for (int16_t i = 0; i < rows; ++i) {
    const bool selected = fDrawnStringMatrix.IsSelected(i);
    const CRGBColor frame = selected ? highlight : white;
    // A selected row is filled with the highlight colour only when the list has focus. Without
    // focus it keeps the highlight as an outline around a white inside.
    const CRGBColor fill = selected && fDrawnFocusFlag ? highlight : white;
    for (int16_t c = 0; c < cols; ++c) {
      const CLocalRect cell = GetCellRect(c, i);
      // Positions run from left to right, so columns from here on lie outside the grid.
      if (cell.fLeft >= grid.fRight) break;
      lastRight = cell.fRight;
      const auto right = static_cast<int16_t>(cell.fRight - 1);
      const auto bottom = static_cast<int16_t>(cell.fBottom - 1);
      canvas.DrawHorizontalLine(cell.fLeft, cell.fTop, right, frame);
      canvas.DrawHorizontalLine(cell.fLeft, bottom, right, frame);
      // Inner column borders take the fill colour, so the outline runs around the whole row and
      // not around each cell.
      canvas.DrawVerticalLine(cell.fLeft, cell.fTop, bottom, c == 0 ? frame : fill);
      canvas.DrawVerticalLine(right, cell.fTop, bottom, c == cols - 1 ? frame : fill);
      CLocalRect inside(static_cast<int16_t>(cell.fLeft + 1), static_cast<int16_t>(cell.fTop + 1), right, bottom);
      canvas.DrawRect(&inside, fill);
      const std::string text = fDrawnStringMatrix.GetString(c, i);
      // Frame and background are already painted, so an empty cell has still erased its old text.
      if (text.empty()) continue;
      CLocalRect textArea = inside;
      textArea.ShrinkHorizontal(3);
      // Keeps long text from running into the next column.
      CABCWindow::CClipRect textClip(window, textArea);
      canvas.DrawText(textArea.fLeft, static_cast<int16_t>(inside.fTop + ascent), text.c_str(), font, textColor);
    }
  }
  // Each pixel of the grid that no cell covers must be painted here: first the strip right of the
  // last column, then the area below the last row.
  if (rows > 0 && lastRight < grid.fRight) {
    CLocalRect strip(lastRight, grid.fTop, grid.fRight, GetRowRect(static_cast<int16_t>(rows - 1)).fBottom);
    canvas.DrawRect(&strip, white);
  }
  if (rows < GetNumberOfRowsInView() || rows == 0) {
    CLocalRect rest = grid;
    // The slot after the last drawn row starts where that row ends. With no rows this is slot 0,
    // and the whole grid turns white.
    rest.fTop = GetRowRect(rows).fTop;
    canvas.DrawRect(&rest, white);
  }
}

// ---------------------------------------------------------------- CListBoxTitleView

CListBoxTitleView::CListBoxTitleView(CGroupView* parent, CStringMatrix* matrix,
                                     CVector<int16_t>* colPositions)
    : CView(parent), fStringMatrix(matrix), fColPosList(colPositions) {}

CListBoxTitleView::~CListBoxTitleView() = default;

void CListBoxTitleView::UpdateGraphics() {
  // Only the enabled state is compared here. Changed column widths reach the title row through the
  // Invalidate call in SetColumnWidth.
  if (fDrawnEnabledFlag != IsEnabled()) {
    fDrawnEnabledFlag = IsEnabled();
    Invalidate(true);
  }
}

void CListBoxTitleView::Draw() {
  CABCWindow* window = GetMotherWindow();
  if (window == nullptr) return;
  CCanvas canvas(GetCanvasSpec());
  const CLocalRect row = GetRect();
  CABCWindow::CClipRect clip(window, row);
  const bool enabled = IsEnabled();
  const CRGBColor textColor = CRGBColor::GetBevelButtonTextColor(enabled, false);
  canvas.DrawHorizontalLine(row.fLeft, static_cast<int16_t>(row.fBottom - 1), static_cast<int16_t>(row.fRight - 1),
                            enabled ? CRGBColor::kBlack : CRGBColor::GetMetallicShadow());
  CGrafPort* port = canvas.GetProxy() != nullptr ? canvas.GetProxy()->MacGetPort() : nullptr;
  const CFontSpec font = CListBoxView::GetListFont();
  const int16_t ascent = CListBoxView::GetListFontAscent();
  const auto count = static_cast<int16_t>(fColPosList->GetCount());
  // Runs one step past the last column. With positions 60 and 100 in a row from 0 to 150, the
  // headers cover 0 to 60, 59 to 100 and 99 to 150.
  for (int16_t c = 0; c <= count; ++c) {
    CLocalRect cell = row;
    cell.fBottom = static_cast<int16_t>(row.fBottom - 1);
    // Neighbouring headers overlap by a pixel; the extra cell fills the rest.
    cell.fLeft = static_cast<int16_t>(row.fLeft + (c == 0 ? 0 : fColPosList->GetAt(static_cast<uint32_t>(c - 1)) - 1));
    cell.fRight = c < count ? static_cast<int16_t>(std::min<int>(row.fLeft + fColPosList->GetAt(static_cast<uint32_t>(c)), row.fRight))
                            : row.fRight;
    // Columns that start beyond the right edge end up empty after the limit above, as does the
    // extra cell when the columns fill the row.
    if (cell.IsEmpty()) continue;
    MacDrawThemeListViewHeader(port, cell, enabled);
    // The extra cell has no title, and asking the matrix for a column it lacks would raise an
    // assertion.
    if (c == count || c >= fStringMatrix->GetWidth()) continue;
    const std::string title = fStringMatrix->GetColumnTitle(c);
    if (title.empty()) continue;
    CLocalRect text = cell;
    text.Shrink(2);
    text.ShrinkHorizontal(3);
    CABCWindow::CClipRect textClip(window, text);
    canvas.DrawText(text.fLeft, static_cast<int16_t>(text.fTop + ascent + 2), title.c_str(), font, textColor);
  }
}

// ---------------------------------------------------------------- CListBoxView

CListBoxView::CListBoxView(CGroupView* parent, const CDialogItemInfo* item, CStringMatrix* matrix)
    : CGroupView(parent, CheckedItem(item)),
      fStringMatrix(MatrixOrFallback(matrix, &fFallbackMatrix)),
      fGridView(this, fStringMatrix, &fColPosList),
      fTitleView(this, fStringMatrix, &fColPosList),
      fVerticalScrollBar(this, CScrollBarView::kVertical) {
  // The grid and title row were handed fStringMatrix and the address of fColPosList during
  // initialisation. Members are built in declaration order, so the fallback, the matrix pointer
  // and the positions must stay declared ahead of the views.
  SetInvalidateMode(kInvalidateCustom);
  SetCanHaveFocus(true);
  // A virtual call made in a constructor reaches this class's version, not an override in a
  // derived class.
  PositionSubViews();
}

CListBoxView::CListBoxView(CGroupView* parent, CStringMatrix* matrix)
    : CGroupView(parent),
      fStringMatrix(MatrixOrFallback(matrix, &fFallbackMatrix)),
      fGridView(this, fStringMatrix, &fColPosList),
      fTitleView(this, fStringMatrix, &fColPosList),
      fVerticalScrollBar(this, CScrollBarView::kVertical) {
  SetInvalidateMode(kInvalidateCustom);
  SetCanHaveFocus(true);
  PositionSubViews();
}

CListBoxView::~CListBoxView() = default;

CFontSpec CListBoxView::GetListFont() { return CFontSpec::GetSmallSystemFont(); }

int16_t CListBoxView::GetListFontHeight() {
  const FontInfo& info = ListFontInfo();
  return static_cast<int16_t>(info.ascent + info.descent);
}

int16_t CListBoxView::GetListFontAscent() { return ListFontInfo().ascent; }

// --- columns

void CListBoxView::SetDefaultColPositions() {
  // Replaces any widths set before. The division drops the remainder: three columns over 200
  // pixels get a step of 66 and positions 66, 132 and 198.
  fColPosList.ResetVector();
  const int16_t n = fStringMatrix->GetWidth();
  const int16_t step = static_cast<int16_t>(GetRect().GetWidth() / n);
  for (int16_t c = 1; c <= n; ++c) fColPosList.Append(1, static_cast<int16_t>(c * step));
  fGridView.MatrixChanged();
}

void CListBoxView::SetColumnWidth(int16_t col, int16_t width) {
  if (fColPosList.IsEmpty()) SetDefaultColPositions();
  if (col < 0 || col >= static_cast<int16_t>(fColPosList.GetCount())) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  // Widths are not stored, so the present one is the distance between two edges. Moving this edge
  // and all later ones by the difference keeps the other widths: with 60, 100, 150, setting column
  // 1 to 60 gives 60, 120, 170.
  const int16_t current = static_cast<int16_t>(fColPosList.GetAt(static_cast<uint32_t>(col)) - ColumnLeft(fColPosList, col));
  const auto delta = static_cast<int16_t>(width - current);
  for (uint32_t c = static_cast<uint32_t>(col); c < fColPosList.GetCount(); ++c)
    fColPosList.GetAt(c) = static_cast<int16_t>(fColPosList.GetAt(c) + delta);
  fGridView.MatrixChanged();
  // The grid's comparison looks at text and selection, not at positions, so moved columns need a
  // full repaint.
  Invalidate(true);
}

// --- requests

void CListBoxView::RequestChange(const CChange* change) {
  // The request can be read only while ForceSetup runs. The flag is cleared afterwards, so a
  // request nobody took does not linger into a later pass.
  fRequestChangeFlag = true;
  fRequestedChange = *change;
  CABCApplication::ForceSetup();
  fRequestChangeFlag = false;
}

bool CListBoxView::GetRequestedChange(CChange* out) {
  if (!fRequestChangeFlag) return false;
  *out = fRequestedChange;
  // Reading consumes the request; a second reader in the same pass gets false.
  fRequestChangeFlag = false;
  return true;
}

// Consumes the request and drops its kind. Deselecting a row and extending a range also yield just
// a row here, so an owner that supports multiple selection needs GetRequestedChange.
bool CListBoxView::GetRequestedSelection(int16_t* row) {
  CChange change;
  if (!GetRequestedChange(&change)) return false;
  *row = change.fChange == kClearSelection ? static_cast<int16_t>(-1) : change.fSelectRow;
  return true;
}

bool CListBoxView::IsDataRow(int16_t row) const { return row >= 0 && row < fStringMatrix->GetHeight(); }

void CListBoxView::RequestRowClick(int16_t row) {
  if (fStringMatrix->GetHeight() == 0) return;
  // A click beside or below the rows arrives as -1 and asks to clear the selection.
  const CChange change = IsDataRow(row) ? CChange(kSelectRow, row, row) : CChange(kClearSelection, 0, 0);
  RequestChange(&change);
}

void CListBoxView::RequestRowToggleClick(int16_t row) {
  if (!IsDataRow(row)) return;
  const CChange change(fStringMatrix->IsSelected(row) ? kDeselectRow : kAddSelectedRow, row, row);
  RequestChange(&change);
}

void CListBoxView::RequestRowRangeClick(int16_t row) {
  if (!IsDataRow(row)) return;
  // Without an anchor a range click acts as a plain click. With anchor 2, a click on row 5 asks
  // for the range from 2 to 5, and the anchor stays the same for the next one.
  const CChange change = fRangeSelectStartRow < 0 ? CChange(kSelectRow, row, row)
                                                  : CChange(kSelectRange, row, fRangeSelectStartRow);
  RequestChange(&change);
}

void CListBoxView::RequestNext() {
  const int16_t h = fStringMatrix->GetHeight();
  if (h == 0) return;
  // With no row marked the first press asks for row 0. On the last row the same row is requested
  // again.
  const int16_t row = fRangeSelectLastSelectedRow < 0
                          ? static_cast<int16_t>(0)
                          : static_cast<int16_t>(std::min<int>(fRangeSelectLastSelectedRow + 1, h - 1));
  const CChange change(kSelectRow, row, row);
  RequestChange(&change);
}

void CListBoxView::RequestNextAdd() {
  const int16_t h = fStringMatrix->GetHeight();
  if (h == 0) return;
  CChange change;
  if (fRangeSelectStartRow < 0) {
    // With no anchor the range starts at row 0 and takes in row 1, or row 0 alone in a list of one
    // row.
    change = CChange(kSelectRange, static_cast<int16_t>(std::min(1, h - 1)), 0);
  } else {
    // Only the moving end advances: anchor 3 and last row 3 give the range 3 to 4, then 3 to 5.
    const int16_t row = static_cast<int16_t>(std::min<int>(fRangeSelectLastSelectedRow + 1, h - 1));
    change = CChange(kSelectRange, row, fRangeSelectStartRow);
  }
  RequestChange(&change);
}

void CListBoxView::RequestPrevious() {
  if (fStringMatrix->GetHeight() == 0) return;
  const int16_t row = fRangeSelectLastSelectedRow < 0
                          ? static_cast<int16_t>(0)
                          : static_cast<int16_t>(std::max(fRangeSelectLastSelectedRow - 1, 0));
  const CChange change(kSelectRow, row, row);
  RequestChange(&change);
}

void CListBoxView::RequestPreviousAdd() {
  // Unlike RequestNextAdd, this does nothing without an anchor.
  if (fStringMatrix->GetHeight() == 0 || fRangeSelectStartRow < 0) return;
  // Moving back past the anchor turns the range around. From anchor 3 and last row 5 it first
  // shrinks to 3 to 4, later becomes 3 alone, then 2 to 3.
  const int16_t row = static_cast<int16_t>(std::max(fRangeSelectLastSelectedRow - 1, 0));
  const CChange change(kSelectRange, row, fRangeSelectStartRow);
  RequestChange(&change);
}

// --- the owner's answers

void CListBoxView::SetChange(const CChange* change) {
  // Accepts a request from GetRequestedChange unaltered, so an owner that agrees with it can pass
  // it straight back.
  switch (change->fChange) {
    case kClearSelection:
      ClearSelection();
      break;
    case kSelectRow:
      SelectRow(change->fSelectRow);
      break;
    case kAddSelectedRow:
      AddSelectedRow(change->fSelectRow);
      break;
    case kDeselectRow:
      DeselectRow(change->fSelectRow);
      break;
    case kSelectRange:
      SelectRange(change->fSelectRow, change->fSelectStartRow);
      break;
    default:
      _Assert(__FILE__, __LINE__);
      break;
  }
}

void CListBoxView::ClearSelection() {
  fStringMatrix->ClearSelection();
  // With the anchor forgotten, the next shift-click selects a single row.
  fRangeSelectStartRow = -1;
  fRangeSelectLastSelectedRow = -1;
  MatrixChanged();
}

void CListBoxView::SelectRow(int16_t row) {
  // Lets the result of GetRequestedSelection be passed on without a special case for a cleared
  // selection.
  if (row == -1) {
    ClearSelection();
    return;
  }
  MarkRow(row, true, true);
}

void CListBoxView::AddSelectedRow(int16_t row) { MarkRow(row, true, false); }

void CListBoxView::DeselectRow(int16_t row) { MarkRow(row, false, false); }

void CListBoxView::MarkRow(int16_t row, bool selected, bool clearOthers) {
  // Tested before anything is cleared, so a bad row leaves selection and anchor as they were.
  if (!IsDataRow(row)) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  if (clearOthers) fStringMatrix->ClearSelection();
  fStringMatrix->SelectRow(row, selected);
  fGridView.ShowRowInView(row);
  // A later shift-click extends from the row marked last.
  fRangeSelectStartRow = fRangeSelectLastSelectedRow = row;
  MatrixChanged();
}

void CListBoxView::SelectRange(int16_t row, int16_t startRow) {
  if (!IsDataRow(row) || !IsDataRow(startRow)) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  fStringMatrix->ClearSelection();
  // The two ends may come in either order: row 2 with start row 5 selects 2 to 5.
  for (int16_t r = std::min(row, startRow); r <= std::max(row, startRow); ++r) fStringMatrix->SelectRow(r, true);
  // The end that moved is brought into view, not the anchor, so repeated shift-arrow presses
  // scroll along with the selection.
  fGridView.ShowRowInView(row);
  fRangeSelectStartRow = startRow;
  fRangeSelectLastSelectedRow = row;
  MatrixChanged();
}

bool CListBoxView::IsSelected(int16_t row) const { return fStringMatrix->IsSelected(row); }

// To be called after the owner edits the matrix, which has no link back to the view. It only sets
// a flag; the comparison waits for the next UpdateGraphics.
void CListBoxView::MatrixChanged() { fGridView.MatrixChanged(); }

// --- input

void CListBoxView::Click(const CClickSpec& click) {
  if (!IsEnabled()) return;
  CGroupView::Click(click);
  int16_t row = -1;
  // Points outside the grid post no row request. Inside it the row can still be -1: a plain click
  // then asks to clear, while the shift and toggle requests ignore it.
  if (!fGridView.GetClickedRow(click.GetX(), click.GetY(), &row)) return;
  // The modifiers held when the button went down.
  const CModifierKeyStatus modifiers = click.GetModifierKeys();
  if (modifiers.IsShiftKeyDown())
    RequestRowRangeClick(row);
  else if (modifiers.IsMenuShortcutKeyDown())
    RequestRowToggleClick(row);
  else
    RequestRowClick(row);
}

void CListBoxView::HandleKeyDownUp(const CKeySpec* key) {
  if (key->fState == CKeySpec::kDown || key->fState == CKeySpec::kRepeat) {
    const bool shift = key->fModifiers.IsShiftKeyDown();
    if (key->fVirtualKey == CKeySpec::kArrowUp) {
      if (shift)
        RequestPreviousAdd();
      else
        RequestPrevious();
    } else if (key->fVirtualKey == CKeySpec::kArrowDown) {
      if (shift)
        RequestNextAdd();
      else
        RequestNext();
    }
  }
  // The scroll bar is offered each key event, key-up included, whether or not an arrow key has
  // already posted a request.
  fVerticalScrollBar.RequestFromKeySpec(key);
  CView::HandleKeyDownUp(key);
}

// --- the update cycle

void CListBoxView::SetupState() {
  CGroupView::SetupState();
  // The scroll bar moves the rows in view; it shows where they are.
  const int16_t maxTop = fGridView.GetMaxTopRow();
  CScrollBarView::CChange change;
  if (fVerticalScrollBar.GetRequestedChange(&change)) {
    uint32_t index = 666;
    int16_t position = 666;
    // A page is the rows shown whole: a row only partly seen at the bottom
    // comes to the top instead of being paged past unread.
    const int16_t fullRows = static_cast<int16_t>(std::max(1, fGridView.GetRect().GetHeight() / fGridView.GetRowHeight()));
    // The top row takes values from 0 to maxTop, hence maxTop + 1 positions. A grid of 100 pixels
    // with rows of 15 pages by 6 rows. The index is used only when the call returns true.
    if (CScrollBarView::ChangeToPos(&change, static_cast<uint32_t>(fGridView.GetTopRow()), 1,
                                    static_cast<uint32_t>(fullRows), static_cast<uint32_t>(maxTop + 1),
                                    &index, &position))
      fGridView.SetTopRow(static_cast<int16_t>(index));
  }
  const int16_t top = fGridView.GetTopRow();
  // Done in each pass, so the scroll bar also follows changes of the top row made by
  // ShowRowInView. Top row 0 maps to 0 and maxTop to kTotalRange - 1; the test for zero avoids a
  // division by zero when there is nothing to scroll.
  fVerticalScrollBar.SetPos(maxTop > 0 ? static_cast<int16_t>(top * (CScrollBarView::kTotalRange - 1) / maxTop) : 0);
  fVerticalScrollBar.SetEnabled(maxTop > 0);
}

void CListBoxView::CustomInvalidate(const CLocalRect* oldRect, const CLocalRect* newRect) {
  // Both the old and the new place of the frame need repainting. Subtracting the inner rectangle
  // leaves just the ring, so the contents are not invalidated with it.
  for (const CLocalRect* rect : {oldRect, newRect}) {
    CLocalRect inner = *rect;
    inner.Shrink(kFrame);
    CRegion ring(rect);
    ring.SubRectangle(&inner);
    Invalidate(&ring, false);
  }
}

void CListBoxView::UpdateGraphics() {
  const bool focus = DoesThisOrSubViewHaveFocus();
  if (fDrawnEnabledFlag != IsEnabled() || fDrawnFocusFlag != focus) {
    fDrawnEnabledFlag = IsEnabled();
    fDrawnFocusFlag = focus;
    const CLocalRect rect = GetRect();
    // The frame has not moved, so the same rectangle serves as old and new.
    CustomInvalidate(&rect, &rect);
  }
  // Set ahead of the base call, so that a grid update made from there already sees the new focus.
  fGridView.SetFocusFlag(focus);
  CGroupView::UpdateGraphics();
}

void CListBoxView::PositionSubViews() {
  CGroupView::PositionSubViews();
  // Columns need a width to share out; until then there are none.
  if (fColPosList.IsEmpty() && GetRect().GetWidth() > 0) SetDefaultColPositions();
  // Example: a list box from 0,0 to 200,100, font height 13 and a bar 15 wide. The inset area is
  // 3,2 to 197,97 and the title height 22. The title takes 2,2 to 198,24, the grid 3,24 to 183,97,
  // and the scroll bar 183,23 to 198,98, overlapping the title's bottom line by one pixel.
  CLocalRect inner = GetRect();
  inner.Shrink(kFrame);
  inner.fTop = static_cast<int16_t>(inner.fTop - 1);
  const auto titleHeight = static_cast<int16_t>(GetListFontHeight() + 9);
  const int16_t bar = CScrollBarView::GetSystemScrollBarWidth();
  const CLocalRect title(static_cast<int16_t>(inner.fLeft - 1), inner.fTop, static_cast<int16_t>(inner.fRight + 1),
                         static_cast<int16_t>(inner.fTop + titleHeight));
  const CLocalRect grid(inner.fLeft, static_cast<int16_t>(inner.fTop + titleHeight),
                        static_cast<int16_t>(inner.fRight - bar + 1), inner.fBottom);
  const CLocalRect scroll(static_cast<int16_t>(inner.fRight - bar + 1), static_cast<int16_t>(inner.fTop + titleHeight - 1),
                          static_cast<int16_t>(inner.fRight + 1), static_cast<int16_t>(inner.fBottom + 1));
  fTitleView.Position(&title);
  fGridView.Position(&grid);
  fVerticalScrollBar.Position(&scroll);
}

void CListBoxView::DrawExceptSubViews() {
  if (GetMotherWindow() == nullptr) return;
  CCanvas canvas(GetCanvasSpec());
  CGrafPort* port = canvas.GetProxy() != nullptr ? canvas.GetProxy()->MacGetPort() : nullptr;
  if (port == nullptr) return;
  CLocalRect frame = GetRect();
  frame.Shrink(kFrame);
  // The port's background colour is changed only for the theme calls and put back afterwards, so
  // later drawing in the same port is unaffected.
  const RGBColor savedBack = port->GetBackColor();
  port->SetBackColor(GetBackgroundColor().MacGetColor());
  // The states recorded by UpdateGraphics are used, so the frame shows the same focus that was
  // handed to the grid.
  MacDrawThemeListBoxFrame(port, frame, fDrawnFocusFlag || fDrawnEnabledFlag);
  MacDrawThemeFocusRect(port, frame, fDrawnFocusFlag);
  port->SetBackColor(savedBack);
}

}  // namespace NSRavlin
