#pragma once
// A group view whose content is shifted by a vertical and a horizontal
// offset. Changing an offset draws nothing: the next UpdateGraphics moves
// the pixels once, by the whole change, and only the uncovered strip is
// drawn again.
//
// Offsets are 32-bit data units applied to pixels as signed 16-bit values:
// a shift is the low 16 bits of the difference of two offsets, and an edge
// moved by an offset keeps the low 16 bits of the result.

#include <cstdint>

#include "Core/Foundation/Dimension.h"
#include "Core/Interface/View.h"

namespace NSRavlin {

class CScrollView : public CGroupView {
 public:
  explicit CScrollView(CGroupView* superView);

  void SetVerticalOffset(int32_t offset) { fVerticalDimension.SetVisibleStart(offset); }
  void SetHorisontalOffset(int32_t offset) { fHorizontalDimension.SetVisibleStart(offset); }
  int32_t GetVerticalOffset() const { return fVerticalDimension.GetVisibleStart(); }
  int32_t GetHorisontalOffset() const { return fHorizontalDimension.GetVisibleStart(); }
  // The vertical offset the content is shown and placed for; it follows
  // the set one at the next UpdateGraphics.
  int32_t GetShownVerticalOffset() const { return fShownVerticalOffset; }
  void SetVerticalDimState(const CDimensionState& state) { fVerticalDimension.SetDimState(state); }
  CDimensionState GetVerticalDimState() const { return fVerticalDimension.GetDimState(); }
  void SetHorizontalDimState(const CDimensionState& state) { fHorizontalDimension.SetDimState(state); }
  CDimensionState GetHorizontalDimState() const { return fHorizontalDimension.GetDimState(); }

  // The outer rectangle extended up and left by the shown offsets: content
  // at (x, y) shows at (outer left - offset + x, outer top - offset + y).
  CLocalRect GetInnerRect() const override;
  void Draw() override;
  void UpdateGraphics() override;

 private:
  CDimension fVerticalDimension;
  CDimension fHorizontalDimension;
  int32_t fShownHorisontalOffset = 0;
  int32_t fShownVerticalOffset = 0;
};

}  // namespace NSRavlin
