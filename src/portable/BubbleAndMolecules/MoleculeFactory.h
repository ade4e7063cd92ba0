#pragma once
// Rebuilds incoming molecules from their ids.
//
// A received message carries molecule bodies one after another, each
// starting with its id byte. The factory turns the id into a new, empty
// molecule of the right kind, which then reads its own body, and tells
// where a bubble that starts with that id goes. Only the kinds that the
// synthesizer sends are registered; any other id (every id of 128 or more
// included: a decoded payload byte can hold one) is a protocol error that
// the caller turns into an exception.

#include <array>

#include "portable/BubbleAndMolecules/MoleculeBuilder.h"

class CMolecule;

class CMoleculeFactory {
 public:
  static constexpr unsigned int kIdCount = 128;

  // Registers the builder of every incoming kind.
  CMoleculeFactory();
  ~CMoleculeFactory();
  CMoleculeFactory(const CMoleculeFactory&) = delete;
  CMoleculeFactory& operator=(const CMoleculeFactory&) = delete;

  // Takes the builder over. A builder with an id of 128 or more, without a
  // destination or for an id already taken is reported and deleted.
  void RegisterMoleculeBuilder(CMoleculeBuilder* builder);
  // Deletes every builder; every id is unknown afterwards.
  void Dispose();

  // A new, empty molecule of the id's kind, owned by the caller; null
  // (traced and reported) for an unknown id.
  CMolecule* CreateMoleculeFromID(unsigned char id) const;
  // Where a bubble that starts with the id goes; kUninitialized (traced
  // and reported) for an unknown id.
  CMoleculeBuilder::EDestination GetDestination(unsigned char id) const;

  // The one factory of the program, made and deleted by the application.
  static CMoleculeFactory* gFactory;

 private:
  const CMoleculeBuilder* Find(unsigned char id) const;

  std::array<CMoleculeBuilder*, kIdCount> fBuilder;
};
