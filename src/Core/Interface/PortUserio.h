#pragma once
// The value types in which the framework hands user input to windows and
// views: modifier keys, one key event, a drop or click at a point, and the
// mouse itself (position, button, cursor shapes, busy cursor).
//
// Main thread only.

#include <cstdint>

#include "Core/Foundation/Point.h"

namespace NSRavlin {

class CCursor;
struct EventRecord;

// The state of the modifier keys.
class CModifierKeyStatus {
 public:
  // Platform modifier bits of an event record.
  static constexpr uint16_t kMacCommandKeyBit = 0x0100;
  static constexpr uint16_t kMacShiftKeyBit = 0x0200;
  static constexpr uint16_t kMacCapsLockKeyBit = 0x0400;
  static constexpr uint16_t kMacOptionKeyBit = 0x0800;
  static constexpr uint16_t kMacControlKeyBit = 0x1000;

  CModifierKeyStatus() = default;  // all keys up
  // From platform modifier bits: shift, control and command set both their
  // left and right flags; AltGr is always up.
  explicit CModifierKeyStatus(int16_t macModifiers);

  // The keyboard now.
  static CModifierKeyStatus GetCurrentStatus();

  bool IsShiftKeyDown() const { return MacIsShiftKeyDown(); }
  // The key that marks menu shortcuts.
  bool IsMenuShortcutKeyDown() const { return MacIsCommandKeyDown(); }
  bool IsAlternateKeyDown() const { return fMacAlternateKey; }
  // A drag with this key held copies instead of moving.
  bool IsDragCopyKeyDown() const { return fMacAlternateKey; }
  bool IsCapsLockKeyDown() const { return fMacCapsLockKey; }

  bool MacIsShiftKeyDown() const { return fMacLeftShiftKey || fMacRightShiftKey; }
  bool MacIsControlKeyDown() const { return fMacLeftControlKey || fMacRightControlKey; }
  bool MacIsCommandKeyDown() const { return fMacLeftCommandKey || fMacRightCommandKey; }
  bool MacIsCapsLockKeyDown() const { return fMacCapsLockKey; }
  bool MacIsAlternateKeyDown() const { return fMacAlternateKey; }
  bool MacIsAltGraphicsKeyDown() const { return fMacAltGraphicsKey; }
  bool MacIsLeftShiftKeyDown() const { return fMacLeftShiftKey; }
  bool MacIsLeftControlKeyDown() const { return fMacLeftControlKey; }
  bool MacIsLeftCommandKeyDown() const { return fMacLeftCommandKey; }
  bool MacIsRightCommandKeyDown() const { return fMacRightCommandKey; }
  bool MacIsRightControlKeyDown() const { return fMacRightControlKey; }
  bool MacIsRightShiftKeyDown() const { return fMacRightShiftKey; }

  bool fMacCapsLockKey = false;
  bool fMacLeftShiftKey = false;
  bool fMacLeftControlKey = false;
  bool fMacAlternateKey = false;
  bool fMacLeftCommandKey = false;
  bool fMacRightCommandKey = false;
  bool fMacAltGraphicsKey = false;
  bool fMacRightControlKey = false;
  bool fMacRightShiftKey = false;
};

// One key event.
class CKeySpec {
 public:
  // The keys of a European PC keyboard, row by row; each value is its
  // position in this list. kParagraph is left of 1, kPlus and kSnuff1 the
  // two keys right of 0, kSnuff3/kSnuff4 the two right of P, kSnuff5 to
  // kSnuff7 the three right of L, kLessThan left of Z, kMinus right of the
  // period; kShift2, kControl2 and kCommand2 are the right-hand keys,
  // kAltGraphics the right-hand alternate key.
  // clang-format off
  enum EVirtualKey : uint8_t {
    /*   0 */ kUnknownKey, kEscape, kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8,
    /*  10 */ kF9, kF10, kF11, kF12, kF13, kF14, kF15, kScrollLock, kPause, kParagraph,
    /*  20 */ k1, k2, k3, k4, k5, k6, k7, k8, k9, k0,
    /*  30 */ kPlus, kSnuff1, kBackspace, kTab, kQ, kW, kE, kR, kT, kY,
    /*  40 */ kU, kI, kO, kP, kSnuff3, kSnuff4, kReturn, kCapsLock, kA, kS,
    /*  50 */ kD, kF, kG, kH, kJ, kK, kL, kSnuff5, kSnuff6, kSnuff7,
    /*  60 */ kShift, kLessThan, kZ, kX, kC, kV, kB, kN, kM, kComma,
    /*  70 */ kPeriod, kMinus, kShift2, kControl, kWinKey1, kAlternate, kCommand, kSpace, kCommand2,
              kAltGraphics,
    /*  80 */ kWinKey2, kWinAppsKey, kControl2, kInsert, kHome, kPageUp, kDelete, kEnd, kPageDown, kArrowUp,
    /*  90 */ kArrowLeft, kArrowDown, kArrowRight, kNumberPadDelete, kNumberPadEqual, kNumberPadDivide,
              kNumberPadMultiply, kNumberPad7, kNumberPad8, kNumberPad9,
    /* 100 */ kNumberPadMinus, kNumberPad4, kNumberPad5, kNumberPad6, kNumberPadPlus, kNumberPad1,
              kNumberPad2, kNumberPad3, kNumberPad0, kNumberPadComma,
    /* 110 */ kNumberPadEnter, kWinNumberPadClear
  };
  // clang-format on
  static constexpr int kVirtualKeyCount = kWinNumberPadClear + 1;

