/*
 * Offers the slots of the active ports and a "Local" choice as one radio group, and returns the
 * pick through the caller's CDialogSlotInfo, which must outlive the dialog. The pick is held both
 * as a button position and as a port and slot; the two Calc methods convert between them by
 * walking fSlotCount in the order in which BuildLayout creates the buttons. SetupState compares
 * the live slot counts with those of the layout and rebuilds it when a synthesizer comes or goes.
 */
#include "portable/Dialogs/DialogSlot.h"

#include "Core/Foundation/Debug.h"
#include "Core/Interface/PortApplication.h"
#include "portable/Port/PortManager.h"

using namespace NSRavlin;

namespace {

CPortManager* Ports() { return CPortManager::gManager; }

bool IsActive(int port) {
  return Ports() != nullptr && Ports()->IsPortActive(TPortNumber(static_cast<unsigned char>(port)));
}

// An inactive port counts as having 0 slots, so this one number tells BuildLayout to leave the
// port out and UpdateLayout that it has changed.
unsigned char SlotsOf(int port) {
  return IsActive(port) ? Ports()->GetNumberOfSlots(TPortNumber(static_cast<unsigned char>(port))) : 0;
}

}  // namespace

CDialogSlot::EExitButton CDialogSlot::CDialogSlotInfo::GetExitButton() const {
  if (fExitButton == kNone) _Assert(__FILE__, __LINE__);
  return fExitButton;
}

TPortNumber CDialogSlot::CDialogSlotInfo::GetSelectedPort() const {
  // A local choice has no port, so callers must ask IsLocalSelected first; the port 0 returned
  // here cannot be told from a real first port.
  if (IsLocalSelected()) {
    _Assert(__FILE__, __LINE__);
    return TPortNumber(0);
  }
  return TPortNumber(static_cast<unsigned char>(fPort));
}

CDialogSlot::CDialogSlot(CDialogSlotInfo& info)
    : CModalDialog(CApplication::Get(), kNoContextHelp, ""),
      fInfo(&info),
      fSelectedPort(static_cast<unsigned char>(info.fPort)),
      fSelectedSlot(static_cast<unsigned char>(info.fSlot)),
      fButtonOK(GetRootView(), "OK"),
      fButtonCancel(GetRootView(), "Cancel") {
  fRadioButtonGroup = new CRadioButtonGroupView(GetRootView());
  AddToEndOfTabOrder(&fButtonOK);
  AddToEndOfTabOrder(&fButtonCancel);
  SetDefaultItem(&fButtonOK);
  SetCancelItem(&fButtonCancel);
  if (fInfo->fUploadable) {
    fButtonUpload = new CPushButtonView(GetRootView(), "Upload");
    AddToEndOfTabOrder(fButtonUpload);
  }
  AddToEndOfTabOrder(fRadioButtonGroup);
  // The radio group and the optional upload button must exist by now: the layout creates its radio
  // buttons inside the one and positions the other.
  BuildLayout();
  std::string title = "Slot Selection";
  if (!fInfo->fPatchName.empty()) title += " - " + fInfo->fPatchName;
  SetTitle(title.c_str());
}

CDialogSlot::~CDialogSlot() {
  if (fInfo->fExitButton == kNone) _Assert(__FILE__, __LINE__);
  Dispose();
  if (GetDefaultItem() != nullptr) SetDefaultItem(nullptr);
}

void CDialogSlot::Dispose() {
  // The radio buttons were created inside fRadioButtonGroup, so they are deleted before it.
  DisposeButtonsAndGroups();
  delete fRadioButtonGroup;
  fRadioButtonGroup = nullptr;
  delete fButtonUpload;
  fButtonUpload = nullptr;
}

void CDialogSlot::DisposeButtonsAndGroups() {
  delete fVirtualRadioBut;
  fVirtualRadioBut = nullptr;
  for (int port = 0; port < kPortCount; ++port) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
      // The name texts were created inside the port's group box and go before it. Pointers are set
      // to null because SetNames tests them and a rebuild runs this method again.
      delete fPatchNames[port][slot];
      fPatchNames[port][slot] = nullptr;
      delete fRadioButtons[port][slot];
      fRadioButtons[port][slot] = nullptr;
    }
    delete fGroupBox[port];
    fGroupBox[port] = nullptr;
  }
}

