/*
 * Keeps the undo history as pairs of bubbles, one to take a step back and one to repeat it. A pair
 * sits in one of two lists whose fronts are next in turn; Undo and Redo move the front pair across
 * and return its matching bubble to the caller. Adding a pair empties the redo list. The lists own
 * their pairs.
 */
#include "portable/BubbleAndMolecules/UndoRedo.h"

#include <memory>

#include "Core/Foundation/Debug.h"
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
  // The bubble is shared by all calls, so anything put into it since the last one is deleted
  // first.
  DeleteMolecules(empty);
  return empty;
}
}  // namespace

// ------------------------------------------------------------- CUndoRedoPair

// Out of memory for the second bubble: the first is not lost.
CUndoRedoPair::CUndoRedoPair(bool isRealTime) : fUndo(nullptr), fRedo(nullptr), fIsRealTime(isRealTime) {
  // A destructor does not run when its constructor throws, so a local owner has to hold the first
  // bubble.
  std::unique_ptr<CBubble> undo(new CBubble);
  fRedo = new CBubble;
  fUndo = undo.release();
}

CUndoRedoPair::~CUndoRedoPair() {
  delete fRedo;
  delete fUndo;
}

// The pair owns the molecule even when storing it runs out of memory.
void CUndoRedoPair::PushUndoMolecule(CMolecule* molecule) {
  try {
    // Added at the front, while redo molecules go to the back: steps pushed as A, B are undone as
    // B, A and redone as A, B.
    fUndo->push_front(molecule);
  } catch (...) {
    delete molecule;
    throw;
  }
}

void CUndoRedoPair::PushRedoMolecule(CMolecule* molecule) {
  try {
    fRedo->push_back(molecule);
  } catch (...) {
    delete molecule;
    throw;
  }
}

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
  // Released only once push_front has succeeded; if that throws, the caller's pointer still owns
  // the pair.
  pair.release();
  // Each call adds one pair, and Undo and Redo only move pairs, so dropping the oldest one is
  // enough.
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
  // The pair, now in the redo list, still owns this bubble, so the reference ends when the next
  // AddUndoRedoBubblePair clears that list.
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
  // This is the pair the next Undo takes, so ask before calling Undo, which moves it away.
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
