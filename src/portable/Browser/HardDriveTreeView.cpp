/*
 * Shows the file system as a tree whose folders are filled in place when they are opened. The
 * constructor reads the top level; opening an empty folder row steps the navigator into that
 * folder and then runs the same scan below the row. The navigator holds one current level, so the
 * step has to come before the scan. Double clicking a file creates a patch from it, local or in
 * the focused slot.
 */
#include "portable/Browser/HardDriveTreeView.h"

#include "Core/Interface/PortUserio.h"
#include "Core/Graphics/RGBColor.h"
#include "portable/Browser/BrowserSynth.h"
#include "portable/File/PatchFileOperations.h"
#include "portable/Utility/CanvasEx.h"
#include "portable/Utility/EditorConstants.h"

using NSRavlin::CLocalRect;

namespace {
constexpr int16_t kSystemScrollBarWidth = 15;
}

// For a page 200 wide and 300 high from 0, 0 and an inset of 0, the bar spans 186 to 201 across
// and -1 to 300 down.
NSRavlin::CLocalRect BrowserTreeLayout::ScrollBarRect(const CLocalRect& page, int16_t bottomInset) {
  CLocalRect bar = page;
  bar.fTop = static_cast<int16_t>(bar.fTop - 1);
  bar.fRight = static_cast<int16_t>(bar.fRight + 1);
  bar.fLeft = static_cast<int16_t>(bar.fRight - kSystemScrollBarWidth);
  bar.fBottom = static_cast<int16_t>(page.fBottom - bottomInset);
  return bar;
}

CHardDriveTreeView::CHardDriveTreeView(NSRavlin::CGroupView* parent) : CTreeView(parent) {
  // Registered before the first scan, whose filter already asks for this type.
  fRegisterFileTypes.RegisterType(kMacPatchFileIdString, kPatchFileExtention);
  ScannLevel(nullptr);
}

CHardDriveTreeView::~CHardDriveTreeView() { Erase(); }

void CHardDriveTreeView::ScannLevel(TIterator* parent) {
  NSRavlin::CMouse::SetBusyShape();
  std::string name;
  // Reads on from wherever the navigator stands until the level is used up.
  while (fNavigator.GetNextSpec()) {
    if (fNavigator.IsHidden()) continue;
    fNavigator.GetDisplayName(name);
    const bool folder = fNavigator.IsFolder();
    // Folders pass the filter whatever their type, since they may hold matching files further
    // down.
    if (!fShowAllFiles && !folder && !fRegisterFileTypes.IsRegistered(fNavigator.GetFileType(), name)) continue;
    auto* item = new CHardDriveTVItem(folder, fNavigator.GetWNSpec());
    if (folder) {
      if (parent != nullptr) {
        InsertNode(*parent, item, name, fNavigator.GetIcon());
      } else {
        InsertNode(item, name, fNavigator.GetIcon());
      }
    } else if (parent != nullptr) {
      InsertChild(*parent, item, name, fNavigator.GetIcon());
    } else {
      InsertChild(item, name, fNavigator.GetIcon());
    }
  }
  MacPositionTreeViewItems();
  NSRavlin::CMouse::SetArrowShape();
}

void CHardDriveTreeView::EmptyExpanderClickedAction(TIterator& position) {
  auto* row = dynamic_cast<CHardDriveTVItem*>(*position);
  if (row == nullptr || !row->fIsFolder) return;
  // If the step fails nothing is scanned; otherwise the navigator's previous level would be added
  // under this row.
  if (!fNavigator.StepDown(row->fWNSpec)) return;
  ScannLevel(&position);
}

void CHardDriveTreeView::ItemClickedAction(CABCTreeItem*) {}

void CHardDriveTreeView::ItemSecondClickedAction(CABCTreeItem* item) {
  auto* row = dynamic_cast<CHardDriveTVItem*>(item);
  // A folder is no patch file: it opens with its triangle.
  if (row == nullptr || row->fIsFolder) return;
  const NSRavlin::CFileSpec file = fNavigator.GetFileSpec(row->fWNSpec);
  // Without a focus the file becomes a local patch. With one it goes to the focused slot, unless
  // that synthesizer is locked, in which case the click does nothing.
  if (!BrowserSynth::HasSlotFocus()) {
    PatchFileOperations::CreateLocalPatchFromFile(file);
  } else if (!BrowserSynth::IsFocusedSynthLocked()) {
    PatchFileOperations::CreateDownloadPatchFromFile(BrowserSynth::FocusedPort(), BrowserSynth::FocusedSlot(), file);
  }
}

bool CHardDriveTreeView::IsActionRequested() {
  const bool requested = fRequestAction;
  fRequestAction = false;
  return requested;
}

CScrollHardDriveTreeView::CScrollHardDriveTreeView(NSRavlin::CGroupView* parent)
    : CGroupView(parent), fScrollbarV(this, NSRavlin::CScrollBarBase::kVertical), fHardDrive(this) {}

CScrollHardDriveTreeView::~CScrollHardDriveTreeView() = default;

void CScrollHardDriveTreeView::PositionSubViews() {
  const CLocalRect bar = BrowserTreeLayout::ScrollBarRect(GetRect(), 0);
  fScrollbarV.Position(&bar);
  CLocalRect tree = GetInnerRect();
  tree.fRight = bar.fLeft;
  fHardDrive.Position(&tree);
}

void CScrollHardDriveTreeView::DrawExceptSubViews() {
  CCanvasEx canvas(GetCanvasSpec());
  const CLocalRect page = GetRect();
  canvas.DrawRect(&page, NSRavlin::CRGBColor::GetMetallicBackground());
}