  enum EState : uint8_t { kDown = 10, kRepeat = 11, kUp = 12 };

  CKeySpec() = default;  // kUnknownKey, kDown, no modifiers, all else 0
  // From a key-down, auto-key or key-up event record; any other kind is
  // reported and leaves the state kDown.
  explicit CKeySpec(const EventRecord* event);

  // True when the key types a character (fASCII is then what it typed).
  bool IsPrinting() const;
  // Command-period pressed or repeating: the user asks to stop a long
  // operation.
  bool IsUserStopKey() const;

  int32_t fTimestamp = 0;  // milliseconds of the framework clock
  CModifierKeyStatus fModifiers;
  EVirtualKey fVirtualKey = kUnknownKey;
  EState fState = kDown;
  char fASCII = 0;             // the character typed, 0 when none
  uint16_t fMacMessage = 0;    // key code in the high byte, character in the low
  uint16_t fMacModifiers = 0;  // the platform modifier bits
};

// The virtual key of a key message (its high byte is the key code).
CKeySpec::EVirtualKey MacKeyToVirtual(uint16_t keyMessage);
// The framework's key description of a key event record.
CKeySpec MacKeySpecFromEvent(const EventRecord* event);

// A drop (or click) at a point in window-local coordinates.
class CDropSpec {
 public:
  CDropSpec(int16_t x, int16_t y, int32_t ms, CModifierKeyStatus modifiers)
      : fModifiers(modifiers), fPoint(x, y), fMS(ms) {}

  int16_t GetX() const { return fPoint.fX; }
  int16_t GetY() const { return fPoint.fY; }
  CLocalPoint GetPoint() const { return fPoint; }
  int32_t GetMS() const { return fMS; }
  CModifierKeyStatus GetModifierKeys() const { return fModifiers; }

  CModifierKeyStatus fModifiers;
  CLocalPoint fPoint;
  int32_t fMS = 0;
};

// A mouse-down at a point; the event loop decides whether it is a double
// click.
class CClickSpec : public CDropSpec {
 public:
  enum EAction : uint8_t { kClick = 44, kDoubleClick = 45 };

  CClickSpec(EAction action, int16_t x, int16_t y, int32_t ms, CModifierKeyStatus modifiers)
      : CDropSpec(x, y, ms, modifiers), fAction(action) {}

  bool IsClick() const { return fAction == kClick; }
  bool IsDoubleClick() const { return fAction == kDoubleClick; }

  EAction fAction;
};

// A turn of the mouse wheel or a swipe on a touchpad over a view, in
// pixels of scrolling: positive fDeltaY shows what lies further down (the
// content moves up), positive fDeltaX what lies further right.
class CWheelSpec {
 public:
  // A notch of a plain wheel scrolls this far.
  static constexpr int16_t kPixelsPerNotch = 45;

  CWheelSpec(int16_t x, int16_t y, int16_t deltaX, int16_t deltaY, CModifierKeyStatus modifiers)
      : fX(x), fY(y), fDeltaX(deltaX), fDeltaY(deltaY), fModifiers(modifiers) {}

  int16_t fX;  // the mouse, window-local
  int16_t fY;
  int16_t fDeltaX;
  int16_t fDeltaY;
  CModifierKeyStatus fModifiers;
};

// The mouse: position, button and cursor shape.
class CMouse {
 public:
  // Screen coordinates.
  struct CGlobalState {
    bool fDownFlag = false;
    int16_t fX = 0;
    int16_t fY = 0;
  };
  // Window-local coordinates (made by the window and the views).
  struct CLocalState {
    bool fDownFlag = false;
    int16_t fX = 0;
    int16_t fY = 0;
  };

  // Finds the application's cursor resource with an id; the loader keeps
  // the cursors (the same pointer for the same id) and answers null when
  // there is none. Filled in by the layer that reads the resource file.
  using TUserCursorLoader = const CCursor* (*)(int16_t id);
  static TUserCursorLoader SetUserCursorLoader(TUserCursorLoader loader);

  static CGlobalState GetState();
  static bool IsDown();
  // The button is still down since the last mouse-down: no mouse-up has
  // arrived.
  static bool IsStillDown();
  // The double-click interval in ticks of 1/60 second.
  static int32_t GetDoubleClickTicks();

  static void SetArrowShape();
  static void SetBusyShape();
  static void SetIBeamShape();
  // Nothing happens when the application has no cursor with that id.
  static void SetUserShape(int16_t id);
  // Shows the cursor unless it is the one shown last through here.
  static void SetSystemCursor(const CCursor* cursor);

  // Busy-cursor nesting: the busy shape shows while the count is above 0.
  static void Watch();
  static void Unwatch();

  CMouse() = delete;

 private:
  static const CCursor* gMacCursor;  // set last through SetSystemCursor
  static int16_t gWatchCount;
};

// Shows the busy cursor for its lifetime.
class CMouseWatcher {
 public:
  CMouseWatcher() { CMouse::Watch(); }
  ~CMouseWatcher() { CMouse::Unwatch(); }
  CMouseWatcher(const CMouseWatcher&) = delete;
  CMouseWatcher& operator=(const CMouseWatcher&) = delete;
};

// Plays the system alert sound (a refused key, a full text field).
void SystemBeep();

// Tests and the trace may watch beeps; the sound still plays.
using TSystemBeepObserver = void (*)();
TSystemBeepObserver SetSystemBeepObserver(TSystemBeepObserver observer);

}  // namespace NSRavlin
