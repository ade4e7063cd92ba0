// The dialogs over one patch document, with local patches of the patch
// manager: the patch settings (changes sent as header requests, clipping,
// radio positions, Cancel, a change arriving from outside, a patch without
// synthesizer), the notes floater following the top patch, and the MIDI
// controller list.

#include <memory>
#include <string>
#include <vector>

#include "Core/Interface/PortMenu.h"
#include "Core/Interface/QtControl.h"
#include "Dialogs/DialogTestSupport.h"
#include "Patch/StandInPatchUI.h"
#include "portable/Dialogs/DialogMIDIControl.h"
#include "portable/Dialogs/DialogNotes.h"
#include "portable/Dialogs/DialogPatchSettings.h"
#include "portable/File/PatchFileOperations.h"
#include "portable/Patch/PatchManager.h"
#include "support/AssertionRecorder.h"
#include "support/TempHome.h"
#include "support/TestClock.h"

namespace {

using namespace NSRavlin;

// Patches here are local ones made by the fixture's own patch manager, with no synthesizer behind
// them, so a header request is applied by the patch itself. Dialogs and floater learn of changes
// in a set-up pass, which tests force with ForceSetup or reach through Turns.
class DialogPatchDocumentTest : public dialogtest::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    fParent = new ctltest::CTestWindow;
  }
  // Order matters: windows refer to patches, so they go first, then the views, and the patches
  // last.
  void TearDown() override {
    shelltest::DeleteAllWindows();
    for (CPatch* patch : fManager.GetPatchList()) fPatchApp.CloseView(*patch);
    fManager.DeleteAll();
    DialogTest::TearDown();
  }
  // The manager appends the new patch to its list, which is where it is picked up. Moving its view
  // to the top makes it the patch that the notes floater follows.
  CPatch* NewPatch() {
    fManager.CreateEmptyLocalPatch();
    CPatch* patch = fManager.GetPatchList().back();
    fManager.ZMoveToTop(patch->GetPatchView());
    return patch;
  }
  CDialogPatchSettings* OpenSettings(CPatch& patch) {
    auto* dialog = new CDialogPatchSettings(fParent, patch);
    dialog->Prime();
    Turns(2);
    return dialog;
  }
  // A key typed into the notes, then the update passes.
  static void TypeKey(CDialogNotes* notes, char c) {
    CKeySpec key;
    // The virtual key is the A key for every character, even a space: what is typed is taken from
    // fASCII. Return needs its own virtual key, so the test that types one builds the key itself.
    key.fVirtualKey = CKeySpec::kA;
    key.fASCII = c;
    notes->SetFocusView(&notes->GetEditText());
    notes->GetEditText().HandleKeyDownUp(&key);
    CABCApplication::ForceSetup();
  }
  static std::string Shown(const CStaticTextView& view) {
    char text[1001] = {};
    view.GetString(text);
    return text;
  }

  testsupport::TestClock fClock;
  standin::CPatchApp fPatchApp;
  CPatchManager fManager;
  ctltest::CTestWindow* fParent = nullptr;
};

// ------------------------------------------------------------ patch settings

TEST_F(DialogPatchDocumentTest, SettingsOpenOnThePatchsHeaderAndShowItsLoad) {
  CPatch* patch = NewPatch();
  CPatchHeader header = patch->GetRequestedPatchHeader();
  header.SetOctaveShift(-1);
  header.SetPedalMode(CPatchHeader::kOnOff);
  header.SetBendRange(7);
  patch->RequestPatchHeaderChange(header);
  CDialogPatchSettings* dialog = OpenSettings(*patch);
  // Octave shifts run from -2 to 2 and are kept as button positions from 0, so a shift of -1 is
  // position -1 + 2 = 1.
  EXPECT_EQ(dialog->fOctShift, 1);
  EXPECT_TRUE(dialog->fOctShiftM1.IsChecked());
  EXPECT_EQ(dialog->fPedalMode, 0);
  EXPECT_TRUE(dialog->fPedalModeOnOff.IsChecked());
  EXPECT_EQ(dialog->fBendRange, 7);
  EXPECT_EQ(Shown(dialog->fResourcesUsedCycles), "Cycles: 0/0");
  // rfind with start 0 can match only at the beginning, so this checks the prefix and leaves the
  // figure open.
  EXPECT_EQ(Shown(dialog->fResourcesUsedDynMem).rfind("Dyn mem: ", 0), 0u);
  // No synthesizer: no current voices, no current notes.
  EXPECT_EQ(Shown(dialog->fVoicesCurrentText), "");
  EXPECT_FALSE(dialog->fCurrentNotes.IsEnabled());
  EXPECT_EQ(dialog->GetDefaultItem(), &dialog->fButtonOK);
  WritePicture(dialog, "dialog-patchsettings.png");
}

