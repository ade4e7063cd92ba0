#pragma once
// A hard-drive page in tree form: folders open in place under their row,
// read the first time they are opened. The browser does not show it; it
// is complete on its own. Double clicking a file opens it into the
// focused slot (a local patch without a focus).
//
// Main thread only. File-system errors of the navigator (XFile) pass to
// the caller.

#include "Core/Interface/ScrollbarView2.h"
#include "Core/Interface/View.h"
#include "portable/Browser/RegisteredFileTypes.h"
#include "portable/Browser/TreeView.h"
#include "portable/Browser/WorkspaceNavigator.h"

class CHardDriveTVItem : public CMacTreeItem {
 public:
  CHardDriveTVItem(bool isFolder, CWorkspaceNavigator::CWNSpec spec) : fIsFolder(isFolder), fWNSpec(std::move(spec)) {}
  bool fIsFolder;
  CWorkspaceNavigator::CWNSpec fWNSpec;
};

class CHardDriveTreeView : public CTreeView {
 public:
  explicit CHardDriveTreeView(NSRavlin::CGroupView* parent);
  ~CHardDriveTreeView() override;

  void EmptyExpanderClickedAction(TIterator& position) override;
  void ItemClickedAction(CABCTreeItem* item) override;
  void ItemSecondClickedAction(CABCTreeItem* item) override;

  // Adds the navigator's current level under `parent`, or at the top
  // level when it is null.
  void ScannLevel(TIterator* parent);
  // Takes effect for folders read from now on.
  void ShowAll(bool all) { fShowAllFiles = all; }
  bool IsActionRequested();

 private:
  CWorkspaceNavigator fNavigator;
  bool fRequestAction = false;
  CWorkspaceNavigator::CWNSpec fStepDownSpec;
  bool fShowAllFiles = false;
  CRegisteredFileTypes fRegisterFileTypes;
};

class CScrollHardDriveTreeView : public NSRavlin::CGroupView {
 public:
  explicit CScrollHardDriveTreeView(NSRavlin::CGroupView* parent);
  ~CScrollHardDriveTreeView() override;

  void PositionSubViews() override;
  void DrawExceptSubViews() override;

  CHardDriveTreeView& GetTree() { return fHardDrive; }
  NSRavlin::CScrollBarView2& GetScrollBar() { return fScrollbarV; }

 private:
  NSRavlin::CScrollBarView2 fScrollbarV;
  CHardDriveTreeView fHardDrive;
};

namespace BrowserTreeLayout {
// The scroll bar of a tree container: the rectangle with top - 1 and
// right + 1, 15 wide at the right, its bottom `bottomInset` above the
// rectangle's bottom.
NSRavlin::CLocalRect ScrollBarRect(const NSRavlin::CLocalRect& page, int16_t bottomInset);
}  // namespace BrowserTreeLayout
