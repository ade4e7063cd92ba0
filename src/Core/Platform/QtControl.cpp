// The control manager's data, hit testing and tracking. Drawing is in
// QtControlDraw.cpp.
#include "Core/Interface/QtControl.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QThread>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <limits>

#include "Core/Foundation/Debug.h"
#include "Core/Foundation/Exceptions.h"
#include "Core/Foundation/MacRomanTable.h"
#include "Core/Graphics/QtFontEngine.h"
#include "Core/Interface/NativeWindow.h"
#include "Core/Interface/PortWindow.h"
#include "Core/Interface/QtMenu.h"
#include "Core/Platform/QtUserio.h"

namespace NSRavlin {

namespace {

// Every live control in creation order: the last one lies in front.
std::vector<CNativeControl*>& Controls() {
  // Built on the first call, so the list exists whenever a control first needs it. It holds plain
  // pointers and owns nothing: the constructor appends and the destructor removes.
  static std::vector<CNativeControl*> controls;
  return controls;
}

// The size of a scroll bar's thumb when it does not show a proportion, and
// the smallest proportional one.
constexpr int16_t kFixedThumbLength = 16;

// The minimum is tested last, so it wins when the range is upside down: Pin(5, 10, 3) goes to 3
// and then to 10. SetMinimum32 and SetMaximum32 can pass such a range for a while.
int32_t Pin(int32_t value, int32_t minimum, int32_t maximum) {
  if (value > maximum) value = maximum;
  if (value < minimum) value = minimum;
  return value;
}

// Saturates instead of wrapping: 40000 becomes 32767, not -25536.
int16_t ToShort(int32_t value) {
  return static_cast<int16_t>(Pin(value, INT16_MIN, INT16_MAX));
}

// --- the platform's tracking source: the real mouse through Qt

class CQtTrackingSource : public CControlTrackingSource {
 public:
  using Clock = std::chrono::steady_clock;
  // Integer division gives 16666 microseconds, a sixtieth of a second.
  static constexpr std::chrono::microseconds kTick{1000000 / 60};

  // Must run before the first NextTick of a drag, which compares the clock with the end set here.
  void Start() override { fTickEnd = Clock::now() + kTick; }

  // Waits for a move, the release or the end of the tick, whichever comes first. The mouse goes in
  // as the place the caller last saw, in window coordinates, and comes out as the new place. The
  // result is false once the button is up.
  bool NextTick(CABCWindow* window, CLocalPoint* mouse, bool* tickEnded) override {
    const bool haveGui = QGuiApplication::instance() != nullptr;
    CGlobalRect client;
    if (window != nullptr) window->GetClientRect(&client);
    // Moved from where the caller last saw the mouse: a move that came
    // while the caller drew is one too.
    const QPoint from = window != nullptr ? QPoint(client.fLeft + mouse->fX, client.fTop + mouse->fY)
                        : haveGui         ? QCursor::pos()
                                          : QPoint();
    QPoint global = from;
    // Qt keeps delivering input (into the framework's queue) while we wait.
    // A move or the release ends the wait at once: the screen follows the
    // hand within a frame instead of at the next tick. While the button is
    // held the pointer is grabbed, so every move comes as an event with its
    // place: the display is asked only once a tick, not every millisecond
    // (each asking is a round trip that a busy server can make long).
    for (;;) {
      // Events handled here can run other code, which is why Track asks IsControl again after
      // NextTick returns.
      if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents();
      MacForgetLiveInputState();
      // Read once per pass, so the choice of where the position comes from and the tick test below
      // agree on the same moment.
      const bool tickOver = Clock::now() >= fTickEnd;
      if (haveGui && tickOver)
        global = QCursor::pos();
      else if (haveGui)
        MacLastMouseEventPosition(&global);
      // Tested before the tick. When a move and the tick's end fall together, the move is reported
      // and fTickEnd stays in the past, so the next call without a move ends at once with the
      // tick: it comes late but is not lost.
      if (!CMouse::IsStillDown() || global != from) {
        *tickEnded = false;
        break;
      }
      if (tickOver) {
        *tickEnded = true;
        // Counted from now: a slow pass never brings repeats in a burst.
        fTickEnd = Clock::now() + kTick;
        break;
      }
      // Gives the processor away for a millisecond, so that holding the button still does not spin
      // this loop.
      QThread::msleep(1);
    }
    // Back to window coordinates, with the same client rectangle that the starting point was
    // computed from.
    if (haveGui && window != nullptr) {
      mouse->fX = static_cast<int16_t>(global.x() - client.fLeft);
      mouse->fY = static_cast<int16_t>(global.y() - client.fTop);
    }
    return CMouse::IsStillDown();
  }

 private:
  // Kept across passes that a move ended early, so a steadily moving mouse does not put off the
  // repeats.
  Clock::time_point fTickEnd;
};

// Null selects the platform's source. The pointer is not owned here and must stay valid while it
// is installed.
CControlTrackingSource* gInstalledSource = nullptr;

CControlTrackingSource* TrackingSource() {
  // One object serves every drag; Start sets its clock anew each time.
  static CQtTrackingSource platformSource;
  return gInstalledSource != nullptr ? gInstalledSource : &platformSource;
}

// --- the platform's pop-up chooser: a Qt menu under the control

int16_t QtPopupChooser(CABCWindow* window, const CLocalRect& controlRect,
                       const std::vector<std::string>& items, int16_t current) {
  // QMenu is a widget and needs a QApplication, so a plain QGuiApplication is not enough. The
  // result -1 means that nothing was chosen.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr || window == nullptr)
    return -1;
  QMenu menu;
  std::vector<QAction*> actions;
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i] == "-") {
      // A divider: never chosen.
      menu.addSeparator();
      // The empty place keeps the index of an action equal to the index of its item: for "A", "-",
      // "B" the choice of B is found at 2.
      actions.push_back(nullptr);
      continue;
    }
    QAction* action = menu.addAction(QString::fromStdString(MacRoman::ToUtf8(items[i])));
    action->setCheckable(true);
    // The current index counts from zero; with -1 no item gets the check mark.
    action->setChecked(static_cast<int16_t>(i) == current);
    actions.push_back(action);
  }
  CGlobalRect client;
  window->GetClientRect(&client);
  // The lower left corner of the control in screen coordinates, so the menu opens right below it.
  const QPoint at(client.fLeft + controlRect.fLeft, client.fTop + controlRect.fBottom);
  // The menus' one wait: it ends as every other menu of the program does.
  QAction* chosen = MacPopUpMenuAndWait(&menu, at,
                                        current >= 0 && current < static_cast<int16_t>(actions.size())
                                            ? actions[static_cast<size_t>(current)]
                                            : nullptr);
  // The test for null matters: dividers are null in this list too, and a menu closed without a
  // choice would otherwise match the first divider.
  for (size_t i = 0; i < actions.size(); ++i)
    if (chosen != nullptr && actions[i] == chosen) return static_cast<int16_t>(i);
  return -1;
}

