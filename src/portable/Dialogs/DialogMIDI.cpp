/*
 * Edits the MIDI setup in three arrays, fInSel, fOutSel and fEnabled, and leaves the ports alone
 * until Apply. Build copies the port manager's state into them, HandleChangeRequests changes them
 * from the controls, and SetupState writes them back to the controls. Apply first checks the whole
 * choice, then closes and opens the ports that differ. The selections are indexes into the
 * manager's device menus; OpenPort turns them into registry indexes by name.
 */
#include "portable/Dialogs/DialogMIDI.h"

#include <stdexcept>

#include "Core/Interface/PortAlert.h"
#include "Core/Interface/PortApplication.h"
#include "Core/Interface/PortMenu.h"
#include "Core/Interface/PortUserio.h"
#include "MoreAPI/MIDIPort.h"
#include "portable/Port/PortManager.h"

using namespace NSRavlin;

namespace {

// Six items for each port, from item 6 on: port 2 with offset 3 is 6 + 12 + 3 = 21, and the last,
// port 3 with offset 5, is 29.
int16_t ItemOf(int port, int offset) { return static_cast<int16_t>(6 + 6 * port + offset); }

// The name a device menu shows at `index`; empty when there is none.
std::string MenuItemName(const CMenu* menu, int16_t index) {
  // The range is tested before the cast to unsigned, which would turn -1 into 65,535.
  if (menu == nullptr || index < 0 || index >= menu->CountItems()) return {};
  CMenuItemInfo info;
  menu->GetItemInfo(static_cast<uint16_t>(index), &info);
  return info.fName;
}

}  // namespace

CDialogMIDI::CDialogMIDI()
    : CModalDialog(CApplication::Get(), kNoContextHelp, kResourceID),
      fStaticTextIn(GetRootView(), GetDialogItemInfo(4)),
      fStaticTextOut(GetRootView(), GetDialogItemInfo(5)),
      fButtonOK(GetRootView(), GetDialogItemInfo(1)),
      fButtonCancel(GetRootView(), GetDialogItemInfo(2)),
      fButtonApply(GetRootView(), GetDialogItemInfo(3)) {
  try {
    // The destructor does not run when a constructor throws, so the views made so far, held by
    // plain pointers, are deleted here before the exception goes on.
    Build();
  } catch (...) {
    Dispose();
    throw;
  }
}

CDialogMIDI::~CDialogMIDI() { Dispose(); }

void CDialogMIDI::Build() {
  CGroupView* root = GetRootView();
  for (int p = 0; p < kPortCount; ++p) fStaticTextPort[p] = new CStaticTextView(root, GetDialogItemInfo(ItemOf(p, 0)));
  for (int p = 0; p < kPortCount; ++p) fPopupButtonIn[p] = new CPopupButtonView(root, GetDialogItemInfo(ItemOf(p, 1)));
  for (int p = 0; p < kPortCount; ++p) fPopupButtonOut[p] = new CPopupButtonView(root, GetDialogItemInfo(ItemOf(p, 2)));
  for (int p = 0; p < kPortCount; ++p) fCheckBoxEnable[p] = new CCheckBoxView(root, GetDialogItemInfo(ItemOf(p, 3)));
  for (int p = 0; p < kPortCount; ++p) fStaticTextStatus[p] = new CStaticTextView(root, GetDialogItemInfo(ItemOf(p, 4)));
  for (int p = 0; p < kPortCount; ++p) {
    fStaticTextStatusInfo[p] = new CStaticTextView(root, GetDialogItemInfo(ItemOf(p, 5)));
  }

  SetFocusView(fCheckBoxEnable[0]);
  SetDefaultItem(&fButtonOK);
  SetCancelItem(&fButtonCancel);

  CPortManager* manager = CPortManager::gManager;
  for (int p = 0; p < kPortCount; ++p) {
    fInSel[p] = 0;
    fOutSel[p] = 0;
    fEnabled[p] = false;
    // Without a manager the ports show as unused, with selection 0 and no menu connected.
    if (manager == nullptr) continue;
    // All input pop-ups connect the same menu, and all output pop-ups another, so equal indexes
    // mean the same device on every port. CheckValidity relies on this.
    fPopupButtonIn[p]->ConnectMenu(manager->fMenuInDev);
    fPopupButtonOut[p]->ConnectMenu(manager->fMenuOutDev);
    const CPortManager::CPortData& port = manager->fPort[p];
    fInSel[p] = port.fInDevSel;
    fOutSel[p] = port.fOutDevSel;
    fEnabled[p] = port.IsOpen();
  }
}

// Pointers are set to null after deletion, so a second call, such as the destructor's after an
// explicit one, does nothing. The null also stops SetupState and HandleChangeRequests.
void CDialogMIDI::Dispose() {
  auto deleteAll = [](auto& views) {
    for (auto*& view : views) {
      delete view;
      view = nullptr;
    }
  };
  deleteAll(fStaticTextPort);
  deleteAll(fPopupButtonIn);
  deleteAll(fPopupButtonOut);
  deleteAll(fCheckBoxEnable);
  deleteAll(fStaticTextStatus);
  deleteAll(fStaticTextStatusInfo);
}

