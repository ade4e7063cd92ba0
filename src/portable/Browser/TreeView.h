#pragma once
// The browser's tree widget: a scrollable list of rows with indentation
// and disclosure triangles. Rows open and close; a row opened while it has
// no children asks the derived view for them (EmptyExpanderClickedAction),
// so children can be supplied the first time a row is opened.
//
// Same row height, font, selection look and update request after a click
// as the list view. Main thread only.

#include <string>

#include "Core/Foundation/Point.h"
#include "Core/Interface/ScrollView.h"
#include "portable/Utility/ABCIcon.h"
#include "portable/Utility/BrelinTree.h"

class CMacTreeViewItem;

// The values of the tree.
class CABCTreeItem {
 public:
  CABCTreeItem() = default;
  virtual ~CABCTreeItem() = default;
  CABCTreeItem(const CABCTreeItem&) = delete;
  CABCTreeItem& operator=(const CABCTreeItem&) = delete;
};

// A value with its row view, which it owns.
class CMacTreeItem : public CABCTreeItem {
 public:
  CMacTreeItem() = default;
  ~CMacTreeItem() override;
  CMacTreeViewItem* fItem = nullptr;
};

class CTreeView : public NSRavlin::CScrollView {
 public:
  using TTree = CBrelinTree<CABCTreeItem*, std::allocator<CABCTreeItem*>>;
  using TIterator = TTree::TIterator;

  explicit CTreeView(NSRavlin::CGroupView* parent);
  // Frees the nodes, not the values: derived views Erase first.
  ~CTreeView() override;

  void PositionSubViews() override;

  // A row without children was opened: a derived view adds them under
  // `position`. Here it only asserts.
  virtual void EmptyExpanderClickedAction(TIterator& position);
  virtual void ItemClickedAction(CABCTreeItem* item);
  virtual void ItemSecondClickedAction(CABCTreeItem* item);

  TIterator Begin() const { return fTree.Begin(); }
  TIterator End() const { return fTree.End(); }

  // Appends a row under `parent`, or at the top level; the tree owns the
  // item from now on. A node's row has a triangle and can be opened.
  TIterator InsertChild(TIterator& parent, CMacTreeItem* item, std::string text, CABCIcon icon);
  TIterator InsertChild(CMacTreeItem* item, std::string text, CABCIcon icon);
  TIterator InsertNode(TIterator& parent, CMacTreeItem* item, std::string text, CABCIcon icon);
  TIterator InsertNode(CMacTreeItem* item, std::string text, CABCIcon icon);
  // Deletes every value with its row view.
  void Erase();

  // Places the rows that show: a closed row's descendants are skipped.
  void MacPositionTreeViewItems();
  void MacExpanderClicked(CMacTreeViewItem& row);
  // Moves every row from `position` on, in pre-order, out of view.
  void MacRemoveFromSubListCounterWise(TIterator& position);
  // The node of a row view; asserts and answers End() when there is none.
  TIterator MacFindItem(const CMacTreeViewItem& row) const;
  void MacClearSelection();
  void MacAddSelection(CMacTreeViewItem* row);
  void MacItemClicked(CMacTreeViewItem* row);
  void MacItemSecondClicked(CMacTreeViewItem* row);

  CMacTreeViewItem* GetSelection() const { return fSelection; }

 private:
  TIterator Insert(TIterator* parent, CMacTreeItem* item, std::string text, CABCIcon icon, bool node);
  void Select(CMacTreeViewItem* row);

  TTree fTree;
  CMacTreeViewItem* fSelection = nullptr;
};
