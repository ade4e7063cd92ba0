// The editor application in this process, offscreen and with no MIDI
// device: start-up and quit, the preferences it reads and writes, which
// commands it enables, the toolbar and the two floaters.

#include <gtest/gtest.h>

// Before anything that brings in Qt: its keyword macros would rename the
// simulated synthesizer's slot lists.
#include "support/SimSynth.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "Core/Foundation/Exceptions.h"
#include "Core/ShellTestSupport.h"
#include "MoreAPI/LoopbackBackend.h"
#include "MoreAPI/MIDIBackend.h"
#include "Core/Foundation/Timer.h"
#include "Core/Interface/PortAlert.h"
#include "Core/Interface/QtWindow.h"
#include "portable/Application/EditorApp.h"
#include "portable/Application/EditorServices.h"
#include "portable/Application/KeyboardFloater.h"
#include "portable/Application/KnobFloater.h"
#include "portable/Application/TBWindow.h"
#include "portable/Browser/Browser.h"
#include "portable/Browser/BrowserFlashStoreABC.h"
#include "portable/Cables/PatchBkgBitmap.h"
#include "portable/Cables/PatchCanvasServices.h"
#include "portable/Cables/PatchView.h"
#include "portable/Cables/PatchCanvasServices.h"
#include "portable/Dialogs/DialogNotes.h"
#include "portable/File/XFileBase.h"
#include "portable/File/PrefManager.h"
#include "portable/Patch/Patch.h"
#include "portable/Patch/PatchManager.h"
#include "portable/Port/PortManager.h"
#include "portable/Synth/Synth.h"
#include "support/TempHome.h"
#include "support/TestClock.h"

using namespace NSRavlin;

namespace {

class EditorAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shelltest::EnsureQApplication();
    shelltest::ApplicationResources();
    fPrefFile = testsupport::TestHome() / ".config" / CPrefManager::kPrefName;
    std::filesystem::create_directories(fPrefFile.parent_path());
    std::filesystem::remove(fPrefFile);
    CEventQueue::Reset();
  }
  void TearDown() override {
    Quit();
    shelltest::DeleteAllWindows();
    CEventQueue::Reset();
  }

  void Start() {
    static const CApplicationStartupInfo info("Editor Test", shelltest::ProgramFile());
    fApp = std::make_unique<CEditorApp>(&info);
    fApp->Initialize();
  }
  // Quit as the framework does it: save step, windows closed, clean-up.
  void Quit() {
    if (fApp == nullptr) return;
    EXPECT_TRUE(fApp->SaveAllPriorToCloseAll());
    shelltest::DeleteAllWindows();
    fApp->CleanUp();
    fApp.reset();
    shelltest::DeleteAllWindows();
  }
  void SetupMenus() {
    fApp->GetMenuBar()->ResetAllMenuItems();
    fApp->SetupMenus(fApp->GetMenuBar());
  }
  void Command(uint32_t id) {
    fApp->HandleMenuSelection(fApp->GetMenuBar(), id);
    CABCWindow::CloseAllMarkedForClosing();
    CApplication::ForceSetup();
  }

  // File New, and its window brought to the front as a click would.
  CPatch* NewPatchInFront() {
    Command(CEditorApp::kCmdNew);
    for (int i = 0; i < CABCWindow::CountWindows(); ++i)
      if (auto* view = dynamic_cast<CPatchView*>(CABCWindow::GetEnumWindow(static_cast<uint16_t>(i)))) {
        view->Activate();
        return view->GetPatch();
      }
    return nullptr;
  }

  std::filesystem::path fPrefFile;
  std::unique_ptr<CEditorApp> fApp;
};

