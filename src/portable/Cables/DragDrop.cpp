/*
 * Finds the window in which CDragDrop attaches its view and looks for targets.
 */
#include "portable/Cables/DragDrop.h"

#include "portable/Patch/Patch.h"
#include "portable/Patch/PatchBackground.h"
#include "portable/Patch/PatchManager.h"
#include "portable/Cables/ScrollViewWithBars.h"

NSRavlin::CABCWindow* GetTopPatchWindow() {
  CPatch* top = CPatchManager::gManager ? CPatchManager::gManager->GetTopPatch() : nullptr;
  if (!top) return nullptr;
  // kMono is tried only when the kPoly area is missing or has no view or window.
  for (EContext context : {kPoly, kMono}) {
    CPatchBackground* area = top->GetBkg(context);
    if (CScrollViewEx* view = area ? area->GetAreaView() : nullptr)
      if (NSRavlin::CABCWindow* window = view->GetMotherWindow()) return window;
  }
  return nullptr;
}
