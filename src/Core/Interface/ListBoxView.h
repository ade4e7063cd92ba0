#pragma once
// The framework's multi-column list: a framed group of a title row, a grid
// of text cells and a vertical scroll bar, over a string matrix that the
// owner creates, fills and keeps. The list box only reads the matrix and
// keeps the selection flags in it. Clicks and arrow keys never change the
// selection: they become one-shot selection requests that the owner reads
// during the update passes and answers (as a rule with SetChange or
// SelectRow). The grid repaints only what changed, by comparing a private
// copy of the rows it drew with the data.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "Core/Graphics/FontSpec.h"
#include "Core/Interface/ScrollbarView.h"
#include "Core/Foundation/VectorTemplate.h"
#include "Core/Interface/View.h"

namespace NSRavlin {

class CDialogItemInfo;

// Rows of a fixed number of text columns, with one selection flag per row
// and a title per column. Indices count from 0; an index out of range is
// reported by assertion and the operation does nothing (reads give an
// empty text or false).
class CStringMatrix {
 public:
  // At least one column; a positive `maxRows` limits where rows may be
  // inserted.
  CStringMatrix(int16_t cols, int16_t maxRows);

  int16_t GetWidth() const { return fCols; }
  int16_t GetHeight() const { return static_cast<int16_t>(fStringMatrix.GetCount()); }

  void SetString(int16_t col, int16_t row, const std::string& text);
  std::string GetString(int16_t col, int16_t row) const;
  void AppendRows(int16_t n);
  // An empty, unselected row before `row` (0 <= row <= height).
  void InsertRow(int16_t row);
  void DeleteRow(int16_t row);
  // Removes every row; the titles stay.
  void Clear();
  void SetColumnTitle(int16_t col, const std::string& title);
  std::string GetColumnTitle(int16_t col) const;
  void SelectRow(int16_t row, bool selected);
  bool IsSelected(int16_t row) const;
  void ClearSelection();

 private:
  bool IsValidRow(int16_t row) const;
  bool IsValidCol(int16_t col) const;

  int16_t fCols;
  int16_t fMaxRows;
  CVector<CVector<std::string>> fStringMatrix;
  CVector<bool> fSelectionList;
  CVector<std::string> fTitleList;
};

// The grid of cells: shows the rows from fTopRow on.
class CListBoxGridView : public CView {
 public:
  CListBoxGridView(CGroupView* parent, CStringMatrix* matrix, CVector<int16_t>* colPositions);
  ~CListBoxGridView() override;

  void Draw() override;
  void UpdateGraphics() override;
  void PositionChanged(const CLocalRect* oldRect, const CLocalRect* newRect) override;
  void Primed() override;

  int16_t GetTopRow() const { return fTopRow; }
  void SetTopRow(int16_t row);
  int16_t GetMaxTopRow() const;
  // Rows that fit, a partly visible last row counted.
  int16_t GetNumberOfRowsInView() const;
  int16_t GetRowHeight() const;
  CLocalRect GetRowRect(int16_t visibleRow) const;
  CLocalRect GetCellRect(int16_t col, int16_t visibleRow) const;
  void ShowRowInView(int16_t row);
  // False outside the grid; `row` is -1 right of the last column and below
  // the last row.
  bool GetClickedRow(int16_t x, int16_t y, int16_t* row) const;
  void SetFocusFlag(bool focus) { fFocusFlag = focus; }
  void MatrixChanged() { fMatrixChangedFlag = true; }

 private:
  void ClipTopRows();
  void InvalidateClipped(CLocalRect rect);

  CStringMatrix* fStringMatrix;
  CVector<int16_t>* fColPosList;
  CStringMatrix fDrawnStringMatrix;
  int16_t fTopRow = 0;
  int16_t fDrawnTopRow = 0;
  bool fMatrixChangedFlag = true;
  bool fDrawnFocusFlag = false;
  bool fFocusFlag = false;
};

// The row of column titles.
class CListBoxTitleView : public CView {
 public:
  CListBoxTitleView(CGroupView* parent, CStringMatrix* matrix, CVector<int16_t>* colPositions);
  ~CListBoxTitleView() override;