TEST_F(EditorAppTest, StartsWithoutSynthAndQuitsCleanly) {
  Start();
  EXPECT_NE(CPatchManager::gManager, nullptr);
  EXPECT_NE(CPortManager::gManager, nullptr);
  EXPECT_NE(CTBWindow::gToolbar, nullptr);
  EXPECT_NE(CPatchBkgBitmap::gPatchBkgBitmap, nullptr);
  EXPECT_NE(CBrowserFlashStoreABC::Get(), nullptr);
  EXPECT_NE(CPatchCanvasServices::gDialogs, nullptr);
  EXPECT_GE(MacDocumentAreaBelowToolbar(nullptr).fTop, CTBWindow::kHeight) << "documents keep below the toolbar";
  EXPECT_FALSE(CKnobFloaterToggler::IsOpen());
  EXPECT_FALSE(CKeyboardFloaterToggler::IsOpen());
  EXPECT_EQ(CEditorApp::GetPendingAlert(), 0);
  Quit();
  EXPECT_EQ(CPatchManager::gManager, nullptr);
  EXPECT_EQ(CPortManager::gManager, nullptr);
  EXPECT_EQ(CPrefManager::gPrefManager, nullptr);
  EXPECT_EQ(CPatchBkgBitmap::gPatchBkgBitmap, nullptr);
  EXPECT_EQ(CBrowserFlashStoreABC::Get(), nullptr);
  EXPECT_EQ(CPatchCanvasServices::gDialogs, nullptr);
  EXPECT_TRUE(std::filesystem::exists(fPrefFile)) << "preferences written at quit";
}

TEST_F(EditorAppTest, DamagedPreferencesShowAnAlertAndKeepTheDefaults) {
  { std::ofstream(fPrefFile) << ""; }  // an empty file cannot be read
  Start();
  EXPECT_TRUE(fApp->IsPreferencesAlertPending()) << "the user is told at the first idle pass";
  EXPECT_TRUE(CAlertScript::IsWellFormed(CEditorServices::kPrefsUnreadableScript));
  const auto& data = CPrefManager::gPrefManager->fPrefData;
  EXPECT_FALSE(data.fKnobFloaterOpen);
  EXPECT_FALSE(data.fMIDIPortOn[0]);
  EXPECT_FALSE(CKnobFloaterToggler::IsOpen());
}

// A file of another version, or one cut short, is set aside at start and
// the user told; the quit writes a new file beside it.
TEST_F(EditorAppTest, APreferencesFileNotReadWholeIsKeptAndTheUserTold) {
  const std::filesystem::path aside = fPrefFile.parent_path() / (std::string(CPrefManager::kPrefName) + " (damaged)");
  std::filesystem::remove(aside);
  const std::string newer = "Version 12 \r\n[MIDI]\r\n1 1 0 0 \r\n";
  { std::ofstream(fPrefFile, std::ios::binary) << newer; }
  Start();
  EXPECT_TRUE(fApp->IsPreferencesAlertPending());
  EXPECT_TRUE(CAlertScript::IsWellFormed(CEditorServices::kPrefsSetAsideScript));
  EXPECT_EQ(CPrefManager::gPrefManager->GetSetAsideName(), aside.filename().string());
  Quit();
  EXPECT_TRUE(std::filesystem::exists(fPrefFile)) << "preferences written at quit";
  std::ifstream kept(aside, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), newer);
  std::filesystem::remove(aside);

  // The new file is whole: the next start says nothing.
  Start();
  EXPECT_FALSE(fApp->IsPreferencesAlertPending());
}

