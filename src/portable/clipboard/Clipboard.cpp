/*
 * Holds a copied set of modules and carries a dragged set from the start of a drag to a drop,
 * which reaches the patch as one undo pair. The drag works on a clone of the copied or the user's
 * set; the clone is rebuilt on entering an area, on a change of the copy key and at the drop, and
 * is fitted to the area when copying. The outline boxes are drawn by inversion, so while they
 * show, a change of clone or offset needs one draw before it to erase and one after it to show.
 */
#include "portable/clipboard/Clipboard.h"

#include <algorithm>

#include "Core/Graphics/Canvas.h"
#include "Core/Foundation/Debug.h"
#include "Core/Interface/PortWindow.h"
#include "portable/BubbleAndMolecules/UndoRedo.h"
#include "portable/Patch/Patch.h"
#include "portable/Patch/PatchLoad.h"
#include "portable/Patch/PatchManager.h"
#include "portable/Patch/PatchModuleABC.h"
#include "portable/Cables/ScrollViewWithBars.h"
#include "portable/clipboard/CursorLoader.h"

using NSRavlin::CLocalRect;

namespace {

constexpr const char* kSource = "clipboard";
constexpr uint16_t kBoxGrey = 0xD000;

CPatch* TopPatch() {
  return CPatchManager::gManager ? CPatchManager::gManager->GetTopPatch() : nullptr;
}

CScrollViewEx* ViewOf(CPatchBackground* target) {
  return target ? target->GetAreaView() : nullptr;
}

}  // namespace

CClipboard* CClipboard::gClipboard = nullptr;

CClipboard::CClipboard() : CDragDrop(kNoDropCursorID, nullptr) {
  // The host installed before is remembered so that the destructor can put it back.
  fPreviousHost = CModuleDragHostABC::Install(this);
  CursorLoader::InstallIfNone();
}

CClipboard::~CClipboard() {
  // If another host has been installed since, it stays in place.
  if (CModuleDragHostABC::Get() == this) CModuleDragHostABC::Install(fPreviousHost);
}

// ---------------------------------------------------------------- contents

void CClipboard::CopySelection(CPatchSelection* selection) {
  // Clearing first means that a null selection leaves the clipboard empty, not with its former
  // contents.
  Clear();
  if (selection) fSelection.reset(selection->GetSelectionStrippedClone());
}

void CClipboard::Clear() { fSelection.reset(); }

bool CClipboard::IsEmpty() const { return !fSelection || fSelection->empty(); }

// ---------------------------------------------------------------- starting

void CClipboard::BeginKeybPasteOperation(NSRavlin::CView* source) {
  if (IsEmpty()) return;
  if (!BeginDrag(source, kDragDirect, kEchoNothing)) return;
  // The set is held by its centre, so the boxes are centred on the mouse.
  fSelection->GetSelectionAbsCenter(fSelectionGrabPos.fX, fSelectionGrabPos.fY);
  fDragMode = kKeyb;
}

void CClipboard::BeginMoveOrDragCopyOperation(NSRavlin::CView* source, CPatchSelection* selection,
                                              int16_t x, int16_t y) {
  if (IsDragging()) return;  // the running drag keeps its set
  fSelectionGrabPos.fX = x;
  fSelectionGrabPos.fY = y;
  fUserSelection.reset();
  if (!selection || selection->IsEmpty()) return;
  if (!BeginDrag(source, kDragDelayed, kEchoRelease)) return;
  fDragMode = kMoveOrCopy;
  // The copy key at the start gives the first choice; HandleKeyDownUp changes it during the drag.
  fIsCopyOperation = NSRavlin::CModifierKeyStatus::GetCurrentStatus().IsDragCopyKeyDown();
  fUserSelection.reset(selection->GetSelectionStrippedClone());
}

void CClipboard::BeginToolbarPasteOperation(NSRavlin::CView* source, unsigned char type) {
  BeginNewModuleOperation(source, type, kDragDelayed);
}

void CClipboard::BeginContextMenuPasteOperation(NSRavlin::CView* source, unsigned char type) {
  BeginNewModuleOperation(source, type, kDragDirect);
}

