// The single-line text field and the integer field: keys become requests,
// the owner decides what reaches the text, the focus ends an entry, and
// pasted text is filtered like typed text.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Controls/ControlTestSupport.h"
#include "Core/Interface/PortMenu.h"
#include "Core/Interface/PushButtonView.h"
#include "Core/Interface/SingleLineTextEditView.h"
#include "Core/Interface/WindowKinds.h"
#include "support/AssertionRecorder.h"

using namespace NSRavlin;
using namespace ctltest;

namespace {

// Command numbers the tests give to the application, so that HandleMenuSelection and the menu
// checks can name the edit commands.
constexpr uint32_t kCut = 202, kCopy = 203, kPaste = 204, kClear = 205;

// A global counter, since the observer is a plain function that cannot reach the fixture.
int gBeeps = 0;
void CountBeep() { ++gBeeps; }

using Field = CSingleLineTextEditView;

// Builds a window with one field of at most 10 characters and plays the owner that decides about
// its requests. Keys go straight to the field, which announces a request; the handler records it
// and then inserts or drops it. The application is shared by the whole suite, the views are made
// anew for each test.
class TextEditTest : public ::testing::Test {
 protected:
  // Google Test also calls this for suites of derived fixtures, so IntegerFieldTest gets an
  // application of its own after this suite has deleted and cleared the former one.
  static void SetUpTestSuite() {
    EnsureApplication();
    gApplication = new CTestApplication;
    gApplication->SetCutMenuCommandID(kCut);
    gApplication->SetCopyMenuCommandID(kCopy);
    gApplication->SetPasteMenuCommandID(kPaste);
    gApplication->SetDeleteMenuCommandID(kClear);
  }
  static void TearDownTestSuite() {
    delete gApplication;
    gApplication = nullptr;
  }
  void SetUp() override {
    gBeeps = 0;
    // The former observer is kept and put back in TearDown, so that beeps of later tests do not
    // end up in this counter.
    fPreviousBeep = SetSystemBeepObserver(&CountBeep);
    window = std::make_unique<CTestWindow>();
    window->Show();
    owner = std::make_unique<COwnerView>(window->GetRootView());
    field = std::make_unique<Field>(owner.get(), 10, Field::kEnterFocusesNextFocusItem);
    const CLocalRect rect(10, 10, 160, 36);
    field->Position(&rect);
    window->AddToEndOfTabOrder(field.get());
    owner->fOnChangeRequests = [this] {
      Field::CChange change;
      if (!field->GetRequestedChange(&change)) return;
      // Recorded before the filter, so changes also holds the characters the owner refuses.
      changes.push_back(change);
      if (change.fChange == Field::kASCII && filterDigits && (change.fASCII < '0' || change.fASCII > '9')) return;
      field->InsertChange(change);
    };
  }
  // Fields go before the owner view that holds them, and that goes before its window.
  void TearDown() override {
    field.reset();
    second.reset();
    owner.reset();
    window.reset();
    SetSystemBeepObserver(fPreviousBeep);
  }
  std::string Text() const {
    char text[256];
    field->GetString(text);
    return text;
  }
  void Type(const char* text) {
    for (const char* p = text; *p != 0; ++p) {
      const CKeySpec key = Typed(*p);
      field->HandleKeyDownUp(&key);
    }
  }
  void Press(CKeySpec::EVirtualKey key, CKeySpec::EState state = CKeySpec::kDown) {
    const CKeySpec spec = Key(key, state);
    field->HandleKeyDownUp(&spec);
  }
  static void SetClipboardText(const std::string& text) {
    // The old clippings are removed first, so the clipboard holds just this text.
    gApplication->ZeroClipboard();
    // The size includes the terminating zero.
    gApplication->AddClipping("TEXT", static_cast<int32_t>(text.size() + 1),
                              reinterpret_cast<const unsigned char*>(text.c_str()));
  }

