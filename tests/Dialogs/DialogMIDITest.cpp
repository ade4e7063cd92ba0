// The MIDI setup dialog over the loopback MIDI service with two simulated
// synthesizers: opening ports through Apply and OK, the shared-device
// refusal, a listed device that fails to open, ports left untouched, and
// when Apply is enabled. Writes dialog-midisetup.png.

#include "Synth/SynthTestSupport.h"
#include "portable/Dialogs/DialogMIDI.h"
// After the simulated synthesizer: Qt's keyword macros would rename its
// slot lists.
#include "Dialogs/DialogTestSupport.h"
#undef slots

namespace {

using namespace NSRavlin;
using simsynth::Model;

// Runs the dialog against a port manager whose MIDI service is the loopback. Nothing moves by
// itself: the application's idle handler calls Step, which delivers completions, lets the manager
// work and lets the synthesizers answer, so a test makes progress only by taking turns.
class DialogMIDITest : public dialogtest::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    ASSERT_TRUE(testsupport::UseApplicationResourceFile());
    synthtest::NextService() = std::make_unique<CLoopbackBackend>(CLoopbackBackend::ECompletion::kManual);
    // The plain pointer is fetched while the service still waits in NextService, because the
    // service factory takes it from there when the port manager is built.
    fLoopback = synthtest::NextService().get();
    // Each pair is named from the synthesizer's side: its out is the program's input. Index 1 of
    // the input pop-up is therefore Synth B out, and index 1 of the output pop-up is Synth B in.
    const char* const names[2][2] = {{"Synth A out", "Synth A in"}, {"Synth B out", "Synth B in"}};
    for (int i = 0; i < 2; ++i) {
      fSims.push_back(std::make_unique<simsynth::SimSynth>(i == 0 ? Model::kRack : Model::kSmall));
      fSims.back()->SetVersion(2, 30);
      fSims.back()->State().settings.name = i == 0 ? "Rack" : "Small";
      fSims.back()->AttachLoopback(fLoopback->AddPeer(names[i][0], names[i][1]));
    }
    CMoleculeFactory::gFactory = &fFactory;
    CSynth::InstallSynthModels(fPatches);
    SetMIDIServiceFactory(&synthtest::TakeNextService);
    fManager = std::make_unique<CPortManager>();
    SetMIDIServiceFactory(nullptr);
    fApp->fOnIdle = [this] {
      AnswerAlert();
      Step();
    };
  }
  // The idle handler goes first, since it captures the fixture and Step uses the manager that is
  // destroyed below. Windows and pending completions are dealt with while the manager still
  // exists, and the globals are reset before the fixture members go.
  void TearDown() override {
    fApp->fOnIdle = nullptr;
    shelltest::DeleteAllWindows();
    fLoopback->RunCompletions();
    fManager.reset();
    CSynthPort::SetSynthModelCreator(nullptr);
    CSynthMoleculeHandlerABC::Install(nullptr);
    CMoleculeFactory::gFactory = nullptr;
    DialogTest::TearDown();
  }
  // One idle turn is one simulated millisecond. Completions run both before and after the
  // manager's idle, so that what the manager sends in this turn is already delivered when the
  // synthesizers are pumped.
  void Step() {
    fLoopback->RunCompletions();
    fManager->Idle();
    fLoopback->RunCompletions();
    for (auto& sim : fSims) sim->Pump();
    fClock.AdvanceMS(1);
  }
  // A device listed in the pop-ups that is gone when it is opened.
  int16_t AddPhantomInput() {
    // The loopback has no peer of this name, so opening the device fails. The entry goes into the
    // registry and the menu alike, and the result is its zero-based menu index: with three items
    // after the append it is 2.
    CMIDIInputRegistry::gRegistry->Register(new CBackendRegisteredInput(gCoreMIDI, "Phantom out"));
    fManager->fMenuInDev->AppendItem("Phantom out", 0);
    return static_cast<int16_t>(fManager->fMenuInDev->CountItems() - 1);
  }
  CDialogMIDI* Open() {
    auto* dialog = new CDialogMIDI;
    dialog->PrimeAtCentre();
    Turns(3);
    return dialog;
  }
  // Ports and device indices count from 0 here, while the comments in the tests count ports from
  // 1: port 1 here is port 2 there.
  void Choose(CDialogMIDI* dialog, int port, int16_t in, int16_t out) {
    dialog->GetInputPopup(port).RequestIndex(in);
    dialog->GetOutputPopup(port).RequestIndex(out);
    Turns(3);
  }
  bool Active(int port) const { return fManager->IsPortActive(static_cast<unsigned char>(port)); }

  testsupport::TestClock fClock;
  linktest::StandInApplication fLinkApp;
  linktest::StandInPreferences fPreferences;
  CMoleculeFactory fFactory;
  synthtest::StandInPatchLink fPatches;
  std::vector<std::unique_ptr<simsynth::SimSynth>> fSims;
  CLoopbackBackend* fLoopback = nullptr;
  std::unique_ptr<CPortManager> fManager;
};

