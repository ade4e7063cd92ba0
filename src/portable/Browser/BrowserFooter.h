#pragma once
// The hard-drive page's footer: the "Show all Files" check box. Each click
// flips the state once and leaves one request for the page's set-up pass.

#include "Core/Interface/CheckBoxView.h"
#include "Core/Interface/View.h"

class CBrowserFooter : public NSRavlin::CSolidColorGroupView {
 public:
  explicit CBrowserFooter(NSRavlin::CGroupView* parent);
  ~CBrowserFooter() override;

  void HandleChangeRequests() override;
  void PositionSubViews() override;
  void DrawExceptSubViews() override;

  // Always writes the state; true once after each change.
  bool GetRequestedChange(bool& allShow);
  bool GetShowAll() const { return fAllShow; }
  NSRavlin::CCheckBoxView& GetCheckBox() { return fShowAllCheckBox; }

 private:
  NSRavlin::CCheckBoxView fShowAllCheckBox;
  bool fAllShow = false;
  bool fRequestedChange = false;
};
