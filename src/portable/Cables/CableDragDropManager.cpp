/*
 * Turns a mouse drag from a connector into a cable edit of the patch. Begin starts the drag and
 * draws a first line, the engine's idle pass calls Moving to make the line follow, and a release
 * reaches Drop, which asks the patch for the edit. The cursor and Drop both take their choice from
 * GetCurrentDropAction. Since the line is erased by drawing it a second time, the stored end
 * points may change only between an erase and the next draw.
 */
#include "portable/Cables/CableDragDropManager.h"

#include <algorithm>
#include <cmath>

#include "Core/Graphics/Canvas.h"
#include "Core/Foundation/Debug.h"
#include "Core/Interface/PortWindow.h"
#include "portable/Panel/PanelHole.h"
#include "portable/Patch/Patch.h"
#include "portable/Patch/PatchBackground.h"
#include "portable/Patch/PatchLoad.h"
#include "portable/Patch/PatchManager.h"
#include "portable/Cables/ScrollViewWithBars.h"

using NSRavlin::CLocalRect;

namespace {

// Cuts the line (x0, y0)-(x1, y1) to the pixels of `clip`; false when
// nothing is left. Both passes of an XOR line cut alike, so the second
// still erases the first.
bool ClipLine(const CLocalRect& clip, int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1) {
  if (clip.IsEmpty()) return false;
  const double left = clip.fLeft, top = clip.fTop;
  const double right = clip.fRight - 1, bottom = clip.fBottom - 1;
  const double dx = x1 - x0, dy = y1 - y0;
  // t0 and t1 bound the visible stretch as fractions of the line, and each edge can only narrow
  // it. With a clip 100 pixels wide from 0, the line (50, 50)-(150, 50) meets the right edge at t
  // = 49 / 100, so x1 becomes 99.
  double t0 = 0.0, t1 = 1.0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - left, right - x0, y0 - top, bottom - y0};
  for (int i = 0; i < 4; ++i) {
    // The line runs parallel to this edge: it is either wholly outside or not cut by it, and
    // dividing by zero is avoided.
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  // The start is kept because x0 and y0 are overwritten before the far end is computed from them.
  const double sx = x0, sy = y0;
  x0 = static_cast<int32_t>(std::lround(sx + t0 * dx));
  y0 = static_cast<int32_t>(std::lround(sy + t0 * dy));
  x1 = static_cast<int32_t>(std::lround(sx + t1 * dx));
  y1 = static_cast<int32_t>(std::lround(sy + t1 * dy));
  x0 = std::clamp<int32_t>(x0, clip.fLeft, clip.fRight - 1);
  x1 = std::clamp<int32_t>(x1, clip.fLeft, clip.fRight - 1);
  y0 = std::clamp<int32_t>(y0, clip.fTop, clip.fBottom - 1);
  y1 = std::clamp<int32_t>(y1, clip.fTop, clip.fBottom - 1);
  return true;
}

}  // namespace

CCableDragDropManager::CCableDragDropManager(CPatchBackground* canvas)
    : CDragDrop(kNoDropCursorID, canvas) {}

// Null without an owner or while the owner has no area view; callers have to test it.
CScrollViewEx* CCableDragDropManager::CanvasView() const {
  return fContainerView ? fContainerView->GetAreaView() : nullptr;
}

// Halves are whole-number divisions, so a left edge of 10 and a width of 15 give x = 17.
TPixel CCableDragDropManager::CentreOf(const CPnlHole* connector) {
  const CLocalRect r = connector->GetRect();
  return TPixel{static_cast<int16_t>(r.fLeft + r.GetWidth() / 2),
                static_cast<int16_t>(r.fTop + r.GetHeight() / 2)};
}

// ---------------------------------------------------------------- starting

void CCableDragDropManager::BeginCableDrag(CPnlHole* connector) { Begin(connector, false); }

void CCableDragDropManager::BeginCableMove(CPnlHole* connector) { Begin(connector, true); }

