#pragma once
// A horizontal row 28 pixels high that lays its items out from left to
// right, edge to edge, each centred vertically; gaps come only from space
// and separator views. Items are never resized, wrapped or hidden.

#include "Core/Interface/View.h"

namespace NSRavlin {

class CDialogItemInfo;

class CToolbarView : public CSolidColorGroupView {
 public:
  static constexpr int16_t kHeight = 28;

  explicit CToolbarView(CGroupView* parent);
  // The item's rectangle; a wrong height is reported and set to 28.
  CToolbarView(CGroupView* parent, const CDialogItemInfo* item);
  ~CToolbarView() override;

  void PositionSubViews() override;
};

// A thin etched vertical divider, 8 wide.
class CToolbarSeparatorView : public CView {
 public:
  explicit CToolbarSeparatorView(CGroupView* parent);
  ~CToolbarSeparatorView() override;
  void Draw() override;
};

// An empty gap of a chosen width.
class CToolbarSpaceView : public CView {
 public:
  CToolbarSpaceView(CGroupView* parent, int16_t width);
  ~CToolbarSpaceView() override;
  void Draw() override {}
};

}  // namespace NSRavlin
