// The options dialog over the preferences (OK stores, applies and saves;
// Cancel changes nothing) and the name dialog (allowed characters, Return,
// Escape, where the field lies).

#include <filesystem>
#include <fstream>
#include <memory>

#include "Dialogs/DialogTestSupport.h"
#include "portable/Dialogs/DialogOptions.h"
#include "portable/Dialogs/NameDialog.h"
#include "portable/File/PrefManager.h"
#include "support/AssertionRecorder.h"
#include "support/TempHome.h"

namespace {

using namespace NSRavlin;

int gBeeps = 0;
// The observer is passed as a plain function and cannot reach the fixture, so the count is global
// and each name dialog test starts it at zero in SetUp.
void CountBeep() { ++gBeeps; }

// Preferences live in a temporary configuration folder, and the cable and knob hooks only record
// what they are given, so a test can see what the dialog applied, in which order and how often.
class DialogOptionsTest : public dialogtest::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // The old value is copied at once, as setenv below may invalidate the pointer from getenv,
    // which is null when the variable is not set.
    const char* old = getenv("XDG_CONFIG_HOME");
    fOldConfig = old ? old : "";
    setenv("XDG_CONFIG_HOME", fDir.Path().c_str(), 1);
    CPrefManager::gCableStyleHook = [this](CPrefManager::ERenderStyle style) { fStyles.push_back(style); };
    CPrefManager::gKnobModeHook = [this](CPrefManager::EMouseMode mode) { fModes.push_back(mode); };
    fPrefs = std::make_unique<CPrefManager>();
    CPrefManager::gPrefManager = fPrefs.get();
    // Whatever the hooks were given while the manager was built is dropped, so the lists hold only
    // what the test itself causes.
    fStyles.clear();
    fModes.clear();
  }
  // Windows go first while the preferences they use still exist. The global pointer is cleared
  // before its object is deleted, and the hooks are removed because they capture this fixture.
  void TearDown() override {
    shelltest::DeleteAllWindows();
    CPrefManager::gPrefManager = nullptr;
    fPrefs.reset();
    CPrefManager::gCableStyleHook = nullptr;
    CPrefManager::gKnobModeHook = nullptr;
    setenv("XDG_CONFIG_HOME", fOldConfig.c_str(), 1);
    DialogTest::TearDown();
  }
  bool PrefFileExists() const { return std::filesystem::exists(fDir / CPrefManager::kPrefName); }
  CDialogOptions* Open() {
    auto* dialog = new CDialogOptions;
    dialog->Prime();
    Turns(2);
    return dialog;
  }

  testsupport::TempDir fDir;
  std::string fOldConfig;
  std::unique_ptr<CPrefManager> fPrefs;
  std::vector<CPrefManager::ERenderStyle> fStyles;
  std::vector<CPrefManager::EMouseMode> fModes;
};

TEST_F(DialogOptionsTest, ItOpensOnThePreferences) {
  fPrefs->fPrefData.fCableStyle = CPrefManager::kStraightSlimLine;
  fPrefs->fPrefData.fKnobMode = CPrefManager::kVertical;
  fPrefs->fPrefData.fRecycleWindows = false;
  CDialogOptions* dialog = Open();
  // The dialog keeps the position of the chosen button, counted from 0: position 0 is Straight3D,
  // 2 is Straight and 3 is Curved, which stands for kSlimSnake.
  EXPECT_EQ(dialog->fCableStyle, 2);
  EXPECT_EQ(dialog->fKnobControl, 2);
  EXPECT_TRUE(dialog->fRadioStyleStraight.IsChecked());
  EXPECT_FALSE(dialog->fCheckRecycle.IsChecked());
  EXPECT_TRUE(dialog->fCheckMaximize.IsChecked());
  EXPECT_EQ(dialog->GetDefaultItem(), &dialog->fOK);
}

