// The two text-entry widgets of the editor's dialogs: the notes field
// (texts read back cut to 255 bytes, lines, changes reported per key) and
// the number field (refused characters, reading at the 32-bit limits).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Controls/ControlTestSupport.h"
#include "Core/Interface/PortApplication.h"
#include "Core/Interface/QtControl.h"
#include "Core/Platform/QtKeyMap.h"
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
    fApplication.reset();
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

  std::unique_ptr<CTestApplication> fApplication;  // for the tests that need one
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

// A key as Qt reports it on X11, read back as the framework's key.
CKeySpec FromQt(int qtKey, uint32_t x11Code, Qt::KeyboardModifiers modifiers, const char* text = "") {
  const EventRecord record = MakeKeyEventRecord(kKeyDown, qtKey, QString::fromUtf8(text), modifiers, x11Code);
  return MacKeySpecFromEvent(&record);
}

// Pasting keeps every line end (a CR LF pair is one, a lone LF or CR one
// each) as the notes' CR; copying the notes puts LF line ends on the
// clipboard, and pasting those back gives the same notes.
TEST_F(TextEntryTest, PastedLineEndsAreKeptAndCopyingGivesThemBack) {
  MakeNotes();
  fNotes->SetFocus();
  fApplication = std::make_unique<CTestApplication>();  // the clipboard's owner
  CApplication* app = fApplication.get();
  const auto chord = [&](int qtKey, uint32_t x11Code, const char* letter) {
    const CKeySpec key = FromQt(qtKey, x11Code, Qt::ControlModifier, letter);
    fNotes->HandleKeyDownUp(&key);
  };
  const auto paste = [&](const std::string& text) {
    app->ZeroClipboard();
    app->AddClipping("TEXT", int32_t(text.size() + 1), reinterpret_cast<const unsigned char*>(text.c_str()));
    fNotes->SetString("");
    chord(Qt::Key_V, 55, "\x16");
  };
  const auto copyAll = [&] {
    chord(Qt::Key_A, 38, "\x01");
    chord(Qt::Key_C, 54, "\x03");
    const CClipping clipping = app->GetClipping("TEXT");
    return std::string(reinterpret_cast<const char*>(clipping.GetData()));
  };
  const struct {
    std::string fClipboard;
    std::string fNotes;
    std::string fCopied;
  } cases[] = {
      {"one\n\nthree", "one\r\rthree", "one\n\nthree"},
      {"one\r\n\r\nthree", "one\r\rthree", "one\n\nthree"},
      {"one\r\rthree", "one\r\rthree", "one\n\nthree"},
      {"a\n\rb", "a\r\rb", "a\n\nb"},  // LF then CR: two line ends
      {"a\r\n\nb\rc\n", "a\r\rb\rc\r", "a\n\nb\nc\n"},
      {"\n\n\n", "\r\r\r", "\n\n\n"},
      {"end\r", "end\r", "end\n"},
      {"end\r\n", "end\r", "end\n"},
      {"no line end", "no line end", "no line end"},
  };
  for (const auto& c : cases) {
    const std::string shown = ::testing::PrintToString(c.fClipboard);
    paste(c.fClipboard);
    EXPECT_EQ(c.fNotes, fNotes->GetString()) << shown;
    EXPECT_EQ(c.fCopied, copyAll()) << shown;
    paste(c.fCopied);
    EXPECT_EQ(c.fNotes, fNotes->GetString()) << shown << " copied and pasted back";
  }
}

