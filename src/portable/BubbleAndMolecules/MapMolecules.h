#pragma once
// Whole assignment maps of a patch: the requests that ask a slot for one
// map, the dumps that carry one, and the flush-blink command.

#include "portable/BubbleAndMolecules/CtrlMap.h"
#include "portable/BubbleAndMolecules/EmptyBodyMolecule.h"
#include "portable/BubbleAndMolecules/KnobMap.h"
#include "portable/BubbleAndMolecules/MoleculeBuilder.h"
#include "portable/BubbleAndMolecules/MorphMap.h"

class CMKnobMapRequest final : public TEmptyBodyMolecule<99, CMolecule::kRequest> {};
class CMCtrlMapRequest final : public TEmptyBodyMolecule<97, CMolecule::kRequest> {};
class CMMorphMapRequest final : public TEmptyBodyMolecule<102, CMolecule::kRequest> {};
// Sent once by a connected patch after it has fetched its data.
class CMFlushBlink final : public TEmptyBodyMolecule<112, CMolecule::kNormal> {};

// Every knob in order: a free knob is one 0 bit, an assigned one a 1 bit,
// context, module id and parameter number.
class CMKnobMapDump final : public CMolecule {
 public:
  static constexpr unsigned char kId = 98;

  CMKnobMapDump() = default;
  explicit CMKnobMapDump(const CKnobMap& map) : fMap(map) {}

  void WriteStream(CMIDIOutStream& stream) const override;
  void ReadStream(CMIDIInStream& stream) override;
  void UseOnPatch(CPatchMoleculeHandlerABC& patch) const override;
  void UseOnFile(CPatchFilePort& file) const override;

  CKnobMap fMap;
};

// A 7-bit count, then controller, context, module id and parameter number
// of each assignment.
class CMCtrlMapDump final : public CMolecule {
 public:
  static constexpr unsigned char kId = 96;

  CMCtrlMapDump() = default;
  explicit CMCtrlMapDump(const CCtrlMap& map) : fMap(map) {}

  void WriteStream(CMIDIOutStream& stream) const override;
  void ReadStream(CMIDIInStream& stream) override;
  void UseOnPatch(CPatchMoleculeHandlerABC& patch) const override;
  void UseOnFile(CPatchFilePort& file) const override;

  CCtrlMap fMap;
};

// The four morph knob values and keyboard sources, a 5-bit count, then
// area, module id, parameter number, group and signed range of each morph.
class CMMorphMapDump final : public CMolecule {
 public:
  static constexpr unsigned char kId = 101;
  // The most assignments the count field can carry.
  static constexpr unsigned char kMaxCount = 31;

  CMMorphMapDump() = default;
  explicit CMMorphMapDump(const CMorphMap& map) : fMap(map) {}

  void MorphMapAdd(const CParamSpec& param, const CMorphSpec& spec) { fMap.AddMorph(param, spec); }
  void SetKeyboardMorphAssign(const TMorphGroup& group, EKeyboardMorphAssign assign) {
    fMap.SetKeyboardMorphAssign(group, assign);
  }

  void WriteStream(CMIDIOutStream& stream) const override;
  void ReadStream(CMIDIInStream& stream) override;
  void UseOnPatch(CPatchMoleculeHandlerABC& patch) const override;
  void UseOnFile(CPatchFilePort& file) const override;

  CMorphMap fMap;
};

using CMBKnobMapDump = TMoleculeBuilder<CMKnobMapDump, CMKnobMapDump::kId, CMoleculeBuilder::kPatch>;
using CMBCtrlMapDump = TMoleculeBuilder<CMCtrlMapDump, CMCtrlMapDump::kId, CMoleculeBuilder::kPatch>;
using CMBMorphMapDump = TMoleculeBuilder<CMMorphMapDump, CMMorphMapDump::kId, CMoleculeBuilder::kPatch>;
