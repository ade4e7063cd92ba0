// The two text-entry widgets of the editor's dialogs: the notes field
// (texts read back cut to 255 bytes, lines, changes reported per key) and
// the number field (refused characters, reading at the 32-bit limits).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Controls/ControlTestSupport.h"
#include "Core/Interface/QtControl.h"
#include "portable/Tools/EditText.h"
#include "portable/Tools/SingleLineNumberEditView.h"
#include "support/AssertionRecorder.h"

using namespace NSRavlin;
using namespace ctltest;

namespace {

int gBeeps = 0;
void CountBeep() { ++gBeeps; }

class TextEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    gBeeps = 0;
    fPreviousBeep = SetSystemBeepObserver(&CountBeep);
    fWindow = std::make_unique<CTestWindow>();
    fWindow->Show();
    fOwner = std::make_unique<COwnerView>(fWindow->GetRootView());
  }
  void TearDown() override {
    fNotes.reset();
    fNumber.reset();
    fOwner.reset();
    fWindow.reset();
    SetSystemBeepObserver(fPreviousBeep);
  }
  void MakeNotes() {
    fNotes = std::make_unique<CEditTextView>(fOwner.get());
    const CLocalRect rect(10, 10, 210, 110);
    fNotes->Position(&rect);
    fWindow->AddToEndOfTabOrder(fNotes.get());
  }
  void MakeNumber() {
    fNumber = std::make_unique<CSingleLineNumberEditView>(fOwner.get(), 12,
                                                           CSingleLineTextEditView::kEnterFocusesNoItem);
    const CLocalRect rect(10, 120, 160, 146);
    fNumber->Position(&rect);
    fWindow->AddToEndOfTabOrder(fNumber.get());
    // The owner takes every change, as a dialog does.
    fOwner->fOnChangeRequests = [this] { fNumber->GetRequestedChange(); };
  }
  static void TypeInto(CView* view, const char* text) {
    for (const char* p = text; *p != 0; ++p) {
      const CKeySpec key = Typed(*p);
      view->HandleKeyDownUp(&key);
    }
  }
  std::string NumberText() const {
    char text[256];
    fNumber->GetString(text);
    return text;
  }

  std::unique_ptr<CTestWindow> fWindow;
  std::unique_ptr<COwnerView> fOwner;
  std::unique_ptr<CEditTextView> fNotes;
  std::unique_ptr<CSingleLineNumberEditView> fNumber;
  TSystemBeepObserver fPreviousBeep = nullptr;
};

// The patch file keeps notes of any length: the text reads back whole.
TEST_F(TextEntryTest, NotesReadBackWhole) {
  MakeNotes();
  for (size_t length : {0, 1, 255, 256, 5000}) {
    std::string text;
    for (size_t i = 0; i < length; ++i) text += char('a' + i % 26);
    fNotes->SetString(text);
    EXPECT_EQ(int32_t(length), fNotes->GetStringLength()) << length;
    EXPECT_EQ(text, fNotes->GetString()) << length;
  }
}

TEST_F(TextEntryTest, TypingReportsOneChangeAndReturnStartsALine) {
  MakeNotes();
  fNotes->SetFocus();
  EXPECT_FALSE(fNotes->HasStringChanged());
  TypeInto(fNotes.get(), "ab");
  const CKeySpec ret = Key(CKeySpec::kReturn, CKeySpec::kDown, '\r');
  fNotes->HandleKeyDownUp(&ret);
  TypeInto(fNotes.get(), "c");
  EXPECT_EQ("ab\rc", fNotes->GetString());
  EXPECT_TRUE(fNotes->HasStringChanged());
  EXPECT_FALSE(fNotes->HasStringChanged());
  const CKeySpec up = Typed('x', CKeySpec::kUp);
  fNotes->HandleKeyDownUp(&up);
  EXPECT_FALSE(fNotes->HasStringChanged());
  EXPECT_EQ("ab\rc", fNotes->GetString());
}

TEST_F(TextEntryTest, NotesPlaceTheirControlInsideTheView) {
  MakeNotes();
  EXPECT_TRUE(RectIs(fNotes->GetNativeControl()->GetBounds(), 15, 15, 205, 105));
}

std::vector<std::string> ShownLines(CEditTextView& notes) { return EditLinesShown(*notes.GetNativeControl()); }

TEST_F(TextEntryTest, NotesShowOneLinePerLineWrappedAtTheRightEdge) {
  MakeNotes();
  using TLines = std::vector<std::string>;
  const std::string wide(60, 'w');  // far wider than the field
  const struct {
    std::string fText;
    TLines fLines;
  } cases[] = {
      {"Warm lead\rmod wheel opens filter", {"Warm lead", "mod wheel opens filter"}},
      {"one\ntwo\r\nthree", {"one", "two", "three"}},
      {"a\r\rb", {"a", "", "b"}},
      {"last\r", {"last", ""}},  // the caret's line after a final Return
      {"", {""}},
  };
  for (const auto& c : cases) {
    fNotes->SetString(c.fText);
    EXPECT_EQ(c.fLines, ShownLines(*fNotes)) << ::testing::PrintToString(c.fText);
  }
  // A long line breaks after a blank; a word wider than the field where it must.
  fNotes->SetString("filter " + wide);
  TLines lines = ShownLines(*fNotes);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ("filter ", lines[0]);
  std::string joined;
  for (size_t i = 1; i < lines.size(); ++i) {
    EXPECT_FALSE(lines[i].empty());
    joined += lines[i];
  }
  EXPECT_EQ(wide, joined);
}

