#pragma once
// A group view whose content is shifted by a vertical and a horizontal
// offset. Changing an offset draws nothing: the next UpdateGraphics moves
// the pixels once, by the whole change, and only the uncovered strip is
// drawn again.
//
// Offsets are 32-bit data units. By default they are applied to pixels as
// signed 16-bit values: a shift is the low 16 bits of the difference of two
// offsets. A view made with kOffsetsFromCorner instead keeps its offsets at
// 0 or more and scrolls by their whole 32-bit change, for content reaching
// past 16-bit view coordinates. Either way an edge moved by an offset keeps
// the low 16 bits of the result.

#include <cstdint>

#include "Core/Foundation/Dimension.h"
#include "Core/Interface/View.h"

namespace NSRavlin {

class CScrollView : public CGroupView {
 public:
  // What an offset may be and how a change of it moves the pixels.
  enum EOffsetMode : uint8_t {
    kWrappingOffsets = 0,   // any value, starting at the lowest; shifts in 16 bits
    kOffsetsFromCorner = 1  // 0 or more, starting at 0; shifts in 32 bits
  };

  explicit CScrollView(CGroupView* superView);

  void SetVerticalOffset(int32_t offset) { fVerticalDimension.SetVisibleStart(LimitOffset(offset)); }
  void SetHorisontalOffset(int32_t offset) { fHorizontalDimension.SetVisibleStart(LimitOffset(offset)); }
  int32_t GetVerticalOffset() const { return fVerticalDimension.GetVisibleStart(); }
  int32_t GetHorisontalOffset() const { return fHorizontalDimension.GetVisibleStart(); }
  // The offsets the content is shown and placed for; they follow the set
  // ones at the next UpdateGraphics.
  int32_t GetShownVerticalOffset() const { return fShownVerticalOffset; }
  int32_t GetShownHorisontalOffset() const { return fShownHorisontalOffset; }
  void SetVerticalDimState(const CDimensionState& state) { fVerticalDimension.SetDimState(state); }
  CDimensionState GetVerticalDimState() const { return fVerticalDimension.GetDimState(); }
  void SetHorizontalDimState(const CDimensionState& state) { fHorizontalDimension.SetDimState(state); }
  CDimensionState GetHorizontalDimState() const { return fHorizontalDimension.GetDimState(); }

  // Around the pixel move of a scroll, once the views are placed for the
  // new offsets (overlays drawn over the content go off and on again);
  // nothing here.
  virtual void PreScroll();
  virtual void PostScroll();

  // The outer rectangle extended up and left by the shown offsets: content
  // at (x, y) shows at (outer left - offset + x, outer top - offset + y).
  CLocalRect GetInnerRect() const override;
  void Draw() override;
  void UpdateGraphics() override;

 protected:
  CScrollView(CGroupView* superView, EOffsetMode mode);

  // The low 16 bits of a - b, as a signed pixel distance.
  static int16_t Low16(int32_t a, int32_t b) {
    return static_cast<int16_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
  }
  // For a subclass's own steps, which may pass through values the public
  // setters would not take.
  void SetOffsetsUnlimited(int32_t horisontal, int32_t vertical);
  void SetShownOffsets(int32_t horisontal, int32_t vertical);
  // Moves the pixels of the whole view by (dx, dy) and invalidates what
  // comes into view.
  virtual void ScrollPixels(CABCWindow& window, int16_t dx, int16_t dy);

 private:
  int32_t LimitOffset(int32_t offset) const {
    return fOffsetMode == kOffsetsFromCorner && offset < 0 ? 0 : offset;
  }
  // The change from the shown offset to the set one; 0 means nothing moves.
  int64_t OffsetShift(int32_t offset, int32_t shown) const;

  CDimension fVerticalDimension;
  CDimension fHorizontalDimension;
  int32_t fShownHorisontalOffset = 0;
  int32_t fShownVerticalOffset = 0;
  EOffsetMode fOffsetMode;
};

}  // namespace NSRavlin
