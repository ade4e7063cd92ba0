#pragma once
// The module clipboard as the patch canvases and windows use it (they lie
// below this library).

#include "portable/Cables/PatchCanvasServices.h"

class CClipboard;

class CPatchClipboard : public CPatchClipboardABC {
 public:
  explicit CPatchClipboard(CClipboard& clipboard) : fClipboard(clipboard) {}

  void RegisterDropListner(CPatchBackground* canvas) override;
  void RemoveDropListner(CPatchBackground* canvas) override;
  void DrawSelectionBoxes(CPatchBackground* canvas, bool onlyCurrent) override;
  void BeginContextMenuPasteOperation(NSRavlin::CView* view, unsigned char type) override;
  void BeginKeybPasteOperation(NSRavlin::CView* view) override;
  void CopySelection(CPatch& patch) override;
  bool IsEmpty() const override;

 private:
  CClipboard& fClipboard;
};
