/*
 * Forwards the requests of canvases and windows to the one CClipboard held by reference, which
 * must outlive this object; no clipboard state is kept here.
 */
#include "portable/clipboard/PatchClipboard.h"

#include "portable/Patch/Patch.h"
#include "portable/clipboard/Clipboard.h"

void CPatchClipboard::RegisterDropListner(CPatchBackground* canvas) {
  fClipboard.RegisterDropListner(canvas);
}

void CPatchClipboard::RemoveDropListner(CPatchBackground* canvas) {
  fClipboard.RemoveDropListner(canvas);
}

// A drag under way is not enough: without a modified selection nothing is drawn either.
void CPatchClipboard::DrawSelectionBoxes(CPatchBackground* canvas, bool onlyCurrent) {
  // Nothing is dragged: no boxes to draw.
  if (!fClipboard.IsDragging() || !fClipboard.GetModifiedSelection()) return;
  fClipboard.DrawSelectionBoxes(canvas, onlyCurrent);
}

void CPatchClipboard::BeginContextMenuPasteOperation(NSRavlin::CView* view, unsigned char type) {
  fClipboard.BeginContextMenuPasteOperation(view, type);
}

void CPatchClipboard::BeginKeybPasteOperation(NSRavlin::CView* view) {
  fClipboard.BeginKeybPasteOperation(view);
}

// Passes a pointer to the patch's selection; no copy is made at this level.
void CPatchClipboard::CopySelection(CPatch& patch) { fClipboard.CopySelection(&patch.GetSelection()); }

bool CPatchClipboard::IsEmpty() const { return fClipboard.IsEmpty(); }
