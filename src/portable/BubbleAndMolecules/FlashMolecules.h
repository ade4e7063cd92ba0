#pragma once
// The synthesizer's flash memory: the stored names, the usage, loading,
// storing and deleting a stored patch, and single-patch transfers.

#include <cstdint>
#include <list>
#include <string>

#include "portable/BubbleAndMolecules/FlashEntry.h"
#include "portable/BubbleAndMolecules/MIDIStream.h"
#include "portable/BubbleAndMolecules/Molecule.h"
#include "portable/BubbleAndMolecules/MoleculeBuilder.h"
#include "portable/Utility/CheckedEnum.h"

// Who asked for a flash delete, so that its result finds its way back.
enum EFlashCommandOrigin : unsigned char { kFlashData = 0, kFlashDumper = 1 };

// A request that names a flash place: bank, program.
template <unsigned char Id>
class TFlashPlaceRequest : public CMolecule {
 public:
  static constexpr unsigned char kId = Id;

  explicit TFlashPlaceRequest(const CFlashEntry& entry) : fEntryIndex(entry) {}

  void WriteStream(CMIDIOutStream& stream) const override {
    stream.Initialize(kId, kRequest, kMSBNotUsed);
    WriteFlashEntry(stream, fEntryIndex);
  }

  CFlashEntry fEntryIndex;
};

// Asks for the stored names from a place on.
class CMFlashDataRequest final : public TFlashPlaceRequest<20> {
 public:
  using TFlashPlaceRequest::TFlashPlaceRequest;
};

// Asks for the patch stored at a place.
class CMFlashDumpRequest final : public TFlashPlaceRequest<23> {
 public:
  using TFlashPlaceRequest::TFlashPlaceRequest;
};

// Load a stored patch into a slot, or store a slot's patch: slot, bank,
// program.
template <unsigned char Id>
class TFlashSlotCommand : public CMolecule {
 public:
  static constexpr unsigned char kId = Id;

  TFlashSlotCommand(TSlotNumber slot, const CFlashEntry& index) : fSlot(slot), fIndex(index) {}

  void WriteStream(CMIDIOutStream& stream) const override {
    stream.Initialize(kId, kNormal, kMSBNotUsed);
    stream.PutUByteWithMSBZero(fSlot);
    WriteFlashEntry(stream, fIndex);
  }

  TSlotNumber fSlot;
  CFlashEntry fIndex;
};

class CMFlashLoadCommand final : public TFlashSlotCommand<10> {
 public:
  using TFlashSlotCommand::TFlashSlotCommand;
};

class CMFlashStoreCommand final : public TFlashSlotCommand<11> {
 public:
  using TFlashSlotCommand::TFlashSlotCommand;
};

// Bank, program, origin.
class CMFlashDeleteCommand final : public CMolecule {
 public:
  static constexpr unsigned char kId = 12;

  CMFlashDeleteCommand(const CFlashEntry& index, EFlashCommandOrigin origin)
      : fIndex(index), fOrigin(origin) {}

  void WriteStream(CMIDIOutStream& stream) const override;

  CFlashEntry fIndex;
  EFlashCommandOrigin fOrigin;
};

// One stored name and its place.
class CFlashNameDumpEntry {
 public:
  CFlashNameDumpEntry(const std::string& name, const CFlashEntry& entry) : fName(name), fEntry(entry) {}

  std::string fName;
  CFlashEntry fEntry;
};

// The response flag byte, then items that walk through the flash places
// and name the occupied ones, up to an end mark.
class CMFlashDataDump final : public CMolecule {
 public:
  static constexpr unsigned char kId = 22;
  static constexpr unsigned char kMaxNameLength = 16;

  // The first byte of each item; any other starts a name.
  enum EItem : unsigned char {
    kItemProgram = 1,
    kItemEmpty = 2,
    kItemPlace = 3,
    kItemEndOfData = 4,
    kItemEndOfList = 5
  };

  void ReadStream(CMIDIInStream& stream) override;
  void UseOnSynth(CSynth& synth, const CBubble& bubble) const override;

  bool fEndOfData = false;
  bool fResponseToRequest = false;
  std::list<CFlashNameDumpEntry> fNameList;
};

// Flash usage 0..1000: low part, high part of 7 bits each.
class CMFlashUsageDump final : public CMolecule {
 public:
  static constexpr unsigned char kId = 19;
  static constexpr uint16_t kMaxUsage = 1000;

  void ReadStream(CMIDIInStream& stream) override;
  void UseOnSynth(CSynth& synth, const CBubble& bubble) const override;

  uint16_t fUsage = 0;
};

// A stored patch was deleted on the synthesizer: bank, program.
class CMFlashDeleteDump final : public CMolecule {
 public:
  static constexpr unsigned char kId = 21;

  void ReadStream(CMIDIInStream& stream) override;
  void UseOnSynth(CSynth& synth, const CBubble& bubble) const override;

  CFlashEntry fEntry;
};

// The answer to a single-patch transfer: result code, bank, program, and
// after an upload the name of the patch whose dumps follow in the bubble.
class CMFlashDumpMarker final : public CMolecule {
 public:
  static constexpr unsigned char kId = 24;
  static constexpr unsigned char kMaxNameLength = 16;

  enum EResult : unsigned char {
    kUnitialized = 0,
    kDumpDownOK = 1,
    kMemoryProtected = 2,
    kDumpUp = 3,
    kMemoryFull = 4,
    kEntryEmpty = 5
  };

  void ReadStream(CMIDIInStream& stream) override;
  // An upload hands the whole bubble to the flash dumper.
  void UseOnSynth(CSynth& synth, const CBubble& bubble) const override;
  // True after an upload: the rest of the bubble belongs to the dumper.
  bool IsTerminatingMolecule() const override { return fResult == kDumpUp; }

  EResult fResult = kUnitialized;
  CFlashEntry fIndex;
  std::string fPatchName;
};

// The answer to a load, store or delete: bank, program, origin, result.
class CMFlashCommandResult final : public CMolecule {
 public:
  static constexpr unsigned char kId = 13;

  enum EResult : unsigned char {
    kLoadOK = 0,
    kLoadError = 1,
    kSaveOK = 2,
    kMemFull = 3,
    kMemProt = 4,
    kDeleteOK = 5,
    kUnknown = 6
  };

  void ReadStream(CMIDIInStream& stream) override;
  void UseOnSynth(CSynth& synth, const CBubble& bubble) const override;

  CFlashEntry fIndex;
  EFlashCommandOrigin fOrigin = kFlashData;
  EResult fResult = kUnknown;
};

using CMBFlashDataDump = TMoleculeBuilder<CMFlashDataDump, CMFlashDataDump::kId, CMoleculeBuilder::kSynth>;
using CMBFlashUsageDump = TMoleculeBuilder<CMFlashUsageDump, CMFlashUsageDump::kId, CMoleculeBuilder::kSynth>;
using CMBFlashDeleteDump = TMoleculeBuilder<CMFlashDeleteDump, CMFlashDeleteDump::kId, CMoleculeBuilder::kSynth>;
using CMBFlashDumpMarker = TMoleculeBuilder<CMFlashDumpMarker, CMFlashDumpMarker::kId, CMoleculeBuilder::kSynth>;
using CMBFlashCommandResult =
    TMoleculeBuilder<CMFlashCommandResult, CMFlashCommandResult::kId, CMoleculeBuilder::kSynth>;
