/*
 * Works on member copies of five preferences. The constructor fills the copies,
 * HandleChangeRequests updates them from the controls and shows them again through SetControls,
 * and Save writes them back on OK. Cancel closes without calling Save, so the copies are simply
 * dropped.
 */
#include "portable/Dialogs/DialogOptions.h"

#include "Core/Interface/PortApplication.h"
#include "portable/Dialogs/DialogsApplicationABC.h"
#include "portable/File/PrefManager.h"

using namespace NSRavlin;

CDialogOptions::CDialogOptions()
    : CModalDialog(CApplication::Get(), kNoContextHelp, kResourceID),
      fOK(GetRootView(), GetDialogItemInfo(1)),
      fCancel(GetRootView(), GetDialogItemInfo(2)),
      fGroupCableStyle(GetRootView(), GetDialogItemInfo(3)),
      fRadioGroupCableStyle(&fGroupCableStyle),
      fRadioStyleStraight3D(&fRadioGroupCableStyle, GetDialogItemInfo(4)),
      fRadioStyleCurved3D(&fRadioGroupCableStyle, GetDialogItemInfo(5)),
      fRadioStyleStraight(&fRadioGroupCableStyle, GetDialogItemInfo(6)),
      fRadioStyleCurved(&fRadioGroupCableStyle, GetDialogItemInfo(14)),
      fGroupKnobMode(GetRootView(), GetDialogItemInfo(7)),
      fRadioGroupKnobControl(&fGroupKnobMode),
      fRadioKnobCtrCircular(&fRadioGroupKnobControl, GetDialogItemInfo(8)),
      fRadioKnobCtrHorizontal(&fRadioGroupKnobControl, GetDialogItemInfo(9)),
      fRadioKnobCtrVertical(&fRadioGroupKnobControl, GetDialogItemInfo(10)),
      fCheckAutoUpload(GetRootView(), GetDialogItemInfo(11)),
      fCheckMaximize(GetRootView(), GetDialogItemInfo(12)),
      fCheckRecycle(GetRootView(), GetDialogItemInfo(13)) {
  // The groups can be fitted around their radio buttons here because the initializer list has
  // already built the buttons.
  fRadioGroupCableStyle.AutoPositionToSubViews();
  fRadioGroupKnobControl.AutoPositionToSubViews();
  SetCenterPositionRecommendedByClass();

  AddToEndOfTabOrder(&fOK);
  AddToEndOfTabOrder(&fRadioGroupCableStyle);
  AddToEndOfTabOrder(&fRadioGroupKnobControl);
  AddToEndOfTabOrder(&fCheckAutoUpload);
  AddToEndOfTabOrder(&fCheckMaximize);
  AddToEndOfTabOrder(&fCheckRecycle);
  AddToEndOfTabOrder(&fCancel);
  SetDefaultItem(&fOK);
  SetCancelItem(&fCancel);
  SetFocusView(&fOK);

  // Without a preference manager the copies keep their defaults from the class, 0 and false.
  if (const CPrefManager* prefs = CPrefManager::gPrefManager) {
    fCableStyle = prefs->fPrefData.fCableStyle;
    fKnobControl = prefs->fPrefData.fKnobMode;
    fAutoUpload = prefs->fPrefData.fAutoUpload;
    fMaximize = prefs->fPrefData.fMaximizeWindows;
    fRecycle = prefs->fPrefData.fRecycleWindows;
  }
  SetControls();
}

CDialogOptions::~CDialogOptions() {
  // Members are destroyed before the base class, so the base must not be left pointing at fOK.
  if (GetDefaultItem() != nullptr) SetDefaultItem(nullptr);
}

void CDialogOptions::SetControls() {
  // The stored value is the button's position in its group, with no conversion, so reordering the
  // buttons would change what saved preferences mean.
  fRadioGroupCableStyle.SetPos(fCableStyle);
  fRadioGroupKnobControl.SetPos(fKnobControl);
  fCheckAutoUpload.Check(fAutoUpload);
  fCheckMaximize.Check(fMaximize);
  fCheckRecycle.Check(fRecycle);
}

void CDialogOptions::HandleChangeRequests() {
  int16_t pos = 0;
  if (fRadioGroupCableStyle.GetRequestedChange(&pos)) fCableStyle = pos;
  if (fRadioGroupKnobControl.GetRequestedChange(&pos)) fKnobControl = pos;
  // The box still holds its old state when it reports a click, so the wanted state is the
  // opposite: an unchecked box gives true. SetControls below then makes the box show it.
  if (fCheckAutoUpload.GetRequestedChange()) fAutoUpload = !fCheckAutoUpload.IsChecked();
  if (fCheckMaximize.GetRequestedChange()) fMaximize = !fCheckMaximize.IsChecked();
  if (fCheckRecycle.GetRequestedChange()) fRecycle = !fCheckRecycle.IsChecked();
  SetControls();
  if (fOK.IsActionRequested()) {
    Save();
    TryClosing();
  }
  if (fCancel.IsActionRequested()) TryClosing();
  CModalDialog::HandleChangeRequests();
}

void CDialogOptions::Save() {
  CPrefManager* prefs = CPrefManager::gPrefManager;
  if (prefs == nullptr) return;
  // These two go through setters because they take effect at once; the three switches below are
  // just stored.
  prefs->SetCableStyle(static_cast<int32_t>(fCableStyle));
  prefs->SetKnobMode(static_cast<int32_t>(fKnobControl));
  prefs->fPrefData.fAutoUpload = fAutoUpload;
  prefs->fPrefData.fMaximizeWindows = fMaximize;
  prefs->fPrefData.fRecycleWindows = fRecycle;
  // An exception ends here, so OK still goes on to close the dialog after a failed save.
  try {
    prefs->SaveFile();
  } catch (...) {
    // The options hold for this run; the user learns that they were not kept.
    CDialogsApplicationABC::Get().ActivateAlertBox(kSaveFailedAlert);
  }
}
