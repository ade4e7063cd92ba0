/*
 * Runs the modal dialogs a patch window asks for and carries their results back to it. Each method
 * makes its dialog with new, places it and blocks in DoModalDialog until it closes. The dialog
 * pointer is not used after that call, so results are read only from variables that outlive the
 * dialog, such as the slot info, the set flag and the alert's answer.
 */
#include "portable/Application/PatchWindowDialogs.h"

#include <algorithm>

#include "Core/Interface/WindowKinds.h"
#include "portable/Application/SavePatchAlert.h"
#include "portable/Cables/PatchView.h"
#include "portable/Dialogs/DialogPatchSettings.h"
#include "portable/Dialogs/DialogSavePatchInSynth.h"
#include "portable/Dialogs/DialogSlot.h"
#include "portable/Dialogs/NameDialog.h"

using namespace NSRavlin;

void CPatchWindowDialogs::RunPatchSettings(CPatchView& window) {
  CPatch* patch = window.GetPatch();
  if (patch == nullptr) return;
  auto* dialog = new CDialogPatchSettings(&window, *patch);
  dialog->PrimeAtCentre();
  CModalDialog::DoModalDialog(dialog);
}

bool CPatchWindowDialogs::RunSlotDialog(CPatchView&, const std::string& flashName, SSlotChoice& choice) {
  CDialogSlot::CDialogSlotInfo info(flashName, false);
  auto* dialog = new CDialogSlot(info);
  dialog->PrimeAtCentre();
  CModalDialog::DoModalDialog(dialog);
  // On cancel the caller's choice is left exactly as it was.
  if (info.IsCancel()) return false;
  choice.fLocal = info.IsLocalSelected();
  // Port and slot are written only for a choice in the synthesizer, so a caller must test fLocal
  // before reading them.
  if (!choice.fLocal) {
    choice.fPort = static_cast<unsigned char>(info.GetSelectedPort());
    choice.fSlot = static_cast<unsigned char>(info.GetSelectedSlot());
  }
  return true;
}

void CPatchWindowDialogs::RunSaveInSynth(CPatchView&, const std::string& flashName, unsigned char port,
                                         unsigned char slot) {
  auto* dialog = new CDialogSavePatchInSynth(flashName, TPortNumber(port), TSlotNumber(slot));
  dialog->PrimeAtCentre();
  CModalDialog::DoModalDialog(dialog);
}

bool CPatchWindowDialogs::RunNameDialog(CPatchView& window, const std::string& title, std::string& name,
                                        std::size_t maxLength, TPixel point) {
  bool set = false;
  // The limit is applied before the narrowing to a byte; a bare cast would turn a maxLength of 300
  // into 44.
  const auto length = static_cast<unsigned char>(std::min<std::size_t>(maxLength, CNameDialog::kMaxMaxLength));
  auto* dialog = new CNameDialog(&window, title, name, length, {point.x, point.y}, set);
  dialog->Prime();
  CModalDialog::DoModalDialog(dialog);
  return set;
}

CPatchWindowDialogsABC::ESaveAnswer CPatchWindowDialogs::RunSaveAlert(const std::string& name, bool allowSaveNone) {
  ESaveAnswer answer = kSaveThis;
  auto* alert = new CSavePatchAlert(name, allowSaveNone, answer);
  alert->PrimeAtCentre();
  CModalDialog::DoModalDialog(alert);
  return answer;
}