// Which commands the menus offer with no synthesizer, before and after a
// patch window exists.
TEST_F(EditorAppTest, CommandsAreEnabledByState) {
  Start();
  SetupMenus();
  struct SCase {
    uint32_t fID;
    bool fEnabled;
  };
  const SCase withoutPatch[] = {
      {CEditorApp::kCmdNew, true},           {CEditorApp::kCmdOpen, true},
      {CEditorApp::kCmdCloseAll, false},     {CEditorApp::kCmdSaveAll, false},
      {CEditorApp::kCmdSynthSettings, false}, {CEditorApp::kCmdOpenSlotPatch, false},
      {CEditorApp::kCmdBankUpload, false},   {CEditorApp::kCmdBankDownload, false},
      {CEditorApp::kCmdOptions, true},       {CEditorApp::kCmdMIDISetup, true},
      {CEditorApp::kCmdAbout, true},         {CEditorApp::kCmdKnobFloater, true},
      {CEditorApp::kCmdKeyboardFloater, true}, {CEditorApp::kCmdNotes, true},
      {CEditorApp::kCmdBrowser, true},       {CEditorApp::kCmdQuit, true},
  };
  for (const SCase& c : withoutPatch) EXPECT_EQ(fApp->IsCommandEnabled(c.fID), c.fEnabled) << c.fID;

  // File New with no active port: a local patch in a window, no dialog.
  CPatch* patch = NewPatchInFront();
  ASSERT_EQ(CPatchManager::gManager->GetNumberOfPatches(), 1u);
  ASSERT_NE(patch, nullptr);
  EXPECT_EQ(CPatchManager::gManager->GetTopPatch(), patch);
  EXPECT_FALSE(patch->IsConnected());
  EXPECT_NE(dynamic_cast<CPatchView*>(patch->GetPatchView()), nullptr);
  SetupMenus();
  EXPECT_TRUE(fApp->IsCommandEnabled(CEditorApp::kCmdCloseAll));
  EXPECT_TRUE(fApp->IsCommandEnabled(CEditorApp::kCmdSaveAll));
  EXPECT_FALSE(fApp->IsCommandEnabled(CEditorApp::kCmdBankUpload)) << "no slot focus";
  EXPECT_EQ(CEditorApp::GetPendingAlert(), 0);
}

// The four tool windows toggle from their commands, show their state as a
// check mark and reopen at the next start as they were left.
TEST_F(EditorAppTest, ToolWindowsToggleAndComeBackAtStart) {
  Start();
  Command(CEditorApp::kCmdKnobFloater);
  Command(CEditorApp::kCmdKeyboardFloater);
  Command(CEditorApp::kCmdNotes);
  SetupMenus();
  EXPECT_TRUE(fApp->IsCommandChecked(CEditorApp::kCmdKnobFloater));
  EXPECT_TRUE(fApp->IsCommandChecked(CEditorApp::kCmdKeyboardFloater));
  EXPECT_TRUE(fApp->IsCommandChecked(CEditorApp::kCmdNotes));
  EXPECT_FALSE(fApp->IsCommandChecked(CEditorApp::kCmdBrowser));
  Command(CEditorApp::kCmdNotes);
  EXPECT_FALSE(CNotesFloaterToggler::IsOpen());
  Quit();

  Start();
  EXPECT_TRUE(CKnobFloaterToggler::IsOpen());
  EXPECT_TRUE(CKeyboardFloaterToggler::IsOpen());
  EXPECT_FALSE(CNotesFloaterToggler::IsOpen());
  EXPECT_FALSE(CBrowserToggler::IsOpen());
  // Closed this time: the next start opens none.
  Command(CEditorApp::kCmdKnobFloater);
  Command(CEditorApp::kCmdKeyboardFloater);
  Quit();
  Start();
  EXPECT_FALSE(CKnobFloaterToggler::IsOpen());
  EXPECT_FALSE(CKeyboardFloaterToggler::IsOpen());
}

TEST_F(EditorAppTest, ToolbarShowsNothingWithoutAPatchAndTheTopPatchOtherwise) {
  Start();
  CTBWindow& toolbar = *CTBWindow::gToolbar;
  CApplication::ForceSetup();
  toolbar.SetupState();
  EXPECT_EQ(toolbar.fPatch->GetString(), "");
  EXPECT_EQ(toolbar.fReq->GetString(), "");
  for (int p = 0; p < 4; ++p) EXPECT_TRUE(toolbar.fFlashMeters[p]->IsHidden()) << "port " << p << " is not active";
  ASSERT_NE(NewPatchInFront(), nullptr);
  toolbar.SetupState();
  EXPECT_NE(toolbar.fReq->GetString(), "");
  EXPECT_EQ(toolbar.fCur->GetString(), "") << "a local patch has no current voice count";
  EXPECT_EQ(toolbar.fMorphContainer->GetLabel(0), "--");
}

