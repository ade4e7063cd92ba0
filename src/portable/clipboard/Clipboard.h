#pragma once
// The editor's one module clipboard. It keeps the copied modules and runs
// every module drag of the patch windows: moving or copying selected
// modules, pasting the contents with the keyboard, and dropping a new module
// from the toolbar or an area's context menu. The drop targets are the area
// canvases; the outline boxes of the dragged set follow the mouse.

#include <cstdint>
#include <memory>

#include "Core/Interface/PortUserio.h"
#include "Core/Interface/View.h"
#include "portable/Patch/ModuleDragHostABC.h"
#include "portable/Patch/PatchBackground.h"
#include "portable/Patch/PatchData.h"
#include "portable/Utility/Pixel.h"
#include "portable/Cables/DragDrop.h"

namespace NSRavlin {
class CABCCanvas;
}
class CPatch;
class CScrollViewEx;

class CClipboard : public CDragDrop<CPatchBackground*, NSRavlin::CView*, NSRavlin::CGroupView*>,
                   public CModuleDragHostABC {
 public:
  enum EMode : uint8_t { kUser = 0, kKeyb = 1, kMoveOrCopy = 2 };
  enum ECopyMove : uint8_t { kMove = 0, kCopy = 1 };
  static constexpr int16_t kCopyCursorID = 134;
  static constexpr int16_t kNoDropCursorID = 135;
  static constexpr int16_t kArrowCursorID = 0;

  static CClipboard* gClipboard;

  CClipboard();
  ~CClipboard() override;

  void CopySelection(CPatchSelection* selection);
  void Clear();
  bool IsEmpty() const;
  const CPatchData* GetContents() const { return fSelection.get(); }

  void BeginKeybPasteOperation(NSRavlin::CView* source);
  void BeginMoveOrDragCopyOperation(NSRavlin::CView* source, CPatchSelection* selection, int16_t x,
                                    int16_t y) override;
  void BeginToolbarPasteOperation(NSRavlin::CView* source, unsigned char type);
  void BeginContextMenuPasteOperation(NSRavlin::CView* source, unsigned char type);

  ECopyMove GetCopyOrMove() const;
  EMode GetDragMode() const { return fDragMode; }
  const CPatchData* GetModifiedSelection() const { return fModifiedSelection.get(); }
  void Paste(CPatch* patch);

  // Toggles the outline boxes on the target's canvas; with `onlyCurrent`
  // nothing unless the target is the one under the mouse.
  void DrawSelectionBoxes(CPatchBackground* target, bool onlyCurrent);
  // The boxes of `set` moved by `offset`, clipped to `clip`: black, and
  // the light grey one pixel in, both inverted so a second draw erases.
  static void DrawOutlineBoxes(NSRavlin::CABCCanvas& canvas, const CPatchData& set,
                               const TPixel& offset, const NSRavlin::CLocalRect& clip);

  void HandleKeyDownUp(const NSRavlin::CKeySpec* key) override;
  void Abort() override;

 protected:
  void EnterTarget(CPatchBackground* target, short x, short y) override;
  void LeaveTarget(CPatchBackground* target) override;
  void MovingOverTarget(CPatchBackground* target, short x, short y) override;
  void Drop(CPatchBackground* target) override;
  void SetDragMouseCursor() override;

  NSRavlin::CABCWindow* TargetWindow(CPatchBackground* target) const override;
  bool IsMouseOverTarget(CPatchBackground* target) const override;
  NSRavlin::CMouse::CLocalState LocalMouseIn(CPatchBackground* target) const override;

 private:
  bool BeginNewModuleOperation(NSRavlin::CView* source, unsigned char type, EDelay delay);
  void GenerateModifiedSelectionFor(CPatchBackground* target);
  void AdaptForNewModules(CPatchBackground* target);
  void InvalidateAndSetNewPosForSelectionBoxes(short x, short y);
  void InvalidateSelectionBoxes();
  void DropCopyOrMove(CPatchBackground* target, bool isMove);

  EMode fDragMode = kKeyb;
  std::unique_ptr<CPatchData> fSelection;
  std::unique_ptr<CPatchData> fUserSelection;
  std::unique_ptr<CPatchData> fModifiedSelection;
  NSRavlin::CMouse::CLocalState fSelectionGrabPos;
  TPixel fSelectionBoxOffset;
  bool fModifiedSelectionDoneForCopy = false;
  bool fIsCopyOperation = false;
  bool fStopDrawing = false;
  CModuleDragHostABC* fPreviousHost = nullptr;
};
