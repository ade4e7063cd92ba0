#pragma once
// Where a pressed palette button leads: the toolbar window fills this in
// with the clipboard's toolbar paste, the drag of a new module of the type
// started at once. The palette itself creates no module.

#include <cstdint>

class CTBTabsView;
class CTabButton;

class CModuleDragStarter {
 public:
  virtual ~CModuleDragStarter() = default;
  virtual void StartNewModuleDrag(CTabButton* button, uint8_t type) = 0;
};

// For the toolbar's change-request pass: starts the drag of the button
// pressed in this pass, if any; true when one was started.
bool StartRequestedModuleDrag(CTBTabsView& palette, CModuleDragStarter& starter);
