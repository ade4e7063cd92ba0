#pragma once
// Single edits made on a module panel or through the assignment menus:
// parameter values, morph ranges, custom data, and the assignment of a
// parameter to a knob, a MIDI controller or a morph group. The editor sends
// them; six also arrive from the synthesizer when the same edit is made on
// its front panel.

#include <cstdint>

#include "portable/BubbleAndMolecules/Molecule.h"
#include "portable/BubbleAndMolecules/MoleculeBuilder.h"
#include "portable/BubbleAndMolecules/ParamSpec.h"
#include "portable/Utility/CheckedEnum.h"
#include "portable/Utility/CustomData.h"

class CModule;

// One parameter value, in real time.
class CMParamChange : public CMolecule {
 public:
  static constexpr unsigned char kId = 64;

  CMParamChange() : fContext(kPoly), fID(0), fParam(0), fValue(0) {}
  CMParamChange(EContext context, unsigned char id, unsigned char param, TParamValue value)
      : fContext(context), fID(id), fParam(param), fValue(value) {}

  void WriteStream(CMIDIOutStream& stream) const override;
  void ReadStream(CMIDIInStream& stream) override;
  void UseOnPatch(CPatchMoleculeHandlerABC& patch) const override;

  EContext fContext;
  unsigned char fID;
  unsigned char fParam;
  TParamValue fValue;
};

// One morph range, in real time. Ranges travel as magnitude and sign.
class CMMorphChange : public CMolecule {
 public:
  static constexpr unsigned char kId = 67;

  CMMorphChange() : fContext(kPoly), fID(0), fParam(0), fDelta(0) {}
  CMMorphChange(EContext context, unsigned char id, unsigned char param, int8_t delta)
      : fContext(context), fID(id), fParam(param), fDelta(delta) {}

  void WriteStream(CMIDIOutStream& stream) const override;
  void ReadStream(CMIDIInStream& stream) override;
  void UseOnPatch(CPatchMoleculeHandlerABC& patch) const override;

  EContext fContext;
  unsigned char fID;
  unsigned char fParam;
  int8_t fDelta;
};

// All custom bytes of one module; full 8-bit bytes, so its message is
// 8-to-7 coded.
class CMCustomData : public CMolecule {
 public:
  static constexpr unsigned char kId = 66;
  // The count is one byte, and 255 is never sent.
  static constexpr std::size_t kMaxBytes = 254;

  CMCustomData() : fContext(kPoly), fID(0) {}
  CMCustomData(EContext context, unsigned char id, const CCustomData& data)
      : fContext(context), fID(id), fData(data) {}
  // The module's area, id and current custom bytes; defined by the module
  // layer.
  explicit CMCustomData(CModule* module);

  // Throws XMMalformedMolecule, before writing anything, for more bytes
  // than the count holds.
  void WriteStream(CMIDIOutStream& stream) const override;
  void UseOnPatch(CPatchMoleculeHandlerABC& patch) const override;

  EContext fContext;
  unsigned char fID;
  CCustomData fData;
};

class CMKnobAssign : public CMolecule {
 public:
  static constexpr unsigned char kId = 37;

  CMKnobAssign() : fContext(kPoly), fID(0), fParam(0), fKnob(23) {}
  CMKnobAssign(const CParamSpec& spec, TKnob knob)
      : fContext(spec.fContext), fID(spec.fModuleID), fParam(spec.fParamNo), fKnob(knob) {}

  void WriteStream(CMIDIOutStream& stream) const override;
  void ReadStream(CMIDIInStream& stream) override;
  void UseOnPatch(CPatchMoleculeHandlerABC& patch) const override;

  EContext fContext;
  unsigned char fID;
  unsigned char fParam;
  TKnob fKnob;
};

class CMKnobDeassign : public CMolecule {
 public:
  static constexpr unsigned char kId = 38;

  CMKnobDeassign() : fKnob(23) {}
  explicit CMKnobDeassign(TKnob knob) : fKnob(knob) {}

