/*
 * Keeps a tree of values with their row views and lays the showing rows out as one flat,
 * scrollable list. An insert makes the row and links it to its value, but the row gets its place
 * only at a later layout. Clicks come in from the row views: an expander click changes the open
 * state and lays out again, while other clicks move the single selection held in fSelection.
 */
#include "portable/Browser/TreeView.h"

#include "Core/Foundation/Debug.h"
#include "Core/Interface/PortApplication.h"
#include "portable/Browser/BrowserRows.h"
#include "portable/Browser/TreeViewItem.h"

using NSRavlin::CLocalRect;

CMacTreeItem::~CMacTreeItem() { delete fItem; }

CTreeView::CTreeView(NSRavlin::CGroupView* parent) : CScrollView(parent) {}

CTreeView::~CTreeView() = default;

void CTreeView::EmptyExpanderClickedAction(TIterator&) { _Assert(__FILE__, __LINE__); }
void CTreeView::ItemClickedAction(CABCTreeItem*) {}
void CTreeView::ItemSecondClickedAction(CABCTreeItem*) {}

// A null parent means the top level. Storing the row in item->fItem ties its life to the item,
// which must arrive without a row because the old pointer is overwritten.
CTreeView::TIterator CTreeView::Insert(TIterator* parent, CMacTreeItem* item, std::string text, CABCIcon icon,
                                       bool node) {
  auto* row = new CMacTreeViewItem(this, std::move(text), icon);
  item->fItem = row;
  if (node) row->MakeNode(true);
  return parent != nullptr ? fTree.InsertBack(*parent, item) : fTree.InsertRootBack(item);
}

CTreeView::TIterator CTreeView::InsertChild(TIterator& parent, CMacTreeItem* item, std::string text,
                                            CABCIcon icon) {
  return Insert(&parent, item, std::move(text), icon, false);
}

CTreeView::TIterator CTreeView::InsertChild(CMacTreeItem* item, std::string text, CABCIcon icon) {
  return Insert(nullptr, item, std::move(text), icon, false);
}

CTreeView::TIterator CTreeView::InsertNode(TIterator& parent, CMacTreeItem* item, std::string text,
                                           CABCIcon icon) {
  return Insert(&parent, item, std::move(text), icon, true);
}

CTreeView::TIterator CTreeView::InsertNode(CMacTreeItem* item, std::string text, CABCIcon icon) {
  return Insert(nullptr, item, std::move(text), icon, true);
}

void CTreeView::Erase() {
  if (fTree.IsEmpty()) return;
  // The selected row's view goes with its value.
  fSelection = nullptr;
  for (TIterator it = fTree.Begin(); it != fTree.End(); ++it) {
    delete *it;
    *it = nullptr;
  }
  fTree.Erase(fTree.Begin());
}

void CTreeView::PositionSubViews() {
  MacPositionTreeViewItems();
  CScrollView::PositionSubViews();
}

namespace {

// Null for an empty node and for a value that is not a CMacTreeItem, so callers must test the
// result.
CMacTreeViewItem* RowOf(CTreeView::TTree::CTreeNode* node) {
  auto* item = dynamic_cast<CMacTreeItem*>(node->fData);
  return item != nullptr ? item->fItem : nullptr;
}

}  // namespace

// Walks in pre-order along the node links: fRight is the first child, fLeft the next sibling,
// fSuper the parent. With A open over closed B and C, and D after A, the tops are 0, 1, 2 and 3
// row heights and the depths 0, 1, 1 and 0.
void CTreeView::MacPositionTreeViewItems() {
  if (fTree.IsEmpty()) return;
  const CLocalRect inner = GetInnerRect();
  const int32_t innerTop = BrowserRows::InnerTop(GetOuterRect().fTop, GetShownVerticalOffset());
  TTree::CTreeNode* const sentinel = fTree.End().GetNode();
  TTree::CTreeNode* node = fTree.Begin().GetNode();
  int16_t depth = 0;
  int32_t top = 0;
  while (node != nullptr && node != sentinel) {
    CMacTreeViewItem* row = RowOf(node);
    if (row != nullptr) {
      const CLocalRect rect = BrowserRows::PlaceRow(inner, innerTop, top);
      row->SetDisplayColumn(depth);
      row->Position(&rect);
    }
    // A node without a row view still takes up a row height, but its children are skipped.
    top += kListRowHeight;
    if (node->fRight != nullptr && row != nullptr && row->IsExpanded()) {
      node = node->fRight;
      ++depth;
      continue;
    }
    // Climbs to the nearest node with a next sibling. After the last top-level node the climb ends
    // at the sentinel, which also ends the outer loop.
    while (node != sentinel && node->fLeft == nullptr) {
      node = node->fSuper;
      --depth;
    }
    if (node != sentinel) node = node->fLeft;
  }
}

void CTreeView::MacRemoveFromSubListCounterWise(TIterator& position) {
  const CLocalRect hidden(-1, -1, -1, -1);
  for (TIterator it = position; it != fTree.End(); ++it) {
    if (CMacTreeViewItem* row = RowOf(it.GetNode())) row->Position(&hidden);
  }
}

void CTreeView::MacExpanderClicked(CMacTreeViewItem& row) {
  TIterator position = MacFindItem(row);
  if (position != fTree.End()) {
    if (row.IsExpanded()) {
      if (position.HasChildren()) {
        TIterator firstChild = position;
        ++firstChild;
        // Hides what follows the clicked row to the end of the tree, not just its descendants; the
        // layout below brings back the rows that still show. Layout alone would leave the
        // descendants in place, since it does not visit them.
        MacRemoveFromSubListCounterWise(firstChild);
      } else {
        _Assert(__FILE__, __LINE__);
      }
      row.ExpandNode(false);
    } else if (position.HasChildren()) {
      row.ExpandNode(true);
    } else {
      EmptyExpanderClickedAction(position);
      // Tested again because the hook may have added children; without them the row stays closed.
      // The hook must not delete this row, which is still used here.
      row.ExpandNode(position.HasChildren());
    }
  }
  MacPositionTreeViewItems();
  Invalidate(true);
}

CTreeView::TIterator CTreeView::MacFindItem(const CMacTreeViewItem& row) const {
  for (TIterator it = fTree.Begin(); it != fTree.End(); ++it) {
    if (RowOf(it.GetNode()) == &row) return it;
  }
  _Assert(__FILE__, __LINE__);
  return fTree.End();
}

void CTreeView::MacClearSelection() {
  if (fSelection == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  fSelection->SetSelection(false);
  fSelection = nullptr;
}

void CTreeView::MacAddSelection(CMacTreeViewItem* row) {
  if (fSelection != nullptr) _Assert(__FILE__, __LINE__);
  row->SetSelection(true);
  fSelection = row;
}

// The test comes first because MacClearSelection asserts when nothing is selected, and
// MacAddSelection asserts when something still is.
void CTreeView::Select(CMacTreeViewItem* row) {
  if (fSelection != nullptr) MacClearSelection();
  MacAddSelection(row);
}

void CTreeView::MacItemClicked(CMacTreeViewItem* row) {
  Select(row);
  NSRavlin::CApplication::ForceSetup();
}

void CTreeView::MacItemSecondClicked(CMacTreeViewItem* row) {
  Select(row);
  TIterator position = MacFindItem(*row);
  if (position != fTree.End()) ItemSecondClickedAction(*position);
  NSRavlin::CApplication::ForceSetup();
}
