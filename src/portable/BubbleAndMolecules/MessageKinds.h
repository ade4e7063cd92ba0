#pragma once
// Every message kind of the synthesizer protocol, by id: its class, which
// way it travels, how its writer declares the message, where an incoming
// bubble that starts with it goes, and which receivers apply it.
//
// Only the kinds that the synthesizer sends (direction in or both) have a
// builder in the molecule factory. Ids without a row carry no kind; 126 and
// 127 are the synth port's reply tokens.

#include <array>

#include "portable/BubbleAndMolecules/Molecule.h"
#include "portable/BubbleAndMolecules/MoleculeBuilder.h"

struct SMessageKind {
  enum EDirection : unsigned char {
    kOut = 0,   // the editor writes it
    kIn = 1,    // the synthesizer sends it
    kBoth = 2
  };
  // Receivers that apply the kind, as bits.
  enum EAppliedTo : unsigned char { kNone = 0, kToPatch = 1, kToSynth = 2, kToFile = 4 };

  bool IsWritten() const { return fDirection != kIn; }
  bool IsRead() const { return fDirection != kOut; }

  unsigned char fId;
  const char* fClassName;
  EDirection fDirection;
  // Only meaningful for kinds the editor writes.
  CMolecule::EMessageType fMessageType;
  CMolecule::EMSBUsage fMSBUsage;
  // kUninitialized for kinds the editor only writes.
  CMoleculeBuilder::EDestination fDestination;
  unsigned char fAppliedTo;
};

namespace MessageKinds {

constexpr std::size_t kCount = 67;

const std::array<SMessageKind, kCount>& All();
// The row of `id`, or null for an id that carries no kind (any id of 128
// or more included).
const SMessageKind* Find(unsigned int id);

}  // namespace MessageKinds
