#pragma once
// The alert box: every user-facing message is shown through one modal box
// driven by an alert script, a short bracketed text that names the icon,
// an optional bold title, the message and one to three buttons:
//
//   [STOP][Title]Message^0[Cancel][OK]
//
// The icon tag is exactly the first six characters ("[STOP]", "[NOTE]",
// "[WARN]" or "[NONE]"); a title in brackets may follow; the message runs
// up to the next "["; the bracketed button titles end the script, the LAST
// one being the default button. "^0" to "^3" are replaced by the caller's
// variable texts. Lines of the message are separated by carriage returns.
//
// Text from outside (file names, synthesizer names) must never change the
// script's structure: variables are escaped when added ("[" -> "(",
// "]" -> ")", "^" -> "~"), and callers that build a script with printf-like
// formatting use FormatAlertScript, which escapes every text argument the
// same way.
//
// Escape and a quit request from outside press the button titled Cancel,
// else the default button.
//
// The box is laid out from dialog layout 10005: items 1 to 3 the buttons
// (1 the default), 4 the title text, 5 the icon, 6 the explanation text.
//
// The framework's own alerts (a failed assertion, an unsupported screen,
// low memory) keep their texts and buttons in alert layouts ('ALRT') of
// the application's resource file and are shown through the same box
// (DoResourceAlert).
//
// Main thread only.

#include <cstdint>
#include <string>

#include "Core/Interface/WindowKinds.h"

namespace NSRavlin {

class CPushButtonView;
class CStaticTextView;

// The dialog layout of the alert box.
constexpr int16_t kAlertBoxDialogID = 10005;

// Makes outside text safe inside an alert script: brackets become round
// brackets and "^" becomes "~".
std::string EscapeAlertText(const std::string& text);

// printf-like formatting of an alert script in which every "%s" argument
// is escaped first, so that it stays text. Only the conversions %s, %d,
// %ld, %u, %lu, %c and %% are understood; the result is cut to 255
// characters.
// The compiler checks the arguments against the format: a "long" here is
// 64 bits, so a 32-bit value given for "%ld" would print garbage.
std::string FormatAlertScript(const char* format, ...) __attribute__((format(printf, 1, 2)));

// One variable text: up to 64 characters.
class CAlertStringVariable {
 public:
  static constexpr int kMaxLength = 64;

  CAlertStringVariable() { fString[0] = 0; }
  // Escapes the text and keeps at most 64 characters of it.
  void Set(const char* text);

  char fString[kMaxLength + 1];
};

class CAlertScript {
 public:
  static constexpr int kMaxTextLength = 510;
  static constexpr int kMaxButtonTitleLength = 255;
  static constexpr int kMaxButtons = 3;

  // Parses the script with its variables substituted. A malformed script is
  // reported by assertion and parsed as far as it goes; never more than
  // three buttons are kept (the last three, so the default stays).
  CAlertScript(const char* script, const CAlertStringVariable* variables, uint16_t variableCount);

  // Checks the rules of a well-formed script, each broken rule reported by
  // assertion; answers true.
  static bool DebugValidateScript(const char* script);
  // Whether the script keeps every rule (no assertion).
  static bool IsWellFormed(const char* script);

  CIconView::EIcon fIcon = CIconView::kNoIcon;
  char fTitle[kMaxTextLength + 1] = {};
  char fExplainationText[kMaxTextLength + 1] = {};
  uint16_t fButtonCount = 0;
  // Index 0 is the default button.
  char fButtonTitleArray[kMaxButtons][kMaxButtonTitleLength + 1] = {};
};

class CAlertBox : public CModalDialog {
 public:
  enum EResult : uint8_t { kDefaultResult1 = 33, kResult2 = 34, kResult3 = 35, kResultNotReady = 36 };

  static constexpr int kMaxScriptLength = 255;
  static constexpr int kMaxVariables = 4;

  // The script from an alert-script resource (string kind 5).
  CAlertBox(int32_t stringID, EResult* result);
  // The script as given, cut to 255 characters.
  CAlertBox(const char* script, EResult* result);
  ~CAlertBox() override;

  void PrimeAtPos(const CGlobalRect* frame) override;
  void HandleChangeRequests() override;

  // Variable number n for the n-th call ("^0" first); escaped and cut to
  // 64 characters.
  void AddStringVariable(const char* text);
  static uint16_t CountVariablesInScript(const char* script);
  void Dispose();

  // Runs one alert to its end and answers the pressed button.
  static EResult DoDefaultAlert(const char* script);
  static EResult DoDefaultAlert(int32_t stringID);
  static EResult DoDefaultAlert(int32_t stringID, const char* variable);

  const char* GetScript() const { return fScriptString; }
  uint16_t GetStringVariableCount() const { return fStringVariableCount; }
  const CAlertStringVariable& GetStringVariable(uint16_t index) const { return fStringVariableArray[index]; }
  CPushButtonView* GetButton(int index) const;
  CStaticTextView* GetTitleTextView() const { return fTitleTextView; }
  CStaticTextView* GetExplanationTextView() const { return fExplanationTextView; }
  CIconView* GetIconView() const { return fIcon; }

 private:
  static EResult RunAlert(CAlertBox* box, EResult* result);

  char fScriptString[kMaxScriptLength + 1] = {};
  uint16_t fStringVariableCount = 0;
  CAlertStringVariable fStringVariableArray[kMaxVariables];
  CPushButtonView* fDefaultButton1 = nullptr;
  CPushButtonView* fButton2 = nullptr;
  CPushButtonView* fButton3 = nullptr;
  CStaticTextView* fTitleTextView = nullptr;
  CStaticTextView* fExplanationTextView = nullptr;
  EResult* fResult = nullptr;
  CIconView* fIcon = nullptr;
};

// The framework's alerts from alert layouts: 10004 for a failed assertion
// (caution), 10006 for an unsupported screen depth (stop), 10007 for low
// memory (caution).
constexpr int16_t kAssertionAlertID = 10004;
constexpr int16_t kUnsupportedDepthAlertID = 10006;
constexpr int16_t kLowMemoryAlertID = 10007;

// Shows alert layout `alertID` through the alert box and waits for a
// button: the layout's static texts, with "^0" replaced by `paramText`
// (none: nothing) and "^1" to "^3" by nothing, make the message; its push
// buttons keep their order, the first being the default. Answers the item
// number of the pressed button, or 0 when the alert cannot be shown (no
// application object, a layout missing or without buttons), which is
// traced.
int16_t DoResourceAlert(int16_t alertID, CIconView::EIcon icon, const char* paramText);

// The alert of a failed assertion: caution alert 10004 with the message as
// "^0". True when the user chose the first button (continue), and when no
// alert could be shown; false asks for a debugger break. Shows nothing
// (the assertion is only traced) off the thread that installed it, and
// while the assertion alert is already showing, so that an assertion
// raised by the alert itself never opens a second one.
bool DoAssertionAlert(const char* message);
// Makes DoAssertionAlert the framework's assertion alert, shown when
// alerts on assertions are turned on (DebugGetShowAlertOnAssertFlag), for
// assertions on the calling thread; the application does this when it
// initialises and undoes it at clean-up.
void InstallAssertionAlert();
void RemoveAssertionAlert();

// The framework's resource alerts (unsupported screen, low memory): the
// text goes to standard error and the trace, then the alert box shows the
// alert layout (DoResourceAlert) and waits for a button. Answers the item
// number of the button, 0 when the alert could not be shown.
int16_t MacStopAlert(int16_t alertID, const char* text);
int16_t MacCautionAlert(int16_t alertID);

}  // namespace NSRavlin