// Null selects QtPopupChooser.
CNativeControl::TPopupChooser gPopupChooser = nullptr;

bool IsKnownProc(int16_t procID) {
  switch (procID) {
    case kControlTriangleProc:
    case kControlProgressBarProc:
    case kControlLittleArrowsProc:
    case kControlEditTextProc:
    case kControlStaticTextProc:
    case kControlPushButtonProc:
    case kControlCheckBoxProc:
    case kControlRadioButtonProc:
    case kControlScrollBarLiveProc:
      return true;
    default:
      // The pop-up button takes sixteen numbers in a row, from its base to base + 15. The
      // constructor keeps the distance from the base as fVariant.
      return procID >= kControlPopupButtonProc && procID < kControlPopupButtonProc + 16;
  }
}

}  // namespace

// ---------------------------------------------------------------- CTextEditRecord

void CTextEditRecord::SetText(const std::string& text) {
  // The undo and redo steps hold offsets into the old text, so they must go when the whole text is
  // replaced. The caret ends up behind the last character.
  fText = text;
  fSelStart = fSelEnd = fAnchor = static_cast<int32_t>(fText.size());
  fUndo.clear();
  fRedo.clear();
}

void CTextEditRecord::SetSelect(int32_t start, int32_t end) {
  // Both ends are pinned to the text and then put in order, so callers may pass them reversed or
  // too large. The anchor becomes the lower end, whichever order they came in.
  const auto length = static_cast<int32_t>(fText.size());
  start = Pin(start, 0, length);
  end = Pin(end, 0, length);
  if (start > end) std::swap(start, end);
  fSelStart = start;
  fSelEnd = end;
  fAnchor = fSelStart;
}

std::string CTextEditRecord::GetSelectedText() const {
  return fText.substr(static_cast<size_t>(fSelStart), static_cast<size_t>(fSelEnd - fSelStart));
}

// The one way by which edits enter the undo list. It needs 0 <= start <= end <= text size, which
// holds for the selection because SetSelect and MoveCaret pin it.
void CTextEditRecord::Replace(int32_t start, int32_t end, const std::string& text, EEditKind kind) {
  if (start == end && text.empty()) return;
  // Must be taken before fText changes: it keeps the bytes about to go and the selection that Undo
  // restores.
  SEdit edit{start, fText.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)), text,
             fSelStart, fSelEnd, kind};
  fText.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), text);
  fSelStart = fSelEnd = fAnchor = start + static_cast<int32_t>(text.size());
  // The redo steps were recorded against a text that this edit has just changed, so their offsets
  // no longer fit.
  fRedo.clear();
  // Typing goes on where the last typed character ended; a backspace takes
  // the character before the one it took last.
  if (!fUndo.empty() && kind != EEditKind::kOther && fUndo.back().fKind == kind) {
    SEdit& last = fUndo.back();
    // Typing "a" at 5 records fAt 5 and "a"; typing "b" then starts at 6 = 5 + 1, so the step
    // becomes "ab" and one Undo takes both. The step keeps the selection from before its first
    // character. Typing over a selection removes text and so opens a new step.
    if (kind == EEditKind::kTyping && edit.fRemoved.empty() &&
        last.fAt + static_cast<int32_t>(last.fInserted.size()) == start) {
      last.fInserted += text;
      return;
    }
    // Backspace at 7 removes 6 to 7 and records fAt 6. The next one ends at 6, so its character
    // goes in front of the removed text and fAt becomes 5.
    if (kind == EEditKind::kBackspace && last.fInserted.empty() && end == last.fAt) {
      last.fRemoved.insert(0, edit.fRemoved);
      last.fAt = start;
      return;
    }
  }
  fUndo.push_back(std::move(edit));
}

void CTextEditRecord::Delete() {
  Replace(fSelStart, fSelEnd, std::string(), EEditKind::kOther);
}

void CTextEditRecord::Insert(const char* text, int32_t length) {
  // The text goes in at the start of the selection and the selected text stays, unlike in
  // ReplaceSelection. Afterwards the caret stands behind the inserted text and nothing is
  // selected.
  if (text == nullptr || length <= 0) return;
  Replace(fSelStart, fSelStart, std::string(text, static_cast<size_t>(length)), EEditKind::kOther);
}

void CTextEditRecord::ReplaceSelection(const std::string& text) {
  Replace(fSelStart, fSelEnd, text, EEditKind::kOther);
}

void CTextEditRecord::Undo() {
  // Works on fText directly, because Replace would record a new step and clear the redo list.
  // Steps must be taken strictly from the back: each offset is valid only for the text as it was
  // right after that step.
  if (fUndo.empty()) return;
  SEdit edit = std::move(fUndo.back());
  fUndo.pop_back();
  fText.replace(static_cast<size_t>(edit.fAt), edit.fInserted.size(), edit.fRemoved);
  fSelStart = edit.fSelStart;
  fSelEnd = edit.fSelEnd;
  fAnchor = fSelStart;
  fRedo.push_back(std::move(edit));
}

void CTextEditRecord::Redo() {
  if (fRedo.empty()) return;
  SEdit edit = std::move(fRedo.back());
  fRedo.pop_back();
  // The mirror of Undo: the removed text gives way to the inserted one again. The caret goes
  // behind it, as it did after the first edit.
  fText.replace(static_cast<size_t>(edit.fAt), edit.fRemoved.size(), edit.fInserted);
  fSelStart = fSelEnd = fAnchor = edit.fAt + static_cast<int32_t>(edit.fInserted.size());
  // A redone step is never merged with what is typed next.
  edit.fKind = EEditKind::kOther;
  fUndo.push_back(std::move(edit));
}

