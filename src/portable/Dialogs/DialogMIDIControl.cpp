/*
 * Lets the user pick a MIDI controller from a table that also shows what each one is assigned to.
 * The constructor makes one row per valid controller and notes the row in fCtrlRowMap; InitDialog
 * uses that map to fill in modules and parameters and to select the current controller. The three
 * buttons end in Exit, which turns the selected row back into a controller and writes it, with the
 * action, to the caller's variables.
 */
#include "portable/Dialogs/DialogMIDIControl.h"

#include <string>

#include "Core/Foundation/Debug.h"
#include "Core/Interface/PortApplication.h"
#include "portable/Panel/PanelItem.h"
#include "portable/Patch/Patch.h"
#include "portable/Patch/PatchManager.h"
#include "portable/Utility/MIDICtrl.h"

using namespace NSRavlin;

namespace {

// Serves both as the end of the controllers listed, 0 to 120, and as the value for "none", which
// therefore has no row.
constexpr unsigned char kNoCtrl = 121;

}  // namespace

CDialogMIDIControl::CDialogMIDIControl()
    : CModalDialog(CApplication::Get(), kNoContextHelp, kResourceID),
      fStringMatrix(kColumns, 0),
      fListBoxView(GetRootView(), GetDialogItemInfo(4), &fStringMatrix),
      fOK(GetRootView(), GetDialogItemInfo(1)),
      fCancel(GetRootView(), GetDialogItemInfo(2)),
      fRemoveCtrl(GetRootView(), GetDialogItemInfo(3)) {
  CGlobalRect frame;
  GetFrameRect(&frame);
  SetPositionRecommendedByClass(&frame);

  fStringMatrix.SetColumnTitle(1, "MIDI Ctrl");
  fStringMatrix.SetColumnTitle(2, "Module");
  fStringMatrix.SetColumnTitle(3, "Parameter");

  AddToEndOfTabOrder(&fOK);
  AddToEndOfTabOrder(&fCancel);
  AddToEndOfTabOrder(&fRemoveCtrl);
  SetDefaultItem(&fOK);
  SetCancelItem(&fCancel);
  SetFocusView(&fOK);

  // Counted first, so that the rows can be appended in one go; IsValid adds 0 or 1.
  int16_t count = 0;
  for (unsigned char c = 0; c < kNoCtrl; ++c) count = static_cast<int16_t>(count + MIDICtrl::IsValid(c));
  fStringMatrix.AppendRows(count);
  uint16_t row = 0;
  for (unsigned char c = 0; c < kNoCtrl; ++c) {
    if (!MIDICtrl::IsValid(c)) continue;
    const auto r = static_cast<int16_t>(row);
    fStringMatrix.SetString(0, r, std::to_string(c));
    fStringMatrix.SetString(1, r, MIDICtrl::HasDescriptiveName(c) ? MIDICtrl::GetName(c) : std::string());
    // Rows have no gaps: if 0, 1 and 3 were valid but 2 was not, controller 3 would get row 2.
    fCtrlRowMap[c] = row++;
  }
  fListBoxView.MatrixChanged();
}

CDialogMIDIControl::~CDialogMIDIControl() {
  // The default item is a member of this class and is destroyed before the base class, so the base
  // must let go of it first.
  if (GetDefaultItem() != nullptr) SetDefaultItem(nullptr);
}

void CDialogMIDIControl::PositionSubViews() {
  CModalDialog::PositionSubViews();
  fListBoxView.SetColumnWidth(0, 30);
  fListBoxView.SetColumnWidth(1, 80);
  fListBoxView.SetColumnWidth(2, 100);
  // The last column takes what the first three, 30 + 80 + 100 = 210, leave over: 190 of a width of
  // 400.
  fListBoxView.SetColumnWidth(3, static_cast<int16_t>(fListBoxView.GetInnerRect().GetWidth() - 210));
}

void CDialogMIDIControl::InitDialog(const CCtrlMap& map, TMIDICtrlNumber& ctrl, EAction& action) {
  // Only the addresses are kept, so both variables must live until Exit has written to them.
  fAction = &action;
  fSelectedCtrl = &ctrl;
  CPatch* top = CPatchManager::gManager != nullptr ? CPatchManager::gManager->GetTopPatch() : nullptr;
  for (CCtrlMap::CParamIterator entry(map); !entry.IsAtEnd(); ++entry) {
    CPnlControl* control = top != nullptr ? top->GetControllerFromParamSpec(*entry) : nullptr;
    const auto row = fCtrlRowMap.find(static_cast<unsigned char>(entry.GetAssignment()));
    // An entry whose control or row cannot be found is reported and skipped; the others are still
    // filled in. Without a top patch that is every entry.
    if (control == nullptr || row == fCtrlRowMap.end()) {
      _Assert(__FILE__, __LINE__);
      continue;
    }
    std::string module;
    std::string param;
    control->GetModuleName(module);
    control->GetParamName(param);
    fStringMatrix.SetString(2, static_cast<int16_t>(row->second), module);
    fStringMatrix.SetString(3, static_cast<int16_t>(row->second), param);
  }
  const auto row = fCtrlRowMap.find(static_cast<unsigned char>(ctrl));
  // -1 stands for no selection, as when the controller passed in is the "none" value.
  fCurrentRow = row != fCtrlRowMap.end() ? static_cast<int16_t>(row->second) : -1;
  fListBoxView.MatrixChanged();
  fListBoxView.SelectRow(fCurrentRow);
}

TMIDICtrlNumber CDialogMIDIControl::GetCtrlFromRow(uint16_t row) const {
  // Searches the map backwards, by row. Each row was given to one controller, so the first match
  // is the right one.
  for (const auto& [ctrl, at] : fCtrlRowMap) {
    if (at == row) return TMIDICtrlNumber(ctrl);
  }
  _Assert(__FILE__, __LINE__);
  return TMIDICtrlNumber(kNoCtrl);
}

void CDialogMIDIControl::Exit(EAction action) {
  if (fAction != nullptr) *fAction = action;
  // No row selected: no controller (an OK then assigns none).
  if (fSelectedCtrl != nullptr) {
    *fSelectedCtrl = fCurrentRow >= 0 ? GetCtrlFromRow(static_cast<uint16_t>(fCurrentRow)) : TMIDICtrlNumber(kNoCtrl);
  }
  TryClosing();
}

void CDialogMIDIControl::HandleChangeRequests() {
  int16_t row = 0;
  // Read before the buttons, so an OK in the same pass already uses the new row.
  if (fListBoxView.GetRequestedSelection(&row)) {
    fListBoxView.SelectRow(row);
    fCurrentRow = row;
  }
  if (fOK.IsActionRequested()) Exit(kOK);
  if (fCancel.IsActionRequested()) Exit(kCancel);
  if (fRemoveCtrl.IsActionRequested()) Exit(kRemove);
  CModalDialog::HandleChangeRequests();
}

void CDialogMIDIControl::Run(const CCtrlMap& map, TMIDICtrlNumber& ctrl, EAction& action) {
  auto* dialog = new CDialogMIDIControl;
  // The dialog must know the caller's variables before it runs, since Exit reports through them.
  dialog->InitDialog(map, ctrl, action);
  dialog->PrimeAtCentre();
  DoModalDialog(dialog);
}
