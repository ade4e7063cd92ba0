#pragma once
// The disclosure triangle of a tree row, over the control manager's
// triangle control: pointing right while closed, down while open. A click
// requests a change and turns the triangle; the row reads the request.

#include <cstdint>

#include "Core/Interface/NativeControlView.h"

class CAutoToggelTriangelView : public NSRavlin::CNativeControlView {
 public:
  static constexpr int16_t kSize = 10;

  // Needs a window: the control is made in it, out of view until placed.
  explicit CAutoToggelTriangelView(NSRavlin::CGroupView* parent);
  ~CAutoToggelTriangelView() override;

  void UpdateGraphics() override;
  void PositionChanged(const NSRavlin::CLocalRect* oldRect, const NSRavlin::CLocalRect* newRect) override;
  void MacControlClicked(int16_t part) override;

  void Check(bool open) { fStatus = open ? 1 : 0; }
  bool GetStatus() const { return fStatus != 0; }
  // True once per request, only during the passes the request runs.
  bool GetRequestedChange();
  void RequestChange();

 private:
  uint8_t fStatus = 0;
  uint8_t fRequestChangeFlag = 0;
};
