#pragma once
// A scroll bar that shows one scrollable axis (a CDimensionState): a data
// range, its visible part and a step, with a proportional thumb and 32-bit
// values. Requests carry the whole state the user asked for.

#include "Core/Dimension.h"
#include "Core/NativeControlView.h"

namespace NSRavlin {

class CScrollBarView2 : public CNativeControlView {
 public:
  enum EDirection : uint8_t { kVertical = 0, kHorizontal = 1 };

  CScrollBarView2(CGroupView* parent, EDirection direction);
  CScrollBarView2(CGroupView* parent, const CDialogItemInfo* item, EDirection direction);
  ~CScrollBarView2() override;

  void Draw() override;
  void UpdateGraphics() override;
  void PositionChanged(const CLocalRect* oldRect, const CLocalRect* newRect) override;
  void MacActionCallback(int16_t part) override;

  // Shown at the next update pass.
  void SetDimState(const CDimensionState& state) { fDimensionState = state; }
  const CDimensionState& GetDimState() const { return fDimensionState; }
  void RequestChange(const CDimensionState& state);
  // True once per request, with the state asked for.
  bool GetRequestedChange(CDimensionState& state);

  void RequestLineUp();
  void RequestLineDown();
  void RequestPageUp();
  void RequestPageDown();
  void RequestTop();
  // The last visible start: the end of the range in view.
  void RequestBottom();
  void RequestPosition(int32_t pos);
  void RequestFromKeySpec(const CKeySpec* key);

  bool IsBigEnough() const;
  EDirection GetDirection() const { return fDirection; }

  static int16_t GetSystemScrollBarWidth() { return 15; }
  static int16_t GetSystemScrollBarHeight() { return 15; }
  static int16_t GetSystemMinScrollBarWidth() { return 48; }
  static int16_t GetSystemMinScrollBarHeight() { return 48; }

 private:
  void Build(const CLocalRect& controlRect);

  CDimensionState fDimensionState;
  EDirection fDirection;
  bool fRequestChangeFlag = false;
  CDimensionState fRequestedDimensionState;
};

}  // namespace NSRavlin