// The first line stands at the top of the field, the next one below it:
// ink in the first line's band and in the second's, none further down.
TEST_F(TextEntryTest, NotesAreDrawnFromTheTopLineByLine) {
  MakeNotes();
  fNotes->SetString("Warm lead\rmod wheel opens filter");
  fWindow->Paint();
  const CLocalRect area = fNotes->GetNativeControl()->GetBounds();
  const int height = fNotes->GetNativeControl()->GetEditLineHeight();
  CGrafPort* port = fWindow->Port();
  const uint32_t back = port->GetPixelRGB(area.fRight - 2, area.fBottom - 2);
  const auto inkIn = [&](int top, int bottom) {
    for (int y = top; y < bottom; ++y)
      for (int x = area.fLeft; x < area.fRight - 2; ++x)
        if (port->GetPixelRGB(x, y) != back) return true;
    return false;
  };
  EXPECT_TRUE(inkIn(area.fTop, area.fTop + height));
  EXPECT_TRUE(inkIn(area.fTop + height, area.fTop + 2 * height));
  EXPECT_FALSE(inkIn(area.fTop + 2 * height, area.fBottom - 2));
}

TEST_F(TextEntryTest, NotesCaretMovesBetweenLinesByArrowAndClick) {
  MakeNotes();
  fNotes->SetFocus();
  fNotes->SetString("abc\rdefgh\rij");
  CNativeControl* control = fNotes->GetNativeControl();
  CTextEditRecord* record = control->GetTextEdit();
  record->SetSelect(2, 2);  // after "ab"
  const CKeySpec down = Key(CKeySpec::kArrowDown);
  const CKeySpec up = Key(CKeySpec::kArrowUp);
  fNotes->HandleKeyDownUp(&down);
  EXPECT_EQ(6, record->GetSelStart());  // after "de"
  fNotes->HandleKeyDownUp(&down);
  EXPECT_EQ(12, record->GetSelStart());  // "ij" is shorter: its end
  fNotes->HandleKeyDownUp(&down);
  EXPECT_EQ(12, record->GetSelStart());
  fNotes->HandleKeyDownUp(&up);
  fNotes->HandleKeyDownUp(&up);
  fNotes->HandleKeyDownUp(&up);
  EXPECT_EQ(0, record->GetSelStart());
  EXPECT_TRUE(fNotes->HasStringChanged());

  // A click on the second line, left of everything: that line's start.
  const CLocalRect area = control->GetBounds();
  CScriptedMouse mouse;
  control->Track(CLocalPoint(area.fLeft, int16_t(area.fTop + control->GetEditLineHeight() + 2)));
  EXPECT_EQ(4, record->GetSelStart());
  EXPECT_EQ(4, record->GetSelEnd());
}

// A text longer than the field scrolls to keep the caret's line in view,
// and the wheel scrolls it as far as there are lines.
TEST_F(TextEntryTest, LongNotesScrollWithTheCaretAndTheWheel) {
  MakeNotes();
  fNotes->SetFocus();
  CNativeControl* control = fNotes->GetNativeControl();
  const int height = control->GetEditLineHeight();
  const int shown = control->GetBounds().GetHeight();
  std::string text;
  for (int i = 0; i < 30; ++i) text += "line\r";
  fNotes->SetString(text);  // the caret at the end: the last line shows
  const int most = 31 * height - shown;
  EXPECT_EQ(most, control->GetEditScroll());
  const CKeySpec up = Key(CKeySpec::kArrowUp);
  for (int i = 0; i < 31; ++i) fNotes->HandleKeyDownUp(&up);
  EXPECT_EQ(0, control->GetEditScroll());

  const CWheelSpec down(20, 20, 0, 45, CModifierKeyStatus());
  EXPECT_TRUE(fNotes->Wheel(down));
  EXPECT_EQ(45, control->GetEditScroll());
  for (int i = 0; i < 40; ++i) fNotes->Wheel(down);
  EXPECT_EQ(most, control->GetEditScroll());
  // Typing brings the caret's line back into view.
  TypeInto(fNotes.get(), "x");
  EXPECT_EQ(0, control->GetEditScroll());

  // A short text does not scroll.
  fNotes->SetString("short");
  EXPECT_EQ(0, control->GetEditScroll());
  EXPECT_FALSE(control->ScrollEditText(45));
}

TEST_F(TextEntryTest, NumberFieldRefusesAllButSignAndDigits) {
  MakeNumber();
  fNumber->SetFocus();
  TypeInto(fNumber.get(), "1a.2-");
  EXPECT_EQ(2, gBeeps);
  EXPECT_EQ("12-", NumberText());
  EXPECT_EQ(12, fNumber->GetValue());
}

TEST_F(TextEntryTest, NumberFieldReadsLikeAStream) {
  struct {
    const char* fText;
    int32_t fValue;
  } cases[] = {{"-12", -12},         {"12-3", 12},         {"-", 0},
               {"", 0},              {"x5", 0},            {"007", 7},
               {"2147483647", 2147483647}, {"2147483648", 2147483647},
               {"99999999999999999999", 2147483647}, {"-2147483648", -2147483647 - 1},
               {"-99999999999", -2147483647 - 1}};
  for (const auto& each : cases)
    EXPECT_EQ(each.fValue, CSingleLineNumberEditView::ReadValue(each.fText)) << each.fText;
}

TEST_F(TextEntryTest, SetValueShowsTheNumberUnlessTheUserIsTyping) {
  MakeNumber();
  fNumber->SetValue(0);
  CABCApplication::ForceSetup();
  EXPECT_EQ("0", NumberText());
  fNumber->SetValue(-42);
  CABCApplication::ForceSetup();
  EXPECT_EQ(-42, fNumber->GetValue());
  fNumber->SetFocus();
  fNumber->SelectAll();
  TypeInto(fNumber.get(), "7");
  fNumber->SetValue(99);
  CABCApplication::ForceSetup();
  EXPECT_EQ("7", NumberText());
}

}  // namespace
