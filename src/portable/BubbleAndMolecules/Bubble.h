#pragma once
// An ordered list of molecules that travels as one unit for one slot.
//
// List order is the order in which the molecules are written, sent,
// received and applied. With fAutoDeleteMolecules set (the default) the
// bubble owns its molecules; only a bubble that lists molecules owned by
// another, longer-lived bubble clears it.

#include <list>

#include "portable/BubbleAndMolecules/MoleculeBuilder.h"
#include "portable/Utility/CheckedEnum.h"

class CMolecule;

class CBubble : public std::list<CMolecule*> {
 public:
  static constexpr unsigned char kMaxSessionNumber = 63;

  CBubble();
  // Bubbles are never copied: they live where they are built or in their
  // owner and are passed by reference.
  CBubble(const CBubble&) = delete;
  CBubble& operator=(const CBubble&) = delete;
  ~CBubble();

  void SetSessionNumber(unsigned char sessionNumber);

  CRangeAddOff<unsigned char, 0, 3, TagSlotNumber> fSlot;
  bool fAutoDeleteMolecules;
  CMoleculeBuilder::EDestination fDestination;
  unsigned char fSessionNumber;
  bool fVoidSession;
};
