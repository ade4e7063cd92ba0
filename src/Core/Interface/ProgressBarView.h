#pragma once
// A progress bar showing 0 to 1000, or an indeterminate (moving) state.

#include "Core/Interface/NativeControlView.h"

namespace NSRavlin {

// The thickness of the platform control, the height of a progress item in
// a dialog layout, and the margin between the 16-pixel view and the
// control.
extern const int16_t kMacProgressBarThickness;
extern const int16_t kMacProgressBarResourceThickness;
extern const int16_t kMacProgressBarBorder;

class CProgressBarView : public CNativeControlView {
 public:
  static constexpr uint16_t kIndeterminate = 6666;
  static constexpr int16_t kHeight = 16;

  explicit CProgressBarView(CGroupView* parent);
  // An item 12 high; the view is the item grown by 2 on every side.
  CProgressBarView(CGroupView* parent, const CDialogItemInfo* item);
  ~CProgressBarView() override;

  void UpdateGraphics() override;
  void PositionChanged(const CLocalRect* oldRect, const CLocalRect* newRect) override;
  CLocalRect GetUsedRectangle() override;

  // 0 to 1000, or kIndeterminate; shown at the next update pass.
  void SetPos(uint16_t pos);
  uint16_t GetPos() const { return fPos; }

 private:
  void Build(const CLocalRect& viewRect);

  uint16_t fPos = 0;
};

}  // namespace NSRavlin
