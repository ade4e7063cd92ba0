#include "portable/BubbleAndMolecules/UndoRedo.h"

#include "Core/Debug.h"
#include "portable/BubbleAndMolecules/Bubble.h"
#include "portable/BubbleAndMolecules/Molecule.h"

namespace {
void DeleteMolecules(CBubble& bubble) {
  while (!bubble.empty()) {
    CMolecule* molecule = bubble.front();
    bubble.pop_front();
    delete molecule;
  }
}

// Answer of Undo/Redo called on an empty list (a caller that did not ask
// AnyUndo/AnyRedo first): an empty bubble sends and applies nothing.
CBubble& EmptyBubble() {
  static CBubble empty;
  DeleteMolecules(empty);
  return empty;
}
}  // namespace

// ------------------------------------------------------------- CUndoRedoPair

CUndoRedoPair::CUndoRedoPair(bool isRealTime)
    : fUndo(new CBubble), fRedo(new CBubble), fIsRealTime(isRealTime) {}

CUndoRedoPair::~CUndoRedoPair() {
  delete fRedo;
  delete fUndo;
}

void CUndoRedoPair::PushUndoMolecule(CMolecule* molecule) { fUndo->push_front(molecule); }

void CUndoRedoPair::PushRedoMolecule(CMolecule* molecule) { fRedo->push_back(molecule); }

void CUndoRedoPair::Clear() {
  DeleteMolecules(*fUndo);
  DeleteMolecules(*fRedo);
}

// ----------------------------------------------------------------- CUndoRedo

CUndoRedo::~CUndoRedo() {
  ClearListAndDeleteMembers(fRedoList);
  ClearListAndDeleteMembers(fUndoList);
}

void CUndoRedo::AddUndoRedoBubblePair(std::unique_ptr<CUndoRedoPair>& pair) {
  if (!pair) {
    _Assert("UndoRedo", __LINE__);
    return;
  }
  ClearListAndDeleteMembers(fRedoList);
  fUndoList.push_front(pair.get());
  pair.release();
  if (static_cast<int32_t>(fUndoList.size()) > kMaxNoOfUndoSteps) {
    delete fUndoList.back();
    fUndoList.pop_back();
  }
}

CBubble& CUndoRedo::Undo() {
  if (fUndoList.empty()) {
    _Assert("UndoRedo", __LINE__);
    return EmptyBubble();
  }
  CUndoRedoPair* pair = fUndoList.front();
  fUndoList.pop_front();
  fRedoList.push_front(pair);
  return *pair->fUndo;
}

CBubble& CUndoRedo::Redo() {
  if (fRedoList.empty()) {
    _Assert("UndoRedo", __LINE__);
    return EmptyBubble();
  }
  CUndoRedoPair* pair = fRedoList.front();
  fRedoList.pop_front();
  fUndoList.push_front(pair);
  return *pair->fRedo;
}

bool CUndoRedo::IsUndoRealTimeBubble() const {
  if (fUndoList.empty()) {
    _Assert("UndoRedo", __LINE__);
    return false;
  }
  return fUndoList.front()->fIsRealTime;
}

bool CUndoRedo::IsRedoRealTimeBubble() const {
  if (fRedoList.empty()) {
    _Assert("UndoRedo", __LINE__);
    return false;
  }
  return fRedoList.front()->fIsRealTime;
}

void CUndoRedo::ClearListAndDeleteMembers(TPairList& list) {
  while (!list.empty()) {
    delete list.back();
    list.pop_back();
  }
}