void CTextEditRecord::Key(const CKeySpec& key) {
  const bool shift = key.fModifiers.IsShiftKeyDown();
  switch (key.fVirtualKey) {
    case CKeySpec::kBackspace:
      if (fSelEnd == fSelStart) {
        // At the start of the text there is nothing to take. With a selection, Backspace goes
        // through Delete instead, as a step that never merges.
        if (fSelStart > 0) Replace(fSelStart - 1, fSelStart, std::string(), EEditKind::kBackspace);
      } else {
        Delete();
      }
      return;
    case CKeySpec::kArrowLeft:
    case CKeySpec::kArrowRight: {
      const bool left = key.fVirtualKey == CKeySpec::kArrowLeft;
      if (shift) {
        // Only the caret end moves and the anchor stays. MoveCaret pins the offset, so -1 at the
        // start of the text becomes 0.
        MoveCaret(GetCaret() + (left ? -1 : 1), true);
      } else if (fSelEnd > fSelStart) {
        // A plain arrow first drops the selection and puts the caret at its edge on that side,
        // without a further step.
        MoveCaret(left ? fSelStart : fSelEnd, false);
      } else {
        MoveCaret(fSelStart + (left ? -1 : 1), false);
      }
      return;
    }
    default:
      // A command chord is a shortcut, never a character.
      if (key.IsPrinting() && key.fASCII != 0 && !key.fModifiers.IsMenuShortcutKeyDown())
        Replace(fSelStart, fSelEnd, std::string(1, key.fASCII), EEditKind::kTyping);
      return;
  }
}

// Where a move by lines or to a line's edge begins: at the caret when the selection is extended,
// otherwise at the edge of the selection that faces the move.
int32_t CTextEditRecord::MoveStart(bool backwards, bool extend) const {
  if (extend) return GetCaret();
  return backwards ? fSelStart : fSelEnd;
}

// With the anchor at 5, extending to 2 selects 2 to 5, and extending on to 8 selects 5 to 8.
// Without extend the anchor comes along and the selection is empty.
void CTextEditRecord::MoveCaret(int32_t offset, bool extend) {
  offset = Pin(offset, 0, static_cast<int32_t>(fText.size()));
  if (!extend) fAnchor = offset;
  fSelStart = std::min(fAnchor, offset);
  fSelEnd = std::max(fAnchor, offset);
}

// ---------------------------------------------------------------- CNativeControl

CNativeControl::CNativeControl(CABCWindow* window, const CLocalRect& bounds, const char* title,
                               int16_t value, int16_t minimum, int16_t maximum, int16_t procID,
                               void* reference)
    : fOwner(window), fReference(reference), fProcID(procID), fBounds(bounds) {
  // Thrown before the control enters the list, so a failed construction leaves no pointer behind
  // in Controls().
  if (window == nullptr || window->GetNative() == nullptr || !IsKnownProc(procID)) throw XBase();
  if (procID >= kControlPopupButtonProc && procID < kControlPopupButtonProc + 16) {
    // All sixteen numbers share one kind, so the tests of fKind elsewhere need only the base
    // number.
    fKind = kControlPopupButtonProc;
    fVariant = static_cast<int16_t>(procID - kControlPopupButtonProc);
  } else {
    fKind = procID;
  }
  if (title != nullptr) fTitle = std::string(title).substr(0, 255);
  fFontName = "Chicago";
  fFontSize = 12;
  if (fKind == kControlPopupButtonProc) {
    // The minimum names the menu; the range follows the items.
    fMenuID = minimum;
    // The range stays empty until the items arrive through SetData with kControlPopupItemsTag.
    // Item numbers count from 1, and 0 means that no item is chosen.
    fMinimum = 0;
    fMaximum = 0;
    fValue = 0;
  } else {
    fMinimum = minimum;
    fMaximum = maximum;
    fValue = Pin(value, minimum, maximum);
  }
  // Only edit text controls own a record, so a null fTextEdit elsewhere also means that the
  // control is of another kind.
  if (fKind == kControlEditTextProc) fTextEdit = std::make_unique<CTextEditRecord>();
  Controls().push_back(this);
  Changed();
}

CNativeControl::~CNativeControl() {
  // From here on IsControl denies this pointer, which is how a running Track learns that its
  // control has gone. The area is not marked for redrawing here.
  auto& controls = Controls();
  controls.erase(std::remove(controls.begin(), controls.end(), this), controls.end());
}

CNativeControl* CNativeControl::FindUnderMouse(const CABCWindow* window, CLocalPoint point,
                                               int16_t* part) {
  if (part != nullptr) *part = kControlNoPart;
  const auto& controls = Controls();
  // The newest control is asked first, since it lies in front. An inactive one still counts and
  // hides those behind it; its part is then kControlNoPart, because TestPart refuses inactive
  // controls.
  for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
    CNativeControl* control = *it;
    if (control->fOwner != window || !control->fVisible) continue;
    if (!control->fBounds.IsPointIn(point.fX, point.fY)) continue;
    if (part != nullptr) *part = control->TestPart(point);
    return control;
  }
  return nullptr;
}

// Hidden controls count too.
int CNativeControl::CountControls(const CABCWindow* window) {
  int count = 0;
  for (const CNativeControl* control : Controls())
    if (control->fOwner == window) ++count;
  return count;
}

// Compares addresses and never looks into the object, so it may be asked about a control that was
// already deleted.
bool CNativeControl::IsControl(const CNativeControl* control) {
  const auto& controls = Controls();
  return std::find(controls.begin(), controls.end(), control) != controls.end();
}

uint32_t CNativeControl::GetFeatures() const {
  return fKind == kControlScrollBarLiveProc ? kControlSupportsLiveFeedback : 0;
}

void CNativeControl::Changed() {
  // Counted even for a hidden control, for which nothing is invalidated.
  ++fChangeCount;
  // A control whose window has gone (a view kept past its window) draws
  // nowhere.
  if (fOwner != nullptr && fVisible && CABCWindow::IsWindow(fOwner)) fOwner->Invalidate(&fBounds);
}

// --- value

int16_t CNativeControl::GetValue() const { return ToShort(fValue); }
int16_t CNativeControl::GetMinimum() const { return ToShort(fMinimum); }
int16_t CNativeControl::GetMaximum() const { return ToShort(fMaximum); }

void CNativeControl::SetValue32(int32_t value) {
  // Pinned before the comparison, so pushing a value further past an end it has already reached
  // causes no redraw.
  value = Pin(value, fMinimum, fMaximum);
  if (value == fValue) return;
  fValue = value;
  Changed();
}

void CNativeControl::SetMinimum32(int32_t minimum) {
  if (minimum == fMinimum) return;
  fMinimum = minimum;
  // A minimum above the maximum is accepted and wins for the time being: with 0 to 10 and value 5,
  // a new minimum of 20 makes the value 20, and a following maximum of 30 leaves it there.
  fValue = Pin(fValue, fMinimum, fMaximum);
  Changed();
}

void CNativeControl::SetMaximum32(int32_t maximum) {
  if (maximum == fMaximum) return;
  fMaximum = maximum;
  fValue = Pin(fValue, fMinimum, fMaximum);
  Changed();
}

