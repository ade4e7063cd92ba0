/*
 * Converts the knob, controller and morph assignments of a patch to and from packed bit fields.
 * Each WriteStream and its ReadStream use the same fields, widths and order, so they must be
 * changed together. Reading fills fMap; UseOnPatch or UseOnFile then hands the whole molecule to a
 * handler, and the file route does nothing when none is registered. All three bodies are marked
 * kMSBUsed, since their packed fields can set the top bit of a byte.
 */
#include "portable/BubbleAndMolecules/MapMolecules.h"

#include "Core/Foundation/Debug.h"
#include "portable/BubbleAndMolecules/MIDIStream.h"
#include "portable/BubbleAndMolecules/MoleculeHandlers.h"
#include "portable/Utility/AssortedUtils.h"

namespace {

void PutParam(CMIDIOutStream& stream, const CParamSpec& param) {
  stream.PutUBits(CMolecule::kContextDumpSize, Utils::ContextToUByte(param.fContext));
  stream.PutUBits(CMolecule::kModuleIDDumpSize, param.fModuleID);
  stream.PutUBits(CMolecule::kParamNumberDumpSize, param.fParamNo);
}

CParamSpec GetParam(CMIDIInStream& stream) {
  // Each field is read in its own statement because C++ leaves the evaluation order of constructor
  // arguments open; reading inside the call could swap the fields.
  const EContext context = Utils::UByteToContext(stream.GetUBits(CMolecule::kContextDumpSize));
  const unsigned char moduleID = stream.GetUBits(CMolecule::kModuleIDDumpSize);
  const unsigned char paramNo = stream.GetUBits(CMolecule::kParamNumberDumpSize);
  return CParamSpec(context, moduleID, paramNo);
}

constexpr unsigned char kKeyboardAssignDumpSize = 2;
// Five bits count to 31, so kMaxCount must not exceed that.
constexpr unsigned char kMorphCountDumpSize = 5;
constexpr unsigned char kCtrlCountDumpSize = 7;

}  // namespace

// ------------------------------------------------------------------ knobs

void CMKnobMapDump::WriteStream(CMIDIOutStream& stream) const {
  // The parameter of each knob; module id 0 stands for a free knob.
  CParamSpec onKnob[CKnobMap::kKnobCount];
  // The message is ordered by knob number while the map is walked entry by entry, so the
  // assignments are first sorted into an array indexed by knob.
  for (CKnobMap::CParamIterator it(fMap); !it.IsAtEnd(); ++it) {
    const unsigned char knob = it.GetAssignment();
    if (knob >= CKnobMap::kKnobCount) {
      _Assert("MapMolecules", __LINE__);
      // Writing this entry would run past the array, so it is left out of the message.
      continue;
    }
    onKnob[knob] = *it;
  }
  stream.Initialize(kId, kNormal, kMSBUsed);
  for (const CParamSpec& param : onKnob) {
    // No knob number is sent, as the place in the sequence gives it. With only knob 2 assigned,
    // the body is two 0 bits, a 1 bit with the parameter, then twenty 0 bits.
    const bool assigned = param.fModuleID != 0;
    stream.PutBit(assigned);
    if (assigned) PutParam(stream, param);
  }
}

void CMKnobMapDump::ReadStream(CMIDIInStream& stream) {
  stream.CheckId(kId);
  for (unsigned char knob = 0; knob < CKnobMap::kKnobCount; ++knob) {
    // The parameter is taken from the stream before AddKnob decides on it, so the following knobs
    // stay aligned whatever it returns.
    if (stream.GetBit()) fMap.AddKnob(GetParam(stream), knob);
  }
}

// The patch handler comes in as a reference and needs no null check, unlike the file handler
// looked up in UseOnFile.
void CMKnobMapDump::UseOnPatch(CPatchMoleculeHandlerABC& patch) const { patch.HandleKnobMapDump(*this); }

void CMKnobMapDump::UseOnFile(CPatchFilePort& file) const {
  if (auto* handler = CFileMoleculeHandlerABC::Get()) handler->WriteKnobDump(file, *this);
}

// ------------------------------------------------------------ controllers

void CMCtrlMapDump::WriteStream(CMIDIOutStream& stream) const {
  stream.Initialize(kId, kNormal, kMSBUsed);
  // At most 122 distinct controllers fit a map, so the count always fits.
  stream.PutUBits(kCtrlCountDumpSize, static_cast<unsigned char>(fMap.size()));
  for (CCtrlMap::CParamIterator it(fMap); !it.IsAtEnd(); ++it) {
    // The controller number goes before its parameter, and ReadStream depends on that order.
    stream.PutUBits(kCtrlNumberDumpSize, it.GetAssignment());
    PutParam(stream, *it);
  }
}