// ---------------------------------------------------------------- knob floater

TEST_F(EditorAppTest, KnobFloaterMirrorsTheTopPatchKnobMap) {
  Start();
  CPatch* patch = NewPatchInFront();
  ASSERT_NE(patch, nullptr);
  Command(CEditorApp::kCmdKnobFloater);
  ASSERT_TRUE(CKnobFloaterToggler::IsOpen());
  CKnobFloater& floater = *CKnobFloaterToggler::GetFloater();
  int16_t minW = 0, minH = 0, maxW = 0, maxH = 0;
  floater.GetMinMaxSize(&minW, &minH, &maxW, &maxH);
  EXPECT_EQ(minW, 320);
  EXPECT_EQ(maxW, 320);
  EXPECT_EQ(minH, 180);
  EXPECT_EQ(maxH, 180);

  CKnobFloaterContainer& container = floater.GetContainer();
  container.SetupState();
  for (int k = 0; k < CKnobFloaterContainer::kKnobCount; ++k) {
    EXPECT_FALSE(container.GetKnobGroup(k).IsAssigned()) << k;
    EXPECT_FALSE(container.GetKnobGroup(k).GetLED().IsOn()) << k;
    EXPECT_EQ(container.GetKnobGroup(k).GetNameView().GetModuleName(), "") << k;
  }
  // Knob 3 on the toolbar's second morph knob, the pedal on the first.
  patch->GetKnobMap().AddKnob(CParamSpec(kToolbar, 1, 1), TKnob(2));
  patch->GetKnobMap().AddKnob(CParamSpec(kToolbar, 1, 0), TKnob(19));
  container.SetupState();
  CFloaterKnobGroup& group = container.GetKnobGroup(2);
  EXPECT_TRUE(group.IsAssigned());
  EXPECT_TRUE(group.GetLED().IsOn());
  EXPECT_EQ(group.GetNameView().GetModuleName(), "Morph");
  EXPECT_EQ(group.GetNameView().GetParamName(), "group 2");
  EXPECT_EQ(container.GetCtrlView(0).GetModuleName(), "Morph");
  EXPECT_EQ(container.GetCtrlView(0).GetParamName(), "group 1");
  EXPECT_EQ(container.GetCtrlView(1).GetModuleName(), "");
  EXPECT_FALSE(container.IsPinnetOutlined()) << "a local patch has no small model";

  // Turning the floater knob turns the morph knob it stands for.
  container.CtrlRequestParamChange(group.GetCtrlPtr(), TParamValue(64));
  EXPECT_EQ(static_cast<int>(patch->GetMorphMap().GetMorphValue(TMorphGroup(1))), 64);
  EXPECT_EQ(static_cast<int>(patch->GetMorphMap().GetMorphValue(TMorphGroup(0))), 0);
  container.SetupState();
  EXPECT_EQ(static_cast<int>(group.GetKnob().fVal), 64) << "the floater follows at the next set-up pass";
  EXPECT_EQ(container.CtrlGetMorphGroup(group.GetCtrlPtr()), TMorphGroup(4));
  patch->GetKnobMap().RemoveKnob(TKnob(2));
  container.SetupState();
  EXPECT_FALSE(group.IsAssigned());
  EXPECT_EQ(group.GetNameView().GetParamName(), "");
  // Nothing to act on: the forwarding does nothing.
  container.CtrlRequestParamChange(group.GetCtrlPtr(), TParamValue(64));
  EXPECT_EQ(container.CtrlGetDefaultValue(group.GetCtrlPtr()), TParamValue(0));
}

// ---------------------------------------------------------------- keyboard floater

