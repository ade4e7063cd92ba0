#pragma once
// Keys from Qt to the framework: which key of the keyboard (CKeySpec's
// virtual keys, by physical position), the Mac Roman character it typed,
// and the key event record the event loop reads.
//
// On this platform the key code in a key event's message is the virtual
// key itself, so turning a key message back into a virtual key needs no
// table. Physical positions come from the X11 key code when the platform
// reports one (xcb); otherwise (offscreen, synthetic events) from the key
// that Qt names, placed where a PC keyboard has it.
//
// Ctrl is the command key, Alt the option key, Meta the control key.

#include <QString>
#include <QtCore/qnamespace.h>

#include <cstdint>

#include "Core/Interface/EventQueue.h"
#include "Core/Interface/PortUserio.h"

class QKeyEvent;

namespace NSRavlin {

// By X11 key code (evdev code + 8); kUnknownKey for codes of no key here.
CKeySpec::EVirtualKey VirtualKeyFromX11KeyCode(uint32_t keyCode);
// By Qt's key name; keypad keys carry Qt::KeypadModifier.
CKeySpec::EVirtualKey VirtualKeyFromQtKey(int qtKey, Qt::KeyboardModifiers modifiers);

// The Mac Roman character a key typed; with the command key held, the
// character of the key itself (so that Ctrl+O reads as 'o'); control
// characters for the editing and arrow keys; 0 when none.
char CharacterFromQtKey(int qtKey, const QString& text, Qt::KeyboardModifiers modifiers);

// Shift, Ctrl, Alt, Meta and the lock keys alone are no key events here.
bool IsModifierOnlyQtKey(int qtKey);

// A key event record (key down, auto-key or key up) from Qt's key data.
// `x11KeyCode` is 0 when the platform gives none.
EventRecord MakeKeyEventRecord(uint16_t what, int qtKey, const QString& text,
                               Qt::KeyboardModifiers modifiers, uint32_t x11KeyCode);
// The same from a Qt key event; false for events that are no key events
// here (modifier keys alone, auto-repeated releases).
bool KeyEventRecordFromQt(const QKeyEvent* qtEvent, bool release, bool x11, EventRecord* record);

}  // namespace NSRavlin