TEST_F(DialogPatchDocumentTest, EveryChangeIsSentAtOnceAndClipped) {
  CPatch* patch = NewPatch();
  CDialogPatchSettings* dialog = OpenSettings(*patch);
  // Each row types a text, then reads the dialog's field through a pointer, which has to point
  // into the dialog open now. The first two rows use the same field, so the request ends at 32
  // voices: 0 is raised to 1, then 40 is lowered to 32.
  const struct {
    CSingleLineNumberEditView* field;
    const char* typed;
    const int16_t* value;
    int16_t expected;
  } cases[] = {
      {&dialog->fVoicesRequestedEdit, "0", &dialog->fVoicesRequested, 1},
      {&dialog->fVoicesRequestedEdit, "40", &dialog->fVoicesRequested, 32},
      {&dialog->fBendRangeEdit, "30", &dialog->fBendRange, 24},
      {&dialog->fVelRangeMinEdit, "200", &dialog->fVelRangeMin, 127},
      {&dialog->fKeyRangeMaxEdit, "-5", &dialog->fKeyRangeMax, 0},
      {&dialog->fPortamentoTimeEdit, "64", &dialog->fPortamentoTime, 64},
  };
  for (const auto& c : cases) {
    Enter(dialog, *c.field, c.typed);
    EXPECT_EQ(*c.value, c.expected) << c.typed;
  }
  const CPatchHeader& sent = patch->GetRequestedPatchHeader();
  EXPECT_EQ(sent.GetVoiceCount(), 32);
  EXPECT_EQ(sent.GetBendRange(), 24);
  EXPECT_EQ(sent.GetVelRangeMin(), 127);  // the minimum may pass the maximum
  EXPECT_EQ(sent.GetKBRangeMax(), 0);
  EXPECT_EQ(sent.GetPortamentoTime(), 64);
  EXPECT_EQ(patch->GetPatchHeader().GetBendRange(), 24) << "a local patch applies it";

  // The arrows stop at the top.
  dialog->fVoicesRequestedUpDown.RequestChange(1);
  Turns(3);
  // One step up from 32 is clipped back to 32, while one step down from a bend range of 24 gives
  // 23 and is sent like a typed value.
  EXPECT_EQ(dialog->fVoicesRequested, 32);
  dialog->fBendRangeUpDown.RequestChange(-1);
  Turns(3);
  EXPECT_EQ(patch->GetRequestedPatchHeader().GetBendRange(), 23);
}

TEST_F(DialogPatchDocumentTest, RadioPositionsMapToTheHeadersValues) {
  CPatch* patch = NewPatch();
  CDialogPatchSettings* dialog = OpenSettings(*patch);
  Click(dialog, dialog->fOctShiftP2);
  EXPECT_EQ(patch->GetRequestedPatchHeader().GetOctaveShift(), 2);
  Click(dialog, dialog->fPedalModeOnOff);  // the first pedal button
  EXPECT_EQ(patch->GetRequestedPatchHeader().GetPedalMode(), CPatchHeader::kOnOff);
  Click(dialog, dialog->fPedalModeSustain);
  EXPECT_EQ(patch->GetRequestedPatchHeader().GetPedalMode(), CPatchHeader::kSustain);
  Click(dialog, dialog->fPortamentoAuto);
  EXPECT_EQ(patch->GetRequestedPatchHeader().GetPortamentoMode(), CPatchHeader::kAuto);
  // The present values are read instead of assumed, so the test holds whatever an empty patch
  // starts with. Toggling the mono box must leave the poly value alone.
  const bool mono = patch->GetRequestedPatchHeader().GetMonoVoiceRetrig();
  const bool poly = patch->GetRequestedPatchHeader().GetPolyVoiceRetrig();
  dialog->fMonoVoiceRetrig.RequestChange();
  Turns(2);
  EXPECT_EQ(patch->GetRequestedPatchHeader().GetMonoVoiceRetrig(), !mono);
  EXPECT_EQ(patch->GetRequestedPatchHeader().GetPolyVoiceRetrig(), poly);
  Click(dialog, dialog->fButtonOK);
  EXPECT_TRUE(Turn([&] { return !CABCWindow::IsWindow(dialog); }));

  // Reopened, it shows what was sent.
  dialog = OpenSettings(*patch);
  EXPECT_TRUE(dialog->fOctShiftP2.IsChecked());
  EXPECT_TRUE(dialog->fPortamentoAuto.IsChecked());
  EXPECT_EQ(dialog->fMonoVoiceRetrig.IsChecked(), !mono);
}

