#pragma once
// Our control manager: the platform controls behind the framework's control
// views. A control is created by kind (the proc ids below), lives in one
// window, holds a value with a range, a title, a font, tagged data and an
// active state, answers which part lies under a point, tracks the mouse
// while the button is held (calling an action callback on every tick for
// the kinds with live feedback), and draws itself into a drawing port
// through Qt's style.
//
// A control never changes anything but itself: it knows its owner only as
// an opaque reference, which the callbacks hand back.
//
// Tracking and pop-up choosing go through two replaceable services, so that
// tests can script the mouse: a tracking source that reports the mouse on
// every tick, and a pop-up chooser that lets the user pick an item.
//
// Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Core/Foundation/Point.h"
#include "Core/Interface/PortUserio.h"
#include "Core/Foundation/Rect.h"

namespace NSRavlin {

class CABCWindow;
class CGrafPort;

// Control kinds, as the framework passes them at creation.
enum : int16_t {
  kControlTriangleProc = 64,
  kControlProgressBarProc = 80,
  kControlLittleArrowsProc = 96,
  kControlEditTextProc = 272,
  kControlStaticTextProc = 288,
  kControlPushButtonProc = 368,
  kControlCheckBoxProc = 369,
  kControlRadioButtonProc = 370,
  kControlScrollBarLiveProc = 386,
  kControlPopupButtonProc = 400,
  kControlPopupFixedWidthVariant = 1
};

// Part codes: what lies under a point.
enum : int16_t {
  kControlNoPart = 0,
  kControlMenuPart = 2,
  kControlTrianglePart = 4,
  kControlEditTextPart = 5,
  kControlButtonPart = 10,
  kControlCheckBoxPart = 11,
  kControlRadioButtonPart = 12,
  kControlUpButtonPart = 20,
  kControlDownButtonPart = 21,
  kControlPageUpPart = 22,
  kControlPageDownPart = 23,
  kControlIndicatorPart = 129
};

// Feature bit: the control reports its value while the user drags.
constexpr uint32_t kControlSupportsLiveFeedback = 0x400;

constexpr uint32_t MakeControlTag(char a, char b, char c, char d) {
  return (static_cast<uint32_t>(static_cast<unsigned char>(a)) << 24) |
         (static_cast<uint32_t>(static_cast<unsigned char>(b)) << 16) |
         (static_cast<uint32_t>(static_cast<unsigned char>(c)) << 8) |
         static_cast<uint32_t>(static_cast<unsigned char>(d));
}

// Tagged data. Each kind knows its own tags; any other is an error.
constexpr uint32_t kControlPushButtonDefaultTag = MakeControlTag('d', 'f', 'l', 't');  // 1 byte
constexpr uint32_t kControlStaticTextTextTag = MakeControlTag('t', 'e', 'x', 't');
constexpr uint32_t kControlEditTextTextTag = MakeControlTag('t', 'e', 'x', 't');
// Two big-endian 16-bit values: selection start and end.
constexpr uint32_t kControlEditTextSelectionTag = MakeControlTag('s', 'e', 'l', 'e');
// The edit record (a CTextEditRecord*), as the bytes of a pointer.
constexpr uint32_t kControlEditTextTEHandleTag = MakeControlTag('t', 'h', 'a', 'n');
// 1 byte; not 0 makes an edit text a multi-line text: its lines break at
// CR, LF and CR LF and at the right edge, run from the top left, and scroll
// to keep the caret in view. Otherwise it is one line, centred.
constexpr uint32_t kControlEditTextMultiLineTag = MakeControlTag('m', 'l', 't', 'i');
constexpr uint32_t kControlProgressBarIndeterminateTag = MakeControlTag('i', 'n', 'd', 'e');  // 1 byte
// The item titles of a pop-up, each followed by a zero byte.
constexpr uint32_t kControlPopupItemsTag = MakeControlTag('i', 't', 'm', 's');

// The text of an edit-text control with its selection: the editing
// operations that the text field applies one by one.
class CTextEditRecord {
 public:
  const std::string& GetText() const { return fText; }
  // Any length: positions are 32-bit. Forgets the undo history.
  void SetText(const std::string& text);  // selection to the end
  int32_t GetSelStart() const { return fSelStart; }
  int32_t GetSelEnd() const { return fSelEnd; }
  // Clipped to the text; start after end is swapped.
  void SetSelect(int32_t start, int32_t end);
  void SelectAll() { SetSelect(0, static_cast<int32_t>(fText.size())); }
  std::string GetSelectedText() const;
  // Deletes the selected characters.
  void Delete();
  // Inserts before the selection start and leaves the caret after the text.
  void Insert(const char* text, int32_t length);
  // The selection replaced by `text` as one step of the undo history (a
  // cut, a paste).
  void ReplaceSelection(const std::string& text);
  // An edit key: backspace deletes the selection or the character before
  // the caret; the left and right arrows move the caret (with shift they
  // extend the selection); a printing character without the command key
  // replaces the selection. A command chord never inserts its letter.
  void Key(const CKeySpec& key);
  // The end of the selection that moves: where the caret shows.
  int32_t GetCaret() const { return fSelStart == fAnchor ? fSelEnd : fSelStart; }
  // Where a move key starts: the caret when it extends the selection, else
  // the selection's end on the side it goes.
  int32_t MoveStart(bool backwards, bool extend) const;
  // The caret goes to `offset`; with `extend` the selection runs from its
  // fixed end to there instead (a move key with shift).
  void MoveCaret(int32_t offset, bool extend);