void CDialogSlot::BuildLayout() {
  DisposeButtonsAndGroups();
  CLocalRect frame(13, 15, 13, 15);
  CLocalRect item;
  for (int port = 0; port < kPortCount; ++port) {
    fSlotCount[port] = SlotsOf(port);
    if (fSlotCount[port] == 0) continue;
    // The box grows by 18 for each slot: four slots give 4 * 18 + 36 = 108.
    frame.SetSize(250, static_cast<int16_t>(fSlotCount[port] * 18 + 36));
    fGroupBox[port] = new CGroupBoxView(GetRootView(), "");
    fGroupBox[port]->Position(&frame);
    item = fGroupBox[port]->GetInnerRect();
    item.Offset(10, 8);
    for (int slot = 0; slot < fSlotCount[port]; ++slot) {
      item.SetSize(60, 16);
      std::string label = "Slot";
      // A synthesizer with a single slot shows plain "Slot"; with more, slot 0 becomes "Slot A"
      // and slot 3 "Slot D".
      if (fSlotCount[port] >= 2) label += " " + std::string(1, static_cast<char>('A' + slot));
      fRadioButtons[port][slot] = new CRadioButtonView(fRadioButtonGroup, label.c_str());
      fRadioButtons[port][slot]->Position(&item);
      item.Offset(60, 1);
      item.SetSize(150, 16);
      fPatchNames[port][slot] = new CStaticTextView(fGroupBox[port], "");
      fPatchNames[port][slot]->Position(&item);
      // Back to the left column for the next row, which starts 1 + 18 = 19 below this one.
      item.Offset(-60, 18);
    }
    frame.MoveDown();
    frame.MoveDown(12);
  }
  // With no active port `item` was never positioned, so "Local" is moved in from the left edge
  // here.
  if (item.fLeft == 0) item.MoveRight(15);
  item.MoveDown(16);
  item.SetSize(60, 16);
  // Created last, so its position in the group equals the number of slots, which is what
  // CalcSelectedButton yields when it finds no match.
  fVirtualRadioBut = new CRadioButtonView(fRadioButtonGroup, "Local");
  fVirtualRadioBut->Position(&item);
  fRadioButtonGroup->AutoPositionToSubViews();

  item.MoveDown();
  item.MoveDown(10);
  const int16_t height = static_cast<int16_t>(item.fBottom + 55);

  CLocalRect button(0, item.fTop, 267, static_cast<int16_t>(item.fTop + 26));
  // The buttons are laid out from the right, 58 wide and 6 apart: OK spans 209 to 267, Cancel 145
  // to 203 and Upload 81 to 139.
  button.fLeft = static_cast<int16_t>(button.fRight - 58);
  fButtonOK.Position(&button);
  button.Offset(-(58 + 6), 0);
  fButtonCancel.Position(&button);
  if (fButtonUpload != nullptr) {
    button.Offset(-(58 + 6), 0);
    fButtonUpload->Position(&button);
  }

  // An existing slot focus replaces the selection at each build, including a rebuild; the earlier
  // port and slot stand only when there is none.
  if (Ports() != nullptr && Ports()->DoesSlotFocusExist()) {
    fSelectedPort = static_cast<unsigned char>(Ports()->GetFocusedPort());
    fSelectedSlot = static_cast<unsigned char>(Ports()->GetFocusedSlot());
  }
  CalcSelectedButton();
  // Converting back brings port and slot in line with the button. If the selected slot no longer
  // exists, the first call gives the "Local" position and this one sets kLocalPort and slot 0.
  CalcSelectedPortAndSlot();
  fRadioButtonGroup->SetPos(fSelectedButton);
  SetFocusView(fRadioButtonGroup);

  // The client area takes the new size where the window stands now.
  CGlobalRect client;
  GetClientRect(&client);
  client.SetSize(283, height);
  CGlobalRect newFrame;
  ClientToFrame(&client, &newFrame);
  SetPositionRecommendedByClass(&newFrame);
  Invalidate();
}