TEST_F(DialogPatchDocumentTest, CancelSendsBackTheFirstValuesAndKeepsWhatItDoesNotShow) {
  CPatch* patch = NewPatch();
  CPatchHeader first = patch->GetRequestedPatchHeader();
  // Splitter position and cable visibility have no control in this dialog. They must survive both
  // the changes it sends and the Cancel that takes those changes back.
  first.SetSplitterPos(1234);
  first.SetVisibleCableColor(3, false);
  patch->RequestPatchHeaderChange(first);
  CDialogPatchSettings* dialog = OpenSettings(*patch);
  Enter(dialog, dialog->fBendRangeEdit, "12");
  Click(dialog, dialog->fOctShiftM2);
  // Makes sure that a change was really sent; otherwise the comparison after Cancel would hold
  // without anything having been taken back.
  ASSERT_EQ(patch->GetRequestedPatchHeader().GetBendRange(), 12);
  EXPECT_EQ(patch->GetRequestedPatchHeader().GetSplitterPos(), 1234);
  Click(dialog, dialog->fButtonCancel);
  EXPECT_TRUE(Turn([&] { return !CABCWindow::IsWindow(dialog); }));
  EXPECT_TRUE(patch->GetRequestedPatchHeader() == first);
  EXPECT_TRUE(patch->GetPatchHeader() == first);
}

TEST_F(DialogPatchDocumentTest, AHeaderChangedElsewhereShowsAtTheNextSetUp) {
  CPatch* patch = NewPatch();
  CDialogPatchSettings* dialog = OpenSettings(*patch);
  // Moves the clock on so that the outside change does not fall on the same millisecond as the
  // dialog's opening.
  fClock.AdvanceMS(50);
  CPatchHeader other = patch->GetRequestedPatchHeader();
  other.SetVoiceCount(5);
  other.SetOctaveShift(1);
  // The request goes to the patch directly, past the dialog, whose fields stay as they are until
  // the set-up pass below reads the header again.
  patch->RequestPatchHeaderChange(other);
  CABCApplication::ForceSetup();  // as after the synthesizer's message
  EXPECT_EQ(dialog->fVoicesRequested, 5);
  EXPECT_TRUE(dialog->fOctShiftP1.IsChecked());
  char text[256] = {};
  dialog->fVoicesRequestedEdit.GetString(text);
  EXPECT_STREQ(text, "5");
}

TEST_F(DialogPatchDocumentTest, StoredEnumerationsOutsideTheirValuesReadAsPositionZero) {
  testsupport::AssertionRecorder asserts;
  CPatch* patch = NewPatch();
  CDialogPatchSettings* dialog = OpenSettings(*patch);
  // The value is put into the field directly, since no button gives 5. GetValues then asserts and
  // writes kSustain, which is not the value of position 0: that one is kOnOff. The portamento mode
  // was not touched and stays kNormal.
  dialog->fPedalMode = 5;
  CPatchHeader header;
  dialog->GetValues(header);
  EXPECT_FALSE(asserts.None());
  EXPECT_EQ(header.GetPedalMode(), CPatchHeader::kSustain);
  EXPECT_EQ(header.GetPortamentoMode(), CPatchHeader::kNormal);
}

// ------------------------------------------------------------- notes floater

using NotesToggler = CNotesFloaterToggler;