void CCableDragDropManager::Begin(CPnlHole* connector, bool lockedToMove) {
  if (!connector) return;
  CScrollViewEx* view = CanvasView();
  // Scrolling is switched on before the drag is known to start, so the failure path below has to
  // switch it off.
  if (view) view->EnableAutoScroll(0, 0);
  // A cable follows the mouse at once, without the drag threshold.
  if (!BeginDrag(connector, kDragDirect, kEchoRelease)) {
    if (view) view->DisableAutoScroll();
    return;
  }
  // Set only once the drag has started, so a refused start leaves the previous mode alone.
  fIsLockedToMove = lockedToMove;
  fSourcePoint = CentreOf(connector);
  fDestPoint = fSourcePoint;
  // The line still has no length, but it must be drawn now because Moving begins by drawing the
  // old line again to erase it.
  DrawCableConnectionLine(true);
}

// Aborting comes first: the base class would clear a matching fTarget, but it leaves fSource and
// the running drag as they are.
void CCableDragDropManager::RemoveDropListner(CPnlHole* connector) {
  if (fIsDragging && connector != nullptr && (connector == fSource || connector == fTarget)) Abort();
  CDragDrop::RemoveDropListner(connector);
}

// ---------------------------------------------------------------- following

void CCableDragDropManager::Moving() {
  CScrollViewEx* view = CanvasView();
  if (!fSource || !view) return;
  // The source moves on screen when the canvas scrolls.
  const TPixel source = CentreOf(fSource);
  const NSRavlin::CMouse::CLocalState m = view->GetMouseState();
  // Both ends are compared, as scrolling can move the source under a resting mouse. When neither
  // changed, the line is left alone instead of being erased and redrawn.
  if (source.x == fSourcePoint.x && source.y == fSourcePoint.y && m.fX == fDestPoint.x &&
      m.fY == fDestPoint.y)
    return;
  DrawCableConnectionLine(false);
  fDestPoint = TPixel{m.fX, m.fY};
  fSourcePoint = source;
  DrawCableConnectionLine(true);
}

// Each call flips the line's pixels, so a second call with the same points and the same clip
// restores them. It draws only while fIsDragging is set, which is why Begin calls it after
// BeginDrag and Abort before the base class ends the drag.
void CCableDragDropManager::DrawCableConnectionLine(bool) {
  if (!fIsDragging || fDelay != kDragDirect) return;
  CScrollViewEx* view = CanvasView();
  if (!view || !view->GetMotherWindow()) return;
  int32_t x0 = fSourcePoint.x, y0 = fSourcePoint.y, x1 = fDestPoint.x, y1 = fDestPoint.y;
  if (!ClipLine(view->GetOuterRect(), x0, y0, x1, y1)) return;
  NSRavlin::CCanvas canvas(view->GetCanvasSpec());
  canvas.DrawLineXOR(static_cast<int16_t>(x0), static_cast<int16_t>(y0), static_cast<int16_t>(x1),
                     static_cast<int16_t>(y1), NSRavlin::CRGBColor::kBlack);
}

// ---------------------------------------------------------------- deciding

bool CCableDragDropManager::IsMoveOperationRequested() const {
  // The key is read afresh on each call, so pressing or letting go of it in mid-drag switches
  // between move and connect, and its state at the release counts. A drag begun with
  // BeginCableMove ignores it.
  return fIsLockedToMove || NSRavlin::CModifierKeyStatus::GetCurrentStatus().IsDragCopyKeyDown();
}

