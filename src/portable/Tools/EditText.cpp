/*
 * Puts a view around a native edit control and moves keys, wheel turns and text between the two. A
 * key-down goes to the chord handler or straight to the control, then raises the change flag and
 * forces a set-up pass, in which an owner can call HasStringChanged and fetch the text with
 * GetString. Line ends are converted on the way to and from the clipboard; GetString and SetString
 * pass the bytes as they are.
 */
#include "portable/Tools/EditText.h"

#include <algorithm>
#include <cctype>

#include "Core/Graphics/Canvas.h"
#include "Core/Foundation/Debug.h"
#include "Core/Interface/PortApplication.h"
#include "Core/Interface/PortWindow.h"
#include "Core/Interface/QtControl.h"

using NSRavlin::CKeySpec;
using NSRavlin::CLocalRect;

namespace {

// The gap between the view's edge and the native control inside it.
constexpr int16_t kBorder = 5;
constexpr char kTextClipping[] = "TEXT";

}  // namespace

CEditTextView::CEditTextView(NSRavlin::CGroupView* parent) : CNativeControlView(parent) {
  // HandleKeyDownUp expects the view to hold the keyboard focus, so it must be able to take it.
  SetCanHaveFocus(true);
  const CLocalRect outOfView(-100, -26, 0, 0);
  SetNative(MacCreateNative(GetMotherWindow(), NSRavlin::kControlEditTextProc, "", outOfView, 0, 0, 0, this));
  MacSetFontSpec(NSRavlin::CCanvas::GetDefaultFontSpec());
  // The control reads the setting as one byte through a pointer, hence the variable and the size
  // of 1.
  const unsigned char multiLine = 1;
  MacSetData(GetNativeControl(), &multiLine, 1, NSRavlin::kControlEditTextMultiLineTag);
  // Comes after SetNative, because a change of position also moves the native control, which must
  // exist by then.
  Position(&outOfView);
}

CEditTextView::~CEditTextView() = default;

void CEditTextView::HandleKeyDownUp(const CKeySpec* key) {
  // Key-ups are dropped here, so one stroke is handled and reported once.
  if (key == nullptr || key->fState == CKeySpec::kUp) return;
  NSRavlin::CABCWindow* window = GetMotherWindow();
  if (!HasFocus() || !IsEnabled() || window == nullptr || window->MacGetKeyboardFocus() != this)
    _Assert(__FILE__, __LINE__);
  if (key->fModifiers.IsMenuShortcutKeyDown()) {
    // A chord is a command: the text's own, or one for the views above.
    if (!HandleEditChord(*key)) CNativeControlView::HandleKeyDownUp(key);
  } else {
    // Return starts a new line: the control is a multi-line text.
    GetNativeControl()->HandleKey(*key);
  }
  // Raised by every key-down that gets here, also by Ctrl+C or a chord passed on, so it means that
  // the text may have changed.
  fChangeRequested = true;
  // Runs after the control has dealt with the key, so a GetString in this pass returns the new
  // text.
  NSRavlin::CApplication::ForceSetup();
}

// Returns true when the chord was dealt with here; false makes the caller pass it on to the base
// class.
bool CEditTextView::HandleEditChord(const CKeySpec& key) {
  if (key.fModifiers.IsAlternateKeyDown()) return false;
  // Ctrl+Home and Ctrl+End go to the ends of the text.
  if (key.fVirtualKey == CKeySpec::kHome || key.fVirtualKey == CKeySpec::kEnd) {
    // The key goes on whole, with its modifiers, and the control does the moving itself.
    GetNativeControl()->HandleKey(key);
    return true;
  }
  NSRavlin::CTextEditRecord& record = *GetNativeControl()->GetTextEdit();
  const bool shift = key.fModifiers.IsShiftKeyDown();
  // The cast matters for characters above 127, which may be negative as plain char and are then
  // not valid input for tolower.
  const int letter = std::tolower(static_cast<unsigned char>(key.fASCII));
  switch (letter) {
    case 'a':
      if (shift) return false;
      record.SelectAll();
      break;
    case 'c':
    case 'x':
      if (shift) return false;
      // With nothing selected the clipboard keeps what it holds.
      if (record.GetSelEnd() > record.GetSelStart()) {
        PutOnClipboard(record.GetSelectedText());
        // Cutting is a copy followed by a deletion; the selected text has to be read before it
        // goes.
        if (letter == 'x') record.ReplaceSelection(std::string());
      }
      break;
    case 'v':
      if (shift) return false;
      record.ReplaceSelection(TextFromClipboard());
      break;
    case 'z':
      if (shift)
        record.Redo();
      else
        record.Undo();
      break;
    case 'y':
      if (shift) return false;
      record.Redo();
      break;
    default:
      return false;
  }
  // The cases above edit the text record directly, so the control has to be told to show the
  // result.
  GetNativeControl()->Redraw();
  return true;
}