void CMCtrlMapDump::ReadStream(CMIDIInStream& stream) {
  stream.CheckId(kId);
  const unsigned char count = stream.GetUBits(kCtrlCountDumpSize);
  // The count alone ends the list; with a count of 0 nothing is added to the map.
  for (unsigned char i = 0; i < count; ++i) {
    const unsigned char ctrl = stream.GetUBits(kCtrlNumberDumpSize);
    const CParamSpec param = GetParam(stream);
    fMap.AddCtrl(param, ctrl);
  }
}

void CMCtrlMapDump::UseOnPatch(CPatchMoleculeHandlerABC& patch) const { patch.HandleCtrlMapDump(*this); }

void CMCtrlMapDump::UseOnFile(CPatchFilePort& file) const {
  if (auto* handler = CFileMoleculeHandlerABC::Get()) handler->WriteCtrlDump(file, *this);
}

// ------------------------------------------------------------------ morphs

void CMMorphMapDump::WriteStream(CMIDIOutStream& stream) const {
  stream.Initialize(kId, kNormal, kMSBUsed);
  // The body has three parts: the values of all groups, the keyboard assignments of all groups,
  // then the counted entries.
  for (unsigned char group = 0; group < CMorphMap::kGroupCount; ++group) {
    stream.PutUBits(kParamValueDumpSize, fMap.GetMorphValue(group));
  }
  for (unsigned char group = 0; group < CMorphMap::kGroupCount; ++group) {
    const EKeyboardMorphAssign assign = fMap.GetKeybAssignFromGroup(group);
    // Off is sent as 0, and so is an assignment that is not known here, after a report.
    unsigned char code = 0;
    if (assign == kVelocity || assign == kNote) {
      code = assign;
    } else if (assign != kOff) {
      _Assert("MapMolecules", __LINE__);
    }
    stream.PutUBits(kKeyboardAssignDumpSize, code);
  }
  // A map beyond what the count can carry loses its last entries rather
  // than send a count that disagrees with the entries after it.
  unsigned char count = kMaxCount;
  if (fMap.size() > kMaxCount) {
    _Assert("MapMolecules", __LINE__);
  } else {
    count = static_cast<unsigned char>(fMap.size());
  }
  stream.PutUBits(kMorphCountDumpSize, count);
  CMorphMap::CParamIterator it(fMap);
  // `count` never exceeds the map's size, so the iterator needs no end test.
  for (unsigned char i = 0; i < count; ++i, ++it) {
    const CParamSpec& param = *it;
    // The context takes a single bit here instead of the wider field of PutParam, so that helper
    // cannot be used for morph entries.
    stream.PutBit(Utils::PolyPartToBool(param.fContext));
    stream.PutUBits(kModuleIDDumpSize, param.fModuleID);
    stream.PutUBits(kParamNumberDumpSize, param.fParamNo);
    stream.PutUBits(kMorphGroupDumpSize, it.GetMorphGrp());
    stream.PutSBits(kMorphDeltaDumpSize, it.GetMorphDelta());
  }
}

void CMMorphMapDump::ReadStream(CMIDIInStream& stream) {
  stream.CheckId(kId);
  for (unsigned char group = 0; group < CMorphMap::kGroupCount; ++group) {
    fMap.SetMorphValue(group, stream.GetUBits(kParamValueDumpSize));
  }
  for (unsigned char group = 0; group < CMorphMap::kGroupCount; ++group) {
    const unsigned char code = stream.GetUBits(kKeyboardAssignDumpSize);
    // An unknown code is reported and leaves the group without a keyboard assignment; reading then
    // goes on with the next group.
    EKeyboardMorphAssign assign = kOff;
    if (code == kVelocity || code == kNote) {
      assign = static_cast<EKeyboardMorphAssign>(code);
    } else if (code != kOff) {
      _Assert("MapMolecules", __LINE__);
    }
    fMap.SetKeyboardMorphAssign(group, assign);
  }
  const unsigned char count = stream.GetUBits(kMorphCountDumpSize);
  for (unsigned char i = 0; i < count; ++i) {
    const EContext context = Utils::BoolToPolyPart(stream.GetBit());
    const unsigned char moduleID = stream.GetUBits(kModuleIDDumpSize);
    const unsigned char paramNo = stream.GetUBits(kParamNumberDumpSize);
    const unsigned char group = stream.GetUBits(kMorphGroupDumpSize);
    // The delta is signed and needs GetSBits; an unsigned read would turn negative deltas into
    // large positive ones.
    const int8_t delta = stream.GetSBits(kMorphDeltaDumpSize);
    fMap.AddMorph(CParamSpec(context, moduleID, paramNo), CMorphSpec(group, delta));
  }
}

void CMMorphMapDump::UseOnPatch(CPatchMoleculeHandlerABC& patch) const {
  patch.HandleMorphMapDump(*this);
}

void CMMorphMapDump::UseOnFile(CPatchFilePort& file) const {
  if (auto* handler = CFileMoleculeHandlerABC::Get()) handler->WriteMorphDump(file, *this);
}
