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

// The request of one id; each request kind derives from its own.
template <unsigned char Id>
class TMAreaRequest : public CMAreaRequestABC {
 public:
  static constexpr unsigned char kId = Id;

  explicit TMAreaRequest(EContext context) : CMAreaRequestABC(context) {}

  void WriteStream(CMIDIOutStream& stream) const override { WriteArea(stream, kId); }
};
