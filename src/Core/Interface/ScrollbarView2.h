#pragma once
// A scroll bar that shows one scrollable axis (a CDimensionState): a data
// range, its visible part and a step, with a proportional thumb and 32-bit
// values. Requests carry the whole state the user asked for.

#include "Core/Foundation/Dimension.h"
#include "Core/Interface/ScrollbarBase.h"

namespace NSRavlin {

class CScrollBarView2 : public CScrollBarBase {
 public:
  CScrollBarView2(CGroupView* parent, EDirection direction);
  CScrollBarView2(CGroupView* parent, const CDialogItemInfo* item, EDirection direction);
  ~CScrollBarView2() override;

  void UpdateGraphics() override;

  // Shown at the next update pass.
  void SetDimState(const CDimensionState& state) { fDimensionState = state; }
  const CDimensionState& GetDimState() const { return fDimensionState; }
  void RequestChange(const CDimensionState& state);
  // True once per request, with the state asked for.
  bool GetRequestedChange(CDimensionState& state);

  void RequestLineUp() override;
  void RequestLineDown() override;
  void RequestPageUp() override;
  void RequestPageDown() override;
  void RequestTop() override;
  // The last visible start: the end of the range in view.
  void RequestBottom() override;
  void RequestPosition(int32_t pos);

  bool IsBigEnough() const override;

 protected:
  void RequestThumbPosition() override;
  bool RequestWheel(int32_t pixels) override;

 private:
  CDimensionState fDimensionState;
  bool fRequestChangeFlag = false;
  CDimensionState fRequestedDimensionState;
};

}  // namespace NSRavlin
