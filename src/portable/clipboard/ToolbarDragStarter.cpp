/*
 * Looks up the global clipboard at each drag, so this object holds no pointer to it.
 */
#include "portable/clipboard/ToolbarDragStarter.h"

#include "portable/Toolbar/TabButton.h"
#include "portable/clipboard/Clipboard.h"

void CToolbarDragStarter::StartNewModuleDrag(CTabButton* button, uint8_t type) {
  if (CClipboard::gClipboard) CClipboard::gClipboard->BeginToolbarPasteOperation(button, type);
}
