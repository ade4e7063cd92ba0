#pragma once
// A push button. A click requests an action once; the owner reads it with
// IsActionRequested in its HandleChangeRequests.

#include "Core/Interface/NativeControlView.h"

namespace NSRavlin {

class CPushButtonView : public CNativeControlView {
 public:
  // The view extends 3 pixels beyond its 20-pixel control on every side.
  static constexpr int16_t kBorder = 3;
  static constexpr int16_t kHeight = 26;

  CPushButtonView(CGroupView* parent, const char* title);
  CPushButtonView(CGroupView* parent, int32_t stringID);  // title up to 64 characters
  // A push-button item 20 high; the view is the item grown by 3.
  CPushButtonView(CGroupView* parent, const CDialogItemInfo* item);
  ~CPushButtonView() override;

  void UpdateGraphics() override;
  void PositionChanged(const CLocalRect* oldRect, const CLocalRect* newRect) override;
  CLocalRect GetUsedRectangle() override;
  void MacControlClicked(int16_t part) override;

  void RequestChange();
  // True once per request, only during the passes the request runs.
  bool IsActionRequested();
  // Presses the button from the keyboard: only when `push` and enabled.
  void Push(bool push);
  void SetDefault(bool isDefault);
  bool IsDefault() const { return fDefaultFlag; }
  void SetTitle(const char* title);
  void SetTitle(int32_t stringID);
  void GetTitle(char* out) const;  // 256 bytes

 private:
  void Build(const char* title, const CLocalRect& viewRect);

  bool fDefaultFlag = false;
  bool fActionRequestFlag = false;
};

}  // namespace NSRavlin