// A size above 0 makes the scroll bar's thumb proportional; 0 keeps the fixed length.
void CNativeControl::SetViewSize(int32_t viewSize) {
  if (viewSize < 0) viewSize = 0;
  if (viewSize == fViewSize) return;
  fViewSize = viewSize;
  Changed();
}

// --- state

void CNativeControl::Activate() {
  if (fActive) return;
  fActive = true;
  Changed();
}

void CNativeControl::Deactivate() {
  if (!fActive) return;
  fActive = false;
  Changed();
}

// Gives the focus to one control and takes it from the others of the same window. Null, or a
// control of another window, clears the focus in this window. Other windows are not touched.
void CNativeControl::SetKeyboardFocus(CABCWindow* window, CNativeControl* control) {
  for (CNativeControl* each : Controls()) {
    if (each->fOwner != window) continue;
    const bool focus = each == control;
    if (each->fKeyboardFocus == focus) continue;
    each->fKeyboardFocus = focus;
    each->Changed();
  }
}

void CNativeControl::SetTitle(const std::string& title) {
  // Cut before the comparison, so a long title that differs only after its first 255 bytes causes
  // no redraw.
  const std::string cut = title.substr(0, 255);
  if (cut == fTitle) return;
  fTitle = cut;
  Changed();
}

void CNativeControl::SetFont(const char* name, int16_t size) {
  // A null name becomes an empty one, and a size of zero or less becomes 12.
  fFontName = name != nullptr ? name : "";
  fFontSize = size > 0 ? size : 12;
  Changed();
}

// --- placement

void CNativeControl::SetBounds(const CLocalRect& bounds) {
  if (bounds.IsEqual(&fBounds)) return;
  // Changed invalidates the current bounds, so it runs before and after the move: the first call
  // clears the old place, the second draws the new one.
  Changed();
  fBounds = bounds;
  // A new width breaks the lines of an edit text elsewhere and a new height shows more or fewer of
  // them, so the scroll position must be found again.
  ScrollToCaret();
  Changed();
}

void CNativeControl::Move(int16_t left, int16_t top) {
  CLocalRect bounds = fBounds;
  bounds.Position(left, top);
  SetBounds(bounds);
}

void CNativeControl::Size(int16_t width, int16_t height) {
  CLocalRect bounds = fBounds;
  bounds.SetSize(width, height);
  SetBounds(bounds);
}

// --- tagged data

bool CNativeControl::SetData(uint32_t tag, const void* data, int32_t size) {
  if (size < 0 || (data == nullptr && size > 0)) return false;
  // Gives the string calls below a real address when size is 0 and data may be null.
  static const unsigned char kNothing = 0;
  const auto* bytes = size > 0 ? static_cast<const unsigned char*>(data) : &kNothing;
  // The length of a text: up to its terminator, if it brings one.
  const auto textLength = [bytes, size] {
    const void* end = size > 0 ? std::memchr(bytes, 0, static_cast<size_t>(size)) : nullptr;
    return end != nullptr ? static_cast<size_t>(static_cast<const unsigned char*>(end) - bytes)
                          : static_cast<size_t>(size);
  };
  // Kind, tag and smallest size must all match one branch. Otherwise the chain ends in false, with
  // nothing changed and nothing redrawn.
  if (fKind == kControlPushButtonProc && tag == kControlPushButtonDefaultTag && size >= 1) {
    if (fDefault == (bytes[0] != 0)) return true;
    fDefault = bytes[0] != 0;
  } else if (fKind == kControlProgressBarProc && tag == kControlProgressBarIndeterminateTag &&
             size >= 1) {
    // The moving stripes advance every time the state is given again.
    if (!fIndeterminate && bytes[0] == 0) return true;
    fIndeterminate = bytes[0] != 0;
  } else if (fKind == kControlStaticTextProc && tag == kControlStaticTextTextTag) {
    fStaticText.assign(reinterpret_cast<const char*>(bytes), textLength());
  } else if (fKind == kControlEditTextProc && tag == kControlEditTextTextTag) {
    // SetText also drops the undo steps and moves the caret to the end, so the scroll position has
    // to follow.
    fTextEdit->SetText(std::string(reinterpret_cast<const char*>(bytes), textLength()));
    ScrollToCaret();
  } else if (fKind == kControlEditTextProc && tag == kControlEditTextSelectionTag && size >= 4) {
    // The tag's two 16-bit values reach the first 32,767 bytes only.
    const auto start = static_cast<int16_t>((bytes[0] << 8) | bytes[1]);
    // The high byte comes first: 0x01 and 0x2C make 300. A value with its top bit set turns
    // negative, and SetSelect pins it to 0.
    const auto end = static_cast<int16_t>((bytes[2] << 8) | bytes[3]);
    fTextEdit->SetSelect(start, end);
    ScrollToCaret();
  } else if (fKind == kControlEditTextProc && tag == kControlEditTextMultiLineTag && size >= 1) {
    fMultiLine = bytes[0] != 0;
    // Only a multi-line text scrolls, so an offset must not survive the switch to a single line;
    // ScrollToCaret returns at once in that case.
    fEditScroll = 0;
    ScrollToCaret();
  } else if (fKind == kControlPopupButtonProc && tag == kControlPopupItemsTag) {
    fPopupItems.clear();
    int32_t start = 0;
    // A zero byte ends each item, and bytes after the last zero are dropped: "One", 0, "Two", 0
    // gives two items, while "One", 0, "Two" gives only the first. Two zeros in a row make an
    // empty item.
    for (int32_t i = 0; i < size; ++i) {
      if (bytes[i] != 0) continue;
      fPopupItems.emplace_back(reinterpret_cast<const char*>(bytes + start), static_cast<size_t>(i - start));
      start = i + 1;
    }
    fMaximum = static_cast<int32_t>(fPopupItems.size());
    // With fewer items than before, the value falls back to the last one. A value of 0 stays 0,
    // since the minimum is 0.
    fValue = Pin(fValue, fMinimum, fMaximum);
  } else {
    return false;
  }
  Changed();
  return true;
}

bool CNativeControl::GetDataSize(uint32_t tag, int32_t* size) const {
  // Without a buffer GetData copies nothing and only reports the length.
  return GetData(tag, nullptr, 0, size);
}

