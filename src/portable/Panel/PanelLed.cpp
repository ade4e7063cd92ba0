/*
 * Keeps the state of small lamps and paints the bitmap that matches it. SetColor stores the state,
 * GetShownBitmap picks the on or off bitmap from it, and Draw paints the pick. Nothing here asks
 * for a redraw when the state changes.
 */
#include "portable/Panel/PanelLed.h"

#include "Core/Graphics/Canvas.h"
#include "Core/Foundation/Debug.h"

using namespace NSRavlin;

CPnlLed::CPnlLed(CGroupView* parent, int x, int y, uint32_t bitmapOn, uint32_t bitmapOff)
    : CPanelItem(parent, x, y), fBitmapOn(bitmapOn), fBitmapOff(bitmapOff) {
  SetSize(kSize, kSize);
  // The parent has to implement CBlinkContainerInterface; any other parent asserts.
  if (auto* blink = dynamic_cast<CBlinkContainerInterface*>(parent)) blink->AddBlinkCount(1);
  else _Assert("PanelLed", __LINE__);
}

void CPnlLed::Draw() {
  CCanvas canvas(GetCanvasSpec());
  const CLocalRect r = GetRect();
  canvas.DrawBitmap(r.fLeft, r.fTop, GetShownBitmap());
}

CPnlGreenLed::CPnlGreenLed(CGroupView* parent, int x, int y) : CPnlLed(parent, x, y, 212, 217) {}

void CPnlGreenLed::SetColor(ELedColor color) {
  if (color == kLedYellow) _Assert("PanelLed", __LINE__);
  isOn = color != kLedOff;
}

CPnlClipLed::CPnlClipLed(CGroupView* parent, int x, int y) : CPnlLed(parent, x, y, 212, 217) {}

void CPnlClipLed::SetColor(ELedColor color) {
  switch (color) {
    case kLedGreen:
      fBitmapOn = TBitmapID(212);
      break;
    case kLedYellow:
      fBitmapOn = TBitmapID(272);
      break;
    case kLedRed:
      fBitmapOn = TBitmapID(214);
      break;
    default:
      break;  // off keeps the last colour
  }
  // Off needs no bitmap change above, because GetShownBitmap then returns fBitmapOff.
  isOn = color != kLedOff;
}