  void WriteStream(CMIDIOutStream& stream) const override;
  void ReadStream(CMIDIInStream& stream) override;
  void UseOnPatch(CPatchMoleculeHandlerABC& patch) const override;

  TKnob fKnob;
};

class CMCtrlAssign : public CMolecule {
 public:
  static constexpr unsigned char kId = 34;

  CMCtrlAssign() : fContext(kPoly), fID(0), fParam(0), fCtrl(0) {}
  CMCtrlAssign(const CParamSpec& spec, TMIDICtrlNumber ctrl)
      : fContext(spec.fContext), fID(spec.fModuleID), fParam(spec.fParamNo), fCtrl(ctrl) {}

  void WriteStream(CMIDIOutStream& stream) const override;
  void ReadStream(CMIDIInStream& stream) override;
  void UseOnPatch(CPatchMoleculeHandlerABC& patch) const override;

  EContext fContext;
  unsigned char fID;
  unsigned char fParam;
  TMIDICtrlNumber fCtrl;
};

class CMCtrlDeassign : public CMolecule {
 public:
  static constexpr unsigned char kId = 35;

  CMCtrlDeassign() : fCtrl(0) {}
  explicit CMCtrlDeassign(TMIDICtrlNumber ctrl) : fCtrl(ctrl) {}

  void WriteStream(CMIDIOutStream& stream) const override;
  void ReadStream(CMIDIInStream& stream) override;
  void UseOnPatch(CPatchMoleculeHandlerABC& patch) const override;

  TMIDICtrlNumber fCtrl;
};

// Assigns a parameter to a morph group with a range, or frees it (group
// none).
class CMMorphAssign : public CMolecule {
 public:
  static constexpr unsigned char kId = 100;

  // An edit, or one of the assignments removed or restored with a module.
  enum EPartOfDump : unsigned char { kAction = 0, kDump = 1 };

  CMMorphAssign(const CParamSpec& spec, TMorphGroup group, int8_t delta, EPartOfDump partOfDump)
      : fContext(spec.fContext),
        fID(spec.fModuleID),
        fParam(spec.fParamNo),
        fGroup(group),
        fDelta(delta),
        fPartOfDump(partOfDump) {}

  void WriteStream(CMIDIOutStream& stream) const override;
  void UseOnPatch(CPatchMoleculeHandlerABC& patch) const override;

  EContext fContext;
  unsigned char fID;
  unsigned char fParam;
  TMorphGroup fGroup;
  int8_t fDelta;
  EPartOfDump fPartOfDump;
};

// The keyboard source of a morph group.
class CMMorphKeyboardAssign : public CMolecule {
 public:
  static constexpr unsigned char kId = 103;

  CMMorphKeyboardAssign(TMorphGroup group, EKeyboardMorphAssign keybMode)
      : fGroup(group), fKeybMode(keybMode) {}

  void WriteStream(CMIDIOutStream& stream) const override;
  void UseOnPatch(CPatchMoleculeHandlerABC& patch) const override;

  TMorphGroup fGroup;
  EKeyboardMorphAssign fKeybMode;
};

using CMBParamChange = TMoleculeBuilder<CMParamChange, CMParamChange::kId, CMoleculeBuilder::kPatch>;
using CMBMorphChange = TMoleculeBuilder<CMMorphChange, CMMorphChange::kId, CMoleculeBuilder::kPatch>;
using CMBKnobAssign = TMoleculeBuilder<CMKnobAssign, CMKnobAssign::kId, CMoleculeBuilder::kPatch>;
using CMBKnobDeassign =
    TMoleculeBuilder<CMKnobDeassign, CMKnobDeassign::kId, CMoleculeBuilder::kPatch>;
using CMBCtrlAssign = TMoleculeBuilder<CMCtrlAssign, CMCtrlAssign::kId, CMoleculeBuilder::kPatch>;
using CMBCtrlDeassign =
    TMoleculeBuilder<CMCtrlDeassign, CMCtrlDeassign::kId, CMoleculeBuilder::kPatch>;
