/*
 * Sizes the two items at construction, one from the caller's numbers and one from its painter's
 * constants, and repaints the stepper just when fExternalChange is found raised, clearing it
 * first.
 */
#include "portable/Panel/PanelGenericItems.h"

using namespace NSRavlin;

CPnlGenericGraph::CPnlGenericGraph(CGroupView* parent, int x, int y, int width, int height)
    : CPnlCustom(parent, x, y, 0), fGUI(this, "") {
  SetSize(static_cast<int16_t>(width), static_cast<int16_t>(height));
}

CPnlCustomUpDown::CPnlCustomUpDown(CGroupView* parent, int x, int y) : CPnlCustom(parent, x, y, 0), fGUI(this) {
  SetSize(CUpDownButtonGUI::kWidth, CUpDownButtonGUI::kHeight);
}

void CPnlCustomUpDown::UpdateGraphics() {
  if (!fExternalChange) return;
  fExternalChange = false;
  Invalidate(true);
}