TEST_F(EditorAppTest, KeyboardFloaterFindsNotesShiftsAndSwitchesModes) {
  Start();
  Command(CEditorApp::kCmdKeyboardFloater);
  ASSERT_TRUE(CKeyboardFloaterToggler::IsOpen());
  CKeyboardFloater& floater = *CKeyboardFloaterToggler::GetFloater();
  CKeyboardBmp& keyboard = floater.GetKeyboard();
  const int16_t left = keyboard.GetRect().fLeft;
  struct SCase {
    int16_t fX, fY;
    unsigned char fNote;
  };
  // The octave of note 60 starts at 5 * 63.
  const SCase cases[] = {
      {315 + 8, 5, 61},   // black key between C and D
      {315 + 8, 25, 60},  // below it: the white C
      {315 + 10, 25, 62}, // the white D
      {315 + 34, 5, 66},  // F sharp
      {0, 25, 0},         {630 + 44, 5, 128},  // right of the last G: no note
      {630 + 40, 25, 127},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(keyboard.GetNoteAt(static_cast<int16_t>(left + c.fX), c.fY), c.fNote) << c.fX << "," << c.fY;

  // The shift stays within what the width leaves; at full width it is 0.
  floater.SetShift(100);
  const int16_t limit = floater.GetShift();
  EXPECT_GT(limit, 0);
  floater.SetShift(-100);
  EXPECT_EQ(floater.GetShift(), -limit);

  // Drone and Repeat exclude each other; with no slot focused nothing sounds.
  floater.SetMode(kKFDrone);
  EXPECT_TRUE(floater.GetDroneButton().fDown);
  floater.SetMode(kKFRepeat);
  EXPECT_FALSE(floater.GetDroneButton().fDown);
  EXPECT_TRUE(floater.GetRepeatButton().fDown);
  EXPECT_FALSE(floater.IsNoteOn());
  EXPECT_EQ(floater.GetActiveNote(), 60);
  floater.SetupState();
  EXPECT_EQ(keyboard.fNote, CKeyboardBmp::kNoNote);

  // Closing keeps the last note and the mode for the next time.
  Command(CEditorApp::kCmdKeyboardFloater);
  EXPECT_FALSE(CKeyboardFloaterToggler::IsOpen());
  uint8_t note = 0;
  EKnobFloaterMode mode = kKFNormal;
  CPrefManager::gPrefManager->GetKeyboardFloaterData(note, mode);
  EXPECT_EQ(mode, kKFRepeat);
  EXPECT_EQ(note, 60);
}

// ---------------------------------------------------------------- quit with a window that refuses

// The patch windows' dialogs, as a user would answer them: the settings
// dialog runs `fDuringSettings` while it is open; the save alert answers
// `fSaveAnswer` and is counted.
class ScriptedPatchDialogs : public CPatchWindowDialogsABC {
 public:
  ScriptedPatchDialogs() : fPrevious(CPatchCanvasServices::gDialogs) { CPatchCanvasServices::gDialogs = this; }
  ~ScriptedPatchDialogs() override { CPatchCanvasServices::gDialogs = fPrevious; }
  void RunPatchSettings(CPatchView&) override {
    if (fDuringSettings) fDuringSettings();
  }
  bool RunSlotDialog(CPatchView&, const std::string&, SSlotChoice&) override { return false; }
  void RunSaveInSynth(CPatchView&, const std::string&, unsigned char, unsigned char) override {}
  bool RunNameDialog(CPatchView&, const std::string&, std::string&, std::size_t, TPixel) override { return false; }
  ESaveAnswer RunSaveAlert(const std::string&, bool) override {
    ++fSaveAlerts;
    if (fThrowFromSaveAlert) throw std::bad_alloc();
    return fSaveAnswer;
  }

  std::function<void()> fDuringSettings;
  bool fThrowFromSaveAlert = false;
  ESaveAnswer fSaveAnswer = kDontSave;
  int fSaveAlerts = 0;

 private:
  CPatchWindowDialogsABC* fPrevious;
};

constexpr uint32_t kCmdPatchSettings = 300;  // the patch window's settings command

// Quit and Close all alike: while a window refuses to close, no question is
// asked and every edit keeps its mark; once it agrees, one question, and
// the windows close without a second.
TEST_F(EditorAppTest, ACloseThatAWindowRefusesKeepsTheEditsMarked) {
  struct SCase {
    const char* fName;
    std::function<bool()> fCloseAll;
  };
  const SCase cases[] = {
      {"quit", [] { return CABCWindow::TryClosingAllWindows(); }},
      {"Close all", [] { return CPatchManager::gManager->TryClosingAllPatchViews(); }},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.fName);
    Start();
    CPatch* patch = NewPatchInFront();
    ASSERT_NE(patch, nullptr);
    patch->SetEdited();
    ScriptedPatchDialogs dialogs;
    // The close comes while the window's settings dialog is open: the
    // window refuses to close.
    bool closed = true;
    dialogs.fDuringSettings = [&] { closed = c.fCloseAll(); };
    auto* view = dynamic_cast<CPatchView*>(patch->GetPatchView());
    ASSERT_NE(view, nullptr);
    view->HandleMenuSelection(fApp->GetMenuBar(), kCmdPatchSettings);
    EXPECT_FALSE(closed);
    EXPECT_EQ(dialogs.fSaveAlerts, 0);
    CABCWindow::CloseAllMarkedForClosing();
    ASSERT_TRUE(patch->HasPatchView());
    EXPECT_TRUE(patch->NeedToBeSaved()) << "a later close still asks to save";

    // Closing the window now asks.
    dialogs.fSaveAnswer = CPatchWindowDialogsABC::kCancel;
    patch->ViewTryClosing();
    CABCWindow::CloseAllMarkedForClosing();
    EXPECT_EQ(dialogs.fSaveAlerts, 1);
    EXPECT_TRUE(patch->HasPatchView());
    EXPECT_TRUE(patch->NeedToBeSaved());

    // With the dialog closed the close goes through: one question, none
    // more when the window closes.
    dialogs.fSaveAnswer = CPatchWindowDialogsABC::kDontSave;
    dialogs.fSaveAlerts = 0;
    EXPECT_TRUE(c.fCloseAll());
    CABCWindow::CloseAllMarkedForClosing();
    EXPECT_EQ(dialogs.fSaveAlerts, 1);
    EXPECT_EQ(CPatchManager::gManager->GetNumberOfPatchesWithView(), 0u);
    shelltest::DeleteAllWindows();
    fApp->CleanUp();
    fApp.reset();
    shelltest::DeleteAllWindows();
  }
}

