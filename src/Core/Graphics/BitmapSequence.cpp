/*
 * Computes frame rectangles from the index by arithmetic alone, without touching the bitmap.
 */
#include "Core/Graphics/BitmapSequence.h"

#include "Core/Graphics/GraphicDebug.h"

namespace NSRavlin {

CRect CABCBitmapSequence::GetFrameRect(int16_t, int16_t, uint16_t) const { return CRect(); }

CRect CBitmapSequence::GetFrameRect(int16_t sequenceWidth, int16_t sequenceHeight,
                                    uint16_t frameIndex) const {
  GRAPHIC_REQUIRE(frameIndex < fFrames);
  if (fFrames == 0) return CRect();
  // The added 1 stands for the gap missing after the last frame: width 99 with 4 frames gives 100
  // / 4 - 1 = 24, so frame 2 spans 50 to 74.
  const int frameWidth = (sequenceWidth + 1) / fFrames - 1;
  const int left = frameIndex * (frameWidth + 1);
  return CRect(static_cast<int16_t>(left), 0, static_cast<int16_t>(left + frameWidth),
               sequenceHeight);
}

CRect CFilmStrip::GetFrameRect(int16_t, int16_t, uint16_t frameIndex) const {
  GRAPHIC_REQUIRE(frameIndex < fFrames);
  // With offset 10 and height 20, frame 2 starts at 10 + 2 * 36 = 82.
  const int top = fFrameOffsetY + frameIndex * (fFrameHeight + 16);
  return CRect(fFrameOffsetX, static_cast<int16_t>(top),
               static_cast<int16_t>(fFrameOffsetX + fFrameWidth),
               static_cast<int16_t>(top + fFrameHeight));
}

}  // namespace NSRavlin