TEST_F(DialogOptionsTest, OKStoresAppliesAndSavesTheChoice) {
  CDialogOptions* dialog = Open();
  Click(dialog, dialog->fRadioStyleCurved);  // the fourth style button
  Click(dialog, dialog->fRadioKnobCtrCircular);
  Click(dialog, dialog->fCheckAutoUpload);
  // Both boxes start checked, so a click turns them off. The recycle box is not clicked and must
  // come out unchanged.
  Click(dialog, dialog->fCheckMaximize);
  EXPECT_TRUE(fStyles.empty()) << "nothing changes before OK";
  EXPECT_EQ(fPrefs->fPrefData.fCableStyle, CPrefManager::k3DSnake);
  Click(dialog, dialog->fOK);
  EXPECT_TRUE(Turn([&] { return !CABCWindow::IsWindow(dialog); }));
  EXPECT_EQ(fPrefs->fPrefData.fCableStyle, CPrefManager::kSlimSnake);
  EXPECT_EQ(fStyles, std::vector{CPrefManager::kSlimSnake});
  EXPECT_EQ(fModes, std::vector{CPrefManager::kCircular});
  EXPECT_FALSE(fPrefs->fPrefData.fAutoUpload);
  EXPECT_FALSE(fPrefs->fPrefData.fMaximizeWindows);
  EXPECT_TRUE(fPrefs->fPrefData.fRecycleWindows);
  ASSERT_TRUE(PrefFileExists());
  // A second manager reads the file back, so the values checked below come from the disk and not
  // from memory.
  CPrefManager reread;
  reread.ReadFile();
  EXPECT_EQ(reread.fPrefData.fCableStyle, CPrefManager::kSlimSnake);
  EXPECT_FALSE(reread.fPrefData.fAutoUpload);
}

TEST_F(DialogOptionsTest, CancelLeavesPreferencesAndFileUntouched) {
  CDialogOptions* dialog = Open();
  Click(dialog, dialog->fRadioStyleStraight3D);
  Click(dialog, dialog->fCheckRecycle);
  // The dialog's own copies follow the clicks at once; the preferences would take them over only
  // at OK.
  EXPECT_EQ(dialog->fCableStyle, 0);
  EXPECT_FALSE(dialog->fRecycle);
  Click(dialog, dialog->fCancel);
  EXPECT_TRUE(Turn([&] { return !CABCWindow::IsWindow(dialog); }));
  EXPECT_EQ(fPrefs->fPrefData.fCableStyle, CPrefManager::k3DSnake);
  EXPECT_TRUE(fPrefs->fPrefData.fRecycleWindows);
  EXPECT_TRUE(fStyles.empty());
  EXPECT_FALSE(PrefFileExists());
}

TEST_F(DialogOptionsTest, APreferencesFileThatCannotBeWrittenIsToldAndTheOptionsStillHold) {
  // A file stands where the preferences folder should be.
  { std::ofstream(fDir / "not-a-folder") << "x"; }
  // A plain file cannot hold the preferences folder, so the save at OK fails. The choice stays in
  // memory and the user is alerted once.
  setenv("XDG_CONFIG_HOME", (fDir / "not-a-folder").c_str(), 1);
  CDialogOptions* dialog = Open();
  Click(dialog, dialog->fRadioStyleStraight);
  Click(dialog, dialog->fOK);
  EXPECT_TRUE(Turn([&] { return !CABCWindow::IsWindow(dialog); }));
  EXPECT_EQ(fPrefs->fPrefData.fCableStyle, CPrefManager::kStraightSlimLine);
  EXPECT_EQ(fDialogsApp.fAlerts, std::vector<int32_t>{CDialogOptions::kSaveFailedAlert});
}

// ------------------------------------------------------------ name dialog

class NameDialogTest : public dialogtest::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    gBeeps = 0;
    fPreviousBeep = SetSystemBeepObserver(&CountBeep);
    fParent = new ctltest::CTestWindow;
  }
  void TearDown() override {
    SetSystemBeepObserver(fPreviousBeep);
    DialogTest::TearDown();
  }
  // The dialog reports through references to fName and fSet, which are fixture members so that
  // they outlive it. fSet starts true to show that opening clears it; after closing it is true
  // only if the name was accepted.
  CNameDialog* Open(const std::string& name, unsigned char maxLength = 16) {
    fName = name;
    fSet = true;  // the dialog clears it
    auto* dialog = new CNameDialog(fParent, "Panel name", fName, maxLength, {300, 200}, fSet);
    dialog->Prime();
    Turns(2);
    return dialog;
  }
  static std::string Shown(CNameDialog* dialog) {
    char text[256] = {};
    dialog->GetEdit().GetString(text);
    return text;
  }
  void TypeChars(CNameDialog* dialog, const std::string& text) {
    for (char c : text) {
      dialog->GetEdit().RequestChange(c);
      Turns(1);
    }
  }

  ctltest::CTestWindow* fParent = nullptr;
  std::string fName;
  bool fSet = false;
  TSystemBeepObserver fPreviousBeep = nullptr;
};