bool CClipboard::BeginNewModuleOperation(NSRavlin::CView* source, unsigned char type,
                                         EDelay delay) {
  if (IsDragging()) return false;
  fUserSelection.reset();
  // The module is made before the drag starts so that an unknown type
  // starts nothing.
  CPatch* top = TopPatch();
  // The new module is made in the poly area whichever area it is dropped on; the drop works on a
  // clone fitted to its target.
  CPatchBackground* area = top ? top->GetBkg(kPoly) : nullptr;
  CPatchModuleABC* module = area ? area->CreateModule(type) : nullptr;
  if (!module) {
    if (source) source->Release();
    return false;
  }
  auto set = std::make_unique<CPatchData>(CPatchData::kDestroy, kPoly);
  set->push_back(module);
  // The set stays in a local until the drag has started, so a refused start leaves fUserSelection
  // empty.
  if (!BeginDrag(source, delay, kEchoRelease)) return false;
  fUserSelection = std::move(set);
  fUserSelection->GetSelectionAbsCenter(fSelectionGrabPos.fX, fSelectionGrabPos.fY);
  fDragMode = kUser;
  return true;
}

// ---------------------------------------------------------------- copy or move

CClipboard::ECopyMove CClipboard::GetCopyOrMove() const {
  // Only a drag of selected modules can be a move. The copy key then decides first, and after it
  // the area: modules taken from the poly area become a copy over the mono area even without the
  // key. With no target yet, the answer is a move.
  if (fDragMode != kMoveOrCopy) return kCopy;
  if (!fUserSelection) {
    _Assert(kSource, __LINE__);
    return kCopy;
  }
  if (fIsCopyOperation) return kCopy;
  if (fTarget && fTarget->GetContext() != fUserSelection->GetContext()) return kCopy;
  return kMove;
}

// Cuts and adapts the clone to the modules already in the area before measuring it, so the dynamic
// size compared is that of what would really be added. A set that is too big is emptied, not
// deleted: the later steps then draw no boxes, show the no-drop cursor and drop nothing.
void CClipboard::AdaptForNewModules(CPatchBackground* target) {
  CPatchData& data = target->GetModuleList();
  fModifiedSelection->CutForMergingWith(data);
  fModifiedSelection->AdaptForMergingWith(data);
  CPatch* patch = target->GetPatch();
  if (patch) {
    const uint16_t size = static_cast<uint16_t>(fModifiedSelection->GetDynamicSize());
    if (size > patch->GetPatchLoad().GetFreeDynamicRam()) {
      fModifiedSelection->Clear();
      _Trace("Not Enough Dynamic Size");
    }
  }
  // Set for an emptied clone too, so that HandleKeyDownUp does not rebuild it while the copy key
  // stays down.
  fModifiedSelectionDoneForCopy = true;
}

// Starts from a fresh clone each time, so that cuts made for one area are not carried into the
// next. Without a source set or a target the clone stays null, which callers must allow for. A
// move skips the fitting and the size check.
void CClipboard::GenerateModifiedSelectionFor(CPatchBackground* target) {
  fModifiedSelection.reset();
  fModifiedSelectionDoneForCopy = false;
  const CPatchData* from = fDragMode == kKeyb ? fSelection.get() : fUserSelection.get();
  if (!from || !target) return;
  fModifiedSelection.reset(from->Clone());
  if (fDragMode != kMoveOrCopy || GetCopyOrMove() == kCopy) AdaptForNewModules(target);
}

void CClipboard::Paste(CPatch* patch) {
  // Needs a clone that a drag has prepared; fSelection itself is not read here.
  if (!fModifiedSelection || !patch) return;
  auto pair = std::make_unique<CUndoRedoPair>(false);
  fModifiedSelection->GetNewModulesMolecules(*pair);
  patch->UndoUserBubbleOutput(pair);
}

// ---------------------------------------------------------------- targets

NSRavlin::CABCWindow* CClipboard::TargetWindow(CPatchBackground* target) const {
  CScrollViewEx* view = ViewOf(target);
  return view ? view->GetMotherWindow() : nullptr;
}

bool CClipboard::IsMouseOverTarget(CPatchBackground* target) const {
  CScrollViewEx* view = ViewOf(target);
  return view && view->GetMotherWindow() && view->IsMouseInsideView();
}