  // Every change of the text, undone and redone step by step. Characters
  // typed one after another, and backspaces one after another, are one
  // step each, as in a Qt text field.
  bool CanUndo() const { return !fUndo.empty(); }
  bool CanRedo() const { return !fRedo.empty(); }
  void Undo();
  void Redo();

 private:
  enum class EEditKind { kOther, kTyping, kBackspace };
  // One change: `removed` replaced by `inserted` at `at`; the selection
  // before it.
  struct SEdit {
    int32_t fAt = 0;
    std::string fRemoved;
    std::string fInserted;
    int32_t fSelStart = 0;
    int32_t fSelEnd = 0;
    EEditKind fKind = EEditKind::kOther;
  };
  // Replaces [start, end) by `text`, records it (merged with the step
  // before when both are typing or both backspaces) and puts the caret
  // after the new text.
  void Replace(int32_t start, int32_t end, const std::string& text, EEditKind kind);

  std::string fText;
  int32_t fSelStart = 0;
  int32_t fSelEnd = 0;
  int32_t fAnchor = 0;  // the fixed end of a selection grown by shift-arrows
  std::vector<SEdit> fUndo;
  std::vector<SEdit> fRedo;
};

// Reports the mouse while a control is tracked.
class CControlTrackingSource {
 public:
  virtual ~CControlTrackingSource() = default;
  // A tracking begins: its first tick starts now.
  virtual void Start() {}
  // Waits until the current tick (about 1/60 s) ends, or less when the
  // mouse moves or its button goes up first, and answers where the mouse
  // is, in the window's local coordinates; false once the button has gone
  // up (the point is then where it went up). `*tickEnded` says whether the
  // tick ended: what repeats while the mouse is held goes by ticks, what
  // follows the mouse goes at once.
  virtual bool NextTick(CABCWindow* window, CLocalPoint* mouse, bool* tickEnded) = 0;
};

class CNativeControl {
 public:
  // Called on every tick of tracking with the part under the mouse (0 when
  // the mouse has left the part it went down in).
  using TActionProc = void (*)(CNativeControl* control, int16_t part);
  // Lets the user pick one of the items; answers its index or -1.
  using TPopupChooser = int16_t (*)(CABCWindow* window, const CLocalRect& controlRect,
                                    const std::vector<std::string>& items, int16_t current);

  // Visible, active, at the bounds. An unknown kind or a window without
  // platform window throws XBase.
  CNativeControl(CABCWindow* window, const CLocalRect& bounds, const char* title, int16_t value,
                 int16_t minimum, int16_t maximum, int16_t procID, void* reference);
  ~CNativeControl();
  CNativeControl(const CNativeControl&) = delete;
  CNativeControl& operator=(const CNativeControl&) = delete;

  // --- the controls of a window, the last made lying in front
  // The front-most control under the point and its part there (0 when the
  // point lies on no part, or the control is inactive); null when none.
  static CNativeControl* FindUnderMouse(const CABCWindow* window, CLocalPoint point, int16_t* part);
  static int CountControls(const CABCWindow* window);
  // Whether the control still exists.
  static bool IsControl(const CNativeControl* control);