void CDialogSlot::CalcSelectedButton() {
  int16_t position = 0;
  for (int port = 0; port < kPortCount; ++port) {
    // Positions run on across ports: with 4 slots on port 0 and 1 on port 1, port 0 slot 2 is
    // position 2, port 1 slot 0 is 4 and "Local" is 5.
    for (int slot = 0; slot < fSlotCount[port]; ++slot, ++position) {
      if (port == fSelectedPort && slot == fSelectedSlot) {
        fSelectedButton = position;
        return;
      }
    }
  }
  fSelectedButton = position;  // "Local"
}

void CDialogSlot::CalcSelectedPortAndSlot() {
  int16_t position = 0;
  for (int port = 0; port < kPortCount; ++port) {
    for (int slot = 0; slot < fSlotCount[port]; ++slot, ++position) {
      if (position == fSelectedButton) {
        fSelectedPort = static_cast<unsigned char>(port);
        fSelectedSlot = static_cast<unsigned char>(slot);
        return;
      }
    }
  }
  // A position past the last slot means "Local".
  fSelectedPort = kLocalPort;
  fSelectedSlot = 0;
}

void CDialogSlot::SetNames() {
  for (int port = 0; port < kPortCount; ++port) {
    if (!IsActive(port) || fGroupBox[port] == nullptr) continue;
    const std::string title = "Port " + std::to_string(port + 1) + ": " + Ports()->fPort[port].GetInfo();
    fGroupBox[port]->SetTitle(title.c_str());
    // SetupState calls UpdateLayout just before this, so the counts are expected to agree.
    if (fSlotCount[port] != SlotsOf(port)) _Assert(__FILE__, __LINE__);
    for (int slot = 0; slot < fSlotCount[port]; ++slot) {
      CStaticTextView* text = fPatchNames[port][slot];
      if (text == nullptr) {
        _Assert(__FILE__, __LINE__);
        continue;
      }
      const TPortNumber p(static_cast<unsigned char>(port));
      const TSlotNumber s(static_cast<unsigned char>(slot));
      const std::string name = Ports()->IsSlotConnected(p, s) ? Ports()->GetSlotPatchName(p, s) : std::string();
      text->SetString(name.c_str());
    }
  }
}

void CDialogSlot::UpdateLayout() {
  for (int port = 0; port < kPortCount; ++port) {
    if (SlotsOf(port) != fSlotCount[port]) {
      // Must run while fSlotCount still holds the old counts. BuildLayout overwrites them, after
      // which the same position could stand for a different slot.
      CalcSelectedPortAndSlot();
      BuildLayout();
      return;
    }
  }
}

void CDialogSlot::SetupState() {
  // First, because a rebuild replaces the radio buttons and texts that the lines below work on.
  UpdateLayout();
  fRadioButtonGroup->SetPos(fSelectedButton);
  SetNames();
  if (fButtonUpload != nullptr) fButtonUpload->SetEnabled(fSelectedPort != kLocalPort);
  CModalDialog::SetupState();
}

void CDialogSlot::HandleChangeRequests() {
  int16_t pos = 0;
  if (fRadioButtonGroup->GetRequestedChange(&pos)) {
    fSelectedButton = pos;
    CalcSelectedPortAndSlot();
  }
  if (fButtonOK.IsActionRequested()) ExitDialog(kOK);
  if (fButtonCancel.IsActionRequested()) ExitDialog(kCancel);
  if (fButtonUpload != nullptr && fButtonUpload->IsActionRequested()) ExitDialog(kUpload);
  CModalDialog::HandleChangeRequests();
}

void CDialogSlot::ExitDialog(EExitButton button) {
  if (button == kNone) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  fInfo->fExitButton = button;
  // Cancel records only the button and leaves the selection in the caller's info as it was.
  if (button != kCancel) {
    if (fSelectedPort == kLocalPort) {
      fInfo->SetLocalSelected();
    } else {
      fInfo->SetSelected(TPortNumber(fSelectedPort), TSlotNumber(fSelectedSlot));
    }
  }
  // Closing comes last because the destructor asserts that an exit button has been recorded.
  TryClosing();
}