  void Draw() override;
  void UpdateGraphics() override;

 private:
  CStringMatrix* fStringMatrix;
  CVector<int16_t>* fColPosList;
  bool fDrawnEnabledFlag = true;
};

class CListBoxView : public CGroupView {
 public:
  enum EChange : uint8_t {
    kClearSelection = 0,
    kSelectRow = 1,
    kAddSelectedRow = 2,
    kDeselectRow = 3,
    kSelectRange = 4
  };

  class CChange {
   public:
    CChange() = default;
    CChange(EChange change, int16_t row, int16_t startRow)
        : fChange(change), fSelectRow(row), fSelectStartRow(startRow) {}
    CChange(const CChange&) = default;
    CChange& operator=(const CChange&) = default;
    EChange fChange = kClearSelection;
    int16_t fSelectRow = 0;
    int16_t fSelectStartRow = 0;  // the anchor of a range
  };

  // A user item; the list box takes its rectangle and lays out at once.
  CListBoxView(CGroupView* parent, const CDialogItemInfo* item, CStringMatrix* matrix);
  CListBoxView(CGroupView* parent, CStringMatrix* matrix);
  ~CListBoxView() override;

  // --- CView / CGroupView slots
  void Click(const CClickSpec& click) override;
  void HandleKeyDownUp(const CKeySpec* key) override;
  void UpdateGraphics() override;
  void CustomInvalidate(const CLocalRect* oldRect, const CLocalRect* newRect) override;
  void SetupState() override;
  void PositionSubViews() override;
  void DrawExceptSubViews() override;

  // --- columns
  void SetColumnWidth(int16_t col, int16_t width);
  void SetDefaultColPositions();
  const CVector<int16_t>& GetColPositions() const { return fColPosList; }

  // --- requests
  bool GetRequestedChange(CChange* out);
  // The requested row, or -1 for a cleared selection.
  bool GetRequestedSelection(int16_t* row);
  void RequestRowClick(int16_t row);
  void RequestRowToggleClick(int16_t row);
  void RequestRowRangeClick(int16_t row);
  void RequestNext();
  void RequestNextAdd();
  void RequestPrevious();
  void RequestPreviousAdd();

  // --- the owner's answers
  void SetChange(const CChange* change);
  void ClearSelection();
  void SelectRow(int16_t row);  // -1 clears
  void AddSelectedRow(int16_t row);
  void DeselectRow(int16_t row);
  void SelectRange(int16_t row, int16_t startRow);
  bool IsSelected(int16_t row) const;
  void MatrixChanged();

  int16_t GetRangeSelectStartRow() const { return fRangeSelectStartRow; }
  int16_t GetRangeSelectLastSelectedRow() const { return fRangeSelectLastSelectedRow; }
  CListBoxGridView* GetGridView() { return &fGridView; }
  CListBoxTitleView* GetTitleView() { return &fTitleView; }
  CScrollBarView* GetScrollBar() { return &fVerticalScrollBar; }
  CStringMatrix* GetStringMatrix() const { return fStringMatrix; }

  // The font of cells and titles, its text height and ascent.
  static CFontSpec GetListFont();
  static int16_t GetListFontHeight();
  static int16_t GetListFontAscent();

 private:
  void RequestChange(const CChange* change);
  bool IsDataRow(int16_t row) const;
  // Selects or deselects one row, shows it and makes it the range anchor.
  void MarkRow(int16_t row, bool selected, bool clearOthers);

  // The matrix stands in for a missing one, so that nothing reads through
  // a null pointer after the assertion.
  std::unique_ptr<CStringMatrix> fFallbackMatrix;
  CStringMatrix* fStringMatrix;
  CVector<int16_t> fColPosList;
  CListBoxGridView fGridView;
  CListBoxTitleView fTitleView;
  CScrollBarView fVerticalScrollBar;
  bool fDrawnEnabledFlag = true;
  bool fDrawnFocusFlag = false;
  bool fRequestChangeFlag = false;
  CChange fRequestedChange;
  int16_t fRangeSelectStartRow = -1;
  int16_t fRangeSelectLastSelectedRow = -1;
};

}  // namespace NSRavlin