TEST_F(DialogMIDITest, ApplyOpensTheChosenPortsSavesThemAndIsEnabledOnlyForAChange) {
  CDialogMIDI* dialog = Open();
  EXPECT_FALSE(dialog->GetApplyButton().IsEnabled());
  EXPECT_EQ(dialog->GetDefaultItem(), &dialog->GetOKButton());
  EXPECT_EQ(dialog->GetCancelItem(), &dialog->GetCancelButton());
  EXPECT_FALSE(dialog->GetInputPopup(0).IsEnabled());

  Click(dialog, dialog->GetEnableBox(0));
  Turns(3);
  EXPECT_TRUE(dialog->fEnabled[0]);
  EXPECT_TRUE(dialog->GetInputPopup(0).IsEnabled());
  EXPECT_TRUE(dialog->GetApplyButton().IsEnabled());
  Click(dialog, dialog->GetEnableBox(1));
  Turns(3);
  // Port 1 keeps the first device pair, so port 2 has to take the second; two enabled ports on one
  // device would be refused.
  Choose(dialog, 1, 1, 1);

  Click(dialog, dialog->GetApplyButton());
  // Opening a port does not make it active at once; the exchange with the simulated synthesizer
  // takes turns, and so the test waits.
  EXPECT_TRUE(Turn([&] { return Active(0) && Active(1); }, 400));
  Turns(3);
  EXPECT_TRUE(CABCWindow::IsWindow(dialog));
  EXPECT_FALSE(dialog->GetApplyButton().IsEnabled());
  EXPECT_TRUE(fAlertTitles.empty());
  EXPECT_TRUE(fPreferences.fOn[0] && fPreferences.fOn[1]);
  EXPECT_EQ(fPreferences.fIn[1], "Synth B out");
  EXPECT_EQ(fPreferences.fOut[1], "Synth B in");
  CABCApplication::ForceSetup();
  char status[1001] = {};
  dialog->GetStatusText(1).GetString(status);
  EXPECT_EQ(std::string(status), fManager->fPort[1].GetInfo());
  WritePicture(dialog, "dialog-midisetup.png");

  // Cancel keeps what Apply applied.
  Click(dialog, dialog->GetCancelButton());
  EXPECT_TRUE(Turn([&] { return !CABCWindow::IsWindow(dialog); }));
  EXPECT_TRUE(Active(0) && Active(1));
}

// Device names are kept to 32 characters; the pop-ups show such names
// whole, as listed by JACK, by ALSA and by a bridge between them.
TEST_F(DialogMIDITest, LongDeviceNamesAreShownWholeInThePopups) {
  const char* const names[] = {"Quorvex Rack Out:midi", "Quorvex Keyboard:Quorvex Keyboar",
                               "a2j:Quorvex Rack [28] (capture):"};
  auto add = [](CMenu* menu, const char* name) {
    menu->AppendItem(name, 0);
    return static_cast<int16_t>(menu->CountItems() - 1);
  };
  for (const char* name : names) {
    ASSERT_LE(std::string(name).size(), static_cast<size_t>(CRegisteredMIDIPort::kNameLength)) << name;
    CMIDIInputRegistry::gRegistry->Register(new CBackendRegisteredInput(gCoreMIDI, name));
    CMIDIOutputRegistry::gRegistry->Register(new CBackendRegisteredOutput(gCoreMIDI, name));
    const int16_t in = add(fManager->fMenuInDev, name);
    const int16_t out = add(fManager->fMenuOutDev, name);
    CDialogMIDI* dialog = Open();
    // No port is enabled here, so giving all of them the same device is no conflict, and Cancel
    // below drops the choice.
    for (int p = 0; p < CDialogMIDI::kPortCount; ++p) Choose(dialog, p, in, out);
    CABCApplication::ForceSetup();
    for (int p = 0; p < CDialogMIDI::kPortCount; ++p) {
      for (CPopupButtonView* popup : {&dialog->GetInputPopup(p), &dialog->GetOutputPopup(p)}) {
        const CNativeControl* control = popup->GetNativeControl();
        ASSERT_NE(control, nullptr);
        // The control's value counts from 1. Without this check a value of 0 would turn into a
        // huge index in the line below, and at() would throw.
        ASSERT_GE(control->GetValue32(), 1);
        const std::string shown = control->GetPopupItems().at(static_cast<size_t>(control->GetValue32() - 1));
        EXPECT_EQ(shown, name);
        // The pop-up draws its item between a 6-pixel margin and its
        // 20-pixel arrow, in its own font.
        CGrafPort port(10, 10, 32);
        port.SetTextFont(MacGetFNum(control->GetFontName().c_str()));
        port.SetTextSize(control->GetFontSize());
        // The truncating call returns text that fits unchanged, so equality means that nothing was
        // cut. A pop-up 200 pixels wide leaves 174 for the text.
        EXPECT_EQ(MacTruncateText(&port, shown, control->GetBounds().GetWidth() - 26), shown)
            << "port " << p + 1 << ", " << control->GetBounds().GetWidth() << " pixels";
      }
    }
    Click(dialog, dialog->GetCancelButton());
    ASSERT_TRUE(Turn([&] { return !CABCWindow::IsWindow(dialog); }));
  }
}

