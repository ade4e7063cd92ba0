#pragma once
// A patch's undo history: recorded edits as pairs of bubbles.
//
// The redo bubble performs an edit, the undo bubble takes it back. Undoing
// and redoing only send one of the stored bubbles again, so the same bubble
// goes out each time and stays owned by its pair.

#include <cstdint>
#include <list>
#include <memory>

class CBubble;
class CMolecule;

class CUndoRedoPair {
 public:
  explicit CUndoRedoPair(bool isRealTime);
  CUndoRedoPair(const CUndoRedoPair&) = delete;
  CUndoRedoPair& operator=(const CUndoRedoPair&) = delete;
  ~CUndoRedoPair();

  // Inserted at the front, so an edit's undo steps run in the reverse
  // order of its redo steps. The bubble owns the molecule from now on.
  void PushUndoMolecule(CMolecule* molecule);
  // Appended at the end; the bubble owns the molecule from now on.
  void PushRedoMolecule(CMolecule* molecule);
  // Deletes every molecule of both bubbles (an edit builder that failed
  // half-way); the bubbles stay.
  void Clear();

  CBubble* fUndo;
  CBubble* fRedo;
  // Both bubbles travel as real-time bubbles (one message per molecule).
  bool fIsRealTime;
};

class CUndoRedo {
 public:
  using TPairList = std::list<CUndoRedoPair*>;

  static constexpr int32_t kMaxNoOfUndoSteps = 15;

  CUndoRedo() = default;
  CUndoRedo(const CUndoRedo&) = delete;
  CUndoRedo& operator=(const CUndoRedo&) = delete;
  ~CUndoRedo();

  // Records an edit and takes the pair over; the holder is empty after.
  // Every undone edit becomes unreachable, and the oldest edit beyond the
  // limit is deleted.
  void AddUndoRedoBubblePair(std::unique_ptr<CUndoRedoPair>& pair);

  bool AnyUndo() const { return !fUndoList.empty(); }
  bool AnyRedo() const { return !fRedoList.empty(); }

  // The callers check AnyUndo / AnyRedo first.
  CBubble& Undo();
  CBubble& Redo();
  bool IsUndoRealTimeBubble() const;
  bool IsRedoRealTimeBubble() const;

  void ClearListAndDeleteMembers(TPairList& list);

  TPairList fUndoList;  // newest edit first
  TPairList fRedoList;  // most recently undone first
};
