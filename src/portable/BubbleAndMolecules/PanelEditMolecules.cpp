/*
 * Turns single panel edits into message fields and, for six of the molecules, back again. A writer
 * calls Initialize before its first field; a reader calls CheckId and then takes the fields in the
 * writer's order and widths, so the two must be changed together. UseOnPatch hands the finished
 * molecule to the patch's handler for that type. Morph ranges share one pair of helpers, so their
 * coding is the same in both directions.
 */
#include "portable/BubbleAndMolecules/PanelEditMolecules.h"

#include <algorithm>
#include <string>

#include "Core/Foundation/Debug.h"
#include "portable/BubbleAndMolecules/MIDIStream.h"
#include "portable/BubbleAndMolecules/MoleculeHandlers.h"
#include "portable/Exceptions/XMMalformedMolecule.h"
#include "portable/Utility/AssortedUtils.h"

namespace {

constexpr unsigned char kMaxMagnitude = 127;

// A morph range as magnitude and sign bytes. -128 has no 7-bit magnitude:
// it goes as the nearest range that has one, -127.
void PutMorphRange(CMIDIOutStream& stream, int8_t delta) {
  // The sign is taken off in int, where 128 fits, and the cap is applied afterwards. A range of -5
  // goes out as the bytes 5 and 1, a range of 5 as 5 and 0.
  const int magnitude = delta < 0 ? -static_cast<int>(delta) : delta;
  stream.PutUByteWithMSBZero(static_cast<unsigned char>(std::min<int>(magnitude, kMaxMagnitude)));
  stream.PutUByteWithMSBZero(delta < 0 ? 1 : 0);
}

// Any sign byte other than 0 negates. A magnitude beyond 7 bits (only an
// 8-to-7 coded message can carry one) stops at the largest range.
int8_t GetMorphRange(CMIDIInStream& stream) {
  // Magnitude and sign are read in separate statements because the order of the reads must be the
  // order on the wire. The cap keeps the result within int8_t: bytes 200 and 1 give -127.
  const unsigned magnitude = std::min<unsigned>(stream.GetUByte(), kMaxMagnitude);
  const bool negative = stream.GetUByte() != 0;
  return static_cast<int8_t>(negative ? -static_cast<int>(magnitude) : static_cast<int>(magnitude));
}

// Area, module and parameter as three bytes.
void PutParam(CMIDIOutStream& stream, unsigned char context, unsigned char id, unsigned char param) {
  stream.PutUByteWithMSBZero(context);
  stream.PutUByteWithMSBZero(id);
  stream.PutUByteWithMSBZero(param);
}

}  // namespace

// ---------------------------------------------------------------- real time

void CMParamChange::WriteStream(CMIDIOutStream& stream) const {
  stream.Initialize(kId, kRealTime, kMSBNotUsed);
  PutParam(stream, Utils::ContextToUByte(fContext), fID, fParam);
  stream.PutUByteWithMSBZero(fValue);
}

void CMParamChange::ReadStream(CMIDIInStream& stream) {
  stream.CheckId(kId);
  fContext = Utils::UByteToContext(stream.GetUByte());
  fID = stream.GetUByte();
  fParam = stream.GetUByte();
  fValue = stream.GetUByte();
}

void CMParamChange::UseOnPatch(CPatchMoleculeHandlerABC& patch) const { patch.HandleParamChange(*this); }

void CMMorphChange::WriteStream(CMIDIOutStream& stream) const {
  stream.Initialize(kId, kRealTime, kMSBNotUsed);
  // The area is sent as 0 or 1 by way of PolyPartToBool, not as the ContextToUByte code a
  // parameter change uses. The reader must therefore use UByteToPolyPart.
  PutParam(stream, Utils::PolyPartToBool(fContext) ? 1 : 0, fID, fParam);
  PutMorphRange(stream, fDelta);
}

void CMMorphChange::ReadStream(CMIDIInStream& stream) {
  stream.CheckId(kId);
  fContext = Utils::UByteToPolyPart(stream.GetUByte());
  fID = stream.GetUByte();
  fParam = stream.GetUByte();
  fDelta = GetMorphRange(stream);
}

void CMMorphChange::UseOnPatch(CPatchMoleculeHandlerABC& patch) const { patch.HandleMorphChange(*this); }

// -------------------------------------------------------------- custom data

void CMCustomData::WriteStream(CMIDIOutStream& stream) const {
  // Checked before Initialize so that a refused molecule leaves the stream untouched. It also
  // means the cast of the size to one byte below cannot lose bits.
  if (fData.GetSize() > kMaxBytes) {
    _Assert("PanelEditMolecules", __LINE__);
    throw XMMalformedMolecule("Too much custom data for module " + std::to_string(fID) + ": " +
                              std::to_string(fData.GetSize()) + " bytes (at most " +
                              std::to_string(kMaxBytes) + ")");
  }
  stream.Initialize(kId, kNormal, kMSBUsed);
  stream.PutUByteWithMSBZero(fContext == kPoly ? 1 : 0);
  stream.PutUByteWithMSBZero(fID);
  // The count and the data use PutUByte, not the variant for bytes with a clear top bit, because
  // both may exceed 127: 200 custom bytes give a count of 200.
  stream.PutUByte(static_cast<unsigned char>(fData.GetSize()));
  for (const unsigned char byte : fData.GetBytes()) stream.PutUByte(byte);
}

