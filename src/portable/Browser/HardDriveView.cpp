/*
 * Lists one folder level at a time and opens patch files from it, into a slot, into flash memory
 * or as a local patch. Each change of level runs through ChangeLevel, which moves the navigator,
 * reads the new rows and goes back if reading fails. Clicks that would rebuild rows or show a menu
 * are only recorded: the page carries out a folder step in HandleChangeRequests, and Idle runs the
 * menu and polls a flash transfer. The page owns the scroll position and returns it to the top
 * when the level changes through a step or GoUp.
 */
#include "portable/Browser/HardDriveView.h"

#include "Core/Foundation/Exceptions.h"
#include "Core/Foundation/MacRomanTable.h"
#include "Core/Interface/PortAlert.h"
#include "Core/Foundation/PortFile.h"
#include "Core/Interface/PortMenu.h"
#include "Core/Interface/PortUserio.h"
#include "Core/Graphics/RGBColor.h"
#include "portable/Browser/BrowserFlashStoreABC.h"
#include "portable/Browser/BrowserSynth.h"
#include "portable/File/PatchFileOperations.h"
#include "portable/Port/PortManager.h"
#include "portable/Synth/FlashData.h"
#include "portable/Synth/Synth.h"
#include "portable/Utility/CanvasEx.h"
#include "portable/Utility/ContextUtils.h"
#include "portable/Utility/EditorConstants.h"

using NSRavlin::CLocalPoint;
using NSRavlin::CLocalRect;
using NSRavlin::CMenu;
using NSRavlin::CMenuItemInfo;

namespace {

constexpr int32_t kBankMenuUnit = 64;
// Divides slot choices from flash places: slot values are the port plus one, while flash values
// start at 64.
constexpr int32_t kFirstFlashValue = 32;

void AppendSubMenu(CMenu& menu, const std::string& name, CMenu* subMenu) {
  CMenuItemInfo info;
  info.fItemType = CMenuItemInfo::kTypeSubMenu;
  info.SetName(name.c_str());
  info.fSubMenu = subMenu;
  menu.AppendItem(&info);
}

// Each item is read, changed and written back, so its name and other settings survive. Afterwards
// all entries of one slot menu carry the same value, and only the index tells the slots apart.
void SetUserValues(CMenu& menu, uint32_t value) {
  for (uint16_t i = 0; i < menu.CountItems(); ++i) {
    CMenuItemInfo info;
    menu.GetItemInfo(i, &info);
    info.fUserData = value;
    menu.SetItemInfo(i, &info);
  }
}

// The file-error alert for a folder the page could not read.
void ShowFolderProblem(const NSRavlin::XFile& error, const std::string& folderPath) {
  const size_t slash = folderPath.rfind('/');
  std::string name = slash == std::string::npos ? folderPath : folderPath.substr(slash + 1);
  // "/Music/Bank" gives "Bank". For "/" nothing follows the slash, so the path itself is shown,
  // and an empty path is shown as the desktop.
  if (name.empty()) name = folderPath.empty() ? "Desktop" : folderPath;
  // Converted before it is cut: Mac Roman has one byte per character, so the cut at 60 cannot
  // split one, as it could in UTF-8.
  name = NSRavlin::MacRoman::FromUtf8(name).substr(0, 60);
  const char* why = dynamic_cast<const NSRavlin::XFileNotFound*>(&error) != nullptr
                        ? "is no longer there"
                    : dynamic_cast<const NSRavlin::XOpenFailed*>(&error) != nullptr
                        ? "cannot be read: access is not permitted"
                        : "cannot be read";
  BrowserSynth::ShowAlert(NSRavlin::FormatAlertScript("[STOP][File Error]The folder \"%s\" %s.[OK]", name.c_str(), why));
}

}  // namespace

CHardDriveView::CHardDriveView(NSRavlin::CGroupView* parent) : CListView(parent) {
  fRegisterFileTypes.RegisterType(kMacPatchFileIdString, kPatchFileExtention);
  // This scan does not go through ChangeLevel, so a read error here passes to whoever creates the
  // view.
  ScannLevel();
}

CHardDriveView::~CHardDriveView() { Erase(); }

// Collects the level without touching the list, so an exception halfway leaves the displayed rows
// whole.
std::vector<CHardDriveView::SRow> CHardDriveView::ReadLevel() {
  std::vector<SRow> rows;
  std::string name;
  while (fNavigator.GetNextSpec()) {
    if (fNavigator.IsHidden()) continue;
    fNavigator.GetDisplayName(name);
    const bool folder = fNavigator.IsFolder();
    if (!fShowAllFiles && !folder && !fRegisterFileTypes.IsRegistered(fNavigator.GetFileType(), name)) continue;
    rows.push_back(SRow{name, folder, fNavigator.GetWNSpec(), fNavigator.GetIcon()});
  }
  return rows;
}

