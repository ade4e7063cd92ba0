#pragma once
// Two plain custom items no module type places: an empty text field of a
// given size, and a stepper that only shows itself.

#include "portable/Panel/ButtonUI.h"
#include "portable/Panel/TextViewUI.h"
#include "portable/Panel/panelCustom.h"

class CPnlGenericGraph : public CPnlCustom {
 public:
  CPnlGenericGraph(NSRavlin::CGroupView* parent, int x, int y, int width, int height);
  void Draw() override { fGUI.Draw(GetRect()); }

  CTextViewGUI fGUI;
};

class CPnlCustomUpDown : public CPnlCustom {
 public:
  CPnlCustomUpDown(NSRavlin::CGroupView* parent, int x, int y);
  void UpdateGraphics() override;
  void Draw() override { fGUI.Draw(GetRect()); }

  CUpDownButtonGUI fGUI;
};