// The clipboard holds text as other programs here write it: LF line ends.
void CEditTextView::PutOnClipboard(const std::string& text) {
  auto* application = dynamic_cast<NSRavlin::CApplication*>(NSRavlin::CABCApplication::GetCurrent());
  if (application == nullptr) return;
  std::string lines = text;
  // Turns "a\r\nb\rc" into "a\nb\nc": the CR of a pair is erased and a lone one replaced. Either
  // way position at then holds an LF, so the search can go on behind it.
  for (size_t at = lines.find('\r'); at != std::string::npos; at = lines.find('\r', at + 1)) {
    if (at + 1 < lines.size() && lines[at + 1] == '\n')
      lines.erase(at, 1);
    else
      lines[at] = '\n';
  }
  // Clears the old contents first, so that no clipping of an earlier copy stays beside the new
  // text.
  application->ZeroClipboard();
  // The size counts the closing zero byte, at which TextFromClipboard stops reading.
  application->AddClipping(kTextClipping, static_cast<int32_t>(lines.size() + 1),
                           reinterpret_cast<const unsigned char*>(lines.c_str()));
}

// The clipboard's text with the notes' own CR line ends, up to a zero byte.
std::string CEditTextView::TextFromClipboard() {
  auto* application = dynamic_cast<NSRavlin::CApplication*>(NSRavlin::CABCApplication::GetCurrent());
  if (application == nullptr || !application->DoesClippingExist(kTextClipping)) return std::string();
  // Held in a variable so that it lives as long as the loop reads its data.
  const NSRavlin::CClipping clipping = application->GetClipping(kTextClipping);
  const auto* data = reinterpret_cast<const char*>(clipping.GetData());
  std::string text;
  // A CR LF pair is one line end; a lone LF or CR is one each.
  for (int32_t i = 0; data != nullptr && i < clipping.GetSize() && data[i] != 0; ++i) {
    // Steps over the CR of a pair; the LF after it is then stored as CR, so "a\r\nb" gives "a\rb".
    if (data[i] == '\r' && i + 1 < clipping.GetSize() && data[i + 1] == '\n') ++i;
    text.push_back(data[i] == '\n' ? '\r' : data[i]);
  }
  return text;
}

void CEditTextView::PositionChanged(const CLocalRect* oldRect, const CLocalRect* newRect) {
  CNativeControlView::PositionChanged(oldRect, newRect);
  // Needs a new rectangle, which is read without a null test; the old one is just handed on.
  CLocalRect control = *newRect;
  control.Shrink(kBorder);
  PositionNative(control);
}

bool CEditTextView::Wheel(const NSRavlin::CWheelSpec& wheel) {
  // A turn that the control does not take goes to the base class.
  if (!GetNativeControl()->ScrollEditText(wheel.fDeltaY)) return CNativeControlView::Wheel(wheel);
  Invalidate(true);
  return true;
}

void CEditTextView::Draw() { CNativeControlView::Draw(); }

void CEditTextView::UpdateGraphics() {
  MacUpdateGraphics(0);
  Invalidate(true);
}

bool CEditTextView::HasStringChanged() {
  const bool changed = fChangeRequested;
  // Asking clears the flag, so a second caller in the same pass gets false.
  fChangeRequested = false;
  return changed;
}

std::string CEditTextView::GetString() const {
  // The buffer is sized from the control's own count, and a negative count is taken as an empty
  // text.
  std::string text(size_t(std::max<int32_t>(GetStringLength(), 0)), '\0');
  const int32_t size =
      MacGetData(GetNativeControl(), text.data(), int32_t(text.size()), NSRavlin::kControlEditTextTextTag);
  // Cuts the text to the bytes delivered: 7 out of an expected 10 leave 7. A negative result
  // leaves none, and one above the buffer size does not lengthen it.
  text.resize(size_t(std::clamp<int32_t>(size, 0, int32_t(text.size()))));
  return text;
}

// Does not raise the change flag, so text set by the program is not reported as typed.
void CEditTextView::SetString(const std::string& text) {
  MacSetData(GetNativeControl(), text.data(), int32_t(text.size()), NSRavlin::kControlEditTextTextTag);
  Invalidate(true);
}

int32_t CEditTextView::GetStringLength() const {
  return MacGetDataSize(GetNativeControl(), NSRavlin::kControlEditTextTextTag);
}
