#pragma once
// The parts of a patch that are not modules, cables or maps: the patch
// settings, the name it is stored under and the current notes, with their
// requests, and the controller-snapshot command.

#include <string>

#include "portable/BubbleAndMolecules/EmptyBodyMolecule.h"
#include "portable/BubbleAndMolecules/MoleculeBuilder.h"
#include "portable/BubbleAndMolecules/PatchHeader.h"
#include "portable/BubbleAndMolecules/VoiceList.h"

class CMPatchHeaderRequest final : public TEmptyBodyMolecule<32, CMolecule::kRequest> {};
// The name and notes requests travel as normal messages.
class CMPatchNameRequest final : public TEmptyBodyMolecule<40, CMolecule::kNormal> {};
class CMCurrentNotesRequest final : public TEmptyBodyMolecule<104, CMolecule::kNormal> {};

// Sent through the patch's output path, which applies every molecule it
// sends to the patch as well: the snapshot changes nothing there.
class CMSendCtrlSnap final : public TEmptyBodyMolecule<85, CMolecule::kNormal> {
 public:
  void UseOnPatch(CPatchMoleculeHandlerABC&) const override {}
};

// 77 bits of settings, packed without alignment.
class CMPatchHeaderDump final : public CMolecule {
 public:
  static constexpr unsigned char kId = 33;

  CMPatchHeaderDump() = default;
  explicit CMPatchHeaderDump(const CPatchHeader& header) : fHeader(header) {}

  void WriteStream(CMIDIOutStream& stream) const override;
  void ReadStream(CMIDIInStream& stream) override;
  void UseOnPatch(CPatchMoleculeHandlerABC& patch) const override;
  void UseOnFile(CPatchFilePort& file) const override;

  CPatchHeader fHeader;
};

// The name, at most 16 characters below 128, ended by a 0 byte when
// shorter.
class CMPatchNameDump final : public CMolecule {
 public:
  static constexpr unsigned char kId = 39;
  static constexpr unsigned char kMaxNameLength = 16;

  CMPatchNameDump() = default;
  explicit CMPatchNameDump(const std::string& name) : fPatchName(name) {}

  void WriteStream(CMIDIOutStream& stream) const override;
  void ReadStream(CMIDIInStream& stream) override;
  void UseOnPatch(CPatchMoleculeHandlerABC& patch) const override;

  std::string fPatchName;
};

// The common-area voice, the voice count and each voice's last note and
// velocities, 7 bits each.
class CMCurrentNotesDump final : public CMolecule {
 public:
  static constexpr unsigned char kId = 105;

  CMCurrentNotesDump() = default;
  explicit CMCurrentNotesDump(const CVoiceList& list) : fList(list) {}

  void WriteStream(CMIDIOutStream& stream) const override;
  void ReadStream(CMIDIInStream& stream) override;
  void UseOnPatch(CPatchMoleculeHandlerABC& patch) const override;
  void UseOnFile(CPatchFilePort& file) const override;

  CVoiceList fList;
};

using CMBPatchHeaderDump = TMoleculeBuilder<CMPatchHeaderDump, CMPatchHeaderDump::kId, CMoleculeBuilder::kPatch>;
using CMBPatchNameDump = TMoleculeBuilder<CMPatchNameDump, CMPatchNameDump::kId, CMoleculeBuilder::kPatch>;
using CMBCurrentNotesDump = TMoleculeBuilder<CMCurrentNotesDump, CMCurrentNotesDump::kId, CMoleculeBuilder::kPatch>;