// Home and End go to the ends of the shown line, Ctrl+Home and Ctrl+End
// to the ends of the text, Page Up and Down a field's height of lines,
// as near as they can to where the caret stood across; with shift each
// extends the selection from its fixed end.
TEST_F(TextEntryTest, NotesCaretKeysMoveAsInAQtTextField) {
  MakeNotes();
  fNotes->SetFocus();
  std::string text;
  for (int i = 0; i < 20; ++i) text += "line\r";
  for (int i = 0; i < 8; ++i) text += "words that wrap ";
  fNotes->SetString(text);
  CNativeControl* control = fNotes->GetNativeControl();
  CTextEditRecord* record = control->GetTextEdit();
  const std::vector<CNativeControl::SEditLine> lines = control->GetEditLines();
  ASSERT_GE(lines.size(), 23u) << "the last paragraph wraps";
  const int32_t page = control->GetBounds().GetHeight() / control->GetEditLineHeight();
  ASSERT_GE(page, 2);
  ASSERT_LT(page, 18);
  const int32_t end = int32_t(text.size());
  const auto at = [&](size_t row, int32_t column) { return lines[row].fStart + column; };
  // The second shown line of the paragraph ends in the blank it broke at:
  // End stops before it, on that line.
  const CNativeControl::SEditLine& wrapped = lines[21];
  ASSERT_EQ(' ', text[size_t(wrapped.fEnd - 1)]);

  constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier, kShift = Qt::ShiftModifier,
                                  kCtrl = Qt::ControlModifier;
  const struct {
    const char* fWhat;
    int32_t fSelStart, fSelEnd;  // before
    int fQtKey;
    uint32_t fX11Code;
    Qt::KeyboardModifiers fModifiers;
    int32_t fStart, fEnd;  // after
  } cases[] = {
      {"home", at(3, 2), at(3, 2), Qt::Key_Home, 110, kNone, at(3, 0), at(3, 0)},
      {"end", at(3, 2), at(3, 2), Qt::Key_End, 115, kNone, at(3, 4), at(3, 4)},
      {"home on a wrapped line", wrapped.fStart + 3, wrapped.fStart + 3, Qt::Key_Home, 110, kNone,
       wrapped.fStart, wrapped.fStart},
      {"end on a wrapped line", wrapped.fStart + 3, wrapped.fStart + 3, Qt::Key_End, 115, kNone,
       wrapped.fEnd - 1, wrapped.fEnd - 1},
      {"ctrl+home", at(5, 1), at(5, 1), Qt::Key_Home, 110, kCtrl, 0, 0},
      {"ctrl+end", at(5, 1), at(5, 1), Qt::Key_End, 115, kCtrl, end, end},
      {"page down", at(1, 2), at(1, 2), Qt::Key_PageDown, 117, kNone, at(1 + page, 2), at(1 + page, 2)},
      {"page up", at(2 + page, 3), at(2 + page, 3), Qt::Key_PageUp, 112, kNone, at(2, 3), at(2, 3)},
      {"page up near the top", at(1, 3), at(1, 3), Qt::Key_PageUp, 112, kNone, at(0, 3), at(0, 3)},
      {"page up on the first line", at(0, 3), at(0, 3), Qt::Key_PageUp, 112, kNone, 0, 0},
      {"page down on the last line", end - 2, end - 2, Qt::Key_PageDown, 117, kNone, end, end},
      {"home with a selection", at(3, 1), at(4, 2), Qt::Key_Home, 110, kNone, at(3, 0), at(3, 0)},
      {"shift+end", at(3, 1), at(3, 1), Qt::Key_End, 115, kShift, at(3, 1), at(3, 4)},
      {"shift+home", at(3, 3), at(3, 3), Qt::Key_Home, 110, kShift, at(3, 0), at(3, 3)},
      {"ctrl+shift+home", at(5, 1), at(5, 1), Qt::Key_Home, 110, kCtrl | kShift, 0, at(5, 1)},
      {"ctrl+shift+end", at(5, 1), at(5, 1), Qt::Key_End, 115, kCtrl | kShift, at(5, 1), end},
      {"shift+page down", at(1, 2), at(1, 2), Qt::Key_PageDown, 117, kShift, at(1, 2), at(1 + page, 2)},
  };
  for (const auto& c : cases) {
    record->SetSelect(c.fSelStart, c.fSelEnd);
    const CKeySpec key = FromQt(c.fQtKey, c.fX11Code, c.fModifiers);
    fNotes->HandleKeyDownUp(&key);
    EXPECT_EQ(c.fStart, record->GetSelStart()) << c.fWhat;
    EXPECT_EQ(c.fEnd, record->GetSelEnd()) << c.fWhat;
    EXPECT_EQ(text, fNotes->GetString()) << c.fWhat << ": no key types a character";
  }
  // A selection grown by shift shrinks back from the end that moved.
  record->SetSelect(at(3, 3), at(3, 3));
  for (Qt::KeyboardModifiers modifiers : {kShift, kShift | kCtrl}) {
    const CKeySpec key = FromQt(Qt::Key_End, 115, modifiers);
    fNotes->HandleKeyDownUp(&key);
  }
  const CKeySpec shiftHome = FromQt(Qt::Key_Home, 110, kShift);
  fNotes->HandleKeyDownUp(&shiftHome);
  EXPECT_EQ(at(3, 3), record->GetSelStart());
  EXPECT_EQ(lines.back().fStart, record->GetSelEnd());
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
