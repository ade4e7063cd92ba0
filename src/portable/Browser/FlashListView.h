#pragma once
// The browser's flash page: the banks and named programs held in the flash
// memory of the focused synthesizer. A double click loads a program into
// the focused slot; context menus store the focused slot into a place or
// delete a program. Menus are shown and commands polled from the idle
// pass, never inside the click. Without a slot focus the page is empty.
//
// Main thread only.

#include <cstdint>

#include "Core/Foundation/Dimension.h"
#include "Core/Foundation/Point.h"
#include "Core/Interface/ScrollbarView2.h"
#include "Core/Interface/View.h"
#include "portable/Browser/ListView.h"

// A row: a bank header (program -1) or a named program of a bank.
class CFLViewItem : public CABCLVItem {
 public:
  CFLViewItem(std::string text, int16_t bank, int16_t prog)
      : CABCLVItem(std::move(text)), fBank(bank), fProg(prog) {}
  int16_t fBank;
  int16_t fProg;
};

class CFlashListView : public CListView {
 public:
  static constexpr int16_t kProgramIconID = 1000;
  static constexpr int16_t kBankIconID = 1001;

  enum EFlashListStatus : uint8_t {
    kNothing = 0,
    kDoContextMenu = 1,
    kDoBackgroundContextMenu = 2,
    kWaitForResult = 3
  };
  struct SDoContextMenu {
    CFLViewItem* fItem = nullptr;
    NSRavlin::CLocalPoint fPosition;
  };

  explicit CFlashListView(NSRavlin::CGroupView* parent);
  ~CFlashListView() override;

  void Idle() override;
  void SetMouseCursor() override;
  // Rebuilds the rows when the focused port's flash names changed.
  void SetupState() override;
  void ItemSecondClickedAction(CABCLVItem* item) override;
  void ItemDoContextMenuAction(CABCLVItem* item, const NSRavlin::CLocalPoint& point) override;
  void BkgDoContextMenuAction(const NSRavlin::CLocalPoint& point) override;

  void MakeFlashTree();
  EFlashListStatus GetActionStatus() const { return fActionStatus; }
  int16_t GetFocusPort() const { return fFocusPort; }

 private:
  void DoRowMenu();
  void DoBackgroundMenu();
  void PollResult();

  int16_t fFocusPort = -1;
  int32_t fTimeStamp = -1;
  EFlashListStatus fActionStatus = kNothing;
  SDoContextMenu fContextMenuData;
};

// The page: the list with a vertical scroll bar, remembering a scroll
// position per port.
class CScrollFlashListView : public NSRavlin::CGroupView {
 public:
  explicit CScrollFlashListView(NSRavlin::CGroupView* parent);
  ~CScrollFlashListView() override;

  void HandleChangeRequests() override;
  void SetupState() override;
  void PositionSubViews() override;
  void DrawExceptSubViews() override;

  CFlashListView& GetList() { return fFlashList; }
  NSRavlin::CScrollBarView2& GetScrollBar() { return fScrollbarV; }
  const NSRavlin::CDimensionState& GetScrollState() const { return fScrollDimensionState; }

 private:
  void FollowFocusPort();

  NSRavlin::CScrollBarView2 fScrollbarV;
  CFlashListView fFlashList;
  int32_t fPortVisibleStart[4] = {0, 0, 0, 0};
  int32_t fFocusPort = -1;
  NSRavlin::CDimensionState fScrollDimensionState;
};
