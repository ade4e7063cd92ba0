#pragma once
// The view of one tree row: a disclosure triangle when the row is a node,
// then the icon and the text, both indented 16 pixels per level.

#include <cstdint>
#include <string>

#include "Core/Interface/View.h"
#include "portable/Utility/ABCIcon.h"

class CAutoToggelTriangelView;
class CTreeView;

class CMacTreeViewItem : public NSRavlin::CSolidColorGroupView {
 public:
  // Not a node, closed, depth 0, unselected, out of view until laid out.
  CMacTreeViewItem(CTreeView* tree, std::string text, CABCIcon icon);
  ~CMacTreeViewItem() override;

  void Click(const NSRavlin::CClickSpec& click) override;
  void Draw() override;
  void UpdateGraphics() override;
  void PositionSubViews() override;

  // Making a row a node gives it its triangle (once).
  virtual void MakeNode(bool node);
  // True once after the text was replaced.
  virtual bool GetRequestedChange();

  bool IsNode() const { return fIsNode; }
  // Opens or closes the row; its triangle shows the same.
  void ExpandNode(bool expanded);
  bool IsExpanded() const { return fIsExpanded; }
  void SetDisplayColumn(int16_t column) { fColumn = column; }
  int16_t GetDisplayColumn() const { return fColumn; }
  const std::string& GetText() const { return fText; }
  void SetSelection(bool selected);
  bool IsSelected() const { return fSelected; }
  void SetCapture(std::string text);
  CAutoToggelTriangelView* GetTriangle() const { return fTriangelView; }

  // Where the icon and the text box go; for drawing and tests.
  NSRavlin::CLocalRect GetIconRect() const;
  NSRavlin::CLocalRect GetTextRect() const;

 private:
  CTreeView* fTree;
  CAutoToggelTriangelView* fTriangelView = nullptr;
  std::string fText;
  CABCIcon fIcon;
  bool fRequestChangeFlag = false;
  bool fIsNode = false;
  bool fIsExpanded = false;
  int16_t fColumn = 0;
  bool fSelected = false;
  bool fInvalidateFlag = false;
};