TEST_F(DialogPatchDocumentTest, NotesFollowTheTopPatchAndGoIntoIt) {
  NotesToggler::Open();
  Turns(2);
  CDialogNotes* notes = NotesToggler::GetFloater();
  ASSERT_NE(notes, nullptr);
  CABCApplication::ForceSetup();
  EXPECT_FALSE(notes->GetEditText().IsEnabled()) << "no patch";
  EXPECT_EQ(notes->GetEditText().GetString(), "");

  CPatch* first = NewPatch();
  first->SetNotesString("first notes");
  // Cleared so that the edited flag checked further down can come only from the typing.
  first->ClearEditedFlag();
  CABCApplication::ForceSetup();
  EXPECT_TRUE(notes->GetEditText().IsEnabled());
  EXPECT_EQ(notes->GetEditText().GetString(), "first notes");

  // Typing goes into the top patch and marks it edited.
  notes->GetEditText().SetString("first notes, changed");
  TypeKey(notes, 'a');
  EXPECT_TRUE(first->IsEdited());
  EXPECT_EQ(first->GetNotesString().rfind("first notes, changed", 0), 0u) << first->GetNotesString();

  CPatch* second = NewPatch();
  second->SetNotesString("second");
  CABCApplication::ForceSetup();
  EXPECT_EQ(notes->GetEditText().GetString(), "second");
  fManager.ZMoveToTop(first->GetPatchView());
  CABCApplication::ForceSetup();
  EXPECT_EQ(notes->GetEditText().GetString(), first->GetNotesString());
  EXPECT_EQ(second->GetNotesString(), "second");
  NotesToggler::Close();
  Turns(3);
}

// As a user types them: a line, Return, a line. The patch keeps them with
// a CR between; the floater shows them as two lines from its top, also
// when it is opened again.
TEST_F(DialogPatchDocumentTest, NotesTypedWithReturnShowAsLines) {
  NotesToggler::Open();
  Turns(2);
  CDialogNotes* notes = NotesToggler::GetFloater();
  CPatch* patch = NewPatch();
  CABCApplication::ForceSetup();
  for (char c : std::string("Warm lead")) TypeKey(notes, c);
  CKeySpec ret;
  ret.fVirtualKey = CKeySpec::kReturn;
  ret.fASCII = '\r';
  notes->GetEditText().HandleKeyDownUp(&ret);
  CABCApplication::ForceSetup();
  for (char c : std::string("mod wheel opens filter")) TypeKey(notes, c);
  EXPECT_EQ(patch->GetNotesString(), "Warm lead\rmod wheel opens filter");

  // The floater is fetched anew in every call, because closing it ends the one that notes points
  // to and opening makes another.
  const auto linesShown = [] {
    return ctltest::EditLinesShown(*NotesToggler::GetFloater()->GetEditText().GetNativeControl());
  };
  const std::vector<std::string> expected = {"Warm lead", "mod wheel opens filter"};
  EXPECT_EQ(linesShown(), expected);
  NotesToggler::Close();
  Turns(3);
  NotesToggler::Open();
  Turns(2);
  CABCApplication::ForceSetup();
  EXPECT_EQ(linesShown(), expected);
  EXPECT_EQ(0, NotesToggler::GetFloater()->GetEditText().GetNativeControl()->GetEditScroll());
  NotesToggler::Close();
  Turns(3);
}

// Notes far longer than a line, read from a file or pasted, stay whole
// through a keystroke in the floater, a save and an open, leading spaces
// and all.
TEST_F(DialogPatchDocumentTest, LongNotesAreKeptWholeThroughAKeystrokeAndASave) {
  testsupport::TempDir dir;
  NotesToggler::Open();
  Turns(2);
  CDialogNotes* notes = NotesToggler::GetFloater();
  CPatch* patch = NewPatch();
  std::string text;
  for (int line = 0; line < 20; ++line) text += std::string(line % 3, ' ') + "line " + std::to_string(line) + " of notes\r";
  text += std::string(300, 'n');
  ASSERT_GT(text.size(), 500u);
  patch->SetNotesString(text);
  // Another patch is put on top and then this one again, so the floater loads the long text
  // through a change of the top patch.
  fManager.ZMoveToTop(NewPatch()->GetPatchView());
  CABCApplication::ForceSetup();
  fManager.ZMoveToTop(patch->GetPatchView());
  CABCApplication::ForceSetup();
  ASSERT_EQ(notes->GetEditText().GetString(), text);

  TypeKey(notes, 'x');
  const std::string typed = patch->GetNotesString();
  // Exactly one byte more: 649 become 650. A floater that cut or trimmed the text would write the
  // shorter text back into the patch.
  EXPECT_EQ(typed.size(), text.size() + 1);
  EXPECT_EQ(typed, notes->GetEditText().GetString());

  const NSRavlin::CFileSpec file = NSRavlin::CFileSpec::MacFromPath((dir / "Long.pch").string());
  patch->ClearAllDirtyFlags();
  PatchFileOperations::SaveToFile(*patch, file);
  // Read into a patch outside the manager, so nothing shown in the floater can stand in for what
  // the file holds.
  CPatch reopened(false);
  PatchFileOperations::LoadFromFile(reopened, file);
  // The reader ends the last line as it ends every other.
  EXPECT_EQ(reopened.GetNotesString(), typed + "\r");
  NotesToggler::Close();
  Turns(3);
}

