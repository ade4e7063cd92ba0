/*
 * Sets up an empty bubble without a slot or session, and on destruction deletes the molecules it
 * owns.
 */
#include "portable/BubbleAndMolecules/Bubble.h"

#include "Core/Foundation/Debug.h"
#include "portable/BubbleAndMolecules/Molecule.h"

CBubble::CBubble()
    : fSlot(4),  // no slot
      fAutoDeleteMolecules(true),
      fDestination(CMoleculeBuilder::kUninitialized),
      fSessionNumber(0),
      fVoidSession(true) {}

CBubble::~CBubble() {
  if (fAutoDeleteMolecules) {
    while (!empty()) {
      CMolecule* molecule = front();
      // Unlinked before the delete, so the list does not hold a dangling pointer.
      pop_front();
      delete molecule;
    }
  }
  clear();
}

void CBubble::SetSessionNumber(unsigned char sessionNumber) {
  // Stored anyway: the frame writer reports it again when it sends.
  if (sessionNumber > kMaxSessionNumber) _Assert("Bubble", __LINE__);
  fSessionNumber = sessionNumber;
  // Cleared even when the number was out of range.
  fVoidSession = false;
}