void CHardDriveView::ScannLevel() {
  NSRavlin::CMouse::SetBusyShape();
  std::vector<SRow> rows;
  try {
    rows = ReadLevel();
  } catch (...) {
    NSRavlin::CMouse::SetArrowShape();
    throw;
  }
  // The old rows go only after the new level has been read completely.
  Erase();
  for (SRow& row : rows) Insert(new CHDViewItem(row.fText, row.fIsFolder, row.fSpec), row.fIcon);
  SortLess();
  NSRavlin::CMouse::SetArrowShape();
}

// Runs `move` and rescans, returning true only if both succeed. The list is laid out and redrawn
// on success alone, since after a failure the old rows are still shown. Only XFile is handled
// here; other exceptions pass through. `folder` serves just for the text of the alert.
template <class Move>
bool CHardDriveView::ChangeLevel(Move move, const std::string& folder) {
  const CWorkspaceNavigator::CWNFolderPositionSpec before = fNavigator.GetFolderPosition();
  try {
    move();
    ScannLevel();
  } catch (const NSRavlin::XFile& error) {
    // Back to the level still shown, when it can be read; otherwise the
    // navigator stays where the failure left it (it moves only once the
    // folder has been read).
    fNavigator.SetupFolderPosition(before);
    ShowFolderProblem(error, folder);
    return false;
  }
  PositionItems();
  Invalidate(true);
  return true;
}

void CHardDriveView::ShowAll(bool all) {
  fShowAllFiles = all;
  // The filter works while reading, so the current folder has to be read again from its start.
  ChangeLevel([this] { fNavigator.ResetFolder(); }, CurrentFolder());
}

bool CHardDriveView::StepDown() {
  return ChangeLevel([this] { fNavigator.StepDown(fStepDownSpec); }, fStepDownSpec.fFSSpec);
}

void CHardDriveView::GoUp() {
  if (fNavigator.IsAtDektopLevel()) return;
  const std::string current = CurrentFolder();
  const size_t slash = current.rfind('/');
  // The parent's path is only for the alert: "/Users/Music" gives "/Users", and "/Users" gives
  // "/".
  ChangeLevel([this] { fNavigator.StepParent(); }, slash == std::string::npos || slash == 0 ? "/" : current.substr(0, slash));
}

void CHardDriveView::Rescan() {
  ChangeLevel([this] { fNavigator.ResetFolder(); }, CurrentFolder());
}

std::string CHardDriveView::CurrentFolder() const { return fNavigator.GetFolderPosition().fDirID; }

// Reading the request clears it, so each double click on a folder leads to one attempt, even if
// the step fails.
bool CHardDriveView::IsActionRequested() {
  const bool requested = fRequestAction;
  fRequestAction = false;
  return requested;
}

// With a focus on a locked synthesizer nothing is opened; without a focus the file becomes a local
// patch.
void CHardDriveView::OpenFile(const CWorkspaceNavigator::CWNSpec& spec) {
  const NSRavlin::CFileSpec file = fNavigator.GetFileSpec(spec);
  if (!BrowserSynth::HasSlotFocus()) {
    PatchFileOperations::CreateLocalPatchFromFile(file);
  } else if (!BrowserSynth::IsFocusedSynthLocked()) {
    PatchFileOperations::CreateDownloadPatchFromFile(BrowserSynth::FocusedPort(), BrowserSynth::FocusedSlot(), file);
  }
}

void CHardDriveView::ItemSecondClickedAction(CABCLVItem* item) {
  auto* row = dynamic_cast<CHDViewItem*>(item);
  if (row == nullptr) return;
  if (row->fIsFolder) {
    // The step rebuilds every row, this one included: it waits for the
    // page's next request pass.
    fStepDownSpec = row->fWNSpec;
    fRequestAction = true;
    return;
  }
  NSRavlin::CMouse::SetBusyShape();
  OpenFile(row->fWNSpec);
  NSRavlin::CMouse::SetArrowShape();
}

void CHardDriveView::ItemDoContextMenuAction(CABCLVItem* item, const CLocalPoint& point) {
  auto* row = dynamic_cast<CHDViewItem*>(item);
  if (row == nullptr || row->fIsFolder || fActionStatus != kNothing) return;
  // The spec is kept instead of the row, so the menu still knows its file if the rows are rebuilt
  // before Idle runs.
  fContextMenuData.fSpec = row->fWNSpec;
  fContextMenuData.fPosition = point;
  fActionStatus = kDoContextMenu;
}

