// The slot selection and the store-in-flash dialogs against the simulated
// synthesizer on a loopback port: the slot frames and their names, the
// record's results, "Local" alone, the layout following a synthesizer that
// goes away; the bank and program lists, the remembered choice, storing,
// a refused store and the port going away. Writes dialog-slot.png and
// dialog-saveinsynth.png.

#include "Synth/SynthTestSupport.h"
#include "portable/Dialogs/DialogSavePatchInSynth.h"
#include "portable/Dialogs/DialogSlot.h"
#include "portable/File/PrefManager.h"
// After the simulated synthesizer: Qt's keyword macros would rename its
// slot lists.
#include "Dialogs/DialogTestSupport.h"
#undef slots

namespace {

using namespace NSRavlin;
using simsynth::Model;

// Fixture for the two dialogs that need a synthesizer. Connect or ConnectTwo fills the simulated
// synthesizer, opens the link and hands its further progress to the idle call; from then on the
// turns a test runs move the dialog and the link together. Tests then click controls and read back
// the info record, the simulator's flash or the preferences. A dialog pointer is only compared
// through IsWindow once the window has closed, never followed.
class DialogSlotAndFlashTest : public dialogtest::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // The fixture owns the preferences and lends them out through the global pointer. They must be
    // in place before a dialog is built, because the store dialog takes its remembered bank and
    // program from there.
    fPrefs = std::make_unique<CPrefManager>();
    CPrefManager::gPrefManager = fPrefs.get();
  }
  void TearDown() override {
    // The order matters. The idle callback uses fLink, so it goes first; the windows are deleted
    // while the link and the preferences still exist; and the global pointer is cleared before the
    // object behind it is freed.
    fApp->fOnIdle = nullptr;
    shelltest::DeleteAllWindows();
    fLink.reset();
    CPrefManager::gPrefManager = nullptr;
    fPrefs.reset();
    DialogTest::TearDown();
  }
  void Connect(Model model = Model::kRack) {
    // The names and flash entries are written before Open, so they are already there when the
    // first exchange reads the synthesizer. Settled then marks the end of that exchange, and a
    // dialog opened afterwards finds complete data.
    fLink = std::make_unique<synthtest::SynthLink>(model);
    simsynth::SynthState& state = fLink->fSim.State();
    state.settings.name = "Stage";
    state.slots[0].patch.name = "Lead";
    // The small model has a single slot and a single bank, so the entries for slot C and for bank
    // 2 are made only where these exist.
    if (state.SlotCount() > 2) state.slots[2].patch.name = "Bass";
    state.banks[0][0] = simsynth::FlashEntry{true, "Strings", {}};
    state.banks[0][5] = simsynth::FlashEntry{true, "Brass", {}};
    if (state.BankCount() > 1) state.banks[1][0] = simsynth::FlashEntry{true, "Organ", {}};
    fLink->Open();
    ASSERT_TRUE(fLink->RunUntil([&] { return fLink->Settled(); }));
    // Installed only after the link has settled: RunUntil drives the link up to here, the idle
    // call from here on. Without Step in the callback a store would never get its answer while a
    // dialog waits.
    fApp->fOnIdle = [this] {
      AnswerAlert();
      fLink->Step();
    };
  }
  // The rack "Stage" on port 0, the small model "Solo" on port 1 holding
  // "Pad" in its slot; the focus on the rack's slot A.
  void ConnectTwo() {
    const Model second = Model::kSmall;
    fLink = std::make_unique<synthtest::SynthLink>(Model::kRack, 1, &second);
    fLink->fSim.State().settings.name = "Stage";
    fLink->fSim.State().slots[0].patch.name = "Lead";
    simsynth::SynthState& small = fLink->fSecondSim->State();
    small.settings.name = "Solo";
    small.slots[0].patch.name = "Pad";
    // The rack gets no flash entry here, unlike in Connect. The test that stores to the small
    // model relies on this, since it takes any used entry in the rack's flash for a stray write.
    small.banks[0][3] = simsynth::FlashEntry{true, "Choir", {}};
    fLink->Open();
    fLink->OpenSecond();
    ASSERT_TRUE(fLink->RunUntil([&] { return fLink->Settled(0) && fLink->Settled(1); }));
    fLink->fManager->SetFocusedSlot(TPortNumber(0), TSlotNumber(0));
    fApp->fOnIdle = [this] {
      AnswerAlert();
      fLink->Step();
    };
  }
  static std::string Shown(const CStaticTextView& view) {
    // Zeroed, so that a view which writes nothing reads as an empty string.
    char text[1001] = {};
    view.GetString(text);
    return text;
  }
  static std::string Label(const CRadioButtonView* button) {
    char text[256] = {};
    button->MacGetControlTitle(text);
    return text;
  }
  // The index counts from 0 while the item texts count from 1: index 5 of the program list reads
  // "6  Brass".
  static std::string Item(const CMenu& menu, uint16_t index) {
    CMenuItemInfo info;
    menu.GetItemInfo(index, &info);
    return info.fName;
  }
  // The dialog writes its result into info when it closes, so info has to outlive it. The tests
  // keep info on their own stack and therefore close the dialog before they return, as TearDown
  // would come too late.
  CDialogSlot* OpenSlot(CDialogSlot::CDialogSlotInfo& info) {
    auto* dialog = new CDialogSlot(info);
    dialog->PrimeAtCentre();
    Turns(2);
    // Forces the pending setup through at once, so a test can read labels, rectangles and enabled
    // states straight after this call.
    CABCApplication::ForceSetup();
    return dialog;
  }

  std::unique_ptr<CPrefManager> fPrefs;
  // Stays null in a test that does not connect, which is how a program without a synthesizer is
  // set up.
  std::unique_ptr<synthtest::SynthLink> fLink;
};

