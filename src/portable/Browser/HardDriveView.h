#pragma once
// The browser's hard-drive page: one level of the file system at a time,
// folders and patch files sorted by name ("Show all Files" lists every
// visible file). A double click steps into a folder or opens a patch file
// into the focused slot (a local patch without a focus); a context click
// on a file offers to open it locally or into any slot, or to store it
// into a flash place of a synthesizer. Menus and the end of a flash store
// are handled in the idle pass.
//
// Main thread only. A folder that cannot be read (gone, no permission) is
// reported in the file-error alert, and the page stays on the last level
// it could read.

#include <cstdint>
#include <string>
#include <vector>

#include "Core/Foundation/Point.h"
#include "Core/Interface/ScrollbarView2.h"
#include "Core/Interface/TerminalView.h"
#include "Core/Interface/View.h"
#include "portable/Browser/BrowserFooter.h"
#include "portable/Browser/ListView.h"
#include "portable/Browser/RegisteredFileTypes.h"
#include "portable/Browser/WorkspaceNavigator.h"
#include "portable/Utility/CheckedEnum.h"

class CHDViewItem : public CABCLVItem {
 public:
  CHDViewItem(std::string text, bool isFolder, CWorkspaceNavigator::CWNSpec spec)
      : CABCLVItem(std::move(text)), fIsFolder(isFolder), fWNSpec(std::move(spec)) {}
  bool fIsFolder;
  CWorkspaceNavigator::CWNSpec fWNSpec;
};

class CHardDriveView : public CListView {
 public:
  enum EHardDriveListStatus : uint8_t { kNothing = 0, kDoContextMenu = 1, kWaitForResult = 2 };
  // The clicked file is kept by its spec: the rows may be rebuilt before
  // the menu shows.
  struct SDoContextMenu {
    CWorkspaceNavigator::CWNSpec fSpec;
    NSRavlin::CLocalPoint fPosition;
  };

  static constexpr int32_t kResultLineLength = 100;

  explicit CHardDriveView(NSRavlin::CGroupView* parent);
  ~CHardDriveView() override;

  void Idle() override;
  void SetMouseCursor() override;
  void ItemSecondClickedAction(CABCLVItem* item) override;
  void ItemDoContextMenuAction(CABCLVItem* item, const NSRavlin::CLocalPoint& point) override;

  // Lists the current level; XFile when it cannot be read (the rows are
  // then as they were).
  void ScannLevel();
  // The level changes below report a folder that cannot be read and keep
  // the level shown before.
  void ShowAll(bool all);
  bool StepDown();
  void GoUp();
  void Rescan();
  // True once per pending step into a folder.
  bool IsActionRequested();

  EHardDriveListStatus GetActionStatus() const { return fActionStatus; }
  CWorkspaceNavigator& GetNavigator() { return fNavigator; }
  bool IsShowingAll() const { return fShowAllFiles; }

 private:
  struct SRow {
    std::string fText;
    bool fIsFolder;
    CWorkspaceNavigator::CWNSpec fSpec;
    CABCIcon fIcon;
  };
  // The rows of the current level, read whole before any is shown.
  std::vector<SRow> ReadLevel();
  // Moves the navigator and lists the level it reaches; a folder that
  // cannot be read is reported, and the navigator and the rows stay where
  // they were. `folder` names the level reached, for the alert.
  template <class Move>
  bool ChangeLevel(Move move, const std::string& folder);
  // The folder listed (empty at the desktop level).
  std::string CurrentFolder() const;
  void DoMenu();
  void PollResult();
  void OpenFile(const CWorkspaceNavigator::CWNSpec& spec);

  CWorkspaceNavigator fNavigator;
  bool fRequestAction = false;
  CWorkspaceNavigator::CWNSpec fStepDownSpec;
  CRegisteredFileTypes fRegisterFileTypes;
  bool fShowAllFiles = false;
  EHardDriveListStatus fActionStatus = kNothing;
  SDoContextMenu fContextMenuData;
  NSRavlin::CStringList fResultList{1, kResultLineLength};
  TPortNumber fActionPort{0};
};

// The page: the list, its scroll bar and the footer.
class CScrollHardDriveView : public NSRavlin::CGroupView {
 public:
  explicit CScrollHardDriveView(NSRavlin::CGroupView* parent);
  ~CScrollHardDriveView() override;

  void HandleChangeRequests() override;
  void SetupState() override;
  void PositionSubViews() override;
  void DrawExceptSubViews() override;

  void GoUp();
  void Rescan();

  CHardDriveView& GetList() { return fHardDrive; }
  CBrowserFooter& GetFooter() { return fFooter; }
  NSRavlin::CScrollBarView2& GetScrollBar() { return fScrollbarV; }
  int32_t GetVisibleStart() const { return fVisibleStart; }

 private:
  void ToTop();

  NSRavlin::CScrollBarView2 fScrollbarV;
  int32_t fVisibleStart = 0;
  CHardDriveView fHardDrive;
  CBrowserFooter fFooter;
};
