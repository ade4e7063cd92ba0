#pragma once
// Hands a new molecule to a pair or a bubble; when the hand-over runs out
// of memory the molecule is deleted and std::bad_alloc passes on.

#include <memory>
#include <utility>

#include "portable/BubbleAndMolecules/Bubble.h"
#include "portable/BubbleAndMolecules/UndoRedo.h"

namespace EditPairs {

// The pair deletes a molecule it could not store.
template <typename Molecule, typename... Args>
void PushUndo(CUndoRedoPair& pair, Args&&... args) {
  pair.PushUndoMolecule(new Molecule(std::forward<Args>(args)...));
}

template <typename Molecule, typename... Args>
void PushRedo(CUndoRedoPair& pair, Args&&... args) {
  pair.PushRedoMolecule(new Molecule(std::forward<Args>(args)...));
}

template <typename Molecule, typename... Args>
void PushBack(CBubble& bubble, Args&&... args) {
  auto molecule = std::make_unique<Molecule>(std::forward<Args>(args)...);
  bubble.push_back(molecule.get());
  molecule.release();
}

}  // namespace EditPairs
