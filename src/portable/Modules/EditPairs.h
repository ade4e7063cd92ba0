#pragma once
// Hands a new molecule to a pair or a bubble; when the hand-over runs out
// of memory the molecule is deleted and std::bad_alloc passes on.

#include <memory>
#include <utility>

#include "portable/BubbleAndMolecules/Bubble.h"
#include "portable/BubbleAndMolecules/UndoRedo.h"

namespace EditPairs {

template <typename Molecule, typename... Args>
void PushUndo(CUndoRedoPair& pair, Args&&... args) {
  auto molecule = std::make_unique<Molecule>(std::forward<Args>(args)...);
  pair.PushUndoMolecule(molecule.get());
  molecule.release();
}

template <typename Molecule, typename... Args>
void PushRedo(CUndoRedoPair& pair, Args&&... args) {
  auto molecule = std::make_unique<Molecule>(std::forward<Args>(args)...);
  pair.PushRedoMolecule(molecule.get());
  molecule.release();
}

template <typename Molecule, typename... Args>
void PushBack(CBubble& bubble, Args&&... args) {
  auto molecule = std::make_unique<Molecule>(std::forward<Args>(args)...);
  bubble.push_back(molecule.get());
  molecule.release();
}

}  // namespace EditPairs