// Notes of 40,000 bytes, read from a patch file: a keystroke in the floater
// and a save keep every byte.
TEST_F(DialogPatchDocumentTest, NotesOf40000BytesFromAFileKeepEveryByteThroughTypingAndASave) {
  testsupport::TempDir dir;
  std::string text;
  // Every line is filled up to 79 bytes and gets a CR, which makes 80. The loop therefore stops at
  // exactly 500 lines and 40,000 bytes, not beyond.
  for (int line = 0; text.size() < 40000; ++line) {
    std::string one = "  line " + std::to_string(line) + " of notes ";
    one.resize(79, 'n');
    text += one + "\r";
  }
  ASSERT_EQ(text.size(), 40000u);
  const CFileSpec file = CFileSpec::MacFromPath((dir / "Long notes.pch").string());
  {
    CPatch source(false);
    source.SetNotesString(text);
    source.ClearAllDirtyFlags();
    PatchFileOperations::SaveToFile(source, file);
  }
  NotesToggler::Open();
  Turns(2);
  CDialogNotes* notes = NotesToggler::GetFloater();
  PatchFileOperations::CreateLocalPatchFromFile(file);
  CPatch* patch = fManager.GetPatchList().back();
  fManager.ZMoveToTop(patch->GetPatchView());
  CABCApplication::ForceSetup();
  // The text ends in a CR, so the reader adds none and the comparison is exact. After the x the
  // last line is open, and the saved file comes back with one CR more.
  ASSERT_EQ(patch->GetNotesString(), text);
  ASSERT_EQ(notes->GetEditText().GetString(), text);

  TypeKey(notes, 'x');
  EXPECT_EQ(patch->GetNotesString(), text + "x");
  const CFileSpec saved = CFileSpec::MacFromPath((dir / "Typed.pch").string());
  PatchFileOperations::SaveToFile(*patch, saved);
  CPatch reopened(false);
  PatchFileOperations::LoadFromFile(reopened, saved);
  EXPECT_EQ(reopened.GetNotesString(), text + "x\r");
  NotesToggler::Close();
  Turns(3);
}