// A save alert that fails as it opens (no memory for it, say) is not left
// counted as open: the next close asks again instead of answering busy.
TEST_F(EditorAppTest, ASaveAlertThatFailsDoesNotStayOpen) {
  Start();
  CPatch* patch = NewPatchInFront();
  ASSERT_NE(patch, nullptr);
  patch->SetEdited();
  ScriptedPatchDialogs dialogs;
  dialogs.fThrowFromSaveAlert = true;
  EXPECT_THROW(patch->GetPatchView()->SaveAlert("Lead", false), std::bad_alloc);
  dialogs.fThrowFromSaveAlert = false;
  dialogs.fSaveAnswer = CPatchWindowDialogsABC::kCancel;
  EXPECT_EQ(patch->GetPatchView()->SaveAlert("Lead", false), CPatchViewABC::kCancel);
  EXPECT_EQ(dialogs.fSaveAlerts, 2);
  patch->ClearEditedFlag();  // the fixture's quit asks nothing more
}

// ---------------------------------------------------------------- failed commands

// Every application command reports its failure with its alert, from the
// next idle pass, and the program goes on: a memory failure and any other
// with the command-failed alert, a file error with its own text.
TEST_F(EditorAppTest, AFailedCommandIsReportedAndTheProgramGoesOn) {
  Start();
  enum EFailure { kMemory, kFile, kOther };
  const uint32_t commands[] = {CEditorApp::kCmdNew,          CEditorApp::kCmdOpen,        CEditorApp::kCmdCloseAll,
                               CEditorApp::kCmdSaveAll,      CEditorApp::kCmdOpenSlotPatch, CEditorApp::kCmdOptions,
                               CEditorApp::kCmdMIDISetup,    CEditorApp::kCmdAbout,       CEditorApp::kCmdBrowser};
  EFailure failure = kMemory;
  uint32_t failing = 0;
  CEditorApp::gBeforeCommand = [&](uint32_t id) {
    if (id != failing) return;
    switch (failure) {
      case kMemory: throw std::bad_alloc();
      case kFile: throw XFileBase(XFileBase::kMajorAbort, "Disk [A] is full");
      case kOther: throw NSRavlin::XInternalError();
    }
  };
  for (uint32_t command : commands) {
    for (EFailure f : {kMemory, kFile, kOther}) {
      SCOPED_TRACE(testing::Message() << "command " << command << ", failure " << f);
      failure = f;
      failing = command;
      CEditorApp::ActivateAlertBox(0);
      EXPECT_NO_THROW(Command(command));
      if (f == kFile) {
        EXPECT_EQ(CEditorApp::GetPendingAlert(), 0);
        EXPECT_EQ(CEditorApp::GetPendingAlertScript(), "[STOP][File Error]Disk (A) is full[OK]");
        EXPECT_TRUE(CAlertScript::IsWellFormed(CEditorApp::GetPendingAlertScript().c_str()));
      } else {
        EXPECT_EQ(CEditorApp::GetPendingAlert(), CEditorApp::kCommandFailedAlert);
        EXPECT_EQ(CEditorApp::GetPendingAlertScript(), "");
      }
      // The program goes on: the next command works.
      failing = 0;
      const uint32_t patches = CPatchManager::gManager->GetNumberOfPatches();
      Command(CEditorApp::kCmdNew);
      EXPECT_EQ(CPatchManager::gManager->GetNumberOfPatches(), patches + 1);
    }
  }
  CEditorApp::gBeforeCommand = nullptr;
  CEditorApp::ActivateAlertBox(0);
  EXPECT_EQ(CEditorApp::GetPendingAlertScript(), "");
}

