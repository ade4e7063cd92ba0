// Alert scripts (parsing, validation, variables, escaping of outside text)
// and the alert box driven by them.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "Controls/ControlTestSupport.h"
#include "Core/Interface/EventQueue.h"
#include "Core/Graphics/GraphicManager.h"
#include "Core/Interface/PortAlert.h"
#include "Core/Interface/PortApplication.h"
#include "Core/Interface/PushButtonView.h"
#include "Core/Interface/StaticTextView.h"
#include "support/AssertionRecorder.h"
#include "support/TestResources.h"

using namespace NSRavlin;
using namespace ctltest;

namespace {

// Returns a std::string so that EXPECT_EQ compares the text and not the addresses. Index 0 is the
// last button in the script, so "[Cancel][OK]" gives OK for 0 and Cancel for 1.
std::string Button(const CAlertScript& script, int i) { return script.fButtonTitleArray[i]; }

// Text without a title in brackets becomes the title and leaves the explanation empty. A line
// break next to a bracket is dropped while those inside the text stay, as the WARN row shows.
// Places for buttons the script lacks hold empty strings.
TEST(AlertScript, ParsesTheDocumentedForms) {
  struct {
    const char* fScript;
    CIconView::EIcon fIcon;
    const char* fTitle;
    const char* fExplanation;
    uint16_t fButtons;
    const char* fButton0;
    const char* fButton1;
    const char* fButton2;
  } cases[] = {
      {"[NONE]Test three (no icon)!\r[OK]", CIconView::kNoIcon, "Test three (no icon)!", "", 1, "OK", "", ""},
      {"[NONE]Press OK or Cancel (no icon)...\r[Cancel][OK]", CIconView::kNoIcon,
       "Press OK or Cancel (no icon)...", "", 2, "OK", "Cancel", ""},
      {"[WARN]\rTest\rSome\rLine\rFeeds[3][2][1]", CIconView::kWarnIcon, "Test\rSome\rLine\rFeeds", "", 3, "1",
       "2", "3"},
      {"[STOP][File Save Error]Disk full.[OK]", CIconView::kStopIcon, "File Save Error", "Disk full.", 1, "OK",
       "", ""},
      {"[NOTE][Done]\rAll patches sent.\r[OK]", CIconView::kNoteIcon, "Done", "All patches sent.", 1, "OK", "", ""},
  };
  for (const auto& c : cases) {
    const CAlertScript script(c.fScript, nullptr, 0);
    EXPECT_EQ(c.fIcon, script.fIcon) << c.fScript;
    EXPECT_STREQ(c.fTitle, script.fTitle) << c.fScript;
    EXPECT_STREQ(c.fExplanation, script.fExplainationText) << c.fScript;
    EXPECT_EQ(c.fButtons, script.fButtonCount) << c.fScript;
    EXPECT_EQ(c.fButton0, Button(script, 0));
    EXPECT_EQ(c.fButton1, Button(script, 1));
    EXPECT_EQ(c.fButton2, Button(script, 2));
  }
}

TEST(AlertScript, VariablesAreEscapedAndCut) {
  CAlertStringVariable variable;
  variable.Set("[Inside braces]");
  const CAlertScript script("[STOP][Title in bold on MacOS]Variable contains strange characters:^0[3][2][1]",
                            &variable, 1);
  EXPECT_STREQ("Title in bold on MacOS", script.fTitle);
  // Square brackets in a variable become round ones, so inserted text cannot be taken for a title
  // or a button.
  EXPECT_STREQ("Variable contains strange characters:(Inside braces)", script.fExplainationText);
  EXPECT_EQ("1", Button(script, 0));
  EXPECT_EQ("3", Button(script, 2));

  CAlertStringVariable caret;
  caret.Set("x^1y");
  // The caret is replaced as well, otherwise "^1" in a variable could pass for another marker.
  EXPECT_STREQ("x~1y", caret.fString);

  testsupport::AssertionRecorder rec;
  CAlertStringVariable longOne;
  longOne.Set(std::string(100, 'v').c_str());
  EXPECT_EQ(1, rec.Count());
  // 100 characters go in and 64 stay, with one assertion to report the cut.
  EXPECT_EQ(64u, std::strlen(longOne.fString));
}

// The number in the marker picks the variable, not its place in the text: ^1 comes first in the
// script and still takes variables[1].
TEST(AlertScript, VariablesGoInNumberOrder) {
  CAlertStringVariable variables[2];
  variables[0].Set("first");
  variables[1].Set("second");
  const CAlertScript script("[NOTE]^1 after ^0[OK]", variables, 2);
  EXPECT_STREQ("second after first", script.fTitle);
}

TEST(AlertScript, ValidationReportsEachBrokenRule) {
  EXPECT_TRUE(CAlertScript::IsWellFormed("[NOTE]Hello ^0[OK]"));
  const char* broken[] = {
      "[NOPE]Hello[OK]",          // unknown tag
      "[NOTE]Hi",                 // too short, no button
      "[NOTE]Hello[OK",           // last character
      "[NOTE]Hello [a[OK]",       // brackets do not pair
      "[NOTE]Hello {x}[OK]",      // a brace
      "[NOTE]Hello ^1[OK]",       // markers not numbered from 0
      "[NOTE]^0^1^2^3^4 Hello[OK]",  // more than four markers
  };
  for (const char* script : broken) {
    EXPECT_FALSE(CAlertScript::IsWellFormed(script)) << script;
    // Starts after the IsWellFormed call, so it counts only what DebugValidateScript reports. That
    // function returns true even for a broken script; its verdict lies in the assertions.
    testsupport::AssertionRecorder rec;
    EXPECT_TRUE(CAlertScript::DebugValidateScript(script));
    // At least one rather than exactly one, as a script can break several rules: "[NOTE]Hi" is too
    // short and has no button.
    EXPECT_GE(rec.Count(), 1) << script;
  }
}

TEST(AlertScript, MoreThanThreeButtonsKeepsTheLastThree) {
  testsupport::AssertionRecorder rec;
  const CAlertScript script("[NOTE]Pick one[A][B][C][D][E]", nullptr, 0);
  EXPECT_GE(rec.Count(), 1);
  EXPECT_EQ(3, script.fButtonCount);
  // Buttons are counted from the end, so E, D and C fill places 0 to 2, and A and B, which come
  // first in the script, are the ones lost.
  EXPECT_EQ("E", Button(script, 0));
  EXPECT_EQ("D", Button(script, 1));
  EXPECT_EQ("C", Button(script, 2));
}

TEST(AlertScript, MalformedScriptsNeverOverrun) {
  // Title, message and button are each longer than a normal script would hold, so every copy into
  // the parsed script has to be cut.
  const std::string huge = "[NOTE][" + std::string(600, 't') + "]" + std::string(600, 'm') + "[" +
                           std::string(400, 'b') + "]";
  const char* scripts[] = {"", "[", "[NOTE]", "[NOTE][", "[NOTE][x", "[NOTE]]]][[[", huge.c_str()};
  for (const char* text : scripts) {
    // Takes up the assertions these scripts may raise. Their number is not checked; only the
    // lengths and the button count have to stay within limits.
    testsupport::AssertionRecorder rec;
    const CAlertScript script(text, nullptr, 0);
    EXPECT_LE(std::strlen(script.fTitle), 510u);
    EXPECT_LE(std::strlen(script.fExplainationText), 510u);
    EXPECT_LE(script.fButtonCount, 3);
  }
  testsupport::AssertionRecorder rec;
  const CAlertScript none(nullptr, nullptr, 0);
  // A null script gives an object without buttons instead of a crash.
  EXPECT_EQ(0, none.fButtonCount);
}

TEST(AlertScript, MarkerCountMustMatchTheVariables) {
  testsupport::AssertionRecorder rec;
  const CAlertScript script("[NOTE]File ^0[OK]", nullptr, 0);
  EXPECT_EQ(1, rec.Count());
  // With no variable to put in, the mismatch is reported once and the marker stays in the text as
  // written.
  EXPECT_STREQ("File ^0", script.fTitle);
}

TEST(AlertScript, FormattedOutsideTextStaysText) {
  // A file name with brackets and a caret cannot add buttons or markers.
  const std::string script = FormatAlertScript("[STOP][File Save Error]Cannot save \"%s\" (%d).[OK]",
                                               "Pad [A]^0.pch", 42);
  // Only the inserted text is escaped. The brackets of the format itself survive and still make
  // the title and the OK button, while "[A]^0" from the file name turns into "(A)~0".
  EXPECT_EQ("[STOP][File Save Error]Cannot save \"Pad (A)~0.pch\" (42).[OK]", script);
  EXPECT_TRUE(CAlertScript::IsWellFormed(script.c_str()));
  const CAlertScript parsed(script.c_str(), nullptr, 0);
  EXPECT_EQ(1, parsed.fButtonCount);
  EXPECT_EQ("OK", Button(parsed, 0));
  // Numbers, characters and the doubled percent sign go through the same formatter as strings.
  EXPECT_EQ("100% (x) a", FormatAlertScript("%d%% %s %c", 100, "[x]", 'a'));
  // The full text would have 6 + 400 + 4 = 410 characters, but the result stops at 255.
  EXPECT_EQ(255u, FormatAlertScript("[NOTE]%s[OK]", std::string(400, 'n').c_str()).size());
}

TEST(AlertScript, CountsVariables) {
  EXPECT_EQ(0, CAlertBox::CountVariablesInScript("[NOTE]Hello[OK]"));
  EXPECT_EQ(2, CAlertBox::CountVariablesInScript("[NOTE]^0 and ^1[OK]"));
}

// --- the alert box, laid out from the application's resource file

class CAlertApplication : public CTestApplication {
 public:
  // Shows an alert from the running event loop, as the editor does, and
  // quits after it.
  void Idle() override {
    if (fScript != nullptr) {
      const char* script = fScript;
      // Cleared before the alert is shown. Should the alert's modal loop idle the application
      // again, a script still set here would open a second alert inside the first.
      fScript = nullptr;
      if (fBeforeAlert) fBeforeAlert();
      fResult = CAlertBox::DoDefaultAlert(script);
      // Lets Run return once the alert has been answered, which hands control back to the test.
      RequestQuit();
    }
    CApplication::Idle();
  }
  const char* fScript = nullptr;
  // Runs right before the alert and may be empty. Input that is to reach the alert's own loop has
  // to be posted from here, since Run does not return until the alert is over.
  std::function<void()> fBeforeAlert;
  CAlertBox::EResult fResult = CAlertBox::kResultNotReady;
};

class AlertBoxTest : public ::testing::Test {
 protected:
  // Runs once for the whole suite, so all alert tests share one application. The resource file is
  // opened before it is created, and the outcome is kept for SetUp, where each test can fail with
  // a clear message.
  static void SetUpTestSuite() {
    EnsureApplication();
    gHaveResources = testsupport::UseApplicationResourceFile();
    gApplication = new CAlertApplication;
  }
  static void TearDownTestSuite() {
    delete gApplication;
    gApplication = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(gHaveResources) << "the built resource file must be in QUORVEX_RESOURCE_DIR";
    // Events left over from an earlier test could otherwise answer this test's alert.
    CEventQueue::Reset();
  }
  // The tests create boxes with new and never delete them. A box is destroyed here once it has
  // been marked for closing, so each test must push a button or mark its box itself.
  void TearDown() override { CABCWindow::CloseAllMarkedForClosing(); }