// The notes answer the keys of a Qt text field, through the application's
// own key handling: Ctrl+A selects all, Ctrl+C, X and V copy, cut and paste
// (the clipboard has LF line ends, the notes CR), Ctrl+Z undoes and
// Ctrl+Shift+Z and Ctrl+Y redo, before the Edit menu's shortcuts of the
// same keys; another chord types nothing, and a menu shortcut the notes do
// not take (Save) still reaches the menus.
TEST_F(DialogPatchDocumentTest, NotesTakeTheirEditKeysBeforeTheMenusAndTypeNoChordLetter) {
  constexpr uint32_t kUndo = 301, kCut = 302, kCopy = 303, kPaste = 304, kSave = 305;
  // Menus and bar live on the stack while the application keeps pointers to them, so the menu bar
  // and the set-up hook are taken out again at the end of the test.
  CMenu file("File", 0, 0), edit("Edit", 0, 0);
  auto item = [](CMenu& menu, const char* name, uint32_t id, char key) {
    CMenuItemInfo info;
    info.SetName(name);
    info.fCommandID = id;
    info.fShortCutKey = key;
    menu.AppendItem(&info);
  };
  item(file, "Save", kSave, 'S');
  item(edit, "Undo", kUndo, 'Z');
  item(edit, "Cut", kCut, 'X');
  item(edit, "Copy", kCopy, 'C');
  item(edit, "Paste", kPaste, 'V');
  CMenuBar bar;
  bar.AppendMenu(&file);
  bar.AppendMenu(&edit);
  bar.Enable();
  fApp->fMenuBar = &bar;
  fApp->fOnSetupMenus = [](CMenuBar* menus) {
    // All five commands are enabled. That none arrives from the edit keys below is therefore due
    // to the notes taking them first, not to a disabled menu item.
    for (uint32_t id : {kUndo, kCut, kCopy, kPaste, kSave}) menus->SetMenuItemEnable(id, true);
  };

  CPatch* patch = NewPatch();
  patch->SetNotesString("Warm lead\rslow attack");
  NotesToggler::Open();
  Turns(2);
  CDialogNotes* notes = NotesToggler::GetFloater();
  CABCApplication::ForceSetup();
  Click(notes, notes->GetEditText());
  notes->SetFocusView(&notes->GetEditText());
  CTextEditRecord& record = *notes->GetEditText().GetNativeControl()->GetTextEdit();
  // Ctrl is the command bit here; the third argument adds further modifiers, such as Shift for one
  // of the two redo keys.
  auto chord = [&](CKeySpec::EVirtualKey key, char c, uint16_t more = 0) {
    shelltest::PostKey(kKeyDown, key, c, CModifierKeyStatus::kMacCommandKeyBit | more);
    Turns(2);
  };
  auto clipboard = [&] {
    const CClipping clipping = fApp->GetClipping("TEXT");
    // The text is read up to its terminating zero, so clippings must carry one; that is why the
    // text to paste is added with size() + 1, 10 bytes for 9 characters.
    return std::string(reinterpret_cast<const char*>(clipping.GetData()));
  };

  for (auto [key, c] : {std::pair{CKeySpec::kE, 'e'}, {CKeySpec::kK, 'k'}, {CKeySpec::kU, 'u'}}) chord(key, c);
  EXPECT_EQ(notes->GetEditText().GetString(), "Warm lead\rslow attack");
  chord(CKeySpec::kA, 'a');
  EXPECT_EQ(record.GetSelStart(), 0);
  // 9 characters, one CR and 11 characters make 21, so the line break counts as one.
  EXPECT_EQ(record.GetSelEnd(), 21);
  chord(CKeySpec::kC, 'c');
  EXPECT_EQ(clipboard(), "Warm lead\nslow attack");
  chord(CKeySpec::kX, 'x');
  EXPECT_EQ(notes->GetEditText().GetString(), "");
  fApp->ZeroClipboard();
  const std::string pasted = "Pad\r\nsoft";
  fApp->AddClipping("TEXT", static_cast<int32_t>(pasted.size() + 1), reinterpret_cast<const unsigned char*>(pasted.c_str()));
  chord(CKeySpec::kV, 'v');
  chord(CKeySpec::kV, 'v');
  // CR LF becomes a single CR in each of the two pastes.
  EXPECT_EQ(notes->GetEditText().GetString(), "Pad\rsoftPad\rsoft");
  Type("1");
  Turns(2);
  EXPECT_EQ(notes->GetEditText().GetString(), "Pad\rsoftPad\rsoft1");
  // Each paste is one undo step, and so is the typed 1: the first undo takes back the 1, the
  // second the later paste. The two redo keys then bring them back in the opposite order.
  chord(CKeySpec::kZ, 'z');
  chord(CKeySpec::kZ, 'z');
  EXPECT_EQ(notes->GetEditText().GetString(), "Pad\rsoft");
  chord(CKeySpec::kZ, 'Z', CModifierKeyStatus::kMacShiftKeyBit);
  EXPECT_EQ(notes->GetEditText().GetString(), "Pad\rsoftPad\rsoft");
  chord(CKeySpec::kY, 'y');
  EXPECT_EQ(notes->GetEditText().GetString(), "Pad\rsoftPad\rsoft1");
  // The streamed part is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(fApp->fCommands.empty()) << fApp->fCommands.front();

  chord(CKeySpec::kS, 's');
  EXPECT_EQ(fApp->fCommands, std::vector<uint32_t>{kSave});
  EXPECT_EQ(patch->GetNotesString(), "Pad\rsoftPad\rsoft1");
  fApp->fOnSetupMenus = nullptr;
  fApp->fMenuBar = nullptr;
  NotesToggler::Close();
  Turns(3);
}

TEST(NotesFloaterPlace, DefaultPositionHangsOnTheRightEdge) {
  // On a screen 1024 wide the floater is 1024 - 724 = 300 wide and 350 high, flush with the right
  // edge and 200 down from the top.
  const CGlobalRect r = CDialogNotes::DefaultPositionOn(CGlobalRect(0, 0, 1024, 768));
  EXPECT_EQ(r.fLeft, 724);
  EXPECT_EQ(r.fTop, 200);
  EXPECT_EQ(r.fRight, 1024);
  EXPECT_EQ(r.fBottom, 550);
}