bool CNativeControl::GetData(uint32_t tag, void* buffer, int32_t bufferSize,
                             int32_t* actualSize) const {
  // The whole value is built first and then copied as far as the buffer reaches. The reported size
  // is the full one, so a caller notices a cut by comparing it with the buffer's size; the result
  // is true even then.
  std::vector<unsigned char> data;
  if (fKind == kControlPushButtonProc && tag == kControlPushButtonDefaultTag) {
    data.push_back(fDefault ? 1 : 0);
  } else if (fKind == kControlProgressBarProc && tag == kControlProgressBarIndeterminateTag) {
    data.push_back(fIndeterminate ? 1 : 0);
  } else if (fKind == kControlStaticTextProc && tag == kControlStaticTextTextTag) {
    data.assign(fStaticText.begin(), fStaticText.end());
  } else if (fKind == kControlEditTextProc && tag == kControlEditTextTextTag) {
    // No terminator is added; the length comes back through actualSize.
    data.assign(fTextEdit->GetText().begin(), fTextEdit->GetText().end());
  } else if (fKind == kControlEditTextProc && tag == kControlEditTextSelectionTag) {
    // An offset beyond 32767 is reported as 32767.
    const int16_t start = ToShort(fTextEdit->GetSelStart());
    const int16_t end = ToShort(fTextEdit->GetSelEnd());
    data = {static_cast<unsigned char>(start >> 8), static_cast<unsigned char>(start),
            static_cast<unsigned char>(end >> 8), static_cast<unsigned char>(end)};
  } else if (fKind == kControlEditTextProc && tag == kControlEditTextMultiLineTag) {
    data.push_back(fMultiLine ? 1 : 0);
  } else if (fKind == kControlEditTextProc && tag == kControlEditTextTEHandleTag) {
    // Hands out the address of the record itself, not a copy of its content. The control keeps
    // owning it, so the address is good only while the control lives.
    CTextEditRecord* record = fTextEdit.get();
    data.resize(sizeof record);
    std::memcpy(data.data(), &record, sizeof record);
  } else if (fKind == kControlPopupButtonProc && tag == kControlPopupItemsTag) {
    // Each item is followed by a zero byte, the form that SetData takes, so the list can be passed
    // back unchanged.
    for (const std::string& item : fPopupItems) {
      data.insert(data.end(), item.begin(), item.end());
      data.push_back(0);
    }
  } else {
    return false;
  }
  if (actualSize != nullptr) *actualSize = static_cast<int32_t>(data.size());
  if (buffer != nullptr && bufferSize > 0 && !data.empty())
    std::memcpy(buffer, data.data(), std::min<size_t>(data.size(), static_cast<size_t>(bufferSize)));
  return true;
}

// --- parts

void CNativeControl::GetScrollBarGeometry(CLocalRect* upArrow, CLocalRect* downArrow,
                                          CLocalRect* track, CLocalRect* thumb) const {
  const bool vertical = IsVerticalBar();
  const int length = vertical ? fBounds.GetHeight() : fBounds.GetWidth();
  const int thickness = vertical ? fBounds.GetWidth() : fBounds.GetHeight();
  // The arrows are square unless the bar is too short for two of them: at thickness 16 and length
  // 20 each gets 10, and nothing is left for the track.
  const int arrow = std::max(0, std::min(thickness, length / 2));
  CLocalRect up = fBounds, down = fBounds, middle = fBounds;
  if (vertical) {
    up.fBottom = static_cast<int16_t>(fBounds.fTop + arrow);
    down.fTop = static_cast<int16_t>(fBounds.fBottom - arrow);
    middle.fTop = up.fBottom;
    middle.fBottom = down.fTop;
  } else {
    up.fRight = static_cast<int16_t>(fBounds.fLeft + arrow);
    down.fLeft = static_cast<int16_t>(fBounds.fRight - arrow);
    middle.fLeft = up.fRight;
    middle.fRight = down.fLeft;
  }
  CLocalRect knob;  // empty: no thumb
  const int trackLength = vertical ? middle.GetHeight() : middle.GetWidth();
  // No thumb without a range or on a track shorter than 16. The divisions below rely on the first
  // test, the clamp on the second.
  if (fMaximum > fMinimum && trackLength >= kFixedThumbLength) {
    int thumbLength = kFixedThumbLength;
    if (fViewSize > 0) {
      // A track of 100 with values 0 to 300 and a view of 100 gives 100 * 100 / 400 = 25. The sums
      // use 64 bits, because the range can span all of int32_t.
      const int64_t range = static_cast<int64_t>(fMaximum) - fMinimum + fViewSize;
      thumbLength = static_cast<int>(static_cast<int64_t>(trackLength) * fViewSize / range);
      thumbLength = std::clamp(thumbLength, static_cast<int>(kFixedThumbLength), trackLength);
    }
    const int64_t travel = trackLength - thumbLength;
    // Continuing with a thumb of 25, the travel is 75 and the value 150 puts the thumb at 75 * 150
    // / 300 = 37, rounded down. The maximum puts it exactly at the track's end.
    const int offset = static_cast<int>(travel * (static_cast<int64_t>(fValue) - fMinimum) /
                                        (static_cast<int64_t>(fMaximum) - fMinimum));
    knob = middle;
    if (vertical) {
      knob.fTop = static_cast<int16_t>(middle.fTop + offset);
      knob.fBottom = static_cast<int16_t>(knob.fTop + thumbLength);
    } else {
      knob.fLeft = static_cast<int16_t>(middle.fLeft + offset);
      knob.fRight = static_cast<int16_t>(knob.fLeft + thumbLength);
    }
  }
  // Callers pass null for the rectangles they do not need.
  if (upArrow) *upArrow = up;
  if (downArrow) *downArrow = down;
  if (track) *track = middle;
  if (thumb) *thumb = knob;
}

int16_t CNativeControl::TestPart(CLocalPoint point) const {
  // Hidden and inactive controls have no parts, so Track returns at once for them.
  if (!fVisible || !fActive || !fBounds.IsPointIn(point.fX, point.fY)) return kControlNoPart;
  switch (fKind) {
    case kControlPushButtonProc:
      return kControlButtonPart;
    case kControlCheckBoxProc:
      return kControlCheckBoxPart;
    case kControlRadioButtonProc:
      return kControlRadioButtonPart;
    case kControlTriangleProc:
      return kControlTrianglePart;
    case kControlPopupButtonProc:
      return kControlMenuPart;
    case kControlEditTextProc:
      return kControlEditTextPart;
    case kControlLittleArrowsProc:
      return point.fY < fBounds.fTop + fBounds.GetHeight() / 2 ? kControlUpButtonPart
                                                               : kControlDownButtonPart;
    case kControlScrollBarLiveProc: {
      if (fMaximum <= fMinimum) return kControlNoPart;  // nothing to scroll
      CLocalRect up, down, track, thumb;
      GetScrollBarGeometry(&up, &down, &track, &thumb);
      if (up.IsPointIn(point.fX, point.fY)) return kControlUpButtonPart;
      if (down.IsPointIn(point.fX, point.fY)) return kControlDownButtonPart;
      // A bar too short for a thumb still works by its arrows.
      if (thumb.IsEmpty()) return kControlNoPart;
      if (thumb.IsPointIn(point.fX, point.fY)) return kControlIndicatorPart;
      // What is left of the track pages towards the side of the thumb on which the mouse lies.
      const bool before = IsVerticalBar() ? point.fY < thumb.fTop : point.fX < thumb.fLeft;
      return before ? kControlPageUpPart : kControlPageDownPart;
    }
    default:
      return kControlNoPart;
  }
}

