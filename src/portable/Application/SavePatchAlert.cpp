/*
 * Sets up the not-saved alert and turns the pressed button into an answer. The constructor stores
 * the address of the caller's variable, which must therefore outlive the alert, and
 * HandleChangeRequests writes through it before asking the dialog to close. GetButton is the one
 * mapping from answers to buttons.
 */
#include "portable/Application/SavePatchAlert.h"

#include "Core/Interface/PortApplication.h"

using namespace NSRavlin;

CSavePatchAlert::CSavePatchAlert(const std::string& name, bool allowSaveNone, EAnswer& answer)
    : CModalDialog(CApplication::Get(), kNoContextHelp, kResourceID),
      fOK(GetRootView(), GetDialogItemInfo(1)),
      fCancel(GetRootView(), GetDialogItemInfo(2)),
      fNoAll(GetRootView(), GetDialogItemInfo(3)),
      fNo(GetRootView(), GetDialogItemInfo(4)),
      fText(GetRootView(), GetDialogItemInfo(5)),
      fIcon(GetRootView(), GetDialogItemInfo(6)),
      fAnswer(&answer) {
  answer = CPatchWindowDialogsABC::kSaveThis;
  fIcon.SetIcon(CIconView::kWarnIcon);
  // Without allowSaveNone the button stays visible but cannot be pressed.
  fNoAll.SetEnabled(allowSaveNone);
  fText.SetString(MakeText(name).c_str());
  AddToEndOfTabOrder(&fOK);
  AddToEndOfTabOrder(&fNo);
  AddToEndOfTabOrder(&fNoAll);
  AddToEndOfTabOrder(&fCancel);
  SetDefaultItem(&fOK);
  SetCancelItem(&fCancel);
  SetFocusView(&fOK);
}

CSavePatchAlert::~CSavePatchAlert() = default;

CPushButtonView& CSavePatchAlert::GetButton(EAnswer answer) {
  switch (answer) {
    case CPatchWindowDialogsABC::kDontSave: return fNo;
    case CPatchWindowDialogsABC::kSaveNone: return fNoAll;
    case CPatchWindowDialogsABC::kCancel: return fCancel;
    // Save-this lands here, as would a value outside the enumeration.
    default: return fOK;
  }
}

void CSavePatchAlert::HandleChangeRequests() {
  CModalDialog::HandleChangeRequests();
  // The first requested button in this order wins, and the return limits a pass to one answer.
  for (EAnswer answer : {CPatchWindowDialogsABC::kSaveThis, CPatchWindowDialogsABC::kCancel,
                         CPatchWindowDialogsABC::kDontSave, CPatchWindowDialogsABC::kSaveNone}) {
    if (!GetButton(answer).IsActionRequested()) continue;
    *fAnswer = answer;
    TryClosing();
    return;
  }
}