NSRavlin::CMouse::CLocalState CClipboard::LocalMouseIn(CPatchBackground* target) const {
  CScrollViewEx* view = ViewOf(target);
  return view ? view->GetMouseState() : NSRavlin::CMouse::CLocalState();
}

// ---------------------------------------------------------------- boxes

void CClipboard::EnterTarget(CPatchBackground* target, short x, short y) {
  GenerateModifiedSelectionFor(target);
  if (CScrollViewEx* view = ViewOf(target)) {
    const SAreaRect sum = fModifiedSelection ? fModifiedSelection->GetSummedAbsRect() : SAreaRect();
    // Auto scroll takes 16-bit sizes, so a summed width of 40000 is passed as 32767. An empty or
    // absent clone is clamped to at least 0.
    view->EnableAutoScroll(static_cast<int16_t>(std::clamp<int32_t>(sum.GetWidth(), 0, INT16_MAX)),
                           static_cast<int16_t>(std::clamp<int32_t>(sum.GetHeight(), 0, INT16_MAX)));
  }
  InvalidateAndSetNewPosForSelectionBoxes(x, y);
}

void CClipboard::MovingOverTarget(CPatchBackground*, short x, short y) {
  // This draw erases the boxes at the old offset; it must come before the offset changes, or the
  // old boxes would stay on the canvas.
  InvalidateSelectionBoxes();
  InvalidateAndSetNewPosForSelectionBoxes(x, y);
}

void CClipboard::LeaveTarget(CPatchBackground* target) {
  if (CScrollViewEx* view = ViewOf(target)) {
    view->DisableAutoScroll();
    view->RestoreAutoScroll();
  }
  // Erases the boxes, as the clone and offset are still those they were drawn with.
  DrawSelectionBoxes(target, false);
}

void CClipboard::InvalidateAndSetNewPosForSelectionBoxes(short x, short y) {
  // The offset is how far the mouse is from the grab point: grabbed at 100 and now at 130, the
  // boxes move by 30. The caller must have erased any visible boxes already.
  fSelectionBoxOffset.x = static_cast<int16_t>(x - fSelectionGrabPos.fX);
  fSelectionBoxOffset.y = static_cast<int16_t>(y - fSelectionGrabPos.fY);
  InvalidateSelectionBoxes();
}

void CClipboard::InvalidateSelectionBoxes() { DrawSelectionBoxes(fTarget, false); }

void CClipboard::DrawOutlineBoxes(NSRavlin::CABCCanvas& canvas, const CPatchData& set,
                                  const TPixel& offset, const CLocalRect& clip) {
  const NSRavlin::CRGBColor black;
  const NSRavlin::CRGBColor grey(kBoxGrey, kBoxGrey, kBoxGrey);
  for (const CPatchModuleABC* module : set) {
    SAreaRect r = module->GetAbsRect();
    r.Offset(offset.x, offset.y);
    // Clamping happens in 32 bits, so the casts to 16 bits below see only values inside the clip
    // rectangle. With an offset of 30 and a clip edge at 200, a module from 90 to 190 gives a box
    // from 120 to 200.
    r.fLeft = std::max<int32_t>(r.fLeft, clip.fLeft);
    r.fTop = std::max<int32_t>(r.fTop, clip.fTop);
    r.fRight = std::min<int32_t>(r.fRight, clip.fRight);
    r.fBottom = std::min<int32_t>(r.fBottom, clip.fBottom);
    if (r.IsEmpty()) continue;
    CLocalRect box(static_cast<int16_t>(r.fLeft), static_cast<int16_t>(r.fTop),
                   static_cast<int16_t>(r.fRight), static_cast<int16_t>(r.fBottom));
    canvas.DrawFrameXOR(&box, black);
    box.Shrink(1);
    // A box two pixels wide or high has nothing left after shrinking, so it gets no inner frame.
    if (box.fLeft < box.fRight && box.fTop < box.fBottom) canvas.DrawFrameXOR(&box, grey);
  }
}

void CClipboard::DrawSelectionBoxes(CPatchBackground* target, bool onlyCurrent) {
  // The stop flag is set during a drop, when a draw would put back boxes that have just been
  // erased.
  if (fStopDrawing || !target) return;
  if (onlyCurrent && target != fTarget) return;
  if (!fModifiedSelection) {
    _Assert(kSource, __LINE__);
    return;
  }
  CScrollViewEx* view = ViewOf(target);
  if (!view || !view->GetMotherWindow()) return;
  NSRavlin::CCanvas canvas(view->GetCanvasSpec());
  DrawOutlineBoxes(canvas, *fModifiedSelection, fSelectionBoxOffset, view->GetRect());
}