void CMCustomData::UseOnPatch(CPatchMoleculeHandlerABC& patch) const { patch.HandleCustomData(*this); }

// -------------------------------------------------------------- assignments

void CMKnobAssign::WriteStream(CMIDIOutStream& stream) const {
  stream.Initialize(kId, kNormal, kMSBNotUsed);
  stream.PutUByteWithMSBZero(fID);
  stream.PutUByteWithMSBZero(fParam);
  // Here the area follows the module and parameter, the reverse of PutParam's order, and shares
  // its bits with the knob. The five knob bits hold 0 to 31.
  stream.ZeroPad(1);
  stream.PutUBits(kContextDumpSize, Utils::ContextToUByte(fContext));
  stream.PutUBits(5, fKnob);
}

void CMKnobAssign::ReadStream(CMIDIInStream& stream) {
  stream.CheckId(kId);
  fID = stream.GetUByte();
  fParam = stream.GetUByte();
  // Steps over the writer's pad bit; without this the area and the knob would both be read one bit
  // early.
  stream.SkipBits(1);
  fContext = Utils::UByteToContext(stream.GetUBits(kContextDumpSize));
  fKnob = stream.GetUBits(5);
}

void CMKnobAssign::UseOnPatch(CPatchMoleculeHandlerABC& patch) const { patch.HandleKnobAssign(*this); }

void CMKnobDeassign::WriteStream(CMIDIOutStream& stream) const {
  stream.Initialize(kId, kNormal, kMSBNotUsed);
  // Three zero bits and the five knob bits make up exactly one byte.
  stream.ZeroPad(3);
  stream.PutUBits(5, fKnob);
}

void CMKnobDeassign::ReadStream(CMIDIInStream& stream) {
  stream.CheckId(kId);
  stream.SkipBits(3);
  fKnob = stream.GetUBits(5);
}

void CMKnobDeassign::UseOnPatch(CPatchMoleculeHandlerABC& patch) const {
  patch.HandleKnobDeassign(*this);
}

void CMCtrlAssign::WriteStream(CMIDIOutStream& stream) const {
  stream.Initialize(kId, kNormal, kMSBNotUsed);
  PutParam(stream, Utils::ContextToUByte(fContext), fID, fParam);
  // Unlike the knob assignment, the area has already gone out first, through PutParam, so only the
  // pad bit and the controller number remain.
  stream.ZeroPad(1);
  stream.PutUBits(kCtrlNumberDumpSize, fCtrl);
}

void CMCtrlAssign::ReadStream(CMIDIInStream& stream) {
  stream.CheckId(kId);
  fContext = Utils::UByteToContext(stream.GetUByte());
  fID = stream.GetUByte();
  fParam = stream.GetUByte();
  stream.SkipBits(1);
  fCtrl = stream.GetUBits(kCtrlNumberDumpSize);
}

void CMCtrlAssign::UseOnPatch(CPatchMoleculeHandlerABC& patch) const { patch.HandleCtrlAssign(*this); }

void CMCtrlDeassign::WriteStream(CMIDIOutStream& stream) const {
  stream.Initialize(kId, kNormal, kMSBNotUsed);
  stream.ZeroPad(1);
  stream.PutUBits(kCtrlNumberDumpSize, fCtrl);
}

void CMCtrlDeassign::ReadStream(CMIDIInStream& stream) {
  stream.CheckId(kId);
  stream.SkipBits(1);
  fCtrl = stream.GetUBits(kCtrlNumberDumpSize);
}

void CMCtrlDeassign::UseOnPatch(CPatchMoleculeHandlerABC& patch) const {
  patch.HandleCtrlDeassign(*this);
}

void CMMorphAssign::WriteStream(CMIDIOutStream& stream) const {
  stream.Initialize(kId, kNormal, kMSBNotUsed);
  // Six zero bits and two flags fill one byte. The first flag is 1 for kAction, although that
  // enumerator is 0: an edit in the voice area sets both flags, and a dumped assignment outside it
  // sets neither.
  stream.ZeroPad(6);
  stream.PutBit(fPartOfDump == kAction);
  stream.PutBit(fContext == kPoly);
  stream.PutUByteWithMSBZero(fID);
  stream.PutUByteWithMSBZero(fParam);
  stream.PutUByteWithMSBZero(fGroup);
  // The range takes its two bytes even when the group is none, so the message keeps the same
  // layout for assigning and freeing.
  PutMorphRange(stream, fDelta);
}

void CMMorphAssign::UseOnPatch(CPatchMoleculeHandlerABC& patch) const { patch.HandleMorphAssign(*this); }

void CMMorphKeyboardAssign::WriteStream(CMIDIOutStream& stream) const {
  stream.Initialize(kId, kNormal, kMSBNotUsed);
  // Group and mode take a whole byte each, the mode after conversion by
  // KeyboardMorphAssignToUByte.
  stream.PutUByteWithMSBZero(fGroup);
  stream.PutUByteWithMSBZero(Utils::KeyboardMorphAssignToUByte(fKeybMode));
}

void CMMorphKeyboardAssign::UseOnPatch(CPatchMoleculeHandlerABC& patch) const {
  patch.HandleMorphKeyboardAssign(*this);
}
