#pragma once
// The stack of button strips of the palette, one shown at a time. A button
// press is passed up through the one-shot request.

#include <cstdint>
#include <string>

#include "Core/Interface/PagedGroupView.h"

class CTabButtonBar;
class CTabButton;

class CTabScrollView : public NSRavlin::CPagedGroupView {
 public:
  explicit CTabScrollView(NSRavlin::CGroupView* parent);
  ~CTabScrollView() override;

  // A new strip, which receives the buttons created next.
  void CreateButtonBar();
  void CreateButtonOnFocusedBar(uint16_t type, uint32_t icon, const std::string& hint);
  void CreateSpacingOnFocusedBar();
  void SetTab(int16_t index) { fTab = index; }
  int16_t GetTab() const { return fTab; }
  void ButtonClicked(CTabButton* button);
  void RequestValue(CTabButton* button);
  bool GetRequestedChange(CTabButton*& button);

  uint16_t CountButtonBars() const { return fButtonBarCount; }
  CTabButtonBar* GetButtonBar(uint16_t index) const;

  void Draw() override;
  void SetupState() override;
  void PositionSubViews() override;

 private:
  CTabButton* fRequestedBtnPtr = nullptr;
  bool fRequestChangeFlag = false;
  uint16_t fButtonBarCount = 0;
  CTabButtonBar* fFocusedButtonBar = nullptr;
  int16_t fTab = 0;
  // Differs from fTab at first, so that the first set-up pass shows strip 0.
  int16_t fShownTab = 1;
};
