#pragma once
// A command or request that is only its id byte: written, never read or
// applied.

#include "portable/BubbleAndMolecules/MIDIStream.h"
#include "portable/BubbleAndMolecules/Molecule.h"

template <unsigned char Id, CMolecule::EMessageType kMessageType>
class TEmptyBodyMolecule : public CMolecule {
 public:
  static constexpr unsigned char kId = Id;

  void WriteStream(CMIDIOutStream& stream) const override {
    stream.Initialize(kId, kMessageType, kMSBNotUsed);
  }
};