  static void PostKey(uint8_t keyCode, char c) {
    // Opens the mask for every kind of event first, so that the posted key is not filtered out.
    CEventQueue::SetSystemEventMask(kEveryEventMask);
    EventRecord event;
    event.what = kKeyDown;
    // The key code goes in the second byte and the character in the lowest. The cast to uint8_t
    // keeps a character above 127 from being sign-extended over the key code.
    event.message = (static_cast<uint32_t>(keyCode) << 8) | static_cast<uint8_t>(c);
    CEventQueue::Post(event);
  }

  static inline bool gHaveResources = false;
  static inline CAlertApplication* gApplication = nullptr;
};

TEST_F(AlertBoxTest, MessageAloneSpansBothTextPlaces) {
  CAlertBox::EResult result = CAlertBox::kResultNotReady;
  auto* box = new CAlertBox("[NONE]Test three (no icon)!\r[OK]", &result);
  box->Prime();
  char text[CStaticTextView::kMaxLength + 1];
  box->GetTitleTextView()->GetString(text);
  // The script's line break before the button is gone, and the text view holds one blank after the
  // message.
  EXPECT_STREQ("Test three (no icon)! ", text);
  EXPECT_EQ(nullptr, box->GetExplanationTextView());
  // Items 4 and 6 are the places for title and explanation. With no explanation there is no second
  // view, and the title's view takes the rectangle enclosing both.
  CLocalRect both = box->GetDialogItemInfo(4)->fRect;
  both.Add(box->GetDialogItemInfo(6)->fRect);
  EXPECT_TRUE(RectIs(box->GetTitleTextView()->GetRect(), both.fLeft, both.fTop, both.fRight, both.fBottom));
  EXPECT_EQ(CIconView::kNoIcon, box->GetIconView()->GetIcon());
  EXPECT_EQ(nullptr, box->GetButton(1));
  EXPECT_TRUE(box->GetButton(0)->IsDefault());
  // Pushing a button writes the answer through the pointer given to the constructor and marks the
  // box for closing, without a modal loop being involved.
  box->GetButton(0)->Push(true);
  EXPECT_EQ(CAlertBox::kDefaultResult1, result);
  EXPECT_TRUE(box->IsMarkedForClosing());
}

TEST_F(AlertBoxTest, ButtonsMapToResults) {
  CAlertBox::EResult result = CAlertBox::kResultNotReady;
  auto* box = new CAlertBox("[STOP][Title]Explanation ^0[3][2][1]", &result);
  // Variables have to be added before Prime, which builds the views with the text already filled
  // in.
  box->AddStringVariable("[x]");
  box->Prime();
  char text[CStaticTextView::kMaxLength + 1];
  box->GetExplanationTextView()->GetString(text);
  EXPECT_STREQ("Explanation (x)", text);
  char title[256];
  box->GetButton(2)->GetTitle(title);
  // The first button in the script has the highest index, so pushing number 2 presses "3" and
  // yields kResult3.
  EXPECT_STREQ("3", title);
  EXPECT_EQ(CIconView::kStopIcon, box->GetIconView()->GetIcon());
  box->GetButton(2)->Push(true);
  EXPECT_EQ(CAlertBox::kResult3, result);
}

TEST_F(AlertBoxTest, ReturnPressesTheDefaultInTheModalLoop) {
  // The key arrives while the alert waits in its modal loop.
  gApplication->fBeforeAlert = [] { PostKey(CKeySpec::kReturn, '\r'); };
  gApplication->fScript = "[NONE]Press OK or Cancel[Cancel][OK]";
  // Run reaches Idle, which posts the key, shows the alert and then asks to quit. If Return did
  // not press the default button, the modal loop would have nothing to end it.
  gApplication->Run();
  EXPECT_EQ(CAlertBox::kDefaultResult1, gApplication->fResult);
  // The alert's window must already be gone here, before TearDown gets to close anything.
  EXPECT_EQ(0, CABCWindow::CountWindows());
}

// Escape and a quit request from outside (Cancel) answer the alert's
// Cancel where it offers one, else its default answer: never another
// button's, which may do something.
TEST_F(AlertBoxTest, EscapeAndCancelAnswerCancelElseTheDefault) {
  // Cancel and Disconnect both sit at index 1, so only the button's title can explain the
  // different answers: Cancel gives kResult2, while Disconnect is passed over for the default.
  struct SRow {
    const char* fScript;
    bool fEscape;  // else Cancel, as a quit request does
    CAlertBox::EResult fExpected;
  };
  const SRow kRows[] = {
      {"[NOTE]Send the patch?[Cancel][Send]", true, CAlertBox::kResult2},
      {"[NOTE]Send the patch?[Cancel][Send]", false, CAlertBox::kResult2},
      {"[STOP]No answer.[Disconnect][Continue]", true, CAlertBox::kDefaultResult1},
      {"[STOP]No answer.[Disconnect][Continue]", false, CAlertBox::kDefaultResult1},
  };
  for (const SRow& row : kRows) {
    SCOPED_TRACE(std::string(row.fScript) + (row.fEscape ? ", Escape" : ", Cancel"));
    CAlertBox::EResult result = CAlertBox::kResultNotReady;
    auto* box = new CAlertBox(row.fScript, &result);
    box->Prime();
    if (row.fEscape) {
      CKeySpec escape;
      escape.fVirtualKey = CKeySpec::kEscape;
      escape.fState = CKeySpec::kDown;
      box->HandleKeyDownUp(&escape);
    } else {
      box->Cancel();
    }
    EXPECT_EQ(row.fExpected, result);
    EXPECT_TRUE(box->IsMarkedForClosing());
    // If the answer failed to mark the box, it is marked here, so that a failing row does not
    // leave its window open for the next one.
    if (!box->IsMarkedForClosing()) box->MarkForClosing();
    CABCWindow::CloseAllMarkedForClosing();
  }
}

TEST_F(AlertBoxTest, ScriptFromItsStringID) {
  testsupport::InstallStringResource("RALR", 900, "1 {[NOTE]Saved ^0.[OK]}");
  CAlertBox::EResult result = CAlertBox::kResultNotReady;
  // The last digits, 900 and 001, match the resource ID and the string number installed above.
  auto* box = new CAlertBox(500900001, &result);
  EXPECT_STREQ("[NOTE]Saved ^0.[OK]", box->GetScript());
  box->AddStringVariable("Pad^1");
  box->Prime();
  char text[CStaticTextView::kMaxLength + 1];
  box->GetTitleTextView()->GetString(text);
  // The caret from the variable is escaped on this path too, and the trailing blank is added as in
  // a script passed directly.
  EXPECT_STREQ("Saved Pad~1. ", text);
  box->GetButton(0)->Push(true);
}

TEST_F(AlertBoxTest, FifthVariableIsRefused) {
  CAlertBox::EResult result = CAlertBox::kResultNotReady;
  auto* box = new CAlertBox("[NOTE]^0^1^2^3[OK]", &result);
  for (int i = 0; i < 4; ++i) box->AddStringVariable("v");
  // Starts after the four accepted variables, so the single assertion counted belongs to the
  // fifth.
  testsupport::AssertionRecorder rec;
  box->AddStringVariable("five");
  EXPECT_EQ(1, rec.Count());
  EXPECT_EQ(4, box->GetStringVariableCount());
  // The box was never primed and no button was pushed, so it has to be marked by hand for TearDown
  // to close it.
  box->MarkForClosing();
}

}  // namespace
