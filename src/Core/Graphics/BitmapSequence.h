#pragma once
// The frames of an animation or a multi-state control kept in one cached
// bitmap: a sequence answers where frame n lies.

#include <cstdint>

#include "Core/Graphics/BitmapID.h"
#include "Core/Foundation/Rect.h"

namespace NSRavlin {

class CABCBitmapSequence {
 public:
  CABCBitmapSequence(TBitmapID bitmapID, uint16_t frames) : fFrames(frames), fBitmapID(bitmapID) {}
  virtual ~CABCBitmapSequence() = default;
  // The base has no frames: (0, 0, 0, 0).
  virtual CRect GetFrameRect(int16_t sequenceWidth, int16_t sequenceHeight,
                             uint16_t frameIndex) const;
  uint16_t GetFrameCount() const { return fFrames; }
  TBitmapID GetBitmapID() const { return fBitmapID; }

 protected:
  uint16_t fFrames;
  TBitmapID fBitmapID;
};

// Frames side by side with one-pixel gaps.
class CBitmapSequence : public CABCBitmapSequence {
 public:
  CBitmapSequence(TBitmapID bitmapID, uint16_t frames) : CABCBitmapSequence(bitmapID, frames) {}
  CRect GetFrameRect(int16_t sequenceWidth, int16_t sequenceHeight,
                     uint16_t frameIndex) const override;
};

// Frames stacked downwards with 16-pixel gaps, from an offset.
class CFilmStrip : public CBitmapSequence {
 public:
  CFilmStrip(TBitmapID bitmapID, uint16_t frames, int16_t offsetX, int16_t offsetY,
             int16_t frameWidth, int16_t frameHeight)
      : CBitmapSequence(bitmapID, frames),
        fFrameOffsetX(offsetX),
        fFrameOffsetY(offsetY),
        fFrameWidth(frameWidth),
        fFrameHeight(frameHeight) {}
  CRect GetFrameRect(int16_t sequenceWidth, int16_t sequenceHeight,
                     uint16_t frameIndex) const override;

 private:
  int16_t fFrameOffsetX;
  int16_t fFrameOffsetY;
  int16_t fFrameWidth;
  int16_t fFrameHeight;
};

}  // namespace NSRavlin