  static inline CTestApplication* gApplication = nullptr;
  std::unique_ptr<CTestWindow> window;
  std::unique_ptr<COwnerView> owner;
  std::unique_ptr<Field> field;
  std::unique_ptr<Field> second;
  std::vector<Field::CChange> changes;
  bool filterDigits = false;
  TSystemBeepObserver fPreviousBeep = nullptr;
};

// The control lies 5 pixels inside the view. A field made from a dialog item extends it by 3
// pixels sideways and 5 up and down, so the control keeps the item's height but is 2 pixels
// narrower on each side: 20 - 3 + 5 = 22.
TEST_F(TextEditTest, GeometryAroundTheControl) {
  EXPECT_TRUE(RectIs(field->GetNativeControl()->GetBounds(), 15, 15, 155, 31));
  const CDialogItemInfo item(CLocalRect(20, 50, 120, 66), CDialogItemInfo::kEditText, 1, true, "abc", -1);
  Field fromItem(owner.get(), 10, &item, Field::kEnterFocusesNoItem);
  EXPECT_TRUE(RectIs(fromItem.GetRect(), 17, 45, 123, 71));
  EXPECT_TRUE(RectIs(fromItem.GetNativeControl()->GetBounds(), 22, 50, 118, 66));
  CABCApplication::ForceSetup();
  char text[256];
  fromItem.GetString(text);
  EXPECT_STREQ("abc", text);
}

// The field does not insert a typed character by itself. With no handler to call InsertChange, the
// c is lost and the text stays as it was.
TEST_F(TextEditTest, TypedCharactersReachTheTextOnlyThroughTheOwner) {
  field->SetFocus();
  EXPECT_TRUE(field->IsBusyWithUser());
  Type("ab");
  EXPECT_EQ("ab", Text());
  owner->fOnChangeRequests = nullptr;  // nobody takes the requests
  Type("c");
  EXPECT_EQ("ab", Text());
}

TEST_F(TextEditTest, OwnerFiltersCharacters) {
  filterDigits = true;
  field->SetFocus();
  Type("1a-2");
  EXPECT_EQ("12", Text());
  // Four requests for two inserted digits: the filter sits with the owner, not in the field.
  EXPECT_EQ(4u, changes.size());
}

TEST_F(TextEditTest, EditKeysAndWhatIsNoEditKey) {
  field->SetFocus();
  Type("abc");
  // From behind the c the caret moves to between b and c, so Backspace removes the b and leaves
  // the caret at 1.
  Press(CKeySpec::kArrowLeft);
  Press(CKeySpec::kBackspace);
  EXPECT_EQ("ac", Text());
  int32_t start = 0, end = 0;
  field->GetSelection(&start, &end);
  EXPECT_EQ(1, start);
  changes.clear();
  // Delete and the vertical arrows raise no request at all, although a character stands behind the
  // caret that Delete could remove.
  Press(CKeySpec::kDelete);
  Press(CKeySpec::kArrowUp);
  Press(CKeySpec::kArrowDown);
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ("ac", Text());
  // A key-up of an edit key is requested but changes nothing.
  Press(CKeySpec::kBackspace, CKeySpec::kUp);
  EXPECT_EQ(1u, changes.size());
  EXPECT_EQ("ac", Text());
}

// With room for one character, the second one is refused with a beep. Once the x is selected,
// typing replaces it, the length stays 1 and the beep count does not rise.
TEST_F(TextEditTest, FullFieldBeepsUnlessTheSelectionIsReplaced) {
  Field one(owner.get(), 1, Field::kEnterFocusesNoItem);
  const CLocalRect rect(10, 50, 60, 76);
  one.Position(&rect);
  owner->fOnChangeRequests = [&] {
    Field::CChange change;
    if (one.GetRequestedChange(&change)) one.InsertChange(change);
  };
  one.SetFocus();
  const CKeySpec x = Typed('x');
  one.HandleKeyDownUp(&x);
  EXPECT_EQ(0, gBeeps);
  const CKeySpec y = Typed('y');
  one.HandleKeyDownUp(&y);
  EXPECT_EQ(1, gBeeps);
  one.SelectAll();
  one.HandleKeyDownUp(&y);
  EXPECT_EQ(1, gBeeps);
  char text[256];
  one.GetString(text);
  EXPECT_STREQ("y", text);
}

// Without the focus, SetString shows up after the next pass. While the field has the focus, the
// text on show is left alone, so an owner that sets its text in each pass does not overwrite what
// is being typed.
TEST_F(TextEditTest, SetStringWaitsWhileTheUserTypes) {
  field->SetString("start");
  CABCApplication::ForceSetup();
  EXPECT_EQ("start", Text());
  field->SetFocus();
  field->SetString("ignored");
  CABCApplication::ForceSetup();
  EXPECT_EQ("start", Text());
  window->SetNoFocus();
  field->SetString("later");
  CABCApplication::ForceSetup();
  EXPECT_EQ("later", Text());
  // Cut to the maximum.
  field->SetString("0123456789ABC");
  CABCApplication::ForceSetup();
  EXPECT_EQ("0123456789", Text());
}

TEST_F(TextEditTest, ReturnMovesToTheNextFieldAndEndsTheEntry) {
  second = std::make_unique<Field>(owner.get(), 10, Field::kEnterFocusesNoItem);
  const CLocalRect rect(10, 50, 160, 76);
  second->Position(&rect);
  window->AddToEndOfTabOrder(second.get());
  field->SetFocus();
  // Only what Return itself causes should be counted below.
  changes.clear();
  Press(CKeySpec::kReturn);
  ASSERT_EQ(1u, changes.size());
  EXPECT_EQ(Field::kUserEntryFinished, changes[0].fChange);
  EXPECT_TRUE(second->HasFocus());
  EXPECT_FALSE(field->IsBusyWithUser());
  // A repeating Return does nothing.
  const CKeySpec repeat = Key(CKeySpec::kReturn, CKeySpec::kRepeat);
  second->HandleKeyDownUp(&repeat);
  EXPECT_TRUE(second->HasFocus());
}

// A field made with kPassEnterToSuperView hands Enter on, and the dialog turns it into a press of
// its default button. The button then asks the owner view for its action like any click.
TEST_F(TextEditTest, ReturnInAModalDialogPressesItsDefaultButton) {
  CModalDialog dialog(gApplication, CModalDialog::kNoContextHelp, "Name");
  const CGlobalRect frame(100, 100, 400, 200);
  dialog.SetPositionRecommendedByClass(&frame);
  dialog.PositionSubViews();
  dialog.Show();
  {
    COwnerView dialogOwner(dialog.GetRootView());
    CPushButtonView ok(&dialogOwner, "OK");
    Field name(&dialogOwner, 20, Field::kPassEnterToSuperView);
    const CLocalRect rect(10, 10, 160, 36);
    name.Position(&rect);
    dialog.SetDefaultItem(&ok);
    int pressed = 0;
    dialogOwner.fOnChangeRequests = [&] { pressed += ok.IsActionRequested(); };
    name.SetFocus();
    const CKeySpec enter = Key(CKeySpec::kNumberPadEnter);
    name.HandleKeyDownUp(&enter);
    EXPECT_EQ(1, pressed);
    // The dialog must let go of the button before it is destroyed. The focus is given up here too,
    // while the button and the counter used by the handler still exist.
    dialog.SetDefaultItem(nullptr);
    dialog.SetNoFocus();
  }
}

// Pasting runs through the same owner filter as typing. It stops at the carriage return, so 12a3
// gives four requests, and the refused letter leaves 123.
TEST_F(TextEditTest, PasteDeliversTheFirstLineCharacterByCharacter) {
  filterDigits = true;
  field->SetFocus();
  SetClipboardText("12a3\r456");
  changes.clear();
  field->HandleMenuSelection(nullptr, kPaste);
  ASSERT_EQ(4u, changes.size());
  for (const auto& change : changes) EXPECT_EQ(Field::kASCII, change.fChange);
  EXPECT_EQ("123", Text());
}

// The room is checked for the paste as a whole: 5 + 6 = 11 exceeds 10, so nothing is delivered,
// not even the characters that would fit. With the five selected ones replaced, only 6 are needed.
TEST_F(TextEditTest, PasteThatWouldOverfillBeeps) {
  field->SetFocus();
  Type("12345");
  SetClipboardText("abcdef");
  changes.clear();
  field->HandleMenuSelection(nullptr, kPaste);
  EXPECT_EQ(1, gBeeps);
  EXPECT_TRUE(changes.empty());
  // Replacing a selection leaves room.
  field->SetSelection(0, 5);
  field->HandleMenuSelection(nullptr, kPaste);
  EXPECT_EQ("abcdef", Text());
}

// Unlike typing and pasting, these commands do not ask the owner: the text changes without a
// request. Copying positions 1 to 3 takes the two characters el, since the end is not included.
TEST_F(TextEditTest, CutCopyAndClearChangeTheTextAtOnce) {
  field->SetFocus();
  Type("hello");
  field->SetSelection(1, 3);
  field->HandleMenuSelection(nullptr, kCopy);
  EXPECT_EQ("hello", Text());
  ASSERT_TRUE(gApplication->DoesClippingExist("TEXT"));
  // Held in a variable so that the data stays valid while it is compared.
  const CClipping copied = gApplication->GetClipping("TEXT");
  EXPECT_STREQ("el", reinterpret_cast<const char*>(copied.GetData()));
  changes.clear();
  field->HandleMenuSelection(nullptr, kCut);
  EXPECT_EQ("hlo", Text());
  EXPECT_TRUE(changes.empty());
  field->SetSelection(0, 1);
  field->HandleMenuSelection(nullptr, kClear);
  EXPECT_EQ("lo", Text());
}

// Cut, Copy and Clear need a selection, and Paste needs text on the clipboard. After typing there
// is only a caret and the clipboard has been emptied, so the first round expects all four items
// off.
TEST_F(TextEditTest, EditMenuFollowsTheSelectionAndTheClipboard) {
  CMenu first("File", 0, 0);
  CMenu edit("Edit", 0, 0);
  for (uint32_t id : {kCut, kCopy, kPaste, kClear}) edit.AppendItem("item", id);
  CMenuBar bar;
  bar.AppendMenu(&first);
  bar.AppendMenu(&edit);
  // Finds the item through its command number, so the check does not depend on its place in the
  // menus.
  const auto enabled = [&](uint32_t id) {
    CMenu* menu = nullptr;
    uint16_t index = 0;
    EXPECT_TRUE(bar.CommandIDToMenu(id, &menu, &index));
    CMenuItemInfo info;
    menu->GetItemInfo(index, &info);
    return !info.fDisabledFlag;
  };
  field->SetFocus();
  Type("abc");
  gApplication->ZeroClipboard();
  bar.ResetAllMenuItems();
  field->SetupMenus(&bar);
  EXPECT_FALSE(enabled(kCut));
  EXPECT_FALSE(enabled(kCopy));
  EXPECT_FALSE(enabled(kClear));
  EXPECT_FALSE(enabled(kPaste));
  field->SetSelection(0, 2);
  SetClipboardText("z");
  // Resets the items so that the second answer does not rest on the first.
  bar.ResetAllMenuItems();
  field->SetupMenus(&bar);
  EXPECT_TRUE(enabled(kCut));
  EXPECT_TRUE(enabled(kCopy));
  EXPECT_TRUE(enabled(kClear));
  EXPECT_TRUE(enabled(kPaste));
}

// Losing the focus reports the end of the entry without Return being pressed, exactly once, and
// leaves no block on graphics updates behind.
TEST_F(TextEditTest, FocusLostAlwaysEndsTheEntry) {
  field->SetFocus();
  Type("x");
  changes.clear();
  window->SetNoFocus();
  ASSERT_EQ(1u, changes.size());
  EXPECT_EQ(Field::kUserEntryFinished, changes[0].fChange);
  EXPECT_EQ(0, field->GetBlockUpdateGraphicsCount());
}

// This overload only hands over the character. Whatever the owner does not pass to InsertChar
// never enters the text, as the x shows: seen but not inserted.
TEST_F(TextEditTest, CharacterReadingFormLeavesInsertingToTheOwner) {
  std::string seen;
  owner->fOnChangeRequests = [&] {
    char c = 0;
    if (field->GetRequestedChange(&c)) {
      seen.push_back(c);
      if (c != 'x') field->InsertChar(c);
    }
  };
  field->SetFocus();
  Type("axb");
  EXPECT_EQ("axb", seen);
  EXPECT_EQ("ab", Text());
}

// Adds an integer field of up to 6 characters to the base fixture. Its handler replaces the base
// one, so the plain field's requests are not served in these tests; finished numbers are gathered
// in reported.
class IntegerFieldTest : public TextEditTest {
 protected:
  void SetUp() override {
    TextEditTest::SetUp();
    number = std::make_unique<CIntegerNumberEditView>(owner.get(), 6, Field::kEnterFocusesNoItem);
    const CLocalRect rect(10, 60, 100, 86);
    number->Position(&rect);
    owner->fOnChangeRequests = [this] {
      int32_t value = 0;
      if (number->GetRequestedChange(&value)) reported.push_back(value);
    };
    number->SetNumber(12);
    CABCApplication::ForceSetup();
  }
  void TearDown() override {
    // Has to go before the base TearDown, which destroys the owner view the number field sits in.
    number.reset();
    TextEditTest::TearDown();
  }
  void TypeNumber(const char* text) {
    for (const char* p = text; *p != 0; ++p) {
      const CKeySpec key = Typed(*p);
      number->GetEditView()->HandleKeyDownUp(&key);
    }
  }
  std::unique_ptr<CIntegerNumberEditView> number;
  std::vector<int32_t> reported;
};

// Typing changes only the text; the value is reported after the focus has gone. The minus sign and
// the x are refused, so -4x2 leaves 42. Entering and leaving the field again without a new value
// reports nothing more.
TEST_F(IntegerFieldTest, DigitsOnlyAndANewNumberOnlyWhenItChanged) {
  EXPECT_TRUE(RectIs(number->GetEditView()->GetRect(), 10, 60, 100, 86));
  number->GetEditView()->SetFocus();
  // Selects the 12 set by the fixture, so the first accepted digit replaces it.
  number->GetEditView()->SelectAll();
  TypeNumber("-4x2");
  char text[256];
  number->GetEditView()->GetString(text);
  EXPECT_STREQ("42", text);
  window->SetNoFocus();
  // The number appears in the change pass of a later cycle.
  CABCApplication::ForceSetup();
  ASSERT_EQ(1u, reported.size());
  EXPECT_EQ(42, reported[0]);
  number->SetNumber(42);
  number->GetEditView()->SetFocus();
  window->SetNoFocus();
  CABCApplication::ForceSetup();
  EXPECT_EQ(1u, reported.size());
}

// Eleven nines exceed INT32_MAX, 2147483647, so the value stops there instead of wrapping. The
// limit of 20 characters makes sure the text itself is not cut first.
TEST_F(IntegerFieldTest, TooLongANumberStopsAtTheLargest) {
  CIntegerNumberEditView wide(owner.get(), 20, Field::kEnterFocusesNoItem);
  const CLocalRect rect(10, 100, 200, 126);
  wide.Position(&rect);
  int32_t value = 0;
  bool got = false;
  // Once a number was read, the short circuit stops further reads, so value keeps the first
  // result.
  owner->fOnChangeRequests = [&] { got = got || wide.GetRequestedChange(&value); };
  wide.GetEditView()->SetFocus();
  for (const char* p = "99999999999"; *p != 0; ++p) {
    const CKeySpec key = Typed(*p);
    wide.GetEditView()->HandleKeyDownUp(&key);
  }
  window->SetNoFocus();
  CABCApplication::ForceSetup();
  ASSERT_TRUE(got);
  EXPECT_EQ(INT32_MAX, value);
}

}  // namespace

