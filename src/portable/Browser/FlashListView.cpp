/*
 * Lists the flash banks and named programs of the focused synthesizer and turns clicks on them
 * into load, store and delete commands. SetupState compares the focused port and the flash time
 * stamp with the last ones seen and rebuilds the rows when either differs. A context click only
 * records a request in fActionStatus; Idle later shows the menu, hands the command to CFlashData
 * and polls until it has ended, so one request is in progress at a time. The surrounding page
 * keeps a scroll offset per port and carries it between the scroll bar and the list.
 */
#include "portable/Browser/FlashListView.h"

#include <memory>

#include "Core/Interface/PortMenu.h"
#include "Core/Interface/PortUserio.h"
#include "Core/Graphics/RGBColor.h"
#include "portable/Browser/BrowserSynth.h"
#include "portable/Synth/FlashData.h"
#include "portable/Synth/Synth.h"
#include "portable/Utility/CanvasEx.h"
#include "portable/Utility/ResourceIcon.h"

using NSRavlin::CLocalPoint;
using NSRavlin::CLocalRect;
using NSRavlin::CMenu;
using NSRavlin::CMenuItemInfo;

namespace {

// Menu values are the bank plus one, times this unit: bank 0 gives 64 and bank 2 gives 192. Values
// below 64 stay free for a row's own items, and value / 64 - 1 gives the bank back.
constexpr int32_t kBankMenuUnit = 64;

CMenuItemInfo SubMenuItem(const std::string& name, CMenu* subMenu) {
  CMenuItemInfo info;
  info.fItemType = CMenuItemInfo::kTypeSubMenu;
  info.SetName(name.c_str());
  info.fSubMenu = subMenu;
  return info;
}

CMenuItemInfo StringItem(const std::string& name, uint32_t userValue) {
  CMenuItemInfo info;
  info.SetName(name.c_str());
  info.fUserData = userValue;
  return info;
}

std::string SaveSlotTitle() { return "Save Slot " + BrowserSynth::SlotLetter(BrowserSynth::FocusedSlot()) + " To"; }

}  // namespace

CFlashListView::CFlashListView(NSRavlin::CGroupView* parent) : CListView(parent) {
  CFlashListView::SetupState();
}

CFlashListView::~CFlashListView() { Erase(); }

void CFlashListView::SetupState() {
  if (BrowserSynth::HasSlotFocus()) {
    const int16_t port = BrowserSynth::FocusedPort();
    // Another synthesizer's names may carry the same stamp: a new port
    // always rebuilds.
    if (port != fFocusPort) fTimeStamp = -1;
    fFocusPort = port;
  } else if (fFocusPort != -1) {
    // Losing the focus empties the page once; later passes find fFocusPort already at -1 and skip
    // this branch.
    fFocusPort = -1;
    fContextMenuData.fItem = nullptr;
    Erase();
    fTimeStamp = -1;
    Invalidate(true);
  }
  if (fFocusPort != -1) {
    const CFlashData* flash = BrowserSynth::FocusedFlashData();
    const auto stamp = static_cast<int32_t>(flash->fChangedTimeStampMS);
    if (stamp != fTimeStamp) {
      fTimeStamp = stamp;
      // The saved row pointer is dropped before Erase, so a menu still waiting for Idle finds null
      // instead of a row that is gone.
      fContextMenuData.fItem = nullptr;
      Erase();
      MakeFlashTree();
      PositionItems();
      Invalidate(true);
    }
  }
  CListView::SetupState();
}

void CFlashListView::MakeFlashTree() {
  if (!BrowserSynth::HasSlotFocus()) return;
  const CFlashData* flash = BrowserSynth::FocusedFlashData();
  for (unsigned char b = 0; b < flash->kBankCount; ++b) {
    const TFlashBank bank(b);
    // The header goes in for an empty bank too, so that its context menu can still store into it.
    Insert(new CFLViewItem(BrowserSynth::MakeBankName(b), b, -1), CResourceIcon(kBankIconID));
    if (flash->IsBankEmpty(bank)) continue;
    for (const auto& [place, name] : flash->GetBank(bank)) {
      Insert(new CFLViewItem(BrowserSynth::MakePatchName(bank, place, name), b, static_cast<int16_t>(place)),
             CResourceIcon(kProgramIconID));
    }
  }
}

void CFlashListView::ItemSecondClickedAction(CABCLVItem* item) {
  auto* row = dynamic_cast<CFLViewItem*>(item);
  if (row == nullptr || row->fProg == -1) return;
  if (!BrowserSynth::HasSlotFocus() || BrowserSynth::IsFocusedSynthLocked()) return;
  BrowserSynth::FocusedFlashData()->LoadPatch(CFlashEntry(row->fBank, row->fProg), BrowserSynth::FocusedSlot());
}

void CFlashListView::ItemDoContextMenuAction(CABCLVItem* item, const CLocalPoint& point) {
  auto* row = dynamic_cast<CFLViewItem*>(item);
  // A request is accepted only from kNothing, so a click during a running command cannot replace
  // the saved row or the status.
  if (row == nullptr || fActionStatus != kNothing || !BrowserSynth::HasSlotFocus()) return;
  fContextMenuData.fItem = row;
  fContextMenuData.fPosition = point;
  fActionStatus = kDoContextMenu;
}