// ---------------------------------------------------------------- keyboard floater and the synthesizer

std::unique_ptr<CLoopbackBackend>& NextService() {
  static std::unique_ptr<CLoopbackBackend> service;
  return service;
}
std::unique_ptr<CMIDIService> TakeNextService() { return std::move(NextService()); }

// The editor with one simulated synthesizer on port 0, its first slot
// focused.
class EditorWithSynthTest : public EditorAppTest {
 protected:
  void StartWithSynth() {
    NextService() = std::make_unique<CLoopbackBackend>(CLoopbackBackend::ECompletion::kManual);
    fLoopback = NextService().get();
    fSim.AttachLoopback(fLoopback->AddPeer("Quorvex Out", "Quorvex In"));
    SetMIDIServiceFactory(&TakeNextService);
    Start();
    SetMIDIServiceFactory(nullptr);
    // After the start: the splash screen waits on the real clock.
    fClock = std::make_unique<testsupport::TestClock>();
    const CRavlinFileVersion version = CApplication::Get()->GetVersion();
    fSim.SetVersion(version.GetMajor(), static_cast<unsigned char>(version.GetMinor() * 10));
    CPortManager::gManager->CreateMidiPort(0, 0, 0);
    ASSERT_TRUE(RunUntil([] { return CPortManager::gManager->DoesSlotFocusExist(); }));
    ASSERT_TRUE(RunUntil([] { return !CPortManager::gManager->GetSynth(0)->IsSynthLocked(); }));
  }
  void TearDown() override {
    if (fLoopback != nullptr && fApp != nullptr) fLoopback->RunCompletions();
    EditorAppTest::TearDown();
  }
  // One idle pass of the editor's managers, then the synthesizer answers.
  void Step() {
    fLoopback->RunCompletions();
    CPortManager::gManager->Idle();
    CPatchManager::gManager->Idle();
    fLoopback->RunCompletions();
    fSim.Pump();
    fClock->AdvanceMS(1);
  }
  bool RunUntil(const std::function<bool()>& done, int limit = 4000) {
    for (int i = 0; i < limit && !done(); ++i) Step();
    return done();
  }
  // The notes the synthesizer was told to play: {0 on / 1 off, note}.
  std::vector<std::pair<int, int>> NotesPlayed() {
    fLoopback->RunCompletions();
    fSim.Pump();
    std::vector<std::pair<int, int>> notes;
    for (const simsynth::LoggedMessage& message : fSim.Log())
      for (const simsynth::Bytes& body : message.bodies)
        if (body.size() >= 3 && body[0] == simsynth::id::kPlayNote) notes.emplace_back(body[1], body[2]);
    return notes;
  }

