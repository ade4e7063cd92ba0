// The synth settings dialog against the simulated synthesizer on a
// loopback port: edits sent once from the idle call, clipping of typed
// numbers, Cancel sending back the first values, the small model, the
// synthesizer's own change winning, the port going away, and the settings
// the dialog does not show (routes, channels of slots whose MIDI is off)
// kept as the synthesizer reported them. Writes dialog-synthsettings.png.

#include "Synth/SynthTestSupport.h"
#include "portable/Dialogs/DialogSynthSettings.h"
// After the simulated synthesizer: Qt's keyword macros would rename its
// slot lists.
#include "Dialogs/DialogTestSupport.h"
#undef slots

namespace {

using namespace NSRavlin;
using simsynth::Model;
namespace id = simsynth::id;

// Fixture for the settings dialog. Connect gives the simulator known settings and keeps a copy in
// fOriginal; Open shows the dialog and notes the length of the simulator's log. Tests edit
// controls, let the idle call carry the changes over the link, then compare the simulator's
// settings with the copy and count the dumps logged since the noted position.
class DialogSynthSettingsTest : public dialogtest::DialogTest {
 protected:
  void TearDown() override {
    // The callback uses fLink, so it is removed before the link is freed, and the windows go while
    // the link still exists.
    fApp->fOnIdle = nullptr;
    shelltest::DeleteAllWindows();
    fLink.reset();
    DialogTest::TearDown();
  }

  // The synthesizer reports routes of its own and a slot whose MIDI is off
  // (the wire carries no channel for it).
  void Connect(Model model = Model::kRack) {
    fLink = std::make_unique<synthtest::SynthLink>(model);
    simsynth::SynthSettings& settings = fLink->fSim.State().settings;
    settings.name = "Stage";
    // Each slot holds its channel, whether MIDI is on, and its routes. Channels count from 0 here
    // and from 1 in the dialog, so the 2 of slot C is shown as "3".
    settings.slots[0] = {0, true, {3, 2, 1, 0}};
    settings.slots[1] = {0, false, {1, 1, 1, 1}};
    settings.slots[2] = {2, true, {0, 1, 2, 3}};
    settings.slots[3] = {3, true, {2, 3, 0, 1}};
    // Copied before the link opens, so nothing the program sends can have altered it.
    fOriginal = settings;
    fLink->Open();
    ASSERT_TRUE(fLink->RunUntil([&] { return fLink->Settled(); }));
    fApp->fOnIdle = [this] { fLink->Step(); };
  }
  CDialogSynthSettings* Open() {
    auto* dialog = new CDialogSynthSettings(0);
    dialog->PrimeAtCentre();
    // Noted after the dialog is up, so the traffic of connecting is not counted as the dialog's.
    fFrom = fLink->fSim.Log().size();
    return dialog;
  }
  // Settings dumps the synthesizer received since the dialog opened.
  int DumpsSent() const {
    int count = 0;
    const auto& log = fLink->fSim.Log();
    for (size_t i = fFrom; i < log.size(); ++i) {
      // One log entry can carry several bodies, so each is looked at. The frame test comes first
      // and keeps body[0] from being read for entries that are not frames.
      for (const simsynth::Bytes& body : log[i].bodies) count += log[i].frame && body[0] == id::kSynthDataDump;
    }
    return count;
  }
  // Starts the count afresh in the middle of a test, so that earlier edits do not count towards
  // the step being checked.
  void MarkSent() { fFrom = fLink->fSim.Log().size(); }
  const simsynth::SynthSettings& Sim() const { return fLink->fSim.State().settings; }
  static std::string Shown(const CStaticTextView& view) {
    char text[1001] = {};
    view.GetString(text);
    return text;
  }
  static std::string Shown(const CSingleLineTextEditView& view) {
    char text[256] = {};
    view.GetString(text);
    return text;
  }

