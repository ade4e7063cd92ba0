#pragma once
// Base of the requests that carry nothing but the area, as one byte.

#include "portable/BubbleAndMolecules/Molecule.h"

class CMAreaRequestABC : public CMolecule {
 public:
  explicit CMAreaRequestABC(EContext context) : fContext(context) {}

  EContext fContext;

 protected:
  void WriteArea(CMIDIOutStream& stream, unsigned char id) const;
};