// The rectangles are those from the moment of the grab, and delta is the whole distance since
// then, not the distance since the last pass.
int32_t CNativeControl::ThumbDragValue(const CLocalRect& track, const CLocalRect& thumb,
                                       int16_t delta) const {
  const bool vertical = IsVerticalBar();
  const int travel = vertical ? track.GetHeight() - thumb.GetHeight() : track.GetWidth() - thumb.GetWidth();
  // A thumb that fills its track cannot move, and the division below needs a travel above 0.
  if (travel <= 0) return fMinimum;
  const int start = vertical ? thumb.fTop - track.fTop : thumb.fLeft - track.fLeft;
  const int offset = std::clamp(start + delta, 0, travel);
  // With a travel of 75, values 0 to 300 and a thumb grabbed at 37, a delta of 10 gives offset 47
  // and (47 * 300 + 37) / 75 = 188.
  const int64_t range = static_cast<int64_t>(fMaximum) - fMinimum;
  // Rounded to the nearest value.
  return static_cast<int32_t>(fMinimum + (offset * range + travel / 2) / travel);
}

namespace {

// Looked up at each use instead of being kept in the control, so a new font from SetFont takes
// effect with the next measurement.
const CFontFace* FaceOf(const std::string& fontName, int16_t fontSize) {
  return CFontFace::Get(MacGetFNum(fontName.c_str()), 0, fontSize);
}

}  // namespace

int32_t CNativeControl::EditOffsetAt(CLocalPoint point) const {
  if (!fTextEdit) return 0;
  if (!fMultiLine)
    return EditOffsetInLine(SEditLine{0, static_cast<int32_t>(fTextEdit->GetText().size())}, point.fX - fBounds.fLeft);
  // GetEditLines returns at least one line even for an empty text, so the clamp below has a valid
  // range. A point above or below the text takes the first or last line.
  const std::vector<SEditLine> lines = GetEditLines();
  const int row = (point.fY - fBounds.fTop + fEditScroll) / GetEditLineHeight();
  const SEditLine& line = lines[static_cast<size_t>(std::clamp<int>(row, 0, static_cast<int>(lines.size()) - 1))];
  return EditOffsetInLine(line, point.fX - fBounds.fLeft);
}

int32_t CNativeControl::EditOffsetInLine(const SEditLine& line, int x) const {
  const CFontFace* face = FaceOf(fFontName, fFontSize);
  const char* text = fTextEdit->GetText().data() + line.fStart;
  // The caret goes to the nearer edge of the character under the mouse.
  for (int32_t i = 0; i < line.fEnd - line.fStart; ++i) {
    // Both edges are measured from the line's start. With characters from 0 to 10 and 10 to 18, x
    // = 4 goes before the first, 13 between them and 15 behind the second.
    const int left = face->TextWidth(text, i);
    const int right = face->TextWidth(text, i + 1);
    if (x < (left + right) / 2) return line.fStart + i;
  }
  // Past a wrapped line's end: before the blank it broke at, on this line.
  const std::string& all = fTextEdit->GetText();
  const bool wrapped = line.fEnd < static_cast<int32_t>(all.size()) && all[static_cast<size_t>(line.fEnd)] != '\r' &&
                       all[static_cast<size_t>(line.fEnd)] != '\n';
  // The end of a wrapped line is also the start of the next, and EditLineOf counts it to the next.
  // For "ab cd" broken into 0 to 3 and 3 to 5, a click past the first line therefore gives 2, not
  // 3.
  if (wrapped && line.fEnd > line.fStart && all[static_cast<size_t>(line.fEnd - 1)] == ' ') return line.fEnd - 1;
  return line.fEnd;
}

std::vector<CNativeControl::SEditLine> CNativeControl::GetEditLines() const {
  // Worked out afresh from text, font and width at each call. A line's range leaves out CR and LF
  // but includes the blank at which it broke, and the ranges come in ascending order.
  std::vector<SEditLine> lines;
  if (!fTextEdit) return {SEditLine{}};
  const std::string& text = fTextEdit->GetText();
  const auto size = static_cast<int32_t>(text.size());
  const CFontFace* face = FaceOf(fFontName, fFontSize);
  const int width = std::max<int>(1, fBounds.GetWidth());
  int32_t start = 0;
  for (;;) {
    // One paragraph: up to CR, LF or CR LF.
    const size_t found = text.find_first_of("\r\n", static_cast<size_t>(start));
    const int32_t end = found == std::string::npos ? size : static_cast<int32_t>(found);
    int32_t lineStart = start;
    do {
      // As many characters as fit, at least one.
      int32_t fit = lineStart;
      int used = 0;
      while (fit < end) {
        used += face->TextWidth(text.data() + fit, 1);
        if (used > width) break;
        ++fit;
      }
      // The rest of the paragraph fits, or the paragraph is empty and gives an empty line.
      if (fit == end) {
        lines.push_back({lineStart, end});
        break;
      }
      // Taking at least one character keeps the loop moving when the control is narrower than a
      // single character.
      int32_t lineEnd = std::max(fit, lineStart + 1);
      // Break after the last blank that fits; a blank at the edge stays on
      // the line. A word longer than the line breaks where it must.
      if (text[static_cast<size_t>(fit)] == ' ') {
        // For "ab cd" with room for "ab", fit is 2, the blank. The line takes it and ends at 3, so
        // the next one begins with "c" instead of a blank.
        lineEnd = fit + 1;
      } else {
        // For "one two" with room for "one tw", fit is 6. The search goes back to the blank at 3
        // and ends the line at 4, giving 0 to 4 and 4 to 7.
        for (int32_t i = fit; i > lineStart; --i) {
          if (text[static_cast<size_t>(i - 1)] == ' ') {
            lineEnd = i;
            break;
          }
        }
      }
      lines.push_back({lineStart, lineEnd});
      lineStart = lineEnd;
    } while (lineStart < end);
    if (found == std::string::npos) break;
    start = end + 1;
    // CR LF counts as one line end; otherwise the LF would add an empty line.
    if (text[found] == '\r' && start < size && text[static_cast<size_t>(start)] == '\n') ++start;
    // A text that ends with a line end shows an empty last line.
    if (start >= size) {
      lines.push_back({size, size});
      break;
    }
  }
  return lines;
}

