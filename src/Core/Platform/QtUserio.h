#pragma once
// Qt's side of the input descriptions: how Qt's modifier state becomes the
// framework's modifier bits. Ctrl is the command key, Alt the option key and
// Meta the control key; Qt reports no caps lock.

#include <QtCore/qnamespace.h>

#include <cstdint>

namespace NSRavlin {

// The platform modifier bits (CModifierKeyStatus::kMac...KeyBit) of a Qt
// modifier state.
uint16_t MacModifiersFromQt(Qt::KeyboardModifiers modifiers);

// The live mouse position and modifier keys are read from the display once
// per turn of the event loop: each reading is a round trip to the X server,
// and an idle pass asks for them in every view. Whatever delivers input
// (the event wait, a tracking loop) forgets them after letting Qt run.
void MacForgetLiveInputState();

}  // namespace NSRavlin
