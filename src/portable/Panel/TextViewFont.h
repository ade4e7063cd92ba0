#pragma once
// The font a text field (CTextViewGUI) draws a text with: the field's own
// size, or a size smaller, down to kSmallestTextViewSize, where the text
// would not fit between the frame lines, so that a read-out keeps its unit.

#include <cstdint>
#include <string>

#include "Core/Graphics/FontSpec.h"
#include "Core/Foundation/Rect.h"

namespace NSRavlin {
class CABCCanvas;
}

constexpr unsigned char kSmallestTextViewSize = 9;

NSRavlin::CFontSpec TextViewFontFor(NSRavlin::CABCCanvas& canvas, const std::string& text,
                                    const NSRavlin::CLocalRect& field);
// The room a text has in a field: the field less its frame.
inline int16_t TextViewRoom(const NSRavlin::CLocalRect& field) { return static_cast<int16_t>(field.GetWidth() - 3); }