namespace {

// A letter with Ctrl held (the command key).
CKeySpec Chord(char c) {
  CKeySpec spec = Typed(c);
  spec.fModifiers = CModifierKeyStatus(CModifierKeyStatus::kMacCommandKeyBit);
  return spec;
}

}  // namespace

// Ctrl+A selects the whole text; Ctrl+X, C and V cut, copy and paste as the
// Edit menu does (also where the menu bar is off, in a modal dialog); no
// chord types its letter.
TEST_F(TextEditTest, CtrlChordsSelectAllCutCopyPasteAndNeverTypeTheirLetter) {
  field->SetFocus();
  Type("hello");
  // The caret stands inside the word, so a letter typed by mistake would show in the comparison.
  field->SetSelection(2, 2);
  changes.clear();
  auto chord = [&](char c) {
    const CKeySpec key = Chord(c);
    field->HandleKeyDownUp(&key);
  };
  // Letters without an edit command: with Ctrl held they must raise no request either.
  for (char c : {'e', 'k', 'u', 'b'}) chord(c);
  EXPECT_EQ("hello", Text());
  EXPECT_TRUE(changes.empty());

  chord('a');
  int32_t start = -1, end = -1;
  field->GetSelection(&start, &end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 5);
  chord('c');
  ASSERT_TRUE(gApplication->DoesClippingExist("TEXT"));
  EXPECT_STREQ("hello", reinterpret_cast<const char*>(gApplication->GetClipping("TEXT").GetData()));
  // Everything is still selected after copying, so the cut empties the field and the paste brings
  // back all five characters.
  chord('x');
  EXPECT_EQ("", Text());
  chord('v');
  EXPECT_EQ("hello", Text());
}