  // --- identity
  CABCWindow* GetOwner() const { return fOwner; }
  void* GetReference() const { return fReference; }
  int16_t GetProcID() const { return fProcID; }
  int16_t GetKind() const { return fKind; }
  uint32_t GetFeatures() const;
  void SetAction(TActionProc action) { fAction = action; }
  TActionProc GetAction() const { return fAction; }

  // --- value; setting pins to the range and redraws when it changed
  int16_t GetValue() const;
  void SetValue(int16_t value) { SetValue32(value); }
  int32_t GetValue32() const { return fValue; }
  void SetValue32(int32_t value);
  int32_t GetMinimum32() const { return fMinimum; }
  void SetMinimum32(int32_t minimum);
  int32_t GetMaximum32() const { return fMaximum; }
  void SetMaximum32(int32_t maximum);
  int16_t GetMinimum() const;
  void SetMinimum(int16_t minimum) { SetMinimum32(minimum); }
  int16_t GetMaximum() const;
  void SetMaximum(int16_t maximum) { SetMaximum32(maximum); }
  // The size of the visible part, for a proportional scroll-bar thumb; 0
  // gives a fixed thumb.
  int32_t GetViewSize() const { return fViewSize; }
  void SetViewSize(int32_t viewSize);
  // The menu id a pop-up was made with (its minimum at creation).
  int16_t GetMenuID() const { return fMenuID; }

  // --- state
  bool IsActive() const { return fActive; }
  void Activate();
  void Deactivate();
  bool IsVisible() const { return fVisible; }
  int16_t GetHilite() const { return fHilite; }
  bool HasKeyboardFocus() const { return fKeyboardFocus; }
  // Gives the control of this window the typing focus (null: none).
  static void SetKeyboardFocus(CABCWindow* window, CNativeControl* control);

  // --- title and font
  void SetTitle(const std::string& title);  // Mac Roman, up to 255 characters
  const std::string& GetTitle() const { return fTitle; }
  void SetFont(const char* name, int16_t size);
  const std::string& GetFontName() const { return fFontName; }
  int16_t GetFontSize() const { return fFontSize; }

  // --- placement, window-local
  CLocalRect GetBounds() const { return fBounds; }
  void SetBounds(const CLocalRect& bounds);
  void Move(int16_t left, int16_t top);
  void Size(int16_t width, int16_t height);

  // --- tagged data; false for a tag the kind does not know
  bool SetData(uint32_t tag, const void* data, int32_t size);
  // Copies at most `bufferSize` bytes; `actualSize` is the data's size.
  bool GetData(uint32_t tag, void* buffer, int32_t bufferSize, int32_t* actualSize) const;
  bool GetDataSize(uint32_t tag, int32_t* size) const;
  // The text record of an edit-text control, null for other kinds.
  CTextEditRecord* GetTextEdit() { return fTextEdit.get(); }

  // --- a multi-line edit text (kControlEditTextMultiLineTag)
  bool IsMultiLine() const { return fMultiLine; }
  // One line as shown: its first offset in the text and its end, before
  // the line end that closed it. Never none: an empty text has one.
  struct SEditLine {
    int32_t fStart = 0;
    int32_t fEnd = 0;
  };
  std::vector<SEditLine> GetEditLines() const;
  int16_t GetEditLineHeight() const;
  // The line (an index of GetEditLines) that shows the text offset.
  static size_t EditLineOf(const std::vector<SEditLine>& lines, int32_t offset);
  // How far the lines are scrolled up, in pixels.
  int32_t GetEditScroll() const { return fEditScroll; }
  // Scrolls by `pixels` (positive: further down the text) as far as there
  // are lines; true when it moved.
  bool ScrollEditText(int32_t pixels);
  const std::vector<std::string>& GetPopupItems() const { return fPopupItems; }
  bool IsDefault() const { return fDefault; }
  // Counts every change that made the control due for drawing (tests see
  // whether an update pass touched the control).
  uint32_t GetChangeCount() const { return fChangeCount; }
  bool IsIndeterminate() const { return fIndeterminate; }

