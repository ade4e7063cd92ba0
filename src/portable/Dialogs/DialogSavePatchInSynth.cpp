/*
 * Fills a bank and a program menu from the synthesizer's flash data and stores the patch in the
 * place chosen, in steps spread over idle calls. HandleChangeRequests keeps fBankIndex and
 * fPatchIndex in step with the pop-ups, and Save merely sets fSaveAction. Idle then sends the
 * store command, waits until the flash data has no action in progress, reports a failure and
 * closes the dialog. The program menu depends on fBankIndex, so that index must be valid before
 * BuildPatchPopup runs.
 */
#include "portable/Dialogs/DialogSavePatchInSynth.h"

#include <algorithm>

#include "Core/Graphics/Canvas.h"
#include "Core/Interface/DialogResource.h"
#include "Core/Graphics/GraphicUtils.h"
#include "Core/Interface/PortAlert.h"
#include "Core/Interface/PortApplication.h"
#include "portable/File/PrefManager.h"
#include "portable/Port/PortManager.h"
#include "portable/Synth/FlashData.h"
#include "portable/Synth/Synth.h"

using namespace NSRavlin;

namespace {

// The items share one command number because choices are read by index through
// GetRequestedSelection.
constexpr uint32_t kItemCommand = 0;

}  // namespace

CDialogSavePatchInSynth::CDialogSavePatchInSynth(const std::string& name, const TPortNumber& port,
                                                 const TSlotNumber& slot)
    : CModalDialog(CApplication::Get(), kNoContextHelp, kResourceID),
      fButtonSave(GetRootView(), GetDialogItemInfo(6)),
      fButtonCancel(GetRootView(), GetDialogItemInfo(7)),
      fStaticTextPatchName(GetRootView(), GetDialogItemInfo(1)),
      fStaticTextSynth(GetRootView(), GetDialogItemInfo(9)),
      fStaticTextBank(GetRootView(), GetDialogItemInfo(3)),
      fStaticTextPacth(GetRootView(), GetDialogItemInfo(4)),
      fPopupBank(GetRootView(), GetDialogItemInfo(2)),
      fPopupPatch(GetRootView(), GetDialogItemInfo(5)),
      fName(name),
      fPort(port),
      fSlot(slot) {
  SetDefaultItem(&fButtonSave);
  SetCancelItem(&fButtonCancel);
  AddToEndOfTabOrder(&fButtonSave);
  AddToEndOfTabOrder(&fButtonCancel);
  AddToEndOfTabOrder(&fPopupBank);
  AddToEndOfTabOrder(&fPopupPatch);

  fStaticTextPatchName.SetString(("Save  \"" + fName + "\"").c_str());
  BuildSynthName();
  BuildBankPopup();

  if (const CPrefManager* prefs = CPrefManager::gPrefManager) {
    fBankIndex = prefs->fPrefData.fDialogSaveInSynthBank;
    fPatchIndex = prefs->fPrefData.fDialogSaveInSynthProgram;
  }
  // The remembered bank may not exist on this synthesizer: with 4 banks a stored index of 5 falls
  // back to 0. The check needs the item count from BuildBankPopup and must come before
  // BuildPatchPopup, which looks up the names of fBankIndex.
  if (fBankIndex >= fMenuBank.CountItems()) fBankIndex = 0;
  if (fPatchIndex >= kProgramCount) fPatchIndex = 0;
  BuildPatchPopup();

  fPopupBank.ConnectMenu(&fMenuBank);
  fPopupBank.SetSelectedIndex(static_cast<int16_t>(fBankIndex));
  fPopupPatch.ConnectMenu(&fMenuPatch);
  fPopupPatch.SetSelectedIndex(static_cast<int16_t>(fPatchIndex));
}

CDialogSavePatchInSynth::~CDialogSavePatchInSynth() {
  // Saved or cancelled, the choice is offered again next time.
  if (CPrefManager* prefs = CPrefManager::gPrefManager) {
    prefs->fPrefData.fDialogSaveInSynthBank = static_cast<uint16_t>(fBankIndex);
    prefs->fPrefData.fDialogSaveInSynthProgram = static_cast<uint16_t>(fPatchIndex);
  }
  fPopupBank.DisconnectMenu();
  fPopupPatch.DisconnectMenu();
  // The default item is a member button, and members are destroyed before the base class
  // destructor runs, so the base must forget it first.
  if (GetDefaultItem() != nullptr) SetDefaultItem(nullptr);
}

bool CDialogSavePatchInSynth::IsActive(TPortNumber port) {
  return CPortManager::gManager != nullptr && CPortManager::gManager->IsPortActive(port);
}

bool CDialogSavePatchInSynth::HasFocus() {
  return CPortManager::gManager != nullptr && CPortManager::gManager->DoesSlotFocusExist();
}

void CDialogSavePatchInSynth::BuildSynthName() {
  if (!IsActive(fPort)) return;
  const std::string text = "In Synth:  " + CPortManager::gManager->GetSynth(fPort)->GetSynthName();
  fStaticTextSynth.SetString(text.c_str());
}