void CDialogMIDI::SetupState() {
  CPortManager* manager = CPortManager::gManager;
  for (int p = 0; p < kPortCount; ++p) {
    if (fPopupButtonIn[p] == nullptr) return;
    fPopupButtonIn[p]->SetSelectedIndex(fInSel[p]);
    fPopupButtonOut[p]->SetSelectedIndex(fOutSel[p]);
    fPopupButtonIn[p]->SetEnabled(fEnabled[p]);
    fPopupButtonOut[p]->SetEnabled(fEnabled[p]);
    fCheckBoxEnable[p]->Check(fEnabled[p]);
    const std::string info = manager != nullptr ? manager->fPort[p].GetInfo() : std::string();
    fStaticTextStatusInfo[p]->SetString(info.c_str());
  }
  fButtonApply.SetEnabled(CheckChange());
}

void CDialogMIDI::HandleChangeRequests() {
  for (int p = 0; p < kPortCount; ++p) {
    if (fCheckBoxEnable[p] == nullptr) return;
    // The box still shows the old state when the request is read, so the new value is its
    // opposite; SetupState then ticks or clears the box.
    if (fCheckBoxEnable[p]->GetRequestedChange()) fEnabled[p] = !fCheckBoxEnable[p]->IsChecked();
    int16_t index = 0;
    if (fPopupButtonIn[p]->GetRequestedSelection(&index)) fInSel[p] = index;
    if (fPopupButtonOut[p]->GetRequestedSelection(&index)) fOutSel[p] = index;
  }
  // A refused choice keeps the dialog open. A port that fails to open does not: Apply reports it
  // and still returns true.
  if (fButtonOK.IsActionRequested() && Apply()) TryClosing();
  if (fButtonCancel.IsActionRequested()) TryClosing();
  if (fButtonApply.IsActionRequested()) Apply();
}

bool CDialogMIDI::CheckValidity() const {
  for (int p = 0; p < kPortCount; ++p) {
    // Each pair is compared once, six pairs for four ports. Ports not in use may name the same
    // device. Inputs 2 and 3 with output 1 on both still clash, since either match is enough.
    for (int q = p + 1; q < kPortCount; ++q) {
      if (!fEnabled[p] || !fEnabled[q]) continue;
      if (fInSel[p] == fInSel[q] || fOutSel[p] == fOutSel[q]) return false;
    }
  }
  return true;
}

bool CDialogMIDI::CheckChange() const {
  const CPortManager* manager = CPortManager::gManager;
  if (manager == nullptr) return false;
  for (int p = 0; p < kPortCount; ++p) {
    const CPortManager::CPortData& port = manager->fPort[p];
    if (fEnabled[p] != port.IsOpen() || fInSel[p] != port.fInDevSel || fOutSel[p] != port.fOutDevSel) return true;
  }
  return false;
}

// Needs the manager, which Apply has tested. Throws when a device cannot be found, and Apply
// catches that.
void CDialogMIDI::OpenPort(int port, int16_t inSel, int16_t outSel) {
  // The pop-ups show names: the port opens on the devices of those names,
  // wherever they are listed now.
  CPortManager* manager = CPortManager::gManager;
  const std::string inName = MenuItemName(manager->fMenuInDev, inSel);
  const std::string outName = MenuItemName(manager->fMenuOutDev, outSel);
  uint16_t input = 0;
  uint16_t output = 0;
  // The tests run left to right, so the registries are used only after both names and both
  // pointers have been checked.
  if (inName.empty() || outName.empty() || CMIDIInputRegistry::gRegistry == nullptr ||
      CMIDIOutputRegistry::gRegistry == nullptr ||
      !CMIDIInputRegistry::gRegistry->GetIndexFromName(inName.c_str(), input) ||
      !CMIDIOutputRegistry::gRegistry->GetIndexFromName(outName.c_str(), output)) {
    throw std::runtime_error("MIDI device not found");
  }
  manager->CreateMidiPort(static_cast<unsigned char>(port), input, output);
}

bool CDialogMIDI::Apply() {
  // Checked before any port is touched: a refused choice changes nothing.
  if (!CheckValidity()) {
    CAlertBox::DoDefaultAlert(kSharedDeviceAlert);
    return false;
  }
  CPortManager* manager = CPortManager::gManager;
  if (manager == nullptr) return false;
  for (int p = 0; p < kPortCount; ++p) {
    CPortManager::CPortData& port = manager->fPort[p];
    // An unchanged port is left alone and stays open throughout.
    if (fEnabled[p] == port.IsOpen() && fInSel[p] == port.fInDevSel && fOutSel[p] == port.fOutDevSel) continue;
    const unsigned char number = static_cast<unsigned char>(p);
    if (port.IsOpen()) manager->DestroyPort(number);
    if (fEnabled[p]) {
      bool failed = false;
      try {
        CMouseWatcher busy;  // the arrow comes back however opening ends
        OpenPort(p, fInSel[p], fOutSel[p]);
      } catch (...) {
        failed = true;
      }
      // Shown once the try block has ended, when the busy cursor's watcher is gone.
      if (failed) CAlertBox::DoDefaultAlert(kPortNotOpenedAlert);
    }
    // Takes the real outcome: after a failed opening the port's box is cleared, while its device
    // choice stays.
    fEnabled[p] = port.IsOpen();
  }
  manager->SavePreferences();
  return true;
}
