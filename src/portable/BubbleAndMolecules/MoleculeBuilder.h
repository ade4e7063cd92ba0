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

// The builders differ only in id, class and destination: each incoming kind
// names its own, `using CMBCableDump = TMoleculeBuilder<CMCableDump, 82,
// CMoleculeBuilder::kPatch>;`, beside the molecule's class.
template <class TMolecule, unsigned char kId, CMoleculeBuilder::EDestination kDestination>
class TMoleculeBuilder final : public CMoleculeBuilder {
 public:
  TMoleculeBuilder() : CMoleculeBuilder(kDestination) {}
  unsigned char GetId() const override { return kId; }
  CMolecule* BuildMolecule() const override { return new TMolecule(); }
};
