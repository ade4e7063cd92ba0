/*
 * Draws bevels as light and dark lines along a rectangle's edges; swapping the two colours turns a
 * raised frame into a sunken one. The named frames choose the colours and leave the lines to
 * DrawMetallicFrame, and the thick and button styles add a second ring inside the first. Apart
 * from the three plain frames, the public functions check in debug builds, before and after
 * drawing, that the canvas' proxy agrees with its port.
 */
#include "Core/Graphics/GraphicUtils.h"

#include "Core/Graphics/Canvas.h"
#include "Core/Graphics/GraphicDebug.h"

namespace NSRavlin {

namespace {

// A null canvas counts as out of sync, so debug builds report it even where the function then
// returns quietly.
bool InSync(CABCCanvas* canvas) {
  return canvas != nullptr && canvas->GetProxy() != nullptr && canvas->GetProxy()->DebugIsInSync();
}

// Works on a copy, so the caller's rectangle stays as it was. The pointer is not checked here;
// callers test it first.
CLocalRect Shrunk(const CLocalRect* r) {
  CLocalRect inner = *r;
  inner.Shrink(1);
  return inner;
}

}  // namespace

void DrawMetallicFrame(CABCCanvas* canvas, const CLocalRect* r, CRGBColor topLeftColor,
                       CRGBColor bottomRightColor) {
  if (canvas == nullptr || r == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  // Right and bottom lie just outside the rectangle, hence the - 1 below. For 0,0,10,10 the first
  // colour runs from (0,0) to (9,0) and to (0,9); the second runs from (1,9) to (9,9) and up to
  // (9,1), staying clear of the corners where the first two lines end.
  const int16_t l = r->fLeft, t = r->fTop, rt = r->fRight, b = r->fBottom;
  canvas->DrawLine(l, t, static_cast<int16_t>(rt - 1), t, topLeftColor);
  canvas->DrawLine(l, t, l, static_cast<int16_t>(b - 1), topLeftColor);
  canvas->DrawLine(static_cast<int16_t>(l + 1), static_cast<int16_t>(b - 1),
                   static_cast<int16_t>(rt - 1), static_cast<int16_t>(b - 1), bottomRightColor);
  canvas->DrawLine(static_cast<int16_t>(rt - 1), static_cast<int16_t>(b - 1),
                   static_cast<int16_t>(rt - 1), static_cast<int16_t>(t + 1), bottomRightColor);
}

void DrawInwardMetallicFrame(CABCCanvas* canvas, const CLocalRect* r) {
  DrawMetallicFrame(canvas, r, CRGBColor::GetMetallicShadow(), CRGBColor::GetMetallicLight());
}

void DrawOutwardMetallicFrame(CABCCanvas* canvas, const CLocalRect* r) {
  DrawMetallicFrame(canvas, r, CRGBColor::GetMetallicLight(), CRGBColor::GetMetallicShadow());
}

void DrawThickInwardMetallicFrame(CABCCanvas* canvas, const CLocalRect* r) {
  GRAPHIC_ASSERT(InSync(canvas));
  // Shrunk needs a rectangle. A null canvas is left to DrawMetallicFrame, which asserts and draws
  // nothing.
  if (r == nullptr) return;
  DrawMetallicFrame(canvas, r, CRGBColor::GetMetallicShadow(), CRGBColor::GetMetallicLight());
  CLocalRect inner = Shrunk(r);
  DrawMetallicFrame(canvas, &inner, CRGBColor::kBlack, CRGBColor::GetMetallicBackground());
  GRAPHIC_ASSERT(InSync(canvas));
}

void DrawThickOutwardMetallicFrame(CABCCanvas* canvas, const CLocalRect* r) {
  GRAPHIC_ASSERT(InSync(canvas));
  if (r == nullptr) return;
  DrawMetallicFrame(canvas, r, CRGBColor::GetMetallicBackground(), CRGBColor::kBlack);
  CLocalRect inner = Shrunk(r);
  DrawMetallicFrame(canvas, &inner, CRGBColor::GetMetallicLight(), CRGBColor::GetMetallicShadow());
  GRAPHIC_ASSERT(InSync(canvas));
}

void DrawInwardButtonStyleMetallicFrame(CABCCanvas* canvas, const CLocalRect* r) {
  GRAPHIC_ASSERT(InSync(canvas));
  if (canvas == nullptr || r == nullptr) return;
  // The outer ring is plain black on all four sides; the bevel is the ring inside it.
  canvas->DrawFrame(r, CRGBColor::kBlack);
  CLocalRect inner = Shrunk(r);
  DrawMetallicFrame(canvas, &inner, CRGBColor::GetMetallicShadow(), CRGBColor::GetMetallicLight());
  GRAPHIC_ASSERT(InSync(canvas));
}

void DrawOutwardButtonStyleMetallicFrame(CABCCanvas* canvas, const CLocalRect* r) {
  GRAPHIC_ASSERT(InSync(canvas));
  if (canvas == nullptr || r == nullptr) return;
  canvas->DrawFrame(r, CRGBColor::kBlack);
  CLocalRect inner = Shrunk(r);
  DrawMetallicFrame(canvas, &inner, CRGBColor::GetMetallicLight(), CRGBColor::GetMetallicShadow());
  GRAPHIC_ASSERT(InSync(canvas));
}

void DrawEtchedVerticalLine(CABCCanvas* canvas, int16_t xPos, int16_t y1, int16_t y2) {
  GRAPHIC_ASSERT(InSync(canvas));
  if (canvas == nullptr) return;
  canvas->DrawVerticalLine(xPos, y1, y2, CRGBColor::kDarkGray);
  GRAPHIC_ASSERT(InSync(canvas));
}

void DrawEtchedHorizontalLine(CABCCanvas* canvas, int16_t yPos, int16_t x1, int16_t x2) {
  GRAPHIC_ASSERT(InSync(canvas));
  if (canvas == nullptr) return;
  // The canvas takes the y position between the two x values, whereas this function takes it
  // first.
  canvas->DrawHorizontalLine(x1, yPos, x2, CRGBColor::kDarkGray);
  GRAPHIC_ASSERT(InSync(canvas));
}

}  // namespace NSRavlin