// Decides from the source, the target and the requested mode, without changing anything. For
// example, two connectors with different chain IDs that both have a signal give
// kInvalidConnectDrop; if a move is requested and the source is an output in a tree, the same pair
// gives kMoveDrop.
CCableDragDropManager::ECableAction CCableDragDropManager::GetCurrentDropAction() const {
  const CPnlHole* s = fSource;
  const CPnlHole* t = fTarget;
  if (!s) return IsMoveOperationRequested() ? kInvalidMoveDrop : kInvalidConnectDrop;
  const bool sameNet = t && s->GetCableChainID() == t->GetCableChainID();
  const bool bothSignal = t && s->HasSignal() && t->HasSignal();
  if (IsMoveOperationRequested()) {
    // Without a target a move means pulling the cable off, which needs a source that is in a tree.
    if (!t) return s->IsInTree() ? kDeleteDrop : kInvalidMoveDrop;
    if (sameNet || !s->IsInTree()) return kInvalidMoveDrop;
    if (s->IsOutput()) return kMoveDrop;
    return bothSignal ? kInvalidMoveDrop : kMoveDrop;
  }
  if (!t || sameNet || bothSignal) return kInvalidConnectDrop;
  return kConnectDrop;
}

void CCableDragDropManager::SetDragMouseCursor() {
  // Indexed by ECableAction, so the order must follow the enum's values. kDeleteDrop, value 2,
  // shares the cursor of an invalid move.
  static constexpr int16_t kCursors[] = {kMoveCursorID, kInvalidMoveCursorID, kInvalidMoveCursorID,
                                         kConnectCursorID, kInvalidConnectCursorID};
  ShowCursor(kCursors[GetCurrentDropAction()]);
}

// ---------------------------------------------------------------- ending

void CCableDragDropManager::Drop(CPnlHole*) {
  if (CScrollViewEx* view = CanvasView()) view->DisableAutoScroll();
  DrawCableConnectionLine(false);
  if (!fSource || !fContainerView) return;
  CPatch* patch = fContainerView->GetPatch();
  if (!patch) return;
  const EContext context = fContainerView->GetContext();
  // kMoveDrop and kConnectDrop are returned only with a target, so fTarget can be dereferenced in
  // those cases; kDeleteDrop uses the source alone.
  switch (GetCurrentDropAction()) {
    case kMoveDrop:
      patch->InternalCableMove(context, fSource->GetConnectorSpec(), fTarget->GetConnectorSpec());
      break;
    case kDeleteDrop:
      patch->InternalCableDisconnect(context, fSource->GetConnectorSpec());
      break;
    case kConnectDrop:
      // Exactly 3 free units are enough for a cable; with 2 the drop ends without an edit.
      if (patch->GetPatchLoad().GetFreeDynamicRam() < kCableDynamicRam) {
        _Trace("Out of Dynamic Memory!!");
        break;
      }
      // The undo builder colours the new segment after the nets it joins.
      patch->InternalCableConnect(
          context, CCableSegmentSpec(fSource->GetConnectorSpec(), fTarget->GetConnectorSpec(),
                                     kCableColorAudio));
      break;
    case kInvalidMoveDrop:
    case kInvalidConnectDrop:
      break;
  }
}

// Ends the drag without calling Drop, so the patch isn't edited. A second call does nothing.
void CCableDragDropManager::Abort() {
  if (!fIsDragging) return;
  if (CScrollViewEx* view = CanvasView()) view->DisableAutoScroll();
  DrawCableConnectionLine(false);
  CDragDrop::Abort();
}

// ---------------------------------------------------------------- geometry

NSRavlin::CABCWindow* CCableDragDropManager::TargetWindow(CPnlHole* target) const {
  return target ? target->GetMotherWindow() : nullptr;
}

bool CCableDragDropManager::IsMouseOverTarget(CPnlHole* target) const {
  return target && target->GetMotherWindow() && target->IsMouseInsideView();
}

NSRavlin::CMouse::CLocalState CCableDragDropManager::LocalMouseIn(CPnlHole* target) const {
  return target ? target->GetMouseState() : NSRavlin::CMouse::CLocalState();
}

// Lets SetMouseCursor show the drag cursor over empty canvas too; outside it, the no-drop cursor
// appears.
bool CCableDragDropManager::IsMouseOverOwner() const {
  CScrollViewEx* view = CanvasView();
  return view && view->GetMotherWindow() && view->IsMouseInsideView();
}