// ------------------------------------------------------------ slot selection

TEST_F(DialogSlotAndFlashTest, EachSlotOfTheSynthesizerWithItsPatchName) {
  Connect();
  // The second argument decides whether there is an Upload button at all. With false,
  // fButtonUpload stays null, as the small model's test checks.
  CDialogSlot::CDialogSlotInfo info("My patch", true);
  CDialogSlot* dialog = OpenSlot(info);
  char title[256];
  dialog->GetTitle(title);
  EXPECT_STREQ(title, "Slot Selection - My patch");
  const char* labels[] = {"Slot A", "Slot B", "Slot C", "Slot D"};
  for (int s = 0; s < 4; ++s) EXPECT_EQ(Label(dialog->fRadioButtons[0][s]), labels[s]);
  EXPECT_EQ(Label(dialog->fVirtualRadioBut), "Local");
  // Four slots and "Local" form one group, so choosing any of them clears the others across the
  // frames.
  EXPECT_EQ(dialog->fRadioButtonGroup->GetCount(), 5);
  EXPECT_EQ(Shown(*dialog->fPatchNames[0][0]), "Lead");
  EXPECT_EQ(Shown(*dialog->fPatchNames[0][2]), "Bass");
  char frame[256] = {};
  dialog->fGroupBox[0]->GetTitle(frame);
  // rfind with position 0 matches only at the start, so this checks the prefix and leaves the rest
  // of the title open.
  EXPECT_EQ(std::string(frame).rfind("Port 1: ", 0), 0u) << frame;
  EXPECT_EQ(dialog->fGroupBox[1], nullptr);
  // The focused slot (A) is preselected; Upload is offered and enabled.
  EXPECT_EQ(dialog->fSelectedButton, 0);
  ASSERT_NE(dialog->fButtonUpload, nullptr);
  EXPECT_TRUE(dialog->fButtonUpload->IsEnabled());
  WritePicture(dialog, "dialog-slot.png");

  // Slot C differs from the preselected slot A, so the 2 read from the record below can only come
  // from this click.
  Click(dialog, *dialog->fRadioButtons[0][2]);
  Click(dialog, dialog->fButtonOK);
  EXPECT_TRUE(Turn([&] { return !CABCWindow::IsWindow(dialog); }));
  EXPECT_TRUE(info.IsOK());
  EXPECT_FALSE(info.IsLocalSelected());
  EXPECT_EQ(int(info.GetSelectedPort()), 0);
  EXPECT_EQ(int(info.GetSelectedSlot()), 2);
}

