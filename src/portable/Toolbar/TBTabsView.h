#pragma once
// The module palette: a row of tabs, one per module category, over one
// strip of module buttons per tab. It only shows and reports: a pressed
// button becomes a one-shot request that the toolbar reads during the
// set-up pass the press started, and starts the module drag from.

#include <cstdint>
#include <string>

#include "Core/Interface/View.h"
#include "portable/Toolbar/TabBarView.h"
#include "portable/Toolbar/TabScrollView.h"

class CTabButton;

class CTBTabsView : public NSRavlin::CGroupView {
 public:
  static constexpr int16_t kWidth = 430;
  static constexpr int16_t kHeight = 42;
  static constexpr int16_t kTabHeight = 16;
  static constexpr int16_t kStripTop = 17;
  static constexpr int16_t kStripHeight = 22;

  explicit CTBTabsView(NSRavlin::CGroupView* parent);
  ~CTBTabsView() override;

  void CreateTab(const std::string& name);
  void CreateButtonOnFocusedTab(uint16_t type, uint32_t icon, const std::string& hint);
  void CreateSpacingOnFocusedTab();
  bool GetRequestedChange(CTabButton*& button);
  void RequestValue(CTabButton* button);

  CTabBarView& GetTabBar() { return fTabView; }
  CTabScrollView& GetButtonStack() { return fBtnView; }

  void MouseEntered() override;
  void MouseExited() override;
  void Draw() override;
  void HandleChangeRequests() override;
  void PositionSubViews() override;

 private:
  CTabScrollView fBtnView;
  CTabBarView fTabView;
  CTabButton* fRequestedBtnPtr = nullptr;
  bool fRequestChangeFlag = false;
  // Mouse-entered and -exited events reach the framework only while set.
  bool fIsEnabled = true;
};
