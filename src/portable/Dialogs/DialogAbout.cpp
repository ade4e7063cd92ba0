/*
 * Fills the about box from the application object, which supplies picture and version, and closes
 * it on the button. The texts and the button are built from the dialog resource's items, by
 * number.
 */
#include "portable/Dialogs/DialogAbout.h"

#include "Core/Interface/PortApplication.h"
#include "portable/Dialogs/DialogsApplicationABC.h"

using namespace NSRavlin;

CDialogAbout::CDialogAbout()
    : CModalDialog(CApplication::Get(), kNoContextHelp, kResourceID),
      fBitMap(GetRootView(), CDialogsApplicationABC::Get().GetAboutBitmap()),
      fCopyRight(GetRootView(), GetDialogItemInfo(3)),
      fModel(GetRootView(), GetDialogItemInfo(4)),
      fVersion(GetRootView(), GetDialogItemInfo(2)),
      fButtonOK(GetRootView(), GetDialogItemInfo(1)) {
  fModel.SetString("Not for release!");
  fVersion.SetString(VersionText(CDialogsApplicationABC::Get().GetVersion()).c_str());
  SetCenterPositionRecommendedByClass();
}

CDialogAbout::~CDialogAbout() = default;

// The numbers are not padded: 3, 0 and 9 give "V3.09", while 3, 1 and 10 give "V3.110".
std::string CDialogAbout::VersionText(const CRavlinFileVersion& version) {
  return "V" + std::to_string(version.GetMajor()) + "." + std::to_string(version.GetMinor()) +
         std::to_string(version.GetRevision());
}

void CDialogAbout::PositionSubViews() {
  CModalDialog::PositionSubViews();  // the root view fills the window
  const CLocalRect inner = GetInnerRect();
  // Starts empty at the inner corner; SetSize then gives it the picture's 312 by 227.
  CLocalRect picture(inner.fLeft, inner.fTop, 0, 0);
  picture.SetSize(kPictureWidth, kPictureHeight);
  fBitMap.Position(&picture);
}

void CDialogAbout::HandleChangeRequests() {
  if (fButtonOK.IsActionRequested()) TryClosing();
}
