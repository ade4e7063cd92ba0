/*
 * Turns the palette's pending button request into a drag; fetching the request clears it, so a
 * press starts one drag.
 */
#include "portable/Toolbar/ModuleDragStarter.h"

#include "portable/Toolbar/TBTabsView.h"
#include "portable/Toolbar/TabButton.h"

bool StartRequestedModuleDrag(CTBTabsView& palette, CModuleDragStarter& starter) {
  CTabButton* button = nullptr;
  if (!palette.GetRequestedChange(button) || button == nullptr) return false;
  starter.StartNewModuleDrag(button, button->GetID());
  return true;
}