int16_t CNativeControl::GetEditLineHeight() const {
  const FontInfo& info = FaceOf(fFontName, fFontSize)->GetInfo();
  // At least 1, because EditOffsetAt and MoveCaretByKey divide by this height.
  return static_cast<int16_t>(std::max(1, info.ascent + info.descent + info.leading));
}

size_t CNativeControl::EditLineOf(const std::vector<SEditLine>& lines, int32_t offset) {
  size_t row = 0;
  while (row + 1 < lines.size() && lines[row + 1].fStart <= offset) ++row;
  return row;
}

// A positive amount shows later text. The result is true only if the text really moved, so it is
// false at either end and when the whole text fits.
bool CNativeControl::ScrollEditText(int32_t pixels) {
  if (!fMultiLine) return false;
  const int32_t lines = static_cast<int32_t>(GetEditLines().size());
  const int32_t most = std::max(0, lines * GetEditLineHeight() - fBounds.GetHeight());
  const int32_t scroll = std::clamp(fEditScroll + pixels, 0, most);
  if (scroll == fEditScroll) return false;
  fEditScroll = scroll;
  Changed();
  return true;
}

void CNativeControl::ScrollToCaret() {
  if (!fMultiLine || !fTextEdit) return;
  const std::vector<SEditLine> lines = GetEditLines();
  const int32_t height = GetEditLineHeight();
  // Follows the start of the selection. With a line height of 12 and a box of 40, a caret in row 5
  // has its top at 60 and its bottom at 72, so a scroll of 0 becomes 32.
  const int32_t top = static_cast<int32_t>(EditLineOf(lines, fTextEdit->GetSelStart())) * height;
  const int32_t most = std::max(0, static_cast<int32_t>(lines.size()) * height - fBounds.GetHeight());
  // After text was deleted, the old position may lie past the new end and is pulled back first.
  int32_t scroll = std::min(fEditScroll, most);
  if (top < scroll) scroll = top;
  if (top + height > scroll + fBounds.GetHeight()) scroll = top + height - fBounds.GetHeight();
  scroll = std::clamp(scroll, 0, most);
  if (scroll != fEditScroll) {
    fEditScroll = scroll;
    Changed();
  }
}

// False means that the key is not one of these, and HandleKey then passes it to the record. It
// needs a multi-line edit text, whose record is used without a further test.
bool CNativeControl::MoveCaretByKey(const CKeySpec& key) {
  if (!fMultiLine) return false;
  const bool extend = key.fModifiers.IsShiftKeyDown();
  // The number of whole lines in the box, but at least one, so that the page keys move even in a
  // very low box.
  const int32_t page = std::max(1, fBounds.GetHeight() / GetEditLineHeight());
  switch (key.fVirtualKey) {
    case CKeySpec::kArrowUp:
      MoveCaretByLines(-1, extend);
      return true;
    case CKeySpec::kArrowDown:
      MoveCaretByLines(1, extend);
      return true;
    case CKeySpec::kPageUp:
      MoveCaretByLines(-page, extend);
      return true;
    case CKeySpec::kPageDown:
      MoveCaretByLines(page, extend);
      return true;
    case CKeySpec::kHome:
    case CKeySpec::kEnd: {
      const bool home = key.fVirtualKey == CKeySpec::kHome;
      int32_t to = home ? 0 : static_cast<int32_t>(fTextEdit->GetText().size());
      // With the menu shortcut key held, Home and End go to the ends of the whole text; without it
      // they stay on the current line.
      if (!key.fModifiers.IsMenuShortcutKeyDown()) {
        const std::vector<SEditLine> lines = GetEditLines();
        const SEditLine& line = lines[EditLineOf(lines, fTextEdit->MoveStart(home, extend))];
        // No character lies right of the largest x, so this yields the line's last caret place,
        // which on a wrapped line is before the blank it broke at.
        to = home ? line.fStart : EditOffsetInLine(line, std::numeric_limits<int>::max());
      }
      fTextEdit->MoveCaret(to, extend);
      return true;
    }
    default:
      return false;
  }
}

void CNativeControl::MoveCaretByLines(int32_t rows, bool extend) {
  const std::vector<SEditLine> lines = GetEditLines();
  const bool up = rows < 0;
  const int32_t from = fTextEdit->MoveStart(up, extend);
  const auto row = static_cast<int32_t>(EditLineOf(lines, from));
  // A page from row 1 of 4 stops at row 3. Only a move that starts in the first or last row finds
  // no other row, and it then goes to the very start or end of the text.
  const int32_t target = std::clamp(row + rows, 0, static_cast<int32_t>(lines.size()) - 1);
  int32_t to;
  if (target == row) {
    to = up ? 0 : static_cast<int32_t>(fTextEdit->GetText().size());
  } else {
    const SEditLine& line = lines[static_cast<size_t>(row)];
    // The column is measured from the current offset on every move and is not remembered, so
    // passing through a short line loses the former column.
    const int x = FaceOf(fFontName, fFontSize)->TextWidth(fTextEdit->GetText().data() + line.fStart, from - line.fStart);
    to = EditOffsetInLine(lines[static_cast<size_t>(target)], x);
  }
  fTextEdit->MoveCaret(to, extend);
}

// --- tracking

int16_t CNativeControl::TrackPopup() {
  // A copy keeps the list, and the index that comes back, steady while the chooser waits.
  std::vector<std::string> items = fPopupItems;
  if (items.empty()) return kControlNoPart;
  TPopupChooser chooser = gPopupChooser != nullptr ? gPopupChooser : &QtPopupChooser;
  fHilite = kControlMenuPart;
  Changed();
  // Values count from 1 and the chooser counts from 0, so a value of 0 passes -1 for no current
  // item.
  const int16_t chosen = chooser(fOwner, fBounds, items, static_cast<int16_t>(fValue - 1));
  fHilite = kControlNoPart;
  Changed();
  if (chosen < 0 || chosen >= static_cast<int16_t>(items.size())) return kControlNoPart;
  // Choosing the current item again changes nothing but still returns kControlMenuPart. The action
  // is not called for pop-ups, so the caller acts on the result.
  SetValue32(chosen + 1);
  return kControlMenuPart;
}

