#pragma once
// What the browser's list and tree rows share: their height and font, where
// a row goes, and how its text is drawn.

#include <cstdint>
#include <string>

#include "Core/Graphics/FontSpec.h"
#include "Core/Foundation/Rect.h"

class CCanvasEx;

constexpr int16_t kListRowHeight = 19;
inline const NSRavlin::CFontSpec kListViewFont("Geneva", 10);

namespace BrowserRows {

// The rectangle of a row whose top lies `top` pixels below `inner`'s top
// (32-bit, since long lists pass the 16-bit pixel range). A row that
// cannot be placed in 16-bit coordinates is parked out of view, so that no
// far row wraps around into the visible part.
NSRavlin::CLocalRect PlaceRow(const NSRavlin::CLocalRect& inner, int32_t innerTop, int32_t top);

// The inner top of a scroll view in 32 bits: its outer top less the
// offset its content is shown for.
int32_t InnerTop(int16_t outerTop, int32_t shownOffset);

// The row's text `indent` pixels right of the row's inner rectangle I: a
// box from I.top + 2 to I.bottom - 3 as wide as the text plus 2, black
// with white text when selected, else black text; then a white line at
// the bottom of I.
void DrawRowText(CCanvasEx& canvas, const NSRavlin::CLocalRect& inner, int16_t indent,
                 const std::string& text, bool selected);

// The text box DrawRowText fills for a selected row.
NSRavlin::CLocalRect TextRect(CCanvasEx& canvas, const NSRavlin::CLocalRect& inner, int16_t indent,
                              const std::string& text);

}  // namespace BrowserRows