// ---------------------------------------------------------------- keys, cursor

void CClipboard::HandleKeyDownUp(const NSRavlin::CKeySpec* key) {
  if (key && IsDragging() && fDragMode == kMoveOrCopy && HasPassedThreshold() && fTarget &&
      fModifiedSelection) {
    const bool copyKey = key->fModifiers.IsDragCopyKeyDown();
    // Compared with how the clone was built, not with the last key state, so events that change
    // nothing cause no rebuild.
    if (copyKey != fModifiedSelectionDoneForCopy) {
      fIsCopyOperation = copyKey;
      _Trace("Change DragMode");
      // Erases with the old clone; the second call draws the new one. Rebuilding first would leave
      // the old outlines behind.
      InvalidateSelectionBoxes();
      GenerateModifiedSelectionFor(fTarget);
      InvalidateSelectionBoxes();
    }
  }
  CView::HandleKeyDownUp(key);
}

void CClipboard::SetDragMouseCursor() {
  if (!fModifiedSelection) {
    _Assert(kSource, __LINE__);
    return;
  }
  // An empty clone means that nothing can be dropped here, for example for lack of dynamic memory.
  if (fModifiedSelection->empty())
    ShowCursor(kNoDropCursorID);
  else
    ShowCursor(GetCopyOrMove() == kCopy ? kCopyCursorID : kArrowCursorID);
}

// ---------------------------------------------------------------- ending

void CClipboard::Abort() {
  // The boxes are erased before the base class ends the drag, while the target and the clone are
  // still there.
  if (fTarget) LeaveTarget(fTarget);
  CDragDrop::Abort();
}

void CClipboard::Drop(CPatchBackground* target) {
  if (!target) return;
  DropCopyOrMove(target, GetCopyOrMove() == kMove);
}

void CClipboard::DropCopyOrMove(CPatchBackground* target, bool isMove) {
  CScrollViewEx* view = ViewOf(target);
  // Must run before fStopDrawing is set, which would suppress this erasing draw.
  if (fModifiedSelection) DrawSelectionBoxes(target, false);
  fStopDrawing = true;
  if (view) {
    view->DisableAutoScroll();
    view->SetLimitLock(true);
  }
  // Rebuilt so that the set is fitted to the modules the area holds at the moment of the drop.
  GenerateModifiedSelectionFor(target);
  CPatch* patch = target->GetPatch();
  if (fModifiedSelection && !fModifiedSelection->empty() && patch) {
    CPatchData& data = target->GetModuleList();
    const CLocalRect inner = view ? view->GetInnerRect() : CLocalRect();
    // Changes the offset from view to area coordinates: an offset of 30 with the inner rectangle
    // starting at -200 gives 230.
    const int16_t dx = static_cast<int16_t>(fSelectionBoxOffset.x - inner.fLeft);
    const int16_t dy = static_cast<int16_t>(fSelectionBoxOffset.y - inner.fTop);
    const TPixel moved = fModifiedSelection->AdjustPositionForDroppingOn(data, dx, dy, isMove);
    if (!isMove && fDragMode == kUser) fModifiedSelection->AdjustModuleNamesFor(data);
    // The placement clears a set that does not fit.
    if (!fModifiedSelection->empty()) {
      auto pair = std::make_unique<CUndoRedoPair>(false);
      // The molecules that make room go into the pair ahead of those that move or add the modules.
      data.GetMakeRoomForMolecules(*pair, *fModifiedSelection);
      if (isMove) {
        fModifiedSelection->GetMoveModulesMolecules(*pair, moved);
      } else {
        patch->ClearSelection();
        fModifiedSelection->GetNewModulesMolecules(*pair);
      }
      patch->UndoUserBubbleOutput(pair);
    }
  }
  if (view) {
    // The limits stay locked until the patch has taken the changes; only then is auto scroll
    // restored.
    view->SetLimitLock(false);
    view->RestoreAutoScroll();
  }
  fStopDrawing = false;
}
