/*
 * Turns levels into bars cut from one bitmap sheet. SetValue stores a level, requests a redraw if
 * it changed and reports full scale to SetClipped. Draw then splits the bar into a lit and an
 * unlit strip. The clip meter also keeps a lamp that SetClipped lights and Idle puts out.
 */
#include "portable/Panel/PanelMeter.h"

#include "Core/Graphics/Canvas.h"
#include "Core/Foundation/Debug.h"
#include "Core/Foundation/Timer.h"

using namespace NSRavlin;

CPnlVUMeterABC::CPnlVUMeterABC(CGroupView* parent, int x, int y) : CPnlCustom(parent, x, y, 1) {
  SetSize(kWidth, kHeight);
  if (auto* blink = dynamic_cast<CBlinkContainerInterface*>(parent)) blink->AddBlinkCount(2);
  else _Assert("PanelMeter", __LINE__);
}

void CPnlVUMeterABC::SetValue(short level) {
  if (level != fValue) {
    fValue = level;
    Invalidate(true);
  }
  // Runs for an unchanged level too, so a lasting overload keeps restarting the lamp's hold time.
  if (level >= kFullScale) SetClipped(1);
}

void CPnlVUMeterABC::DrawStrip(CABCCanvas& canvas, int16_t at, int16_t sheetX, int16_t row, int16_t width) {
  if (width <= 0) return;
  const CLocalRect r = GetRect();
  canvas.DrawBitmap(static_cast<int16_t>(r.fLeft + at), r.fTop, TBitmapID(kSheet), sheetX, row, width, kHeight);
}

void CPnlClipVUMeter::SetClipped(short clipped) {
  // Zero does not put the lamp out; that is left to Idle.
  if (clipped == 0) return;
  fClipStartTime = CTimer::GetSystemMS();
  if (!fIsClipped) {
    fIsClipped = true;
    Invalidate(true);
  }
}

void CPnlClipVUMeter::Idle() {
  CPnlVUMeterABC::Idle();
  if (fIsClipped && fValue < kFullScale && IsTimeAfter(CTimer::GetSystemMS(), TimePlus(fClipStartTime, fClipDelay))) {
    fIsClipped = false;
    Invalidate(true);
  }
}

void CPnlClipVUMeter::Draw() {
  CCanvas canvas(GetCanvasSpec());
  if (fValue >= kFullScale) {
    DrawStrip(canvas, 0, 0, kClipLitRow, kLevelWidth);
  } else {
    // Level 64 gives 64 * 92 / 127 = 46: 46 lit pixels, then 46 unlit. Negative levels count as 0.
    const int16_t w = static_cast<int16_t>(fValue < 0 ? 0 : fValue * kLevelWidth / kFullScale);
    DrawStrip(canvas, 0, 0, kClipLitRow, w);
    DrawStrip(canvas, w, w, kClipUnlitRow, static_cast<int16_t>(kLevelWidth - w));
  }
  DrawStrip(canvas, kLampX, kLampX, fIsClipped ? kClipLitRow : kClipUnlitRow, kLampWidth);
}

void CPnlCompMeter::Draw() {
  CCanvas canvas(GetCanvasSpec());
  if (fValue >= kFullScale) {
    DrawStrip(canvas, 0, 0, kLitRow, kWidth);
    return;
  }
  // Level 32 gives w = 25: 75 unlit pixels, then 25 lit ones from x = 75.
  const int16_t w = static_cast<int16_t>(fValue < 0 ? 0 : fValue * kWidth / kFullScale);
  DrawStrip(canvas, 0, 0, kUnlitRow, static_cast<int16_t>(kWidth - w));
  DrawStrip(canvas, static_cast<int16_t>(kWidth - w), static_cast<int16_t>(kWidth - w), kLitRow, w);
}

void CPnlVUMeter::Draw() {
  CCanvas canvas(GetCanvasSpec());
  if (fValue >= kFullScale) {
    DrawStrip(canvas, 0, 0, kLitRow, kWidth);
    return;
  }
  const int16_t w = static_cast<int16_t>(fValue < 0 ? 0 : fValue * kWidth / kFullScale);
  DrawStrip(canvas, 0, 0, kLitRow, w);
  DrawStrip(canvas, w, w, kUnlitRow, static_cast<int16_t>(kWidth - w));
}
