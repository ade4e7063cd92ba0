#pragma once
// A check box. A click only requests a change; the owner flips its own
// model value (to the opposite of IsChecked) and sets it with Check in
// SetupState, and the box shows it after the update pass.

#include "Core/Interface/NativeControlView.h"

namespace NSRavlin {

class CCheckBoxView : public CNativeControlView {
 public:
  static constexpr int16_t kHeight = 16;

  CCheckBoxView(CGroupView* parent, const char* title);
  CCheckBoxView(CGroupView* parent, int32_t stringID);  // title up to 64 characters
  CCheckBoxView(CGroupView* parent, const CDialogItemInfo* item);  // a check-box item 16 high
  ~CCheckBoxView() override;

  void UpdateGraphics() override;
  void PositionChanged(const CLocalRect* oldRect, const CLocalRect* newRect) override;
  void MacControlClicked(int16_t part) override;

  void RequestChange();
  // True once per request, only during the passes the request runs.
  bool GetRequestedChange();
  bool IsChecked() const { return fCheckedFlag; }
  // Stores the state; it shows at the next update pass.
  void Check(bool checked) { fCheckedFlag = checked; }

 private:
  void Build(const char* title, const CLocalRect& viewRect);

  char fTitleString[64 + 1] = {};
  bool fCheckedFlag = false;
  bool fRequestChangeFlag = false;
};

}  // namespace NSRavlin