void CHardDriveView::Idle() {
  CListView::Idle();
  if (BrowserSynth::IsFocusedSynthLocked()) return;
  if (fActionStatus == kWaitForResult) {
    PollResult();
  } else if (fActionStatus == kDoContextMenu) {
    DoMenu();
  }
}

void CHardDriveView::PollResult() {
  CBrowserFlashStoreABC* store = CBrowserFlashStoreABC::Get();
  // If the store is gone or the port inactive no result can be fetched, so the wait ends without
  // an alert.
  if (store == nullptr || !BrowserSynth::IsPortActive(fActionPort)) {
    fActionStatus = kNothing;
    return;
  }
  // The status stays at kWaitForResult until the transfer has ended. The port is the one recorded
  // by DoMenu, since the focus may have moved meanwhile.
  if (store->IsTransferRunning(fActionPort)) return;
  fActionStatus = kNothing;
  const CBrowserFlashStoreABC::EDumpResult result = store->GetDumpResult(fActionPort);
  if (result != CBrowserFlashStoreABC::kDumpOK && result != CBrowserFlashStoreABC::kNoResult)
    BrowserSynth::ShowFlashProblem(fResultList.CountStrings() > 0 ? fResultList.GetString(0) : "");
}

// Builds one tree for all active ports and decodes the choice from value and index. Value 0 is a
// local patch, the port plus one is a slot with the index as its number, and the port plus (bank +
// 1) * 64 is a flash place with the index as its program. "Local" is offered only when no port is
// active.
void CHardDriveView::DoMenu() {
  auto* root = new CMenu;
  bool anyActive = false;
  for (unsigned char p = 0; p < CPortManager::kPortCount; ++p) {
    const TPortNumber port(p);
    if (!BrowserSynth::IsPortActive(port)) continue;
    anyActive = true;
    CSynth* synth = CPortManager::gManager->GetSynth(port);
    auto* slotMenu = new CMenu;
    ContextUtils::MakeSlotsMenu(synth->GetNumberOfSlots(), *slotMenu, 0);
    SetUserValues(*slotMenu, p + 1u);
    AppendSubMenu(*root, synth->GetSynthName(), slotMenu);
    CMenuItemInfo divider;
    divider.fItemType = CMenuItemInfo::kTypeDivider;
    root->AppendItem(&divider);
    const CFlashData* flash = synth->GetFlashData();
    auto* banks = new CMenu;
    for (unsigned char b = 0; b < flash->kBankCount; ++b) {
      auto* programs = new CMenu;
      BrowserSynth::AppendBankProgramMenu(*flash, *programs, TFlashBank(b),
                                          static_cast<uint32_t>(p + (b + 1) * kBankMenuUnit));
      AppendSubMenu(*banks, BrowserSynth::MakeBankName(b), programs);
    }
    AppendSubMenu(*root, "Save In Synth", banks);
  }
  if (!anyActive) {
    CMenuItemInfo local;
    local.SetName("Local");
    root->AppendItem(&local);
  }

  uint16_t index = 666;
  int16_t value = 0;
  const bool chosen = BrowserSynth::PopUpMenuTree(*this, fContextMenuData.fPosition, root, index, value);
  fActionStatus = kNothing;
  if (!chosen) return;

  const NSRavlin::CFileSpec file = fNavigator.GetFileSpec(fContextMenuData.fSpec);
  if (value == 0) {
    PatchFileOperations::CreateLocalPatchFromFile(file);
  } else if (value > 0 && value < kFirstFlashValue) {
    const TPortNumber port(static_cast<unsigned char>(value - 1));
    // Port and slot are tested again, because the synthesizer may have changed while the menu was
    // open.
    if (BrowserSynth::IsPortActive(port) && index < CPortManager::gManager->GetNumberOfSlots(port))
      PatchFileOperations::CreateDownloadPatchFromFile(port, TSlotNumber(static_cast<unsigned char>(index)), file);
  } else if (value >= kFirstFlashValue) {
    // The low three bits hold the port, as the bank part is a multiple of 64. For port 2 and bank
    // 3 the value is 2 + 4 * 64 = 258: 258 & 7 gives 2, and (258 - 2) / 64 - 1 gives 3. Three bits
    // reach 7, hence the range test below.
    const auto port = static_cast<unsigned char>(value & 0x7);
    CBrowserFlashStoreABC* store = CBrowserFlashStoreABC::Get();
    if (store == nullptr || port >= CPortManager::kPortCount || !BrowserSynth::IsPortActive(TPortNumber(port))) return;
    fActionPort = TPortNumber(port);
    const CFlashEntry place(static_cast<unsigned char>((value - port) / kBankMenuUnit - 1),
                            static_cast<unsigned char>(index & 0xFF));
    // The old result and messages are cleared before sending, so PollResult sees only this
    // transfer. The store receives a pointer to fResultList, which is a member because it is read
    // after this method has returned.
    store->ResetDumpResult(fActionPort);
    fResultList.Clear();
    store->SendPatchFileToFlash(fActionPort, file, place, &fResultList);
    fActionStatus = kWaitForResult;
  }
}

