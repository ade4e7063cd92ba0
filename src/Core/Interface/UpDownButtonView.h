#pragma once
// Little arrows beside a number field. They hold no value: each press of
// an arrow, and each repeat while it is held, requests +1 or -1 that the
// owner adds to its own value.

#include "Core/Interface/NativeControlView.h"

namespace NSRavlin {

class CUpDownButtonView : public CNativeControlView {
 public:
  static constexpr int16_t kWidth = 13;
  static constexpr int16_t kHeight = 24;

  explicit CUpDownButtonView(CGroupView* parent);
  // A user item exactly 13 wide and 24 high.
  CUpDownButtonView(CGroupView* parent, const CDialogItemInfo* item);
  ~CUpDownButtonView() override;

  void Draw() override;
  void UpdateGraphics() override;
  void PositionChanged(const CLocalRect* oldRect, const CLocalRect* newRect) override;
  void MacActionCallback(int16_t part) override;

  void RequestChange(int16_t delta);
  // True once per request, with +1 or -1.
  bool GetRequestedChange(int16_t* delta);
  int16_t GetRequestedDeltaField() const { return fRequestedChangeDelta; }

 private:
  void Build(const CLocalRect& rect);

  int16_t fRequestedChangeDelta = 0;
  bool fRequestChangeFlag = false;
};

}  // namespace NSRavlin