TEST_F(NameDialogTest, TheFieldLiesAtTheGivenPointWithTheNameSelected) {
  CNameDialog* dialog = Open("Osc1");
  CGlobalRect client;
  dialog->GetClientRect(&client);
  EXPECT_EQ(client.fLeft, 300);
  EXPECT_EQ(client.fTop, 200);
  EXPECT_EQ(client.GetWidth(), CNameDialog::kWidth);
  EXPECT_EQ(dialog->GetEdit().GetRect().GetHeight(), CNameDialog::kHeight);
  EXPECT_EQ(Shown(dialog), "Osc1");
  int32_t start = -1, end = -1;
  dialog->GetEdit().GetSelection(&start, &end);
  EXPECT_EQ(start, 0);
  // Osc1 has four characters, so the selection from 0 to 4 covers it and the first key typed would
  // replace it.
  EXPECT_EQ(end, 4);
  EXPECT_EQ(dialog->GetFocusView(), &dialog->GetEdit());
  EXPECT_FALSE(fSet);
}

TEST_F(NameDialogTest, OnlyTheSynthesizersCharactersAreTyped) {
  CNameDialog* dialog = Open("");
  TypeChars(dialog, "A\\b");
  EXPECT_EQ(gBeeps, 0);
  TypeChars(dialog, "~");
  TypeChars(dialog, std::string(1, static_cast<char>(0xA5)));
  // One beep for the tilde and one for the byte 0xA5, which is outside ASCII; neither reaches the
  // field.
  EXPECT_EQ(gBeeps, 2);
  EXPECT_EQ(Shown(dialog), "A\\b");
  shelltest::PostKey(kKeyDown, CKeySpec::kReturn, '\r');
  EXPECT_TRUE(Turn([&] { return !CABCWindow::IsWindow(dialog); }));
  EXPECT_TRUE(fSet);
  EXPECT_EQ(fName, "A\\b");
}

TEST_F(NameDialogTest, ReturnAndEnterAcceptEscapeCancels) {
  const struct {
    CKeySpec::EVirtualKey key;
    char c;
    const char* opened;
    bool set;
    const char* name;
  } cases[] = {
      {CKeySpec::kReturn, '\r', "", true, ""},  // an empty name is a name
      {CKeySpec::kNumberPadEnter, 3, "Old", true, "Oldx"},
      {CKeySpec::kEscape, 27, "Old", false, "Old"},
  };
  for (const auto& c : cases) {
    CNameDialog* dialog = Open(c.opened);
    // Position 3 is the end of Old, so the x is added there instead of replacing the selected
    // name: Enter gives Oldx, while Escape drops the x and leaves Old.
    dialog->GetEdit().SetSelection(3, 3);
    TypeChars(dialog, c.opened[0] != 0 ? "x" : "");
    shelltest::PostKey(kKeyDown, c.key, c.c);
    EXPECT_TRUE(Turn([&] { return !CABCWindow::IsWindow(dialog); }));
    EXPECT_EQ(fSet, c.set) << int(c.key);
    EXPECT_EQ(fName, c.name) << int(c.key);
  }
}

TEST_F(NameDialogTest, ALengthAboveFortyIsReportedAndLimited) {
  testsupport::AssertionRecorder asserts;
  // Both the length of 50 and the name of 60 characters exceed the limit, so the dialog reports it
  // and keeps 40. The recorder has to exist before the dialog is built.
  CNameDialog* dialog = Open(std::string(60, 'x'), 50);
  EXPECT_FALSE(asserts.None());
  EXPECT_EQ(Shown(dialog).size(), 40u);
  shelltest::PostKey(kKeyDown, CKeySpec::kReturn, '\r');
  EXPECT_TRUE(Turn([&] { return !CABCWindow::IsWindow(dialog); }));
  EXPECT_EQ(fName, std::string(40, 'x'));
}

}  // namespace