void CHardDriveView::SetMouseCursor() {
  if (BrowserSynth::IsFocusedSynthLocked()) {
    NSRavlin::CMouse::SetBusyShape();
  } else {
    NSRavlin::CMouse::SetArrowShape();
  }
}

// --- the page

CScrollHardDriveView::CScrollHardDriveView(NSRavlin::CGroupView* parent)
    : CGroupView(parent), fScrollbarV(this, NSRavlin::CScrollBarBase::kVertical), fHardDrive(this), fFooter(this) {}

CScrollHardDriveView::~CScrollHardDriveView() = default;

// The footer takes the lowest 20 of the inner rectangle, and the list stops one above it. With an
// inner bottom of 300 the list ends at 279 and the footer runs from 280 to 300.
void CScrollHardDriveView::PositionSubViews() {
  const CLocalRect page = GetRect();
  const CLocalRect inner = GetInnerRect();
  CLocalRect bar = page;
  bar.fTop = static_cast<int16_t>(bar.fTop - 1);
  bar.fRight = static_cast<int16_t>(bar.fRight + 1);
  bar.fLeft = static_cast<int16_t>(bar.fRight - 11);
  bar.fBottom = static_cast<int16_t>(page.fBottom - 20);
  fScrollbarV.Position(&bar);
  CLocalRect list = inner;
  list.fRight = bar.fLeft;
  list.fBottom = static_cast<int16_t>(inner.fBottom - 21);
  fHardDrive.Position(&list);
  CLocalRect footer = inner;
  footer.fTop = static_cast<int16_t>(inner.fBottom - 20);
  fFooter.Position(&footer);
}

// Stored start and list offset change together; otherwise the bar would show another position than
// the list.
void CScrollHardDriveView::ToTop() {
  fVisibleStart = 0;
  fHardDrive.SetVerticalOffset(0);
}

void CScrollHardDriveView::HandleChangeRequests() {
  CGroupView::HandleChangeRequests();
  // The step runs here, outside the row's own click handling, because it erases that row. A failed
  // step leaves the scroll position alone, as the old level is still shown.
  if (fHardDrive.IsActionRequested() && fHardDrive.StepDown()) ToTop();
  NSRavlin::CDimensionState requested;
  if (fScrollbarV.GetRequestedChange(requested)) {
    fVisibleStart = requested.GetVisibleStart();
    fHardDrive.SetVerticalOffset(fVisibleStart);
  }
}

void CScrollHardDriveView::SetupState() {
  CGroupView::SetupState();
  const int32_t height = fHardDrive.GetListHeight();
  // A list that became shorter than the scroll position would show no rows, so it returns to the
  // top. An empty list comes through here as well, with 0 >= 0.
  if (fVisibleStart >= height) ToTop();
  NSRavlin::CDimensionState state(0, height);
  state.SetStepSize(kListRowHeight);
  state.SetVisibleRange(fVisibleStart, fVisibleStart + fHardDrive.GetRect().GetHeight());
  fScrollbarV.SetDimState(state);
  bool all = false;
  // A footer change rebuilds the rows after the bar was set, so the bar takes up the new height on
  // the next pass.
  if (fFooter.GetRequestedChange(all)) fHardDrive.ShowAll(all);
}

void CScrollHardDriveView::GoUp() {
  ToTop();
  fHardDrive.GoUp();
}

void CScrollHardDriveView::Rescan() {
  ToTop();
  fHardDrive.Rescan();
}

void CScrollHardDriveView::DrawExceptSubViews() {
  CCanvasEx canvas(GetCanvasSpec());
  const CLocalRect page = GetRect();
  canvas.DrawRect(&page, NSRavlin::CRGBColor::GetMetallicBackground());
}