void CFlashListView::BkgDoContextMenuAction(const CLocalPoint& point) {
  if (fActionStatus != kNothing || !BrowserSynth::HasSlotFocus()) return;
  fContextMenuData.fItem = nullptr;
  fContextMenuData.fPosition = point;
  fActionStatus = kDoBackgroundContextMenu;
}

void CFlashListView::Idle() {
  CListView::Idle();
  // A lock leaves the status as it is, so a requested menu or poll is carried out on a later pass.
  if (BrowserSynth::IsFocusedSynthLocked()) return;
  switch (fActionStatus) {
    case kDoContextMenu:
      DoRowMenu();
      break;
    case kDoBackgroundContextMenu:
      DoBackgroundMenu();
      break;
    case kWaitForResult:
      PollResult();
      break;
    case kNothing:
      break;
  }
}

// A bank row offers the bank's programs as places to store into; a program row offers a store into
// its own place and a delete. Every path out leaves either kNothing or, once a command is sent,
// kWaitForResult.
void CFlashListView::DoRowMenu() {
  CFLViewItem* row = fContextMenuData.fItem;
  // The rows were rebuilt (or the focus went) since the click.
  if (row == nullptr || !BrowserSynth::HasSlotFocus()) {
    fActionStatus = kNothing;
    return;
  }
  const CFlashData* flash = BrowserSynth::FocusedFlashData();
  const TFlashBank bank(static_cast<unsigned char>(row->fBank));
  auto* root = new CMenu;
  if (row->fProg == -1) {
    auto* programs = new CMenu;
    BrowserSynth::AppendBankProgramMenu(*flash, *programs, bank, static_cast<uint32_t>((row->fBank + 1) * kBankMenuUnit));
    const CMenuItemInfo save = SubMenuItem(SaveSlotTitle(), programs);
    root->AppendItem(&save);
  } else {
    const CMenuItemInfo save = StringItem(SaveSlotTitle() + " " + row->fText, static_cast<uint32_t>(row->fBank));
    root->AppendItem(&save);
    const CMenuItemInfo remove = StringItem("Delete", 0);
    root->AppendItem(&remove);
  }
  // Place and kind are copied before the menu runs, so nothing after it has to read the row.
  const CFlashEntry rowPlace(bank, static_cast<unsigned char>(row->fProg == -1 ? 0 : row->fProg));
  const bool rowIsProgram = row->fProg != -1;

  uint16_t index = 666;
  int16_t value = 0;
  const bool chosen = BrowserSynth::PopUpMenuTree(*this, fContextMenuData.fPosition, root, index, value);
  fContextMenuData.fItem = nullptr;
  if (!chosen || !BrowserSynth::HasSlotFocus()) {
    fActionStatus = kNothing;
    return;
  }
  CFlashData* target = BrowserSynth::FocusedFlashData();
  // Cleared before the command, so that PollResult cannot report the outcome of an earlier one.
  target->fLastResult = CFlashData::kNoResult;
  if (value < kBankMenuUnit) {
    if (!rowIsProgram) {
      fActionStatus = kNothing;
      return;
    }
    // In a program row's menu the store is at index 0 and Delete at index 1. Both act on rowPlace,
    // so the value serves only to tell them from the entries of a bank.
    if (index == 1) {
      target->DeletePatch(rowPlace);
    } else {
      target->StorePatch(rowPlace, BrowserSynth::FocusedSlot());
    }
  } else {
    // For example, value 192 with index 5 means bank 192 / 64 - 1 = 2, program 5.
    const CFlashEntry place(static_cast<unsigned char>(value / kBankMenuUnit - 1),
                            static_cast<unsigned char>(index & 0xFF));
    target->StorePatch(place, BrowserSynth::FocusedSlot());
  }
  fActionStatus = kWaitForResult;
}

void CFlashListView::DoBackgroundMenu() {
  if (!BrowserSynth::HasSlotFocus()) {
    fActionStatus = kNothing;
    return;
  }
  const CFlashData* flash = BrowserSynth::FocusedFlashData();
  auto* root = new CMenu;
  auto* banks = new CMenu;
  for (unsigned char b = 0; b < flash->kBankCount; ++b) {
    auto* programs = new CMenu;
    BrowserSynth::AppendBankProgramMenu(*flash, *programs, TFlashBank(b), static_cast<uint32_t>((b + 1) * kBankMenuUnit));
    const CMenuItemInfo bankItem = SubMenuItem(BrowserSynth::MakeBankName(b), programs);
    banks->AppendItem(&bankItem);
  }
  const CMenuItemInfo save = SubMenuItem(SaveSlotTitle(), banks);
  root->AppendItem(&save);

  uint16_t index = 666;
  int16_t value = 0;
  const bool chosen = BrowserSynth::PopUpMenuTree(*this, fContextMenuData.fPosition, root, index, value);
  // Bank 0 already starts at 64, so a smaller value names no place and ends the request without a
  // command.
  if (!chosen || value < kBankMenuUnit || !BrowserSynth::HasSlotFocus()) {
    fActionStatus = kNothing;
    return;
  }
  CFlashData* target = BrowserSynth::FocusedFlashData();
  target->fLastResult = CFlashData::kNoResult;
  target->StorePatch(CFlashEntry(static_cast<unsigned char>(value / kBankMenuUnit - 1),
                                 static_cast<unsigned char>(index & 0xFF)),
                     BrowserSynth::FocusedSlot());
  fActionStatus = kWaitForResult;
}

