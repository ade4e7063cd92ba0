#pragma once
// Radio buttons and the group that holds them. A button's position is its
// index in the group's sub-view list (the order of adding). The selection
// always comes from the owner (SetPos); a click on another button requests
// it, and the group never moves the selection by itself.

#include "Core/Interface/NativeControlView.h"

namespace NSRavlin {

class CRadioButtonGroupView;

class CRadioButtonView : public CNativeControlView {
 public:
  static constexpr int16_t kHeight = 16;

  CRadioButtonView(CRadioButtonGroupView* group, const char* title);
  CRadioButtonView(CRadioButtonGroupView* group, int32_t stringID);  // up to 64 characters
  CRadioButtonView(CRadioButtonGroupView* group, const CDialogItemInfo* item);  // 16 high
  ~CRadioButtonView() override;

  void UpdateGraphics() override;
  void PositionChanged(const CLocalRect* oldRect, const CLocalRect* newRect) override;
  void MacControlClicked(int16_t part) override;

  // Asks the group for this button's position.
  void RequestChange();
  CRadioButtonGroupView* GetRadioButtonGroup() const;
  bool IsChecked() const { return fCheckedFlag; }
  void Check(bool checked) { fCheckedFlag = checked; }

 private:
  void Build(const char* title, const CLocalRect& viewRect);

  bool fCheckedFlag = false;
  [[maybe_unused]] bool fRequestChangeFlag = false;  // requests go to the group
};

class CRadioButtonGroupView : public CGroupView {
 public:
  explicit CRadioButtonGroupView(CGroupView* parent);
  ~CRadioButtonGroupView() override;

  void UpdateGraphics() override;
  void RemoveSubView(CView* view) override;

  int16_t GetCount() const { return static_cast<int16_t>(CountSubViews()); }
  void SetPos(int16_t pos);
  int16_t GetPos() const { return fSelectedPos; }
  // Requests a position unless it is the one already requested or
  // selected.
  void RequestChange(int16_t pos);
  // True once per request, with the requested position.
  bool GetRequestedChange(int16_t* pos);
  int16_t RadioButtonToPos(CRadioButtonView* button) const;  // -1 when not in the group
  CRadioButtonView* PosToRadioButton(int16_t pos) const;     // null when none
  // The group takes the union of its buttons' rectangles.
  void AutoPositionToSubViews();

  int16_t GetRequestedPosField() const { return fRequestedPos; }
  int16_t GetShownPos() const { return fShownPos; }

 private:
  int16_t fRequestedPos = 0;
  int16_t fShownPos = -1;
  int16_t fSelectedPos = 0;
  bool fRequestChangeFlag = false;
};

}  // namespace NSRavlin
