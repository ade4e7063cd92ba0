/*
 * Border and separator drawing that works through the canvas passed in and keeps nothing between
 * calls.
 */
#pragma once
// Bevelled metallic frames and etched separator lines.

#include <cstdint>

#include "Core/Graphics/RGBColor.h"
#include "Core/Foundation/Rect.h"

namespace NSRavlin {

class CCanvas;
class CABCCanvas;

// The first colour goes to the top and left edges, the second to the bottom and right. The lines
// stay inside r: one from 0 to 10 is drawn on columns 0 to 9.
void DrawMetallicFrame(CABCCanvas* canvas, const CLocalRect* r, CRGBColor topLeftColor,
                       CRGBColor bottomRightColor);
void DrawInwardMetallicFrame(CABCCanvas* canvas, const CLocalRect* r);
void DrawOutwardMetallicFrame(CABCCanvas* canvas, const CLocalRect* r);
void DrawThickInwardMetallicFrame(CABCCanvas* canvas, const CLocalRect* r);
void DrawThickOutwardMetallicFrame(CABCCanvas* canvas, const CLocalRect* r);
void DrawInwardButtonStyleMetallicFrame(CABCCanvas* canvas, const CLocalRect* r);
void DrawOutwardButtonStyleMetallicFrame(CABCCanvas* canvas, const CLocalRect* r);
// The fixed coordinate comes first, then the two ends.
void DrawEtchedVerticalLine(CABCCanvas* canvas, int16_t xPos, int16_t y1, int16_t y2);
void DrawEtchedHorizontalLine(CABCCanvas* canvas, int16_t yPos, int16_t x1, int16_t x2);

}  // namespace NSRavlin