void CDialogSavePatchInSynth::BuildBankPopup() {
  CPortManager* manager = CPortManager::gManager;
  if (manager == nullptr || manager->GetActivePortCount() == 0) {
    TryClosing();
    return;
  }
  // The synthesizer of the patch window that opened the dialog, which the
  // slot to store belongs to; the focused one only when that one is gone
  // (the focus may lie on another synthesizer than the window's).
  if (!manager->IsPortActive(fPort) && manager->DoesSlotFocusExist()) {
    fPort = manager->GetFocusedPort();
    BuildSynthName();
  }
  // Emptied before the port is checked, so an inactive port leaves an empty menu and not the banks
  // of another synthesizer.
  fMenuBank.DeleteAllItems();
  if (!manager->IsPortActive(fPort)) return;
  const unsigned char banks = manager->GetFlashData(fPort)->kBankCount;
  for (unsigned bank = 0; bank < banks; ++bank) {
    // Titles count from 1 and indices from 0: "Bank 3" is item 2, and that index is later used as
    // the bank number.
    fMenuBank.AppendItem(("Bank " + std::to_string(bank + 1)).c_str(), kItemCommand);
  }
}

void CDialogSavePatchInSynth::BuildPatchPopup() {
  CPortManager* manager = CPortManager::gManager;
  if (manager == nullptr || manager->GetActivePortCount() == 0 || !manager->IsPortActive(fPort)) {
    TryClosing();
    return;
  }
  fMenuPatch.DeleteAllItems();
  const CFlashData::TNameList& names =
      manager->GetFlashData(fPort)->GetBank(TFlashBank(static_cast<unsigned char>(fBankIndex)));
  // A program missing from the name list is shown as unused but still gets an item. With no gaps
  // the menu index equals the program number, so item 0 is titled "1" and item 98 is titled "99".
  for (uint32_t program = 0; program < kProgramCount; ++program) {
    const auto found = names.find(TFlashProgram(static_cast<unsigned char>(program)));
    const std::string title =
        std::to_string(program + 1) + "  " + (found != names.end() ? found->second : std::string("Unused Patch"));
    fMenuPatch.AppendItem(title.c_str(), kItemCommand);
  }
}

void CDialogSavePatchInSynth::HandleChangeRequests() {
  int16_t index = 0;
  if (fPopupBank.GetRequestedSelection(&index) && index >= 0) {
    fPopupBank.SetSelectedIndex(index);
    // The index is set first because BuildPatchPopup reads it. The program choice returns to the
    // first entry, and the pop-up is told that its connected menu has new contents before an item
    // is selected in it.
    fBankIndex = static_cast<uint32_t>(index);
    BuildPatchPopup();
    fPatchIndex = 0;
    fPopupPatch.MenuChanged();
    fPopupPatch.SetSelectedIndex(0);
  }
  if (fPopupPatch.GetRequestedSelection(&index) && index >= 0) {
    fPopupPatch.SetSelectedIndex(index);
    fPatchIndex = static_cast<uint32_t>(index);
  }
  if (fButtonSave.IsActionRequested()) ApplySave();
  if (fButtonCancel.IsActionRequested()) TryClosing();
  CModalDialog::HandleChangeRequests();
}

void CDialogSavePatchInSynth::SetupState() {
  // The synthesizer going away closes the dialog, whether or not another
  // one holds the focus.
  if (!IsActive(fPort)) TryClosing();
  CModalDialog::SetupState();
}

void CDialogSavePatchInSynth::Idle() {
  CModalDialog::Idle();
  if (!HasFocus() || !IsActive(fPort)) return;
  CPortManager* manager = CPortManager::gManager;
  // While the synthesizer is locked, as with no focus or an inactive port above, fSaveAction keeps
  // its value and a later idle call tries again. This holds back both the sending and the check
  // for the result.
  if (manager->GetSynth(fPort)->IsSynthLocked()) return;
  if (fSaveAction == kSave) {
    CFlashData* flash = manager->GetFlashData(fPort);
    // Cleared before the command goes out, so that a failure left by an earlier action is not
    // reported as the result of this one.
    flash->fLastResult = CFlashData::kNoResult;
    CFlashEntry place;
    // The indices are limited before they are narrowed to unsigned char. Program 98 is the last of
    // the kProgramCount entries, which count from 0.
    place.fBank = TFlashBank(static_cast<unsigned char>(std::min<uint32_t>(fBankIndex, 8)));
    place.fProgram = TFlashProgram(static_cast<unsigned char>(std::min<uint32_t>(fPatchIndex, 98)));
    flash->StorePatch(place, fSlot);
    fSaveAction = kWaitForResult;
  } else if (fSaveAction == kWaitForResult) {
    const CFlashData* flash = manager->GetFlashData(fPort);
    // An action still in progress leaves the state at kWaitForResult, so the next idle call looks
    // again.
    if (flash->fCurrentAction != CFlashData::kNoAction) return;
    // Reset before the alert, so an idle call arriving while the alert is open would not handle
    // the same result twice.
    fSaveAction = kNothing;
    if (flash->fLastResult != CFlashData::kOK && flash->fLastResult != CFlashData::kNoResult) {
      const std::string script = "[WARN][Flash Problem]" + flash->GetLastResultDescription() + "[OK]";
      CAlertBox::DoDefaultAlert(script.c_str());
    }
    TryClosing();
  }
}

void CDialogSavePatchInSynth::Draw() {
  CModalDialog::Draw();
  const CDialogItemInfo* frame = GetDialogItemInfo(8);
  if (frame == nullptr) return;
  CCanvas canvas(GetCanvasSpec());
  DrawInwardMetallicFrame(&canvas, &frame->fRect);
}
