#pragma once
// A group view that shows one of its sub views (the selected page) at a
// time over its whole rectangle; the other pages wait far outside any
// window, keeping their sizes.

#include "Core/Interface/View.h"

namespace NSRavlin {

class CPagedGroupView : public CGroupView {
 public:
  // Where pages that are not selected wait.
  static constexpr int16_t kParkedPosition = -8192;

  explicit CPagedGroupView(CGroupView* superView) : CGroupView(superView) {}
  CPagedGroupView(CGroupView* superView, const CViewItemInfo* itemInfo)
      : CGroupView(superView, itemInfo) {}

  void SelectSubView(CView* page);
  // An index past the last page does nothing.
  void SelectSubViewIndex(uint16_t index);
  CView* GetSelectedSubView() const { return fSelectedSubView; }

  void PositionSubViews() override;
  void RemoveSubView(CView* view) override;
  // Only the selected page draws, idles and takes part in the passes.
  void Draw() override;
  void Idle() override;
  void HandleChangeRequests() override;
  void SetupState() override;
  void UpdateGraphics() override;
  void Click(const CClickSpec& click) override;

 private:
  CView* fSelectedSubView = nullptr;
};

}  // namespace NSRavlin