TEST_F(DialogSlotAndFlashTest, ARenamedPatchLeavesNothingOfTheOldNameOnScreen) {
  Connect();
  CDialogSlot::CDialogSlotInfo info("x", false);
  CDialogSlot* dialog = OpenSlot(info);
  auto paint = [&] {
    CABCApplication::ForceSetup();
    dialog->ForcePaint();
    return dialog->MacGetGrafPort()->ToImage();
  };
  // The rectangle is taken while the long name is shown; it bounds the area that the old name may
  // have covered.
  const CLocalRect text = dialog->fPatchNames[0][0]->GetRect();
  // This first paint puts "Lead" into the image. Without it there would be no old pixels to erase
  // and the check below would prove nothing.
  paint();
  // The name is changed directly in the program's own patch, without a message from the
  // synthesizer. The dialog has to notice the change during its next setup.
  fLink->fPatches.InSlot(*fLink->Synth(), 0)->fName = "I";
  const QImage after = paint();
  ASSERT_EQ(Shown(*dialog->fPatchNames[0][0]), "I");
  // Right of the short new name only the background is left.
  const QRgb background = after.pixel(text.fRight - 1, text.fTop + 1);
  int stray = 0;
  // The scan starts 12 pixels from the left edge, past the narrow "I". Each comparison adds 0 or
  // 1, so stray is the number of pixels that differ from the background.
  for (int y = text.fTop; y < text.fBottom; ++y) {
    for (int x = text.fLeft + 12; x < text.fRight; ++x) stray += after.pixel(x, y) != background;
  }
  EXPECT_EQ(stray, 0);
  dialog->TryClosing();
  info.SetNotCancel();
  Turns(2);
}

TEST_F(DialogSlotAndFlashTest, LocalDisablesUploadAndCancelLeavesTheRecord) {
  Connect();
  CDialogSlot::CDialogSlotInfo info("", true);
  CDialogSlot* dialog = OpenSlot(info);
  char title[256];
  dialog->GetTitle(title);
  // With an empty patch name the title loses the separator too, not just the name.
  EXPECT_STREQ(title, "Slot Selection");
  Click(dialog, *dialog->fVirtualRadioBut);
  CABCApplication::ForceSetup();
  EXPECT_EQ(dialog->fSelectedPort, CDialogSlot::kLocalPort);
  EXPECT_FALSE(dialog->fButtonUpload->IsEnabled());
  // Cancel comes after a changed selection, so the dialog's fSelectedPort and the record are
  // separate: the record is written by OK only, and keeps the values its constructor gave it.
  Click(dialog, dialog->fButtonCancel);
  EXPECT_TRUE(Turn([&] { return !CABCWindow::IsWindow(dialog); }));
  EXPECT_TRUE(info.IsCancel());
  EXPECT_TRUE(info.IsLocalSelected());  // as it was made
  EXPECT_EQ(int(info.GetSelectedSlot()), 0);
}

TEST_F(DialogSlotAndFlashTest, TheSmallModelHasOneSlotCalledSlot) {
  Connect(Model::kSmall);
  CDialogSlot::CDialogSlotInfo info("x", false);
  CDialogSlot* dialog = OpenSlot(info);
  EXPECT_EQ(Label(dialog->fRadioButtons[0][0]), "Slot");
  EXPECT_EQ(dialog->fRadioButtons[0][1], nullptr);
  EXPECT_EQ(dialog->fButtonUpload, nullptr);
  // No radio button is clicked first; OK returns the preselected slot, the only one this model
  // has.
  Click(dialog, dialog->fButtonOK);
  EXPECT_TRUE(Turn([&] { return !CABCWindow::IsWindow(dialog); }));
  EXPECT_EQ(int(info.GetSelectedSlot()), 0);
  EXPECT_FALSE(info.IsLocalSelected());
}

TEST_F(DialogSlotAndFlashTest, WithoutASynthesizerOnlyLocalIsOffered) {
  // No Connect here, so there is no port to draw a frame for. "Local" is then the sole choice and
  // is preselected, and OK must still give a usable result.
  CDialogSlot::CDialogSlotInfo info("x", true);
  CDialogSlot* dialog = OpenSlot(info);
  EXPECT_EQ(dialog->fRadioButtonGroup->GetCount(), 1);
  // With no frame above it, "Local" moves to the top left of the dialog and the width falls to its
  // minimum layout. These numbers pin that layout.
  EXPECT_EQ(dialog->fVirtualRadioBut->GetRect().fLeft, 15);
  EXPECT_EQ(dialog->fVirtualRadioBut->GetRect().fTop, 16);
  EXPECT_EQ(dialog->GetInnerRect().GetWidth(), 283);
  EXPECT_FALSE(dialog->fButtonUpload->IsEnabled());
  Click(dialog, dialog->fButtonOK);
  EXPECT_TRUE(Turn([&] { return !CABCWindow::IsWindow(dialog); }));
  EXPECT_TRUE(info.IsOK());
  EXPECT_TRUE(info.IsLocalSelected());
}

