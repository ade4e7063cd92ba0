#pragma once
// Cable drags of one patch area: from a connector to another connector a
// new cable, or an existing cable end moved to another connector or pulled
// off into empty space. A black rubber line (drawn in XOR) runs from the
// source connector to the mouse while the drag lasts, and the area scrolls
// by itself when the mouse rests near its edges.
//
// The canvas embeds one manager, registers every connector of its modules
// as a drop target, calls DrawCableConnectionLine around its scrolls and
// after every repaint, and Abort when all drags are released.

#include <cstdint>

#include "portable/Cables/DragDrop.h"
#include "portable/Utility/Pixel.h"

class CPatchBackground;
class CPnlHole;
class CScrollViewEx;

class CCableDragDropManager : public CDragDrop<CPnlHole*, CPnlHole*, CPatchBackground*> {
 public:
  enum ECableAction : uint8_t {
    kMoveDrop = 0,
    kInvalidMoveDrop = 1,
    kDeleteDrop = 2,
    kConnectDrop = 3,
    kInvalidConnectDrop = 4
  };

  static constexpr int16_t kNoDropCursorID = 135;
  static constexpr int16_t kInvalidConnectCursorID = 128;
  static constexpr int16_t kConnectCursorID = 129;
  static constexpr int16_t kInvalidMoveCursorID = 130;
  static constexpr int16_t kMoveCursorID = 131;
  // Each cable takes this much of the synthesizer's dynamic memory.
  static constexpr uint16_t kCableDynamicRam = 3;

  explicit CCableDragDropManager(CPatchBackground* canvas);

  void BeginCableDrag(CPnlHole* connector);
  void BeginCableMove(CPnlHole* connector);

  // A connector that leaves the area (its module is deleted, by whatever
  // path) ends a drag that starts or ends on it: nothing may reach it
  // afterwards, neither the next idle pass nor the release.
  void RemoveDropListner(CPnlHole* connector);

  ECableAction GetCurrentDropAction() const;
  bool IsMoveOperationRequested() const;
  // Toggles the rubber line; the flag makes no difference.
  void DrawCableConnectionLine(bool on);

  void Abort() override;

  const TPixel& GetSourcePoint() const { return fSourcePoint; }
  const TPixel& GetDestPoint() const { return fDestPoint; }

 protected:
  void Moving() override;
  void Drop(CPnlHole* target) override;
  void SetDragMouseCursor() override;

  NSRavlin::CABCWindow* TargetWindow(CPnlHole* target) const override;
  bool IsMouseOverTarget(CPnlHole* target) const override;
  NSRavlin::CMouse::CLocalState LocalMouseIn(CPnlHole* target) const override;
  bool IsMouseOverOwner() const override;

 private:
  void Begin(CPnlHole* connector, bool lockedToMove);
  CScrollViewEx* CanvasView() const;
  static TPixel CentreOf(const CPnlHole* connector);

  TPixel fSourcePoint{0, 0};
  TPixel fDestPoint{0, 0};
  bool fIsLockedToMove = false;
};
