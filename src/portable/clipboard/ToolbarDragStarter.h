#pragma once
// The toolbar's palette starts its new-module drags in the clipboard.

#include "portable/Toolbar/ModuleDragStarter.h"

class CToolbarDragStarter : public CModuleDragStarter {
 public:
  // Nothing while no clipboard exists.
  void StartNewModuleDrag(CTabButton* button, uint8_t type) override;
};