TEST_F(DialogSlotAndFlashTest, ASynthesizerGoingAwayTakesItsFrameAndTheSelectionGoesToLocal) {
  Connect();
  CDialogSlot::CDialogSlotInfo info("x", false);
  CDialogSlot* dialog = OpenSlot(info);
  // Slot D is selected on purpose, so that the selection points into the frame which is about to
  // vanish.
  Click(dialog, *dialog->fRadioButtons[0][3]);
  // Read before the port goes, as the layout that follows overwrites it.
  const int16_t tall = dialog->GetInnerRect().GetHeight();
  fLink->fManager->DestroyPort(0);
  // The dialog rebuilds its frames during setup, so the lost port shows up here without a turn of
  // the event loop.
  CABCApplication::ForceSetup();
  EXPECT_EQ(dialog->fGroupBox[0], nullptr);
  EXPECT_EQ(dialog->fSelectedPort, CDialogSlot::kLocalPort);
  EXPECT_LT(dialog->GetInnerRect().GetHeight(), tall);
  Click(dialog, dialog->fButtonOK);
  EXPECT_TRUE(Turn([&] { return !CABCWindow::IsWindow(dialog); }));
  EXPECT_TRUE(info.IsLocalSelected());
}

// ---------------------------------------------------------- store in flash

TEST_F(DialogSlotAndFlashTest, TheListsShowTheBanksAndTheNamesStoredThere) {
  Connect();
  auto* dialog = new CDialogSavePatchInSynth("Lead", TPortNumber(0), TSlotNumber(0));
  dialog->Prime();
  Turns(2);
  EXPECT_EQ(Shown(dialog->fStaticTextPatchName), "Save  \"Lead\"");
  EXPECT_EQ(Shown(dialog->fStaticTextSynth), "In Synth:  Stage");
  // The rack has 9 banks of 99 programs, so the last valid indexes are 8 and 98. A program with no
  // flash entry is still listed, as "Unused Patch".
  EXPECT_EQ(dialog->fMenuBank.CountItems(), 9);
  EXPECT_EQ(Item(dialog->fMenuBank, 8), "Bank 9");
  EXPECT_EQ(dialog->fMenuPatch.CountItems(), 99);
  EXPECT_EQ(Item(dialog->fMenuPatch, 0), "1  Strings");
  EXPECT_EQ(Item(dialog->fMenuPatch, 5), "6  Brass");
  EXPECT_EQ(Item(dialog->fMenuPatch, 98), "99  Unused Patch");
  WritePicture(dialog, "dialog-saveinsynth.png");

  // A program other than the first is chosen before the bank changes; otherwise the return to
  // index 0 could not be told from no change.
  dialog->fPopupPatch.RequestIndex(7);
  // A request takes effect during the turns that follow, not within RequestIndex.
  Turns(2);
  EXPECT_EQ(dialog->fPatchIndex, 7u);
  dialog->fPopupBank.RequestIndex(1);
  Turns(2);
  EXPECT_EQ(dialog->fBankIndex, 1u);
  EXPECT_EQ(dialog->fPatchIndex, 0u) << "a new bank starts at program 1";
  EXPECT_EQ(dialog->fPopupPatch.GetSelectedIndex(), 0);
  EXPECT_EQ(Item(dialog->fMenuPatch, 0), "1  Organ");
  Click(dialog, dialog->fButtonCancel);
  EXPECT_TRUE(Turn([&] { return !CABCWindow::IsWindow(dialog); }));
  // The choice is remembered even though the dialog was cancelled: bank index 1 and the program
  // index 0 set by the bank change.
  EXPECT_EQ(fPrefs->fPrefData.fDialogSaveInSynthBank, 1);
  EXPECT_EQ(fPrefs->fPrefData.fDialogSaveInSynthProgram, 0);
}

TEST_F(DialogSlotAndFlashTest, SaveStoresTheSlotsPatchAndClosesSilently) {
  Connect();
  // Set before the dialog is built, which is when it reads them. Both are indexes, so 2 and 41
  // stand for bank 3, program 42, and address banks[2][41] in the simulator directly.
  fPrefs->fPrefData.fDialogSaveInSynthBank = 2;
  fPrefs->fPrefData.fDialogSaveInSynthProgram = 41;
  auto* dialog = new CDialogSavePatchInSynth("Lead", TPortNumber(0), TSlotNumber(0));
  dialog->Prime();
  Turns(2);
  EXPECT_EQ(dialog->fPopupBank.GetSelectedIndex(), 2);
  EXPECT_EQ(dialog->fPopupPatch.GetSelectedIndex(), 41);
  Click(dialog, dialog->fButtonSave);
  // The dialog stays open until the synthesizer has answered, and the answer needs many idle
  // calls, hence the higher limit of 400.
  EXPECT_TRUE(Turn([&] { return !CABCWindow::IsWindow(dialog); }, 400));
  const simsynth::FlashEntry& stored = fLink->fSim.State().banks[2][41];
  EXPECT_TRUE(stored.used);
  EXPECT_EQ(stored.name, "Lead");
  EXPECT_TRUE(fAlertTitles.empty());
  EXPECT_EQ(fPrefs->fPrefData.fDialogSaveInSynthProgram, 41);
}