TEST_F(DialogMIDITest, TwoPortsInUseSharingADeviceAreRefused) {
  CDialogMIDI* dialog = Open();
  Click(dialog, dialog->GetEnableBox(0));
  Click(dialog, dialog->GetEnableBox(2));
  Turns(3);
  Choose(dialog, 2, 0, 1);  // the same input as port 1, another output
  Click(dialog, dialog->GetOKButton());
  EXPECT_TRUE(Turn([&] { return !fAlertTitles.empty(); }));
  Turns(3);
  EXPECT_EQ(fAlertTitles, std::vector<std::string>{"Ports share a device"});
  EXPECT_TRUE(CABCWindow::IsWindow(dialog));
  // The refusal comes before any port is opened or saved: port 1 stays closed as well, although it
  // could have been opened alone.
  EXPECT_FALSE(fManager->fPort[0].IsOpen());
  EXPECT_FALSE(fManager->fPort[2].IsOpen());
  EXPECT_EQ(fPreferences.fSaveCount, 0);

  // The same devices on a port not in use are no conflict.
  Click(dialog, dialog->GetEnableBox(2));
  Turns(3);
  EXPECT_TRUE(dialog->CheckValidity());
  Click(dialog, dialog->GetOKButton());
  EXPECT_TRUE(Turn([&] { return !CABCWindow::IsWindow(dialog); }));
  EXPECT_TRUE(fManager->fPort[0].IsOpen());
  EXPECT_FALSE(fManager->fPort[2].IsOpen());
}

TEST_F(DialogMIDITest, ADeviceThatFailsIsReportedTheBoxClearsAndThePortIsSavedClosed) {
  const int16_t phantom = AddPhantomInput();
  CDialogMIDI* dialog = Open();
  Click(dialog, dialog->GetEnableBox(0));
  Click(dialog, dialog->GetEnableBox(3));
  Turns(3);
  // Output 1 keeps port 4 clear of port 1's devices, so the shared-device check passes and the
  // failure comes from opening the phantom input.
  Choose(dialog, 3, phantom, 1);
  Click(dialog, dialog->GetApplyButton());
  EXPECT_TRUE(Turn([&] { return !fAlertTitles.empty(); }));
  Turns(3);
  EXPECT_EQ(fAlertTitles, std::vector<std::string>{"MIDI port not opened"});
  EXPECT_TRUE(fManager->fPort[0].IsOpen());  // the other port is still applied
  EXPECT_FALSE(fManager->fPort[3].IsOpen());
  EXPECT_FALSE(dialog->fEnabled[3]);
  EXPECT_FALSE(dialog->GetEnableBox(3).IsChecked());
  EXPECT_GE(fPreferences.fSaveCount, 1);
  EXPECT_FALSE(fPreferences.fOn[3]);
  // The failed port's devices differ from those it records.
  EXPECT_TRUE(dialog->GetApplyButton().IsEnabled());
}

TEST_F(DialogMIDITest, OnlyChangedPortsAreClosedAndReopened) {
  fManager->CreateMidiPort(0, 0, 0);
  ASSERT_TRUE(Turn([&] { return Active(0); }, 400));
  // The pointer identifies the open port: if it is unchanged after OK, port 1 was not closed and
  // rebuilt.
  CSynthPort* first = fManager->fPort[0].fSynthPort;

  // Port 2 is added: port 1 is not touched.
  CDialogMIDI* dialog = Open();
  EXPECT_TRUE(dialog->fEnabled[0]);
  Click(dialog, dialog->GetEnableBox(1));
  Turns(3);
  Choose(dialog, 1, 1, 1);
  Click(dialog, dialog->GetOKButton());
  EXPECT_TRUE(Turn([&] { return !CABCWindow::IsWindow(dialog); }));
  EXPECT_EQ(fManager->fPort[0].fSynthPort, first);
  ASSERT_TRUE(fManager->fPort[1].IsOpen());

  // Only port 2's output changes (port 1 gives it up): port 2 reopens.
  dialog = Open();
  Click(dialog, dialog->GetEnableBox(0));
  Turns(3);
  // Output 0 was port 1's until its box was cleared above; without that click the check below
  // would find a shared device.
  dialog->GetOutputPopup(1).RequestIndex(0);
  Turns(3);
  EXPECT_TRUE(dialog->CheckValidity());
  Click(dialog, dialog->GetOKButton());
  EXPECT_TRUE(Turn([&] { return !CABCWindow::IsWindow(dialog); }));
  EXPECT_FALSE(fManager->fPort[0].IsOpen());
  ASSERT_TRUE(fManager->fPort[1].IsOpen());
  EXPECT_EQ(fManager->fPort[1].fInDevSel, 1);
  EXPECT_EQ(fManager->fPort[1].fOutDevSel, 0);
  EXPECT_EQ(fPreferences.fOut[1], "Synth A in");
}

}  // namespace