  std::unique_ptr<testsupport::TestClock> fClock;
  simsynth::SimSynth fSim{simsynth::Model::kRack};
  CLoopbackBackend* fLoopback = nullptr;
};

// Closing the floater, or quitting, while Drone or Repeat holds a note
// switches the note off on the synthesizer.
TEST_F(EditorWithSynthTest, ClosingTheKeyboardFloaterSwitchesItsNoteOff) {
  StartWithSynth();
  struct SCase {
    EKnobFloaterMode fMode;
    bool fQuit;
  };
  for (const SCase c : {SCase{kKFDrone, false}, SCase{kKFRepeat, false}, SCase{kKFRepeat, true}}) {
    SCOPED_TRACE(testing::Message() << "mode " << int(c.fMode) << (c.fQuit ? ", quit" : ", close"));
    fSim.ClearLog();
    Command(CEditorApp::kCmdKeyboardFloater);
    ASSERT_TRUE(CKeyboardFloaterToggler::IsOpen());
    CKeyboardFloater& floater = *CKeyboardFloaterToggler::GetFloater();
    floater.SetMode(kKFNormal);
    floater.SetMode(c.fMode);
    if (c.fMode == kKFDrone) floater.StartNote(64);
    ASSERT_TRUE(RunUntil([&] { return !NotesPlayed().empty(); }));
    const int note = c.fMode == kKFDrone ? 64 : floater.GetLastNote();
    ASSERT_EQ(NotesPlayed(), (std::vector<std::pair<int, int>>{{0, note}}));
    if (c.fQuit) {
      // The framework's quit: no idle pass follows the closing windows;
      // the clean-up gives the ports their last passes, then closes them.
      ASSERT_TRUE(fApp->SaveAllPriorToCloseAll());
      shelltest::DeleteAllWindows();
      EXPECT_TRUE(CKeyboardFloater::HasPendingNoteOff());
      // The ports' passes alone (no window, no patch pass) send it.
      for (int pass = 0; pass < 4000 && CKeyboardFloater::HasPendingNoteOff(); ++pass) {
        fLoopback->RunCompletions();  // what the service's completion thread does meanwhile
        CPortManager::gManager->Idle();
        fSim.Pump();
        fClock->AdvanceMS(1);
      }
      EXPECT_FALSE(CKeyboardFloater::HasPendingNoteOff());
      EXPECT_EQ(NotesPlayed(), (std::vector<std::pair<int, int>>{{0, note}, {1, note}}));
      fApp->CleanUp();
      fApp.reset();
      shelltest::DeleteAllWindows();
    } else {
      Command(CEditorApp::kCmdKeyboardFloater);
      ASSERT_FALSE(CKeyboardFloaterToggler::IsOpen());
      RunUntil([&] { return NotesPlayed().size() > 1; }, 4000);
      EXPECT_EQ(NotesPlayed(), (std::vector<std::pair<int, int>>{{0, note}, {1, note}}));
      EXPECT_FALSE(CPortManager::gManager->GetSynth(0)->VirtualKeyboardIsNoteOn());
    }
  }
}

}  // namespace