  std::unique_ptr<synthtest::SynthLink> fLink;
  simsynth::SynthSettings fOriginal;
  // Index of the first log entry that DumpsSent looks at.
  size_t fFrom = 0;
};

TEST_F(DialogSynthSettingsTest, ItOpensOnTheSynthesizersValuesAndSendsNothingUnasked) {
  Connect();
  CDialogSynthSettings* dialog = Open();
  // Several idle calls pass without an edit, since changes are sent from there: a dialog that
  // wrongly saw a difference would have sent it by now.
  Turns(20);
  EXPECT_EQ(DumpsSent(), 0);  // the routes it does not show are no change
  char title[256];
  dialog->GetTitle(title);
  EXPECT_STREQ(title, "Synth settings, port 1");
  EXPECT_EQ(Shown(dialog->fNameEdit), "Stage");
  EXPECT_EQ(Shown(dialog->fMasterTuneHertz), "440.00Hz");
  EXPECT_EQ(Shown(dialog->fMidiChannelB.fEdit), "2");  // MIDI off: the default channel stays
  EXPECT_FALSE(dialog->fMidiChannelB.fCheck.IsChecked());
  EXPECT_EQ(Shown(dialog->fMidiChannelC.fEdit), "3");
  EXPECT_EQ(dialog->GetDefaultItem(), &dialog->fButtonOK);
  EXPECT_EQ(dialog->GetCancelItem(), &dialog->fButtonCancel);
  WritePicture(dialog, "dialog-synthsettings.png");

  // OK without a change closes at the next idle call, sending nothing.
  Click(dialog, dialog->fButtonOK);
  EXPECT_TRUE(Turn([&] { return !CABCWindow::IsWindow(dialog); }));
  EXPECT_EQ(DumpsSent(), 0);
}

TEST_F(DialogSynthSettingsTest, MasterTuneSendsOneDumpAndShowsTheFrequency) {
  Connect();
  CDialogSynthSettings* dialog = Open();
  Enter(dialog, dialog->fMasterTuneEdit, "100");
  // Waits for the dump to arrive and for the lock to be released, as a further dump could be held
  // back while the synthesizer is locked. The ten turns after it give a repeated dump time to show
  // up.
  EXPECT_TRUE(Turn([&] { return DumpsSent() > 0 && !fLink->Synth()->IsSynthLocked(); }));
  Turns(10);
  EXPECT_EQ(DumpsSent(), 1);
  EXPECT_EQ(Sim().masterTune, 100);
  // The tuning is in cents, hundredths of a semitone: 440 * 2^(100/1200) = 466.16.
  EXPECT_EQ(Shown(dialog->fMasterTuneHertz), "466.16Hz");
  // The routes and the switched-off slot's channel are the synthesizer's.
  EXPECT_EQ(Sim().slots, fOriginal.slots);
}

TEST_F(DialogSynthSettingsTest, TypedNumbersAreClippedToTheirRanges) {
  Connect();
  CDialogSynthSettings* dialog = Open();
  const struct {
    CSingleLineNumberEditView* field;
    const char* typed;
    // Points at the dialog's own field, which already holds the clipped number when Enter returns;
    // no turn is needed before the check.
    const int16_t* value;
    int16_t expected;
  } cases[] = {
      {&dialog->fClockRateEdit, "250", &dialog->fClockRate, 239},
      {&dialog->fClockRateEdit, "3", &dialog->fClockRate, 31},
      {&dialog->fClockSyncEdit, "40", &dialog->fClockSync, 32},
      {&dialog->fMasterTuneEdit, "-250", &dialog->fMasterTune, -100},
      {&dialog->fMidiInVelMaxEdit, "200", &dialog->fMidiInVelMax, 127},
      {&dialog->fMidiChannelA.fEdit, "17", &dialog->fMidiChannel[0], 16},
      {&dialog->fMidiChannelA.fEdit, "0", &dialog->fMidiChannel[0], 1},
  };
  // The rows run in order on one dialog, so the last row for a field decides what is sent: clock
  // rate 31 and channel 1, which is 0 on the wire.
  for (const auto& c : cases) {
    Enter(dialog, *c.field, c.typed);
    EXPECT_EQ(*c.value, c.expected) << c.typed;
  }
  // The text of the edit field is corrected later than the value, hence these turns before "32"
  // can be read.
  Turns(4);
  EXPECT_EQ(Shown(dialog->fClockSyncEdit), "32");
  EXPECT_TRUE(Turn([&] { return Sim().clockRate == 31 && Sim().slots[0].channel == 0; }, 100));
}

TEST_F(DialogSynthSettingsTest, CancelSendsOneDumpWithTheFirstValuesThenCloses) {
  Connect();
  CDialogSynthSettings* dialog = Open();
  Enter(dialog, dialog->fMasterTuneEdit, "50");
  Enter(dialog, dialog->fClockRateEdit, "200");
  Click(dialog, dialog->fLocalOffCheck);
  // The edits must have reached the synthesizer before Cancel, or there would be nothing to take
  // back. The check box means "local off", so ticking it makes localOn false.
  EXPECT_TRUE(Turn([&] { return !Sim().localOn && Sim().clockRate == 200; }, 100));
  Turns(10);
  MarkSent();
  Click(dialog, dialog->fButtonCancel);
  EXPECT_TRUE(Turn([&] { return !CABCWindow::IsWindow(dialog); }));
  // The window can be gone while its last dump is still on the way, so the link is run on until
  // the lock is released.
  EXPECT_TRUE(fLink->RunUntil([&] { return !fLink->Synth()->IsSynthLocked(); }));
  EXPECT_EQ(DumpsSent(), 1);
  // Compares the whole settings, so the one dump has to restore the three edited values together
  // and leave the rest alone.
  EXPECT_EQ(Sim(), fOriginal);
}

TEST_F(DialogSynthSettingsTest, ASwitchedOffSlotKeepsItsChannelAndSendsItWhenSwitchedOn) {
  Connect();
  CDialogSynthSettings* dialog = Open();
  // The typed 7 is kept in the dialog only. Ticking the box below makes it part of the settings,
  // and it goes out as 6, counted from 0.
  Enter(dialog, dialog->fMidiChannelB.fEdit, "7");
  Turns(6);
  EXPECT_EQ(DumpsSent(), 0);  // the channel of a slot whose MIDI is off is not sent
  Click(dialog, dialog->fMidiChannelB.fCheck);
  EXPECT_TRUE(Turn([&] { return Sim().slots[1].midiOn; }, 100));
  EXPECT_EQ(Sim().slots[1].channel, 6);
  EXPECT_EQ(Sim().slots[1].routes, fOriginal.slots[1].routes);
}

TEST_F(DialogSynthSettingsTest, TheSmallModelHasOnlySlotAAndNoLocalKeyboardOrPedalSettings) {
  Connect(Model::kSmall);
  CDialogSynthSettings* dialog = Open();
  EXPECT_EQ(dialog->kSlotCount, 1);
  EXPECT_TRUE(dialog->fMidiChannelA.fEdit.IsEnabled());
  EXPECT_TRUE(dialog->fMidiChannelA.fCheck.IsEnabled());
  // The controls of slots B to D still exist on this model and are merely disabled, so they can be
  // examined without a null check.
  for (auto* slot : {&dialog->fMidiChannelB, &dialog->fMidiChannelC, &dialog->fMidiChannelD}) {
    EXPECT_FALSE(slot->fEdit.IsEnabled());
    EXPECT_FALSE(slot->fUpDown.IsEnabled());
    EXPECT_FALSE(slot->fCheck.IsEnabled());
  }
  EXPECT_FALSE(dialog->fLocalOffCheck.IsEnabled());
  EXPECT_FALSE(dialog->fRadioGroupKeybMode.IsEnabled());
  EXPECT_FALSE(dialog->fRadioGroupPedalPolarity.IsEnabled());
  Enter(dialog, dialog->fMidiChannelA.fEdit, "5");
  EXPECT_TRUE(Turn([&] { return Sim().slots[0].channel == 4; }, 100));
}

TEST_F(DialogSynthSettingsTest, ArrowsClearTheFocusExceptTheVelocityMaximums) {
  Connect();
  CDialogSynthSettings* dialog = Open();
  // The focus is put on the name so that both outcomes can be seen: the velocity arrow leaves it
  // there, the tuning arrow takes it away.
  dialog->SetFocusView(&dialog->fNameEdit);
  dialog->fMidiInVelMaxUpDown.RequestChange(-1);
  Turns(3);
  EXPECT_EQ(dialog->fMidiInVelMax, 126);
  EXPECT_EQ(dialog->GetFocusView(), &dialog->fNameEdit);
  dialog->fMasterTuneUpDown.RequestChange(1);
  Turns(3);
  EXPECT_EQ(dialog->fMasterTune, 1);
  EXPECT_NE(dialog->GetFocusView(), &dialog->fNameEdit);
  // One step is one cent: 440 * 2^(1/1200) = 440.25.
  EXPECT_EQ(Shown(dialog->fMasterTuneHertz), "440.25Hz");
}

TEST_F(DialogSynthSettingsTest, TheSynthesizersOwnChangeReplacesTheValues) {
  Connect();
  CDialogSynthSettings* dialog = Open();
  Turns(4);
  fLink->fSim.State().settings.masterTune = -100;
  // The changed settings are sent without being asked for, as if turned on the synthesizer itself.
  // The dialog must adopt them and not send them back, which the count of 0 below confirms.
  fLink->fSim.SendSynthSettings();
  EXPECT_TRUE(Turn([&] { return dialog->fMasterTune == -100; }, 100));
  Turns(6);
  EXPECT_EQ(Shown(dialog->fMasterTuneHertz), "415.30Hz");
  EXPECT_EQ(DumpsSent(), 0);
}

TEST_F(DialogSynthSettingsTest, UnpluggingTheSynthesizerClosesTheDialog) {
  Connect();
  CDialogSynthSettings* dialog = Open();
  Turns(4);
  fLink->fManager->DestroyPort(0);
  // No button is clicked; the dialog notices the lost port in its idle call and closes without an
  // alert.
  EXPECT_TRUE(Turn([&] { return !CABCWindow::IsWindow(dialog); }));
  EXPECT_TRUE(fDialogsApp.fAlerts.empty());
}

TEST_F(DialogSynthSettingsTest, ASendThatFailsClosesTheDialogAndTellsTheUser) {
  // The link fails while sending (out of memory, a port gone wrong).
  class CFailingDialog : public CDialogSynthSettings {
   public:
    CFailingDialog() : CDialogSynthSettings(0) {}
    // Replaces the real send, so the exception comes out of the dialog's own idle handling, just
    // where a failing link would raise it.
    bool SendToSynth(const CSynthDataSystemInfo&) override { throw std::bad_alloc(); }
  };
  Connect();
  auto* dialog = new CFailingDialog;
  dialog->PrimeAtCentre();
  // These turns pass without an edit and therefore without a send; the failure has to come from
  // the edit below.
  Turns(4);
  Enter(dialog, dialog->fMasterTuneEdit, "12");
  EXPECT_TRUE(Turn([&] { return !CABCWindow::IsWindow(dialog); }));
  // Exactly one alert: the dialog must not try the failed send again while it closes.
  EXPECT_EQ(fDialogsApp.fAlerts, std::vector<int32_t>{500128006});
}

TEST(SynthSettingsText, MasterTuneAsAFrequency) {
  // These functions are static, so they are tested without a fixture, dialog or synthesizer.
  EXPECT_EQ(CDialogSynthSettings::MasterTuneText(0), "440.00Hz");
  EXPECT_EQ(CDialogSynthSettings::MasterTuneText(100), "466.16Hz");
  EXPECT_EQ(CDialogSynthSettings::MasterTuneText(-100), "415.30Hz");
  EXPECT_EQ(CDialogSynthSettings::MasterTuneText(1), "440.25Hz");
  EXPECT_TRUE(CDialogSynthSettings::IsAllowedInName(' '));
  // In ASCII '~' follows '}' directly, so this pair marks the upper end of the allowed characters,
  // while the backslash is an exception inside the range.
  EXPECT_TRUE(CDialogSynthSettings::IsAllowedInName('}'));
  EXPECT_FALSE(CDialogSynthSettings::IsAllowedInName('\\'));
  EXPECT_FALSE(CDialogSynthSettings::IsAllowedInName('~'));
}

}  // namespace
