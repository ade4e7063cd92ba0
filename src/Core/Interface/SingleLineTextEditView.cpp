/*
 * Wraps a native edit control as a one-line field and builds a digits-only number field on it.
 * Typed input goes from HandleKeyDownUp into fRequestedChange; ForceSetup lets the owner take it,
 * InsertChange puts it into the control, and ReadBack copies the result to fString. Program text
 * runs the other way, from SetString through fString to the control in UpdateGraphics. Blocking
 * graphics updates while the field has the focus keeps the two directions apart. The number field
 * filters requests in SetupState and turns the end of an entry into a number.
 */
#include "Core/Interface/SingleLineTextEditView.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "Core/Foundation/Clipping.h"
#include "Core/Foundation/Debug.h"
#include "Core/Interface/DialogResource.h"
#include "Core/Interface/PortApplication.h"
#include "Core/Foundation/PortString.h"
#include "Core/Interface/PortWindow.h"

namespace NSRavlin {

namespace {

// The application when one runs (it has the edit command ids and the
// clipboard); a field without one handles no menu command.
CApplication* RunningApplication() { return dynamic_cast<CApplication*>(CABCApplication::GetCurrent()); }

// An id of 0 counts as not set. One missing id turns off the cut, copy, paste and delete handling
// as a whole, while select-all in HandleEditChord still works.
bool AllEditCommandsSet(const CApplication* application) {
  return application != nullptr && application->GetCutMenuCommandID() != 0 &&
         application->GetCopyMenuCommandID() != 0 && application->GetPasteMenuCommandID() != 0 &&
         application->GetDeleteMenuCommandID() != 0;
}

constexpr char kTextClipping[] = "TEXT";

}  // namespace

// ---------------------------------------------------------------- construction

CSingleLineTextEditView::CSingleLineTextEditView(CGroupView* parent, int32_t maxChars,
                                                 ELoseFocusStyle style)
    : CNativeControlView(parent), fLoseFocusStyle(style), fMaxChars(maxChars) {
  Build(CLocalRect(-100, -kHeight, 0, 0));
}

CSingleLineTextEditView::CSingleLineTextEditView(CGroupView* parent, int32_t maxChars,
                                                 const CDialogItemInfo* item, ELoseFocusStyle style)
    : CNativeControlView(parent, item), fLoseFocusStyle(style), fMaxChars(maxChars) {
  // An item 16 high grows by 5 at top and bottom to 26, the kHeight that PositionChanged checks
  // for.
  if (item->fRect.GetHeight() != 16) _Assert(__FILE__, __LINE__);
  CLocalRect viewRect = item->fRect;
  viewRect.GrowHorizontal(3);
  viewRect.GrowVertical(kBorder);
  Build(viewRect);
  // Comes after Build, which brings fMaxChars into range before the text is cut to it.
  SetString(item->fString);
}

CSingleLineTextEditView::~CSingleLineTextEditView() = default;

void CSingleLineTextEditView::Build(const CLocalRect& viewRect) {
  // fString and the local text buffers hold kMaxLength characters and a zero byte, so a larger
  // limit would overrun them. A limit of 300 is reported and becomes 255.
  if (fMaxChars < 1 || fMaxChars > kMaxLength) {
    _Assert(__FILE__, __LINE__);
    fMaxChars = std::clamp<int32_t>(fMaxChars, 1, kMaxLength);
  }
  SetTransparentMode(kViewRectRectOpaque);
  SetCanHaveFocus(true);
  CLocalRect controlRect = viewRect;
  controlRect.Shrink(kBorder);
  SetNative(MacCreateNative(GetMotherWindow(), kControlEditTextProc, "", controlRect, 0, 0, 0, this));
  // Asks the control for a pointer to its text record, which InsertChars edits directly. If none
  // comes back, fMacTEHandle stays null and InsertChars refuses to work.
  CTextEditRecord* record = nullptr;
  const int32_t size = MacGetData(GetNativeControl(), &record, sizeof record, kControlEditTextTEHandleTag);
  if (size != static_cast<int32_t>(sizeof record) || record == nullptr) _Assert(__FILE__, __LINE__);
  fMacTEHandle = record;
  Position(&viewRect);
}

// --- text

bool CSingleLineTextEditView::HoldsKeyboardFocus() const {
  CABCWindow* window = GetMotherWindow();
  return window != nullptr && window->MacGetKeyboardFocus() == this;
}

// Blocking starts when the focus arrives and ends when it leaves. A field in a window that is not
// shown does not count as busy, so program text still reaches it.
bool CSingleLineTextEditView::IsBusyWithUser() const {
  CABCWindow* window = GetMotherWindow();
  return IsUpdateGraphicsBlocked() && window != nullptr && window->IsShown();
}

void CSingleLineTextEditView::SetString(const char* text) {
  if (text == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  // Text that arrives now is dropped, not queued. An owner that sets it again on a later pass gets
  // it through once the field is free.
  if (IsBusyWithUser()) return;
  char cut[kMaxLength + 1];
  CopyChars(cut, text, fMaxChars);
  // ReadBack keeps fString equal to the edited text, so setting the same text on each pass costs
  // no rewrite and no redraw.
  if (std::strcmp(cut, fString) == 0) return;
  std::memcpy(fString, cut, sizeof cut);
  fMacControlStringOldFlag = true;
}

void CSingleLineTextEditView::GetString(char* buffer) const {
  // Reads the control and not fString, which may hold text still waiting for UpdateGraphics.
  // Asking for 255 bytes leaves room for the zero, and the clamp keeps that zero inside the buffer
  // whatever size is returned.
  const int32_t size = MacGetData(GetNativeControl(), buffer, kMaxLength, kControlEditTextTextTag);
  buffer[std::clamp<int32_t>(size, 0, kMaxLength)] = 0;
}

void CSingleLineTextEditView::GetString(int32_t start, int32_t count, char* buffer) const {
  char text[kMaxLength + 1];
  GetString(text);
  const auto length = static_cast<int32_t>(std::strlen(text));
  // A range outside the text is reported and then cut to fit: with 5 characters, start 3 and count
  // 4 yield the last 2. The buffer needs room for count characters and a zero byte.
  if (start < 0 || count < 0 || start + count > length) {
    _Assert(__FILE__, __LINE__);
    start = std::clamp(start, 0, length);
    count = std::clamp(count, 0, length - start);
  }
  std::memcpy(buffer, text + start, static_cast<size_t>(count));
  buffer[count] = 0;
}

int32_t CSingleLineTextEditView::GetStringLength() const {
  char text[kMaxLength + 1];
  GetString(text);
  return static_cast<int32_t>(std::strlen(text));
}

void CSingleLineTextEditView::GetSelection(int32_t* start, int32_t* end) const {
  // The selection travels as two 16-bit numbers, high byte first: bytes 1 and 2 make 258. Starting
  // from zeros gives an empty selection at 0 if the control writes nothing.
  unsigned char bytes[4] = {};
  MacGetData(GetNativeControl(), bytes, 4, kControlEditTextSelectionTag);
  *start = static_cast<int16_t>((bytes[0] << 8) | bytes[1]);
  *end = static_cast<int16_t>((bytes[2] << 8) | bytes[3]);
}

void CSingleLineTextEditView::SetSelection(int32_t start, int32_t end) {
  if (start < 0 || start > end) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  // Larger positions would turn negative when GetSelection reads them back as signed 16-bit
  // numbers. SelectAll relies on 32767 lying past the longest possible text.
  start = std::min(start, 32767);
  end = std::min(end, 32767);
  const unsigned char bytes[4] = {static_cast<unsigned char>(start >> 8), static_cast<unsigned char>(start),
                                  static_cast<unsigned char>(end >> 8), static_cast<unsigned char>(end)};
  MacSetData(GetNativeControl(), bytes, 4, kControlEditTextSelectionTag);
}

// Must follow each direct edit of the control. Otherwise SetString compares against stale text and
// the check at the end of UpdateGraphics fails.
void CSingleLineTextEditView::ReadBack() {
  GetString(fString);
  GetNativeControl()->Redraw();
}

void CSingleLineTextEditView::InsertChars(const char* text) {
  if (text == nullptr || fMacTEHandle == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  // The selection goes first, so its characters count as free room: a full field of 10 with 3
  // selected takes 3 new ones. Empty text therefore just removes the selection, which cut and
  // delete use.
  fMacTEHandle->Delete();
  // The field never holds more than its maximum, whatever is inserted.
  const auto room = static_cast<int32_t>(fMaxChars - fMacTEHandle->GetText().size());
  // Text beyond the free room is cut off silently; callers that want a beep check the length
  // beforehand. Negative room counts as none.
  const auto length = std::min(static_cast<int32_t>(std::strlen(text)), std::max(room, 0));
  fMacTEHandle->Insert(text, length);
  ReadBack();
}

void CSingleLineTextEditView::InsertChar(char c) {
  const char text[2] = {c, 0};
  InsertChars(text);
}

void CSingleLineTextEditView::InsertFromKeySpec(const CKeySpec* key) {
  CABCWindow* window = GetMotherWindow();
  if (!HasFocus() || !IsEnabled() || window == nullptr || !HoldsKeyboardFocus()) _Assert(__FILE__, __LINE__);
  // Releases do get here, because HandleKeyDownUp requests edit keys without looking at their
  // state.
  if (key->fState == CKeySpec::kUp) return;
  GetNativeControl()->HandleKey(*key);
  ReadBack();
}

bool CSingleLineTextEditView::IsValidEditKey(const CKeySpec* key) {
  return key->fVirtualKey == CKeySpec::kBackspace || key->fVirtualKey == CKeySpec::kArrowLeft ||
         key->fVirtualKey == CKeySpec::kArrowRight;
}

// --- requests

void CSingleLineTextEditView::RequestChange(const CKeySpec* key) {
  fRequestedChange.fChange = kEditKey;
  fRequestedChange.fASCII = 0;
  fRequestedChange.fKeySpec = *key;
  // The owner must take the request during this call. Resetting it afterwards discards a request
  // nobody took, and the text then stays as it was.
  CControlView::ForceSetup();
  fRequestedChange.fChange = kNone;
}

void CSingleLineTextEditView::RequestChange(char c) {
  fRequestedChange.fChange = kASCII;
  fRequestedChange.fASCII = c;
  fRequestedChange.fKeySpec = CKeySpec();
  CControlView::ForceSetup();
  fRequestedChange.fChange = kNone;
}

void CSingleLineTextEditView::RequestUserEntryFinished() {
  fRequestedChange.fChange = kUserEntryFinished;
  fRequestedChange.fASCII = 0;
  fRequestedChange.fKeySpec = CKeySpec();
  CControlView::ForceSetup();
  fRequestedChange.fChange = kNone;
}

bool CSingleLineTextEditView::GetRequestedChange(CChange* out) {
  if (fRequestedChange.fChange == kNone) return false;
  *out = fRequestedChange;
  // Clearing on the first read means that a second reader in the same pass finds nothing and the
  // change is not applied twice.
  fRequestedChange.fChange = kNone;
  return true;
}

void CSingleLineTextEditView::InsertChange(const CChange& change) {
  switch (change.fChange) {
    case kEditKey:
      InsertFromKeySpec(&change.fKeySpec);
      break;
    case kASCII:
      InsertChar(change.fASCII);
      break;
    default:
      break;
  }
}

bool CSingleLineTextEditView::GetRequestedChange() {
  CChange change;
  if (!GetRequestedChange(&change)) return false;
  if (change.fChange == kUserEntryFinished) return true;
  InsertChange(change);
  return false;
}

bool CSingleLineTextEditView::GetRequestedChange(char* c) {
  CChange change;
  if (!GetRequestedChange(&change)) return false;
  if (change.fChange == kASCII) {
    *c = change.fASCII;
    return true;
  }
  // An end of entry also lands here, where InsertChange does nothing with it, so an owner using
  // this overload is not told about it.
  InsertChange(change);
  return false;
}

// --- keys

void CSingleLineTextEditView::HandleKeyDownUp(const CKeySpec* key) {
  if (!HasFocus()) _Assert(__FILE__, __LINE__);
  const bool down = key->fState == CKeySpec::kDown;
  const bool downOrRepeat = down || key->fState == CKeySpec::kRepeat;
  CABCWindow* window = GetMotherWindow();
  if (key->fVirtualKey == CKeySpec::kReturn || key->fVirtualKey == CKeySpec::kNumberPadEnter) {
    // Acts on the first press alone; repeats and releases are swallowed, so holding Return does
    // not run on through several fields.
    if (!down || window == nullptr) return;
    switch (fLoseFocusStyle) {
      case kEnterFocusesNoItem:
        window->SetNoFocus();
        break;
      case kPassEnterToSuperView:
        CView::HandleKeyDownUp(key);
        break;
      case kEnterFocusesNextFocusItem:
        window->LoseViewFocus();
        break;
    }
    return;
  }
  if (key->fVirtualKey == CKeySpec::kTab || key->fVirtualKey == CKeySpec::kEscape) {
    CView::HandleKeyDownUp(key);
    return;
  }
  // Tested before the modifiers, so an arrow pressed with the shortcut key still edits the text. A
  // disabled field swallows these keys.
  if (IsValidEditKey(key)) {
    if (IsEnabled()) RequestChange(key);
    return;
  }
  if (key->fState == CKeySpec::kUp) return;
  if (key->fModifiers.IsMenuShortcutKeyDown()) {
    if (!HandleEditChord(*key)) CView::HandleKeyDownUp(key);
    return;
  }
  if (!key->IsPrinting() || !downOrRepeat) return;
  int32_t start = 0, end = 0;
  GetSelection(&start, &end);
  // A full field still accepts a character when something is selected, since the character
  // replaces the selection. Without a selection the user hears a beep here instead of InsertChars
  // dropping the character unheard.
  if (end <= start && GetStringLength() >= fMaxChars) {
    SystemBeep();
    return;
  }
  if (IsEnabled()) RequestChange(key->fASCII);
}

bool CSingleLineTextEditView::HandleEditChord(const CKeySpec& key) {
  if (!IsEnabled() || key.fModifiers.IsShiftKeyDown() || key.fModifiers.IsAlternateKeyDown()) return false;
  // Folds case so that Caps Lock does not disable the chords. The cast matters because
  // std::tolower is undefined for negative values other than EOF.
  const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(key.fASCII)));
  // Handled before the application is looked up, since selecting needs neither command ids nor a
  // clipboard.
  if (letter == 'a') {
    SelectAll();
    GetNativeControl()->Redraw();
    return true;
  }
  // Cut, copy and paste as their menu commands do: also in a modal dialog,
  // whose menu bar is off.
  CApplication* application = RunningApplication();
  if (!AllEditCommandsSet(application)) return false;
  const uint32_t command = letter == 'x'   ? application->GetCutMenuCommandID()
                           : letter == 'c' ? application->GetCopyMenuCommandID()
                           : letter == 'v' ? application->GetPasteMenuCommandID()
                                           : 0;
  // AllEditCommandsSet has ruled out 0 as a real id, so here it can only mean another letter,
  // which goes back to the caller unhandled.
  if (command == 0) return false;
  HandleMenuSelection(application->GetMenuBar(), command);
  return true;
}

void CSingleLineTextEditView::SetMouseCursor() {
  if (IsEnabled())
    CMouse::SetIBeamShape();
  else
    CView::SetMouseCursor();
}

// --- focus

void CSingleLineTextEditView::HandleFocusRecieved() {
  CView::HandleFocusRecieved();
  // The program's SetString waits while the user types.
  StartBlockingUpdateGraphics();
  Invalidate(true);
  if (CABCWindow* window = GetMotherWindow(); window != nullptr && window->GetNative() != nullptr)
    window->ForcePaint();
}

void CSingleLineTextEditView::HandleFocusLost() {
  CView::HandleFocusLost();
  // Must come before the request below: once the block is gone, IsBusyWithUser no longer stops a
  // SetString the owner makes in answer to the end of the entry.
  EndBlockingUpdateGraphics();
  // The owner sees the end of the entry however the focus left.
  RequestUserEntryFinished();
  Invalidate(true);
}

// --- the edit menu

void CSingleLineTextEditView::SetupMenus(CMenuBar* menuBar) {
  CApplication* application = RunningApplication();
  if (AllEditCommandsSet(application) && IsEnabled()) {
    int32_t start = 0, end = 0;
    GetSelection(&start, &end);
    const bool selection = end > start;
    application->SetMenuItemEnable(menuBar, application->GetCutMenuCommandID(), selection);
    application->SetMenuItemEnable(menuBar, application->GetCopyMenuCommandID(), selection);
    application->SetMenuItemEnable(menuBar, application->GetDeleteMenuCommandID(), selection);
    // Paste depends on the clipboard alone. Whether the text fits is decided in
    // HandleMenuSelection, which beeps if it does not.
    application->SetMenuItemEnable(menuBar, application->GetPasteMenuCommandID(),
                                   application->DoesClippingExist(kTextClipping));
  }
  CView::SetupMenus(menuBar);
}

void CSingleLineTextEditView::HandleMenuSelection(CMenuBar* menuBar, uint32_t commandID) {
  CApplication* application = RunningApplication();
  if (!AllEditCommandsSet(application)) return;
  const bool cut = commandID == application->GetCutMenuCommandID();
  if (cut || commandID == application->GetCopyMenuCommandID()) {
    int32_t start = 0, end = 0;
    GetSelection(&start, &end);
    char text[kMaxLength + 1];
    GetString(text);
    const auto length = static_cast<int32_t>(std::strlen(text));
    // Limits the selection to the text just read, so the copy cannot run past it: 0 to 32767 over
    // 5 characters becomes 0 to 5.
    start = std::clamp(start, 0, length);
    end = std::clamp(end, start, length);
    // The clipping carries the terminating zero byte.
    std::string selected(text + start, static_cast<size_t>(end - start));
    application->ZeroClipboard();
    application->AddClipping(kTextClipping, static_cast<int32_t>(selected.size() + 1),
                             reinterpret_cast<const unsigned char*>(selected.c_str()));
    // The text is already on the clipboard when the selection is deleted.
    if (cut) InsertChars("");
    return;
  }
  if (commandID == application->GetPasteMenuCommandID()) {
    // Checked again although SetupMenus disables the item, because HandleEditChord calls this
    // method without going through the menu.
    if (!application->DoesClippingExist(kTextClipping)) return;
    const CClipping clipping = application->GetClipping(kTextClipping);
    // At most 255 characters, up to the first line end (or zero byte).
    std::string pasted;
    const auto* data = clipping.GetData();
    for (int32_t i = 0; i < clipping.GetSize() && i < kMaxLength && data != nullptr; ++i) {
      const char c = static_cast<char>(data[i]);
      if (c == '\r' || c == '\n' || c == 0) break;
      pasted.push_back(c);
    }
    int32_t start = 0, end = 0;
    GetSelection(&start, &end);
    // Pasting is all or nothing: with a maximum of 10, a text of 8 and 3 selected, pasting 6 would
    // make 11, so it beeps and changes nothing. When it fits, the first inserted character
    // replaces the selection.
    const int32_t after = GetStringLength() - (end - start) + static_cast<int32_t>(pasted.size());
    if (after > fMaxChars) {
      SystemBeep();
      return;
    }
    // Pasted text reaches the owner like typed text, character by character.
    for (char c : pasted) RequestChange(c);
    return;
  }
  if (commandID == application->GetDeleteMenuCommandID()) {
    InsertChars("");
    return;
  }
  CView::HandleMenuSelection(menuBar, commandID);
}

// --- the update cycle and drawing

void CSingleLineTextEditView::UpdateGraphics() {
  MacUpdateGraphics(0);
  if (IsBusyWithUser()) return;
  // Text set just before the focus arrived may wait here until the field is free. By then ReadBack
  // has put any edits into fString, so writing it does not undo them.
  if (fMacControlStringOldFlag) {
    MacSetData(GetNativeControl(), fString, static_cast<int32_t>(std::strlen(fString)), kControlEditTextTextTag);
    fMacControlStringOldFlag = false;
    Invalidate(true);
  }
  char shown[kMaxLength + 1];
  GetString(shown);
  // Outside of editing, the control and fString must agree. A mismatch means that some change to
  // the control skipped ReadBack.
  if (std::strcmp(shown, fString) != 0) _Assert(__FILE__, __LINE__);
}

void CSingleLineTextEditView::Draw() { CNativeControlView::Draw(); }

void CSingleLineTextEditView::PositionChanged(const CLocalRect* oldRect, const CLocalRect* newRect) {
  if (newRect->GetHeight() != kHeight) _Assert(__FILE__, __LINE__);
  CView::PositionChanged(oldRect, newRect);
  CLocalRect controlRect = *newRect;
  // A view 26 high gives a control 16 high. Build uses the same inset, and the two must stay
  // alike.
  controlRect.Shrink(kBorder);
  PositionNative(controlRect);
}

CLocalRect CSingleLineTextEditView::GetUsedRectangle() { return GetRect(); }

// ---------------------------------------------------------------- CIntegerNumberEditView

CIntegerNumberEditView::CIntegerNumberEditView(CGroupView* parent, int32_t maxChars,
                                               CSingleLineTextEditView::ELoseFocusStyle style)
    : CGroupView(parent), fEditView(this, maxChars, style), fMaxChars(maxChars) {}

CIntegerNumberEditView::CIntegerNumberEditView(CGroupView* parent, int32_t maxChars,
                                               const CDialogItemInfo* item,
                                               CSingleLineTextEditView::ELoseFocusStyle style)
    : CGroupView(parent, item), fEditView(this, maxChars, style), fMaxChars(maxChars) {
  if (item->fRect.GetHeight() != CSingleLineTextEditView::kHeight) _Assert(__FILE__, __LINE__);
  // Moves the field from the starting rectangle its constructor gave it onto the item's rectangle.
  PositionSubViews();
}

CIntegerNumberEditView::~CIntegerNumberEditView() = default;

void CIntegerNumberEditView::SetNumber(int32_t number) {
  // Takes effect even while the field is being edited and SetString drops the text, so GetNumber
  // can differ from what is shown.
  fCurrentNumber = number;
  // The longest result, -2147483648, takes 11 characters and a zero byte.
  char text[16];
  std::snprintf(text, sizeof text, "%d", number);
  fEditView.SetString(text);
}

bool CIntegerNumberEditView::GetRequestedChange(int32_t* number) {
  if (!fChangeRequested) return false;
  *number = fRequestedNumber;
  // fCurrentNumber stays as it was; the owner accepts the new number by calling SetNumber.
  fChangeRequested = false;
  return true;
}

void CIntegerNumberEditView::SetupState() {
  CSingleLineTextEditView::CChange change;
  if (fEditView.GetRequestedChange(&change)) {
    if (change.fChange == CSingleLineTextEditView::kASCII) {
      // std::strchr also finds the terminating zero of the list, so a zero character must be ruled
      // out separately. Other characters are dropped without a beep.
      if (change.fASCII != 0 && std::strchr(kAllowedIntChars, change.fASCII) != nullptr)
        fEditView.InsertChange(change);
    } else if (change.fChange == CSingleLineTextEditView::kUserEntryFinished) {
      char text[CSingleLineTextEditView::kMaxLength + 1];
      fEditView.GetString(text);
      // Digits only; a number too long for 32 bits stops at the largest.
      int64_t value = 0;
      bool any = false;
      // "42" gives 4, then 4 * 10 + 2 = 42. Capping at each step keeps the 64-bit product small,
      // so 99999999999 ends at 2147483647. Reading stops at the first character that is not a
      // digit.
      for (const char* p = text; *p >= '0' && *p <= '9'; ++p) {
        any = true;
        value = std::min<int64_t>(value * 10 + (*p - '0'), INT32_MAX);
      }
      // An empty field or an unchanged number reports nothing, and the text in the field is left
      // as it is.
      if (any && value != fCurrentNumber) {
        fRequestedNumber = static_cast<int32_t>(value);
        fChangeRequested = true;
      }
    } else {
      fEditView.InsertChange(change);
    }
  }
  CGroupView::SetupState();
}

void CIntegerNumberEditView::AddToEndOfTabOrder() {
  // The inner field joins the tab order instead of the group, because it is the view that takes
  // the keys.
  if (CABCWindow* window = GetMotherWindow()) window->AddToEndOfTabOrderList(&fEditView);
}

void CIntegerNumberEditView::RemoveFromTabOrder() {
  if (CABCWindow* window = GetMotherWindow()) window->RemoveFromTabOrderList(&fEditView);
}

void CIntegerNumberEditView::PositionSubViews() {
  CGroupView::PositionSubViews();
  const CLocalRect rect = GetRect();
  // The field fills the whole group, so the group must be 26 high to pass the field's own height
  // check.
  fEditView.Position(&rect);
}

}  // namespace NSRavlin
