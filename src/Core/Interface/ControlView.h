#pragma once
// The base of every control. A control never calls its owner: after
// recording a requested change while handling input it runs the update
// cycle, in whose first pass the owner reads the request.

#include "Core/Interface/View.h"

namespace NSRavlin {

class CControlView : public CView {
 public:
  explicit CControlView(CGroupView* superView) : CView(superView) {}
  CControlView(CGroupView* superView, const CViewItemInfo* itemInfo) : CView(superView, itemInfo) {}

  // The application's update cycle over all windows.
  static void ForceSetup();
};

}  // namespace NSRavlin
