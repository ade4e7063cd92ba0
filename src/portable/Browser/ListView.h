#pragma once
// The browser's one-column list: a scrollable stack of rows, each a small
// view with an icon and a text, with one selected row, double clicks and
// context clicks. It knows nothing of files or flash memory: the browser
// pages derive from it, supply the rows and answer the clicks through the
// four actions. The page that holds the list scrolls it by its vertical
// offset and reads its height.
//
// Callers erase, insert (and sort), then lay the rows out and invalidate.
// Main thread only.

#include <cstdint>
#include <list>
#include <string>

#include "Core/Foundation/Point.h"
#include "Core/Interface/ScrollView.h"
#include "Core/Graphics/BitmapID.h"
#include "portable/Browser/BrowserRows.h"
#include "portable/Utility/ABCIcon.h"
#include "portable/Utility/ResourceIcon.h"

class CLVItemView;

// The data of one row, owned by the list. Derived rows add their own data.
class CABCLVItem {
 public:
  CABCLVItem() = default;
  explicit CABCLVItem(std::string text) : fText(std::move(text)) {}
  // Virtual, so the list can delete derived rows through the base.
  virtual ~CABCLVItem() = default;
  CABCLVItem(const CABCLVItem&) = delete;
  CABCLVItem& operator=(const CABCLVItem&) = delete;

  std::string fText;
  CLVItemView* fItem = nullptr;  // the row's view, owned by the list
};

class CListView : public NSRavlin::CScrollView {
 public:
  using TConstIterator = std::list<CABCLVItem*>::const_iterator;

  explicit CListView(NSRavlin::CGroupView* parent);
  ~CListView() override;

  // --- CView and CGroupView slots
  void DoContextMenu(const NSRavlin::CLocalPoint& point) override;
  void PositionSubViews() override;

  // --- actions of the derived lists; each does nothing here
  virtual void ItemClickedAction(CABCLVItem* item);
  virtual void ItemSecondClickedAction(CABCLVItem* item);
  virtual void ItemDoContextMenuAction(CABCLVItem* item, const NSRavlin::CLocalPoint& point);
  virtual void BkgDoContextMenuAction(const NSRavlin::CLocalPoint& point);

  // Appends the row with its picture; the list owns it from now on.
  void Insert(CABCLVItem* item, CABCIcon icon);
  void Insert(CABCLVItem* item, NSRavlin::TBitmapID bitmap);
  void Insert(CABCLVItem* item, CResourceIcon icon);
  // Deletes every row with its view.
  void Erase();
  // Places the rows one under the other and sets the height.
  void PositionItems();
  int32_t GetListHeight() const { return fTotalListHeight; }
  // Orders the rows by text, byte by byte, rows of equal text keeping
  // their order. The views follow at the next layout.
  void SortLess();

  TConstIterator Begin() const { return fList.begin(); }
  TConstIterator End() const { return fList.end(); }
  size_t GetItemCount() const { return fList.size(); }
  CLVItemView* GetSelection() const { return fSelection; }

  void ClearSelection();
  void AddSelection(CLVItemView& view);
  // The row whose view it is; asserts and answers null when there is none.
  CABCLVItem* FindItem(const CLVItemView* view) const;

  // --- called by the row views
  void ItemClicked(CLVItemView* view);
  void ItemSecondClicked(CLVItemView* view);
  void ItemDoContextMenu(CLVItemView* view, const NSRavlin::CLocalPoint& point);

 private:
  void Append(CABCLVItem* item, CLVItemView* view);
  void Select(CLVItemView* view);

  std::list<CABCLVItem*> fList;
  CLVItemView* fSelection = nullptr;
  int32_t fTotalListHeight = 0;
};