void CFlashListView::PollResult() {
  if (!BrowserSynth::HasSlotFocus()) return;
  const CFlashData* flash = BrowserSynth::FocusedFlashData();
  // An action still under way keeps kWaitForResult, and the next Idle asks again.
  if (flash->fCurrentAction != CFlashData::kNoAction) return;
  fActionStatus = kNothing;
  if (flash->fLastResult != CFlashData::kOK && flash->fLastResult != CFlashData::kNoResult)
    BrowserSynth::ShowFlashProblem(flash->GetLastResultDescription());
}

void CFlashListView::SetMouseCursor() {
  if (!BrowserSynth::HasSlotFocus()) return;
  if (BrowserSynth::IsFocusedSynthLocked()) {
    NSRavlin::CMouse::SetBusyShape();
  } else {
    NSRavlin::CMouse::SetArrowShape();
  }
}

// --- the page

CScrollFlashListView::CScrollFlashListView(NSRavlin::CGroupView* parent)
    : CGroupView(parent), fScrollbarV(this, NSRavlin::CScrollBarBase::kVertical), fFlashList(this) {
  fScrollDimensionState.SetStepSize(kListRowHeight);
}

CScrollFlashListView::~CScrollFlashListView() = default;

// The bar is 11 wide and overlaps the page edge by one at the top and right. On a page 200 wide
// and 300 high from 0, 0 it spans 190 to 201 across and -1 to 291 down; the list ends at 190.
void CScrollFlashListView::PositionSubViews() {
  const CLocalRect page = GetRect();
  CLocalRect bar = page;
  bar.fTop = static_cast<int16_t>(bar.fTop - 1);
  bar.fRight = static_cast<int16_t>(bar.fRight + 1);
  bar.fLeft = static_cast<int16_t>(bar.fRight - 11);
  bar.fBottom = static_cast<int16_t>(page.fBottom - 9);
  fScrollbarV.Position(&bar);
  CLocalRect list = GetInnerRect();
  list.fRight = bar.fLeft;
  fFlashList.Position(&list);
  fScrollDimensionState.SetStepSize(kListRowHeight);
}

// Needs a slot focus, because the port indexes fPortVisibleStart; both callers test for it first.
// On a change of port the list jumps to the offset last stored for the new port, which starts at
// 0.
void CScrollFlashListView::FollowFocusPort() {
  const int32_t port = BrowserSynth::FocusedPort();
  if (port == fFocusPort) return;
  fFocusPort = port;
  fFlashList.SetVerticalOffset(fPortVisibleStart[port]);
}

void CScrollFlashListView::HandleChangeRequests() {
  CGroupView::HandleChangeRequests();
  if (!BrowserSynth::HasSlotFocus()) return;
  FollowFocusPort();
  NSRavlin::CDimensionState requested;
  if (fScrollbarV.GetRequestedChange(requested)) {
    fFlashList.SetVerticalOffset(requested.GetVisibleStart());
    fPortVisibleStart[fFocusPort] = requested.GetVisibleStart();
    // Scrolling back may shorten the range to the bottom of the visible part: a list view 300 high
    // at offset 100 gives 400.
    const int32_t content = fFlashList.GetRect().GetHeight() + fFlashList.GetVerticalOffset();
    if (content < fScrollDimensionState.GetEnd()) fScrollDimensionState.SetEnd(content);
  }
}

void CScrollFlashListView::SetupState() {
  CGroupView::SetupState();
  if (BrowserSynth::HasSlotFocus()) {
    FollowFocusPort();
    // Here the end only grows, to one row height past the list; HandleChangeRequests is where it
    // shrinks.
    if (fFlashList.GetListHeight() > fScrollDimensionState.GetEnd())
      fScrollDimensionState.SetEnd(fFlashList.GetListHeight() + kListRowHeight);
    const int32_t start = fPortVisibleStart[fFocusPort];
    fScrollDimensionState.SetVisibleRange(start, start + GetRect().GetHeight());
  } else {
    // The range collapses without a focus, but the offsets stored per port are kept.
    fScrollDimensionState.SetEnd(0);
    fScrollDimensionState.SetVisibleRange(0, 0);
  }
  fScrollbarV.SetDimState(fScrollDimensionState);
}

void CScrollFlashListView::DrawExceptSubViews() {
  CCanvasEx canvas(GetCanvasSpec());
  const CLocalRect page = GetRect();
  canvas.DrawRect(&page, NSRavlin::CRGBColor::GetMetallicBackground());
}