  // --- input
  int16_t TestPart(CLocalPoint point) const;
  // Follows the mouse from a press at `start` until it is released and
  // answers the part it was released in (0: none). Calls the action
  // callback on the ticks that the kind asks for.
  int16_t Track(CLocalPoint start);
  // An edit key for an edit-text control; the other kinds ignore keys. In
  // a multi-line text Return and Enter start a new line (CR), the up and
  // down arrows and Page Up and Down move between lines, Home and End to
  // the ends of the shown line, and with the command key to the ends of
  // the text (with shift all of them extend the selection).
  void HandleKey(const CKeySpec& key);
  // Something the control shows changed behind its back (its text record
  // was edited): it must be drawn again, with the caret in view.
  void Redraw() {
    ScrollToCaret();
    Changed();
  }
  // An enabled edit text with the keyboard focus takes Ctrl+A, X, C and V
  // (and a multi-line one Ctrl+Z) before the menus, as Qt's text fields do.
  bool TakesEditChord(const CKeySpec& key) const;

  // --- drawing into a port (the current back colour fills the background)
  void Draw(CGrafPort* port);

  // --- replaceable services; each answers the one it replaced, null means
  // the platform's own
  static CControlTrackingSource* InstallTrackingSource(CControlTrackingSource* source);
  static TPopupChooser InstallPopupChooser(TPopupChooser chooser);

  // --- geometry of the parts, for drawing and hit testing
  // Scroll bars: the arrow areas, the thumb (empty when there is none) and
  // the track between the arrows.
  void GetScrollBarGeometry(CLocalRect* upArrow, CLocalRect* downArrow, CLocalRect* track,
                            CLocalRect* thumb) const;
  bool IsVerticalBar() const { return fBounds.GetHeight() >= fBounds.GetWidth(); }

  // Ticks between the first and the second call of the little arrows'
  // callback, and between later ones, while an arrow is held.
  static constexpr int kArrowRepeatDelayTicks = 18;
  static constexpr int kArrowRepeatRateTicks = 3;

 private:
  void Changed();  // the control must be drawn again
  int32_t ThumbDragValue(const CLocalRect& track, const CLocalRect& thumb, int16_t delta) const;
  int16_t TrackPopup();
  int32_t EditOffsetAt(CLocalPoint point) const;
  int32_t EditOffsetInLine(const SEditLine& line, int x) const;
  // The caret keys of a multi-line text; false for any other key.
  bool MoveCaretByKey(const CKeySpec& key);
  // The caret goes `rows` lines down (up when negative), as near as it can
  // to where it stood across; from the first or last line as far as the
  // text goes.
  void MoveCaretByLines(int32_t rows, bool extend);
  // A multi-line text scrolls to show the caret's line.
  void ScrollToCaret();

  CABCWindow* fOwner = nullptr;
  void* fReference = nullptr;
  int16_t fProcID = 0;
  int16_t fKind = 0;
  int16_t fVariant = 0;
  CLocalRect fBounds;
  std::string fTitle;
  std::string fFontName;
  int16_t fFontSize = 12;
  int32_t fValue = 0;
  int32_t fMinimum = 0;
  int32_t fMaximum = 0;
  int32_t fViewSize = 0;
  int16_t fMenuID = 0;
  bool fVisible = true;
  bool fActive = true;
  bool fKeyboardFocus = false;
  int16_t fHilite = kControlNoPart;
  TActionProc fAction = nullptr;
  bool fDefault = false;
  bool fIndeterminate = false;
  uint32_t fChangeCount = 0;
  std::string fStaticText;
  std::vector<std::string> fPopupItems;
  std::unique_ptr<CTextEditRecord> fTextEdit;
  bool fMultiLine = false;
  int32_t fEditScroll = 0;
};

using ControlRef = CNativeControl*;

// The desktop theme's frames, drawn into a port where the framework's views
// ask for them. `active` false draws the dimmed look.
void MacDrawThemePrimaryGroup(CGrafPort* port, const CLocalRect& rect, bool active);
void MacDrawThemeListBoxFrame(CGrafPort* port, const CLocalRect& rect, bool active);
// The focus ring around a rectangle (drawn outside it, up to 3 pixels);
// without focus the ring's place takes the port's back colour.
void MacDrawThemeFocusRect(CGrafPort* port, const CLocalRect& rect, bool hasFocus);
void MacDrawThemeListViewHeader(CGrafPort* port, const CLocalRect& rect, bool active);

// The text cut at its end to `width` pixels in the port's font, with an
// ellipsis (Mac Roman 0xC9) where it was cut, as the platform's controls
// show a title too long for them (a long device name in a pop-up).
std::string MacTruncateText(const CGrafPort* port, const std::string& text, int width);

}  // namespace NSRavlin