int16_t CNativeControl::Track(CLocalPoint start) {
  // Holds the control until the release and returns the part to act on, or kControlNoPart if the
  // mouse ended elsewhere or the control has gone. Buttons, check boxes, radio buttons and
  // triangles are only highlighted: their value is left to the caller and no action is called.
  const int16_t startPart = TestPart(start);
  if (startPart == kControlNoPart) return kControlNoPart;
  if (fKind == kControlPopupButtonProc) return TrackPopup();

  CControlTrackingSource* source = TrackingSource();
  CABCWindow* window = fOwner;
  // The thumb follows the mouse from where it was grabbed.
  CLocalRect track, thumb;
  // Measured once, before the thumb moves. ThumbDragValue adds the whole distance to the grabbed
  // place, so a rectangle measured anew in each pass would count the movement twice.
  GetScrollBarGeometry(nullptr, nullptr, &track, &thumb);
  if (fKind == kControlEditTextProc) {
    fTextEdit->SetSelect(EditOffsetAt(start), EditOffsetAt(start));
    Changed();
  }
  // The fixed end of the selection for the whole drag; SetSelect reorders the two ends, so it
  // cannot be read back from the record later.
  const int32_t editAnchor = fTextEdit ? fTextEdit->GetSelStart() : 0;

  CLocalPoint mouse = start;
  // What repeats while held fires on the first pass and once a tick; a
  // pass that a move or the release began follows the mouse only.
  bool tickEnded = true;
  // Counts ended ticks, not passes, so moving the mouse does not speed up the repeats.
  int tick = 0;
  source->Start();
  for (;;) {
    const int16_t part = TestPart(mouse);
    // The highlight goes when the mouse leaves the pressed part and returns when it comes back.
    int16_t hilite = part == startPart ? startPart : static_cast<int16_t>(kControlNoPart);
    bool fire = false;
    int16_t firePart = hilite;
    if (fKind == kControlEditTextProc) {
      hilite = kControlNoPart;
      const int32_t offset = EditOffsetAt(mouse);
      if (offset != fTextEdit->GetSelEnd() || editAnchor != fTextEdit->GetSelStart()) {
        fTextEdit->SetSelect(editAnchor, offset);
        Changed();
      }
    } else if (fKind == kControlScrollBarLiveProc && startPart == kControlIndicatorPart) {
      const int16_t delta = static_cast<int16_t>(IsVerticalBar() ? mouse.fY - start.fY : mouse.fX - start.fX);
      // Only the distance along the bar counts, so the drag goes on when the mouse strays off it
      // sideways. The action is called in every pass, even if the value stayed the same.
      SetValue32(ThumbDragValue(track, thumb, delta));
      hilite = firePart = kControlIndicatorPart;
      fire = true;
    } else if (fKind == kControlScrollBarLiveProc) {
      // Off the pressed part the action is still called each tick, but with kControlNoPart. Paging
      // also stops this way once the thumb arrives under the mouse, because the part there is then
      // the indicator.
      fire = tickEnded;
    } else if (fKind == kControlLittleArrowsProc) {
      // An arrow fires at once, then repeats after a pause while held.
      fire = tickEnded && (tick == 0 || (tick >= kArrowRepeatDelayTicks &&
                                         (tick - kArrowRepeatDelayTicks) % kArrowRepeatRateTicks == 0));
    }
    if (hilite != fHilite) {
      fHilite = hilite;
      Changed();
    }
    if (fire && fAction != nullptr) {
      fAction(this, firePart);
      // The callback runs the owner's passes, which may take the control away.
      if (!IsControl(this)) return kControlNoPart;
    }
    // Painted in each pass after the action, so the highlight, the value and whatever the action
    // changed are visible before the next wait.
    if (CABCWindow::IsWindow(window) && window->GetNative() != nullptr) {
      if (window->HasUpdateArea()) window->ForcePaint();
      window->GetNative()->PresentDrawing();
    }
    if (!source->NextTick(window, &mouse, &tickEnded)) break;
    // Input delivered during the wait may have deleted the control, so no member may be touched
    // before this test.
    if (!IsControl(this)) return kControlNoPart;
    if (tickEnded) ++tick;
  }
  const int16_t endPart = TestPart(mouse);
  if (fHilite != kControlNoPart) {
    fHilite = kControlNoPart;
    Changed();
  }
  // Selecting text and dragging the thumb have already taken effect, so they count wherever the
  // button is released. Other parts count only if the mouse is still on them.
  if (fKind == kControlEditTextProc || startPart == kControlIndicatorPart) return startPart;
  return endPart == startPart ? startPart : static_cast<int16_t>(kControlNoPart);
}

bool CNativeControl::TakesEditChord(const CKeySpec& key) const {
  // Only tells whether this control wants the chord; nothing is edited here. It must be an active
  // edit text with the keyboard focus.
  if (!fTextEdit || !fKeyboardFocus || !fActive) return false;
  if (!key.fModifiers.IsMenuShortcutKeyDown() || key.fModifiers.IsShiftKeyDown() ||
      key.fModifiers.IsAlternateKeyDown())
    return false;
  // Upper case counts as well. The cast is needed because std::tolower is undefined for negative
  // char values.
  switch (std::tolower(static_cast<unsigned char>(key.fASCII))) {
    case 'a':
    case 'x':
    case 'c':
    case 'v':
      return true;
    case 'z':
      // Undo belongs to multi-line texts only; a single line leaves the chord to others.
      return fMultiLine;
    default:
      return false;
  }
}

void CNativeControl::HandleKey(const CKeySpec& key) {
  // Releasing a key does nothing; other key states are handled as a press.
  if (!fTextEdit || key.fState == CKeySpec::kUp) return;
  if (fMultiLine && (key.fVirtualKey == CKeySpec::kReturn || key.fVirtualKey == CKeySpec::kNumberPadEnter)) {
    // A new line, with the program's own line end.
    fTextEdit->ReplaceSelection("\r");
  } else if (!MoveCaretByKey(key)) {
    // Gets what MoveCaretByKey refused: the left and right arrows, Backspace and characters, and
    // for a single line every key.
    fTextEdit->Key(key);
  }
  // Any key may have moved the caret or changed the lines, so the scroll position is checked
  // before the redraw.
  ScrollToCaret();
  Changed();
}

CControlTrackingSource* CNativeControl::InstallTrackingSource(CControlTrackingSource* source) {
  // The former source is returned so that the caller can put it back; null brings back the
  // platform's own. The source is not owned and must outlive its installation.
  CControlTrackingSource* previous = gInstalledSource;
  gInstalledSource = source;
  return previous;
}

CNativeControl::TPopupChooser CNativeControl::InstallPopupChooser(TPopupChooser chooser) {
  // Works like InstallTrackingSource: null brings back the Qt menu, and the former chooser is
  // returned for restoring.
  TPopupChooser previous = gPopupChooser;
  gPopupChooser = chooser;
  return previous;
}

}  // namespace NSRavlin