// ---------------------------------------------------------- MIDI controllers

TEST_F(DialogPatchDocumentTest, TheControllerListHasEveryValidControllerOnce) {
  CPatch* patch = NewPatch();
  auto* dialog = new CDialogMIDIControl;
  TMIDICtrlNumber ctrl(0);
  auto action = CDialogMIDIControl::kCancel;
  // The dialog keeps references to ctrl and action, so both must live until it has closed; hence
  // the TryClosing and the turns at the end.
  dialog->InitDialog(patch->GetCtrlMap(), ctrl, action);
  dialog->PrimeAtCentre();
  Turns(2);
  // Rows are not controller numbers, as some numbers have no row: row 32 is controller 33, and row
  // 63 is 65 because 64 is left out. A row has to be converted with GetCtrlFromRow.
  EXPECT_EQ(dialog->fStringMatrix.GetHeight(), 119);
  EXPECT_EQ(dialog->fStringMatrix.GetString(0, 32), "33");
  EXPECT_EQ(int(dialog->GetCtrlFromRow(32)), 33);
  EXPECT_EQ(int(dialog->GetCtrlFromRow(62)), 63);
  EXPECT_EQ(int(dialog->GetCtrlFromRow(63)), 65);
  EXPECT_EQ(dialog->fStringMatrix.GetColumnTitle(1), "MIDI Ctrl");
  EXPECT_EQ(dialog->fStringMatrix.GetString(1, 1), "Mod. wheel") << "controller 1 has its name";
  EXPECT_EQ(dialog->fCurrentRow, 0);
  EXPECT_TRUE(dialog->fListBoxView.IsSelected(0));
  WritePicture(dialog, "dialog-midicontrol.png");
  dialog->TryClosing();
  Turns(2);
}

TEST_F(DialogPatchDocumentTest, TheButtonsHandBackActionAndController) {
  CPatch* patch = NewPatch();
  const struct {
    int button;  // 0 OK, 1 Cancel, 2 Remove
    CDialogMIDIControl::EAction action;
  } cases[] = {{0, CDialogMIDIControl::kOK}, {1, CDialogMIDIControl::kCancel}, {2, CDialogMIDIControl::kRemove}};
  for (const auto& c : cases) {
    auto* dialog = new CDialogMIDIControl;
    TMIDICtrlNumber ctrl(7);
    auto action = CDialogMIDIControl::kCancel;
    dialog->InitDialog(patch->GetCtrlMap(), ctrl, action);
    dialog->PrimeAtCentre();
    Turns(2);
    EXPECT_EQ(dialog->fCurrentRow, 7);
    dialog->fListBoxView.RequestRowClick(41);  // controller 42
    Turns(2);
    CPushButtonView* buttons[] = {&dialog->fOK, &dialog->fCancel, &dialog->fRemoveCtrl};
    Click(dialog, *buttons[c.button]);
    EXPECT_TRUE(Turn([&] { return !CABCWindow::IsWindow(dialog); }));
    EXPECT_EQ(action, c.action);
    // The chosen controller is handed back whichever button closed the dialog, also after Cancel,
    // so a caller has to look at the action before using it.
    EXPECT_EQ(int(ctrl), 42);
  }
  EXPECT_TRUE(patch->GetCtrlMap().empty()) << "the dialog assigns nothing itself";
}

TEST_F(DialogPatchDocumentTest, AnAssignmentWithoutAPanelControlIsReportedAndSkipped) {
  CPatch* patch = NewPatch();
  CCtrlMap map;
  map.AddItem(CParamSpec(kPoly, 9, 0), TMIDICtrlNumber(20));  // no such module
  // Recording starts before InitDialog, which is where the assignment is looked up and reported.
  testsupport::AssertionRecorder asserts;
  auto* dialog = new CDialogMIDIControl;
  TMIDICtrlNumber ctrl(0);
  auto action = CDialogMIDIControl::kCancel;
  dialog->InitDialog(map, ctrl, action);
  EXPECT_FALSE(asserts.None());
  EXPECT_EQ(dialog->fStringMatrix.GetString(2, 20), "");
  (void)patch;
  dialog->TryClosing();
  Turns(2);
}

}  // namespace
