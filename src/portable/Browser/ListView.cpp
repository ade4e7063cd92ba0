/*
 * Keeps rows as items, each paired with its view through fItem, and at most one view selected. A
 * row view that is clicked calls back with itself; the list selects it and, for double and context
 * clicks, finds its item and passes that to the action a derived list overrides. Positions and
 * height follow from the order of the items alone, so a layout has to come after inserting,
 * sorting or erasing.
 */
#include "portable/Browser/ListView.h"

#include <vector>

#include "Core/Foundation/Debug.h"
#include "Core/Interface/PortApplication.h"
#include "portable/Browser/LVItemView.h"

CListView::CListView(NSRavlin::CGroupView* parent) : CScrollView(parent) {}

// The list holds plain pointers, so its own destruction would free no item.
CListView::~CListView() { Erase(); }

void CListView::ItemClickedAction(CABCLVItem*) {}
void CListView::ItemSecondClickedAction(CABCLVItem*) {}
void CListView::ItemDoContextMenuAction(CABCLVItem*, const NSRavlin::CLocalPoint&) {}
void CListView::BkgDoContextMenuAction(const NSRavlin::CLocalPoint&) {}

void CListView::Append(CABCLVItem* item, CLVItemView* view) {
  item->fItem = view;
  fList.push_back(item);
}

void CListView::Insert(CABCLVItem* item, CABCIcon icon) {
  Append(item, new CLVItemView(this, item->fText, icon));
}

void CListView::Insert(CABCLVItem* item, NSRavlin::TBitmapID bitmap) {
  Append(item, new CLVItemView(this, item->fText, bitmap));
}

void CListView::Insert(CABCLVItem* item, CResourceIcon icon) {
  Append(item, new CLVItemView(this, item->fText, icon));
}

void CListView::Erase() {
  if (fList.empty()) return;
  // This has to come before the views are deleted, as it still writes to the selected one.
  ClearSelection();
  // Row views leave the list's sub views as they go; the last one goes
  // first, so that none of them has the others moved up behind it.
  const std::vector<NSRavlin::CView*> views = GetSubViewList();
  // The loop runs over a copy, since the deletions change the real sub view list. The cast spares
  // sub views that are not rows.
  for (auto view = views.rbegin(); view != views.rend(); ++view) {
    if (dynamic_cast<CLVItemView*>(*view) != nullptr) delete *view;
  }
  for (CABCLVItem* item : fList) {
    item->fItem = nullptr;
    delete item;
  }
  fList.clear();
}

void CListView::PositionSubViews() { PositionItems(); }

void CListView::PositionItems() {
  const NSRavlin::CLocalRect inner = GetInnerRect();
  const int32_t innerTop = BrowserRows::InnerTop(GetOuterRect().fTop, GetShownVerticalOffset());
  int32_t top = 0;
  for (CABCLVItem* item : fList) {
    const NSRavlin::CLocalRect row = BrowserRows::PlaceRow(inner, innerTop, top);
    item->fItem->Position(&row);
    top += kListRowHeight;
  }
  // The height is the row count times kListRowHeight, whatever the scroll offset; an empty list
  // gets 0.
  fTotalListHeight = top;
}

void CListView::SortLess() {
  // std::string compares byte by byte, unsigned; the list's sort is stable.
  fList.sort([](const CABCLVItem* a, const CABCLVItem* b) { return a->fText < b->fText; });
}

void CListView::ClearSelection() {
  if (fSelection != nullptr) fSelection->SetSelection(false);
  fSelection = nullptr;
}

void CListView::AddSelection(CLVItemView& view) {
  // Callers clear the selection first, as Select does: only one view is remembered, so a second
  // one would leave the earlier row drawn as selected.
  if (fSelection != nullptr) _Assert(__FILE__, __LINE__);
  view.SetSelection(true);
  fSelection = &view;
}

CABCLVItem* CListView::FindItem(const CLVItemView* view) const {
  for (CABCLVItem* item : fList) {
    if (item->fItem == view) return item;
  }
  _Assert(__FILE__, __LINE__);
  return nullptr;
}

void CListView::Select(CLVItemView* view) {
  ClearSelection();
  AddSelection(*view);
}

void CListView::ItemClicked(CLVItemView* view) {
  Select(view);
  NSRavlin::CApplication::ForceSetup();
}

void CListView::ItemSecondClicked(CLVItemView* view) {
  Select(view);
  if (CABCLVItem* item = FindItem(view)) ItemSecondClickedAction(item);
  NSRavlin::CApplication::ForceSetup();
}

void CListView::ItemDoContextMenu(CLVItemView* view, const NSRavlin::CLocalPoint& point) {
  Select(view);
  if (CABCLVItem* item = FindItem(view)) ItemDoContextMenuAction(item, point);
  NSRavlin::CApplication::ForceSetup();
}

void CListView::DoContextMenu(const NSRavlin::CLocalPoint& point) {
  if (!IsPointInView(point.fX, point.fY)) return;
  for (NSRavlin::CView* view : GetSubViewList()) {
    // The first sub view under the point takes the click; the background action is left for points
    // inside the list but on no row, such as below the last one.
    if (view->IsCoordInView(point.fX, point.fY)) {
      view->DoContextMenu(point);
      return;
    }
  }
  BkgDoContextMenuAction(point);
}