TEST_F(DialogSlotAndFlashTest, ARefusedStoreIsShownInAnAlert) {
  Connect();
  // Set after Connect, so only the store meets the protection. The dialog must close on a refusal
  // as well, leaving the alert as the one sign of failure.
  fLink->fSim.State().memoryProtect = true;
  auto* dialog = new CDialogSavePatchInSynth("Lead", TPortNumber(0), TSlotNumber(0));
  dialog->Prime();
  Turns(2);
  Click(dialog, dialog->fButtonSave);
  EXPECT_TRUE(Turn([&] { return !CABCWindow::IsWindow(dialog); }, 400));
  EXPECT_EQ(fAlertTitles, std::vector<std::string>{"Flash Problem"});
  // The entry made by Connect must still carry its old name, not "Lead".
  EXPECT_FALSE(fLink->fSim.State().banks[0][0].name != "Strings");
}

// The patch window of the small model's slot opens the dialog while the
// focus lies on the rack: name, lists, store and the wait for its answer
// all belong to the small model, and the rack's flash stays as it was.
TEST_F(DialogSlotAndFlashTest, TheWindowsSynthesizerIsStoredToWhereverTheFocusIs) {
  ConnectTwo();
  // Makes sure the precondition holds: the focus is on port 0 while the dialog is opened for port
  // 1.
  ASSERT_EQ(fLink->fManager->GetFocusedPort(), TPortNumber(0));
  auto* dialog = new CDialogSavePatchInSynth("Pad", TPortNumber(1), TSlotNumber(0));
  dialog->Prime();
  Turns(2);
  EXPECT_EQ(Shown(dialog->fStaticTextSynth), "In Synth:  Solo");
  EXPECT_EQ(dialog->fMenuBank.CountItems(), 1) << "the small model has one bank";
  EXPECT_EQ(Item(dialog->fMenuPatch, 3), "4  Choir");
  dialog->fPopupPatch.RequestIndex(7);
  Turns(2);
  Click(dialog, dialog->fButtonSave);
  EXPECT_TRUE(Turn([&] { return !CABCWindow::IsWindow(dialog); }, 400));
  const simsynth::FlashEntry& stored = fLink->fSecondSim->State().banks[0][7];
  EXPECT_TRUE(stored.used);
  EXPECT_EQ(stored.name, "Pad");
  // Every bank is searched, not just index 7, so a store sent to the rack is found wherever it
  // lands.
  for (const auto& bank : fLink->fSim.State().banks)
    for (const simsynth::FlashEntry& entry : bank) EXPECT_FALSE(entry.used) << "the rack's flash got " << entry.name;
  EXPECT_TRUE(fAlertTitles.empty());
}

TEST_F(DialogSlotAndFlashTest, ARememberedBankTheSmallModelLacksFallsBackToBankOne) {
  Connect(Model::kSmall);
  // Bank index 4 does not exist on a model with one bank. The remembered program goes with it, so
  // both indexes restart at 0 rather than pairing bank 1 with an unrelated program.
  fPrefs->fPrefData.fDialogSaveInSynthBank = 4;
  fPrefs->fPrefData.fDialogSaveInSynthProgram = 120;
  auto* dialog = new CDialogSavePatchInSynth("Lead", TPortNumber(0), TSlotNumber(0));
  dialog->Prime();
  Turns(2);
  EXPECT_EQ(dialog->fMenuBank.CountItems(), 1);
  EXPECT_EQ(dialog->fBankIndex, 0u);
  EXPECT_EQ(dialog->fPatchIndex, 0u);
  // The second half of the test: with its port gone the dialog closes by itself, with no button
  // clicked and no alert.
  fLink->fManager->DestroyPort(0);
  CABCApplication::ForceSetup();
  EXPECT_TRUE(Turn([&] { return !CABCWindow::IsWindow(dialog); }));
  EXPECT_TRUE(fAlertTitles.empty());
}

}  // namespace
