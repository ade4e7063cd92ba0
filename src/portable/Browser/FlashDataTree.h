#pragma once
// A flash page in tree form: each bank that holds programs as a row that
// opens onto its named programs. The browser does not show it; it is
// complete on its own. Double clicking a program loads it into the
// focused slot.
//
// Main thread only.

#include <cstdint>
#include <string>

#include "Core/Interface/ScrollbarView2.h"
#include "Core/Interface/View.h"
#include "portable/Browser/TreeView.h"
#include "portable/Utility/CheckedEnum.h"

class CFlashDataTVItem : public CMacTreeItem {
 public:
  CFlashDataTVItem(int16_t bank, int16_t prog) : fBank(bank), fProg(prog) {}
  int16_t fBank;
  int16_t fProg;  // -1 for a bank row
};

class CFlashDataTree : public CTreeView {
 public:
  explicit CFlashDataTree(NSRavlin::CGroupView* parent);
  ~CFlashDataTree() override;

  void SetupState() override;
  void ItemClickedAction(CABCTreeItem* item) override;
  void ItemSecondClickedAction(CABCTreeItem* item) override;

  std::string MakeBankName(int32_t bank) const;
  std::string MakePatchName(TFlashBank bank, uint16_t program, const std::string& name) const;
  void MakeFlashTree();
  void ReadEntries() {}

  int16_t GetFocusPort() const { return fFocusPort; }

 private:
  int16_t fFocusPort = -1;
  int32_t fTimeStamp = 0;
};

class CScrollFlashDataTreeView : public NSRavlin::CGroupView {
 public:
  explicit CScrollFlashDataTreeView(NSRavlin::CGroupView* parent);
  ~CScrollFlashDataTreeView() override;

  void PositionSubViews() override;
  void DrawExceptSubViews() override;

  CFlashDataTree& GetTree() { return fFlashData; }
  NSRavlin::CScrollBarView2& GetScrollBar() { return fScrollbarV; }

 private:
  NSRavlin::CScrollBarView2 fScrollbarV;
  CFlashDataTree fFlashData;
};
