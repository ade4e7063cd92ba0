/*
 * Turns a script such as "[NOTE]Save the file?[Cancel][OK]" into a modal box with an icon, text
 * and up to three buttons, and returns which button closed it. CAlertBox stores the script and its
 * variables; PrimeAtPos has CAlertScript parse them and builds the views, HandleChangeRequests
 * writes the result and closes, and RunAlert drives the sequence. Variables must therefore be
 * added before the box is primed. DoResourceAlert builds such a script from an alert layout, and
 * the assertion handler shows its message through it on one thread.
 */
#include "Core/Interface/PortAlert.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "Core/Graphics/Canvas.h"
#include "Core/Foundation/Debug.h"
#include "Core/Interface/DialogResource.h"
#include "Core/Foundation/OpenResourceFile.h"
#include "Core/Interface/PortApplication.h"
#include "Core/Foundation/PortString.h"
#include "Core/Interface/PushButtonView.h"
#include "Core/Interface/StaticTextView.h"
#include "Core/Foundation/StringResource.h"

namespace NSRavlin {

namespace {

// Each tag is six characters long; the comparisons and the parser's starting position depend on
// that.
struct STag {
  const char* fTag;
  CIconView::EIcon fIcon;
};
constexpr STag kTags[] = {{"[STOP]", CIconView::kStopIcon},
                          {"[NOTE]", CIconView::kNoteIcon},
                          {"[WARN]", CIconView::kWarnIcon},
                          {"[NONE]", CIconView::kNoIcon}};

size_t CountOf(const std::string& text, char c) {
  return static_cast<size_t>(std::count(text.begin(), text.end(), c));
}

// Carriage returns and line feeds go from both ends.
std::string TrimLineEnds(const std::string& text) {
  size_t start = 0, end = text.size();
  while (start < end && (text[start] == '\r' || text[start] == '\n')) ++start;
  while (end > start && (text[end - 1] == '\r' || text[end - 1] == '\n')) --end;
  return text.substr(start, end - start);
}

void CopyOut(char* out, const std::string& text, int maxLength) {
  CopyChars(out, text.c_str(), maxLength);
}

// The rules of a script, each broken one reported when `report` is set.
bool CheckScript(const char* script, bool report) {
  bool good = true;
  // The line number comes from the caller, so each broken rule is reported under its own line.
  // Checking goes on after a broken rule, so one script can report several.
  const auto broken = [&](unsigned line) {
    good = false;
    if (report) _Assert(__FILE__, line);
  };
  if (script == nullptr) {
    broken(__LINE__);
    return false;
  }
  const std::string text(script);
  bool knownTag = false;
  for (const STag& tag : kTags)
    if (text.compare(0, 6, tag.fTag) == 0) knownTag = true;
  // The length is tested first, so a short script is never indexed at 5.
  if (text.size() < 6 || text[0] != '[' || text[5] != ']' || !knownTag) broken(__LINE__);
  // Eleven characters are the tag and five more, as in "[NOTE]Hi[O]".
  if (text.size() < 11 || text.back() != ']') broken(__LINE__);
  // Two pairs of brackets are the least: the tag and one button.
  if (CountOf(text, '[') != CountOf(text, ']') || CountOf(text, '[') < 2 || CountOf(text, '{') != 0)
    broken(__LINE__);
  const size_t markers = CountOf(text, '^');
  if (markers > 4) broken(__LINE__);
  // Markers must be numbered from ^0 without gaps. A script with two markers needs ^0 and ^1, so
  // "^0 ^2" and "^0 ^0" both break the rule.
  for (size_t i = 0; i < markers && i < 10; ++i) {
    const char marker[3] = {'^', static_cast<char>('0' + i), 0};
    if (text.find(marker) == std::string::npos) broken(__LINE__);
  }
  return good;
}

}  // namespace

// ---------------------------------------------------------------- escaping

std::string EscapeAlertText(const std::string& text) {
  std::string escaped = text;
  for (char& c : escaped) {
    if (c == '[') c = '(';
    if (c == ']') c = ')';
    if (c == '^') c = '~';
  }
  return escaped;
}

// Only the %s and %c arguments are escaped; the brackets of the format itself remain script
// syntax. "[NOTE]Open %s?[OK]" with "a[1]" gives "[NOTE]Open a(1)?[OK]".
std::string FormatAlertScript(const char* format, ...) {
  std::string out;
  if (format == nullptr) {
    _Assert(__FILE__, __LINE__);
    return out;
  }
  va_list args;
  va_start(args, format);
  for (const char* p = format; *p != 0; ++p) {
    if (*p != '%') {
      out.push_back(*p);
      continue;
    }
    // One conversion: flags, width and length, then its letter.
    std::string spec = "%";
    ++p;
    while (*p != 0 && std::strchr("-+ #0123456789.l", *p) != nullptr) spec.push_back(*p++);
    // A format that ends inside a conversion loses that unfinished part, and the loop is left so
    // that va_end still runs.
    if (*p == 0) break;
    const char conversion = *p;
    spec.push_back(conversion);
    const bool isLong = spec.find('l') != std::string::npos;
    // One conversion yields at most 511 characters; snprintf cuts the rest.
    char piece[512];
    piece[0] = 0;
    switch (conversion) {
      case '%':
        std::snprintf(piece, sizeof piece, "%%");
        break;
      case 's': {
        const char* text = va_arg(args, const char*);
        const std::string escaped = EscapeAlertText(text != nullptr ? text : "");
        std::snprintf(piece, sizeof piece, spec.c_str(), escaped.c_str());
        break;
      }
      case 'c': {
        // A char arrives as an int through the variable arguments. Flags and width in the
        // specification have no effect here.
        const std::string escaped = EscapeAlertText(std::string(1, static_cast<char>(va_arg(args, int))));
        std::snprintf(piece, sizeof piece, "%s", escaped.c_str());
        break;
      }
      case 'd':
      case 'i':
        if (isLong)
          std::snprintf(piece, sizeof piece, spec.c_str(), va_arg(args, long));
        else
          std::snprintf(piece, sizeof piece, spec.c_str(), va_arg(args, int));
        break;
      case 'u':
      case 'x':
      case 'X':
        if (isLong)
          std::snprintf(piece, sizeof piece, spec.c_str(), va_arg(args, unsigned long));
        else
          std::snprintf(piece, sizeof piece, spec.c_str(), va_arg(args, unsigned int));
        break;
      default:
        // Not understood: the text stands as it is.
        _Assert(__FILE__, __LINE__);
        out += spec;
        // Continues with the next format character, past the line that appends the piece.
        continue;
    }
    out += piece;
  }
  va_end(args);
  if (out.size() > CAlertBox::kMaxScriptLength) out.resize(CAlertBox::kMaxScriptLength);
  return out;
}

// Null counts as an empty text, and a text over kMaxLength is cut, each after an assertion. The
// stored text is already escaped, so a value can add neither a button nor a marker to the script.
void CAlertStringVariable::Set(const char* text) {
  if (text == nullptr) {
    _Assert(__FILE__, __LINE__);
    text = "";
  }
  if (std::strlen(text) > kMaxLength) _Assert(__FILE__, __LINE__);
  CopyOut(fString, EscapeAlertText(std::string(text).substr(0, kMaxLength)), kMaxLength);
}

// ---------------------------------------------------------------- CAlertScript

bool CAlertScript::DebugValidateScript(const char* script) {
  CheckScript(script, true);
  return true;
}

bool CAlertScript::IsWellFormed(const char* script) { return CheckScript(script, false); }

// Parses in order: variables, tag, texts, buttons. Malformed scripts are reported but still parsed
// as far as they go, except a null one, which leaves the fields as they were initialized.
CAlertScript::CAlertScript(const char* script, const CAlertStringVariable* variables,
                           uint16_t variableCount) {
  DebugValidateScript(script);
  if (script == nullptr) return;
  const uint16_t markers = CAlertBox::CountVariablesInScript(script);
  if (markers != variableCount) _Assert(__FILE__, __LINE__);
  if (variableCount > CAlertBox::kMaxVariables) {
    _Assert(__FILE__, __LINE__);
    variableCount = CAlertBox::kMaxVariables;
  }

  // The script with its variables in place of their markers.
  constexpr size_t kWorkLength = 511;
  // The script is held to this length both before and after each replacement, so long variables
  // can push out its end.
  std::string work = std::string(script).substr(0, kWorkLength);
  for (uint16_t i = 0; i < variableCount && variables != nullptr; ++i) {
    const char marker[3] = {'^', static_cast<char>('0' + i), 0};
    const size_t at = work.find(marker);
    if (at == std::string::npos) continue;
    // Two characters, the caret and its digit, give way to the value, and only at the first place
    // the marker occurs. Values hold no carets, so a later marker cannot be found inside an
    // earlier value.
    work.replace(at, 2, variables[i].fString);
    if (work.size() > kWorkLength) work.resize(kWorkLength);
  }

  fIcon = CIconView::kNoIcon;
  bool knownTag = false;
  for (const STag& tag : kTags) {
    if (work.compare(0, 6, tag.fTag) == 0) {
      fIcon = tag.fIcon;
      knownTag = true;
    }
  }
  if (!knownTag) _Assert(__FILE__, __LINE__);

  // Reads past the end give a zero, so a script that was cut short needs no separate length tests
  // below.
  const auto at = [&work](size_t i) { return i < work.size() ? work[i] : '\0'; };
  // Text from a position up to the stop character, or to the end of the script where that is
  // missing.
  const auto upTo = [&work](size_t from, char stop) {
    if (from >= work.size()) return std::string();
    const size_t end = work.find(stop, from);
    return work.substr(from, end == std::string::npos ? std::string::npos : end - from);
  };

  // Parsing starts behind the tag. A bracket right there opens a separate title: in
  // "[NOTE][Disk]Is full.[OK]" the title is "Disk", p moves by 4 + 2 to 12, and the explanation
  // runs to the next bracket. Otherwise the text before the first button is the title and the
  // explanation stays empty.
  size_t p = 6;
  std::string title, explanation;
  if (at(p) == '[') {
    title = upTo(p + 1, ']');
    p += title.size() + 2;
    explanation = upTo(p, '[');
    p += explanation.size();
  } else {
    title = upTo(p, '[');
    p += title.size();
  }
  CopyOut(fTitle, TrimLineEnds(title), kMaxTextLength);
  CopyOut(fExplainationText, TrimLineEnds(explanation), kMaxTextLength);

  if (at(p) != '[') _Assert(__FILE__, __LINE__);
  size_t count = p < work.size() ? CountOf(work.substr(p), '[') : 0;
  if (count < 1 || count > kMaxButtons) _Assert(__FILE__, __LINE__);
  // More than three buttons: the last three stay, so the default stays too.
  while (count > kMaxButtons) {
    // The first search finds the button to drop, the second the one after it. Of [A][B][C][D], p
    // ends at [B].
    p = work.find('[', p);
    p = work.find('[', p + 1);
    --count;
  }
  fButtonCount = static_cast<uint16_t>(count);
  // The array is filled from its far end, so the last button of the script lands in slot 0, the
  // default. "[Cancel][OK]" puts Cancel in slot 1 and OK in slot 0.
  for (int i = static_cast<int>(count) - 1; i >= 0; --i) {
    p = p < work.size() ? work.find('[', p) : std::string::npos;
    if (p == std::string::npos) break;
    const std::string button = upTo(p + 1, ']');
    CopyOut(fButtonTitleArray[i], button, kMaxButtonTitleLength);
    p += button.size() + 2;
  }
}

// ---------------------------------------------------------------- CAlertBox

CAlertBox::CAlertBox(int32_t stringID, EResult* result)
    : CModalDialog(CApplication::Get(), kNoContextHelp, kAlertBoxDialogID), fResult(result) {
  // The script is only stored here; parsing waits for PrimeAtPos so that variables can still be
  // added.
  GetAlertString(stringID, fScriptString, kMaxScriptLength);
}

CAlertBox::CAlertBox(const char* script, EResult* result)
    : CModalDialog(CApplication::Get(), kNoContextHelp, kAlertBoxDialogID), fResult(result) {
  if (script == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  CopyChars(fScriptString, script, kMaxScriptLength);
}

CAlertBox::~CAlertBox() { Dispose(); }

uint16_t CAlertBox::CountVariablesInScript(const char* script) {
  if (script == nullptr) return 0;
  return static_cast<uint16_t>(CountOf(script, '^'));
}

// The order of the calls is the numbering: the first text replaces ^0, the second ^1. A text
// beyond kMaxVariables is not stored.
void CAlertBox::AddStringVariable(const char* text) {
  if (fStringVariableCount >= kMaxVariables) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  fStringVariableArray[fStringVariableCount].Set(text);
  ++fStringVariableCount;
}

// The default and cancel items are reset first, because they refer to buttons deleted below. The
// pointers are nulled so that a second call does no harm: after a failed PrimeAtPos the destructor
// comes here again.
void CAlertBox::Dispose() {
  if (GetDefaultItem() != nullptr) SetDefaultItem(nullptr);
  SetCancelItem(nullptr);
  delete fIcon;
  fIcon = nullptr;
  delete fTitleTextView;
  fTitleTextView = nullptr;
  delete fExplanationTextView;
  fExplanationTextView = nullptr;
  delete fDefaultButton1;
  fDefaultButton1 = nullptr;
  delete fButton2;
  fButton2 = nullptr;
  delete fButton3;
  fButton3 = nullptr;
}

CPushButtonView* CAlertBox::GetButton(int index) const {
  return index == 0 ? fDefaultButton1 : index == 1 ? fButton2 : index == 2 ? fButton3 : nullptr;
}

// Builds the box from layout items: 1 to 3 are the buttons, 4 and 6 the texts, 5 the icon. The
// script is parsed into a local object, so only the views outlive this call.
void CAlertBox::PrimeAtPos(const CGlobalRect* frame) {
  try {
    const CAlertScript script(fScriptString, fStringVariableArray, fStringVariableCount);
    CGroupView* root = GetRootView();
    if (script.fExplainationText[0] != 0) {
      fTitleTextView = new CStaticTextView(root, GetDialogItemInfo(4));
      fTitleTextView->SetString(script.fTitle);
      fExplanationTextView =
          new CStaticTextView(root, GetDialogItemInfo(6), CABCCanvas::GetDefaultTinyFontSpec());
      fExplanationTextView->SetString(script.fExplainationText);
    } else {
      // The message alone takes the places of both texts.
      std::string text = std::string(script.fTitle) + " " + script.fExplainationText;
      if (text.size() > CAlertScript::kMaxTextLength) text.resize(CAlertScript::kMaxTextLength);
      fTitleTextView = new CStaticTextView(root, GetDialogItemInfo(4));
      fTitleTextView->SetString(text.c_str());
      CLocalRect both = GetDialogItemInfo(4)->fRect;
      both.Add(GetDialogItemInfo(6)->fRect);
      fTitleTextView->Position(&both);
    }
    fDefaultButton1 = new CPushButtonView(root, GetDialogItemInfo(1));
    fDefaultButton1->SetTitle(script.fButtonTitleArray[0]);
    if (script.fButtonCount > 1) {
      fButton2 = new CPushButtonView(root, GetDialogItemInfo(2));
      fButton2->SetTitle(script.fButtonTitleArray[1]);
    }
    if (script.fButtonCount > 2) {
      fButton3 = new CPushButtonView(root, GetDialogItemInfo(3));
      fButton3->SetTitle(script.fButtonTitleArray[2]);
    }
    fIcon = new CIconView(root, GetDialogItemInfo(5));
    fIcon->SetIcon(script.fIcon);
    SetDefaultItem(fDefaultButton1);
    // Escape and a quit request from outside answer Cancel where the alert
    // offers it, else the default answer (OK, Continue): never another
    // button's, which may do something.
    SetCancelItem(fDefaultButton1);
    // Slot 0 is already the cancel item, so the search starts at 1. The title must be exactly
    // "Cancel".
    for (int button = 1; button < script.fButtonCount; ++button) {
      if (std::strcmp(script.fButtonTitleArray[button], "Cancel") == 0) SetCancelItem(GetButton(button));
    }
    CModalDialog::PrimeAtPos(frame);
    // The button takes the focus only where buttons can have it.
    SetFocusView(fDefaultButton1);
  } catch (...) {
    // Views built before the failure are freed here; the box itself is left to RunAlert, which
    // catches the exception.
    Dispose();
    throw;
  }
}

void CAlertBox::HandleChangeRequests() {
  CModalDialog::HandleChangeRequests();
  // Built anew on each pass, since the second and third buttons may be null.
  const struct {
    CPushButtonView* fButton;
    EResult fResult;
  } buttons[] = {{fDefaultButton1, kDefaultResult1}, {fButton2, kResult2}, {fButton3, kResult3}};
  for (const auto& each : buttons) {
    if (each.fButton == nullptr || !each.fButton->IsActionRequested()) continue;
    // Written before closing, because the box may be gone by the time the result is read. A null
    // result pointer means the caller only wants the box closed.
    if (fResult != nullptr) *fResult = each.fResult;
    TryClosing();
  }
}

// Takes over the box, which must come from new. The result is passed separately because it lives
// in the caller's frame and is read after the box has been deleted.
CAlertBox::EResult CAlertBox::RunAlert(CAlertBox* box, EResult* result) {
  try {
    box->Prime();
  } catch (...) {
    // No loop would ever close a box that could not be built: it goes now.
    box->SetNoFocus();
    box->UnPrime();
    delete box;
    throw;
  }
  // The window list deletes the box once it has closed itself.
  CModalDialog::DoModalDialog(box);
  if (*result == kResultNotReady) _Assert(__FILE__, __LINE__);
  return *result;
}

CAlertBox::EResult CAlertBox::DoDefaultAlert(const char* script) {
  EResult result = kResultNotReady;
  return RunAlert(new CAlertBox(script, &result), &result);
}

CAlertBox::EResult CAlertBox::DoDefaultAlert(int32_t stringID) {
  EResult result = kResultNotReady;
  return RunAlert(new CAlertBox(stringID, &result), &result);
}

CAlertBox::EResult CAlertBox::DoDefaultAlert(int32_t stringID, const char* variable) {
  EResult result = kResultNotReady;
  auto* box = new CAlertBox(stringID, &result);
  // The variable stands for ^0 and has to be in place before RunAlert primes the box.
  box->AddStringVariable(variable);
  return RunAlert(box, &result);
}

// ---------------------------------------------------------------- the framework's alerts

namespace {

// The reverse of the tag table; an icon without a tag of its own gives "[NONE]".
const char* IconTag(CIconView::EIcon icon) {
  switch (icon) {
    case CIconView::kStopIcon: return "[STOP]";
    case CIconView::kNoteIcon: return "[NOTE]";
    case CIconView::kWarnIcon: return "[WARN]";
    default: return "[NONE]";
  }
}

// A layout text as the message: the parameter text in place of "^0", the
// other markers empty.
std::string FillParameters(const std::string& text, const char* paramText) {
  std::string filled;
  for (size_t i = 0; i < text.size(); ++i) {
    // Only ^0 to ^3 are markers; another caret is copied as it is. "Disk ^0 full^1" with "A"
    // becomes "Disk A full". Inserted text is not scanned again.
    if (text[i] == '^' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '3') {
      if (text[i + 1] == '0' && paramText != nullptr) filled += paramText;
      ++i;
      continue;
    }
    filled.push_back(text[i]);
  }
  return filled;
}

bool IsApplicationMade() {
  // IsCreated is asked before Get. The cast tells a full CApplication, which the alert box needs
  // as its parent, from a low-level one.
  return CLowLevelApplication::IsCreated() && dynamic_cast<CApplication*>(CLowLevelApplication::Get()) != nullptr;
}

// Three buttons of this length leave room for the message.
constexpr size_t kMaxButtonTitle = 60;

// Both belong to the assertion alert. The handler compares the thread first, so other threads
// never read the flag.
bool gAssertionAlertShowing = false;
std::thread::id gAssertionAlertThread;

}  // namespace

// Returns the item number of the pressed button, or 0 when the alert could not be shown.
int16_t DoResourceAlert(int16_t alertID, CIconView::EIcon icon, const char* paramText) {
  COpenResourceFile* resources = IsApplicationMade() ? CLowLevelApplication::Get()->GetResourceFile() : nullptr;
  if (resources == nullptr || !resources->DoesExist("ALRT", alertID) ||
      !resources->DoesExist("DLOG", kAlertBoxDialogID)) {
    _Trace("Alert %d cannot be shown", alertID);
    return 0;
  }
  // The layout's texts make the message, its buttons the box's buttons.
  std::string message;
  std::vector<std::pair<uint16_t, std::string>> buttons;  // item number, title
  try {
    std::unique_ptr<CDialogResource> layout = CDialogResource::FromAlert(alertID);
    for (uint32_t id = 1; id <= layout->CountItems(); ++id) {
      const CDialogItemInfo* item = layout->GetDialogItemInfo(static_cast<int16_t>(id));
      if (item == nullptr) continue;
      if (item->fType == CDialogItemInfo::kStaticText) {
        if (!message.empty()) message += '\r';
        message += FillParameters(item->fString, paramText);
      } else if (item->fType == CDialogItemInfo::kPushButton && buttons.size() < CAlertScript::kMaxButtons) {
        buttons.emplace_back(item->fItemID, EscapeAlertText(std::string(item->fString).substr(0, kMaxButtonTitle)));
      }
    }
  } catch (...) {
    // A half-read layout is not shown; empty buttons lead to the failure exit below.
    buttons.clear();
  }
  if (buttons.empty()) {
    _Trace("Alert %d cannot be shown", alertID);
    return 0;
  }
  // The last bracketed button of a script is its default: the layout's
  // first button goes last. The message gives way where the script would
  // grow too long; it is never empty, so that no button is taken for a
  // title.
  std::string buttonPart;
  for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) buttonPart += "[" + it->second + "]";
  // Escaping also removes carets left in the message, so the script has no markers and matches the
  // box's zero variables.
  message = EscapeAlertText(message);
  // The 6 is the tag. Three titles of 60 characters with their brackets take at most 186.
  const size_t room = CAlertBox::kMaxScriptLength - 6 - buttonPart.size();
  if (message.size() > room) message.resize(room);
  if (message.empty()) message.assign(1, ' ');
  const std::string script = IconTag(icon) + message + buttonPart;

  CAlertBox::EResult result = CAlertBox::kResultNotReady;
  try {
    result = CAlertBox::DoDefaultAlert(script.c_str());
  } catch (...) {
    _Trace("Alert %d cannot be shown", alertID);  // short of memory for its controls
    return 0;
  }
  // Slot numbers equal positions in the button list, because the parser undoes the reversal above.
  // With items 1 "Continue" and 2 "Stop" the script ends in "[Stop][Continue]"; Continue is slot 0
  // and returns item 1. A result that names no button maps past the list and gives 0.
  const size_t pressed = result == CAlertBox::kDefaultResult1 ? 0
                         : result == CAlertBox::kResult2      ? 1
                         : result == CAlertBox::kResult3      ? 2
                                                              : buttons.size();
  return pressed < buttons.size() ? static_cast<int16_t>(buttons[pressed].first) : 0;
}

// False comes back only when a button other than item 1 was pressed. An assertion on another
// thread, one raised while the alert is showing, and an alert that could not be shown all return
// true.
bool DoAssertionAlert(const char* message) {
  if (std::this_thread::get_id() != gAssertionAlertThread || gAssertionAlertShowing) return true;
  // The destructor resets the flag on each way out, exceptions included.
  struct SShowing {
    SShowing() { gAssertionAlertShowing = true; }
    ~SShowing() { gAssertionAlertShowing = false; }
  } showing;
  try {
    const int16_t hit = DoResourceAlert(kAssertionAlertID, CIconView::kWarnIcon, message);
    return hit == 0 || hit == 1;
  } catch (...) {
    return true;  // an alert that failed stops nobody
  }
}

void InstallAssertionAlert() {
  // Recorded before the handler is set, so the handler never compares against an unset thread.
  gAssertionAlertThread = std::this_thread::get_id();
  SetAssertAlertHandler(&DoAssertionAlert);
}

void RemoveAssertionAlert() {
  // The handler goes first, then the thread; a default id matches no running thread.
  SetAssertAlertHandler(nullptr);
  gAssertionAlertThread = std::thread::id();
}

}  // namespace NSRavlin
