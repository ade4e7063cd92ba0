#pragma once
// A command or request that is only its id byte: written, never read or
// applied.

#include "portable/BubbleAndMolecules/MIDIStream.h"
#include "portable/BubbleAndMolecules/Molecule.h"

template <unsigned char kId, CMolecule::EMessageType kMessageType>
class TEmptyBodyMolecule : public CMolecule {
 public:
  static constexpr unsigned char kMoleculeId = kId;

  void WriteStream(CMIDIOutStream& stream) const override {
    stream.Initialize(kId, kMessageType, kMSBNotUsed);
  }
};
