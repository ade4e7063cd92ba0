#pragma once
// A row of tabs side by side, one selected. A click on another tab is
// reported to the owner through the one-shot request; the owner decides
// whether it becomes the selected one (SetValue).

#include <cstdint>
#include <string>

#include "Core/Interface/View.h"

class CTabBarView : public NSRavlin::CGroupView {
 public:
  CTabBarView(NSRavlin::CGroupView* parent, bool nativeLook);
  ~CTabBarView() override;

  void CreateTab(const std::string& name);
  uint8_t GetSelectedTabID() const { return static_cast<uint8_t>(fValue); }
  void TabClicked(uint8_t id);
  void RequestValue(uint8_t id);
  bool GetRequestedChange(int16_t& index);
  void SetValue(int16_t index) { fValue = index; }
  uint8_t CountTabs() const { return fTabCount; }

  void Draw() override;
  void PositionSubViews() override;

 private:
  uint8_t fTabCount = 0;
  int16_t fValue = 0;
  int16_t fRequestedValue = 0;
  bool fRequestChangeFlag = false;
  const bool fNativeLook;
};
