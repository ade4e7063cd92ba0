// The two text-entry widgets of the editor's dialogs: the notes field
// (texts read back cut to 255 bytes, lines, changes reported per key) and
// the number field (refused characters, reading at the 32-bit limits).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Controls/ControlTestSupport.h"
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

TEST_F(TextEntryTest, NotesReadBackAtMostTheirFirst255Bytes) {
  MakeNotes();
  // The control keeps the whole text; only the reading is cut.
  struct {
    size_t fSet;
    size_t fRead;
  } cases[] = {{0, 0}, {1, 1}, {254, 254}, {255, 255}, {256, 255}, {300, 255}};
  for (const auto& each : cases) {
    std::string text;
    for (size_t i = 0; i < each.fSet; ++i) text += char('a' + i % 26);
    fNotes->SetString(text);
    EXPECT_EQ(int32_t(each.fSet), fNotes->GetStringLength()) << each.fSet;
    EXPECT_EQ(text.substr(0, each.fRead), fNotes->GetString()) << each.fSet;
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
