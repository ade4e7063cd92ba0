// The about box: the version built from the application's numbers, the
// model line, the picture at the top left, OK closes it through the event
// layer. Writes dialog-about.png (in the working folder).

#include "Dialogs/DialogTestSupport.h"
#include "portable/Dialogs/DialogAbout.h"

namespace {

using namespace NSRavlin;
using ctltest::RectIs;

class DialogAboutTest : public dialogtest::DialogTest {};

TEST_F(DialogAboutTest, TheVersionRunsMinorAndRevisionTogether) {
  EXPECT_EQ(CDialogAbout::VersionText(CRavlinFileVersion(3, 0, 11)), "V3.011");
  EXPECT_EQ(CDialogAbout::VersionText(CRavlinFileVersion(3, 0, 3)), "V3.03");
  EXPECT_EQ(CDialogAbout::VersionText(CRavlinFileVersion(12, 4, 0)), "V12.40");
}

TEST_F(DialogAboutTest, ItShowsVersionModelAndPictureAndOKClosesIt) {
  auto* dialog = new CDialogAbout;
  dialog->PrimeAtCentre();
  CABCApplication::ForceSetup();
  char text[1001] = {};
  dialog->GetVersionText().GetString(text);
  EXPECT_STREQ(text, "V3.011");
  dialog->GetModelText().GetString(text);
  EXPECT_STREQ(text, "Not for release!");
  EXPECT_EQ(dialog->GetBitmapView().GetBitmapID().GetID(), 317u);
  EXPECT_TRUE(RectIs(dialog->GetBitmapView().GetRect(), 0, 0, 312, 227));
  EXPECT_EQ(dialog->GetDefaultItem(), nullptr);
  EXPECT_EQ(dialog->GetCancelItem(), nullptr);
  WritePicture(dialog, "dialog-about.png");

  int turn = 0;
  fApp->fOnIdle = [&] {
    if (++turn == 2) Click(dialog, dialog->GetOKButton());
    if (turn > 100) dialog->TryClosing();
  };
  CModalDialog::DoModalDialog(dialog);
  EXPECT_LT(turn, 100);
  EXPECT_FALSE(CABCWindow::IsWindow(dialog));
}

}  // namespace
