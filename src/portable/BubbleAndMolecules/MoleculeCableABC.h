#pragma once
// Fields shared by the cable molecules: the area and the cable.

#include "portable/BubbleAndMolecules/Molecule.h"
#include "portable/BubbleAndMolecules/Connector.h"

class CMCableABC : public CMolecule {
 public:
  // An edit, or one of a set of cables removed or restored with modules.
  enum EPartOfDump : unsigned char { kAction = 0, kDump = 1 };

  CMCableABC() : fContext(kPoly) {}
  CMCableABC(EContext context, const CCableSegmentSpec& segment)
      : fContext(context), fSegment(segment) {}

  EContext fContext;
  CCableSegmentSpec fSegment;
};
