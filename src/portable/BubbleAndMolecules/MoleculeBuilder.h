#pragma once
// The builder of one incoming molecule kind.
//
// The molecule factory holds one builder per id the synthesizer sends; a
// builder makes an empty molecule of its kind and tells where a bubble that
// starts with that kind goes.

class CMolecule;

class CMoleculeBuilder {
 public:
  enum EDestination : unsigned char { kUninitialized = 0, kSynth = 1, kPatch = 2 };

  explicit CMoleculeBuilder(EDestination destination) : fDestination(destination) {}
  CMoleculeBuilder(const CMoleculeBuilder&) = delete;
  CMoleculeBuilder& operator=(const CMoleculeBuilder&) = delete;
  virtual ~CMoleculeBuilder() = default;

  virtual unsigned char GetId() const = 0;
  // A new, empty molecule of the kind; owned by the caller.
  virtual CMolecule* BuildMolecule() const = 0;

  EDestination fDestination;
};
