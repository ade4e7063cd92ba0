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

}  // namespace NSRavlin
