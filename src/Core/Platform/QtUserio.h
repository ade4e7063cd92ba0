#pragma once
// Qt's side of the input descriptions: how Qt's modifier state becomes the
// framework's modifier bits. Ctrl is the command key, Alt the option key and
// Meta the control key; Qt reports no caps lock.

#include <QtCore/qnamespace.h>

#include <cstdint>

class QPoint;

namespace NSRavlin {

// The platform modifier bits (CModifierKeyStatus::kMac...KeyBit) of a Qt
// modifier state.
uint16_t MacModifiersFromQt(Qt::KeyboardModifiers modifiers);

// The live mouse position and modifier keys are read from the display once
// per turn of the event loop: each reading is a round trip to the X server,
// and an idle pass asks for them in every view. Whatever delivers input
// (the event wait, a tracking loop) forgets them after letting Qt run.
void MacForgetLiveInputState();
// A mouse event carries the pointer and modifier keys as they were when it
// happened: once such events are watched, a turn in which one was delivered
// starts from what the last one said, and asks the display only for what
// a key event since may have changed.
void MacWatchInputEvents(bool watch);
// Where the last mouse event delivered (to any object) said the pointer
// was; false before the first one or while events are not watched. While
// a button is held the pointer is grabbed and every move comes as an
// event: this is then where the pointer is, without asking the display.
bool MacLastMouseEventPosition(QPoint* global);

}  // namespace NSRavlin
